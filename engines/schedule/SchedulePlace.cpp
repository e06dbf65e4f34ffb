// CSchedule: Place with its special codes, and Unplace.  Both touch only
// the instants and resources of the activity they move; the windows are
// tightened by propagation and never widened (callers keep clones).
#include <cstdio>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

// Keeps windows already tightened for this schedule. If either one is shorter than n + 2, both are
// reloaded from the instance, and indexes it has no value for get 0.
void CSchedule::EnsureWindows() {
  const int size = Activities() + 2;
  if (windowEarliest.count >= size && windowLatest.count >= size) return;
  windowEarliest = instance->earliestStarts;
  windowLatest = instance->latestStarts;
  for (int i = windowEarliest.count; i < size; i++) windowEarliest[i] = 0;
  for (int i = windowLatest.count; i < size; i++) windowLatest[i] = 0;
}

// Pins a to the single instant t and propagates that. True means failure: Place then sets the
// bound to upperBound and neither evaluates nor records.
bool CSchedule::FixWindow(int a, int t) {
  windowLatest[a] = t;
  windowEarliest[a] = t;
  return instance->PropagateWindows(windowEarliest, windowLatest, a, -1, 0) != 0;
}

void CSchedule::Evaluate() {
  makespanBound = instance->LowerBoundCascade(static_cast<int>(instance->Parameter(5)), windowEarliest, windowLatest,
                                              starts);
}

void CSchedule::RecordIfBetter() {
  // With n = 3 the indexes run 0..4, so placedCount must be exactly 5. A start equal to upperBound
  // records nothing.
  const int last = Activities() + 1;
  // Only a schedule that holds a start for the sink is complete, however
  // often its activities were placed.
  if (placedCount == last + 1 && StartTime(last) >= 0 && StartTime(last) < instance->upperBound)
    instance->RecordBest(this);
}

void CSchedule::Place(int a, int t, bool u, int m, int b) {
  if (instance == nullptr) return;
  const int n = Activities();
  const int last = n + 1;
  if (n < 1) return;
  if (a < 0 || a > last || t < 0) {
    if (a == -1) {
      EnsureWindows();
      // Code -1 sweeps the activities at instant t. An unplaced one has its earliest start raised
      // to m: with m = 6, a 3 becomes 6 and an 8 stays.
      for (int i = 0; i <= last; i++) {
        const int s = StartTime(i);
        if (s >= 0 && s == t && windowLatest[i] != t) {
          windowEarliest[i] = t;
          if (instance->PropagateWindows(windowEarliest, windowLatest, i, -1, 0)) makespanBound = instance->upperBound;
        } else if (s < 0 && m >= 0 && windowEarliest[i] < m) {
          windowEarliest[i] = m;
          if (instance->PropagateWindows(windowEarliest, windowLatest, i, -1, 0)) makespanBound = instance->upperBound;
        }
      }
      // A b of 0 or more is taken as the bound. Otherwise the cascade runs only below upperBound,
      // so it does not overwrite the mark of a failed propagation.
      if (b >= 0)
        makespanBound = b;
      else if (makespanBound < instance->upperBound)
        Evaluate();
    } else if (a == -2) {
      std::fputs("\nERROR: use CScheduleMU class instead.", stdout);
    } else if (a == -3) {
      // Code -3 pins the window of the last placed activity again; starts, counts and bookings
      // stay.
      const int l = lastPlaced;
      if (l < 0 || l > last || t < 0) return;
      EnsureWindows();
      if (FixWindow(l, t)) {
        makespanBound = instance->upperBound;
        return;
      }
      Evaluate();
      RecordIfBetter();
    }
    return;
  }

  if (u && a == 0 && t == 0) {
    // Activity 0 at instant 0 begins a new schedule, so tightening left from an earlier one is
    // dropped.
    windowEarliest = instance->earliestStarts;
    windowLatest = instance->latestStarts;
    EnsureWindows();
    makespanBound = windowEarliest[last];
  }
  placedCount++;
  starts[a] = t;
  lastPlaced = a;
  placedSet->Set(a);
  Book(a, t, -1);
  if (u) {
    EnsureWindows();
    if (FixWindow(a, t)) {
      makespanBound = instance->upperBound;
      return;
    }
    Evaluate();
  }
  RecordIfBetter();
}

// t must be the instant a was placed at, because the booking is reversed there. Windows, bound and
// lastPlaced are not restored.
void CSchedule::Unplace(int a, int t, bool multiMode) {
  if (instance != nullptr && a >= 0 && a <= Activities() + 1) {
    placedCount--;
    starts[a] = -1;
    placedSet->Reset(a);
    Book(a, t, +1);
  }
  if (multiMode) std::fputs("\nERROR: should be used CScheduleMU", stdout);
}
