// VerifyUpperBound on small instances of every kind: single-mode (PSPLIB
// j301_1 and a four-activity Patterson file), multi-mode (small.mm) and
// with a satisfiability part (choice.rcs, one variable per activity), with
// the PSPLIB and QUARX reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "InstanceTestSupport.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
// The published optimal schedule of j301_1 (makespan 43).
// Starts of activities 2 to 30; activities 0 and 1 start at 0 and 8.
const char* const kJ301Starts = "0;0;10;31;8;4;6;6;16;13;4;15;16;13;23;10;13;25;29;29;36;38;32;25;15;32;18;41;35";
// four.rcp: 1 -> 4, 3 -> 4, 2 alone; capacity 3; activities 1 and 2 never
// together.  A schedule of makespan 6.
const char* const kFourStarts = "0;0;3;0;2;6";

// Builds a results row for j301_1: ID, type, value and time, then 32 start times. The 0 and 8
// written here are the first two, kJ301Starts adds 29, and last is the start of the sink. Value
// and last are separate so that a test can claim a value that differs from the schedule's
// makespan.
std::string J301(const std::string& value, const std::string& last) {
  return "1;heuristic;" + value + ";0;0;8;" + kJ301Starts + ";" + last;
}

// Runs the check against a private copy of the fixture files. GoogleTest makes a new object for
// each test, so the flag, the tables, the engine and the messages kept by the host start afresh;
// within one test they carry over from one Verify call to the next.
class Verification : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<WorkingFolder> here;
  FakeHost host;
  // The session keeps the address of host, so host has to be declared before it: members are
  // destroyed in reverse order and the host must outlive the session.
  TSession session{&host};
  CRCPSP engine;
  TCSVTable dataset, results;
  // The caller's failure flag: set by every failed check, never set back.
  bool failed = false;
  // Holds the outcome of one call alone, so a test can tell a failure of that call from one
  // already recorded in failed.
  TVerifyResult last;  // of the last call

  void SetUp() override {
    // The files are copied before the working folder is set, so tests can name them without a
    // path, as in "four.rcp" or the fopen of "small.mm".
    CopyFixtures(scratch.path, "upload");
    here.reset(new WorkingFolder(scratch.path));
  }
  void TearDown() override {
    ClearCSVTable(dataset);
    ClearCSVTable(results);
    // Released by hand here, while scratch still exists: the process should not be left standing
    // in a folder that is about to go.
    here.reset();
  }
  // This file is not written by the fixture. Its path serves as the dataset's name in messages and
  // as the base from which the report names are formed.
  std::string DatasetFile() const { return scratch / "set.csv"; }

  // Verifies the result row against a one-instance dataset of ref1.
  bool Verify(const std::string& format, const std::string& ref1, const std::string& row, bool verbose = false,
              bool psplib = false, bool quarx = false, const std::string& datasetFile = "") {
    // The instance module keeps a dataset's format by its name: each call
    // here is a dataset of its own.
    session.instanceFiles.Forget();
    // Rows count from 0: the format line is row 0, the column titles row 1 and the instance row 2,
    // which is why datasetRow is 2 below. The instance's ID is 1, as at the start of each results
    // row used here.
    TableFromText(dataset, "Format;" + format + "\nID;Ref1;Ref2;Ref3\n1;" + ref1 + ";0;0;0;0;0;0;0;0;0;0;0\n");
    // The same layout as the dataset: an author line, the titles, then the row under test at index
    // 2. A line added above it would require a change to resultsRow.
    TableFromText(results, "# Author(s);someone\nID;Type;Value;Time;Solution\n" + row + "\n");
    TVerifyOptions options;
    // An empty argument selects the usual path in the scratch folder; only the test of reports
    // that cannot be written passes another.
    options.datasetFile = datasetFile.empty() ? DatasetFile() : datasetFile;
    options.dataset = &dataset;
    options.datasetRow = 2;
    options.instanceID = 1;
    options.results = &results;
    options.resultsRow = 2;
    options.verbose = verbose;
    options.psplibReport = psplib;
    options.quarxReport = quarx;
    last = VerifyUpperBound(session, engine, options);
    // Accumulates as a caller with many rows would: one failed check keeps the flag true through
    // later successes. Tests that loop over cases therefore set it to false before each call.
    failed = failed || last.failed;
    return last.verified;
  }
  // Joins the shown messages with a bar, so that a failed expectation about the number of boxes
  // prints what they said.
  std::string Boxes() const {
    std::string all;
    for (const FakeHost::Box& box : host.boxes) all += box.text + "|";
    return all;
  }
};
}  // namespace

