// Starts the built orvanel-gui on the example dataset, finds its window,
// takes a screenshot (kept beside the test program as an artifact) and
// closes the window as a window manager's close button does.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "GuiTest.h"
#include "TestPaths.h"

#ifdef ORVANEL_HAVE_XLIB
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace {
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Asks a window to close (WM_DELETE_WINDOW).  Keys sent with xdotool would
// go to whichever window has the focus, which may belong to a test running
// beside this one.
bool AskToClose(unsigned long window) {
#ifdef ORVANEL_HAVE_XLIB
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return sent != 0;
#else
  (void)window;
  return false;
#endif
}

// Waits up to ms for the child; true when it ended.
bool WaitFor(pid_t pid, int ms, int& status) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(20000);
  }
  return false;
}
}  // namespace

TEST(Smoke, TheProgramShowsTheExampleAndExits) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  if (!Have("xdotool") || !Have("import")) GTEST_SKIP() << "xdotool and ImageMagick's import are needed";
#ifndef ORVANEL_HAVE_XLIB
  GTEST_SKIP() << "built without Xlib";
#endif
  std::string example = std::string(ORVANEL_SOURCE_DIR) + "/examples";
  if (!PathExists(example + "/dataset.csv")) GTEST_SKIP() << "no example dataset";
  // A copy: opening completes the dataset, which may rewrite it.
  TempFolder folder;
  ASSERT_EQ(std::system(("cp -r '" + example + "/.' '" + folder.path + "/'").c_str()), 0);
  std::string dataset = folder.File("dataset.csv");

  std::string binary = ORVANEL_GUI_BINARY;
  char* argv[] = {binary.data(), dataset.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, environ), 0);

  // --all: this program's window, not one of a test running beside this
  // one.  A search can end early when another program's window goes while
  // xdotool looks at it: search again until the time is up.
  std::string window;
  for (int waited = 0; waited < 20000 && window.empty(); waited += 200) {
    window = Output("timeout 5 xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                    " --name '^(dataset.csv - )?Orvanel$' 2>/dev/null | head -1");
    if (window.empty()) usleep(200000);
  }
  int status = 0;
  if (window.empty()) {
    kill(pid, SIGKILL);
    WaitFor(pid, 2000, status);
    FAIL() << "no window titled Orvanel appeared";
  }
  // The title names the open dataset once it is open.
  for (int waited = 0; waited < 10000 && Output("xdotool getwindowname " + window) != "dataset.csv - Orvanel";
       waited += 200)
    usleep(200000);
  EXPECT_EQ(Output("xdotool getwindowname " + window), "dataset.csv - Orvanel");
  // Opening a dataset ends with the statistics box (and, when something was
  // filled in, the completion's): close every other window of the program.
  usleep(500000);
  for (int waited = 0; waited < 10000; waited += 300) {
    std::string others = Output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    bool any = false;
    for (size_t at = 0; at < others.size();) {
      size_t end = others.find('\n', at);
      std::string id = others.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? others.size() : end + 1;
      if (id.empty() || id == window) continue;
      any = true;
      AskToClose(std::stoul(id));
    }
    if (!any) break;
    usleep(300000);
  }
  usleep(300000);  // let it draw
  std::string shot = "orvanel-gui-smoke.png";
  EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0);
  EXPECT_TRUE(PathExists(shot));

  // A window that is disabled (while the busy dialog shows, as when the
  // machine is slow) ignores the request: ask again.
  bool ended = false;
  for (int attempt = 0; attempt < 8 && !ended; attempt++) {
    EXPECT_TRUE(AskToClose(std::stoul(window)));
    ended = WaitFor(pid, 1000, status);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    WaitFor(pid, 2000, status);
  }
  EXPECT_TRUE(ended) << "closing the window did not end the program";
  if (ended) {
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}
