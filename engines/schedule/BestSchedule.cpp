// RecordBest: the instance keeps a clone of a schedule as its best one,
// lowering the upper bound to its makespan, and prints the statistics of
// the lower-bound cascade at trace level above 0.
#include <cstdio>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

void CRCPSP::RecordBest(CSchedule* schedule) {
  if (schedule == nullptr) return;
  const int makespan = schedule->StartTime(Activities() + 1);
  if (makespan >= 0) SetUpperBound(makespan);
  if (traceLevel > 0) {
    std::printf("\nBest: %d (%lld): ", upperBound, static_cast<long long>(states));
    for (int q = 0; q < TCascadeStatistics::kQuarters; q++) {
      std::printf("\nQuarter %d (%d): ", q, cascadeStatistics.calls[q]);
      for (int k = 0; k <= 12; k++)
        if (cascadeStatistics.uses[q][k] > 0 && cascadeStatistics.credit[q][k] > 0)
          std::printf("LB%d: %d; ", k, cascadeStatistics.credit[q][k]);
    }
  }
  // Cloned before the old one goes: the schedule may be that one.
  CSchedule* copy = schedule->Clone();
  delete bestSchedule;
  bestSchedule = copy;
}
