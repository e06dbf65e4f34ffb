// Shared pieces of the lower-bound routines (see BoundCore.h).
#include "bounds/BoundCore.h"

#include <algorithm>

// Builds lower bounds on the makespan in two ways. MakeHeadsTails prepares the heads and tails of
// one evaluation, and BoundWithTails runs a caller's bound, for which ParallelMachineBound can
// serve, over them. The destructive way fixes a trial makespan instead: TrialDeadlines tightens
// the latest starts for it, and RaiseWhileInfeasible searches for the first trial not refuted.
// THeadsTails points at data.tail rather than copying it, so data must outlive it.
void MakeHeadsTails(const TBoundData& data, const TVector<int>& E, const TVector<int>& L, THeadsTails& ht) {
  const int size = data.n > 0 ? data.n + 2 : 0;
  const int last = data.n + 1;
  ht.tail = &data.tail;
  ht.head.resize(size);
  ht.latest.resize(size);
  for (int i = 0; i < size; i++) {
    ht.head[i] = std::max(0, E.Get(i));
    ht.latest[i] = i < L.count ? L.items[i] : kNoDeadline;
  }
  ht.sink = size > 0 ? ht.head[last] : 0;
  ht.horizon = size > 0 ? ht.latest[last] : kNoDeadline;
  ht.deadlineTail = data.tail;
  ht.deadlines = false;
  if (size == 0 || ht.horizon >= kNoDeadline) return;
  for (int i = 0; i < size; i++) {
    if (ht.latest[i] >= kNoDeadline) continue;
    // With horizon 20, latest start 5 and duration 4 this gives 11, which replaces a precedence
    // tail of 8 but not one of 12.
    const long long t = ht.horizon - ht.latest[i] - data.duration[i];
    if (t > ht.deadlineTail[i]) {
      ht.deadlineTail[i] = t > kNoDeadline ? kNoDeadline : static_cast<int>(t);
      ht.deadlines = true;
    }
  }
}

long long BoundWithTails(const THeadsTails& ht, const std::function<long long(const std::vector<int>&)>& core) {
  long long best = ht.sink;
  if (ht.deadlines) {
    const long long b = core(ht.deadlineTail);
    // The comparison is strict: at horizon 20 a value of 21 is kept, while 20 is dropped and core
    // runs again on the plain tails.
    if (b > ht.horizon) return std::max(best, b);
  }
  return std::max(best, core(*ht.tail));
}

long long ParallelMachineBound(const std::vector<int>& items, int m, const std::vector<int>& head,
                               const std::vector<int>& tail, const std::vector<int>& duration) {
  if (m < 1 || static_cast<int>(items.size()) < m) return 0;
  std::vector<int> order(items);
  // In this order each prefix of the jobs with head at least a is a candidate set, so one sweep
  // per head value covers all tail thresholds.
  std::sort(order.begin(), order.end(), [&tail](int a, int b) { return tail[a] > tail[b]; });
  std::vector<int> heads;
  heads.reserve(items.size());
  for (int j : items) heads.push_back(head[j]);
  std::sort(heads.begin(), heads.end());
  heads.erase(std::unique(heads.begin(), heads.end()), heads.end());

  long long best = 0;
  std::vector<long long> smallHeads(m), lastTails(m);
  for (int a : heads) {
    int kept = 0;          // heads kept in smallHeads (ascending)
    long long sumHeads = 0, sumTails = 0, sumDurations = 0;
    int count = 0;
    for (int j : order) {
      if (head[j] < a) continue;
      // The m smallest heads so far, kept sorted.
      const long long h = head[j];
      if (kept < m) {
        int at = kept++;
        while (at > 0 && smallHeads[at - 1] > h) {
          smallHeads[at] = smallHeads[at - 1];
          at--;
        }
        smallHeads[at] = h;
        sumHeads += h;
      } else if (h < smallHeads[m - 1]) {
        // The new head displaces the largest of the m kept, so the sum changes by their
        // difference.
        sumHeads += h - smallHeads[m - 1];
        int at = m - 1;
        while (at > 0 && smallHeads[at - 1] > h) {
          smallHeads[at] = smallHeads[at - 1];
          at--;
        }
        smallHeads[at] = h;
      }
      // Tails arrive in descending order: the last m are the smallest.
      const int slot = count % m;
      if (count >= m) sumTails -= lastTails[slot];
      lastTails[slot] = tail[j];
      sumTails += tail[j];
      sumDurations += duration[j];
      count++;
      if (count >= m) {
        const long long total = sumHeads + sumDurations + sumTails;
        // Rounds up: a total of 17 on 2 machines gives 9.
        const long long value = (total + m - 1) / m;
        if (value > best) best = value;
      }
    }
  }
  return best;
}

bool TrialDeadlines(const TBoundData& data, const std::vector<int>& head, const std::vector<int>& latest, long long T,
                    std::vector<int>& LT) {
  const int size = data.n > 0 ? data.n + 2 : 0;
  if (size == 0) return true;
  const int last = data.n + 1;
  LT.assign(latest.begin(), latest.end());
  if (T < LT[last]) LT[last] = static_cast<int>(T);
  bool fine = LT[last] >= head[last];
  // Going backwards needs every successor to have a larger index, so that LT[s] is already final
  // when it is read.
  for (int i = last - 1; i >= 0; i--) {
    long long l = LT[i];
    for (int q = data.succStart[i]; q < data.succStart[i + 1]; q++) {
      const int s = data.succList[q];
      l = std::min(l, static_cast<long long>(LT[s]) - data.duration[i]);
    }
    LT[i] = static_cast<int>(std::max<long long>(l, -kNoDeadline));
    // No early return: LT is filled completely even when the answer is false.
    if (LT[i] < head[i]) fine = false;
  }
  return fine;
}

long long RaiseWhileInfeasible(long long from, long long limit, const std::function<bool(long long)>& infeasible) {
  if (from > limit || !infeasible(from)) return from;
  long long proven = from;  // largest trial proven infeasible
  long long open = -1;      // a trial above it not proven infeasible
  long long step = 1;
  // Steps double after each refuted trial: from 10 the trials are 11, 13, 17, 25, cut off at
  // limit.
  while (open < 0) {
    long long t = proven + step;
    if (t > limit) t = limit;
    // Reached when from equals limit: it is already refuted and no higher trial is allowed.
    if (t <= proven) return limit + 1;
    if (infeasible(t)) {
      proven = t;
      if (proven == limit) return limit + 1;
      step *= 2;
    } else {
      open = t;
    }
  }
  // Throughout, proven is refuted and open is not. From 13 and 17, refuting 15 but not 16 ends
  // with 16.
  while (open - proven > 1) {
    const long long middle = proven + (open - proven) / 2;
    if (infeasible(middle))
      proven = middle;
    else
      open = middle;
  }
  return proven + 1;
}