// The row's value and the start of the sink are both 43, so the placement and the comparison with
// the makespan both pass. Without verbose, success shows nothing.
TEST_F(Verification, AFeasibleScheduleVerifiesQuietly) {
  EXPECT_TRUE(Verify("sm", "j301_1.sm", J301("43", "43")));
  EXPECT_FALSE(failed);
  EXPECT_TRUE(host.boxes.empty()) << Boxes();
}

TEST_F(Verification, OneStartTimeTooFew) {
  // J301 is not used because it would add the sink's start. What remains is 2 + 29 = 31 starts for
  // 32 activities.
  std::string row = "1;heuristic;43;0;0;8;" + std::string(kJ301Starts);  // 31 starts
  EXPECT_FALSE(Verify("sm", "j301_1.sm", row));
  EXPECT_TRUE(failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Schedule of instance 1 does not have 32 start times (have 31), one for each activity.");
  // The message is logged as well as shown, and the log entry carries the name of the function
  // that reported it.
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "VerifyUpperBound");
}

// A wrong value is a failed check even when every activity can be placed. It is reported through
// the result alone, so a caller that wants to tell the user must look at the flag.
TEST_F(Verification, ValueDiffersFromTheMakespanWithoutMessage) {
  // The sink may wait: 47 is a feasible makespan, but the row claims 45.
  EXPECT_FALSE(Verify("sm", "j301_1.sm", J301("45", "47")));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(host.boxes.empty()) << Boxes();
  // The same schedule with its true value verifies.
  failed = false;
  EXPECT_TRUE(Verify("sm", "j301_1.sm", J301("47", "47")));
  EXPECT_FALSE(failed);
}

TEST_F(Verification, TheFailureFlagIsNeverSetBack) {
  failed = true;
  EXPECT_TRUE(Verify("rcp", "four.rcp", std::string("1;heuristic;6;0;") + kFourStarts));
  EXPECT_TRUE(failed);
  // The call itself did not fail; failed stays true only because it was true before.
  EXPECT_FALSE(last.failed);
}

// Each case changes one start of kFourStarts and leaves the claimed value at 6. The starts are in
// order from activity 0, while the messages count from 1: the fifth start, changed from 2 to 1, is
// reported as activity 5. In the third case the sink starts at 5, but activity 3 of the message
// starts at 3 and runs for 3, to 6.
TEST_F(Verification, PlacementErrorsNameTheActivityAndStartAndListThePartialSchedule) {
  // The check's own message follows the error line (not standard output).
  struct Case {
    const char* starts;
    const char* error;
  } cases[] = {
      {"0;0;3;0;1;6", "\nInstance 1\nError in setting activity 5 to start in 1.\n\nTime window error."},
      {"0;0;0;0;2;6", "\nInstance 1\nError in setting activity 3 to start in 0.\n\nResource violation (number 1, at "
                      "instant 1, needed 2 available 1 for schedule activity 3)"},  // 1 and 2 together
      {"0;0;3;0;2;5", "\nInstance 1\nError in setting activity 6 to start in 5.\n\nPrecedence violation (3 to 6)."},
      {"0;0;3;-1;2;6", "\nInstance 1\nError in setting activity 4 to start in -1.\n\nTime window error."},
  };
  for (const Case& c : cases) {
    // The host collects boxes over calls, so without this the count of one below would fail from
    // the second case on.
    host.boxes.clear();
    failed = false;
    // Captures standard output to show that the reason for the violation reaches the message box
    // and is not printed.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Verify("rcp", "four.rcp", std::string("1;heuristic;6;0;") + c.starts)) << c.starts;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(failed);
    ASSERT_EQ(host.boxes.size(), 1u) << c.starts;
    const std::string& text = host.boxes[0].text;
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The table
    // of the partial schedule that follows is checked by its heading alone.
    EXPECT_EQ(text.rfind(std::string("\n=====================================") + c.error + "\nPartial solution:\n", 0),
              0u)
        << text;
    EXPECT_NE(text.find("job:\tES\tST"), std::string::npos) << text;
  }
}

