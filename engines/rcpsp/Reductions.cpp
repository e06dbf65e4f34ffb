// The instance reductions of the dataset reset: zero-duration activities,
// resources that can never be violated, and dominated or unusable modes.
// They change the instance; only RemoveZeroDurations prepares it again.
#include "rcpsp/CRCPSP.h"

int CRCPSP::RemoveZeroDurations() {
  int removed = 0;
  const int renewable = RenewableResources();
  for (int i = Activities(); i >= 1; i--) {
    if (Duration(i) != 0) continue;
    // A multi-mode activity goes only when no mode takes time and no mode
    // consumes a non-renewable resource: otherwise removing it would lose
    // part of the instance.
    bool empty = true;
    if (multiMode) {
      for (int m = 1, modes = ModeCount(i); m <= modes && empty; m++) {
        if (ModeDuration(i, m) != 0) empty = false;
        for (int r = renewable + 1; r <= Resources() && empty; r++)
          if (ModeRequest(i, r, m) != 0) empty = false;
      }
    }
    if (!empty) continue;
    RemoveActivity(i);
    removed++;
  }
  if (removed > 0) Prepare();
  return removed;
}

int CRCPSP::RemoveRedundantResources() {
  const int n = Activities();
  TSetOfSets<int> parallel;
  ComputeParallelSets(parallel, nullptr);
  int removed = 0;
  for (int a = Resources(); a >= 1; a--) {
    long long total = 0;
    for (int i = 1; i <= n; i++) total += MaxRequest(i, a);
    bool redundant = Availability(a) >= total;
    if (!redundant && a <= RenewableResources()) {
      // Renewable: redundant when no activity together with everything
      // that may run beside it can exceed the availability.
      redundant = true;
      for (int j = 1; j <= n && redundant; j++) {
        long long load = MaxRequest(j, a);
        const TVector<int>* row = parallel.Row(j);
        for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) load += MaxRequest(row->items[q], a);
        if (load > Availability(a)) redundant = false;
      }
    }
    if (redundant) {
      RemoveResource(a);
      removed++;
    }
  }
  return removed;
}

int CRCPSP::RemoveModes() {
  if (!multiMode) return 0;
  const int n = Activities(), R = Resources(), renewable = RenewableResources();
  int removed = 0;

  // 1. Dominated modes: no shorter and no smaller request than another.
  for (int i = 1; i <= n; i++)
    for (int k = ModeCount(i); k >= 1; k--)
      for (int l = ModeCount(i); l >= 1; l--) {
        if (l == k || ModeDuration(i, k) < ModeDuration(i, l)) continue;
        bool dominated = true;
        for (int r = 1; r <= R && dominated; r++)
          if (ModeRequest(i, r, k) < ModeRequest(i, r, l)) dominated = false;
        if (dominated) {
          RemoveMode(i, k);
          removed++;
          break;
        }
      }
  if (removed > 0) return removed;

  // 2. Modes that request more of a renewable resource than there is.  An
  // activity keeps its last mode: without one it could not be written or
  // scheduled at all (and the instance is infeasible either way).
  for (int r = renewable; r >= 1; r--)
    for (int i = 1; i <= n; i++)
      for (int m = ModeCount(i); m >= 1; m--)
        if (ModeCount(i) > 1 && ModeRequest(i, r, m) > Availability(r)) {
          RemoveMode(i, m);
          removed++;
        }
  if (removed > 0) return removed;

  // 3. Modes whose extra non-renewable consumption exceeds the slack left
  // when every other activity takes its cheapest mode.
  for (int b = R; b > renewable; b--) {
    long long slack = Availability(b);
    for (int i = 1; i <= n; i++) slack -= MinRequest(i, b);
    for (int d = 1; d <= n; d++) {
      const long long least = MinRequest(d, b);
      for (int m = ModeCount(d); m >= 1; m--)
        if (ModeCount(d) > 1 && ModeRequest(d, b, m) - least > slack) {
          RemoveMode(d, m);
          removed++;
        }
    }
  }
  return removed;
}
