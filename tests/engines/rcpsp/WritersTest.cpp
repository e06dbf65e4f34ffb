// The instance writers: exact layouts, and what they write read back into
// the same instance.
#include <gtest/gtest.h>

#include <string>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

namespace {
std::string Line(const std::string& text, int index) {
  std::size_t at = 0;
  for (int k = 0; k < index; k++) {
    at = text.find('\n', at);
    if (at == std::string::npos) return "";
    at++;
  }
  return text.substr(at, text.find('\n', at) - at);
}

// Everything the writers carry over, compared between two instances.
void ExpectSameInstance(const CRCPSP& a, const CRCPSP& b, bool modes) {
  ASSERT_EQ(a.Activities(), b.Activities());
  ASSERT_EQ(a.Resources(), b.Resources());
  EXPECT_EQ(a.RenewableResources(), b.RenewableResources());
  EXPECT_EQ(a.multiMode != 0, b.multiMode != 0);
  for (int r = 1; r <= a.Resources(); r++) EXPECT_EQ(a.Availability(r), b.Availability(r)) << r;
  for (int i = 0; i <= a.Activities() + 1; i++) {
    EXPECT_EQ(SuccessorsOf(a, i), SuccessorsOf(b, i)) << i;
    EXPECT_EQ(PredecessorsOf(a, i), PredecessorsOf(b, i)) << i;
    EXPECT_EQ(a.Duration(i), b.Duration(i)) << i;
    for (int r = 1; r <= a.Resources(); r++) EXPECT_EQ(a.Request(i, r), b.Request(i, r)) << i << "," << r;
    if (!modes) continue;
    ASSERT_EQ(a.ModeCount(i), b.ModeCount(i)) << i;
    for (int m = 1; m <= a.ModeCount(i); m++) {
      EXPECT_EQ(a.ModeDuration(i, m), b.ModeDuration(i, m));
      for (int r = 1; r <= a.Resources(); r++) EXPECT_EQ(a.ModeRequest(i, r, m), b.ModeRequest(i, r, m));
    }
  }
}
}  // namespace

TEST(RcpspWriters, PattersonRecordsOfAChain) {
  CRCPSP e;
  Build(e, {3, 5}, {{1, 2}}, {4}, {{2}, {1}});
  std::string text = SaveText(e, 1);
  EXPECT_EQ(text,
            "4       1       \n"
            "4       \n"
            "0       0       1       2       \n"
            "3       2       1       3       \n"
            "5       1       1       4       \n"
            "0       0       0       \n");
}

TEST(RcpspWriters, PattersonBreaksLongSuccessorLinesAfterThe19th) {
  CRCPSP e;
  std::vector<int> durations(26, 1);
  std::vector<std::pair<int, int>> arcs;
  for (int s = 2; s <= 26; s++) arcs.push_back({1, s});
  Build(e, durations, arcs);
  std::string record = Line(SaveText(e, 1), 3);  // activity 1
  std::string expected = "1       25      ";
  for (int s = 2; s <= 20; s++) expected += std::to_string(s + 1) + std::string(8 - std::to_string(s + 1).size(), ' ');
  EXPECT_EQ(record, expected);
  std::string next = Line(SaveText(e, 1), 4);
  EXPECT_EQ(next.substr(0, 9), " 22      ");
  CRCPSP back;
  ASSERT_TRUE(LoadText(back, 1, SaveText(e, 1)));
  ExpectSameInstance(e, back, false);
}

TEST(RcpspWriters, PsplibLayout) {
  CRCPSP e;
  Build(e, {3, 5}, {{1, 2}}, {4, 7}, {{2, 0}, {1, 3}});
  std::string text = SaveText(e, 0);
  std::string stars(72, '*');
  EXPECT_EQ(text, stars +
                      "\nfile with basedata            : (unknown)\n"
                      "initial value random generator: \n" +
                      stars +
                      "\nprojects                      :  1\n"
                      "jobs (incl. supersource/sink ):  4\n"
                      "horizon                       :  8\n"
                      "RESOURCES\n"
                      "  - renewable                 :  2   R\n"
                      "  - nonrenewable              :  0   N\n"
                      "  - doubly constrained        :  0   D\n" +
                      stars +
                      "\nPROJECT INFORMATION:\n"
                      "pronr.  #jobs rel.date duedate tardcost  MPM-Time\n"
                      "\t1     2      0       10        1       10\n" +
                      stars +
                      "\nPRECEDENCE RELATIONS:\n"
                      "jobnr.    #modes  #successors   successors\n"
                      "   1 1  1 2 \n"
                      "   2 1  1 3 \n"
                      "   3 1  1 4 \n"
                      "   4 1  0 \n" +
                      stars +
                      "\nREQUESTS/DURATIONS:\n"
                      "jobnr. mode duration  R 1  R 2\n" +
                      std::string(72, '-') +
                      "\n"
                      "  1 1     0   0  0\n"
                      "  2 1     3   2  0\n"
                      "  3 1     5   1  3\n"
                      "  4 1     0   0  0\n" +
                      stars +
                      "\nRESOURCEAVAILABILITIES:\n"
                      "  R 1  R 2\n"
                      "  4  7\n" +
                      stars + "\n");
}

TEST(RcpspWriters, PsplibHeaderCountsBothDummiesAndPrintsTheBestStarts) {
  CRCPSP e;
  Build(e, std::vector<int>(30, 2), {});
  EXPECT_EQ(Line(SaveText(e, 0), 5), "jobs (incl. supersource/sink ):  32");
  Build(e, {2, 3}, {{1, 2}});
  e.bestSchedule = MakeFixedSchedule(&e, {0, 0, 2, 5});
  EXPECT_EQ(Line(SaveText(e, 0), 1), "file with basedata            : (0 2 )");
  e.Reset();  // deletes the schedule
  EXPECT_EQ(e.bestSchedule, nullptr);
}

