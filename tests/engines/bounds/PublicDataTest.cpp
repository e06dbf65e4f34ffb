// The bounds on every PSPLIB j30 and j60 instance with a known optimum:
// at the root every routine, probe and cascade type lies between the
// critical path and the optimum; on a partial schedule (half of the
// activities of a feasible serial schedule) none exceeds that schedule's
// makespan.  Also the root bound of type 9 on the Patterson set, the
// multi-mode j10 set and the job shop instances with known optima.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BoundsTestSupport.h"
#include "bounds/BoundModel.h"
#include "bounds/ClauseSolver.h"
#include "bounds/CpuBudget.h"
#include "bounds/Propagator.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {

// The bounds that depend on windows, all at once, against [floor, ceiling].
void CheckWindows(CRCPSP& e, const TVector<int>& E, const TVector<int>& L, const TVector<int>& S, int floor,
                  int ceiling, const std::string& what) {
  const int last = e.Activities() + 1;
  auto check = [&](const std::string& name, int value) {
    EXPECT_LE(value, ceiling) << name << " " << what;
    EXPECT_GE(value, floor) << name << " " << what;
  };
  check("R1", e.R1(&E));
  check("R2", e.R2(E, L, 3));
  check("R2 v5", e.R2(E, L, 5));
  check("R3 v3", e.R3(E, L, 3));
  check("R3 v4", e.R3(E, L, 4));
  check("R4 v3", e.R4(E, L, 3));
  check("R4 v4", e.R4(E, L, 4));
  check("R4 v5", e.R4(E, L, 5));
  check("R5 v4", e.R5(E, L, 4));
  check("R5 v5", e.R5(E, L, 5));
  check("MaxOfBounds", e.MaxOfBounds(E, L));
  // P4 (the cascade types 7 to 9 run the other probes).
  TVector<int> working(E);
  for (int guard = 0; guard < 1000; guard++) {
    TVector<int> e1(working), l1(L);
    const int answer = e.P4(e1, l1);
    if (answer <= 0) break;
    working[last] += answer;
  }
  check("P4", working[last]);
  for (int type = 0; type <= 9; type++) {
    TVector<int> e1(E), l1(L), s1(S);
    check("cascade " + std::to_string(type), e.LowerBoundCascade(type, e1, l1, s1));
  }
}

// Under the sanitizers, which slow everything some tenfold, every eighth
// instance stands for the set.
#if defined(__SANITIZE_ADDRESS__)
const int kStride = 8;
#else
const int kStride = 1;
#endif

void CheckSet(const std::string& set) {
  REQUIRE_SHARED_DATA("psplib-sm/" + set);
  const std::map<std::string, int> optima = boundstest::KnownOptima(SharedDataPath("psplib-sm/" + set + "-optimum.csv"));
  ASSERT_GT(optima.size(), 300u);
  int checked = 0, seen = 0;
  for (const auto& [name, optimum] : optima) {
    if (seen++ % kStride != 0) continue;
    CRCPSP e;
    ASSERT_TRUE(boundstest::LoadFile(e, SharedDataPath("psplib-sm/" + set + "/" + name), 0)) << name;
    const int cp = e.criticalPathLength;
    {
      CSchedule root(&e, false);
      root.Place(0, 0, true, -1, -1);
      CheckWindows(e, root.windowEarliest, root.windowLatest, root.starts, cp, optimum, name);
    }
    // Half of a feasible schedule (activities in number order).
    std::vector<int> list;
    for (int a = 1; a <= e.Activities(); a++) list.push_back(a);
    const std::vector<int> starts = boundstest::SerialSchedule(e, list);
    CSchedule partial(&e, false);
    boundstest::PlacePrefix(partial, starts, e.Activities() / 2);
    CheckWindows(e, partial.windowEarliest, partial.windowLatest, partial.starts, 0, starts.back(), name + " partial");
    checked++;
  }
  EXPECT_EQ(checked, (static_cast<int>(optima.size()) + kStride - 1) / kStride);
}

TEST(BoundsPublicData, J30EveryBoundBetweenCriticalPathAndOptimum) { CheckSet("j30"); }

