// The listings of the best schedule (ListSchedule, Show) and the labels
// and mode numbers of activities of instances with a satisfiability part.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../bounds/BoundsTestSupport.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
using boundstest::Build;

// What Show writes into the file it is given.
std::string Shown(CRCPSP& e) {
  FILE* file = std::tmpfile();
  if (file == nullptr) {
    ADD_FAILURE() << "no temporary file";
    return "";
  }
  e.Show(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// Records the schedule of the given starts (activities 0 .. N+1) as the
// instance's best one.
void Record(CRCPSP& e, const std::vector<int>& starts) {
  CSchedule s(&e, false);
  for (int a = 0; a < static_cast<int>(starts.size()); a++) s.Place(a, starts[a], false, -1, -1);
  e.RecordBest(&s);
}

std::string Listing(CRCPSP& e) {
  std::string text = "before:";
  e.ListSchedule(text);
  return text.substr(7);
}

void AddName(CRCPSP& e, const char* name) {
  char* copy = new char[std::strlen(name) + 1];
  std::strcpy(copy, name);
  e.constraintNames.Add(copy);
}

// Three activities: 1 (3 instants, 2 units) before 3 (2, 1 unit), 2 (2, 2
// units) free, one resource of 3; schedule 0, 0, 3, 3, 5.
void Three(CRCPSP& e) {
  Build(e, {3, 2, 2}, {{1, 3}}, {3}, {{2}, {2}, {1}});
  Record(e, {0, 0, 3, 3, 5});
}

TEST(Listing, SingleModeTabSeparated) {
  CRCPSP e;
  Three(e);
  // Five job rows with a line end after the fourth; the instants 1, 2
  // and 4 repeat the one before and are folded.
  EXPECT_EQ(Listing(e),
            "0 0 3 3 5 \n"
            "\njob:\tES\tST\tjob:\tES\tST\tjob:\tES\tST\tjob:\tES\tST\n"
            "1:\t0\t0\t2:\t0\t0\t3:\t0\t3\t4:\t3\t3\t\n5:\t5\t5\t"
            "\n\ntime\t 3\t| activities on progress"
            "\n   0\t  2\t| 2 "
            "\n   3\t  3\t| 3 4 "
            "\n   5\t  0\t| ");
}

TEST(Listing, ShowWritesFixedWidthColumnsToTheFileItIsGiven) {
  CRCPSP e;
  Three(e);
  testing::internal::CaptureStdout();
  const std::string shown = Shown(e);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // nothing beside the file
  e.Show(nullptr);                                        // no file: nothing written
  EXPECT_EQ(shown,
            "\n0 0 3 3 5 \n"
            "\njob:  ES  ST   job:  ES  ST   job:  ES  ST   job:  ES  ST   \n"
            "  1:   0   0     2:   0   0     3:   0   3     4:   3   3   \n  5:   5   5   "
            "\n\ntime  3| activities on progress"
            "\n   0  2| 2 "
            "\n   3  3| 3 4 "
            "\n   5  0| ");
}

TEST(Listing, WithoutABestScheduleOnlyTheTablesAndTheTimeHeader) {
  CRCPSP e;
  Build(e, {3, 2, 2}, {{1, 3}}, {3}, {{2}, {2}, {1}});
  EXPECT_EQ(Listing(e),
            "\njob:\tES\tST\tjob:\tES\tST\tjob:\tES\tST\tjob:\tES\tST\n"
            "1:\t0\t0\t2:\t0\t0\t3:\t0\t0\t4:\t3\t0\t\n5:\t5\t0\t"
            "\n\ntime\t 3\t| activities on progress");
}

TEST(Listing, TwelveRunningActivitiesBreakBeforeTheTenthEntry) {
  CRCPSP e;
  Build(e, std::vector<int>(12, 1), {}, {12}, std::vector<std::vector<int>>(12, {1}));
  std::vector<int> starts(14, 0);
  starts[13] = 1;
  Record(e, starts);
  const std::string text = Listing(e);
  EXPECT_NE(text.find("\n   0\t 12\t| 2 3 4 5 6 7 8 9 10 \n\t\t| 11 12 13 \n   1\t  0\t| "), std::string::npos) << text;
  // Show: the break is indented past the resource columns.
  const std::string shown = Shown(e);
  EXPECT_NE(shown.find("\n   0 12| 2 3 4 5 6 7 8 9 10 \n       | 11 12 13 "), std::string::npos) << shown;
}

TEST(Listing, MultiModeEntriesCarryTheirModes) {
  CRCPSP e;
  e.Reset();
  e.SetActivities(2);
  e.SetResources(1);
  e.SetAvailability(1, 2);
  e.SetMultiMode(1);
  const int modes[2][2][2] = {{{2, 1}, {1, 2}}, {{2, 1}, {3, 1}}};  // (duration, request)
  for (int a = 1; a <= 2; a++) {
    e.SetModeCount(a, 2);
    for (int m = 1; m <= 2; m++) {
      e.SetModeDuration(a, m, modes[a - 1][m - 1][0]);
      e.SetModeRequest(a, 1, m, modes[a - 1][m - 1][1]);
    }
  }
  e.Prepare();  // shortest modes: 2 for activity 1, 1 for activity 2
  Record(e, {0, 0, 1, 3});
  EXPECT_EQ(Listing(e),
            "0 0 1 3 \n"
            "2 1 \n"
            "\njob/mod:\tES\tST\tjob/mod:\tES\tST\tjob/mod:\tES\tST\n"
            "1/1:\t0\t0\t2/2:\t0\t0\t3/1:\t0\t1\t\n4/1:\t2\t3\t"
            "\n\ntime\t 2\t| activities on progress"
            "\n   0\t  2\t| 2/2 "
            "\n   1\t  1\t| 3/1 "
            "\n   3\t  0\t| ");
}

// A chain 1 (25 instants) -> 2 (5) with a satisfiability part that
// realizes every activity, and the multiply factor 10.
void Scaled(CRCPSP& e) {
  Build(e, {25, 5}, {{1, 2}}, {1}, {{1}, {1}});
  ASSERT_TRUE(e.satEngine.InitVariables(4));
  for (int v = 1; v <= 4; v++) e.satEngine.Assign(v, -1);
  e.multiplyFactor = 10;
  e.Prepare();
  Record(e, {0, 0, 25, 30});
}

TEST(Listing, FactorTenWritesInstantsWithTwoDecimals) {
  CRCPSP e;
  Scaled(e);
  ASSERT_TRUE(e.HasSatisfiabilityPart());
  EXPECT_EQ(Listing(e),
            "0 0 25 30 \n"
            "1 2 3 \n"
            "\njob/mod:\tES\tST\tjob/mod:\tES\tST\tjob/mod:\tES\tST\n"
            "1:\t 0.00\t 0.00\t2:\t 0.00\t 0.00\t3:\t 2.50\t 2.50\t\n4:\t 3.00\t 3.00\t"
            "\n\ntime\t 1\t| activities on progress"
            "\n 0.00\t  1\t| 2 "
            "\n 2.50\t  1\t| 3 "
            "\n 3.00\t  0\t| ");
  const std::string shown = Shown(e);
  EXPECT_NE(shown.find("\njob/mod:     ES    ST   job/mod:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("       3:  2.50  2.50   \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\ntime   1| activities on progress\n 0.00  1| 2 \n 2.50  1| 3 "), std::string::npos) << shown;
}

TEST(Listing, ActivitiesNotRealizedAreLeftOut) {
  CRCPSP e;
  Build(e, {2, 3}, {}, {1}, {{1}, {1}});
  ASSERT_TRUE(e.satEngine.InitVariables(4));
  // Variable a + 1 stands for activity a: activity 1 is left out.
  for (int v : {1, -2, 3, 4}) e.satEngine.Assign(v, -1);
  e.Prepare();
  Record(e, {0, 0, 0, 3});
  EXPECT_EQ(Listing(e),
            "0 0 3 \n"
            "1 3 \n"
            "\njob/mod:\tES\tST\tjob/mod:\tES\tST\tjob/mod:\tES\tST\n"
            "1:\t0\t0\t3:\t0\t0\t4:\t" +
                std::to_string(e.earliestStarts[3]) +  // as the windows count realization
                "\t3\t\n"
            "\n\ntime\t 1\t| activities on progress"
            "\n   0\t  1\t| 3 "
            "\n   3\t  0\t| ");
}

TEST(Listing, ModeNumbersAndLabels) {
  CRCPSP e;
  Build(e, std::vector<int>(8, 1), {}, {1}, {});
  for (int g : {1, 3, 6}) e.constraintGroups.Add(g);
  struct TCase {
    int activity, mode;
    const char* label;
  };
  // Fewer than three names: group / mode.
  const TCase few[] = {{0, 1, "1/1"}, {2, 1, "2/1"}, {4, 3, "2/3"}, {5, 4, "3/1"}, {7, 6, "8"}};
  std::string label;
  for (const TCase& c : few) {
    EXPECT_EQ(e.ModeNumber(c.activity), c.mode) << c.activity;
    e.ActivityLabel(c.activity, label);
    EXPECT_EQ(label, c.label) << c.activity;
  }
  // Three names or more: group [name of the activity].
  for (const char* name : {"x", "y", "z"}) AddName(e, name);  // after "0|0"
  const TCase named[] = {{0, 1, "1[0|0]"}, {2, 1, "2[y]"}, {5, 4, "6"}, {3, 2, "2[z]"}, {4, 3, "2/3"}};
  for (const TCase& c : named) {
    if (c.activity == 4) continue;  // beyond the names: its number
    e.ActivityLabel(c.activity, label);
    EXPECT_EQ(label, c.label) << c.activity;
  }
  e.ActivityLabel(4, label);
  EXPECT_EQ(label, "5");
  // One group or none: mode 1.
  e.constraintGroups.SetCount(1);
  EXPECT_EQ(e.ModeNumber(3), 1);
}

}  // namespace
