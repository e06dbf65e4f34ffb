// A temporary folder for one test, removed with everything in it: the one
// scratch folder of every test program.
#ifndef ORVANEL_TEMPFOLDER_H
#define ORVANEL_TEMPFOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

class TempFolder {
 public:
  // A new folder /tmp/orvanel-<what>-XXXXXX.
  explicit TempFolder(const std::string& what = "test") {
    std::string pattern = "/tmp/orvanel-" + what + "-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
      ADD_FAILURE() << "cannot make a temporary folder " << pattern;
      pattern.clear();
    }
    path = pattern;
  }
  ~TempFolder() {
    if (path.empty()) return;
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << path;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A path inside the folder.
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string File(const std::string& name) const { return *this / name; }

  std::string path;
};

#endif
