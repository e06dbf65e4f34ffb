// Time windows, bounds, preparation, window propagation, the transitive
// closure and the parallel and incompatible sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

TEST(RcpspWindows, ChainWithoutSlack) {
  CRCPSP e;
  Build(e, {2, 3, 4}, {{1, 2}, {2, 3}});
  EXPECT_EQ(e.TimeWindows(0), 9);
  EXPECT_EQ(e.criticalPathLength, 9);
  EXPECT_EQ(Values(e.earliestStarts), (V{0, 0, 2, 5, 9}));
  EXPECT_EQ(Values(e.latestStarts), (V{0, 0, 2, 5, 9}));
  e.TimeWindows(12);  // a wider horizon shifts the latest starts
  EXPECT_EQ(Values(e.latestStarts), (V{3, 3, 5, 8, 12}));
  EXPECT_EQ(e.LastFinish(2), 8);
}

TEST(RcpspWindows, PrepareSetsBoundsAndFinalWindows) {
  CRCPSP e;
  Build(e, {2, 3, 4}, {{1, 2}, {2, 3}});
  e.Prepare();
  EXPECT_EQ(e.totalDuration, 9);
  EXPECT_EQ(e.upperBound, 9);
  EXPECT_EQ(e.lowerBound, 9);
  EXPECT_EQ(e.maxDuration, 4);
  EXPECT_EQ(Values(e.latestStarts), Values(e.earliestStarts));
  EXPECT_EQ(Values(e.cpmLatestStarts), (V{0, 0, 2, 5, 9}));

  Build(e, {3, 4}, {});
  e.Prepare();
  EXPECT_EQ(e.criticalPathLength, 4);
  EXPECT_EQ(e.totalDuration, 7);
  EXPECT_EQ(e.latestStarts[1], 4);
  EXPECT_EQ(e.latestStarts[2], 3);
  EXPECT_EQ(e.Indicator(0), 7);
  EXPECT_EQ(e.Indicator(1), 4);
}

TEST(RcpspWindows, SetUpperBoundMakesEveryActivityFinishBeforeIt) {
  CRCPSP e;
  Build(e, {3, 4}, {});
  e.Prepare();
  e.SetUpperBound(6);
  EXPECT_EQ(e.upperBound, 6);
  // LS = 6 + cpmLS - 4 - 1
  EXPECT_EQ(Values(e.latestStarts), (V{1, 2, 1, 5}));
  e.SetUpperBound(0);  // stored, windows kept
  EXPECT_EQ(e.upperBound, 0);
  EXPECT_EQ(e.latestStarts[1], 2);
}

TEST(RcpspWindows, EmptyInstanceKeepsItsWindows) {
  CRCPSP e;
  e.earliestStarts.Add(7);
  e.criticalPathLength = 3;
  EXPECT_EQ(e.TimeWindows(10), 3);
  EXPECT_EQ(Values(e.earliestStarts), (V{7}));
  e.Prepare();
  EXPECT_EQ(e.totalDuration, 0);
  EXPECT_EQ(e.maxDuration, 0);
}

TEST(RcpspWindows, ResourceBoundRoundsTheWorkUp) {
  CRCPSP e;
  Build(e, {2, 2}, {}, {4}, {{3}, {3}});
  e.Prepare();
  EXPECT_EQ(Values(e.minimalWork.Row(1)), (V{6}));
  EXPECT_EQ(e.ResourceBound(), 3);
  EXPECT_EQ(e.capacityLowerBound, 3);
  EXPECT_EQ(Values(e.maximalRequests), (V{3}));
  // Without capacity the work counts as if one unit were there.
  e.SetAvailability(1, 0);
  EXPECT_EQ(e.ResourceBound(), 12);
  // No work: no bound.
  Build(e, {2, 2}, {}, {4}, {{0}, {0}});
  e.Prepare();
  EXPECT_EQ(e.capacityLowerBound, 0);
}

