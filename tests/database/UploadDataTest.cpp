// The upload against the public PSPLIB files (skipped without them): a
// dataset of single-mode j30 and multi-mode j10 instances and a results
// file whose schedules are built here by a serial schedule generation
// scheme.  Every schedule verifies and is recorded; each kind of corruption
// is caught with its message and voids the upload; the instances written
// by the generation read back to the same figures.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Generation.h"
#include "InstanceTestSupport.h"
#include "SerialScheduleSupport.h"
#include "Upload.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"

namespace {
// Every k-th file of each set keeps the test short; the benchmark takes
// them all.
const int kEvery = 6;
// Each file written is synchronised to the disk: the generation writes a
// share of them.
const int kGenerated = 8;

// Lists the files of a folder that end in suffix and keeps a sample of them. A folder that cannot
// be opened gives an empty list.
std::vector<std::string> Files(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      // The size test comes first because the subtraction would wrap around for a name shorter
      // than the suffix.
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        found.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting makes the sample, and with it the instance numbers, the
  // same on each run.
  std::sort(found.begin(), found.end());
  std::vector<std::string> some;
  // With a step of 6, twenty files give those at 0, 6, 12 and 18.
  for (std::size_t i = 0; i < found.size(); i += kEvery) some.push_back(found[i]);
  return some;
}

// What the engine reported for one file, copied out because the same engine goes on to load the
// next one.
struct Instance {
  std::string path;
  // n leaves out the two dummy activities: a schedule has n + 2 start times.
  int n = 0, resources = 0, totalDuration = 0, cpm = 0;
  bool multi = false;
  // Activity a has its mode count at index a - 1.
  std::vector<int> modeCounts;
  TBuiltSchedule built;
};

bool Load(CRCPSP& engine, const std::string& path) {
  // Set before each load: 0 goes with the .sm and .mm files, while the read-back test sets 1 for
  // .rcp files.
  engine.SetParameter(0, 0);
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  bool loaded = engine.Load(file);
  std::fclose(file);
  return loaded;
}

// SetUp builds the dataset and the results as texts in step with instances, so the instance at
// index i has ID i + 1 in both. The tests rely on this to get from an ID to its figures and back.
class UploadData : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  FakeHost host;
  TSession session{&host};
  std::vector<Instance> instances;
  std::string datasetText, resultsText;
  std::string generatedText;  // every kGenerated-th instance, for the generation

  void SetUp() override {
    // Leaves instances empty without the data; each test then checks for the same two folders
    // itself before it uses them.
    if (!PathExists(SharedDataPath("psplib-sm/j30")) || !PathExists(SharedDataPath("psplib-mm/j10"))) return;
    std::vector<std::string> paths = Files(SharedDataPath("psplib-sm/j30"), ".sm");
    std::vector<std::string> mm = Files(SharedDataPath("psplib-mm/j10"), ".mm");
    paths.insert(paths.end(), mm.begin(), mm.end());
    CRCPSP engine;
    datasetText = "Title;PSPLIB sample\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB "
                  "time;OPT value;OPT ref;OPT time;CPM\n";
    resultsText = "# Author(s);serial scheme\n# Reference;test\n# Date;today\nID;Type;Value;Time;Solution\n";
    for (const std::string& path : paths) {
      Instance instance;
      instance.path = path;
      // Files that do not load, or get no schedule further down, are left out before a number is
      // given, so the IDs stay consecutive.
      if (!Load(engine, path)) continue;
      instance.n = engine.Activities();
      instance.resources = engine.Resources();
      instance.totalDuration = engine.totalDuration;
      instance.cpm = engine.criticalPathLength;
      instance.multi = engine.multiMode != 0;
      for (int a = 1; a <= instance.n; a++) instance.modeCounts.push_back(engine.ModeCount(a));
      instance.built = SerialSchedule(engine);
      if (!instance.built.ok) continue;
      instances.push_back(instance);
      const std::string id = std::to_string(instances.size());
      // The known upper bound is one above the total duration, so that a schedule as long as the
      // total duration still improves on it; a result equal to the known bound would change
      // nothing. The lower bound is the critical path length.
      datasetText += id + ";" + path + ";0;0;" + std::to_string(instance.cpm) + ";CPM;0;" +
                     std::to_string(instance.totalDuration + 1) + ";Sum PT;0;0;0;0;" + std::to_string(instance.cpm) +
                     "\n";
      resultsText += ResultRow(id, "heuristic", instance.built) + "\n";
      // Picks the IDs 1, 9, 17 and so on, which are the indexes 0, 8, 16 that the read-back test
      // steps through.
      if (instances.size() % kGenerated == 1) generatedText += id + ";" + path + ";0;0;0;0;0;0;0;0;0;0;0\n";
    }
    datasetText += "# Record sets:\n";
  }

