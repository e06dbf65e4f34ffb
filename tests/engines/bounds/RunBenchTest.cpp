// Run, the lower-bound bench: the bound test's time rules and prints, the
// bound numbers, and the all-bounds test's prints over the files it finds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BoundsTestSupport.h"
#include "bounds/CascadeStatistics.h"
#include "rcpsp/CRCPSP.h"

namespace {
using boundstest::Build;

class RunBench : public testing::Test {};

void Pair(CRCPSP& e) { Build(e, {2, 2}, {}, {4}, {{3}, {3}}); }

TEST_F(RunBench, BoundTestRunsMoreThan99MillisecondsAndReportsItsRate) {
  CRCPSP e;
  Pair(e);
  e.SetParameter(2, 0);  // TestType
  e.SetParameter(3, 1);  // one simulation asked for
  e.SetParameter(4, 1);  // bound 1: the sink's earliest start
  e.SetParameter(7, 6);
  e.SetParameter(8, 50);
  e.SetTraceLevel(1);
  testing::internal::CaptureStdout();
  const std::int32_t before = ProcessorClock();
  e.Run();
  const std::int32_t spent = ProcessorClock() - before;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_GT(spent, 99);  // its time rule: it runs at least 100 ms
  // The rate itself is a figure of speed: bench/RunBoundTestBench.cpp.
  const int rate = e.Indicator(4);
  EXPECT_EQ(out, "\n " + std::to_string(rate) + " executions / second");
  EXPECT_EQ(e.lowerBound, 2);
  EXPECT_EQ(e.cascadeStatistics.seedCredit, 6);  // parameters D and E copied
  EXPECT_EQ(e.cascadeStatistics.creditCap, 50);
  EXPECT_EQ(e.enabledSteps.count, 13);
  // into this engine's statistics only: another engine keeps its own.
  CRCPSP other;
  Pair(other);
  EXPECT_EQ(other.cascadeStatistics.seedCredit, 4);
  EXPECT_EQ(other.cascadeStatistics.creditCap, 100);
  // and they survive a reset of the instance, as the parameters do.
  Pair(e);
  EXPECT_EQ(e.cascadeStatistics.credit[0][0], 6);
}

TEST_F(RunBench, BoundNumbersEvaluateTheirBounds) {
  CRCPSP e;
  Pair(e);  // critical path 2, optimum 4
  TVector<int> E(e.earliestStarts), L(e.latestStarts), S;
  for (int a = 0; a < 4; a++) S[a] = a == 0 ? 0 : -1;
  struct TCase {
    int bound, type, value;
  };
  // The energetic bound (5) and the work bounds (2, 7) cannot see that
  // the two never overlap.
  const TCase cases[] = {{1, 0, 2},  {2, 0, 3},  {3, 0, 4},  {4, 1, 4},  {5, 0, 3},  {6, 0, 4}, {7, 0, 3}, {8, 0, 2},
                         {8, 9, 4},  {9, 0, 4},  {11, 0, 4}, {12, 0, 4}, {13, 0, 4}, {14, 0, 4}, {0, 0, 2}, {10, 0, 4}};
  for (const TCase& c : cases)
    EXPECT_EQ(e.EvaluateBound(c.bound, c.type, E, L, S), c.value) << "bound " << c.bound << " type " << c.type;
  // Bound 10 raised the instance's own sink entry.
  EXPECT_EQ(e.earliestStarts[3], 4);
}

TEST_F(RunBench, AllBoundsTestPrintsEveryFileItLooksFor) {
  CRCPSP e;
  Pair(e);
  for (std::string& file : e.benchFiles) file = "/nonexistent/" + file;
  e.SetParameter(2, 4);
  testing::internal::CaptureStdout();
  e.Run();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n-------------------------------------\nj309_1.sm:"
            "\n-------------------------------------\nj6029_8.sm:"
            "\n-------------------------------------\nj9025_9.sm:"
            "\n-------------------------------------\nj12013_10.sm:"
            "\n-------------------------------------\nj301_1.sm:");
  EXPECT_EQ(e.Parameter(2), 0);  // left as the bound test
}

TEST_F(RunBench, OtherTestTypesOnlyTime) {
  CRCPSP e;
  Pair(e);
  e.SetParameter(2, 3);
  e.SetTraceLevel(1);
  testing::internal::CaptureStdout();
  e.Run();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(e.lowerBound, 2);
}

}  // namespace
