// TListScheduler: feasible schedules of a TBoundModel by list scheduling,
// for the budgeted bound's upper bound.  When the lower bound reaches the
// makespan of one of these schedules, that schedule is optimal and the
// search stops; the bound itself never depends on them.
//
// Methods:
//  - the serial schedule generation scheme (Kelley 1963; Kolisch 1996):
//    activities in a precedence-feasible list, each at the earliest
//    instant its predecessors and the resources allow;
//  - priority lists by latest finish (LFT), most total successors and
//    regret-biased random sampling on LFT (Drexl 1991; Kolisch 1996);
//  - forward-backward improvement (justification, Li and Willis 1992;
//    Valls, Ballestin and Quintanilla 2005): right-justify the schedule
//    by latest finish, then left-justify it by start, while it shortens;
//  - multi-mode: modes chosen within the stocks (shortest first, repaired
//    greedily when a stock is exceeded), then single mode changes kept
//    when the schedule does not get longer (a simple local search).
//
// Contract: best holds the shortest schedule found, checked by
// TBoundModel::Check (bestMakespan -1: none yet).  Run is deterministic
// for a given seed and number of passes; it stops early when the budget
// runs out.
#ifndef ORVANEL_LISTSCHEDULER_H
#define ORVANEL_LISTSCHEDULER_H

#include <cstdint>
#include <vector>

#include "bounds/BoundModel.h"
#include "bounds/CpuBudget.h"

class TListScheduler {
 public:
  explicit TListScheduler(const TBoundModel& model) : model(model) {}

  std::vector<int> bestStarts, bestModes;
  long long bestMakespan = -1;

  // Up to passes sampling passes (each a list, a schedule and its
  // justification); stops when a schedule reaches target or the budget
  // runs out.  Answers bestMakespan.
  long long Run(TCpuBudget& budget, int passes, long long target, std::uint32_t seed);

 private:
  const TBoundModel& model;
  std::uint32_t random = 1;
  std::vector<std::vector<int>> freeCapacity;  // per renewable resource, per instant
  std::vector<int> successorCount;  // transitive successors per activity

  std::uint32_t Next();
  // Modes within the stocks: the shortest, repaired greedily; false when
  // the repair finds none.
  bool ChooseModes(std::vector<int>& chosen, bool shuffle);
  long long Consumed(const std::vector<int>& chosen, int k) const;
  // A precedence-feasible list by priority (smaller first) with optional
  // regret-biased random choice.
  void MakeList(const std::vector<long long>& priority, bool sample, std::vector<int>& list);
  // Serial scheme over list; answers the makespan.
  long long Forward(const std::vector<int>& list, const std::vector<int>& chosen, std::vector<int>& start);
  // Serial scheme backwards from the given end (right-justified), list
  // taken from its end; shifted so the earliest start is 0.
  long long Backward(const std::vector<int>& list, const std::vector<int>& chosen, long long end,
                     std::vector<int>& start);
  // Forward-backward improvement of start in place.
  long long Justify(const std::vector<int>& chosen, std::vector<int>& start, long long makespan);
  void Reset(long long length);
  // The latest instant of [t, t + duration) where mode m does not fit
  // beside the booked activities, -1 when it fits.
  long long Conflict(int m, long long t) const;
  void CountSuccessors();
  void Book(int m, long long t);
  void Offer(const std::vector<int>& start, const std::vector<int>& chosen);
};

#endif