  // Writes both files afresh on each call, so a run does not see what an earlier one saved in the
  // dataset. The null tables make UploadResults read the files itself.
  bool Upload(const std::string& results, TUploadOutcome& outcome) {
    WriteText(scratch / "set.csv", datasetText);
    WriteText(scratch / "results.csv", results);
    return UploadResults(session, scratch / "set.csv", scratch / "results.csv", true, kUploadAll, false, false, nullptr,
                         nullptr, &outcome);
  }
  std::string Boxes() const {
    std::string all;
    for (const FakeHost::Box& box : host.boxes) all += box.text + "|";
    return all;
  }
};

// The results text with the row of instance id (1-based) replaced.
std::string WithRow(const std::string& results, int id, const std::string& row) {
  // The newline before the ID and the text after it keep ID 1 from matching in the row of 11 or
  // 21. The + 1 steps over that newline. The ID must be in the text: a failed search gives npos,
  // and npos + 1 is 0, the first line.
  std::size_t at = results.find("\n" + std::to_string(id) + ";heuristic;") + 1;
  std::size_t end = results.find('\n', at);
  // row comes without a line end; the rest of the text starts with the old one.
  return results.substr(0, at) + row + results.substr(end);
}
}  // namespace

TEST_F(UploadData, EverySerialScheduleVerifiesAndIsRecorded) {
  REQUIRE_SHARED_DATA("psplib-sm/j30");
  REQUIRE_SHARED_DATA("psplib-mm/j10");
  // Guards against a sample that has shrunk because files were skipped in SetUp.
  ASSERT_GT(instances.size(), 100u);
  int multi = 0;
  for (const Instance& instance : instances) multi += instance.multi ? 1 : 0;
  EXPECT_GT(multi, 40);
  TUploadOutcome outcome;
  EXPECT_TRUE(Upload(resultsText, outcome)) << Boxes();
  EXPECT_EQ(outcome.verified, static_cast<int>(instances.size()));
  EXPECT_EQ(outcome.newUpperBounds, static_cast<int>(instances.size()));
  EXPECT_FALSE(outcome.invalidData);
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, scratch / "set.csv", ";"));
  for (std::size_t i = 0; i < instances.size(); i++) {
    // Three lines stand before the first record: Title, Format and the column header.
    const int row = 3 + static_cast<int>(i);
    EXPECT_EQ(CSVField(table, row, 7), std::to_string(instances[i].built.makespan)) << instances[i].path;
    // Column 8 is the reference of the upper bound. The dataset holds no positive reference
    // number, only "CPM", "Sum PT" and 0, so this upload gets number 1.
    EXPECT_STREQ(CSVField(table, row, 8), "1");
  }
}

