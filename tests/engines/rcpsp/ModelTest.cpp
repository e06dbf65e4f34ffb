// The instance model: activities, precedences, resources, modes and the
// removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

TEST(RcpspModel, SetActivitiesLinksEveryActivityToTheDummies) {
  CRCPSP e;
  e.SetActivities(2);
  EXPECT_EQ(e.Activities(), 2);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1, 2}));
  EXPECT_EQ(PredecessorsOf(e, 3), (V{1, 2}));
  EXPECT_EQ(PredecessorsOf(e, 1), (V{0}));
  EXPECT_EQ(SuccessorsOf(e, 2), (V{3}));
  // The new arc replaces two dummy links, source to 2 and 1 to the sink. A real activity is linked
  // to a dummy only while it has no real neighbour on that side.
  e.AddPrecedence(1, 2);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1}));
  EXPECT_EQ(PredecessorsOf(e, 3), (V{2}));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(PredecessorsOf(e, 2), (V{1}));
  EXPECT_EQ(e.PredecessorCount(2), 1);
  EXPECT_EQ(e.Predecessor(2, 1), 1);
  // Positions count from 1, and one past the end gives 0. As 0 is also the number of the source,
  // use PredecessorCount to tell the two apart.
  EXPECT_EQ(e.Predecessor(2, 2), 0);

  e.SetActivities(0);
  EXPECT_EQ(e.Activities(), 0);
  // With no activities even the rows of the dummies are gone.
  EXPECT_EQ(e.successors.Count(), 0);
  EXPECT_EQ(e.predecessors.Count(), 0);
}

TEST(RcpspModel, ArcsThatAreNotForwardBetweenRealActivitiesChangeNothing) {
  CRCPSP e;
  e.SetActivities(3);
  // In turn: backwards, from the source, to the sink (4 = n + 1), to itself, from a negative
  // number and to one beyond the sink. Each must leave the dummy links as they were, since the
  // model keeps those itself.
  for (auto arc : std::vector<std::pair<int, int>>{{3, 2}, {0, 2}, {2, 4}, {2, 2}, {-1, 2}, {1, 9}}) {
    e.AddPrecedence(arc.first, arc.second);
    for (int a = 1; a <= 3; a++) {
      EXPECT_EQ(PredecessorsOf(e, a), (V{0})) << arc.first << "->" << arc.second;
      EXPECT_EQ(SuccessorsOf(e, a), (V{4}));
    }
  }
  // The same arc twice is listed twice.
  e.AddPrecedence(1, 3);
  e.AddPrecedence(1, 3);
  EXPECT_EQ(SuccessorsOf(e, 1), (V{3, 3}));
  EXPECT_EQ(PredecessorsOf(e, 3), (V{1, 1}));
}

TEST(RcpspModel, GettersAnswerZeroAndSettersIgnoreOutOfRange) {
  CRCPSP e;
  Build(e, {2, 3}, {}, {5}, {{1}, {2}});
  EXPECT_EQ(e.Duration(0), 0);
  EXPECT_EQ(e.Duration(3), 0);
  EXPECT_EQ(e.Duration(-1), 0);
  // 0 and 3 are the dummies of this two-activity project, and their durations stay 0.
  e.SetDuration(0, 7);
  e.SetDuration(3, 7);
  e.SetDuration(1, 4);
  EXPECT_EQ(e.Duration(0), 0);
  EXPECT_EQ(e.Duration(3), 0);
  EXPECT_EQ(e.Duration(1), 4);
  EXPECT_EQ(e.Availability(0), 0);
  EXPECT_EQ(e.Availability(2), 0);
  // Setting an availability beyond the last resource does not add one; only SetResources changes
  // the count.
  e.SetAvailability(2, 9);
  EXPECT_EQ(e.Resources(), 1);
  EXPECT_EQ(e.Request(0, 1), 0);
  EXPECT_EQ(e.Request(1, 2), 0);
  // Activity 3 is the sink, and resources are numbered from 1, so both calls are ignored.
  e.SetRequest(3, 1, 8);
  e.SetRequest(1, 0, 8);
  EXPECT_EQ(e.Request(2, 1), 2);
  EXPECT_EQ(e.PredecessorCount(4), 0);
  EXPECT_EQ(e.Predecessor(-1, 1), 0);
  EXPECT_EQ(e.ModeCount(1), 1);  // single-mode
  EXPECT_EQ(e.ModeCount(5), 0);
  EXPECT_EQ(e.RenewableResources(), 1);
  e.SetRenewableResources(0);  // single-mode: ignored
  EXPECT_EQ(e.RenewableResources(), 1);
  e.SetResources(-1);
  EXPECT_EQ(e.Resources(), 1);
  EXPECT_EQ(e.LastFinish(9), 0);
}

