// Time windows and bounds: the critical-path passes, the upper bound and
// its windows, the preparation of a loaded instance, window propagation
// and the resource-based lower bound.  Every pass walks the activities in
// index order, which the topological numbering makes a valid order.
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

// With no variables in the engine, activities all count as realized. Otherwise the engine's
// current assignment decides, so the results of the two passes below depend on it.
bool CRCPSP::Realized(int p) const {
  if (satEngine.Variables() == 0) return true;
  // Activity p is variable p + 1, as in the realization strings of the
  // results files and in the listings.
  return satEngine.IsTrue(static_cast<TLong>(p) + 1);
}

// An activity starts at the latest finish of its predecessors, or at 0 without any: finishes at 4
// and 7 give 7. ES[p] must be final when it is read, which holds because predecessors have smaller
// numbers. Besides filling the caller's vector, the pass overwrites criticalPathLength.
int CRCPSP::ForwardPass(TVector<int>& earliest) {
  const int last = Activities() + 1;
  const bool every = satEngine.Variables() == 0;
  earliest.SetCount(last + 1);
  int* ES = earliest.items;
  for (int k = 0; k <= last; k++) {
    long long start = 0;
    const TVector<int>* row = predecessors.Row(k);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      int p = row->items[q];
      if (p < 0 || p > last) continue;
      // An unrealized activity takes no time but still passes its own start on, so precedence
      // through it is kept.
      long long finish = static_cast<long long>(ES[p]) + (every || Realized(p) ? Duration(p) : 0);
      if (finish > start) start = finish;
    }
    ES[k] = SaturateInt(start);
  }
  criticalPathLength = ES[last];
  return criticalPathLength;
}

int CRCPSP::TimeWindows(int horizon) {
  const int n = Activities();
  if (n < 1) return criticalPathLength;
  const int last = n + 1;
  ForwardPass(earliestStarts);
  latestStarts.SetCount(n + 2);
  const int* ES = earliestStarts.items;
  int* LS = latestStarts.items;
  // The horizon is never taken below the critical path, so 0 asks for the tightest windows. With a
  // critical path of 12, a horizon of 0 gives H = 12, and 20 leaves 8 units of extra slack.
  const long long H = horizon > ES[last] ? horizon : ES[last];
  const bool every = satEngine.Variables() == 0;
  // Walks backward because LS of the successors, which have higher numbers, must be known first.
  for (int k = last; k >= 0; k--) {
    const long long d = every || Realized(k) ? Duration(k) : 0;
    long long start = H - d;
    const TVector<int>* row = successors.Row(k);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      int s = row->items[q];
      if (s < 0 || s > last) continue;
      long long before = static_cast<long long>(LS[s]) - d;
      if (before < start) start = before;
    }
    LS[k] = SaturateInt(start);
  }
  return criticalPathLength;
}

// Moves the latest starts so that the project ends at u - 1 at the latest, better than u. With a
// critical path of 12 and u = 15, a latest start of 5 becomes 5 + 15 - 12 - 1 = 7. The shift
// starts from the critical-path values, not the current ones, so repeated calls do not add up. A
// bound of 0 or less is stored without touching the windows.
void CRCPSP::SetUpperBound(int u) {
  upperBound = u;
  if (u <= 0) return;
  const int count = latestStarts.count < cpmLatestStarts.count ? latestStarts.count : cpmLatestStarts.count;
  for (int i = 0; i < count; i++)
    latestStarts.items[i] =
        SaturateInt(static_cast<long long>(u) + cpmLatestStarts.items[i] - static_cast<long long>(criticalPathLength) - 1);
}

void CRCPSP::Prepare() {
  const int n = Activities();
  // The shortest modes make the critical path a lower bound whatever modes are chosen later.
  SelectShortestModes();
  lowerBound = 0;
  TimeWindows(0);
  // These copies must exist before SetUpperBound runs below, as it derives the latest starts from
  // them.
  cpmEarliestStarts = earliestStarts;
  cpmLatestStarts = latestStarts;
  lowerBound = criticalPathLength;

  // Running the activities one after another in their longest modes gives the initial upper bound.
  // The shortest modes are selected again afterwards, because the later TimeWindows call reads the
  // durations.
  SelectLongestModes();
  long long sum = 0;
  int longest = 0;
  for (int i = 1; i <= n; i++) {
    sum += Duration(i);
    if (i == 1 || Duration(i) > longest) longest = Duration(i);
  }
  totalDuration = SaturateInt(sum);
  maxDuration = longest;
  SetUpperBound(totalDuration);
  SelectShortestModes();

  // A schedule kept from before belongs to the instance as it was, so it is dropped.
  delete bestSchedule;
  bestSchedule = nullptr;

  const int R = Resources(), renewable = RenewableResources();
  maximalRequests.SetCount(R);
  for (int k = 0; k < R; k++) maximalRequests.items[k] = 0;
  ProvideRows(minimalWork, n + 2);
  for (int j = 1; j <= n; j++) {
    TVector<int>& work = minimalWork[j];
    work.SetCount(renewable);
    const int modes = ModeCount(j);
    for (int k = 1; k <= renewable; k++) {
      // The least work is taken over the products, not from the shortest duration and smallest
      // request separately: modes of 2 x 6 and 5 x 2 give 10.
      long long least = 0;
      for (int m = 1; m <= modes; m++) {
        long long w = static_cast<long long>(ModeDuration(j, m)) * ModeRequest(j, k, m);
        if (m == 1 || w < least) least = w;
      }
      work.items[k - 1] = SaturateInt(least);
      int most = MaxRequest(j, k);
      if (most > maximalRequests.items[k - 1]) maximalRequests.items[k - 1] = most;
    }
  }
  // Needs the minimalWork rows filled just above.
  capacityLowerBound = ResourceBound();
  // Replaces the latest starts that SetUpperBound left: the end activity may now start at
  // upperBound itself.
  TimeWindows(upperBound);
  ComputeParallelSets(parallelSets, multiMode ? nullptr : &incompatibleSets);
  if (multiMode) ReleaseRows(incompatibleSets);
}

