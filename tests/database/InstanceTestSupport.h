// Helpers of the instance loading and dataset reset tests: a scratch
// folder, a scoped working folder, file texts.
#ifndef ORVANEL_INSTANCETESTSUPPORT_H
#define ORVANEL_INSTANCETESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "CSVTable.h"
#include "InstanceFiles.h"
#include "SafeFile.h"
#include "Session.h"
#include "TestPaths.h"

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A scratch folder, removed with everything in it.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    char pattern[] = "/tmp/orvanel-load-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << path;
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Runs the test in folder (instance paths of the fixtures are relative to
// the fixtures folder, as a user runs the tool beside the instances).
struct WorkingFolder {
  std::string previous;
  explicit WorkingFolder(const std::string& folder) {
    char buffer[4096];
    previous = getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
    if (chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
  }
  ~WorkingFolder() {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
  }
};


inline std::string FixtureFolder() { return FixturePath("database/fixtures"); }

// A table from a text, as LoadCSVFile reads it with ";".
inline void TableFromText(TCSVTable& table, const std::string& text) {
  TSession session;
  ClearCSVTable(table);
  FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  LoadCSVFile(session, table, file, ";");
  std::fclose(file);
}

#endif
