// Every bound routine, probe and cascade type against the exact optimum
// of many tiny random instances (4 to 7 activities, found by enumerating
// every precedence-feasible order through the serial scheme), at the root,
// with windows just wide enough for the optimum, and on partial schedules
// of an optimal and of an arbitrary feasible schedule.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BoundsTestSupport.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
using boundstest::TRandom;

// Fewer instances under the sanitizers, which slow the enumeration most.
#if defined(__SANITIZE_ADDRESS__)
const int kInstances = 100;
#else
const int kInstances = 400;
#endif

std::string Describe(const CRCPSP& e) {
  std::ostringstream out;
  out << "N=" << e.Activities() << " R=" << e.Resources() << " caps";
  for (int r = 1; r <= e.Resources(); r++) out << ' ' << e.Availability(r);
  for (int a = 1; a <= e.Activities(); a++) {
    out << " | " << a << ": d" << e.Duration(a) << " q";
    for (int r = 1; r <= e.Resources(); r++) out << ' ' << e.Request(a, r);
    out << " ->";
    const TVector<int>* row = e.successors.Row(a);
    for (int q = 0; row != nullptr && q < row->count; q++) out << ' ' << row->items[q];
  }
  return out.str();
}

// Every bound the engine has on windows E, L and starts S must lie in
// [floor, ceiling]; what names the situation.
void CheckEvery(CRCPSP& e, const TVector<int>& E, const TVector<int>& L, const TVector<int>& S, int floor,
                int ceiling, const std::string& what) {
  const int last = e.Activities() + 1;
  auto check = [&](const char* name, int value) {
    EXPECT_LE(value, ceiling) << name << " " << what << "\n" << Describe(e);
    EXPECT_GE(value, floor) << name << " " << what << "\n" << Describe(e);
  };
  check("R1", e.R1(&E));
  for (int v = 3; v <= 5; v++) {
    check("R2", e.R2(E, L, v));
    check("R4", e.R4(E, L, v));
  }
  check("R3 v3", e.R3(E, L, 3));
  check("R3 v4", e.R3(E, L, 4));
  check("R5 v4", e.R5(E, L, 4));
  check("R5 v5", e.R5(E, L, 5));
  check("MaxOfBounds", e.MaxOfBounds(E, L));
  auto probe = [&e](int p, TVector<int>& e1, TVector<int>& l1) {
    return p == 0 ? e.P1(e1, l1) : p == 1 ? e.P2(e1, l1) : p == 2 ? e.P3(e1, l1) : e.P4(e1, l1);
  };
  for (int p = 0; p < 4; p++) {
    TVector<int> working(E);
    for (int guard = 0; guard < 1000; guard++) {
      TVector<int> e1(working), l1(L);
      const int answer = probe(p, e1, l1);
      if (answer <= 0) break;
      working[last] += answer;
    }
    check(("P" + std::to_string(p + 1)).c_str(), working[last]);
  }
  for (int type = 0; type <= 9; type++) {
    TVector<int> e1(E), l1(L), s1(S);
    check(("cascade " + std::to_string(type)).c_str(), e.LowerBoundCascade(type, e1, l1, s1));
  }
}

// The root windows of the instance (a schedule holding activity 0).
void CheckRoot(CRCPSP& e, int optimum, const std::string& what) {
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  CheckEvery(e, s.windowEarliest, s.windowLatest, s.starts, e.criticalPathLength, optimum, what);
  for (int type = 0; type <= 9; type++) {
    const int root = e.RootBound(type);
    EXPECT_LE(root, optimum) << "RootBound " << type << " " << what << "\n" << Describe(e);
    EXPECT_GE(root, e.criticalPathLength) << "RootBound " << type << " " << what;
  }
}

// Partial schedules: the first count activities of a schedule of
// makespan ceiling, by start.
void CheckPartial(CRCPSP& e, const std::vector<int>& starts, int ceiling, const std::string& what) {
  for (int count : {1, e.Activities() / 2, e.Activities() - 1}) {
    CSchedule s(&e, false);
    boundstest::PlacePrefix(s, starts, count);
    EXPECT_LE(s.makespanBound, ceiling) << what;
    CheckEvery(e, s.windowEarliest, s.windowLatest, s.starts, 0, ceiling,
               what + " prefix " + std::to_string(count));
  }
}

TEST(BoundsBruteForce, SingleModeRoutinesNeverExceedTheOptimum) {
  for (int seed = 1; seed <= kInstances; seed++) {
    CRCPSP e;
    TRandom rng(seed);
    boundstest::RandomSingleMode(e, rng);
    std::vector<int> best;
    const int optimum = boundstest::Optimum(e, &best);
    ASSERT_GE(optimum, e.criticalPathLength);
    const std::string what = "seed " + std::to_string(seed) + " optimum " + std::to_string(optimum);
    CheckRoot(e, optimum, what);
    CheckPartial(e, best, optimum, what + " optimal");
    // An arbitrary feasible schedule: activities in number order.
    std::vector<int> list;
    for (int a = 1; a <= e.Activities(); a++) list.push_back(a);
    const std::vector<int> some = boundstest::SerialSchedule(e, list);
    CheckPartial(e, some, some.back(), what + " serial");
    // Windows that just admit the optimum: nothing may prove it impossible.
    e.SetUpperBound(optimum + 1);
    CheckRoot(e, optimum, what + " tight");
    CheckPartial(e, best, optimum, what + " tight optimal");
  }
}

// A random multi-mode instance with two modes per activity and a
// non-renewable resource; the optimum over every feasible mode choice.
TEST(BoundsBruteForce, MultiModeRoutinesNeverExceedTheOptimum) {
  for (int seed = 1; seed <= kInstances * 3 / 8; seed++) {
    TRandom rng(1000 + seed);
    CRCPSP e;
    boundstest::RandomMultiMode(e, rng);
    const int optimum = boundstest::MultiModeOptimum(e);
    e.SelectShortestModes();
    ASSERT_GT(optimum, 0);
    CheckRoot(e, optimum, "multi-mode seed " + std::to_string(seed) + " optimum " + std::to_string(optimum));
  }
}

}  // namespace
