// The solver (SolveInstance) against the exact optimum of small random
// instances found by enumeration, on samples of the public sets and on the
// other layouts, every schedule checked by an oracle of its own
// (ScheduleOracle.h); "optimal" only where the optimum is met.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../bounds/BoundsTestSupport.h"
#include "ScheduleOracle.h"
#include "bounds/CpuBudget.h"
#include "rcpsp/CRCPSP.h"
#include "solve/Solver.h"

namespace {
using boundstest::TRandom;

#if defined(__SANITIZE_ADDRESS__)
const int kInstances = 60;
#else
const int kInstances = 250;
#endif

TSolveResult Solve(CRCPSP& e, double seconds) {
  TSolveOptions options;
  options.seconds = seconds;
  return SolveInstance(e, options);
}

// With time enough, the optimum, proved; never "optimal" above it.
void ExpectOptimum(CRCPSP& e, int optimum, const std::string& what) {
  const TSolveResult r = Solve(e, 2);
  ASSERT_TRUE(r.solved) << what << ": " << r.reason;
  EXPECT_EQ(ScheduleProblem(e, r.modes, r.starts), "") << what;
  EXPECT_EQ(r.makespan, r.starts.back()) << what;
  EXPECT_EQ(r.makespan, optimum) << what;
  EXPECT_TRUE(r.optimal) << what;
  EXPECT_LE(r.lowerBound, optimum) << what;
  EXPECT_GE(r.foundMs, 0);
  EXPECT_LE(r.foundMs, r.timeMs);
  // A budget of nothing still gives a schedule, claimed optimal only when
  // it is.
  const TSolveResult quick = Solve(e, 0);
  ASSERT_TRUE(quick.solved) << what;
  EXPECT_EQ(ScheduleProblem(e, quick.modes, quick.starts), "") << what;
  EXPECT_GE(quick.makespan, optimum) << what;
  if (quick.optimal) {
    EXPECT_EQ(quick.makespan, optimum) << what;
  }
  EXPECT_LE(quick.lowerBound, optimum) << what;
}
}  // namespace

TEST(Solver, FindsAndProvesTheOptimumOfSmallRandomInstances) {
  TRandom rng(2024);
  for (int k = 0; k < kInstances; k++) {
    CRCPSP e;
    boundstest::RandomSingleMode(e, rng);
    const int optimum = boundstest::Optimum(e);
    ExpectOptimum(e, optimum, "single-mode instance " + std::to_string(k));
  }
}

TEST(Solver, FindsAndProvesTheOptimumOfSmallMultiModeInstances) {
  TRandom rng(77);
  for (int k = 0; k < kInstances / 2; k++) {
    CRCPSP e;
    boundstest::RandomMultiMode(e, rng);
    const int optimum = boundstest::MultiModeOptimum(e);
    ASSERT_GE(optimum, 0);
    ExpectOptimum(e, optimum, "multi-mode instance " + std::to_string(k));
  }
}

// Public instances with known optima: the optimum within a short budget,
// or at least a valid schedule no shorter, never "optimal" wrongly.
TEST(Solver, SolvesSamplesOfThePublicSets) {
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  struct TCase {
    const char* path;
    int format, optimum;
  };
  const TCase cases[] = {{"psplib-sm/j30/j301_1.sm", 0, 43},   {"psplib-sm/j30/j305_10.sm", 0, 70},
                         {"psplib-sm/j30/j3013_1.sm", 0, 58},  {"psplib-sm/j60/j6017_3.sm", 0, -1},
                         {"psplib-mm/j10/j102_2.mm", 0, 20},   {"psplib-mm/j20/j2063_2.mm", 0, 26},
                         {"mmlib100/J100100_1.mm", 0, 51},     {"patterson/pat1.rcp", 1, -1},
                         {"jobshop/ft/ft06.jss", 3, 55},       {"openshop/ta4x4_1os.txt", 5, -1},
                         {"binpacking/N1C1W1_A.BPP", 2, -1}};
  for (const TCase& c : cases) {
    if (!PathExists(SharedDataPath(c.path))) continue;
    CRCPSP e;
    ASSERT_TRUE(boundstest::LoadFile(e, SharedDataPath(c.path), c.format)) << c.path << ": " << e.LoadError();
    const TSolveResult r = Solve(e, 1);
    ASSERT_TRUE(r.solved) << c.path << ": " << r.reason;
    EXPECT_EQ(ScheduleProblem(e, r.modes, r.starts), "") << c.path;
    if (c.optimum > 0) {
      EXPECT_GE(r.makespan, c.optimum) << c.path;
      EXPECT_LE(r.lowerBound, c.optimum) << c.path;
      EXPECT_EQ(r.optimal, r.makespan == c.optimum && r.lowerBound == c.optimum) << c.path;
    }
    if (r.optimal) {
      EXPECT_EQ(r.lowerBound, r.makespan) << c.path;
    }
  }
}

TEST(Solver, SaysWhyAnInstanceHasNoSchedule) {
  CRCPSP e;
  // Activity 2 asks 5 units of a resource of 4.
  boundstest::Build(e, {2, 3}, {}, {4}, {{1}, {5}});
  const TSolveResult r = Solve(e, 0.2);
  EXPECT_FALSE(r.solved);
  EXPECT_NE(r.reason.find("no feasible schedule"), std::string::npos) << r.reason;
}

// Another thread's stop ends a long solve early, with the best schedule
// found until then.
TEST(Solver, StopsWhenAskedTo) {
  REQUIRE_SHARED_DATA("psplib-sm/j120/j12013_10.sm");
  CRCPSP e;
  ASSERT_TRUE(boundstest::LoadFile(e, SharedDataPath("psplib-sm/j120/j12013_10.sm"), 0));
  std::atomic<bool> stop(false);
  TSolveOptions options;
  options.seconds = 600;
  options.stop = &stop;
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  const TSolveResult r = SolveInstance(e, options);
  stopper.join();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60);
  ASSERT_TRUE(r.solved);
  EXPECT_EQ(ScheduleProblem(e, r.modes, r.starts), "");
}
