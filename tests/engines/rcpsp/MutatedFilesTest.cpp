// The property check over mutated instance files: lines deleted,
// duplicated or swapped, numbers changed, tokens dropped or inserted,
// files cut.  Whatever a reader makes of a mutated file, a load that
// succeeds keeps every rule of the model and a load that fails leaves an
// empty instance with a reason that names a line of the file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "InstanceInvariants.h"
#include "RcpspTestSupport.h"

using namespace rcpsptest;

namespace {
struct TBase {
  std::string name;
  int format;
  std::string text;
};

// The first count files of a folder whose names end with extension.
std::vector<std::string> FirstFiles(const std::string& folder, const std::string& extension, int count) {
  std::vector<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
          name.find("opt") == std::string::npos)
        files.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  if (static_cast<int>(files.size()) > count) files.resize(count);
  return files;
}

std::vector<TBase> Bases() {
  std::vector<TBase> bases;
  auto add = [&bases](const std::string& path, int format) { bases.push_back({path, format, ReadAll(path)}); };
  const std::string fixtures = FixturePath("engines/rcpsp/fixtures/");
  for (auto& f : std::vector<std::pair<const char*, int>>{{"small.sm", 0}, {"small.mm", 0}, {"small.rcp", 1},
                                                          {"items.bpp", 2}, {"two_by_three.jss", 3}, {"graph.col", 4},
                                                          {"two_by_two_mpos.txt", 5}, {"small.prb", 6},
                                                          {"small.rcs", 7}})
    add(fixtures + f.first, f.second);
  struct Folder {
    const char* path;
    const char* extension;
    int format, count;
  };
  const Folder folders[] = {{"psplib-sm/j30", ".sm", 0, 4},  {"psplib-sm/j120", ".sm", 0, 1}, {"psplib-mm/j10", ".mm", 0, 4},
                            {"mmlib100", ".mm", 0, 1},       {"patterson", ".rcp", 1, 5},    {"binpacking", ".BPP", 2, 2},
                            {"jobshop/la", ".jss", 3, 3},    {"dimacs", ".col", 4, 2},       {"openshop", ".txt", 5, 3}};
  for (const Folder& f : folders)
    for (const std::string& path : FirstFiles(SharedDataPath(f.path), f.extension, f.count)) add(path, f.format);
  return bases;
}

// Splits text into lines (without their line ends) and back.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); k++) text += lines[k] + (k + 1 < lines.size() ? "\n" : "");
  return text;
}

// Positions [begin, end) of the tokens of a line.
std::vector<std::pair<std::size_t, std::size_t>> Tokens(const std::string& line) {
  std::vector<std::pair<std::size_t, std::size_t>> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) at++;
    std::size_t start = at;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) at++;
    if (at > start) tokens.push_back({start, at});
  }
  return tokens;
}

std::string Mutate(const std::string& text, TRandom& random) {
  std::vector<std::string> lines = Lines(text);
  const int n = static_cast<int>(lines.size());
  const int pick = random.Below(n);
  switch (random.Below(9)) {
    case 0: lines.erase(lines.begin() + pick); break;
    case 1: lines.insert(lines.begin() + pick, lines[pick]); break;
    case 2: std::swap(lines[pick], lines[random.Below(n)]); break;
    case 3:
    case 4:
    case 5: {  // a number changed, dropped or a token inserted
      std::string& line = lines[pick];
      auto tokens = Tokens(line);
      if (tokens.empty()) break;
      auto t = tokens[random.Below(static_cast<int>(tokens.size()))];
      const std::string old = line.substr(t.first, t.second - t.first);
      static const char* const kValues[] = {"0", "-1", "1", "2", "99", "-7", "2147483648", "99999999999", "x", "1.5", ""};
      std::string value = kValues[random.Below(11)];
      if (random.Chance(30)) value = std::to_string(std::atoi(old.c_str()) + (random.Chance(50) ? 1 : -1));
      if (random.Chance(15)) value = old + " " + old;
      line.replace(t.first, t.second - t.first, value);
      break;
    }
    case 6: {  // two numbers of a line swapped (a relabelling of sorts)
      std::string& line = lines[pick];
      auto tokens = Tokens(line);
      if (tokens.size() < 2) break;
      auto a = tokens[random.Below(static_cast<int>(tokens.size()))], b = tokens[random.Below(static_cast<int>(tokens.size()))];
      if (a.first > b.first) std::swap(a, b);
      if (a.first == b.first) break;
      const std::string first = line.substr(a.first, a.second - a.first), second = line.substr(b.first, b.second - b.first);
      line.replace(b.first, b.second - b.first, first);
      line.replace(a.first, a.second - a.first, second);
      break;
    }
    case 7: return text.substr(0, random.Below(static_cast<int>(text.size()) + 1));  // cut
    default: {  // a byte inserted
      std::string out = text;
      static const char kBytes[] = {'0', '9', '-', ' ', '\n', '\r', '\t', '*', ':', 'p', 'e', 'c', '<', '\0'};
      out.insert(out.begin() + random.Below(static_cast<int>(out.size()) + 1), kBytes[random.Below(14)]);
      return out;
    }
  }
  return Join(lines);
}
}  // namespace

TEST(RcpspMutatedFiles, EveryLoadKeepsTheModelRulesAndEveryRefusalSaysWhere) {
  const std::vector<TBase> bases = Bases();
#if defined(__SANITIZE_ADDRESS__)
  const int mutations = 400;  // a sample under the sanitizers; the normal build checks 4000
#else
  const int mutations = 4000;
#endif
  TRandom random(2024);
  int loaded = 0, refused = 0;
  for (int k = 0; k < mutations; k++) {
    const TBase& base = bases[k % bases.size()];
    std::string text = base.text;
    for (int m = 1 + random.Below(3); m > 0; m--) text = Mutate(text, random);
    CRCPSP e;
    e.SetSourceName("mutant");
    if (LoadText(e, base.format, text)) {
      loaded++;
      ASSERT_EQ(e.LoadError(), "");
      const std::string broken = invariants::BrokenRule(e);
      ASSERT_EQ(broken, "") << base.name << " mutated:\n" << text;
    } else {
      refused++;
      const std::string broken = invariants::BrokenFailure(e, "mutant", invariants::LineCount(text.data(), text.size()));
      ASSERT_EQ(broken, "") << base.name << " mutated:\n" << text;
    }
  }
  // Both sides are exercised: many mutants are refused, some still load
  // (a changed duration, a duplicated comment, ...).
  EXPECT_GT(refused, mutations / 3);
  EXPECT_GT(loaded, mutations / 50);
  RecordProperty("loaded", loaded);
  RecordProperty("refused", refused);
}