// The trials' window propagation with energetic shaving at the optimum
// of j30 instances keeps an optimal schedule (found by the search at the
// published optimum) inside the windows.
TEST(BoundsPublicData, J30EnergeticShavingKeepsAnOptimalSchedule) {
  REQUIRE_SHARED_DATA("psplib-sm/j30");
  const std::map<std::string, int> optima = boundstest::KnownOptima(SharedDataPath("psplib-sm/j30-optimum.csv"));
  const int flags = TPropagator::kTimetable | TPropagator::kPairs | TPropagator::kEnergy | TPropagator::kShave |
                    TPropagator::kShaveEnergy;
  int seen = 0, checked = 0;
  for (const auto& [name, optimum] : optima) {
    // Every sixth instance (every 48th under the sanitizers).
    if (seen++ % (6 * kStride) != 0) continue;
    CRCPSP e;
    ASSERT_TRUE(boundstest::LoadFile(e, SharedDataPath("psplib-sm/j30/" + name), 0)) << name;
    TBoundModel model;
    ASSERT_TRUE(model.Build(e)) << name;
    const int last = model.n + 1;
    std::vector<int> lo(last + 1, 0), hi(last + 1, optimum);
    for (int a = 0; a <= last; a++)
      for (int s : model.successors[a]) lo[s] = std::max(lo[s], lo[a] + model.MinDuration(a));
    for (int a = last; a >= 0; a--)
      for (int s : model.successors[a]) hi[a] = std::min(hi[a], hi[s] - model.MinDuration(a));
    TClauseSolver solver;
    ASSERT_TRUE(solver.Setup(model, lo, hi)) << name;
    TCpuBudget budget;
    budget.Start(5);
    if (solver.Solve(optimum, budget) != TClauseSolver::kFeasible) continue;
    ASSERT_EQ(model.Check(solver.starts, solver.modes), optimum) << name;
    TPropagator p(e.BoundData());
    p.shaveTrials = 1000000;
    p.E.assign(last + 1, 0);
    p.L.assign(last + 1, optimum);
    ASSERT_TRUE(p.Run(flags)) << name;
    for (int a = 0; a <= last; a++) {
      EXPECT_LE(p.E[a], solver.starts[a]) << name << " activity " << a;
      EXPECT_GE(p.L[a], solver.starts[a]) << name << " activity " << a;
    }
    checked++;
  }
  EXPECT_GE(checked, 60 / kStride);
}

TEST(BoundsPublicData, J60EveryBoundBetweenCriticalPathAndOptimum) { CheckSet("j60"); }

// "problem,optimum" rows of a csv file.
std::map<std::string, int> Optima(const std::string& csv) { return boundstest::KnownOptima(csv); }

TEST(BoundsPublicData, PattersonAndJobShopRootBoundsAtMostTheOptimum) {
  REQUIRE_SHARED_DATA("patterson/optimum.csv");
  struct TSet {
    std::string folder, csv;
    int format;
  };
  const TSet sets[] = {{"patterson/", "patterson/optimum.csv", 1},
                       {"jobshop/ft/", "jobshop/ft/optimum/optimum.csv", 3},
                       {"jobshop/la/", "jobshop/la/optimum/optimum.csv", 3}};
  int seen = 0;
  for (const TSet& set : sets) {
    // With the public data present every table is there: one missing is a
    // fault of the data, not a reason to compare nothing.
    EXPECT_TRUE(PathExists(SharedDataPath(set.csv))) << set.csv;
    int checked = 0;
    for (const auto& [name, optimum] : Optima(SharedDataPath(set.csv))) {
      if (seen++ % kStride != 0) continue;
      // The job shops of up to 75 operations (la01 .. la10, ft06): the
      // larger ones take a second each.
      if (set.format == 3 && name != "ft06.jss" && name > "la10.jss") continue;
      CRCPSP e;
      if (!boundstest::LoadFile(e, SharedDataPath(set.folder + name), set.format)) {
        ADD_FAILURE() << set.folder << name << " does not load: " << e.LoadError();
        continue;
      }
      const int bound = e.RootBound(9);
      EXPECT_LE(bound, optimum) << name;
      EXPECT_GE(bound, e.criticalPathLength) << name;
      checked++;
    }
    EXPECT_GT(checked, 0) << "no instance of " << set.csv << " compared";
  }
}

TEST(BoundsPublicData, MultiModeJ10RootBoundsAtMostTheOptimum) {
  REQUIRE_SHARED_DATA("psplib-mm/j10opt.mm");
  // Rows: parameter, instance, makespan, cpu; 16384 marks no feasible
  // schedule (and no file).
  std::ifstream in(SharedDataPath("psplib-mm/j10opt.mm"));
  std::string line;
  int checked = 0, seen = 0;
  while (std::getline(in, line)) {
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream fields(line);
    int parameter = 0, instance = 0, makespan = 0;
    if (!(fields >> parameter >> instance >> makespan) || makespan >= 16384) continue;
    if (seen++ % kStride != 0) continue;
    const std::string name = "j10" + std::to_string(parameter) + "_" + std::to_string(instance) + ".mm";
    CRCPSP e;
    if (!boundstest::LoadFile(e, SharedDataPath("psplib-mm/j10/" + name), 0)) {
      ADD_FAILURE() << name << " does not load: " << e.LoadError();
      continue;
    }
    const int bound = e.RootBound(9);
    EXPECT_LE(bound, makespan) << name;
    EXPECT_GE(bound, e.criticalPathLength) << name;
    checked++;
  }
  EXPECT_GT(checked, 400 / kStride);
}

}  // namespace