namespace {
// The pending activities of a propagation: sorted and free of repeats
// before each take, as the passes take the smallest (forward) or the
// largest (backward) one.
int TakeSmallest(TVector<int>& pending) {
  // Sorting here lets the propagation append without checking for repeats. The list must not be
  // empty.
  pending.SortUnique();
  int i = pending.items[0];
  for (int k = 1; k < pending.count; k++) pending.items[k - 1] = pending.items[k];
  pending.count--;
  return i;
}

int TakeLargest(TVector<int>& pending) {
  pending.SortUnique();
  return pending.items[--pending.count];
}
}  // namespace

// Tightens E and L in place for the relation that b starts at least g after a finishes; b = -1
// means that a's own window has changed and is to be spread. Returns 1 when a visited activity has
// an empty window, but finishes both passes even then.
int CRCPSP::PropagateWindows(TVector<int>& E, TVector<int>& L, int a, int b, int g) {
  const int last = Activities() + 1;
  if (Activities() < 1 || a < 0 || a > last || b < -1 || b > last) return 0;
  int result = 0;
  TVector<int> pending;
  if (b >= 0) {
    long long start = static_cast<long long>(E[a]) + Duration(a) + g;
    if (E[b] < start) {
      E[b] = SaturateInt(start);
      pending.Add(b);
    }
  } else {
    pending.Add(a);
  }
  while (pending.count > 0) {
    // Successors have higher numbers, so the smallest pending activity can no longer be raised by
    // another pending one, and its finish is final.
    int i = TakeSmallest(pending);
    if (L[i] < E[i]) result = 1;
    const TVector<int>* row = successors.Row(i);
    const long long finish = static_cast<long long>(E[i]) + Duration(i);
    for (int q = row != nullptr ? row->count - 1 : -1; q >= 0; q--) {
      int j = row->items[q];
      if (j < 0 || j > last) continue;
      if (E[j] < finish) {
        E[j] = SaturateInt(finish);
        pending.Add(j);
      }
    }
  }
  // The same relation seen from b: a must start early enough to finish g before b's latest start.
  if (b >= 0) {
    long long start = static_cast<long long>(L[b]) - g - Duration(a);
    if (start < L[a]) {
      L[a] = SaturateInt(start);
      pending.Add(a);
    }
  } else {
    pending.Add(a);
  }
  while (pending.count > 0) {
    int i = TakeLargest(pending);
    // E already holds the forward results, so a conflict between the two directions shows up here.
    if (L[i] < E[i]) result = 1;
    const TVector<int>* row = predecessors.Row(i);
    for (int q = row != nullptr ? row->count - 1 : -1; q >= 0; q--) {
      int p = row->items[q];
      if (p < 0 || p > last) continue;
      long long start = static_cast<long long>(L[i]) - Duration(p);
      if (start < L[p]) {
        L[p] = SaturateInt(start);
        pending.Add(p);
      }
    }
  }
  return result;
}

int CRCPSP::ResourceBound() {
  const int n = Activities(), renewable = RenewableResources();
  long long best = 0;
  for (int k = 1; k <= renewable; k++) {
    long long work = 0;
    for (int j = 1; j <= n; j++) {
      const TVector<int>* row = minimalWork.Row(j);
      if (row != nullptr) work += row->Get(k - 1);
    }
    if (work <= 0) continue;
    // A resource without capacity that still has work to do makes the
    // instance infeasible; its bound is taken as if one unit were there.
    long long capacity = Availability(k) >= 1 ? Availability(k) : 1;
    // Division rounded up, without adding the capacity to the work first: 17 units of work on a
    // capacity of 5 give 16 / 5 + 1 = 4 periods.
    long long bound = (work - 1) / capacity + 1;
    if (bound > best) best = bound;
  }
  return SaturateInt(best);
}
