// R5, the critical-sequence (timetable) bound.  A trial makespan T fixes
// every latest start (backwards from the sink at T); activities whose
// windows are then narrower than their durations have compulsory parts,
// and an activity that fits nowhere in its window beside the compulsory
// parts of the others proves that no schedule ends by T (Stinson, Davis
// and Khumawala 1978, the critical sequence bound; in window form as in
// Klein and Scholl 1999).  The trials start at the sink's earliest start
// and rise by a galloping search; the bound is the first trial not
// proven impossible.
//
// Variant 4 makes one timetable pass per trial; variant 5 repeats the
// timetable and precedence passes to a fixpoint.  A trial above the
// sink's latest start is not tried: when even that one is impossible the
// answer is one above it (no completion lies inside the windows).
#include <algorithm>

#include "bounds/BoundCore.h"
#include "bounds/Propagator.h"
#include "rcpsp/CRCPSP.h"

int CRCPSP::R5(const TVector<int>& E, const TVector<int>& L, int variant) {
  TBoundData& data = BoundData();
  if (data.n < 1) return 0;
  THeadsTails ht;
  MakeHeadsTails(data, E, L, ht);
  const int last = data.n + 1;
  long long limit = ht.horizon;
  if (limit >= kNoDeadline) {
    // Without a sink window, every serial schedule of the relaxation ends
    // by the head of the sink plus all durations.
    long long total = ht.sink;
    for (int i = 1; i <= data.n; i++) total += data.duration[i];
    limit = std::min<long long>(total, kNoDeadline - 1);
  }
  const int flags = variant >= 5 ? TPropagator::kTimetable : TPropagator::kTimetable | TPropagator::kOnePass;
  TPropagator propagator(data);
  const long long value = RaiseWhileInfeasible(ht.sink, limit, [&](long long T) {
    propagator.E = ht.head;
    propagator.L = ht.latest;
    for (int& l : propagator.L) l = std::min<int>(l, kNoDeadline);
    propagator.L[last] = static_cast<int>(std::min<long long>(T, propagator.L[last]));
    return !propagator.Run(flags);
  });
  return SaturateInt(value);
}