TEST_F(UploadData, EachCorruptionIsCaughtAndVoidsTheUpload) {
  REQUIRE_SHARED_DATA("psplib-sm/j30");
  REQUIRE_SHARED_DATA("psplib-mm/j10");
  // One single-mode and one multi-mode instance with what each corruption
  // needs: a start tied to a predecessor's end, and a start that the
  // resources delayed.
  int single = -1, multi = -1, tight = -1, delayed = -1, delayedTo = -1;
  CRCPSP engine;
  for (std::size_t i = 0; i < instances.size() && (single < 0 || multi < 0); i++) {
    const Instance& instance = instances[i];
    if (instance.multi) {
      if (multi < 0) multi = static_cast<int>(i);
      continue;
    }
    // The engine is loaded again because the stored instance has the start times but not the
    // predecessors and durations needed here.
    if (single >= 0 || !Load(engine, instance.path)) continue;
    const std::vector<int>& s = instance.built.starts;
    int tightHere = -1, delayedHere = -1, earliest = -1;
    for (int a = 1; a <= instance.n; a++) {
      // The latest end among the predecessors, which is the earliest start that precedence allows.
      // Predecessors ending at 4 and 6 give 6: a start at 6 is tight, a start at 9 is delayed and
      // could go back to 6 but for the resources.
      int pe = 0;
      for (int k = 1; k <= engine.PredecessorCount(a); k++) {
        int p = engine.Predecessor(a, k);
        pe = std::max(pe, s[p] + engine.Duration(p));
      }
      // pe > 0 leaves room to move the start one earlier without going below 0.
      if (tightHere < 0 && s[a] == pe && pe > 0) tightHere = a;
      if (delayedHere < 0 && s[a] > pe) {
        delayedHere = a;
        earliest = pe;
      }
    }
    // Both activities must come from the same instance, as both corruptions are made from its one
    // schedule.
    if (tightHere > 0 && delayedHere > 0) {
      single = static_cast<int>(i);
      tight = tightHere;
      delayed = delayedHere;
      delayedTo = earliest;
    }
  }
  ASSERT_GE(single, 0);
  ASSERT_GE(multi, 0);

  const Instance& sm = instances[single];
  const Instance& mm = instances[multi];
  const int smId = single + 1, mmId = multi + 1;
  struct Case {
    std::string name, row, message;
  };
  std::vector<Case> cases;
  {
    // A copy, so that the later cases start from the correct schedule again.
    TBuiltSchedule early = sm.built;
    early.starts[tight]--;
    // Messages count activities from 1 with the dummy start as the first, the engine counts from
    // 0; hence tight + 1.
    cases.push_back({"a start one instant early", ResultRow(std::to_string(smId), "heuristic", early),
                     "\nInstance " + std::to_string(smId) + "\nError in setting activity " + std::to_string(tight + 1) +
                         " to start in " + std::to_string(early.starts[tight]) + ".\n"});
    TBuiltSchedule overload = sm.built;
    // Precedence still holds at this start, so what is left to refuse it is the resource check.
    overload.starts[delayed] = delayedTo;
    cases.push_back({"a resource overload", ResultRow(std::to_string(smId), "heuristic", overload),
                     "\nInstance " + std::to_string(smId) + "\nError in setting activity " +
                         std::to_string(delayed + 1) + " to start in " + std::to_string(delayedTo) + ".\n"});
    TBuiltSchedule wrongMode = mm.built;
    // modes starts with the first non-dummy activity, which the messages call activity 2. If it
    // has 3 modes, this asks for mode 4.
    wrongMode.modes[0] = mm.modeCounts[0] + 1;
    cases.push_back({"a wrong mode", ResultRow(std::to_string(mmId), "heuristic", wrongMode),
                     "\n=====================================\nInstance " + std::to_string(mmId) +
                         "\nError in setting activity modes: activity 2 has no mode " +
                         std::to_string(mm.modeCounts[0] + 1) + " (its modes are 1 to " +
                         std::to_string(mm.modeCounts[0]) + ").\n"});
    std::string row = ResultRow(std::to_string(smId), "heuristic", sm.built);
    // Cutting at the last ";" drops one start time: with n = 30 there are 31 left of 32.
    cases.push_back({"a missing field (single-mode)", row.substr(0, row.rfind(';')),
                     "Schedule of instance " + std::to_string(smId) + " does not have " + std::to_string(sm.n + 2) +
                         " start times (have " + std::to_string(sm.n + 1) + "), one for each activity."});
    row = ResultRow(std::to_string(mmId), "heuristic", mm.built);
    // A multi-mode row has n modes and n + 2 start times, 2n + 2 fields. With n = 10, 21 of 22 are
    // left.
    cases.push_back({"a missing field (multi-mode)", row.substr(0, row.rfind(';')),
                     "Schedule of instance " + std::to_string(mmId) + " does not have " + std::to_string(mm.n) +
                         " modes and " + std::to_string(mm.n + 2) + " start times (have in total " +
                         std::to_string(2 * mm.n + 1) + "), one for each activity."});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.boxes.clear();
    // atoi stops at the first ";", so this is the ID in front of the row.
    const int id = std::atoi(c.row.c_str());
    TUploadOutcome outcome;
    EXPECT_FALSE(Upload(WithRow(resultsText, id, c.row), outcome));
    EXPECT_TRUE(outcome.invalidData);
    // One bad row voids the whole upload, although the rows of the other instances are still
    // correct.
    EXPECT_EQ(ReadText(scratch / "set.csv"), datasetText);
    EXPECT_FALSE(PathExists(scratch / "set_BKS.csv"));
    EXPECT_NE(Boxes().find(c.message), std::string::npos) << Boxes();
    // The last box names the instance and the reason, then the verdict.
    const std::string& last = host.boxes.back().text;
    // rfind with position 0 matches only at the start of the text; the next check does the same
    // for its end.
    EXPECT_EQ(last.rfind("\nInstance " + std::to_string(id) + ": ", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - std::string(kInvalidDataText).size()), kInvalidDataText);
  }
}

