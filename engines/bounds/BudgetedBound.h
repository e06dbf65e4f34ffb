// The result of CRCPSP::BoundWithinBudget: a lower bound on the makespan
// proved within a processor-time budget (see CRCPSP.h).
#ifndef ORVANEL_BUDGETEDBOUND_H
#define ORVANEL_BUDGETEDBOUND_H

#include <cstdint>

struct TBudgetedBound {
  // How the final bound was obtained.
  enum TMethod : int { kRoot = 0, kWindows = 1, kProbe = 2, kSearch = 3 };

  int rootBound = 0;               // the cascade's root bound of the type asked for
  int bound = 0;                   // the best bound proved (never below rootBound)
  std::int64_t boundTimeMs = 0;    // CPU ms from the start when bound was proved
  std::int64_t timeMs = 0;         // CPU ms spent in all
  int upperBound = -1;             // makespan of the best schedule found; -1 none
  bool optimal = false;            // bound equals upperBound: the schedule is optimal
  int method = kRoot;
  // Work done: trials proved infeasible, the search's conflicts, and the
  // CPU ms of the list scheduling, the shaving and the search.
  int trials = 0;
  long long conflicts = 0;
  std::int64_t heuristicMs = 0, shavingMs = 0, searchMs = 0;
};

#endif
