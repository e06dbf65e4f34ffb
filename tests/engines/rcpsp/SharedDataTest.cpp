// The readers, bounds and indicators on the public benchmark files (the
// tests skip when ../shared/data is absent).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "RcpspTestSupport.h"

using namespace rcpsptest;

namespace {
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      files.push_back(name);
  }
  closedir(dir);
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The integer after the first ":" of the first line containing key.
int HeaderValue(const std::string& text, const std::string& key) {
  std::size_t at = text.find(key);
  if (at == std::string::npos) return -1;
  std::size_t colon = text.find(':', at);
  return colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
}

// The critical path by memoised longest paths over the successor rows,
// relying on no particular numbering.
int LongestPath(const CRCPSP& e) {
  const int size = e.Activities() + 2;
  std::vector<int> tail(size, -1);  // longest path from the start of i to the end
  std::vector<int> order;
  std::vector<int> stack{0};
  std::vector<bool> opened(size, false);
  while (!stack.empty()) {
    int i = stack.back();
    if (!opened[i]) {
      opened[i] = true;
      for (int s : SuccessorsOf(e, i))
        if (!opened[s]) stack.push_back(s);
      continue;
    }
    stack.pop_back();
    if (tail[i] >= 0) continue;
    int best = 0;
    for (int s : SuccessorsOf(e, i)) best = std::max(best, tail[s]);
    tail[i] = best + e.Duration(i);
  }
  return tail[0];
}

// Arcs, durations, requests and availabilities of two instances agree.
void ExpectSameProject(const CRCPSP& a, const CRCPSP& b, const std::string& what) {
  ASSERT_EQ(a.Activities(), b.Activities()) << what;
  ASSERT_EQ(a.Resources(), b.Resources()) << what;
  for (int r = 1; r <= a.Resources(); r++) ASSERT_EQ(a.Availability(r), b.Availability(r)) << what;
  for (int i = 0; i <= a.Activities() + 1; i++) {
    ASSERT_EQ(SuccessorsOf(a, i), SuccessorsOf(b, i)) << what << " activity " << i;
    ASSERT_EQ(a.Duration(i), b.Duration(i)) << what << " activity " << i;
    for (int r = 1; r <= a.Resources(); r++) ASSERT_EQ(a.Request(i, r), b.Request(i, r)) << what;
  }
}

// Writes e in Patterson and reads it back.
void ExpectPattersonRoundTrip(CRCPSP& e, const std::string& what) {
  CRCPSP back;
  ASSERT_TRUE(LoadText(back, 1, SaveText(e, 1))) << what;
  ExpectSameProject(e, back, what);
}

// Requesting (activity, resource) pairs.
long long RequestingPairs(const CRCPSP& e) {
  long long pairs = 0;
  for (int j = 1; j <= e.Activities(); j++)
    for (int k = 1; k <= e.Resources(); k++) pairs += e.Request(j, k) >= 1;
  return pairs;
}
}  // namespace

