// TListScheduler: list scheduling with justification (see ListScheduler.h).
#include "bounds/ListScheduler.h"

#include <algorithm>
#include <numeric>

// Builds feasible schedules pass by pass and keeps the shortest. Each pass of Run picks one mode
// per activity, turns priorities into an ordered list, places it with Forward, tries to shorten
// the result with Justify and hands it to Offer, which stores it only after the model's own check.
// Forward and Backward both book into freeCapacity, so each starts with Reset. Passes are linked
// through bestModes, which later passes vary. The code relies on successors carrying higher
// numbers, with 0 as the source and n + 1 as the sink.
std::uint32_t TListScheduler::Next() {
  random ^= random << 13;
  random ^= random >> 17;
  random ^= random << 5;
  return random;
}

long long TListScheduler::Consumed(const std::vector<int>& chosen, int k) const {
  long long used = 0;
  for (int i = 0; i <= model.n + 1; i++) used += model.Consumption(chosen[i], k);
  return used;
}

// Entries of chosen index the model-wide mode arrays, so chosen[i] lies in modeStart[i] ..
// modeStart[i + 1] - 1. On false the selection still breaks a stock and must not be scheduled.
bool TListScheduler::ChooseModes(std::vector<int>& chosen, bool shuffle) {
  const int last = model.n + 1;
  chosen.assign(last + 1, 0);
  for (int i = 0; i <= last; i++) {
    int best = model.modeStart[i];
    const int modes = model.Modes(i);
    if (shuffle && modes > 1) {
      best += static_cast<int>(Next() % static_cast<std::uint32_t>(modes));
    } else {
      for (int m = model.modeStart[i]; m < model.modeStart[i + 1]; m++)
        if (model.duration[m] < model.duration[best]) best = m;
    }
    chosen[i] = best;
  }
  // Excess is summed without credit for spare stock: 3 over in one and 5 spare in another still
  // gives 3, so 0 means that every stock holds.
  auto overshoot = [&]() {
    long long total = 0;
    for (int k = 0; k < model.nonrenewable; k++) total += std::max(0LL, Consumed(chosen, k) - model.stock[k]);
    return total;
  };
  long long over = overshoot();
  // Each turn strictly lowers the excess, so the repair must end.
  while (over > 0) {
    // The single mode change that lowers the overshoot most (then adds
    // the least duration).
    int bestActivity = -1, bestMode = -1;
    long long bestOver = over, bestGrowth = 0;
    for (int i = 1; i <= model.n; i++)
      for (int m = model.modeStart[i]; m < model.modeStart[i + 1]; m++) {
        if (m == chosen[i]) continue;
        const int was = chosen[i];
        // Tried in place and undone at once, because overshoot reads chosen itself.
        chosen[i] = m;
        const long long now = overshoot();
        chosen[i] = was;
        const long long growth = static_cast<long long>(model.duration[m]) - model.duration[was];
        if (now < bestOver || (now == bestOver && bestActivity >= 0 && growth < bestGrowth)) {
          if (now == over) continue;
          bestOver = now;
          bestGrowth = growth;
          bestActivity = i;
          bestMode = m;
        }
      }
    if (bestActivity < 0) return false;
    chosen[bestActivity] = bestMode;
    over = bestOver;
  }
  return true;
}

// Works from the sink down, so the row of a successor is complete before it is merged. Marking a
// matrix counts shared successors once: with arcs 1-2, 1-3 and 2-3, activity 3 adds one to the
// count of 1, not two.
void TListScheduler::CountSuccessors() {
  const int last = model.n + 1;
  std::vector<std::vector<char>> reach(last + 1, std::vector<char>(last + 1, 0));
  successorCount.assign(last + 1, 0);
  for (int i = last; i >= 0; i--) {
    for (int s : model.successors[i]) {
      reach[i][s] = 1;
      for (int t = s + 1; t <= last; t++) reach[i][t] |= reach[s][t];
    }
    successorCount[i] = static_cast<int>(std::count(reach[i].begin(), reach[i].end(), 1));
  }
}

