// The picture of a submitted schedule beside the verification: on random
// rows of every kind of instance (single-mode, multi-mode, with a
// satisfiability part) the violation list is empty exactly when
// VerifyUpperBound accepts the row; and the picture of a dataset row with
// its results row.
#include <gtest/gtest.h>

#include <fstream>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "InstanceTestSupport.h"
#include "SchedulePicture.h"
#include "Session.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/ScheduleViolations.h"

namespace {
// A small deterministic generator.
class TRandom {
 public:
  // The + 1 keeps seed 0 from giving state 0, which the shifts in Below could never leave.
  explicit TRandom(unsigned seed) : state(seed * 2654435761u + 1) {}
  // Gives 0 to n - 1; n must be above 0. Each call moves the state on, so adding, removing or
  // reordering a draw changes all later rows of a test and with them its count of broken ones.
  int Below(int n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The remainder is taken unsigned because the state can exceed the largest int; a signed one
    // could be negative.
    return static_cast<int>(state % static_cast<unsigned>(n));
  }

 private:
  unsigned state;
};

// The format must match the file: the tests pass 0 for .sm and .mm, 1 for .rcp and 7 for .rcs.
std::unique_ptr<CRCPSP> Load(const std::string& file, int format) {
  std::unique_ptr<CRCPSP> engine(new CRCPSP());
  FILE* f = std::fopen(DatabaseFixturePath("upload/" + file).c_str(), "r");
  EXPECT_NE(f, nullptr) << file;
  // EXPECT does not leave the function, so this return keeps a null file from reaching Load and
  // fclose; the caller then gets an engine without an instance.
  if (f == nullptr) return engine;
  engine->SetParameter(0, format);
  EXPECT_TRUE(engine->Load(f)) << file;
  std::fclose(f);
  return engine;
}

// An empty field between two semicolons is kept, but one after a final semicolon is not: "1;2;"
// gives two fields.
std::vector<std::string> Split(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream in(row);
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  return fields;
}

// The verdict of the verification and the violations its pass found, on a
// fresh instance; the violations alone on another fresh instance.
void Compare(const std::string& file, int format, const std::string& row, int& broken) {
  FakeHost host;
  TSession session(&host);
  // Two loads of the same file, so that neither check can depend on what the other left in its
  // engine.
  std::unique_ptr<CRCPSP> verified = Load(file, format);
  std::unique_ptr<CRCPSP> pictured = Load(file, format);
  TCSVTable results;
  TableFromText(results, row + "\n");
  TVerifyOptions options;
  options.datasetFile = "set.csv";
  // Matches the ID 1 that starts the rows built by the callers.
  options.instanceID = 1;
  const TVerifyResult result = VerifyLoadedSolution(session, *verified, file, results.items[0], options);
  const bool verdict = result.verified;
  TScheduleCheck check = CheckSubmittedSchedule(*pictured, Split(row));
  // Stricter than comparing the verdicts: both ways must find the same violations, line for line.
  // The next check then ties an empty list to acceptance.
  EXPECT_EQ(ViolationLines(result.schedule), ViolationLines(check)) << file << ": " << row;
  EXPECT_EQ(verdict, check.Feasible()) << file << ": " << row << "\n" << ViolationLines(check);
  // Adds up over the calls of a test, which checks at its end that both accepted and refused rows
  // occurred.
  if (!check.Feasible()) broken++;
}

// The semicolon goes before each value, so the result can follow a field directly: {0, 3} gives
// ";0;3", and an empty list adds nothing.
std::string Join(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += ";" + std::to_string(v);
  return text;
}

TEST(SchedulePicture, EmptyExactlyWhenTheVerificationAcceptsSingleMode) {
  TRandom random(7);
  int broken = 0;
  // four.rcp: activities 1 -> 4 (as 2 -> 5), 3 -> 4; capacity 3.
  for (int trial = 0; trial < 300; trial++) {
    // A braced list is evaluated left to right, so the draws fall in a fixed order. The last entry
    // is only a placeholder until the end start is drawn below.
    std::vector<int> starts = {0, random.Below(5), random.Below(5), random.Below(5), random.Below(6), 0};
    // Runs before the end start is set, so a -1 that lands on index 5 is overwritten.
    if (random.Below(8) == 0) starts[random.Below(6)] = -1;
    starts[5] = 3 + random.Below(6);
    // One row in four, on average, claims a value one above its own end start.
    const int value = random.Below(4) == 0 ? starts[5] + 1 : starts[5];
    // Shortens the row after the value was taken, so the value still belongs to the full schedule:
    // five starts for six activities.
    if (random.Below(12) == 0) starts.pop_back();
    Compare("four.rcp", 1, "1;heuristic;" + std::to_string(value) + ";0" + Join(starts), broken);
  }
  // j301_1 from its optimal schedule, with a few starts moved.
  const std::vector<int> optimal = {0,  8,  0,  0,  10, 31, 8,  4,  6,  6,  16, 13, 4,  15, 16, 13,
                                    23, 10, 13, 25, 29, 29, 36, 38, 32, 25, 15, 32, 18, 41, 35, 43};
  for (int trial = 0; trial < 150; trial++) {
    std::vector<int> starts = optimal;
    const int moves = random.Below(3);
    // Index 1 to 30 leaves the first and last of the 32 starts alone, so the claimed value stays
    // 43. The shift runs from -4 to 4 and can be 0.
    for (int k = 0; k < moves; k++) starts[1 + random.Below(30)] += random.Below(9) - 4;
    Compare("j301_1.sm", 0, "1;heuristic;" + std::to_string(starts.back()) + ";0" + Join(starts), broken);
  }
  // Most random rows of four.rcp are broken; a third of the j301_1 rows
  // keep the optimal schedule.
  EXPECT_GT(broken, 250);
  // Of 450 rows, 251 to 429 must be broken, so at least 21 are accepted and the comparison is
  // exercised both ways.
  EXPECT_LT(broken, 430);
}

TEST(SchedulePicture, EmptyExactlyWhenTheVerificationAcceptsMultiMode) {
  TRandom random(11);
  int broken = 0;
  // small.mm: 3 real activities with 2, 3 and 1 modes; R 1 = 4, N 1 = 9.
  for (int trial = 0; trial < 300; trial++) {
    std::vector<int> modes = {1 + random.Below(2), 1 + random.Below(3), 1};
    // Modes count from 1 and no activity has more than 3, so 0 and 4 are out of range for
    // whichever activity is hit.
    if (random.Below(10) == 0) modes[random.Below(3)] = random.Below(2) == 0 ? 0 : 4;
    std::vector<int> starts = {0, random.Below(3), random.Below(3), 2 + random.Below(6), 0};
    starts[4] = 6 + random.Below(6);
    const int value = random.Below(5) == 0 ? starts[4] - 1 : starts[4];
    // The modes of the three real activities stand before the five starts, which include the start
    // and end activities.
    Compare("small.mm", 0, "1;heuristic;" + std::to_string(value) + ";0" + Join(modes) + Join(starts), broken);
  }
  EXPECT_GT(broken, 50);
  EXPECT_LT(broken, 300);
}

TEST(SchedulePicture, EmptyExactlyWhenTheVerificationAcceptsARealization) {
  TRandom random(13);
  int broken = 0;
  // choice.rcs: activity 1 or 2 (variables 2, 3), exactly one of them.
  const char* const realizations[] = {"ttftt", "tfttt", "ttttt", "tffft", "fttft", "ttftf", "ttft", "ttfttt"};
  // Five letters fit the instance; "ttft" and "ttfttt" are one too short and one too long.
  for (int trial = 0; trial < 300; trial++) {
    std::string realization = realizations[random.Below(8)];
    int realized = 0;
    // Starts are listed only for activities carried out, so the number of letters other than f
    // sets how many are drawn: "ttftt" needs four.
    for (char c : realization) realized += c != 'f' ? 1 : 0;
    std::vector<int> starts;
    for (int k = 0; k < realized; k++) starts.push_back(random.Below(7));
    if (!starts.empty()) starts[0] = 0;
    // A third of the rows are the two feasible schedules, one start moved
    // now and then.
    if (random.Below(3) == 0) {
      const bool first = random.Below(2) == 0;
      realization = first ? "ttftt" : "tfttt";
      starts = first ? std::vector<int>{0, 0, 3, 7} : std::vector<int>{0, 0, 2, 6};
      // Moves one of the last three starts by -1, 0 or 1; a move of 0 leaves the schedule
      // feasible.
      if (random.Below(3) == 0) starts[1 + random.Below(3)] += random.Below(3) - 1;
    }
    if (random.Below(10) == 0 && !starts.empty()) starts.pop_back();
    // Taken after a start may have been dropped, so the value agrees with the last start listed
    // and the missing start is the error under test.
    const std::string last = starts.empty() ? "0" : std::to_string(starts.back());
    Compare("choice.rcs", 7, "1;heuristic;" + last + ";0;" + realization + Join(starts), broken);
  }
  EXPECT_GT(broken, 50);
  EXPECT_LT(broken, 300);
}

TEST(SchedulePicture, TheRealizationErrorsAreNamed) {
  std::unique_ptr<CRCPSP> engine = Load("choice.rcs", 7);
  // Both 1 and 2 carried out: "1 -2 -3" fails; the end activity left out
  // against its unit clause.
  TScheduleCheck check = CheckSubmittedSchedule(*engine, Split("1;heuristic;4;0;ttttf;0;0;0;4"));
  std::string lines = ViolationLines(check);
  EXPECT_NE(lines.find("Activity 5 is not carried out, but the satisfiability part requires it to be carried out."),
            std::string::npos)
      << lines;
  // With letters 2 and 3 both t, neither "not 2" nor "not 3" holds, hence 0 where 1 is asked.
  EXPECT_NE(lines.find("asks at least 1 of the activities not 2, not 3; the realization gives 0."), std::string::npos)
      << lines;
}

class SchedulePictureOfARow : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  // A pointer, because it can be made only after SetUp has filled the scratch folder, and TearDown
  // must end it before the scratch member is destroyed.
  std::unique_ptr<WorkingFolder> here;
  FakeHost host;
  TSession session{&host};
  TCSVTable dataset, results;

