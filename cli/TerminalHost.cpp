#include "TerminalHost.h"

#include "InstanceFiles.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TerminalHost::TerminalHost() { previous = SetHost(this); }
TerminalHost::~TerminalHost() {
  BusyClose();
  SetHost(previous);
}

void TerminalHost::MessageBox(const std::string&, const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

void TerminalHost::LogRecord(const std::string& function, const std::string& text) {
  if (!echoLog) return;
  std::fprintf(stdout, "[%s] ", function.c_str());
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
}

void TerminalHost::BusyOpen() { lastProgress = 0; }

void TerminalHost::BusyClose() {
  if (progressShown) {
    std::fputs("\r\033[K", stderr);
    progressShown = false;
  }
}

void TerminalHost::Progress(const std::string& message) {
  if (!isatty(fileno(stderr))) return;
  long long now = NowMs();
  if (now - lastProgress < 100) return;  // a few updates a second at most
  lastProgress = now;
  std::fputs("\r\033[K", stderr);
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  progressShown = true;
}

void TerminalHost::BusyPulse(const std::string& message) { Progress(message); }

void TerminalHost::BusyValue(int value, const std::string& message) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%3d%% ", value / 10);
  Progress(percent + message);
}

bool TerminalHost::ChooseFolder(const std::string& message, const std::string&, std::string& folder) {
  if (!folderAnswers.empty()) {
    folder = folderAnswers.front();
    folderAnswers.pop_front();
    return true;
  }
  std::fputs("Cancelled: ", stdout);
  std::fputs(message.c_str(), stdout);
  std::fputc('\n', stdout);
  return false;
}

FolderHost::FolderHost(const std::string& instances, const std::string& resources, const std::string& instancesHint,
                       const std::string& resourcesHint)
    : instancesFolder(instances), resourcesFolder(resources), instancesHint(instancesHint), resourcesHint(resourcesHint) {}

bool FolderHost::ChooseFolder(const std::string& message, const std::string&, std::string& folder) {
  const bool resource = message.find(kResourcePromptTail) != std::string::npos;
  bool& used = resource ? resourcesUsed : instancesUsed;
  if (!used) {
    used = true;
    folder = resource ? resourcesFolder : instancesFolder;
    return true;
  }
  std::string line = message.substr(0, message.find('\n'));
  line += resource ? resourcesHint : instancesHint;
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return false;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