TEST(RcpspSharedData, PsplibSingleModeSets) {
  REQUIRE_SHARED_DATA("psplib-sm");
  struct Set {
    const char* name;
    int sizes;
    // Parameter classes: RF per block of parameters, RS within a block.
    std::vector<double> strengths;
  };
  const Set sets[] = {{"j30", 32, {0.2, 0.5, 0.7, 1.0}},
                      {"j60", 62, {0.2, 0.5, 0.7, 1.0}},
                      {"j120", 122, {0.1, 0.2, 0.3, 0.4, 0.5}}};
  const double factors[] = {0.25, 0.5, 0.75, 1.0};
  int files = 0;
  for (const Set& set : sets) {
    const std::string folder = SharedDataPath(std::string("psplib-sm/") + set.name);
    std::map<int, std::pair<double, int>> strengthByClass;  // sum and count
    for (const std::string& name : FilesIn(folder, ".sm")) {
      const std::string path = folder + "/" + name;
      const std::string text = ReadAll(path);
      CRCPSP e;
      ASSERT_TRUE(LoadPath(e, 0, path)) << name;
      files++;
      EXPECT_EQ(e.Activities() + 2, HeaderValue(text, "supersource/sink")) << name;
      EXPECT_EQ(e.Activities() + 2, set.sizes) << name;
      EXPECT_EQ(e.Resources(), HeaderValue(text, "- renewable")) << name;
      EXPECT_EQ(e.multiMode, 0) << name;
      // The header's horizon is the sum of the durations and its MPM-Time
      // the critical path length.
      EXPECT_EQ(e.totalDuration, HeaderValue(text, "horizon")) << name;
      std::istringstream info(text.substr(text.find('\n', text.find("MPM-Time")) + 1));
      int project, jobs, release, due, tardiness, mpm;
      info >> project >> jobs >> release >> due >> tardiness >> mpm;
      EXPECT_EQ(jobs, e.Activities()) << name;
      EXPECT_EQ(e.criticalPathLength, mpm) << name;
      EXPECT_EQ(e.criticalPathLength, LongestPath(e)) << name;
      EXPECT_GE(e.capacityLowerBound, 1) << name;

      // The class of the file: the number after the set name.
      const int parameter = std::atoi(name.c_str() + std::strlen(set.name));
      const int strengths = static_cast<int>(set.strengths.size());
      const double factor = factors[((parameter - 1) / strengths) % 4];
      // The generator hit the factor up to one requesting pair.
      const long long nominal = std::llround(factor * e.Activities() * e.Resources());
      const long long pairs = RequestingPairs(e);
      EXPECT_TRUE(pairs == nominal || pairs == nominal + 1) << name << ": " << pairs << " of " << nominal;
      EXPECT_DOUBLE_EQ(e.ResourceFactor(true), static_cast<double>(pairs) / (e.Activities() * e.Resources()));
      auto& entry = strengthByClass[parameter];
      entry.first += e.ResourceStrength(true);
      entry.second++;
      ExpectPattersonRoundTrip(e, name);
    }
    ASSERT_FALSE(strengthByClass.empty()) << set.name;
    for (const auto& [parameter, entry] : strengthByClass) {
      const int strengths = static_cast<int>(set.strengths.size());
      const double strength = set.strengths[(parameter - 1) % strengths];
      const double factor = factors[((parameter - 1) / strengths) % 4];
      const double mean = entry.first / entry.second;
      // A resource that one or two activities use has r_max = r_min and
      // counts with strength 1, which lifts the class means of the
      // smallest factor in j30.
      if (factor < 0.3 && std::string(set.name) == "j30") {
        EXPECT_GT(mean, strength - 0.03) << set.name << " parameter " << parameter;
        EXPECT_LT(mean, strength + 0.2) << set.name << " parameter " << parameter;
      } else {
        EXPECT_NEAR(mean, strength, 0.03) << set.name << " parameter " << parameter;
      }
    }
  }
  EXPECT_EQ(files, 480 + 480 + 600);
}