  void SetUp() override {
    CopyFixtures(scratch.path, "upload");
    here.reset(new WorkingFolder(scratch.path));
    TableFromText(dataset, "Format;rcp\nID;Ref1;Ref2;Ref3\n1;four.rcp;0;0;0;0;0;0;0;0;0;0;0\n"
                           "2;five.rcp;0;0;0;0;0;0;0;0;0;0;0\n");
    // Counted from 0, row 2 is the lower bound, row 3 the schedule of instance 2, and row 4 the
    // schedule that gives a file name in place of an ID.
    TableFromText(results,
                  "# Author(s);someone\nID;Type;Value;Time;Solution\n2;lower bound;5;0\n2;heuristic;6;0;0;0;3;0;2;6\n"
                  "four.rcp;heuristic;5;0;0;0;0;1;4;5\n");
  }
  void TearDown() override {
    ClearCSVTable(dataset);
    ClearCSVTable(results);
    here.reset();
  }
};

TEST_F(SchedulePictureOfARow, TheFirstSolutionRowOfTheInstanceIsDrawn) {
  EXPECT_EQ(FindSolutionRow(dataset, results, 2), 3);  // the lower bound row has no solution
  EXPECT_EQ(FindSolutionRow(dataset, results, 1), 4);  // named by its file
  EXPECT_EQ(FindSolutionRow(dataset, results, 3), -1);
  TSchedulePicture feasible;
  // Row arguments count from 0 and titles from 1, so row 3 here is "results row 4" in the title.
  ASSERT_TRUE(BuildSchedulePicture(session, scratch / "set.csv", dataset, results, 3, feasible)) << feasible.problem;
  EXPECT_EQ(feasible.instance, 2);
  EXPECT_TRUE(feasible.check.Feasible()) << ViolationLines(feasible.check);
  EXPECT_EQ(feasible.chart.title, "Instance 2 (five.rcp), results row 4: feasible");
  EXPECT_EQ(feasible.chart.bars.size(), 4u);
  ASSERT_EQ(feasible.inputs.size(), 1u);
  EXPECT_EQ(std::filesystem::path(feasible.inputs[0]).filename(), "five.rcp");

  TSchedulePicture broken;
  // A broken schedule still gives a picture and returns true; its violations appear in the title.
  ASSERT_TRUE(BuildSchedulePicture(session, scratch / "set.csv", dataset, results, 4, broken)) << broken.problem;
  EXPECT_EQ(broken.instance, 1);
  EXPECT_EQ(broken.chart.title, "Instance 1 (four.rcp), results row 5: 2 violations");
  EXPECT_TRUE(host.boxes.empty());  // the picture shows no message
}

