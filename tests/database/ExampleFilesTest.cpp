// The bundled example: its dataset and results file are accepted, its rows
// name the instance files shipped beside them, its bounds are the published
// optima, and every submitted schedule is feasible with the makespan it
// claims (checked here with a plain reading of the PSPLIB file).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DatasetFile.h"
#include "ResultsFile.h"
#include "Session.h"
#include "TestPaths.h"

namespace {
// Ends in a slash so that a file name or a dataset's Ref1 can be appended as it is.
const std::string kExamples = std::string(ORVANEL_SOURCE_DIR) + "/examples/";

// Vectors are indexed by activity from 0, but the numbers stored in successors count from 1 as in
// the file, so a successor s is found at index s - 1. requests[j][r] and capacities[r] share the
// resource index r.
struct Project {
  std::vector<std::vector<int>> successors, requests;
  std::vector<int> durations, capacities;
};

// Reads the sections of a PSPLIB single-mode file that a schedule check needs.
Project ReadPSPLIB(const std::string& path) {
  // A file that does not open yields an empty project, as the loop below never runs.
  Project p;
  std::ifstream in(path);
  std::string line;
  int section = 0;
  while (std::getline(in, line)) {
    // The second getline drops the column titles under the heading; REQUESTS/DURATIONS has a
    // dashed line as well, hence two there.
    if (line.rfind("PRECEDENCE RELATIONS", 0) == 0) { section = 1; std::getline(in, line); continue; }
    if (line.rfind("REQUESTS/DURATIONS", 0) == 0) { section = 2; std::getline(in, line); std::getline(in, line); continue; }
    if (line.rfind("RESOURCEAVAILABILITIES", 0) == 0) { section = 3; std::getline(in, line); continue; }
    // A line of asterisks closes a section, so numbers elsewhere in the file are not taken for
    // data.
    if (line.rfind("*", 0) == 0) { section = 0; continue; }
    std::istringstream s(line);
    std::vector<int> v;
    int x;
    while (s >> x) v.push_back(x);
    // Extraction stops at the first text that is no number, so a line starting with words gives an
    // empty v; it must be skipped before v[2] and v.begin() + 3 are used.
    if (v.empty()) continue;
    // Activity number, mode count and successor count come first: "1 1 3 2 3 4" stores the
    // successors 2, 3 and 4 of activity 1.
    if (section == 1) p.successors.push_back(std::vector<int>(v.begin() + 3, v.end()));
    if (section == 2) {
      p.durations.push_back(v[2]);
      p.requests.push_back(std::vector<int>(v.begin() + 3, v.end()));
    }
    if (section == 3) p.capacities = v;
  }
  return p;
}

// The makespan of the schedule (start of the sink), or -1 when it breaks a
// precedence or a capacity.
int CheckSchedule(const Project& p, const std::vector<int>& start) {
  int n = static_cast<int>(p.durations.size());
  // One start time per activity, dummy source and sink included; a list cut short or too long is
  // refused before it is indexed.
  if (static_cast<int>(start.size()) != n) return -1;
  int horizon = 0;
  for (int j = 0; j < n; j++) {
    for (int s : p.successors[j])
      if (start[j] + p.durations[j] > start[s - 1]) return -1;
    horizon = std::max(horizon, start[j] + p.durations[j]);
  }
  // Each time unit is checked on its own. An activity occupies the half-open span from its start
  // to its finish: start 2 and duration 3 use units 2, 3 and 4, so another may start at 5 on the
  // same capacity. A duration of 0 uses nothing.
  for (int t = 0; t < horizon; t++)
    for (size_t r = 0; r < p.capacities.size(); r++) {
      int use = 0;
      for (int j = 0; j < n; j++)
        if (start[j] <= t && t < start[j] + p.durations[j]) use += p.requests[j][r];
      if (use > p.capacities[r]) return -1;
    }
  return start[n - 1];
}
}  // namespace

