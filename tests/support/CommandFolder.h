// A scratch folder to run the orvanel tool in, for the command-line tests
// that need files of their own around the run (file texts, quoting and the
// run itself: CommandRun.h).
#ifndef ORVANEL_COMMANDFOLDER_H
#define ORVANEL_COMMANDFOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "CommandRun.h"

// How often part occurs in text.
inline int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) n++;
  return n;
}

// A scratch folder holding "work" (the folder commands run from, with no
// instance file in it); removed with everything in it.
class CommandFolder {
 public:
  CommandFolder() {
    char pattern[] = "/tmp/orvanel-cli-XXXXXX";
    folder = mkdtemp(pattern);
    Shell("mkdir " + Quote(Path("work")));
  }
  ~CommandFolder() { std::system(("rm -rf " + Quote(folder)).c_str()); }
  CommandFolder(const CommandFolder&) = delete;
  CommandFolder& operator=(const CommandFolder&) = delete;

  std::string Path(const std::string& relative) const { return folder + "/" + relative; }

  // Runs a shell command; false (with a test failure) when it fails.
  bool Shell(const std::string& command) const {
    const int status = std::system(("bash -c " + Quote(command)).c_str());
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) ADD_FAILURE() << "failed: " << command;
    return ok;
  }

  // Runs orvanel with the arguments (already quoted) from "work"; standard
  // output goes through a pipe, as in a script.
  Outcome Orvanel(const std::string& arguments) const {
    return RunShell(folder, "cd " + Quote(Path("work")) + " && " + Program() + " " + arguments);
  }

 private:
  std::string folder;
};

#endif
