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
#include "rcpsp/InstanceFormats.h"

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
  // The targets: one per instance layout, named as the table of formats
  // names it, and the satisfiability reader's.
  std::vector<std::pair<std::string, int>> targets;  // folder, load format (-1: sat)
  for (int k = 0; k < kInstanceFormatCount; k++) targets.push_back({kInstanceFormats[k].name, kInstanceFormats[k].code});
  targets.push_back({"sat", -1});
  int replayed = 0;
  for (const auto& target : targets) {
    for (const std::string& path : FilesIn(FixturePath("engines/fuzz/" + target.first))) {
      const std::string text = ReadAll(path);
      const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
      const std::string broken = target.second >= 0 ? fuzzoracles::CheckInstanceInput(target.second, data, text.size())
                                                    : fuzzoracles::CheckSatInput(data, text.size());
      EXPECT_EQ(broken, "") << path;
      replayed++;
    }
  }
  RecordProperty("replayed", replayed);
}
