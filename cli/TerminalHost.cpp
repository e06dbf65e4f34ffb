/*
 * Turns the host callbacks into terminal output: boxes and log records go to out, while both busy
 * callbacks pass through Progress, which redraws a single line on stderr. progressShown remembers
 * that such a line is on screen, so BusyClose, which the destructor also runs, erases only what
 * was drawn. BusyOpen resets the time by which Progress spaces its redraws.
 */
#include "TerminalHost.h"

#include "InstanceFiles.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// Texts of the database that name a command of the desktop, and what a
// person at the terminal runs instead.
const struct {
  const char* desktop;
  const char* terminal;
} kCommandTexts[] = {
    {"You can initiate a new dataset file with the New command.",
     "You can write a new dataset file with: orvanel new-dataset FILE"},
    {"You can initiate a new results file with the New command.",
     "You can write a new results file with: orvanel new-results DATASET FILE"},
};

// Replaces the first occurrence of each desktop sentence and keeps the text around it; a text with
// no exact match comes back unchanged.
std::string ForTheTerminal(std::string text) {
  for (const auto& t : kCommandTexts) {
    const std::size_t at = text.find(t.desktop);
    if (at != std::string::npos) text.replace(at, std::strlen(t.desktop), t.terminal);
  }
  return text;
}

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TerminalHost::~TerminalHost() { BusyClose(); }

void TerminalHost::MessageBox(const std::string&, const std::string& shown) {
  const std::string text = ForTheTerminal(shown);
  std::fputs(text.c_str(), out);
  if (text.empty() || text.back() != '\n') std::fputc('\n', out);
  std::fflush(out);
}

void TerminalHost::LogRecord(const std::string& function, const std::string& text) {
  if (!echoLog) return;
  std::fprintf(out, "[%s] ", function.c_str());
  std::fputs(text.c_str(), out);
  std::fputc('\n', out);
}

void TerminalHost::BusyOpen() { lastProgress = 0; }

void TerminalHost::BusyClose() {
  if (progressShown) {
    std::fputs("\r\033[K", stderr);
    progressShown = false;
  }
}

void TerminalHost::Progress(const std::string& message) {
  // The clock first: a long operation reports every row, and asking
  // whether stderr is a terminal costs a system call.
  long long now = NowMs();
  if (now - lastProgress < 100) return;  // a few updates a second at most
  // Stored before the terminal test, so a redirected stderr also costs at most one isatty call per
  // 100 ms.
  lastProgress = now;
  if (!isatty(fileno(stderr))) return;
  std::fputs("\r\033[K", stderr);
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  progressShown = true;
}

void TerminalHost::BusyPulse(const std::string& message) { Progress(message); }

void TerminalHost::BusyValue(int value, const std::string& message) {
  char percent[16];
  // value is in thousandths: 437 gives " 43% ", 1000 gives "100% ".
  std::snprintf(percent, sizeof percent, "%3d%% ", value / 10);
  Progress(percent + message);
}

bool TerminalHost::ChooseFolder(const std::string& message, const std::string&, std::string&) {
  const bool resource = message.find(kResourcePromptTail) != std::string::npos;
  const std::string& hint = resource ? resourcesHint : instancesHint;
  if (hint.empty()) {
    std::fputs("Cancelled: ", out);
    std::fputs(message.c_str(), out);
  } else {
    // With a hint, only the prompt's first line is kept; without a line break find gives npos and
    // substr takes it whole.
    std::fputs(message.substr(0, message.find('\n')).c_str(), out);
    std::fputs(hint.c_str(), out);
  }
  std::fputc('\n', out);
  std::fflush(out);
  // False reports the cancellation; the folder argument is left untouched.
  return false;
}