TEST(RcpspWindows, MultiModePreparationUsesShortestAndLongestModes) {
  CRCPSP e;
  // Activity 1: modes (2; 4 of R1) and (5; 1 of R1); activity 2: (3; 2).
  BuildMulti(e, {{{2, {4, 3}}, {5, {1, 1}}}, {{3, {2, 5}}}}, {{1, 2}}, {4, 9}, 1);
  e.Prepare();
  EXPECT_EQ(e.lowerBound, 5);
  EXPECT_EQ(e.totalDuration, 8);
  EXPECT_EQ(e.selectedModes[1], 1);
  EXPECT_EQ(e.Duration(1), 2);
  // Minimal work over the modes: min(2*4, 5*1) = 5; maximal requests only
  // for the renewable resource.
  EXPECT_EQ(Values(e.minimalWork.Row(1)), (V{5}));
  EXPECT_EQ(Values(e.maximalRequests), (V{4, 0}));
  EXPECT_EQ(e.capacityLowerBound, 3);  // (5 + 6) / 4 rounded up
  EXPECT_EQ(e.incompatibleSets.Count(), 0);
  EXPECT_EQ(Values(e.latestStarts), (V{3, 3, 5, 8}));
}

TEST(RcpspWindows, LoadedInstancesExtremeValuesSaturateInsteadOfOverflowing) {
  CRCPSP e;
  Build(e, {2000000000, 2000000000, 2000000000}, {{1, 2}, {2, 3}}, {1}, {{2000000000}, {1}, {1}});
  e.Prepare();
  EXPECT_EQ(e.totalDuration, 2147483647);
  EXPECT_EQ(e.criticalPathLength, 2147483647);
  EXPECT_EQ(e.capacityLowerBound, 2147483647);
  e.OrderStrength();
  e.NetworkIndicators();
  EXPECT_GE(e.ResourceStrength(true), 0.0);
}

// A plain fixpoint of the window rules, for the propagation comparison.
void ReferenceWindows(const CRCPSP& e, V& E, V& L) {
  const int last = e.Activities() + 1;
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i <= last; i++)
      for (int s : SuccessorsOf(e, i)) {
        if (E[s] < E[i] + e.Duration(i)) E[s] = E[i] + e.Duration(i), changed = true;
        if (L[s] - e.Duration(i) < L[i]) L[i] = L[s] - e.Duration(i), changed = true;
      }
  }
}

TEST(RcpspWindows, PropagationMatchesAPlainFixpoint) {
  TRandom random(3);
  for (int round = 0; round < 80; round++) {
    const int n = 2 + random.Below(14);
    std::vector<int> durations(n);
    for (int& d : durations) d = random.Below(6);
    CRCPSP e;
    Build(e, durations, RandomArcs(random, n, 25));
    e.Prepare();
    TVector<int> E = e.earliestStarts, L = e.latestStarts;
    V refE = Values(E), refL = Values(L);
    int a = random.Below(n + 2);
    int result;
    if (round % 2 == 0) {
      // Tighten one window, then propagate it.
      E[a] += random.Below(5);
      L[a] -= random.Below(5);
      refE[a] = E[a];
      refL[a] = L[a];
      result = e.PropagateWindows(E, L, a, -1, 0);
    } else {
      // A new lag between two activities.
      int b = random.Below(n + 2), g = random.Below(4);
      result = e.PropagateWindows(E, L, a, b, g);
      if (refE[b] < refE[a] + e.Duration(a) + g) refE[b] = refE[a] + e.Duration(a) + g;
      if (refL[b] - g - e.Duration(a) < refL[a]) refL[a] = refL[b] - g - e.Duration(a);
    }
    ReferenceWindows(e, refE, refL);
    EXPECT_EQ(Values(E), refE) << round;
    EXPECT_EQ(Values(L), refL) << round;
    bool empty = false;
    for (int i = 0; i < static_cast<int>(refE.size()); i++) empty = empty || refL[i] < refE[i];
    // The result reports an empty window among the activities visited; a
    // visit reaches every activity whose window changed.
    if (result == 1) {
      EXPECT_TRUE(empty) << round;
    }
  }
}