TEST_F(UploadData, GeneratedInstancesReadBackToTheSameFigures) {
  REQUIRE_SHARED_DATA("psplib-sm/j30");
  REQUIRE_SHARED_DATA("psplib-mm/j10");
  WriteText(scratch / "set.csv", "Format;sm\n" + generatedText);
  session.simplifyNetwork = false;
  TGenerationOutcome outcome = GenerateInstanceSet(session, scratch / "set.csv", scratch / "I");
  // Rounds up, since the first of each group of eight is written: 100 instances give (100 + 7) / 8
  // = 13 files, for the IDs 1 to 97.
  ASSERT_EQ(outcome.written, static_cast<int>((instances.size() + kGenerated - 1) / kGenerated));
  CRCPSP engine;
  for (std::size_t i = 0; i < instances.size(); i += kGenerated) {
    const Instance& instance = instances[i];
    // The files are named after the ID, so index 8 is I9. Single-mode instances are written as
    // .rcp though they were read from .sm files; multi-mode ones stay .mm.
    const std::string name = scratch / ("I" + std::to_string(i + 1) + (instance.multi ? ".mm" : ".rcp"));
    // The engine is shared by both formats, so the parameter has to be set again before each load.
    engine.SetParameter(0, instance.multi ? 0 : 1);
    FILE* file = std::fopen(name.c_str(), "r");
    ASSERT_NE(file, nullptr) << name;
    EXPECT_TRUE(engine.Load(file)) << name;
    std::fclose(file);
    EXPECT_EQ(engine.Activities(), instance.n) << instance.path;
    EXPECT_EQ(engine.Resources(), instance.resources) << instance.path;
    EXPECT_EQ(engine.totalDuration, instance.totalDuration) << instance.path;
    EXPECT_EQ(engine.criticalPathLength, instance.cpm) << instance.path;
    for (int a = 1; a <= instance.n; a++) EXPECT_EQ(engine.ModeCount(a), instance.modeCounts[a - 1]) << instance.path;
  }
}