// A row holds all modes of resource 1, then all modes of resource 2. Mode m of resource r is at (r
// - 1) * modes + m - 1, so with 3 modes resource 2, mode 3 is at 1 * 3 + 2 = 5, the value 203.
TEST(RcpspModel, ModeRowsAreResourceMajor) {
  CRCPSP e;
  e.SetActivities(1);
  e.SetResources(2);
  e.SetMultiMode(1);
  // In multi-mode every resource counts as renewable until told otherwise, and an activity has no
  // modes until SetModeCount, which sizes its row to 2 resources x 3 modes = 6. Set the resources
  // and the mode count before the values.
  EXPECT_EQ(e.RenewableResources(), 2);
  EXPECT_EQ(e.ModeCount(1), 0);
  e.SetModeCount(1, 3);
  EXPECT_EQ(e.ModeCount(1), 3);
  EXPECT_EQ(e.modeRequests.RowCount(1), 6);
  for (int m = 1; m <= 3; m++) {
    e.SetModeDuration(1, m, 10 * m);
    // The value spells out its resource and mode, so a misplaced entry shows at once in the row
    // below.
    for (int r = 1; r <= 2; r++) e.SetModeRequest(1, r, m, 100 * r + m);
  }
  EXPECT_EQ(Values(e.modeRequests.Row(1)), (V{101, 102, 103, 201, 202, 203}));
  EXPECT_EQ(e.ModeRequest(1, 2, 3), 203);
  EXPECT_EQ(e.ModeRequest(1, 3, 1), 0);
  EXPECT_EQ(e.ModeDuration(1, 4), 0);
  e.SelectMode(1, 2);
  EXPECT_EQ(e.selectedModes[1], 2);
  // Selecting a mode makes its duration and requests the ones the single-mode getters answer with.
  EXPECT_EQ(e.Duration(1), 20);
  EXPECT_EQ(e.Request(1, 1), 102);
  EXPECT_EQ(e.Request(1, 2), 202);
  EXPECT_EQ(e.MaxRequest(1, 2), 203);
  EXPECT_EQ(e.MinRequest(1, 1), 101);
  e.SetRenewableResources(1);
  EXPECT_EQ(e.RenewableResources(), 1);
  e.SetRenewableResources(3);  // beyond R: ignored
  EXPECT_EQ(e.RenewableResources(), 1);
}

TEST(RcpspModel, ShortestAndLongestModesPreferTheHighestNumberOnTies) {
  CRCPSP e;
  BuildMulti(e, {{{3, {1}}, {3, {2}}, {5, {3}}}, {{4, {1}}, {2, {2}}, {4, {3}}}}, {}, {9}, 1);
  e.SelectShortestModes();
  // Activity 1 has durations 3, 3, 5: modes 1 and 2 tie for the shortest, and 2 wins.
  EXPECT_EQ(e.selectedModes[1], 2);
  EXPECT_EQ(e.selectedModes[2], 2);
  EXPECT_EQ(e.Request(1, 1), 2);
  e.SelectLongestModes();
  EXPECT_EQ(e.selectedModes[1], 3);
  // Activity 2 has durations 4, 2, 4: modes 1 and 3 tie for the longest, and 3 wins.
  EXPECT_EQ(e.selectedModes[2], 3);
  EXPECT_EQ(e.Duration(2), 4);
}