TEST(RcpspSharedData, PsplibMultiModeSets) {
  REQUIRE_SHARED_DATA("psplib-mm");
  int files = 0, bounded = 0;
  for (const char* set : {"j10", "j12", "j14", "j16", "j18", "j20"}) {
    // The optimum list: "parameter, instance, makespan, cpu" rows.
    std::map<std::pair<int, int>, int> optimum;
    std::istringstream list(ReadAll(SharedDataPath(std::string("psplib-mm/") + set + "opt.mm")));
    std::string line;
    while (std::getline(list, line)) {
      int parameter, instance, makespan;
      if (std::sscanf(line.c_str(), " %d, %d, %d,", &parameter, &instance, &makespan) == 3)
        optimum[{parameter, instance}] = makespan;
    }
    ASSERT_FALSE(optimum.empty()) << set;
    const std::string folder = SharedDataPath(std::string("psplib-mm/") + set);
    for (const std::string& name : FilesIn(folder, ".mm")) {
      const std::string path = folder + "/" + name;
      const std::string text = ReadAll(path);
      CRCPSP e;
      ASSERT_TRUE(LoadPath(e, 0, path)) << name;
      files++;
      EXPECT_EQ(e.Activities() + 2, HeaderValue(text, "supersource/sink")) << name;
      EXPECT_EQ(e.RenewableResources(), HeaderValue(text, "- renewable")) << name;
      EXPECT_EQ(e.Resources() - e.RenewableResources(), HeaderValue(text, "- nonrenewable")) << name;
      EXPECT_EQ(e.multiMode, 1) << name;
      // Prepared with the shortest modes.
      for (int a = 1; a <= e.Activities(); a++) {
        int shortest = e.ModeDuration(a, 1);
        for (int m = 2; m <= e.ModeCount(a); m++) shortest = std::min(shortest, e.ModeDuration(a, m));
        ASSERT_EQ(e.Duration(a), shortest) << name;
      }
      EXPECT_EQ(e.criticalPathLength, LongestPath(e)) << name;
      int parameter = 0, instance = 0;
      std::sscanf(name.c_str() + std::strlen(set), "%d_%d", &parameter, &instance);
      auto known = optimum.find({parameter, instance});
      if (known != optimum.end() && known->second != 16384) {
        EXPECT_LE(e.criticalPathLength, known->second) << name;
        bounded++;
      }
      ExpectPattersonRoundTrip(e, name);
      // PSPLIB written and read back keeps every mode.
      CRCPSP back;
      ASSERT_TRUE(LoadText(back, 0, SaveText(e, 0))) << name;
      e.Prepare();
      ExpectSameProject(e, back, name);
      for (int a = 1; a <= e.Activities(); a++) ASSERT_EQ(back.ModeCount(a), e.ModeCount(a)) << name;
    }
  }
  EXPECT_EQ(files, 536 + 547 + 551 + 550 + 552 + 554);
  EXPECT_GT(bounded, 3000);
}

TEST(RcpspSharedData, PattersonSet) {
  REQUIRE_SHARED_DATA("patterson/optimum.csv");
  std::map<std::string, int> optimum;
  std::istringstream list(ReadAll(SharedDataPath("patterson/optimum.csv")));
  std::string line;
  while (std::getline(list, line)) {
    std::size_t comma = line.find(',');
    if (comma != std::string::npos) optimum[line.substr(0, comma)] = std::atoi(line.c_str() + comma + 1);
  }
  int files = 0;
  const std::string folder = SharedDataPath("patterson");
  for (const std::string& name : FilesIn(folder, ".rcp")) {
    const std::string path = folder + "/" + name;
    std::istringstream header(ReadAll(path));
    int total = 0, resources = 0;
    header >> total >> resources;
    CRCPSP e;
    ASSERT_TRUE(LoadPath(e, 1, path)) << name;
    files++;
    EXPECT_EQ(e.Activities() + 2, total) << name;
    EXPECT_EQ(e.Resources(), resources) << name;
    EXPECT_EQ(e.criticalPathLength, LongestPath(e)) << name;
    ASSERT_TRUE(optimum.count(name)) << name;
    EXPECT_LE(e.criticalPathLength, optimum[name]) << name;
    EXPECT_LE(e.capacityLowerBound, optimum[name]) << name;
    ExpectPattersonRoundTrip(e, name);
  }
  EXPECT_EQ(files, 110);
}

