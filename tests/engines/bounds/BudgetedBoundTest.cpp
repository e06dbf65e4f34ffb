// The budgeted bound (CRCPSP::BoundWithinBudget) and its parts against the
// exact optimum of many tiny random instances, found by enumeration:
//  - with every budget the bound lies between the root bound and the
//    optimum; a schedule it reports is feasible; "optimal" is said only of
//    the optimum; with time enough the bound reaches the optimum;
//  - the clause-learning search never derives a clause that an optimal
//    schedule breaks (the schedule is a witness checked against every
//    explanation and learned clause), answers "infeasible" below the
//    optimum and finds a schedule from the optimum on;
//  - mode elimination keeps the optimum;
//  - a zero budget gives exactly RootBound.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BoundsTestSupport.h"
#include "bounds/BoundModel.h"
#include "bounds/ClauseSolver.h"
#include "bounds/CpuBudget.h"
#include "bounds/ListScheduler.h"
#include "bounds/Propagator.h"
#include "rcpsp/CRCPSP.h"

namespace {
using boundstest::TRandom;

#if defined(__SANITIZE_ADDRESS__)
const int kInstances = 60;
#else
const int kInstances = 300;
#endif

// Start windows of every schedule of the model ending by horizon: the
// precedence passes with the shortest modes.
void Windows(const TBoundModel& model, long long horizon, std::vector<int>& lo, std::vector<int>& hi) {
  const int last = model.n + 1;
  lo.assign(last + 1, 0);
  hi.assign(last + 1, static_cast<int>(horizon));
  for (int a = 0; a <= last; a++)
    for (int s : model.successors[a]) lo[s] = std::max(lo[s], lo[a] + model.MinDuration(a));
  for (int a = last; a >= 0; a--)
    for (int s : model.successors[a]) hi[a] = std::min(hi[a], hi[s] - model.MinDuration(a));
}

// The witness of a schedule: starts as they are, modes by their numbers
// in the instance (modes[a], 1-based; empty: the only mode).  False when
// a mode was eliminated from the model.
bool Witness(const TBoundModel& model, const std::vector<int>& starts, const std::vector<int>& numbers,
             std::vector<int>& globalModes) {
  const int last = model.n + 1;
  globalModes.assign(last + 1, 0);
  for (int a = 0; a <= last; a++) {
    int found = -1;
    if (numbers.empty() || a == 0 || a == last) {
      found = model.modeStart[a];
    } else {
      for (int g = model.modeStart[a]; g < model.modeStart[a + 1]; g++)
        if (model.modeNumber[g] == numbers[a]) found = g;
    }
    if (found < 0) return false;
    globalModes[a] = found;
  }
  return static_cast<int>(starts.size()) == last + 1;
}

// The search on the model: below the optimum "infeasible", from it on a
// schedule ending by the trial, and no derived clause breaking the
// witness (an optimal schedule).
void CheckSolver(const TBoundModel& model, int optimum, const std::vector<int>& witnessStarts,
                 const std::vector<int>& witnessModes, const std::string& what) {
  const long long horizon = optimum + 3;
  std::vector<int> lo, hi;
  Windows(model, horizon, lo, hi);
  TClauseSolver solver;
  ASSERT_TRUE(solver.Setup(model, lo, hi)) << what;
  solver.witnessStarts = &witnessStarts;
  solver.witnessModes = &witnessModes;
  TCpuBudget budget;
  budget.Start(10);
  // Rising trials on one solver, as the budgeted bound uses it.
  for (long long T = std::max<long long>(0, optimum - 3); T <= horizon; T++) {
    const TClauseSolver::TAnswer answer = solver.Solve(T, budget);
    if (T < optimum) {
      EXPECT_EQ(answer, TClauseSolver::kInfeasible) << "T " << T << " " << what;
      EXPECT_GE(solver.SinkLowerBound(), T + 1) << what;
    } else {
      ASSERT_EQ(answer, TClauseSolver::kFeasible) << "T " << T << " " << what;
      const long long makespan = model.Check(solver.starts, solver.modes);
      EXPECT_GE(makespan, optimum) << what;
      EXPECT_LE(makespan, T) << what;
    }
  }
  EXPECT_EQ(solver.witnessBroken, 0) << what;
  EXPECT_EQ(solver.falsePremises, 0) << what;
  EXPECT_LE(solver.SinkLowerBound(), optimum) << what;
}

// The budgeted bound against the optimum with several budgets.
void CheckBudgets(CRCPSP& e, int optimum, const std::string& what) {
  for (double seconds : {0.0, 0.0005, 0.01, 2.0}) {
    const TBudgetedBound result = e.BoundWithinBudget(9, seconds);
    EXPECT_LE(result.bound, optimum) << seconds << " s " << what;
    EXPECT_GE(result.bound, result.rootBound) << seconds << " s " << what;
    if (result.upperBound >= 0) {
      EXPECT_GE(result.upperBound, optimum) << seconds << " s " << what;
    }
    if (result.optimal) {
      EXPECT_EQ(result.bound, optimum) << seconds << " s " << what;
    }
    EXPECT_LE(result.boundTimeMs, result.timeMs) << what;
    if (seconds == 0.0) {
      EXPECT_EQ(result.bound, result.rootBound) << what;
    }
    // Tiny instances are solved long before two seconds.
    if (seconds == 2.0) {
      EXPECT_EQ(result.bound, optimum) << what;
    }
  }
}

TEST(BoundsBudgeted, SingleModeNeverAboveTheOptimumAndReachesIt) {
  for (int seed = 1; seed <= kInstances; seed++) {
    CRCPSP e;
    TRandom rng(seed);
    boundstest::RandomSingleMode(e, rng);
    std::vector<int> best;
    const int optimum = boundstest::Optimum(e, &best);
    const std::string what = "seed " + std::to_string(seed) + " optimum " + std::to_string(optimum);
    CheckBudgets(e, optimum, what);
    TBoundModel model;
    ASSERT_TRUE(model.Build(e)) << what;
    std::vector<int> modes;
    ASSERT_TRUE(Witness(model, best, {}, modes)) << what;
    EXPECT_EQ(model.Check(best, modes), optimum) << what;
    CheckSolver(model, optimum, best, modes, what);
  }
}

TEST(BoundsBudgeted, MultiModeNeverAboveTheOptimumAndReachesIt) {
  for (int seed = 1; seed <= kInstances / 2; seed++) {
    TRandom rng(1000 + seed);
    CRCPSP e;
    boundstest::RandomMultiMode(e, rng);
    const int optimum = boundstest::MultiModeOptimum(e);
    const std::string what = "multi-mode seed " + std::to_string(seed) + " optimum " + std::to_string(optimum);
    ASSERT_GT(optimum, 0) << what;
    TBoundModel model;
    ASSERT_TRUE(model.Build(e)) << what;
    // Mode elimination keeps the optimum: the best schedule over the kept
    // modes alone is as short.
    std::vector<int> starts, numbers;
    auto kept = [&model](const std::vector<int>& choice) {
      std::vector<int> ignored;
      return Witness(model, std::vector<int>(model.n + 2, 0), choice, ignored);
    };
    EXPECT_EQ(boundstest::MultiModeOptimum(e, kept, &starts, &numbers), optimum) << what;
    CheckBudgets(e, optimum, what);
    std::vector<int> modes;
    ASSERT_TRUE(Witness(model, starts, numbers, modes)) << what;
    EXPECT_EQ(model.Check(starts, modes), optimum) << what;
    CheckSolver(model, optimum, starts, modes, what);
  }
}

// Larger random instances (10 to 14 activities, tighter resources), where
// the search has to learn: the optimum comes from the search itself with
// a generous budget and is checked against the schedules of every
// witness-checked proof below it.
TEST(BoundsBudgeted, SearchKeepsEverySerialScheduleOfLargerInstances) {
  for (int seed = 1; seed <= kInstances / 10; seed++) {
    TRandom rng(5000 + seed);
    const int n = rng.Between(10, 14), R = rng.Between(1, 3);
    std::vector<int> durations(n), capacity(R);
    std::vector<std::pair<int, int>> arcs;
    std::vector<std::vector<int>> requests(n, std::vector<int>(R));
    for (int r = 0; r < R; r++) capacity[r] = rng.Between(3, 8);
    for (int i = 0; i < n; i++) {
      durations[i] = rng.Between(1, 8);
      for (int r = 0; r < R; r++) requests[i][r] = rng.Below(4) == 0 ? 0 : rng.Between(1, capacity[r]);
    }
    for (int a = 1; a <= n; a++)
      for (int b = a + 1; b <= n; b++)
        if (rng.Below(10) < 2) arcs.emplace_back(a, b);
    CRCPSP e;
    boundstest::Build(e, durations, arcs, capacity, requests);
    const std::string what = "seed " + std::to_string(seed);
    TBoundModel model;
    ASSERT_TRUE(model.Build(e)) << what;
    // Witnesses: serial schedules of random lists; none may be cut off by
    // any clause derived while proving trials below its makespan.
    for (int w = 0; w < 3; w++) {
      std::vector<int> list;
      std::vector<char> done(n + 2, 0);
      while (static_cast<int>(list.size()) < n) {
        std::vector<int> ready;
        for (int a = 1; a <= n; a++) {
          if (done[a]) continue;
          bool free = true;
          for (int p : model.predecessors[a]) free = free && (p == 0 || done[p]);
          if (free) ready.push_back(a);
        }
        const int pick = ready[rng.Below(static_cast<int>(ready.size()))];
        done[pick] = 1;
        list.push_back(pick);
      }
      const std::vector<int> starts = boundstest::SerialSchedule(e, list);
      std::vector<int> modes;
      ASSERT_TRUE(Witness(model, starts, {}, modes));
      const long long makespan = model.Check(starts, modes);
      ASSERT_GE(makespan, 0) << what;
      std::vector<int> lo, hi;
      Windows(model, makespan, lo, hi);
      TClauseSolver solver;
      ASSERT_TRUE(solver.Setup(model, lo, hi));
      solver.witnessStarts = &starts;
      solver.witnessModes = &modes;
      TCpuBudget budget;
      budget.Start(10);
      long long T = solver.SinkLowerBound();
      for (; T <= makespan; T++)
        if (solver.Solve(T, budget) != TClauseSolver::kInfeasible) break;
      EXPECT_LE(T, makespan) << what;
      EXPECT_EQ(solver.witnessBroken, 0) << what;
      EXPECT_EQ(solver.falsePremises, 0) << what;
      // The optimum found this way is what the budgeted bound proves.
      if (w == 0) {
        const TBudgetedBound result = e.BoundWithinBudget(9, 5);
        EXPECT_LE(result.bound, T) << what;
      }
    }
  }
}

// The window propagation of the trials (time-table, pairs, energy, and
// shaving whose trials test energy too) at a trial makespan T: from the
// optimum on it never finds a contradiction and keeps an optimal
// schedule inside the windows; a contradiction below the optimum is
// what raises the bound.
TEST(BoundsBudgeted, EnergeticShavingKeepsEveryOptimalSchedule) {
  const int flags = TPropagator::kTimetable | TPropagator::kPairs | TPropagator::kEnergy | TPropagator::kShave |
                    TPropagator::kShaveEnergy;
  for (int seed = 1; seed <= kInstances; seed++) {
    CRCPSP e;
    TRandom rng(seed);
    boundstest::RandomSingleMode(e, rng);
    std::vector<int> best;
    const int optimum = boundstest::Optimum(e, &best);
    const int last = e.Activities() + 1;
    for (int T = std::max(0, optimum - 2); T <= optimum + 2; T++) {
      TPropagator p(e.BoundData());
      p.shaveTrials = 1000000;
      p.E.assign(last + 1, 0);
      p.L.assign(last + 1, T);
      const bool open = p.Run(flags);
      if (T < optimum) continue;
      ASSERT_TRUE(open) << "seed " << seed << " T " << T << " optimum " << optimum;
      for (int a = 0; a <= last; a++) {
        EXPECT_LE(p.E[a], best[a]) << "seed " << seed << " T " << T << " activity " << a;
        EXPECT_GE(p.L[a], best[a]) << "seed " << seed << " T " << T << " activity " << a;
      }
    }
  }
}

// Medium random instances with tight, widely shared resources (where the
// energy check and the pairs find conflicts): a schedule as short as the
// search can find (trials downwards from a list schedule) is the witness
// of a second search upwards from the critical path; no clause derived on
// the way may cut it, and the proven bound stays at or below it.
TEST(BoundsBudgeted, TightInstancesKeepTheShortestScheduleFound) {
  long long energy = 0;
  for (int seed = 1; seed <= kInstances / 25; seed++) {
    TRandom rng(9000 + seed);
    const int n = rng.Between(12, 16), R = rng.Between(2, 4);
    std::vector<int> durations(n), capacity(R);
    std::vector<std::pair<int, int>> arcs;
    std::vector<std::vector<int>> requests(n, std::vector<int>(R));
    for (int r = 0; r < R; r++) capacity[r] = rng.Between(4, 10);
    for (int i = 0; i < n; i++) {
      durations[i] = rng.Between(1, 9);
      for (int r = 0; r < R; r++) requests[i][r] = rng.Below(5) == 0 ? 0 : rng.Between(capacity[r] / 3, capacity[r]);
    }
    for (int a = 1; a <= n; a++)
      for (int b = a + 1; b <= n; b++)
        if (rng.Below(10) == 0) arcs.emplace_back(a, b);
    CRCPSP e;
    boundstest::Build(e, durations, arcs, capacity, requests);
    const std::string what = "seed " + std::to_string(seed);
    TBoundModel model;
    ASSERT_TRUE(model.Build(e)) << what;
    TListScheduler heuristic(model);
    TCpuBudget budget;
    budget.Start(10);
    const long long upper = heuristic.Run(budget, 10, 0, 1);
    std::vector<int> lo, hi;
    Windows(model, upper, lo, hi);
    std::vector<int> starts = heuristic.bestStarts, modes = heuristic.bestModes;
    long long shortest = upper;
    {
      TClauseSolver down;
      ASSERT_TRUE(down.Setup(model, lo, hi)) << what;
      for (long long T = upper - 1; T >= 0; T = shortest - 1) {
        if (down.Solve(T, budget, 3000) != TClauseSolver::kFeasible) break;
        starts = down.starts;
        modes = down.modes;
        shortest = model.Check(starts, modes);
        ASSERT_GE(shortest, 0) << what;
        ASSERT_LE(shortest, T) << what;
      }
    }
    TClauseSolver up;
    ASSERT_TRUE(up.Setup(model, lo, hi)) << what;
    up.witnessStarts = &starts;
    up.witnessModes = &modes;
    for (long long T = up.SinkLowerBound(); T < shortest; T = up.SinkLowerBound())
      if (up.Solve(T, budget, 3000) != TClauseSolver::kInfeasible) break;
    EXPECT_LE(up.SinkLowerBound(), shortest) << what;
    EXPECT_EQ(up.witnessBroken, 0) << what;
    EXPECT_EQ(up.falsePremises, 0) << what;
    energy += up.energyConflicts;
  }
  // The energy check did take part.
  EXPECT_GT(energy, 0);
}

TEST(BoundsBudgeted, ZeroBudgetGivesTheRootBoundOfEveryType) {
  for (int seed = 1; seed <= 40; seed++) {
    for (int type = 0; type <= 9; type++) {
      CRCPSP a, b;
      TRandom rngA(seed), rngB(seed);
      boundstest::RandomSingleMode(a, rngA);
      boundstest::RandomSingleMode(b, rngB);
      const TBudgetedBound result = a.BoundWithinBudget(type, 0);
      EXPECT_EQ(result.rootBound, b.RootBound(type)) << "seed " << seed << " type " << type;
      EXPECT_EQ(result.bound, result.rootBound);
      EXPECT_FALSE(result.optimal);
    }
  }
}

TEST(BoundsBudgeted, ListSchedulesAreFeasibleAndNoShorterThanTheOptimum) {
  for (int seed = 1; seed <= kInstances / 3; seed++) {
    TRandom rng(seed);
    CRCPSP e;
    boundstest::RandomMultiMode(e, rng);
    const int optimum = boundstest::MultiModeOptimum(e);
    TBoundModel model;
    ASSERT_TRUE(model.Build(e));
    TListScheduler heuristic(model);
    TCpuBudget budget;
    budget.Start(1);
    const long long makespan = heuristic.Run(budget, 30, 0, static_cast<std::uint32_t>(seed));
    ASSERT_GE(makespan, optimum) << "seed " << seed;
    EXPECT_EQ(model.Check(heuristic.bestStarts, heuristic.bestModes), makespan);
  }
}

// What the search does not take falls back to the root bound: a negative
// duration, a resource without capacity that an activity needs.
TEST(BoundsBudgeted, InstancesOutsideTheModelKeepTheRootBound) {
  CRCPSP e;
  boundstest::Build(e, {3, 2, 4}, {{1, 2}}, {2}, {{1}, {2}, {1}});
  e.SetDuration(2, -1);
  TBoundModel model;
  EXPECT_FALSE(model.Build(e));
  const TBudgetedBound negative = e.BoundWithinBudget(9, 0.5);
  EXPECT_EQ(negative.bound, negative.rootBound);

  CRCPSP f;
  boundstest::Build(f, {3, 2}, {}, {1}, {{2}, {1}});
  EXPECT_FALSE(model.Build(f));  // activity 1 has no mode within the capacity
  const TBudgetedBound none = f.BoundWithinBudget(9, 0.5);
  EXPECT_EQ(none.bound, none.rootBound);
}

// Engines bound on separate threads at the same time without sharing
// anything: the same bounds as one after the other.
TEST(BoundsBudgeted, EnginesOnSeparateThreadsGiveTheSameBounds) {
  std::vector<int> alone(8), together(8);
  auto run = [](int seed) {
    CRCPSP e;
    TRandom rng(700 + seed);
    boundstest::RandomSingleMode(e, rng);
    return e.BoundWithinBudget(9, 5).bound;
  };
  for (int k = 0; k < 8; k++) alone[k] = run(k);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; k++) threads.emplace_back([&, k]() { together[k] = run(k); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(alone, together);
}

}  // namespace
