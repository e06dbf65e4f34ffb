// The desktop implementation of the host interface (Host.h): what the
// database asks of a person, answered with wx.
//
//  - messages: a box through the prompt layer (Prompts.h) with the text
//    shown as it is, no parent window;
//  - log records: the active wx log at message level, the text as data
//    and the operation's name as the record's function name;
//  - the busy dialog: a wxProgressDialog titled "Processing" with the
//    message "Executing requested task", range 1000, parent mainFrame,
//    auto-hide and elapsed, estimated and remaining time (not
//    application-modal, no abort or skip button; a Cancel button while the
//    session offers a cancel, CancelRequested telling whether it was
//    pressed); opening one while one is
//    shown replaces it; pulses and values show at most one per 40 ms (the
//    first at once), since each costs a redraw;
//  - folder prompts: a wxDirDialog through the prompt layer, parent
//    mainFrame.
#ifndef ORVANEL_WXHOST_H
#define ORVANEL_WXHOST_H

#include <wx/string.h>

#include "Host.h"

class wxProgressDialog;
class wxWindow;

// The busy dialog while one is shown, else null.
extern wxProgressDialog* busyDialog;

class MyWxHost : public THost {
 public:
  ~MyWxHost() override;
  void MessageBox(const std::string& caption, const std::string& text) override;
  void LogRecord(const std::string& function, const std::string& text) override;
  void BusyOpen() override;
  void BusyClose() override;
  void BusyPulse(const std::string& message) override;
  void BusyValue(int value, const std::string& message) override;
  void BusyOpenCancellable() override;
  bool CancelRequested() override;
  bool ChooseFolder(const std::string& message, const std::string& start, std::string& folder) override;
};

// Writes text to the active log at message level as a record of function
// (the text is data, never a format).
void LogAsFunction(const char* function, const wxString& text);

#endif
