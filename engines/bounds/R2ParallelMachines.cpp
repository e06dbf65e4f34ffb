// R2, the parallel-machine bound LBpm.  On a renewable resource of
// availability B, activities that each request more than B / (m + 1) can
// run at most m at a time, so they form a problem on m identical
// machines with heads (earliest starts) and tails (Carlier 1987; used for
// project scheduling by Carlier and Latapie 1991).  Its bound is taken
// over the subsets cut by each distinct earliest start and latest finish
// (the "#ES" and "#LF" indicators count them).  Variant v uses m = 1 ..
// v - 1 machines (variant 3: one and two machines).
#include <algorithm>
#include <vector>

#include "bounds/BoundCore.h"
#include "rcpsp/CRCPSP.h"

int CRCPSP::R2(const TVector<int>& E, const TVector<int>& L, int variant) {
  TBoundData& data = BoundData();
  if (data.n < 1) return 0;
  THeadsTails ht;
  MakeHeadsTails(data, E, L, ht);

  // Distinct earliest starts and latest finishes of the real activities.
  std::vector<long long> starts, finishes;
  for (int i = 1; i <= data.n; i++) {
    starts.push_back(ht.head[i]);
    finishes.push_back(static_cast<long long>(ht.latest[i]) + data.duration[i]);
  }
  std::sort(starts.begin(), starts.end());
  std::sort(finishes.begin(), finishes.end());
  distinctEarliestStarts = static_cast<int>(std::unique(starts.begin(), starts.end()) - starts.begin());
  distinctLatestFinishes = static_cast<int>(std::unique(finishes.begin(), finishes.end()) - finishes.begin());

  const int machines = std::max(1, variant - 1);
  struct TMachineSet {
    std::vector<int> items;
    int m;
  };
  std::vector<TMachineSet> sets;
  for (int k = 0; k < data.resources; k++) {
    std::vector<int> previous;
    for (int m = 1; m <= machines; m++) {
      std::vector<int> items;
      for (int i = 1; i <= data.n; i++)
        if (data.duration[i] > 0 && static_cast<long long>(data.Request(i, k)) * (m + 1) > data.capacity[k])
          items.push_back(i);
      // The same set with more machines bounds less.
      if (static_cast<int>(items.size()) <= m || items == previous) continue;
      previous = items;
      sets.push_back({items, m});
    }
  }
  const long long value = BoundWithTails(ht, [&](const std::vector<int>& tails) {
    long long best = 0;
    for (const TMachineSet& s : sets)
      best = std::max(best, ParallelMachineBound(s.items, s.m, ht.head, tails, data.duration));
    return best;
  });
  return SaturateInt(value);
}
