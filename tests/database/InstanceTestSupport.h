// Helpers of the instance loading and dataset reset tests: a scratch
// folder, a scoped working folder, file texts.
#ifndef ORVANEL_INSTANCETESTSUPPORT_H
#define ORVANEL_INSTANCETESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// Instance files the datasets and results of these fixtures name but that
// live once among the readers' fixtures: the folder of database/fixtures
// that names each, and the file.
struct TSharedInstance {
  const char* folder;
  const char* file;
};
const TSharedInstance kSharedInstances[] = {{"upload", "small.mm"}, {"instances", "small.mm"}};

// The path of a file of database/fixtures ("upload/small.mm"), wherever it
// is kept.
inline std::string DatabaseFixturePath(const std::string& relative) {
  for (const TSharedInstance& shared : kSharedInstances)
    if (relative == std::string(shared.folder) + "/" + shared.file) return InstanceFixturePath(shared.file);
  return FixtureFolder() + "/" + relative;
}

// Copies the folder sub of database/fixtures (all of them when sub is
// empty) into the existing folder to, with the shared instance files it
// names, so that a test works on a copy and never in the source tree.
inline void CopyFixtures(const std::string& to, const std::string& sub = "") {
  namespace fs = std::filesystem;
  const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(sub.empty() ? FixtureFolder() : FixtureFolder() + "/" + sub, to, options);
  for (const TSharedInstance& shared : kSharedInstances) {
    if (!sub.empty() && sub != shared.folder) continue;
    const std::string folder = sub.empty() ? to + "/" + shared.folder : to;
    fs::create_directories(folder);
    fs::copy_file(InstanceFixturePath(shared.file), folder + "/" + shared.file, fs::copy_options::overwrite_existing);
  }
}

// A copy of all of database/fixtures in a scratch folder, for the tests
// that run beside the fixtures as a user runs the tool beside the instances.
struct FixtureCopy : ScratchFolder {
  FixtureCopy() { CopyFixtures(path); }
};

// A table from a text, as LoadCSVFile reads it with ";".
inline void TableFromText(TCSVTable& table, const std::string& text) {
  TSession session;
  ClearCSVTable(table);
  FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  LoadCSVFile(session, table, file, ";");
  std::fclose(file);
}

#endif
