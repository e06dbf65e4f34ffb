// The budgeted bound on the public sets against their published bounds:
// with budgets from 10 ms to 0.1 s it never exceeds the best known upper
// bound (the optimum where known), never falls below the root bound, and
// says "optimal" only of the best known upper bound.  Every fourth
// instance of each set (every 24th under the sanitizers); the full sets
// at 1 s are the figures report's (bench/FiguresReport.cpp), which checks
// the same soundness over them.  Also a bound above the best
// published lower bound, proved again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoundsTestSupport.h"
#include "PublishedBounds.h"
#include "rcpsp/CRCPSP.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
const int kStride = 24;
#else
const int kStride = 4;
#endif

void CheckSet(const std::vector<std::string>& parts) {
  const double budgets[] = {0.01, 0.03, 0.1};
  int checked = 0, raised = 0;
  for (const std::string& part : parts) {
    const std::vector<boundstest::TPublished> instances = boundstest::PublishedSet(part);
    ASSERT_FALSE(instances.empty()) << part;
    for (std::size_t k = 0; k < instances.size(); k += kStride) {
      const boundstest::TPublished& p = instances[k];
      CRCPSP e;
      ASSERT_TRUE(boundstest::LoadFile(e, p.path, p.format)) << p.name;
      const double seconds = budgets[(k / kStride) % 3];
      const TBudgetedBound result = e.BoundWithinBudget(9, seconds);
      const std::string what = p.name + " with " + std::to_string(seconds) + " s";
      ASSERT_GT(p.upper, 0) << what;
      EXPECT_LE(result.bound, p.upper) << what;
      EXPECT_GE(result.bound, result.rootBound) << what;
      // A schedule found is no shorter than a published lower bound.
      if (result.upperBound >= 0) {
        EXPECT_GE(result.upperBound, p.lower) << what;
      }
      if (result.optimal) {
        EXPECT_EQ(result.bound, result.upperBound) << what;
        if (p.lower == p.upper) {
          EXPECT_EQ(result.bound, p.upper) << what;
        }
      }
      if (result.bound > result.rootBound) raised++;
      checked++;
    }
  }
  EXPECT_GT(checked, 0);
  // The budget does raise bounds (every set has root bounds below its
  // optima); under the sanitizers the small budgets may not reach that far.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_GT(raised, 0);
#else
  (void)raised;
#endif
}

TEST(BoundsBudgetedPublicData, J30NeverAboveTheOptimum) {
  REQUIRE_SHARED_DATA("psplib-sm/j30");
  CheckSet({"j30"});
}

TEST(BoundsBudgetedPublicData, J60NeverAboveTheBestKnownUpperBound) {
  REQUIRE_SHARED_DATA("psplib-sm/j60");
  CheckSet({"j60"});
}

TEST(BoundsBudgetedPublicData, J120NeverAboveTheBestKnownUpperBound) {
  REQUIRE_SHARED_DATA("psplib-sm/j120");
  CheckSet({"j120"});
}

TEST(BoundsBudgetedPublicData, PattersonNeverAboveTheOptimum) {
  REQUIRE_SHARED_DATA("patterson");
  CheckSet({"patterson"});
}

TEST(BoundsBudgetedPublicData, MultiModeJ10ToJ20NeverAboveTheOptimum) {
  REQUIRE_SHARED_DATA("psplib-mm");
  CheckSet({"mm-j10", "mm-j12", "mm-j14", "mm-j16", "mm-j18", "mm-j20"});
}

// j6013_3: best published lower bound 82, best known upper bound 88, root
// bound 82.  The search proves that no schedule ends by 82 (in some ten
// milliseconds), a bound above the published one.
TEST(BoundsBudgetedPublicData, J6013_3BoundAboveThePublishedLowerBound) {
  REQUIRE_SHARED_DATA("psplib-sm/j60/j6013_3.sm");
  CRCPSP e;
  ASSERT_TRUE(boundstest::LoadFile(e, SharedDataPath("psplib-sm/j60/j6013_3.sm"), 0));
  const TBudgetedBound result = e.BoundWithinBudget(9, 1);
  EXPECT_EQ(result.rootBound, 82);
  EXPECT_GE(result.bound, 83);
  EXPECT_LE(result.bound, 88);
}

}  // namespace
