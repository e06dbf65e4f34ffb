// The terminal as host of the database: message boxes and log records go
// to standard output (or the stream out names) as they stand (where a text
// names a command of the desktop, the command to run instead), progress to
// standard error only when it is a terminal.  A folder prompt has no one to answer it: it is
// cancelled with a line naming the missing file (and, when a hint is set,
// the option that gives its folder).
//
// TTerminalSession is the session of one command, with the terminal as
// its host (UseFolders, DatasetOptions.h, sets its instance folders and
// the hints from the command's options).
#ifndef ORVANEL_TERMINALHOST_H
#define ORVANEL_TERMINALHOST_H

#include <cstdio>
#include <string>

#include "Host.h"
#include "Session.h"

class TerminalHost : public THost {
 public:
  ~TerminalHost() override;
  void MessageBox(const std::string& caption, const std::string& text) override;
  void LogRecord(const std::string& function, const std::string& text) override;
  void BusyOpen() override;
  void BusyClose() override;
  void BusyPulse(const std::string& message) override;
  void BusyValue(int value, const std::string& message) override;
  bool ChooseFolder(const std::string& message, const std::string& start, std::string& folder) override;

  // Printed after the first line of a refused morphology (resource)
  // folder prompt; empty: the whole prompt follows "Cancelled: ".
  std::string instancesHint, resourcesHint;
  // Print log records too (the box already shows the same text).
  bool echoLog = false;
  // Where boxes, log records and the lines of refused folder prompts go: a
  // command whose standard output carries something else sends them to
  // standard error.
  FILE* out = stdout;

 private:
  void Progress(const std::string& message);
  bool progressShown = false;
  long long lastProgress = 0;
};

struct TTerminalSession {
  TerminalHost host;
  TSession session{&host};
};

#endif
