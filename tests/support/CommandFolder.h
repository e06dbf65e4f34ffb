// Running the orvanel tool as a user does, for the command-line tests: a
// scratch folder with a "work" folder to run from, file texts, quoting.
#ifndef ORVANEL_COMMANDFOLDER_H
#define ORVANEL_COMMANDFOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The text as one shell word.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How often part occurs in text.
inline int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) n++;
  return n;
}

struct CommandOutcome {
  int code;
  std::string out, err;
};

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
  CommandOutcome Orvanel(const std::string& arguments) const {
    const std::string command = "cd " + Quote(Path("work")) + " && ( " + Quote(ORVANEL_BINARY) + " " + arguments +
                                " 2>" + Quote(Path(".err")) + " ) | cat >" + Quote(Path(".out"));
    const int status = std::system(("bash -c " + Quote("set -o pipefail; " + command)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(Path(".out")), ReadAll(Path(".err"))};
  }

 private:
  std::string folder;
};

#endif
