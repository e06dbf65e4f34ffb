// The host: everything the database asks of a person.
//
// The database never shows a dialog itself.  Its operations call the
// routing functions of their session (Session.h), which forward to the
// session's host: the desktop shell implements THost with wx, the
// command-line tool with the terminal, the tests with a scripted fake.
//
// Contract of every implementation:
//  - Texts are data, never format strings: file names may hold "%".
//  - ChooseFolder answers false when the person cancels.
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

  // Cancelling a long operation (the session's side: Session.h,
  // TCancelScope).  While the session offers a cancel, its busy dialog is
  // opened with BusyOpenCancellable, which shows a Cancel button, and
  // CancelRequested answers whether the person pressed it since.  A host
  // without a way to cancel keeps the defaults: the plain dialog, and
  // never a request.
  virtual void BusyOpenCancellable() { BusyOpen(); }
  virtual bool CancelRequested() { return false; }
};

// printf-style formatting into a std::string, for building message texts
// from the operations' own formats.  The result is data from then on.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
