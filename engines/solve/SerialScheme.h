// TSerialScheme: schedules of a TBoundModel from activity lists and mode
// choices, for the upper-bound heuristics of the solver.
//
// Methods:
//  - the serial schedule generation scheme (Kelley 1963; Kolisch 1996):
//    the activities of a precedence-feasible list, each at the earliest
//    instant its predecessors and the renewable resources allow;
//  - forward-backward improvement, also called double justification (Li
//    and Willis 1992; Valls, Ballestin and Quintanilla 2005): the
//    schedule right-justified by decreasing finish, then left-justified
//    by increasing start, while it gets shorter.  Neither pass lengthens
//    the schedule.
//
// The renewable resources are booked on a time-indexed profile of free
// capacity (one row per resource, model.horizon plus the longest duration
// instants); a pass clears only the instants it booked.
//
// Contract:
//  - Usable() is false when the profile would exceed kMaxCells cells; the
//    scheme must not be used then.
//  - Lists hold every activity 0 .. n+1 once, in an order that keeps every
//    arc forward; modes hold a global mode of the model per activity.  The
//    starts written keep every precedence and renewable capacity (not the
//    stocks: the caller chooses the modes).
//  - Not thread-safe; one scheme per thread.
#ifndef ORVANEL_SERIALSCHEME_H
#define ORVANEL_SERIALSCHEME_H

#include <vector>

#include "bounds/BoundModel.h"

class TSerialScheme {
 public:
  static constexpr long long kMaxCells = 1LL << 25;

  explicit TSerialScheme(const TBoundModel& model);

  bool Usable() const { return usable; }
  // The serial scheme over list; starts of every activity, the makespan.
  long long Forward(const std::vector<int>& list, const std::vector<int>& modes, std::vector<int>& start);
  // Forward-backward improvement of a schedule in place (at most rounds
  // rounds); answers the new makespan.  list receives the activities in
  // the order of the final starts (a list whose serial schedule is no
  // longer).
  long long Justify(const std::vector<int>& modes, std::vector<int>& start, long long makespan,
                    std::vector<int>& list, int rounds = 4);

 private:
  const TBoundModel& model;
  bool usable = false;
  int span = 0;                    // instants per profile row
  std::vector<int> freeCapacity;   // resource k at k * span + t
  long long touched = 0;           // instants below it may be booked
  std::vector<int> order, backStart;

  void Clear();
  // The latest instant of [t, t + d) at which mode m does not fit, -1 when
  // it fits everywhere there.
  long long LatestConflict(int m, long long t) const;
  // The earliest such instant, -1 when none.
  long long EarliestConflict(int m, long long t) const;
  void Book(int m, long long t);
  // Right-justified schedule ending by end, activities by decreasing
  // finish of start; shifted to begin at 0.  Answers its makespan.
  long long Backward(const std::vector<int>& modes, const std::vector<int>& start, long long end,
                     std::vector<int>& late);
};

#endif