TEST(RcpspModel, RemovingTheMiddleOfAChainRenumbersTheRest) {
  CRCPSP e;
  Build(e, {2, 3, 4}, {{1, 2}, {2, 3}}, {5}, {{1}, {2}, {3}});
  e.RemoveActivity(2);
  EXPECT_EQ(e.Activities(), 2);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1}));
  // The arcs 1 -> 2 and 2 -> 3 are joined into 1 -> 3, and the old 3 then becomes 2, so the order
  // of the remaining activities survives.
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(PredecessorsOf(e, 2), (V{1}));
  EXPECT_EQ(SuccessorsOf(e, 2), (V{3}));
  EXPECT_EQ(PredecessorsOf(e, 3), (V{2}));
  EXPECT_EQ(e.Duration(2), 4);
  EXPECT_EQ(e.Request(2, 1), 3);
}

TEST(RcpspModel, RemovingTheFirstOfAChainKeepsTheNextLinkedToTheSource) {
  CRCPSP e;
  Build(e, {2, 3, 4}, {{1, 2}, {2, 3}});
  e.RemoveActivity(1);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1}));
  EXPECT_EQ(PredecessorsOf(e, 1), (V{0}));
  // Numbers have shifted after the first removal: this 2 is the original 3. The original 2 is left
  // alone, between source and sink.
  e.RemoveActivity(2);
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(PredecessorsOf(e, 2), (V{1}));
}

// The removal compared with a plain arc-set model on random networks:
// rows as sets, the dummy links and the topological numbering.
TEST(RcpspModel, RandomRemovalsMatchAReferenceGraph) {
  TRandom random(7);
  for (int round = 0; round < 60; round++) {
    int n = 2 + random.Below(12);
    auto arcs = RandomArcs(random, n, 25);
    CRCPSP e;
    std::vector<int> durations(n);
    // Each duration equals the activity's original number, which makes it a tag that survives the
    // renumbering.
    for (int i = 0; i < n; i++) durations[i] = i + 1;
    Build(e, durations, arcs);
    std::set<std::pair<int, int>> reference(arcs.begin(), arcs.end());
    std::vector<int> names(n + 1);
    for (int i = 1; i <= n; i++) names[i] = i;  // original number of each activity
    for (int removals = random.Below(n); removals > 0; removals--) {
      int i = 1 + random.Below(n);
      e.RemoveActivity(i);
      std::set<std::pair<int, int>> next;
      for (auto arc : reference)
        if (arc.first != i && arc.second != i) next.insert(arc);
      // Every predecessor of i is joined to every successor of i, so what was ordered through i
      // stays ordered. The set swallows arcs that already exist.
      for (auto in : reference)
        if (in.second == i)
          for (auto out : reference)
            if (out.first == i) next.insert({in.first, out.second});
      reference.clear();
      // A comparison counts as 0 or 1, so numbers above i drop by one: with i = 3, 5 -> 6 becomes
      // 4 -> 5 and 1 -> 2 stays. This must come after the joining, which still uses the old
      // numbers.
      for (auto arc : next) reference.insert({arc.first - (arc.first > i), arc.second - (arc.second > i)});
      // Entry 0 is a filler, so offset i is activity i.
      names.erase(names.begin() + i);
      n--;
    }
    ASSERT_EQ(e.Activities(), n);
    for (int a = 1; a <= n; a++) {
      EXPECT_EQ(e.Duration(a), names[a]);
      // Sets are compared because neither the order within a row nor a repeated arc matters here.
      std::set<int> out, in;
      for (int s : SuccessorsOf(e, a)) out.insert(s);
      for (int p : PredecessorsOf(e, a)) in.insert(p);
      std::set<int> wantOut, wantIn;
      for (auto arc : reference) {
        if (arc.first == a) wantOut.insert(arc.second);
        if (arc.second == a) wantIn.insert(arc.first);
      }
      // An activity without a real successor must list the sink n + 1, and one without a real
      // predecessor the source 0.
      if (wantOut.empty()) wantOut.insert(n + 1);
      if (wantIn.empty()) wantIn.insert(0);
      EXPECT_EQ(out, wantOut) << "round " << round << " activity " << a;
      EXPECT_EQ(in, wantIn) << "round " << round << " activity " << a;
      // Every arc still runs to a higher number, so a pass in number order meets predecessors
      // first.
      for (int s : SuccessorsOf(e, a)) EXPECT_GT(s, a);
    }
    std::set<int> sources, sinks;
    for (int s : SuccessorsOf(e, 0)) sources.insert(s);
    for (int p : PredecessorsOf(e, n + 1)) sinks.insert(p);
    for (int a = 1; a <= n; a++) {
      // The dummy rows must agree with the activities' own rows: the source lists a exactly when 0
      // is its sole predecessor, and likewise for the sink.
      EXPECT_EQ(sources.count(a) == 1, PredecessorsOf(e, a) == V{0});
      EXPECT_EQ(sinks.count(a) == 1, SuccessorsOf(e, a) == V{n + 1});
    }
  }
}

