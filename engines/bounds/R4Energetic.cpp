// R4, the energetic (interval) bound per renewable resource.
//
// For a head value a and a tail value c, the interval [a, C - c] of any
// schedule of makespan C receives from activity i (head h, tail t,
// duration d, request q) at least
//   q * max(0, d - max(0, a - h) - max(0, c - t))
// units of work: i spends at most a - h instants before a and at most
// c - t after C - c.  When that work W is positive the interval is not
// empty, and capacity B gives C >= a + c + ceil(W / B) (energetic
// reasoning, Erschler and Lopez 1990; in head-tail form as in the
// destructive lower bounds of Klein and Scholl 1999).
//
// Variant 4 then sharpens each interval with the exact minimal overlap of
// Baptiste, Le Pape and Nuijten (1999): with A_i = min(d, h + d - a,
// t + d - c) and length Len = C - c - a > 0, the condition
//   B * Len >= sum of q_i * min(A_i, Len)
// fails on an interval (0, Len*] of lengths (the slack is convex in Len
// and 0 at Len = 0), so once the bound known so far says Len > 0 fails,
// C >= a + c + the first length at which it holds.
//
// Variants: 5 tries the heads with the smallest tail and the tails with
// the smallest head; 3 every head with every tail; 4 as 3 plus the
// sharpened form.  On a resource where every head with every tail would
// take more than kMaxIntervalWork item visits, 3 and 4 do as 5.
#include <algorithm>
#include <vector>

#include "bounds/BoundCore.h"
#include "rcpsp/CRCPSP.h"

namespace {
const double kMaxIntervalWork = 3e7;

struct TItem {
  long long head, tail, duration, request;
};

// The bound of one resource under one set of tails; best is the bound
// known so far (the sink's head at least) and grows.
void EnergeticBound(const std::vector<TItem>& items, long long capacity, int variant, long long& best) {
  if (items.empty() || capacity <= 0) return;
  std::vector<long long> heads, tails;
  for (const TItem& it : items) {
    heads.push_back(it.head);
    tails.push_back(it.tail);
  }
  std::sort(heads.begin(), heads.end());
  heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
  std::sort(tails.begin(), tails.end());
  tails.erase(std::unique(tails.begin(), tails.end()), tails.end());

  long long total = 0;
  for (const TItem& it : items) total += it.duration * it.request;
  const long long most = (total + capacity - 1) / capacity;
  auto interval = [&](long long a, long long c) {
    // No interval holds more than all the work: nothing to gain.
    if (a + c + most <= best) return;
    long long work = 0;
    for (const TItem& it : items) {
      const long long inside = it.duration - std::max(0LL, a - it.head) - std::max(0LL, c - it.tail);
      if (inside > 0) work += inside * it.request;
    }
    if (work > 0) best = std::max(best, a + c + (work + capacity - 1) / capacity);
    if (variant != 4) return;
    const long long known = best - a - c;  // Len >= known in every schedule
    if (known < 1) return;
    auto overloaded = [&](long long length) {
      long long need = 0;
      for (const TItem& it : items) {
        const long long A = std::min({it.duration, it.head + it.duration - a, it.tail + it.duration - c});
        if (A > 0) need += it.request * std::min(A, length);
      }
      return need > capacity * length;
    };
    // No length above total work / capacity can be overloaded.
    const long long first = RaiseWhileInfeasible(known, known + total / capacity + 1, overloaded);
    best = std::max(best, a + c + first);
  };

  // Large instances try the one-sided intervals only: every head with
  // every tail would cost heads x tails x activities.
  const double work = static_cast<double>(heads.size()) * tails.size() * items.size();
  if (variant == 5 || work > kMaxIntervalWork) {
    for (long long a : heads) interval(a, tails.front());
    for (long long c : tails) interval(heads.front(), c);
    return;
  }
  for (long long a : heads)
    for (long long c : tails) interval(a, c);
}
}  // namespace

int CRCPSP::R4(const TVector<int>& E, const TVector<int>& L, int variant) {
  TBoundData& data = BoundData();
  if (data.n < 1) return 0;
  THeadsTails ht;
  MakeHeadsTails(data, E, L, ht);
  const long long value = BoundWithTails(ht, [&](const std::vector<int>& tails) {
    long long best = ht.sink;
    std::vector<TItem> items;
    for (int k = 0; k < data.resources; k++) {
      items.clear();
      for (int i = 1; i <= data.n; i++) {
        const int q = data.Request(i, k);
        if (q > 0 && data.duration[i] > 0) items.push_back({ht.head[i], tails[i], data.duration[i], q});
      }
      EnergeticBound(items, data.capacity[k], variant, best);
    }
    return best;
  });
  return SaturateInt(value);
}
