// Network and resource indicators.
#include <gtest/gtest.h>

#include <functional>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

namespace {
// Compares all seven indicators, in the order of the names below, to within 1e-12. A failed count
// check returns from this helper alone, so no value beyond the end is read, while the calling test
// goes on.
void ExpectNetwork(CRCPSP& e, std::vector<double> expected) {
  e.OrderStrength();
  e.NetworkIndicators();
  ASSERT_EQ(e.networkIndicators.count, 7);
  const char* names[] = {"OS", "CNC", "I2", "I3", "I4", "I5", "I6"};
  for (int k = 0; k < 7; k++) EXPECT_NEAR(e.networkIndicators[k], expected[k], 1e-12) << names[k];
}
}  // namespace

TEST(RcpspIndicators, TwoUnrelatedActivities) {
  CRCPSP e;
  Build(e, {1, 1}, {});
  // The pair 1, 2 is unordered, so 0 of 1 possible pairs counts, and both activities share a
  // single level of width 2.
  ExpectNetwork(e, {0, 0, 0, 0, 1, 1, 0});
  EXPECT_EQ(Values(e.levelWidths), (V{2}));
}

TEST(RcpspIndicators, AChainOfThree) {
  CRCPSP e;
  Build(e, {1, 1, 1}, {{1, 2}, {2, 3}});
  // All 3 of the 3 pairs are ordered, as 1 reaches 3 through 2, and 2 arcs over 3 activities give
  // 2/3.
  ExpectNetwork(e, {1, 2.0 / 3, 1, 0, 1, 1, 0});
  // Both level arrays include the dummies: the source is on level 0 and the sink, activity 4, on
  // the level after the last real one.
  EXPECT_EQ(Values(e.progressiveLevels), (V{0, 1, 2, 3, 4}));
  EXPECT_EQ(Values(e.regressiveLevels), (V{0, 1, 2, 3, 4}));
}

TEST(RcpspIndicators, ALayeredNetworkWithALongArc) {
  // Levels: 1, 2 | 3, 4, 6 | 5; the arc 1 -> 5 spans two levels.
  CRCPSP e;
  Build(e, {1, 1, 1, 1, 1, 1}, {{1, 3}, {1, 4}, {2, 4}, {3, 5}, {4, 5}, {2, 6}, {1, 5}});
  // Activity 1 reaches 3, 4, 5, activity 2 reaches 4, 5, 6, and 3 and 4 each reach 5: 8 of 15
  // pairs, or 16/30. The 7 arcs over 6 activities give 7/6, and 3 levels for 6 activities give (3
  // - 1) / (6 - 1) = 0.4.
  ExpectNetwork(e, {16.0 / 30, 7.0 / 6, 0.4, 0.5, 0.4, 2.0 / 3, 1.0 / 6});
  EXPECT_EQ(Values(e.progressiveLevels), (V{0, 1, 1, 2, 2, 3, 2, 4}));
  // Activity 6 has no real successor, so counted from the sink it moves from level 2 to level 3;
  // the other activities have no such room.
  EXPECT_EQ(Values(e.regressiveLevels), (V{0, 1, 1, 2, 2, 3, 3, 4}));
  EXPECT_EQ(Values(e.levelWidths), (V{2, 3, 1}));
  EXPECT_EQ(Values(e.arcLengthCounts), (V{6, 1}));
  // 2 reaches 5 only through 4, so the matrix holds transitive pairs, and it answers the same in
  // either order of the arguments.
  EXPECT_TRUE(e.precedenceMatrix.Get(2, 5));
  EXPECT_TRUE(e.precedenceMatrix.Get(5, 2));
  EXPECT_FALSE(e.precedenceMatrix.Get(3, 4));
  EXPECT_FALSE(e.precedenceMatrix.Get(0, 1));  // dummies never count
}

TEST(RcpspIndicators, DegenerateSizesGiveFiniteValues) {
  CRCPSP e;
  Build(e, {1}, {});
  // With one activity there are no pairs, so a plain division by n * (n - 1) would divide by zero.
  ExpectNetwork(e, {0, 0, 0, 0, 1, 1, 0});
  EXPECT_DOUBLE_EQ(e.AverageModes(), 1.0);
  CRCPSP empty;
  EXPECT_DOUBLE_EQ(empty.OrderStrength(), 0.0);
  empty.NetworkIndicators();  // nothing to do
  EXPECT_DOUBLE_EQ(empty.AverageModes(), 0.0);
  EXPECT_DOUBLE_EQ(empty.ResourceUse(true), 0.0);
  EXPECT_DOUBLE_EQ(empty.ResourceFactor(true), 0.0);
  EXPECT_DOUBLE_EQ(empty.ResourceStrength(true), 0.0);
  EXPECT_DOUBLE_EQ(empty.ResourceConstrainedness(true), 0.0);
}

