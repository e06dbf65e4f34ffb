// The terminal as host of the database: message boxes and log records go
// to standard output as they stand, progress to standard error only when
// it is a terminal, folder prompts are answered from the options (each
// answer once) or cancelled with a line naming what was looked for.
#ifndef ORVANEL_TERMINALHOST_H
#define ORVANEL_TERMINALHOST_H

#include <deque>
#include <string>

#include "Host.h"

class TerminalHost : public THost {
 public:
  TerminalHost();
  ~TerminalHost() override;
  void MessageBox(const std::string& caption, const std::string& text) override;
  void LogRecord(const std::string& function, const std::string& text) override;
  void BusyOpen() override;
  void BusyClose() override;
  void BusyPulse(const std::string& message) override;
  void BusyValue(int value, const std::string& message) override;
  bool ChooseFolder(const std::string& message, const std::string& start, std::string& folder) override;

  // Folders that answer the prompts, in order.
  std::deque<std::string> folderAnswers;
  // Print log records too (the box already shows the same text).
  bool echoLog = false;

 private:
  void Progress(const std::string& message);
  bool progressShown = false;
  long long lastProgress = 0;
  THost* previous;
};

// The terminal host for commands that load instance files: the first
// instance-folder prompt and the first resource-folder prompt are answered
// with the given folders; a later prompt is refused with its first line
// followed by the matching hint (naming the option that gives the folder).
class FolderHost : public TerminalHost {
 public:
  FolderHost(const std::string& instances, const std::string& resources, const std::string& instancesHint,
             const std::string& resourcesHint);
  bool ChooseFolder(const std::string& message, const std::string& start, std::string& folder) override;

 private:
  std::string instancesFolder, resourcesFolder, instancesHint, resourcesHint;
  bool instancesUsed = false, resourcesUsed = false;
};

// The folder part of a path: "." without a slash, "/" for the root.
std::string FolderOf(const std::string& path);

#endif
