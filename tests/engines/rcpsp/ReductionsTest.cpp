// The reductions: zero-duration activities, redundant resources and
// dominated or unusable modes.
#include <gtest/gtest.h>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

TEST(RcpspReductions, ZeroDurationInTheMiddleOfAChain) {
  CRCPSP e;
  Build(e, {2, 0, 4}, {{1, 2}, {2, 3}}, {5}, {{1}, {2}, {3}});
  e.Prepare();
  EXPECT_EQ(e.RemoveZeroDurations(), 1);
  EXPECT_EQ(e.Activities(), 2);
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(e.Duration(2), 4);
  EXPECT_EQ(e.Request(2, 1), 3);
  // Prepared again.
  EXPECT_EQ(e.earliestStarts.count, 4);
  EXPECT_EQ(e.criticalPathLength, 6);
  EXPECT_EQ(e.totalDuration, 6);
  EXPECT_EQ(e.RemoveZeroDurations(), 0);
}

TEST(RcpspReductions, ZeroDurationsEverywhere) {
  CRCPSP e;
  Build(e, {0, 0, 3, 0}, {{1, 3}, {2, 3}, {3, 4}});
  e.Prepare();
  EXPECT_EQ(e.RemoveZeroDurations(), 3);
  EXPECT_EQ(e.Activities(), 1);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1}));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(e.criticalPathLength, 3);
}

TEST(RcpspReductions, AMultiModeActivityGoesOnlyWhenNoModeTakesTimeOrConsumes) {
  CRCPSP e;
  // Activity 1 has a mode of length 0 and one of length 4; activity 2 takes
  // no time in any mode but consumes the non-renewable resource; activity
  // 3 takes no time and consumes nothing.
  BuildMulti(e, {{{0, {1, 0}}, {4, {0, 0}}}, {{0, {0, 2}}}, {{0, {3, 0}}}}, {}, {5, 5}, 1);
  e.Prepare();
  EXPECT_EQ(e.RemoveZeroDurations(), 1);
  EXPECT_EQ(e.Activities(), 2);
  EXPECT_EQ(e.ModeCount(1), 2);
  EXPECT_EQ(e.ModeRequest(2, 2, 1), 2);
}

TEST(RcpspReductions, ResourcesThatCanNeverBeExceeded) {
  CRCPSP e;
  // R1 holds the sum of all requests.  R2 is exceeded only by 1 and 2
  // together, which the chain keeps apart, but activity 3 may run beside
  // either and the test adds up everything beside it: R2 stays.
  Build(e, {1, 1, 1}, {{1, 2}}, {9, 4}, {{3, 3}, {3, 3}, {3, 1}});
  e.Prepare();
  EXPECT_EQ(e.RemoveRedundantResources(), 1);
  ASSERT_EQ(e.Resources(), 1);
  EXPECT_EQ(e.Availability(1), 4);
  EXPECT_EQ(e.Request(3, 1), 1);
}

TEST(RcpspReductions, ParallelSetTestKeepsABindingResource) {
  CRCPSP e;
  Build(e, {1, 1, 1}, {{1, 2}}, {4}, {{3}, {3}, {3}});  // 1 and 3 may overlap
  e.Prepare();
  EXPECT_EQ(e.RemoveRedundantResources(), 0);
  Build(e, {1, 1, 1}, {{1, 2}, {2, 3}}, {4}, {{3}, {3}, {3}});
  e.Prepare();
  EXPECT_EQ(e.RemoveRedundantResources(), 1);
  EXPECT_EQ(e.Resources(), 0);
}

TEST(RcpspReductions, ANonRenewableResourceGetsOnlyTheSumTest) {
  CRCPSP e;
  // The activities never overlap, but a non-renewable resource is consumed
  // by all of them: 3 + 3 > 5 keeps it; the renewable one goes.
  BuildMulti(e, {{{1, {3, 3}}}, {{1, {3, 3}}}}, {{1, 2}}, {5, 5}, 1);
  e.Prepare();
  EXPECT_EQ(e.RemoveRedundantResources(), 1);
  EXPECT_EQ(e.Resources(), 1);
  EXPECT_EQ(e.RenewableResources(), 0);
  // Whatever its type, a resource that holds every maximal request goes.
  BuildMulti(e, {{{1, {3, 3}}}, {{1, {3, 2}}}}, {}, {6, 5}, 1);
  e.Prepare();
  EXPECT_EQ(e.RemoveRedundantResources(), 2);
}

TEST(RcpspReductions, DominatedModes) {
  CRCPSP e;
  // Mode 2 is mode 1 with a longer duration; modes 3 and 4 are identical
  // (the higher goes); mode 5 is cheaper on R2 and stays.
  BuildMulti(e, {{{2, {2, 2}}, {3, {2, 2}}, {2, {1, 3}}, {2, {1, 3}}, {4, {1, 0}}}}, {}, {9, 9}, 2);
  e.Prepare();
  EXPECT_EQ(e.RemoveModes(), 2);
  ASSERT_EQ(e.ModeCount(1), 3);
  EXPECT_EQ(e.ModeDuration(1, 1), 2);
  EXPECT_EQ(e.ModeRequest(1, 2, 2), 3);
  EXPECT_EQ(e.ModeDuration(1, 3), 4);
  EXPECT_EQ(e.RemoveModes(), 0);
}

TEST(RcpspReductions, NonExecutableModesButNeverTheLast) {
  CRCPSP e;
  // Mode 1 asks 6 of a renewable resource of 5; activity 2 has only
  // impossible modes and keeps its last one.
  BuildMulti(e, {{{1, {6, 0}}, {3, {2, 1}}}, {{2, {7, 1}}, {1, {9, 2}}}}, {}, {5, 9}, 1);
  e.Prepare();
  EXPECT_EQ(e.RemoveModes(), 2);
  EXPECT_EQ(e.ModeCount(1), 1);
  EXPECT_EQ(e.ModeDuration(1, 1), 3);
  EXPECT_EQ(e.ModeCount(2), 1);
  EXPECT_EQ(e.ModeDuration(2, 1), 2);
  EXPECT_EQ(e.selectedModes[1], 1);
  EXPECT_EQ(e.Duration(1), 3);
}

TEST(RcpspReductions, NonRenewableSurplusModes) {
  CRCPSP e;
  // N1 of 6: the cheapest modes use 1 + 2 = 3, slack 3.  Mode 1 of activity
  // 1 uses 5 (4 more than its cheapest: removed); mode 2 of activity 2 uses
  // 5 (3 more: kept).  No mode dominates another.
  BuildMulti(e, {{{1, {0, 5}}, {2, {0, 1}}}, {{3, {0, 2}}, {1, {0, 5}}}}, {}, {9, 6}, 1);
  e.Prepare();
  EXPECT_EQ(e.RemoveModes(), 1);
  EXPECT_EQ(e.ModeCount(1), 1);
  EXPECT_EQ(e.ModeRequest(1, 2, 1), 1);
  EXPECT_EQ(e.ModeCount(2), 2);
  // Single-mode instances have no modes to remove.
  CRCPSP s;
  Build(s, {1}, {}, {1}, {{1}});
  EXPECT_EQ(s.RemoveModes(), 0);
}
