// The session: host routing and the instance-file state's lifetime.
#include "Session.h"

#include "InstanceFileState.h"

namespace {
// Routes what an operation shows or asks to the host and keeps the two states this depends on:
// whether a busy dialog is open, and how many cancel scopes live. Every message box and folder
// prompt first closes the dialog. TCancelScope counts the scopes, which decide both the kind of
// dialog opened and whether CancelRequested asks the host at all. A silent host stands in for a
// null one, so host is never null.
class TSilentHost : public THost {
 public:
  void MessageBox(const std::string&, const std::string&) override {}
  void LogRecord(const std::string&, const std::string&) override {}
  void BusyOpen() override {}
  void BusyClose() override {}
  void BusyPulse(const std::string&) override {}
  void BusyValue(int, const std::string&) override {}
  bool ChooseFolder(const std::string&, const std::string&, std::string&) override { return false; }
};

// Stateless, so one serves every session.
TSilentHost silentHost;
}  // namespace

TSession::TSession(THost* host, TFileSystem* files)
    : ownInstanceFiles(new TInstanceFileState()),
      instanceFiles(*ownInstanceFiles),
      host(host != nullptr ? host : &silentHost),
      files(files != nullptr ? files : &SystemFileSystem()) {}

// May still call the host to close an open dialog, so the host must outlive the session.
TSession::~TSession() { CloseBusyDialog(); }

// The answer is never null and can be passed back later to restore the earlier host, the silent
// one included.
THost* TSession::ReplaceHost(THost* replacement) {
  THost* before = host;
  host = replacement != nullptr ? replacement : &silentHost;
  return before;
}

// The kind of dialog is chosen at each opening: a scope that starts while a dialog is open changes
// nothing until the next opening.
void TSession::OpenBusyDialog() {
  if (busyOpen) host->BusyClose();
  if (cancelScopes > 0)
    host->BusyOpenCancellable();
  else
    host->BusyOpen();
  busyOpen = true;
}

void TSession::CloseBusyDialog() {
  if (!busyOpen) return;
  host->BusyClose();
  busyOpen = false;
}

void TSession::ReportProgress(const char* text, int n) {
  if (!busyOpen) return;
  host->BusyPulse(Format("%s, %d steps done.", text, n));
}

void TSession::UpdateProgress(int value, const std::string& message) {
  if (!busyOpen) return;
  // Clamps to the dialog's range: -5 becomes 0 and 1200 becomes 1000.
  if (value < 0) value = 0;
  if (value > 1000) value = 1000;
  host->BusyValue(value, message);
}

void TSession::ShowMessage(const char* function, const std::string& text) {
  CloseBusyDialog();
  host->MessageBox("Message", text);
  host->LogRecord(function, text);
}

void TSession::ShowMessageAndGoOn(const char* function, const std::string& text) {
  // Must be read before ShowMessage, which closes the dialog and clears busyOpen.
  const bool busy = busyOpen;
  ShowMessage(function, text);
  if (busy) OpenBusyDialog();
}

void TSession::ShowBox(const std::string& caption, const std::string& text) {
  CloseBusyDialog();
  host->MessageBox(caption, text);
}

void TSession::LogMessage(const char* function, const std::string& text) { host->LogRecord(function, text); }

bool TSession::AskFolder(const std::string& message, const std::string& start, std::string& folder) {
  CloseBusyDialog();
  return host->ChooseFolder(message, start, folder);
}

bool TSession::CancelRequested() {
  if (cancelScopes == 0) return false;
  // Once the latch is set the host is not asked again, so every later poll in the scope gives the
  // same answer.
  if (!cancelled.load() && host->CancelRequested()) cancelled.store(true);
  return cancelled.load();
}

TCancelScope::TCancelScope(TSession& session) : session(session) {
  // Only the step from 0 to 1 clears the latch, so an inner scope keeps a cancel already seen. A
  // request made before the outermost scope starts is dropped here.
  if (session.cancelScopes++ == 0) session.cancelled.store(false);
}

TCancelScope::~TCancelScope() {
  if (--session.cancelScopes == 0) session.cancelled.store(false);
}

std::string TSession::RecordTimeText() const {
  const std::time_t when = recordTime != 0 ? recordTime : std::time(nullptr);
  // gmtime_r fills the caller's own struct, not the static one gmtime shares between threads.
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}