TEST_F(SchedulePictureOfARow, AnInstanceThatDoesNotLoadGivesNoPicture) {
  TableFromText(dataset, "Format;rcp\nID;Ref1;Ref2;Ref3\n2;absent.rcp;0;0;0;0;0;0;0;0;0;0;0\n");
  TSchedulePicture picture;
  EXPECT_FALSE(BuildSchedulePicture(session, scratch / "set.csv", dataset, results, 3, picture));
  EXPECT_EQ(picture.problem, "Instance 2 from set " + (scratch / "set.csv") + " cannot be open.");
  // A file that opens but is refused: the reader's reason follows.
  const std::string bad = scratch / "bad.rcp";
  {
    std::ofstream out(bad);
    out << "4 0\n0 1 2\n3 1 2\n2 0\n0 0\n";
  }
  TableFromText(dataset, "Format;rcp\nID;Ref1;Ref2;Ref3\n2;" + bad + ";0;0;0;0;0;0;0;0;0;0;0\n");
  TSchedulePicture refused;
  EXPECT_FALSE(BuildSchedulePicture(session, scratch / "set.csv", dataset, results, 3, refused));
  EXPECT_EQ(refused.problem, "Instance 2 from set " + (scratch / "set.csv") + " cannot be open.\n" + bad +
                                 ":3: arc 2 -> 2 does not run from a lower to a higher number (activities must be "
                                 "numbered in precedence order)");
  // The dataset now holds only instance 2 with bad.rcp, so the "four.rcp" of results row 4 matches
  // nothing, and the problem speaks of the row instead of a file.
  TSchedulePicture none;
  EXPECT_FALSE(BuildSchedulePicture(session, scratch / "set.csv", dataset, results, 4, none));
  EXPECT_EQ(none.problem, "Results row 5 names no instance of the dataset.");
}
}  // namespace
