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
// The names in folder (none when it does not exist), sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FuzzRegressions, EveryFindingKeepsItsTargetsProperty) {
  // The targets: one per instance layout, named as the table of formats
  // names it, and the satisfiability reader's.
  std::vector<std::pair<std::string, int>> targets;  // folder, load format (-1: sat)
  for (int k = 0; k < kInstanceFormatCount; k++) targets.push_back({kInstanceFormats[k].name, kInstanceFormats[k].code});
  targets.push_back({"sat", -1});
  // Every folder of findings is a target's: a finding filed under another
  // name would never be replayed.
  const std::string findings = FixturePath("engines/fuzz");
  const std::vector<std::string> folders = NamesIn(findings);
  ASSERT_FALSE(folders.empty()) << "no findings in " << findings;
  int files = 0;
  for (const std::string& folder : folders) {
    bool known = false;
    for (const auto& target : targets) known = known || target.first == folder;
    EXPECT_TRUE(known) << findings << "/" << folder << " is no fuzz target's folder";
    files += static_cast<int>(NamesIn(findings + "/" + folder).size());
  }
  int replayed = 0;
  for (const auto& target : targets) {
    for (const std::string& name : NamesIn(findings + "/" + target.first)) {
      const std::string path = findings + "/" + target.first + "/" + name;
      const std::string text = ReadAll(path);
      const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
      const std::string broken = target.second >= 0 ? fuzzoracles::CheckInstanceInput(target.second, data, text.size())
                                                    : fuzzoracles::CheckSatInput(data, text.size());
      EXPECT_EQ(broken, "") << path;
      replayed++;
    }
  }
  // Every finding was replayed (and there are some).
  EXPECT_GT(replayed, 0);
  EXPECT_EQ(replayed, files);
  RecordProperty("replayed", replayed);
}