// With verbose a success also shows a box: the start times on one line, then the schedule table.
// The verified schedule stays in the engine, where StartTime counts from 0, so 5 is the sink of
// the six activities.
TEST_F(Verification, VerboseListsTheVerifiedScheduleAndKeepsItAsBest) {
  EXPECT_TRUE(Verify("rcp", "four.rcp", std::string("1;optimal;6;0;") + kFourStarts, true));
  EXPECT_FALSE(failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text.rfind("0 0 3 0 2 6 \n\njob:\tES\tST", 0), 0u) << host.boxes[0].text;
  ASSERT_NE(engine.bestSchedule, nullptr);
  EXPECT_EQ(engine.bestSchedule->StartTime(5), 6);
  EXPECT_EQ(engine.upperBound, 6);
}

TEST_F(Verification, MultiModeScheduleVerifies) {
  // Modes 1, 1, 1 use 8 of the 9 units of the non-renewable resource.
  EXPECT_TRUE(Verify("mm", "small.mm", "1;heuristic;7;0;1;1;1;0;0;2;2;7", true));
  EXPECT_FALSE(failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  const std::string& text = host.boxes[0].text;
  EXPECT_EQ(text.rfind("\nActivity modes: \n1 1 1 \nResource 2 (capacity 9): \n4 1 3 \nTotal resource usage: 8\n", 0),
            0u)
      << text;
}

// Mode 2 for the second listed activity raises its use from 1 to 6, so the total is 4 + 6 + 3 = 13
// against a capacity of 9. The starts are those of the feasible row, so the modes alone cause the
// failure.
TEST_F(Verification, MultiModeUsageOverANonRenewableCapacity) {
  EXPECT_FALSE(Verify("mm", "small.mm", "1;heuristic;7;0;1;2;1;0;0;2;2;7"));
  EXPECT_TRUE(failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text.rfind("\n=====================================\nInstance 1\nError in setting activity "
                                     "modes of resource 2.\n\nResource capacity 2: 9\nResource usages: 4 6 3  total "
                                     "13.\nPartial solution:\n",
                                     0),
            0u)
      << host.boxes[0].text;
}

TEST_F(Verification, ModeOutsideTheActivitysModesIsAFailedCheck) {
  struct Case {
    const char* modes;
    // The activity is counted from 0 with the source as 0, so the first listed mode belongs to
    // activity 1. The message adds one: in "1;4;1" the 4 belongs to activity 2, shown as 3. The
    // cases lie on both sides of the range 1 to count, including zero and a negative mode.
    int activity, mode, count;
  } cases[] = {{"1;4;1", 2, 4, 3}, {"0;1;1", 1, 0, 2}, {"1;1;2", 3, 2, 1}, {"1;-1;1", 2, -1, 3}};
  for (const Case& c : cases) {
    host.boxes.clear();
    failed = false;
    EXPECT_FALSE(Verify("mm", "small.mm", std::string("1;heuristic;7;0;") + c.modes + ";0;0;2;2;7")) << c.modes;
    EXPECT_TRUE(failed);
    ASSERT_EQ(host.boxes.size(), 1u);
    // The whole text is compared, so this message ends after the range of modes and, unlike the
    // other errors, lists no partial solution.
    EXPECT_EQ(host.boxes[0].text, "\n=====================================\nInstance 1\nError in setting activity "
                                  "modes: activity " +
                                      std::to_string(c.activity + 1) + " has no mode " + std::to_string(c.mode) +
                                      " (its modes are 1 to " + std::to_string(c.count) + ").\n");
    EXPECT_NE(host.boxes[0].text.find(std::to_string(c.activity + 1) + " has no mode " + std::to_string(c.mode)),
              std::string::npos);
  }
}

TEST_F(Verification, MultiModeFieldCount) {
  // One start is missing: three modes and four starts make 7 fields where 3 + 5 = 8 are needed.
  // The message can give only the total, because nothing in the row marks where the modes end.
  EXPECT_FALSE(Verify("mm", "small.mm", "1;heuristic;7;0;1;1;1;0;0;2;7"));
  EXPECT_TRUE(failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Schedule of instance 1 does not have 3 modes and 5 start times (have in total 7), one for each activity.");
}

// The solution begins with one letter per activity, t for realized and f for left out, followed by
// starts for the realized ones only. In "ttfft;0;0;3" the starts belong to activities 0, 1 and 4.
TEST_F(Verification, RealizedActivitiesArePlacedAndTheOthersGoToTheirEarliestStart) {
  // Activities 2 and 3 are left out: 3 waits for 1 (ends at 3), the sink
  // for 3.
  EXPECT_TRUE(Verify("rcs", "choice.rcs", "1;heuristic;3;0;ttfft;0;0;3", true));
  EXPECT_FALSE(failed);
  ASSERT_NE(engine.bestSchedule, nullptr);
  EXPECT_EQ(engine.bestSchedule->StartTime(2), 0);
  EXPECT_EQ(engine.bestSchedule->StartTime(3), 3);
  EXPECT_EQ(engine.bestSchedule->StartTime(4), 3);
  // An activity left out takes no time. That is how activity 3 can stand at 3 and the sink can
  // start at 3 as well.
  EXPECT_EQ(engine.Duration(3), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text.rfind("\nRealized activity modes (3): 2 ", 0), 0u) << host.boxes[0].text;

  host.boxes.clear();
  // Now activity 3 is realized, so a fourth start is needed: 0, 0, 3 and 7 go to activities 0, 1,
  // 3 and 4. The same engine serves both calls.
  EXPECT_TRUE(Verify("rcs", "choice.rcs", "1;heuristic;7;0;ttftt;0;0;3;7"));
  EXPECT_TRUE(host.boxes.empty()) << Boxes();
}

// Covers the ways the solution part can be wrong: too many literals, a realization that breaks the
// satisfiability part, too few starts, and no starts at all. In the second and third cases the
// number of starts equals the number of t letters, so only the choice of activities can fail. The
// literal named in the message counts from 1.
TEST_F(Verification, RealizationStringChecks) {
  struct Case {
    const char* row;
    std::string text;
  } cases[] = {
      {"1;heuristic;7;0;ttfttt;0;0;3;7", "\nSchedule of instance 1, in the SAT part does not have 5 literals, have 6."},
      {"1;heuristic;7;0;tfftt;0;3;7",
       "\n=====================================\nInstance 1\nError in setting activity-mode 3 (SAT string: "
       "tfftt).\n\nSource of SAT part"},
      {"1;heuristic;7;0;ftftt;0;3;7",
       "\n=====================================\nInstance 1\nError in setting activity-mode 1 (SAT string: "
       "ftftt).\n\nSource of SAT part"},
      {"1;heuristic;7;0;ttftt;0;0;3",
       "\nSchedule of instance 1 does not have the SAT part or does not have 4 start times (have 3), one for each "
       "activity mode realized."},
      {"1;heuristic;7;0;ttftt", "Schedule of instance 1 does not have the solution part."},
  };
  for (const Case& c : cases) {
    host.boxes.clear();
    failed = false;
    EXPECT_FALSE(Verify("rcs", "choice.rcs", c.row)) << c.row;
    EXPECT_TRUE(failed) << c.row;
    ASSERT_EQ(host.boxes.size(), 1u) << c.row;
    EXPECT_EQ(host.boxes[0].text, c.text);
  }
}

// A multi-mode row lists modes before the starts and a satisfiability row lists a string of
// letters, so neither layout fits an instance that has both. The check must refuse it with a
// message instead of reading the fields one way or the other.
TEST_F(Verification, MultiModeWithASatisfiabilityPartIsRefused) {
  engine.SetParameter(0, 0);
  FILE* file = std::fopen("small.mm", "r");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(engine.Load(file));
  std::fclose(file);
  // The satisfiability part is given to the engine after the load, because small.mm has none. It
  // declares 5 variables, as many as the instance has activities.
  char text[] = "p satk 5 1\n1 1 0\n";
  ASSERT_TRUE(engine.satEngine.Parse(text, false));
  ASSERT_EQ(engine.satEngine.Variables(), 5);
  // This table has no heading lines, so the row is items[0], and it goes straight to
  // VerifyLoadedSolution, which takes an engine that is already loaded.
  TableFromText(results, "1;heuristic;7;0;1;1;1;0;0;2;2;7\n");
  TVerifyOptions options;
  options.datasetFile = DatasetFile();
  options.instanceID = 1;
  const TVerifyResult result = VerifyLoadedSolution(session, engine, "small.mm", results.items[0], options);
  EXPECT_FALSE(result.verified);
  EXPECT_TRUE(result.failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "\nSchedule of instance 1 cannot be verified: the instance is multi-mode and has a satisfiability part, "
            "for which a results file has no solution layout.");
}

// Not verified and failed are different outcomes: when the instance cannot be opened, the schedule
// has not been judged, so the result is false but the flag stays clear.
TEST_F(Verification, AnInstanceThatCannotBeLoadedDoesNotSetTheFlag) {
  // Quiet (an upload, which names it with the results not applied): only
  // logged; verbose (the check of one instance): shown.
  EXPECT_FALSE(Verify("rcp", "absent.rcp", std::string("1;heuristic;6;0;") + kFourStarts));
  EXPECT_FALSE(failed);
  ASSERT_EQ(host.prompts.size(), 1u);  // the folder prompt, cancelled
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].text, "Instance 1 from set " + DatasetFile() + " cannot be open.");
  EXPECT_FALSE(Verify("rcp", "absent.rcp", std::string("1;heuristic;6;0;") + kFourStarts, true));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Instance 1 from set " + DatasetFile() + " cannot be open.");
}

