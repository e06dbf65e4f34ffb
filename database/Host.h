// The host: everything the database asks of a person.
//
// The database never shows a dialog itself.  It calls the functions below,
// which forward to the host installed with SetHost: the desktop shell
// implements THost with wx, the command-line tool with the terminal, the
// tests with a scripted fake.  With no host installed a silent host answers
// (no output, folder prompts cancelled).
//
// Contract:
//  - Texts are data, never format strings: file names may hold "%".
//  - ReportProgress and UpdateProgress do nothing while no busy dialog is
//    open.  OpenBusyDialog replaces a dialog that is open.
//  - ShowMessage closes the busy dialog, shows the text in a box titled
//    "Message" and writes the same text as a log record at message level
//    with the operation's name as the record's function name.
//  - AskFolder answers false when the person cancels.
#ifndef ORVANEL_HOST_H
#define ORVANEL_HOST_H

#include <string>

class THost {
 public:
  virtual ~THost();
  // A modal message box with an OK button.
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  // A log record at message level; function names the operation.
  virtual void LogRecord(const std::string& function, const std::string& text) = 0;
  // The busy dialog: shown, hidden, pulsed with a message, or set to a
  // value from 0 to 1000 with a message.
  virtual void BusyOpen() = 0;
  virtual void BusyClose() = 0;
  virtual void BusyPulse(const std::string& message) = 0;
  virtual void BusyValue(int value, const std::string& message) = 0;
  // A folder prompt starting at start; true with the chosen folder, false
  // when cancelled.
  virtual bool ChooseFolder(const std::string& message, const std::string& start, std::string& folder) = 0;
};

// Installs host (null: the silent host) and returns the one it replaces.
THost* SetHost(THost* host);
THost& CurrentHost();

void OpenBusyDialog();
void CloseBusyDialog();
bool BusyDialogOpen();
// Pulses the busy dialog with "<text>, <n> steps done.".
void ReportProgress(const char* text, int n);
// Sets the busy dialog to value (0 to 1000) with message.
void UpdateProgress(int value, const std::string& message);
// The message of a database operation (see the contract above).
void ShowMessage(const char* function, const std::string& text);
// A log record at message level without a box.
void LogMessage(const char* function, const std::string& text);
// A folder prompt; the busy dialog is closed first.
bool AskFolder(const std::string& message, const std::string& start, std::string& folder);

// Process-wide option: the dataset reset and the instance generation
// simplify each instance's network only while it is greater than 0.
extern int simplifyNetwork;

// printf-style formatting into a std::string, for building message texts
// from the operations' own formats.  The result is data from then on.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
