// CSchedule: a partial or complete schedule of one single-mode project
// instance: a start instant per activity, the remaining capacity of every
// resource at every instant, and the schedule's own time windows with a
// lower bound on the makespan of any completion.
//
// Two kinds of callers: the solution verification places the activities
// of a submitted solution through CheckAndPlace, which tests time window,
// precedences and resources and prints the first violation; the bounding
// code places and removes activities freely with Place / Unplace /
// PlaceEarliest and reads makespanBound.
//
// Contract:
//  - Activities 0 .. N+1 of the instance; the dummies 0 and N+1 have
//    duration 0 and no request whatever the instance holds for them.
//    Resources 1 .. R are all treated as renewable.  Messages print
//    activities as index + 1.
//  - The instance is not owned and must outlive the schedule.  A null
//    instance gives a schedule on which every operation does nothing.
//  - Place tests no feasibility; placement and removal are incremental
//    (only the activity's own instants and resources are touched).
//  - The profile of resource r holds availability minus the requests of
//    the placed activities at each instant; instants past the end of a
//    list read (and grow) as the full availability.  A list holds at most
//    ProfileLimit() instants (2^26 cells over all resources, at least 2^16
//    per resource): a hostile horizon cannot exhaust the memory, and
//    instants beyond the limit are not tracked.
//  - The windows exist once activity 0 was placed at instant 0 with
//    window update; a window-updating placement before that first copies
//    the instance's windows.
//  - Check messages, each starting with a line break and without a
//    trailing one, are appended to checkMessages, the text the caller
//    gives (a caller that shows them itself); without one they are not
//    written anywhere: the schedule never prints.
//
// Files: CSchedule.cpp     construction, Clone, Clear, StartTime, the
//                          placed set;
//        SchedulePlace.cpp Place with its special codes, Unplace;
//        ScheduleCheck.cpp CheckAndPlace, PlaceEarliest.
// The instance operations RecordBest, ListSchedule and Show live in
// BestSchedule.cpp and ScheduleListings.cpp of this folder.
#ifndef ORVANEL_CSCHEDULE_H
#define ORVANEL_CSCHEDULE_H

#include <cstdint>
#include <string>

#include "containers/TVector.h"

class CRCPSP;

// One bit per activity: activity i is bit (i mod 32) of word (i div 32).
class TPlacedSet {
 public:
  int bits = 0;                      // number of bits
  std::uint32_t* words = nullptr;    // owned, (bits - 1) / 32 + 1 words

  explicit TPlacedSet(int bits);
  ~TPlacedSet();
  TPlacedSet(const TPlacedSet&) = delete;
  TPlacedSet& operator=(const TPlacedSet&) = delete;

  int Words() const { return bits > 0 ? (bits - 1) / 32 + 1 : 1; }
  // Out-of-range bits read as clear and are never written.
  bool Get(int i) const;
  void Set(int i);
  void Reset(int i);
  void ResetAll();
  // Re-creates the set with n bits, all clear.
  void Resize(int n);
};

class CSchedule {
 public:
  // --- fields, in order -------------------------------------------------
  int makespanBound = 0;            // lower bound on any completion
  int placedCount = 0;              // placements minus removals
  TVector<TVector<int>*> profile;   // list r-1: free capacity per instant
  TVector<int> windowEarliest;      // the schedule's own windows
  TVector<int> windowLatest;
  TVector<int> starts;              // start per activity, -1 not placed
  CRCPSP* instance = nullptr;       // not owned
  TPlacedSet* placedSet = nullptr;  // owned
  std::string* checkMessages = nullptr;  // not owned; null: the messages go nowhere
  int lastPlaced = -1;              // the activity of this schedule's most recent placement

  // Creates the lists and a placed set of N+2 bits; runs Clear unless
  // skipClear is set (Clone copies instead).
  CSchedule(CRCPSP* instance, bool skipClear);
  CSchedule(const CSchedule&) = delete;
  CSchedule& operator=(const CSchedule&) = delete;

  // --- virtual operations, in slot order ---------------------------------
  virtual ~CSchedule();
  // A new schedule on the same instance with copies of every field; the
  // caller owns it.
  virtual CSchedule* Clone();
  // Nothing placed, full profiles of totalDuration instants, no windows,
  // makespanBound = the instance's lowerBound.
  virtual void Clear();
  // Normal case (0 <= activity <= N+1, instant >= 0): places the activity
  // and, with updateWindows, fixes its window, propagates, and sets
  // makespanBound by the lower-bound cascade.  Special codes: -1 re-tighten
  // the windows (minimumStart, bound), -2 multi-mode message, -3 re-fix the
  // last placed activity at instant.
  virtual void Place(int activity, int instant, bool updateWindows, int minimumStart, int bound);
  // Start of the activity; -1 when not placed or outside 0 .. N+1.
  virtual int StartTime(int activity);
  // Takes the activity out (it was placed at instant); the windows and
  // makespanBound are not restored.
  virtual void Unplace(int activity, int instant, bool multiMode);

  // --- non-virtual operations --------------------------------------------
  // Tests time window (the instance's), precedences and resources, in
  // this order; reports the first violation (checkMessages).  Returns the instant when all
  // pass (and, unless checkOnly, places the activity with window update),
  // -1 for a window, precedence or unplaced-predecessor failure, -(k+1)
  // for a resource failure at offset k (the latest conflicting one).
  int CheckAndPlace(int activity, int instant, bool checkOnly, bool firstInstantOnly);
  // Places the activity at the first instant of its window where the
  // resources allow it; returns that instant, or -1 when none is left.
  int PlaceEarliest(int activity, bool updateWindows);

  // Number of real activities of the instance (0 without one).
  int Activities() const;
  // The most instants a profile list holds.
  int ProfileLimit() const;

 private:
  // The free capacity of resource r (1-based) at instant h, counting
  // instants at or after the instance's upperBound as without capacity.
  int FreeBefore(int r, int h) const;
  // Free capacity of resource r at h with no horizon cut; instants past
  // the list read as the full availability.
  int Free(int r, int h) const;
  // Adds delta to the profile of every resource the activity requests
  // over its instants, growing lists with the full availability.
  void Book(int activity, int instant, int sign);
  // A check message: to checkMessages, when given.
  void CheckMessage(const char* text);
  // Copies the instance's windows when the schedule has none yet.
  void EnsureWindows();
  // Fixes activity a at t in the windows and propagates; true when a
  // window became empty.
  bool FixWindow(int a, int t);
  // makespanBound from the lower-bound cascade of the instance.
  void Evaluate();
  // Step 5 of a placement: hands a complete schedule that beats the
  // upper bound to the instance's RecordBest.
  void RecordIfBetter();
};

#endif