TEST_F(Verification, AnInstanceThatIsRefusedSaysWhy) {
  const std::string bad = scratch / "bad.rcp";
  {
    FILE* file = std::fopen(bad.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The file has 4 activities and no resources; each later line gives a duration, the number of
    // successors and the successors. The third line, "3 1 2", is activity 2 and names itself as
    // successor, hence ":3:" and the arc 2 -> 2 in the expected text.
    std::fputs("4 0\n0 1 2\n3 1 2\n2 0\n0 0\n", file);
    std::fclose(file);
  }
  const std::string why = "Instance 1 from set " + DatasetFile() + " cannot be open.\n" + bad +
                          ":3: arc 2 -> 2 does not run from a lower to a higher number (activities must be numbered "
                          "in precedence order)";
  // Quiet (an upload): logged, the upload names it with its results.
  EXPECT_FALSE(Verify("rcp", bad, "1;heuristic;5;0;0;0;3;5"));
  EXPECT_FALSE(failed);
  // The file was found, so there is no reason to ask for another folder, unlike the case of an
  // absent file.
  EXPECT_TRUE(host.prompts.empty());
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].text, why);
  // Verbose (the check of one instance): shown.
  EXPECT_FALSE(Verify("rcp", bad, "1;heuristic;5;0;0;0;3;5", true));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, why);
}

