// The host interface on wx: message boxes, log records, the busy dialog
// and folder prompts.
#include "WxHost.h"

#include <set>
#include <string>

#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/time.h>

#include "EightBit.h"
#include "MyFrame.h"
#include "Prompts.h"

wxProgressDialog* busyDialog = nullptr;

namespace {
// When the dialog last showed a change; it shows one per interval at most.
wxLongLong lastShown = 0;
const int kShowInterval = 40;  // ms

bool TimeToShow() {
  wxLongLong now = wxGetUTCTimeMillis();
  if (lastShown != 0 && now - lastShown < kShowInterval) return false;
  lastShown = now;
  return true;
}
}  // namespace

MyWxHost::~MyWxHost() = default;

void MyWxHost::MessageBox(const std::string& caption, const std::string& text) {
  Prompts().Message(nullptr, FromEightBit(caption), FromEightBit(text));
}

void LogAsFunction(const char* function, const wxString& text) {
  // A log record keeps the function name by address: keep each name alive
  // for the whole run.
  static std::set<std::string> names;
  const char* name = names.insert(function != nullptr ? function : "").first->c_str();
  wxLogger(wxLOG_Message, __FILE__, __LINE__, name, wxLOG_COMPONENT).Log("%s", text);
}

void MyWxHost::LogRecord(const std::string& function, const std::string& text) {
  LogAsFunction(function.c_str(), FromEightBit(text));
}

namespace {
void OpenDialog(int extraStyle) {
  busyDialog = new wxProgressDialog("Processing", "Executing requested task", 1000, mainFrame,
                                    wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME |
                                        extraStyle);
  busyDialog->Show();
  lastShown = 0;  // the first change shows at once
}
}  // namespace

void MyWxHost::BusyOpen() {
  BusyClose();
  OpenDialog(0);
}

void MyWxHost::BusyOpenCancellable() {
  BusyClose();
  OpenDialog(wxPD_CAN_ABORT);
}

// The Cancel button is seen when the dialog handles its events, at its
// next pulse or value.
bool MyWxHost::CancelRequested() { return busyDialog != nullptr && busyDialog->WasCancelled(); }

void MyWxHost::BusyClose() {
  if (busyDialog == nullptr) return;
  wxProgressDialog* dialog = busyDialog;
  busyDialog = nullptr;
  dialog->Hide();
  delete dialog;
}

// Each change redraws the dialog and handles pending events (about a
// millisecond): readers that pulse once per line would spend most of their
// time there, so changes closer together than the eye can follow are
// passed over.
void MyWxHost::BusyPulse(const std::string& message) {
  if (busyDialog != nullptr && TimeToShow()) busyDialog->Pulse(FromEightBit(message));
}

void MyWxHost::BusyValue(int value, const std::string& message) {
  if (busyDialog == nullptr || !TimeToShow()) return;
  if (value < 0) value = 0;
  if (value > 1000) value = 1000;
  busyDialog->Update(value, FromEightBit(message));
}

bool MyWxHost::ChooseFolder(const std::string& message, const std::string& start, std::string& folder) {
  wxString chosen;
  if (!Prompts().AskFolder(mainFrame, FromEightBit(message), NameOfPath(start), chosen)) return false;
  folder = PathOf(chosen);
  return true;
}