// Checks the matrix and the strength against a depth-first search from every activity on random
// networks.
TEST(RcpspIndicators, OrderStrengthCountsTheTransitivePairs) {
  TRandom random(13);
  for (int round = 0; round < 40; round++) {
    const int n = 2 + random.Below(150);
    CRCPSP e;
    Build(e, std::vector<int>(n, 1), RandomArcs(random, n, 1 + random.Below(6)));
    double os = e.OrderStrength();
    long long pairs = 0;
    for (int i = 1; i <= n; i++) {
      std::vector<bool> seen(n + 2, false);
      // A std::function lets the lambda call itself. The bound s <= n leaves out the sink, and
      // seen keeps a shared successor from being visited twice.
      std::function<void(int)> visit = [&](int a) {
        for (int s : SuccessorsOf(e, a))
          if (s <= n && !seen[s]) seen[s] = true, visit(s);
      };
      visit(i);
      for (int j = i + 1; j <= n; j++) {
        EXPECT_EQ(e.precedenceMatrix.Get(i, j), seen[j]) << round << ": " << i << "," << j;
        if (seen[j]) pairs++;
      }
    }
    // The strength is the share of ordered pairs among n * (n - 1) / 2. The cast comes before the
    // product, so that is computed in floating point.
    EXPECT_NEAR(os, 2.0 * pairs / (static_cast<double>(n) * (n - 1)), 1e-12) << round;
    // Get answers for both orders, yet CountSet counts each pair once.
    EXPECT_EQ(e.precedenceMatrix.CountSet(), pairs);
  }
}

TEST(RcpspIndicators, ResourceFactorAndUse) {
  CRCPSP e;
  Build(e, {1, 1}, {}, {5, 5}, {{1, 0}, {0, 0}});
  // One of the 2 x 2 requests is not zero: 1 / 4.
  EXPECT_DOUBLE_EQ(e.ResourceFactor(true), 0.25);
  EXPECT_DOUBLE_EQ(e.ResourceUse(true), 0.5);
  // Single-mode instances have no non-renewable resources.
  EXPECT_DOUBLE_EQ(e.ResourceFactor(false), 0.0);
  EXPECT_DOUBLE_EQ(e.ResourceUse(false), 0.0);
  EXPECT_DOUBLE_EQ(e.ResourceStrength(false), 0.0);
  EXPECT_DOUBLE_EQ(e.ResourceConstrainedness(false), 0.0);
}

TEST(RcpspIndicators, ResourceStrengthOfTheEarliestStartProfile) {
  CRCPSP e;
  Build(e, {2, 2}, {}, {10}, {{4}, {5}});
  e.Prepare();
  // Both activities start at 0, so the peak is 4 + 5 = 9 and the largest single request 5. (10 -
  // 5) / (9 - 5) would be 1.25, and the result stops at 1.
  EXPECT_DOUBLE_EQ(e.ResourceStrength(true), 1.0);
  e.SetAvailability(1, 7);
  // (7 - 5) / (9 - 5) = 0.5; the new availability takes effect without another Prepare.
  EXPECT_DOUBLE_EQ(e.ResourceStrength(true), 0.5);
  // One resource per type term: the mean over the resources.
  Build(e, {2, 2}, {}, {7, 3}, {{4, 1}, {5, 1}});
  e.Prepare();
  EXPECT_DOUBLE_EQ(e.ResourceStrength(true), (0.5 + 1.0) / 2);
  // Every duration 0: an empty profile has peak 0, the term is 1.
  Build(e, {0, 0}, {}, {5}, {{3}, {4}});
  e.Prepare();
  EXPECT_DOUBLE_EQ(e.ResourceStrength(true), 1.0);
}

TEST(RcpspIndicators, MultiModeResourceStrength) {
  CRCPSP e;
  // R1 renewable, N1 non-renewable.  For R1 every activity takes its mode
  // of largest request: durations 2 and 2, requests 4 and 3, profile peak 7.
  BuildMulti(e, {{{2, {4, 3}}, {1, {1, 1}}}, {{2, {3, 4}}, {5, {2, 2}}}}, {}, {5, 5}, 1);
  e.Prepare();
  EXPECT_DOUBLE_EQ(e.ResourceStrength(true), (5.0 - 4) / (7 - 4));
  EXPECT_EQ(e.criticalPathLength, 2);  // of the modes it chose
  // N1: largest requests 3 + 4 = 7, smallest 1 + 2 = 3.
  EXPECT_DOUBLE_EQ(e.ResourceStrength(false), (5.0 - 3) / (7 - 3));
  // The critical path of 2 above belongs to mode 1 of both activities, but the selection is now
  // mode 2, the smallest N1 request of each. Do not rely on one selection lasting across these
  // calls.
  EXPECT_EQ(e.selectedModes[1], 2);
  EXPECT_EQ(e.selectedModes[2], 2);
}

TEST(RcpspIndicators, ResourceConstrainedness) {
  CRCPSP m;
  BuildMulti(m, {{{1, {2}}, {1, {4}}}}, {}, {6}, 1);
  // The two modes request 3 on average, and 3 / 6 = 0.5.
  EXPECT_DOUBLE_EQ(m.ResourceConstrainedness(true), 0.5);
  EXPECT_DOUBLE_EQ(m.AverageModes(), 2.0);
  CRCPSP e;
  Build(e, {1, 1, 1}, {}, {4, 4}, {{2, 0}, {4, 0}, {0, 0}});
  // Only requests above zero enter the mean: 2 / 4 and 4 / 4 on resource 1. Activity 3 and the
  // unused resource 2 do not lower it.
  EXPECT_DOUBLE_EQ(e.ResourceConstrainedness(true), (0.5 + 1.0) / 2);
  // Without capacity a request counts as a share of one unit.
  e.SetAvailability(1, 0);
  EXPECT_DOUBLE_EQ(e.ResourceConstrainedness(true), (2.0 + 4.0) / 2);
}