// An activity becomes eligible when its last predecessor has been listed, which makes every list
// precedence-feasible. Only activity 0 is seeded, so all others must be reachable from it.
void TListScheduler::MakeList(const std::vector<long long>& priority, bool sample, std::vector<int>& list) {
  const int last = model.n + 1;
  std::vector<int> missing(last + 1, 0);
  for (int i = 0; i <= last; i++) missing[i] = static_cast<int>(model.predecessors[i].size());
  std::vector<int> eligible{0};
  list.clear();
  while (!eligible.empty()) {
    std::size_t pick = 0;
    if (sample && eligible.size() > 1) {
      // Regret-biased sampling: weight (worst priority - own + 1)^2.
      long long worst = priority[eligible[0]];
      for (int j : eligible) worst = std::max(worst, priority[j]);
      std::vector<double> weight(eligible.size());
      double total = 0;
      for (std::size_t q = 0; q < eligible.size(); q++) {
        // The + 1 keeps the worst candidate drawable. Priorities 10, 12 and 15 give 6, 4 and 1,
        // hence weights 36, 16 and 1.
        const double w = static_cast<double>(worst - priority[eligible[q]] + 1);
        weight[q] = w * w;
        total += weight[q];
      }
      double draw = total * (Next() % 1000000u) / 1000000.0;
      // Walks the cumulative weights: with 36, 16 and 1 a draw of 40 leaves 4 after the first and
      // picks the second. Stopping at the last index keeps pick in range despite rounding.
      for (pick = 0; pick + 1 < eligible.size() && draw >= weight[pick]; pick++) draw -= weight[pick];
    } else {
      for (std::size_t q = 1; q < eligible.size(); q++)
        if (priority[eligible[q]] < priority[eligible[pick]] ||
            (priority[eligible[q]] == priority[eligible[pick]] && eligible[q] < eligible[pick]))
          pick = q;
    }
    const int j = eligible[pick];
    eligible.erase(eligible.begin() + static_cast<long>(pick));
    list.push_back(j);
    for (int s : model.successors[j])
      if (--missing[s] == 0) eligible.push_back(s);
  }
}

void TListScheduler::Reset(long long length) {
  freeCapacity.resize(model.renewable);
  for (int k = 0; k < model.renewable; k++) freeCapacity[k].assign(static_cast<std::size_t>(length) + 1, model.capacity[k]);
}

// Scans each resource from the end of the window and stops at the latest conflict found so far, as
// earlier ones cannot change the answer. A mode of duration 0 occupies no instant and always fits.
long long TListScheduler::Conflict(int m, long long t) const {
  const int d = model.duration[m];
  long long latest = -1;
  for (int k = 0; k < model.renewable; k++) {
    const int q = model.Request(m, k);
    if (q == 0) continue;
    const std::vector<int>& row = freeCapacity[k];
    for (long long u = t + d - 1; u > latest && u >= t; u--)
      if (row[u] < q) {
        latest = u;
        break;
      }
  }
  return latest;
}

// Does not test the capacity; callers book only after Conflict has answered -1.
void TListScheduler::Book(int m, long long t) {
  const int d = model.duration[m];
  for (int k = 0; k < model.renewable; k++) {
    const int q = model.Request(m, k);
    if (q == 0) continue;
    std::vector<int>& row = freeCapacity[k];
    for (long long u = t; u < t + d; u++) row[u] -= q;
  }
}

// Predecessors must stand earlier in list, since their start is read here and is still 0 until
// they are placed. Each mode must fit the empty capacity, or the search would leave the rows.
long long TListScheduler::Forward(const std::vector<int>& list, const std::vector<int>& chosen, std::vector<int>& start) {
  const int last = model.n + 1;
  long long length = 0;
  for (int i = 0; i <= last; i++) length += model.duration[chosen[i]];
  Reset(length);
  start.assign(last + 1, 0);
  for (int j : list) {
    long long t = 0;
    for (int p : model.predecessors[j]) t = std::max(t, static_cast<long long>(start[p]) + model.duration[chosen[p]]);
    const int m = chosen[j];
    // A serial schedule never needs more than the sum of durations; the
    // search jumps past the latest instant that does not fit.
    for (long long u = Conflict(m, t); u >= 0; u = Conflict(m, t)) t = u + 1;
    // At this point t is the earliest fit: a conflict at 5 rules out every start from t to 5, as
    // all of them cover that instant.
    Book(m, t);
    start[j] = static_cast<int>(t);
  }
  return start[last];
}

// Mirror of Forward: an activity ends no later than the earliest start among its successors, which
// must already be placed. On -1 the caller's start is left untouched.
long long TListScheduler::Backward(const std::vector<int>& list, const std::vector<int>& chosen, long long end,
                                   std::vector<int>& start) {
  const int last = model.n + 1;
  Reset(end);
  std::vector<long long> finish(last + 1, end);
  std::vector<int> late(last + 1, 0);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const int j = *it;
    long long f = end;
    for (int s : model.successors[j]) f = std::min(f, static_cast<long long>(late[s]));
    const int m = chosen[j];
    long long t = f - model.duration[m];
    while (t >= 0 && Conflict(m, t) >= 0) t--;
    // Nothing fits after 0 only when the list is not from a schedule
    // ending by end; the forward schedule stays then.
    if (t < 0) return -1;
    Book(m, t);
    late[j] = static_cast<int>(t);
    finish[j] = t + model.duration[m];
  }
  long long first = end;
  for (int i = 0; i <= last; i++) first = std::min(first, static_cast<long long>(late[i]));
  start.assign(last + 1, 0);
  // Moves the whole schedule left by the idle time at its front: with end 12 and a first start of
  // 2, the answer is 10.
  for (int i = 0; i <= last; i++) start[i] = static_cast<int>(late[i] - first);
  start[0] = 0;
  return end - first;
}

