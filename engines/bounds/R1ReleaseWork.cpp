// R1, the release-time work bound.  Per renewable resource, the work of
// the activities is released at their earliest starts and processed at
// no more than the availability per instant; the backlog left at the last
// release needs ceil(backlog / availability) more instants.  A valid
// bound because no schedule starts an activity before its earliest start
// or uses more than the availability per instant (the preemptive
// relaxation of the cumulative resource with release dates).
#include <algorithm>
#include <vector>

#include "rcpsp/CRCPSP.h"

namespace {
// The sweep of R1 over the activities in ascending order of key; work(a,
// r) is the work activity a adds on resource r (1-based).
template <class Work>
long long ReleaseSweep(const CRCPSP& e, TVector<int>& key, int resources, Work work) {
  TVector<int> order;
  key.SortIndex(&order);
  std::vector<long long> W(resources, 0);
  long long T = 0;
  for (int pos = 0; pos < order.count; pos++) {
    const int a = order.items[pos];
    const long long t = key.items[a];
    if (t != T) {
      for (int r = 0; r < resources; r++) {
        if (W[r] <= 0) continue;
        W[r] -= (t - T) * e.Availability(r + 1);
        if (W[r] < 0) W[r] = 0;
      }
      T = t;
    }
    for (int r = 0; r < resources; r++) W[r] += work(a, r + 1);
  }
  long long result = T;
  for (int r = 0; r < resources; r++) {
    if (W[r] <= 0) continue;
    // A resource without capacity that still has work makes the instance
    // infeasible; as for ResourceBound, one unit is assumed.
    const long long capacity = e.Availability(r + 1) >= 1 ? e.Availability(r + 1) : 1;
    result = std::max(result, (W[r] - 1) / capacity + T + 1);
  }
  return result;
}
}  // namespace

int CRCPSP::R1(const TVector<int>* earliest) {
  const int n = Activities();
  if (n < 1) return 0;
  TVector<int> key;
  const bool computed = earliest == nullptr;
  if (computed) {
    ForwardPass(key);
  } else {
    key.SetCount(n + 2);
    for (int i = 0; i < n + 2; i++) key.items[i] = std::max(0, earliest->Get(i));
  }
  const int renewable = RenewableResources();
  const long long value = ReleaseSweep(*this, key, renewable, [this, n](int a, int r) -> long long {
    // Activities the satisfiability part may leave out add nothing.
    if (a < 1 || a > n || !Realized(a)) return 0;
    const TVector<int>* row = minimalWork.Row(a);
    return row != nullptr ? std::max(0, row->Get(r - 1)) : 0;
  });
  const int result = SaturateInt(value);
  if (computed && result > lowerBound) lowerBound = result;
  return result;
}

int CRCPSP::R1(TVector<int>& earliest, const TVector<int>& subset, const TVector<int>* durations) {
  const int n = Activities();
  if (n < 1) return 0;
  ForwardPass(earliest);
  std::vector<char> member(n + 2, 0);
  for (int q = 0; q < subset.count; q++)
    if (subset.items[q] >= 0 && subset.items[q] <= n + 1) member[subset.items[q]] = 1;
  TVector<int> key(earliest);
  for (int i = 0; i < key.count; i++) key.items[i] = std::max(0, key.items[i]);
  // Non-renewable resources hold no capacity per instant, so only the
  // renewable ones take part (all of them in a single-mode instance).
  const int renewable = RenewableResources();
  const long long value =
      ReleaseSweep(*this, key, renewable, [this, n, &member, durations](int a, int r) -> long long {
        if (a < 1 || a > n || !member[a]) return 0;
        const long long d = durations != nullptr ? durations->Get(a) : Duration(a);
        return std::max(0LL, static_cast<long long>(Request(a, r)) * std::max(0LL, d));
      });
  const int result = SaturateInt(value);
  if (result > lowerBound) lowerBound = result;
  return result;
}