TEST(RcpspWindows, PropagationReportsAnEmptyWindow) {
  CRCPSP e;
  Build(e, {2, 3}, {{1, 2}});
  e.Prepare();  // windows without slack
  TVector<int> E = e.earliestStarts, L = e.latestStarts;
  E[1] = 1;
  EXPECT_EQ(e.PropagateWindows(E, L, 1, -1, 0), 1);
  EXPECT_EQ(E[2], 3);
  EXPECT_EQ(E[3], 6);
  TVector<int> E2 = e.earliestStarts, L2 = e.latestStarts;
  EXPECT_EQ(e.PropagateWindows(E2, L2, 1, 2, 0), 0);  // the existing arc
  EXPECT_EQ(Values(E2), Values(e.earliestStarts));
  EXPECT_EQ(e.PropagateWindows(E2, L2, 99, -1, 0), 0);
}

// Reachability by depth-first search.
V Reach(const CRCPSP& e, int from, bool forward) {
  std::vector<bool> seen(e.Activities() + 2, false);
  std::function<void(int)> visit = [&](int i) {
    for (int j : forward ? SuccessorsOf(e, i) : PredecessorsOf(e, i))
      if (!seen[j]) seen[j] = true, visit(j);
  };
  visit(from);
  V out;
  for (int j = 0; j < static_cast<int>(seen.size()); j++)
    if (seen[j]) out.push_back(j);
  return out;
}

TEST(RcpspWindows, ClosureParallelAndIncompatibleSetsMatchAReference) {
  TRandom random(5);
  for (int round = 0; round < 60; round++) {
    const int n = 1 + random.Below(70), R = 1 + random.Below(3);
    std::vector<int> durations(n, 1), capacities(R);
    std::vector<std::vector<int>> requests(n, std::vector<int>(R));
    for (int r = 0; r < R; r++) capacities[r] = 4 + random.Below(6);
    for (auto& row : requests)
      for (int& q : row) q = random.Below(7);
    CRCPSP e;
    Build(e, durations, RandomArcs(random, n, 1 + random.Below(20)), capacities, requests);
    TSetOfSets<int> after, before;
    e.TransitiveClosure(&after, &before);
    ASSERT_EQ(after.Count(), n + 2);
    TSetOfSets<int> parallel, incompatible;
    e.ComputeParallelSets(parallel, &incompatible);
    for (int i = 0; i <= n + 1; i++) {
      V down = Reach(e, i, true), up = Reach(e, i, false);
      EXPECT_EQ(Values(after.Row(i)), down) << round << " " << i;
      EXPECT_EQ(Values(before.Row(i)), up) << round << " " << i;
      V free, clash;
      for (int j = 0; j <= n + 1; j++) {
        if (j == i || std::binary_search(down.begin(), down.end(), j) || std::binary_search(up.begin(), up.end(), j))
          continue;
        bool conflict = false;
        for (int r = 1; r <= R; r++) conflict = conflict || e.Availability(r) < e.Request(i, r) + e.Request(j, r);
        (conflict ? clash : free).push_back(j);
      }
      EXPECT_EQ(Values(parallel.Row(i)), free) << round << " " << i;
      EXPECT_EQ(Values(incompatible.Row(i)), clash) << round << " " << i;
    }
    TSetOfSets<int> plain;
    e.ComputeParallelSets(plain, nullptr);
    for (int i = 0; i <= n + 1; i++) {
      V all = Values(parallel.Row(i));
      all.insert(all.end(), incompatible.Row(i)->items, incompatible.Row(i)->items + incompatible.Row(i)->count);
      std::sort(all.begin(), all.end());
      EXPECT_EQ(Values(plain.Row(i)), all);
    }
  }
}

TEST(RcpspWindows, IncompatiblePairsAreCountedTwice) {
  CRCPSP e;
  Build(e, {1, 1, 1}, {}, {5}, {{3}, {3}, {1}});
  e.Prepare();
  EXPECT_EQ(Values(e.incompatibleSets.Row(1)), (V{2}));
  EXPECT_EQ(Values(e.incompatibleSets.Row(2)), (V{1}));
  EXPECT_EQ(Values(e.parallelSets.Row(1)), (V{3}));
  EXPECT_EQ(e.Indicator(7), 2);
}
