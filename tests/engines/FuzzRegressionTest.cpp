// Replays the findings of the fuzz targets (tests/engines/fuzz/TARGET/,
// one small file per fixed fault) with the targets' own oracle.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "FuzzOracles.h"
#include "TestPaths.h"

namespace {
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') files.push_back(folder + "/" + entry->d_name);
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(FuzzRegressions, EveryFindingKeepsItsTargetsProperty) {
  const char* const targets[] = {"psplib", "patterson", "binpacking", "jobshop", "dimacs",
                                 "openshop", "boctor", "combined", "sat"};
  int replayed = 0;
  for (int format = 0; format < 9; format++) {
    for (const std::string& path : FilesIn(FixturePath(std::string("engines/fuzz/") + targets[format]))) {
      const std::string text = ReadAll(path);
      const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
      const std::string broken = format < 8 ? fuzzoracles::CheckInstanceInput(format, data, text.size())
                                            : fuzzoracles::CheckSatInput(data, text.size());
      EXPECT_EQ(broken, "") << path;
      replayed++;
    }
  }
  RecordProperty("replayed", replayed);
}