TEST(ExampleFiles, DatasetAndResultsAgree) {
  TSession session;
  TCSVTable dataset, results;
  TRowSplit datasetSplit, resultsSplit;
  ASSERT_EQ(ReadDatasetPath(session, kExamples + "dataset.csv", dataset, datasetSplit), kFileAccepted);
  ASSERT_EQ(ReadResultsPath(session, kExamples + "results.csv", results, resultsSplit), kFileAccepted);
  // Both keys lead to the same row, so a results row may name its instance either way.
  std::map<std::string, int> rowOf;  // ID and Ref1 of every instance row
  for (int i = 0; i < datasetSplit.recordRows.count; i++) {
    int r = datasetSplit.recordRows.items[i];
    ASSERT_TRUE(IsInstanceRow(dataset, r));
    EXPECT_EQ(CSVFieldCount(dataset, r), kDatasetColumns);
    EXPECT_TRUE(PathExists(kExamples + CSVField(dataset, r, kColRef1))) << CSVField(dataset, r, kColRef1);
    // CPM and Sum PT, the two derived columns the example fills in.
    Project project = ReadPSPLIB(kExamples + CSVField(dataset, r, kColRef1));
    // Longest path by repeated relaxation: as many rounds as activities are enough whatever order
    // the arcs are visited in. In a chain of durations 0, 4, 3, 0 the earliest starts become 0, 0,
    // 4, 7, and the sink's 7 is the CPM value.
    std::vector<int> earliest(project.durations.size(), 0);
    for (size_t round = 0; round < earliest.size(); round++)
      for (size_t j = 0; j < earliest.size(); j++)
        for (int s : project.successors[j])
          earliest[s - 1] = std::max(earliest[s - 1], earliest[j] + project.durations[j]);
    int sum = 0;
    for (int d : project.durations) sum += d;
    EXPECT_EQ(ReadDecimal(CSVField(dataset, r, kColCPM)), earliest.back());
    EXPECT_EQ(ReadDecimal(CSVField(dataset, r, kColSumPT)), sum);
    rowOf[CSVField(dataset, r, kColID)] = r;
    rowOf[CSVField(dataset, r, kColRef1)] = r;
  }
  // Fixes the number of rows, so that the loop above cannot pass by checking too few.
  EXPECT_EQ(datasetSplit.recordRows.count, 6);
  ASSERT_EQ(datasetSplit.columnHeaderRows.count, 1);
  for (int c = 0; c < kDatasetColumns; c++)
    EXPECT_STREQ(CSVField(dataset, datasetSplit.columnHeaderRows.items[0], c), kDatasetColumnNames[c]);

  EXPECT_EQ(resultsSplit.headerRows.count, 6);
  for (int i = 0; i < resultsSplit.recordRows.count; i++) {
    int r = resultsSplit.recordRows.items[i];
    ASSERT_EQ(rowOf.count(CSVField(results, r, kResID)), 1u) << CSVField(results, r, kResID);
    int row = rowOf[CSVField(results, r, kResID)];
    std::string type = CSVField(results, r, kResType);
    int value = ReadDecimal(CSVField(results, r, kResValue));
    int optimum = ReadDecimal(CSVField(dataset, row, kColOPTValue));
    Project project = ReadPSPLIB(kExamples + CSVField(dataset, row, kColRef1));
    // A lower bound carries no schedule: its row ends after four fields and the checks of start
    // times are left out.
    if (type == "lower bound") {
      EXPECT_LE(value, optimum);
      EXPECT_EQ(CSVFieldCount(results, r), 4);
      continue;
    }
    ASSERT_TRUE(type == "heuristic" || type == "optimal") << type;
    std::vector<int> start;
    for (int k = kResSolution; k < CSVFieldCount(results, r); k++) start.push_back(ReadDecimal(CSVField(results, r, k)));
    // One comparison covers feasibility and the claimed value, since a broken precedence or
    // capacity returns -1 instead of the sink's start.
    EXPECT_EQ(CheckSchedule(project, start), value) << CSVField(results, r, kResID);
    if (type == "optimal") {
      EXPECT_EQ(value, optimum);
    }
    EXPECT_GE(value, optimum);
  }
}

// The bounds are the published optima and the instance files are the
// public ones, unchanged.
TEST(ExampleFiles, BoundsAreThePublishedOptima) {
  TSession session;
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  std::map<std::string, int> optimum;
  std::ifstream list(SharedDataPath("psplib-sm/j30-optimum.csv"));
  std::string line;
  while (std::getline(list, line)) {
    size_t comma = line.find(',');
    // atoi reads from just behind the comma and stops at the first character that is no digit, so
    // further columns do no harm.
    if (comma != std::string::npos) optimum[line.substr(0, comma)] = std::atoi(line.c_str() + comma + 1);
  }
  TCSVTable dataset;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, kExamples + "dataset.csv", dataset, split), kFileAccepted);
  for (int i = 0; i < split.recordRows.count; i++) {
    int r = split.recordRows.items[i];
    std::string ref1 = CSVField(dataset, r, kColRef1);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string name = ref1.substr(ref1.rfind('/') + 1);
    ASSERT_EQ(optimum.count(name), 1u) << name;
    // All three columns must equal the one listed value, so every example instance is closed.
    for (int c : {kColLBValue, kColUBValue, kColOPTValue}) EXPECT_EQ(ReadDecimal(CSVField(dataset, r, c)), optimum[name]);
    std::ifstream shipped(kExamples + ref1), original(SharedDataPath("psplib-sm/j30/" + name));
    std::stringstream a, b;
    a << shipped.rdbuf();
    b << original.rdbuf();
    EXPECT_EQ(a.str(), b.str()) << name;
  }
}