TEST(RcpspWriters, PsplibMultiModeLeavesTheLongestModesSelected) {
  CRCPSP e;
  BuildMulti(e, {{{2, {1, 4}}, {5, {0, 2}}}, {{3, {2, 0}}}}, {{1, 2}}, {3, 9}, 1);
  e.Prepare();
  EXPECT_EQ(e.selectedModes[1], 1);
  std::string text = SaveText(e, 0);
  EXPECT_EQ(e.selectedModes[1], 2);
  EXPECT_NE(text.find("horizon                       :  8\n"), std::string::npos);
  EXPECT_NE(text.find("  - renewable                 :  1   R\n  - nonrenewable              :  1   N\n"),
            std::string::npos);
  EXPECT_NE(text.find("   2 2  1 3 \n"), std::string::npos);
  EXPECT_NE(text.find("jobnr. mode duration  R 1  N 1\n"), std::string::npos);
  EXPECT_NE(text.find("  2 1     2   1  4\n    2     5   0  2\n"), std::string::npos);
  EXPECT_NE(text.find("  R 1  N 1\n  3  9\n"), std::string::npos);
  CRCPSP back;
  ASSERT_TRUE(LoadText(back, 0, text));
  e.Prepare();
  ExpectSameInstance(e, back, true);
}

TEST(RcpspWriters, DimacsWritesTheArcsBetweenRealActivities) {
  CRCPSP e;
  Build(e, {1, 1, 1, 1}, {{1, 2}, {1, 3}, {3, 4}});
  std::string text = SaveText(e, 2);
  EXPECT_EQ(text, "p 4 3\ne 1 2\ne 1 3\ne 3 4\n");
  CRCPSP back;
  ASSERT_TRUE(LoadText(back, 4, text));
  ExpectSameInstance(e, back, false);
}

TEST(RcpspWriters, NothingIsWrittenWithoutActivitiesOrWithAnUnknownFormat) {
  CRCPSP e;
  EXPECT_EQ(SaveText(e, 0), "");
  EXPECT_EQ(SaveText(e, 1), "");
  Build(e, {1}, {});
  EXPECT_EQ(SaveText(e, 3), "");
  EXPECT_EQ(SaveText(e, -1), "");
  e.SetParameter(1, 0);
  EXPECT_FALSE(e.Save(nullptr));
}

TEST(RcpspWriters, PsplibWithoutResourcesReadsBack) {
  CRCPSP e;
  Build(e, {2, 4}, {{1, 2}});
  CRCPSP back;
  ASSERT_TRUE(LoadText(back, 0, SaveText(e, 0)));
  ExpectSameInstance(e, back, false);
}

// Random instances, single- and multi-mode, written and read back.
TEST(RcpspWriters, RandomInstancesReadBackUnchanged) {
  TRandom random(11);
  for (int round = 0; round < 40; round++) {
    const int n = 1 + random.Below(30), R = random.Below(4) + (round % 2);
    auto arcs = RandomArcs(random, n, 15);
    CRCPSP e;
    if (round % 2 == 0) {
      std::vector<int> durations(n);
      std::vector<std::vector<int>> requests(n, std::vector<int>(R));
      for (int i = 0; i < n; i++) {
        durations[i] = random.Below(12);
        for (int r = 0; r < R; r++) requests[i][r] = random.Below(6);
      }
      std::vector<int> capacities(R);
      for (int r = 0; r < R; r++) capacities[r] = 5 + random.Below(20);
      Build(e, durations, arcs, capacities, requests);
      e.Prepare();
      for (int format : {0, 1}) {
        CRCPSP back;
        ASSERT_TRUE(LoadText(back, format == 0 ? 0 : 1, SaveText(e, format))) << round << " " << format;
        ExpectSameInstance(e, back, false);
        EXPECT_EQ(back.criticalPathLength, e.criticalPathLength);
        EXPECT_EQ(back.capacityLowerBound, e.capacityLowerBound);
      }
    } else {
      std::vector<std::vector<TMode>> modes(n);
      for (int i = 0; i < n; i++) {
        int count = 1 + random.Below(3);
        if (i == 0) count = 2;  // keep it multi-mode
        for (int m = 0; m < count; m++) {
          TMode mode{1 + random.Below(9), std::vector<int>(R)};
          for (int r = 0; r < R; r++) mode.requests[r] = random.Below(8);
          modes[i].push_back(mode);
        }
      }
      std::vector<int> capacities(R);
      for (int r = 0; r < R; r++) capacities[r] = 8 + random.Below(30);
      BuildMulti(e, modes, arcs, capacities, random.Below(R + 1));
      e.Prepare();
      std::string text = SaveText(e, 0);
      CRCPSP back;
      ASSERT_TRUE(LoadText(back, 0, text)) << round;
      e.Prepare();
      ExpectSameInstance(e, back, true);
      EXPECT_EQ(back.totalDuration, e.totalDuration);
      // Patterson keeps the selected (shortest) modes as a single-mode
      // instance.
      CRCPSP flat;
      ASSERT_TRUE(LoadText(flat, 1, SaveText(e, 1)));
      EXPECT_EQ(flat.multiMode, 0);
      for (int i = 1; i <= n; i++) {
        EXPECT_EQ(flat.Duration(i), e.Duration(i));
        for (int r = 1; r <= R; r++) EXPECT_EQ(flat.Request(i, r), e.Request(i, r));
      }
      EXPECT_EQ(flat.criticalPathLength, e.criticalPathLength);
    }
  }
}
