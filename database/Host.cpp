// Routing of the database's requests to the installed host.
#include "Host.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

int simplifyNetwork = 1;

THost::~THost() = default;

namespace {
class SilentHost : public THost {
 public:
  void MessageBox(const std::string&, const std::string&) override {}
  void LogRecord(const std::string&, const std::string&) override {}
  void BusyOpen() override {}
  void BusyClose() override {}
  void BusyPulse(const std::string&) override {}
  void BusyValue(int, const std::string&) override {}
  bool ChooseFolder(const std::string&, const std::string&, std::string&) override { return false; }
};

SilentHost silentHost;
THost* host = &silentHost;
bool busyOpen = false;
}  // namespace

THost* SetHost(THost* next) {
  THost* previous = host == &silentHost ? nullptr : host;
  host = next != nullptr ? next : &silentHost;
  busyOpen = false;
  return previous;
}

THost& CurrentHost() { return *host; }

void OpenBusyDialog() {
  if (busyOpen) host->BusyClose();
  host->BusyOpen();
  busyOpen = true;
}

void CloseBusyDialog() {
  if (!busyOpen) return;
  host->BusyClose();
  busyOpen = false;
}

bool BusyDialogOpen() { return busyOpen; }

void ReportProgress(const char* text, int n) {
  if (!busyOpen) return;
  host->BusyPulse(Format("%s, %d steps done.", text, n));
}

void UpdateProgress(int value, const std::string& message) {
  if (!busyOpen) return;
  if (value < 0) value = 0;
  if (value > 1000) value = 1000;
  host->BusyValue(value, message);
}

void ShowMessage(const char* function, const std::string& text) {
  CloseBusyDialog();
  host->MessageBox("Message", text);
  host->LogRecord(function, text);
}

void LogMessage(const char* function, const std::string& text) { host->LogRecord(function, text); }

bool AskFolder(const std::string& message, const std::string& start, std::string& folder) {
  CloseBusyDialog();
  return host->ChooseFolder(message, start, folder);
}

std::string Format(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return std::string();
  if (n < static_cast<int>(sizeof small)) return std::string(small, n);
  std::vector<char> big(n + 1);
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  return std::string(big.data(), n);
}