// Start is replaced only by a strictly shorter schedule, so it always matches the returned
// makespan. Backward's own length is not used beyond its sign; Forward's length decides.
long long TListScheduler::Justify(const std::vector<int>& chosen, std::vector<int>& start, long long makespan) {
  const int last = model.n + 1;
  std::vector<int> byFinish(last + 1), byStart(last + 1), trial;
  for (int round = 0; round < 20; round++) {
    // Right-justify: activities by finish (a list the backward pass takes
    // from its end).
    std::iota(byFinish.begin(), byFinish.end(), 0);
    std::stable_sort(byFinish.begin(), byFinish.end(), [&](int a, int b) {
      const long long fa = static_cast<long long>(start[a]) + model.duration[chosen[a]];
      const long long fb = static_cast<long long>(start[b]) + model.duration[chosen[b]];
      return fa != fb ? fa < fb : a < b;
    });
    // The list must stay precedence-feasible: a predecessor finishes no
    // later than its successor starts, so ordering by finish (ties by
    // number) keeps every arc forward unless durations are 0; fall back
    // to the network order then.
    if (Backward(byFinish, chosen, makespan, trial) < 0) break;
    std::iota(byStart.begin(), byStart.end(), 0);
    std::stable_sort(byStart.begin(), byStart.end(), [&](int a, int b) {
      return trial[a] != trial[b] ? trial[a] < trial[b] : a < b;
    });
    std::vector<int> forward;
    const long long length = Forward(byStart, chosen, forward);
    if (length >= makespan) break;
    makespan = length;
    start.swap(forward);
  }
  return makespan;
}

void TListScheduler::Offer(const std::vector<int>& start, const std::vector<int>& chosen) {
  const long long makespan = model.Check(start, chosen);
  if (makespan < 0) return;
  // Equal schedules replace the best too, so that the mode changes can
  // walk across plateaus.
  if (bestMakespan < 0 || makespan <= bestMakespan) {
    bestMakespan = makespan;
    bestStarts = start;
    bestModes = chosen;
  }
}

long long TListScheduler::Run(TCpuBudget& budget, int passes, long long target, std::uint32_t seed) {
  random = seed * 2654435761u + 12345u;
  // Next maps 0 to 0 for ever, so the state must not begin there.
  if (random == 0) random = 1;
  const int last = model.n + 1;
  std::vector<int> chosen;
  std::vector<long long> priority(last + 1);
  std::vector<int> list, start;
  for (int pass = 0; pass < passes; pass++) {
    // The first pass runs even on an expired budget, unless an earlier result already meets the
    // target.
    if (pass > 0 && budget.Expired()) break;
    if (bestMakespan >= 0 && bestMakespan <= target) break;
    // Modes: the shortest within the stocks first, then the best found
    // with one random change, or a random choice now and then.
    if (pass == 0 || bestModes.empty()) {
      // If the greedy repair fails, one random start is repaired instead; if that fails too, the
      // pass is given up.
      if (!ChooseModes(chosen, false) && !ChooseModes(chosen, true)) continue;
    } else if (model.multiMode && pass % 7 == 3) {
      if (!ChooseModes(chosen, true)) continue;
    } else {
      chosen = bestModes;
      if (model.multiMode) {
        const int i = 1 + static_cast<int>(Next() % static_cast<std::uint32_t>(model.n));
        const int modes = model.Modes(i);
        if (modes > 1) {
          chosen[i] = model.modeStart[i] + static_cast<int>(Next() % static_cast<std::uint32_t>(modes));
          bool within = true;
          for (int k = 0; k < model.nonrenewable && within; k++) within = Consumed(chosen, k) <= model.stock[k];
          // A change that breaks a stock is dropped, and the pass goes on with the best modes.
          if (!within) chosen = bestModes;
        }
      }
    }
    // Latest finish times under the chosen modes (the priority).
    std::vector<long long> latest(last + 1, 0);
    long long horizon = 0;
    for (int i = 0; i <= last; i++) horizon += model.duration[chosen[i]];
    // Durations 3 and 4 in a chain beside a lone 5 give horizon 12; the first of the chain must
    // finish by 12 - 4 = 8.
    for (int i = last; i >= 0; i--) {
      long long f = horizon;
      for (int s : model.successors[i]) f = std::min(f, latest[s] - model.duration[chosen[s]]);
      latest[i] = f;
    }
    if (pass % 3 == 1) {
      // Most total successors first, latest finish among equals.
      if (successorCount.empty()) CountSuccessors();
      // The factor horizon + 1 outweighs any latest finish: with horizon 12, three successors
      // score at most -39 + 12 = -27, ahead of two with at least -26.
      for (int i = 0; i <= last; i++) priority[i] = -static_cast<long long>(successorCount[i]) * (horizon + 1) + latest[i];
    } else {
      for (int i = 0; i <= last; i++) priority[i] = latest[i];
    }
    // Passes 0 and 1 take the plain order of their priority; sampling starts with pass 2.
    MakeList(priority, pass >= 2, list);
    long long makespan = Forward(list, chosen, start);
    makespan = Justify(chosen, start, makespan);
    Offer(start, chosen);
  }
  return bestMakespan;
}