TEST_F(Verification, AnInstanceWithoutFeasibleScheduleNamesTheReason) {
  // Well formed, but activity 3 (of the results row) asks 9 of resource
  // 1, which has 5: no schedule can pass, and the message says why.
  const std::string heavy = scratch / "heavy.rcp";
  {
    FILE* file = std::fopen(heavy.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // After the sizes and the capacities 5 and 3, each line holds a duration, two requests, the
    // number of successors and the successors. Activity 3 is the line "2 9 0 1 5": 9 units of the
    // first resource.
    std::fputs("6 2\n5 3\n0 0 0 2 2 3\n3 2 1 2 4 5\n2 9 0 1 5\n4 1 3 1 6\n4 0 2 1 6\n0 0 0 0\n", file);
    std::fclose(file);
  }
  EXPECT_FALSE(Verify("rcp", heavy, "1;heuristic;13;0;0;0;3;3;7;13"));
  // Unlike a file that is refused on loading, this instance loads, so the row counts as a failed
  // check and the message is shown even without verbose.
  EXPECT_TRUE(failed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "\n=====================================\nInstance 1 has no feasible schedule:\nactivity 3 requests 9 "
            "units of renewable resource 1, above its availability of 5");
}

// A plain name is split into set, parameter and instance: j12010_5 gives j120, 10 and 5. With a
// folder in front, the folder is the set and the parameter is 0. Names that do not fit the pattern
// are the set as a whole, with both numbers 0.
TEST_F(Verification, PsplibReportNamesAndFigures) {
  struct Case {
    const char* ref1;
    const char* set;
    int parameter, instance;
    const char* name;
  } cases[] = {
      {"j301_1.sm", "j30", 1, 1, "/data/set_UB_j301_1.sm.txt"},
      {"j12010_5.sm", "j120", 10, 5, "/data/set_UB_j12010_5.sm.txt"},
      {"sub/j301_1.sm", "sub", 0, 1, "/data/set_UB_sub_j301_1.sm.txt"},
      {"a\\b", "a\\b", 0, 0, "/data/set_UB_a_b.txt"},
      {"j1", "j1", 0, 0, "/data/set_UB_j1.txt"},
  };
  for (const Case& c : cases) {
    TPsplibReportFigures figures = PsplibFigures(c.ref1);
    EXPECT_EQ(figures.instanceSet, c.set) << c.ref1;
    EXPECT_EQ(figures.parameter, c.parameter) << c.ref1;
    EXPECT_EQ(figures.instance, c.instance) << c.ref1;
    // The report lies beside the dataset and takes its name without the extension. Slashes of
    // either kind in Ref1 become underscores, so a reference with a folder still gives a single
    // file name.
    EXPECT_EQ(PsplibReportName("/data/set.csv", c.ref1), c.name);
  }
  // A dataset name without an extension is used whole, and one with two, such as set.csv.old,
  // loses both.
  EXPECT_EQ(PsplibReportName("/data/set", "x.sm"), "/data/set_UB_x.sm.txt");
  EXPECT_EQ(QuarxReportName("/data/set.csv.old"), "/data/set_QUARXreport.txt");
}

TEST_F(Verification, PsplibReportOfASingleModeSolution) {
  // The sub folder in the reference makes the set "sub" and the parameter 0 in the heading, and
  // appears in the file name as sub_.
  EXPECT_TRUE(Verify("sm", "sub/j301_1.sm", J301("43", "43"), false, true));
  std::string report = ReadText(scratch / "set_UB_sub_j301_1.sm.txt");
  const std::string dashes(66, '-');
  std::string expected = "Instance Set    :sub\nType            :sm\nParameter Number:0\nInstance Number :1\n"
                         "Makespan        :43\n" +
                         dashes + "\nSolution\nJob Mode Start Time\n" + dashes + "\n";
  // Jobs count from 1, so activity 1, which starts at 8, is job 2. A single-mode instance has mode
  // 1 in every row checked here.
  expected += "1       1       0\n2       1       8\n3       1       0\n";
  EXPECT_EQ(report.rfind(expected, 0), 0u) << report;
  EXPECT_NE(report.find("\n32       1       43\n" + std::string(66, '=') + "\n"), std::string::npos) << report;
  // Nothing may follow the closing line: after the last job come 66 equals signs and a newline, 67
  // characters.
  EXPECT_EQ(report.size() - report.rfind("32       1       43\n"), std::string("32       1       43\n").size() + 67);
}

TEST_F(Verification, PsplibReportOfAMultiModeSolutionAndAfterAFailedCheck) {
  // The source and the sink have no mode in the results row, yet the report gives them mode 1, so
  // five jobs are listed for three modes.
  EXPECT_TRUE(Verify("mm", "small.mm", "1;heuristic;7;0;1;1;1;0;0;2;2;7", false, true));
  std::string report = ReadText(scratch / "set_UB_small.mm.txt");
  EXPECT_NE(report.find("Type            :mm\n"), std::string::npos);
  EXPECT_NE(report.find("Job Mode Start Time\n" + std::string(66, '-') +
                        "\n1       1       0\n2       1       0\n3       1       2\n4       1       2\n5       1       7\n" +
                        std::string(66, '=') + "\n"),
            std::string::npos)
      << report;

  // A failed placement (the sink before the end of an activity) keeps the
  // lines written so far, without the closing line.
  EXPECT_FALSE(Verify("sm", "j301_1.sm", J301("42", "42"), false, true));
  report = ReadText(scratch / "set_UB_j301_1.sm.txt");
  EXPECT_EQ(report.find(std::string(66, '=')), std::string::npos);
  EXPECT_EQ(report.size() - report.rfind("\n32       1       42\n"), std::string("\n32       1       42\n").size())
      << report;
}

// The report is one file for the whole dataset, so a later call must add to it and not replace it,
// even for an instance already reported. A PSPLIB report, in contrast, has the instance in its
// name.
TEST_F(Verification, QuarxBlocksAreAppendedOnePerCall) {
  EXPECT_TRUE(Verify("rcp", "four.rcp", std::string("1;heuristic;6;0;") + kFourStarts, false, false, true));
  EXPECT_TRUE(Verify("mm", "small.mm", "1;heuristic;7;0;1;1;1;0;0;2;2;7", false, false, true));
  EXPECT_TRUE(Verify("rcp", "four.rcp", std::string("1;heuristic;6;0;") + kFourStarts, false, false, true));
  // Each row is a number, a start and 1. The text is compared as a whole, so the details count:
  // the four.rcp blocks give their first row twice, and the small.mm block ends without a newline,
  // leaving the newline that opens the next block to separate them.
  EXPECT_EQ(ReadText(scratch / "set_QUARXreport.txt"),
            "\nQUARX UB report for instance 1 (four.rcp)\n1 0 1\n1 0 1\n2 0 1\n3 3 1\n4 0 1\n5 2 1\n6 6 1\n"
            "\nQUARX UB report for instance 1 (small.mm)\n1 0 1\n2 0 1\n3 2 1\n4 2 1\n5 7 1"
            "\nQUARX UB report for instance 1 (four.rcp)\n1 0 1\n1 0 1\n2 0 1\n3 3 1\n4 0 1\n5 2 1\n6 6 1\n");
}

TEST_F(Verification, ReportsThatCannotBeWritten) {
  // The dataset's folder does not exist: each report is skipped with a
  // message naming it; the check goes on.
  const std::string missing = scratch / "missing/set.csv";
  // The instance is still found, because four.rcp is looked up in the working folder and not only
  // beside the dataset.
  EXPECT_TRUE(Verify("rcp", "four.rcp", std::string("1;heuristic;6;0;") + kFourStarts, false, false, true, missing));
  ASSERT_EQ(host.boxes.size(), 1u) << Boxes();
  EXPECT_EQ(host.boxes[0].text, "Error: cannot save QUARX report file " + scratch / "missing/set_QUARXreport.txt" +
                                    ": No such file or directory");
  host.boxes.clear();
  EXPECT_TRUE(Verify("rcp", "four.rcp", std::string("1;heuristic;6;0;") + kFourStarts, false, true, false, missing));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Error: cannot save PSPLIB report UB file " + scratch / "missing/set_UB_four.rcp.txt" +
                                    ": No such file or directory");
  // A report that cannot be saved says nothing about the schedule, so it must not count as a
  // failed check in either call.
  EXPECT_FALSE(failed);
}
