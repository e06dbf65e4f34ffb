// Running the orvanel program as a user does, for the command-line tests:
// file texts, shell quoting, and a run whose exit code, standard output
// and standard error are kept.
#ifndef ORVANEL_COMMANDRUN_H
#define ORVANEL_COMMANDRUN_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "FileText.h"

// text as one word of a shell command line.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Outcome {
  int code;
  std::string out, err;
};

// Runs a shell command line (bash, with pipefail) whose standard output
// and error go to folder/.out and folder/.err.
inline Outcome RunShell(const std::string& folder, const std::string& command) {
  const std::string line = "( " + command + " ) 2>" + Quote(folder + "/.err") + " | cat >" + Quote(folder + "/.out");
  int status = std::system(("bash -c " + Quote("set -o pipefail; " + line)).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder + "/.out"), ReadAll(folder + "/.err")};
}

// The program under test, quoted.
inline std::string Program() { return Quote(ORVANEL_BINARY); }

#endif
