// Starts the built orvanel-gui on the example dataset, finds its window,
// takes a screenshot (kept in the test's output folder as an artifact) and
// closes the window as a window manager's close button does.  Every wait
// is for something the screen or the process shows, not for a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "GuiTest.h"
#include "TestOutput.h"
#include "TestPaths.h"
#include "Tools.h"
#include "WaitFor.h"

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

// The ids of the visible windows of process pid.
std::vector<std::string> WindowsOf(pid_t pid) {
  const std::string listed =
      Output("timeout 5 xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
  std::vector<std::string> ids;
  for (std::size_t at = 0; at < listed.size();) {
    std::size_t end = listed.find('\n', at);
    const std::string id = listed.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? listed.size() : end + 1;
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

// The number of colours of a window as the screen shows it: one or two
// while it is not drawn yet.
int Colours(const std::string& window) {
  const std::string count = Output("import -window " + window + " png:- 2>/dev/null | identify -format %k - 2>/dev/null");
  return count.empty() ? 0 : std::atoi(count.c_str());
}
}  // namespace

TEST(Smoke, TheProgramShowsTheExampleAndExits) {
  // The test command runs the desktop tests in Xvfb and installs the tools.
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != '\0') << "no X display: the test command starts Xvfb";
  REQUIRE_TOOL("xdotool", "xdotool");
  REQUIRE_TOOL("import", "imagemagick");
#ifndef ORVANEL_HAVE_XLIB
  FAIL() << "built without Xlib (libx11-dev), with which the test asks the window to close";
#endif
  std::string example = std::string(ORVANEL_SOURCE_DIR) + "/examples";
  ASSERT_TRUE(PathExists(example + "/dataset.csv")) << "no example dataset";
  // A copy: opening completes the dataset, which may rewrite it.
  TempFolder folder;
  ASSERT_EQ(std::system(("cp -r '" + example + "/.' '" + folder.path + "/'").c_str()), 0);
  std::string dataset = folder.File("dataset.csv");

  std::string binary = ORVANEL_GUI_BINARY;
  char* argv[] = {binary.data(), dataset.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  bool ended = false;
  auto exited = [&] { return ended = ended || waitpid(pid, &status, WNOHANG) == pid; };
  auto stop = [&] {
    if (!exited()) kill(pid, SIGKILL);
    WaitUntil(exited);
  };

  // --all: this program's window, not one of a test running beside this
  // one.  A search can end early when another program's window goes while
  // xdotool looks at it: search again until the window is there.
  std::string window;
  if (!WaitUntil([&] {
        window = Output("timeout 5 xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                        " --name '^(dataset.csv - )?Orvanel$' 2>/dev/null | head -1");
        return !window.empty();
      })) {
    stop();
    FAIL() << "no window titled Orvanel appeared";
  }
  // The title names the open dataset once it is open.
  EXPECT_TRUE(WaitUntil([&] { return Output("xdotool getwindowname " + window) == "dataset.csv - Orvanel"; }))
      << Output("xdotool getwindowname " + window);
  // Opening the example ends with one box, the statistics (the dataset is
  // complete: nothing to fill in): wait for it, close it, and wait until
  // the program shows no window but its own.
  auto others = [&] {
    std::vector<std::string> ids = WindowsOf(pid);
    ids.erase(std::remove(ids.begin(), ids.end(), window), ids.end());
    return ids;
  };
  EXPECT_TRUE(WaitUntil([&] { return !others().empty(); })) << "no statistics box appeared";
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> ids = others();
    for (const std::string& id : ids) AskToClose(std::stoul(id));
    return ids.empty();
  })) << "a box of the program did not close";
  // Drawn: the window shows more than its background.
  EXPECT_TRUE(WaitUntil([&] { return Colours(window) > 8; })) << "the window was not drawn";
  const std::string shot = TestOutputPath("orvanel-gui-smoke.png");
  EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
  EXPECT_TRUE(PathExists(shot));

  // A window that is disabled (while the busy dialog shows, as when the
  // machine is slow) ignores the request: asked again now and then until
  // the program ends.  On a loaded machine the window seen above can be
  // the busy dialog of the opening, and the statistics box comes after
  // it: any box still there is closed too.
  int polls = 0;
  const bool closed = WaitUntil([&] {
    if (polls++ % 100 == 0) {
      for (const std::string& id : others()) AskToClose(std::stoul(id));
      EXPECT_TRUE(AskToClose(std::stoul(window)));
    }
    return exited();
  });
  if (!closed) stop();
  EXPECT_TRUE(closed) << "closing the window did not end the program";
  if (closed) {
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}