TEST(RcpspModel, RemoveModeShiftsLaterModesAndKeepsTheSelection) {
  CRCPSP e;
  BuildMulti(e, {{{1, {11, 21}}, {2, {12, 22}}, {3, {13, 23}}}}, {}, {30, 30}, 2);
  e.SelectMode(1, 3);
  e.RemoveMode(1, 2);
  EXPECT_EQ(e.ModeCount(1), 2);
  EXPECT_EQ(Values(e.modeDurations.Row(1)), (V{1, 3}));
  // One entry leaves each resource's block: 11, 12, 13, 21, 22, 23 loses 12 and 22.
  EXPECT_EQ(Values(e.modeRequests.Row(1)), (V{11, 13, 21, 23}));
  EXPECT_EQ(e.selectedModes[1], 2);  // still the mode of duration 3
  EXPECT_EQ(e.ModeDuration(1, e.selectedModes[1]), e.Duration(1));
  e.RemoveMode(1, 2);  // the selected one: mode 1 takes over
  EXPECT_EQ(e.selectedModes[1], 1);
  EXPECT_EQ(e.Duration(1), 1);
  EXPECT_EQ(e.Request(1, 2), 21);
  // There is no mode 5, so nothing is removed.
  e.RemoveMode(1, 5);
  EXPECT_EQ(e.ModeCount(1), 1);
}

TEST(RcpspModel, RemoveResourceTakesItsColumnEverywhere) {
  CRCPSP e;
  Build(e, {1, 2}, {}, {5, 6, 7}, {{1, 2, 3}, {4, 5, 6}});
  e.RemoveResource(2);
  EXPECT_EQ(e.Resources(), 2);
  EXPECT_EQ(e.Availability(2), 7);
  EXPECT_EQ(e.Request(1, 2), 3);
  EXPECT_EQ(e.Request(2, 1), 4);
  // The per-resource maxima shrink too; any array indexed by resource must lose its entry in the
  // same step.
  EXPECT_EQ(e.maximalRequests.count, 2);
  e.RemoveResource(0);
  e.RemoveResource(3);
  EXPECT_EQ(e.Resources(), 2);

  CRCPSP m;
  BuildMulti(m, {{{1, {1, 2, 3}}, {2, {4, 5, 6}}}}, {}, {9, 9, 9}, 2);
  m.RemoveResource(1);
  EXPECT_EQ(m.Resources(), 2);
  // Removing a renewable resource lowers the renewable count from 2 to 1, so the old resource 3,
  // now number 2, remains non-renewable.
  EXPECT_EQ(m.RenewableResources(), 1);
  // The row was 1, 4, 2, 5, 3, 6, and the whole first block of two modes goes.
  EXPECT_EQ(Values(m.modeRequests.Row(1)), (V{2, 5, 3, 6}));
  EXPECT_EQ(m.ModeRequest(1, 2, 2), 6);
  m.RemoveResource(2);  // non-renewable
  EXPECT_EQ(m.RenewableResources(), 1);
  EXPECT_EQ(Values(m.modeRequests.Row(1)), (V{2, 5}));
}