TEST(RcpspSharedData, JobShopFilesChainEveryJob) {
  REQUIRE_SHARED_DATA("jobshop");
  int files = 0;
  for (const char* family : {"ft", "la"}) {
    const std::string folder = SharedDataPath(std::string("jobshop/") + family);
    for (const std::string& name : FilesIn(folder, ".jss")) {
      const std::string path = folder + "/" + name;
      // The first line that is no comment holds J and M.
      std::istringstream text(ReadAll(path));
      std::string line;
      while (std::getline(text, line) && (line.empty() || line[0] == '#')) {
      }
      int jobs = 0, machines = 0;
      std::istringstream(line) >> jobs >> machines;
      CRCPSP e;
      ASSERT_TRUE(LoadPath(e, 3, path)) << name;
      files++;
      ASSERT_EQ(e.Activities(), jobs * machines) << name;
      EXPECT_EQ(e.Resources(), machines) << name;
      for (int j = 0; j < jobs; j++)
        for (int k = 1; k <= machines; k++) {
          int a = j * machines + k;
          EXPECT_EQ(SuccessorsOf(e, a), std::vector<int>{k < machines ? a + 1 : jobs * machines + 1}) << name;
          int used = 0;
          for (int m = 1; m <= machines; m++) used += e.Request(a, m);
          EXPECT_EQ(used, 1) << name << " operation " << a;
        }
      // Every machine serves every job once.
      for (int m = 1; m <= machines; m++) {
        int served = 0;
        for (int a = 1; a <= e.Activities(); a++) served += e.Request(a, m);
        EXPECT_EQ(served, jobs) << name;
      }
    }
  }
  EXPECT_EQ(files, 43);
}

TEST(RcpspSharedData, OtherClassicSets) {
  REQUIRE_SHARED_DATA("openshop");
  for (const std::string& name : FilesIn(SharedDataPath("openshop"), ".txt")) {
    CRCPSP e;
    ASSERT_TRUE(LoadPath(e, 5, SharedDataPath("openshop/" + name))) << name;
    int size = std::atoi(name.c_str() + 2);  // taNxN...
    EXPECT_EQ(e.Activities(), size * size) << name;
    EXPECT_EQ(e.Resources(), 2 * size) << name;
    EXPECT_EQ(e.incompatibleSets.RowCount(1), 2 * (size - 1)) << name;
  }
  for (const std::string& name : FilesIn(SharedDataPath("binpacking"), ".BPP")) {
    CRCPSP e;
    const std::string path = SharedDataPath("binpacking/" + name);
    ASSERT_TRUE(LoadPath(e, 2, path)) << name;
    std::istringstream text(ReadAll(path));
    int items = 0, capacity = 0;
    text >> items >> capacity;
    EXPECT_EQ(e.Activities(), items) << name;
    EXPECT_EQ(e.Availability(1), capacity) << name;
    EXPECT_EQ(e.criticalPathLength, 1) << name;
  }
  // The published DIMACS graphs carry "p edge N M": N nodes, M edge lines,
  // an arc for each edge u-v with u < v.
  int graphs = 0;
  for (const std::string& name : FilesIn(SharedDataPath("dimacs"), ".col")) {
    const std::string path = SharedDataPath("dimacs/" + name), text = ReadAll(path);
    std::istringstream lines(text);
    std::string line, word;
    long long nodes = -1, edges = -1, edgeLines = 0, ascending = 0;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      fields >> word;
      long long u = 0, v = 0;
      if (word == "p") fields >> word >> nodes >> edges;
      if (word == "e" && (fields >> u >> v)) {
        edgeLines++;
        ascending += u < v;
      }
    }
    CRCPSP e;
    ASSERT_TRUE(LoadPath(e, 4, path)) << name << ": " << e.LoadError();
    EXPECT_EQ(e.Activities(), nodes) << name;
    EXPECT_EQ(edgeLines, edges) << name;
    long long arcs = 0;
    for (int a = 1; a <= e.Activities(); a++)
      for (int s : SuccessorsOf(e, a)) arcs += s <= e.Activities();
    EXPECT_EQ(arcs, ascending) << name;
    graphs++;
  }
  EXPECT_EQ(graphs, 3);
}
