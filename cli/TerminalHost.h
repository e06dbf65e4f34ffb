// The terminal as host of the database: message boxes and log records go
// to standard output as they stand, progress to standard error only when
// it is a terminal.  A folder prompt has no one to answer it: it is
// cancelled with a line naming the missing file (and, when a hint is set,
// the option that gives its folder).
//
// TTerminalSession is the session of one command, with the terminal as
// its host; UseInstanceFolders sets its instance-file options from the
// command's options.
#ifndef ORVANEL_TERMINALHOST_H
#define ORVANEL_TERMINALHOST_H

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

 private:
  void Progress(const std::string& message);
  bool progressShown = false;
  long long lastProgress = 0;
};

struct TTerminalSession {
  TerminalHost host;
  TSession session{&host};
};

// Instance files are looked for relative to the working folder, then once
// in instancesDir (resourcesDir), or without one in the dataset file's own
// folder; a file found in neither is named with the hint and its row is
// left out.
void UseInstanceFolders(TTerminalSession& terminal, const std::string& dataset, const std::string& instancesDir,
                        const std::string& resourcesDir, const std::string& instancesHint,
                        const std::string& resourcesHint);

// The folder part of a path: "." without a slash, "/" for the root.
std::string FolderOf(const std::string& path);

#endif
