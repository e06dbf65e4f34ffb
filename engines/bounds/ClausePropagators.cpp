// The scheduling propagators of TClauseSolver (see ClauseSolver.h):
// precedence with mode filtering, time-table per renewable resource, and
// the stocks of the non-renewable resources.  Each deduction is made
// through Imply with premises that hold now, so the solver can learn from
// it: the premises of an explanation are chosen as weak as the deduction
// allows (an activity covers instant t as soon as S >= t - d + 1 and
// S <= t), which makes the learned clauses more general.
#include <algorithm>
#include <cstdint>

#include "bounds/ClauseSolver.h"

int TClauseSolver::ShortestAlive(int a) const {
  const TBoundModel& m = *model;
  const int first = m.modeStart[a], end = m.modeStart[a + 1];
  if (modeVariable[first] < 0) return m.duration[first];
  int best = -1;
  for (int g = first; g < end; g++)
    if (Alive(g) && (best < 0 || m.duration[g] < best)) best = m.duration[g];
  return best < 0 ? 0 : best;
}

int TClauseSolver::MinRequest(int a, int k) const {
  const TBoundModel& m = *model;
  const int first = m.modeStart[a], end = m.modeStart[a + 1];
  if (modeVariable[first] < 0) return m.Request(first, k);
  int best = -1;
  for (int g = first; g < end; g++)
    if (Alive(g) && (best < 0 || m.Request(g, k) < best)) best = m.Request(g, k);
  return best < 0 ? 0 : best;
}

void TClauseSolver::ModePremises(int a, int duration, int k, int request, std::vector<int>& out) const {
  const TBoundModel& m = *model;
  const int first = m.modeStart[a], end = m.modeStart[a + 1];
  if (modeVariable[first] < 0) return;
  for (int g = first; g < end; g++) {
    if (m.duration[g] < duration || (k >= 0 && m.Request(g, k) < request)) out.push_back(Not(ModeOn(g)));
  }
}

bool TClauseSolver::PropagatePrecedence() {
  const TBoundModel& m = *model;
  // Forward from the marked activities in the network order (arcs go to
  // higher numbers), so one pass carries every chain; a successor moved
  // here is marked and reached later in the same pass.
  for (int a = forwardFrom; a <= last; a++) {
    if (!forwardMark[a]) continue;
    forwardMark[a] = 0;
    const int d = MinDuration(a);
    for (int s : m.successors[a]) {
      const long long need = static_cast<long long>(lb[a]) + d;
      if (need <= lb[s]) continue;
      premises.clear();
      premises.push_back(Ge(a, lb[a]));
      ModePremises(a, d, -1, 0, premises);
      if (!Imply(Ge(s, need), premises)) return false;
    }
  }
  forwardFrom = last + 1;
  for (int b = backwardFrom; b >= 0; b--) {
    if (!backwardMark[b]) continue;
    backwardMark[b] = 0;
    for (int p : m.predecessors[b]) {
      const int d = MinDuration(p);
      const long long need = static_cast<long long>(ub[b]) - d;
      if (need >= ub[p]) continue;
      premises.clear();
      premises.push_back(Le(b, ub[b]));
      ModePremises(p, d, -1, 0, premises);
      if (!Imply(Le(p, need), premises)) return false;
    }
  }
  backwardFrom = -1;
  // A mode that cannot end before some successor's latest start goes.
  if (!m.multiMode) return true;
  for (int a = 1; a <= m.n; a++) {
    if (modeCount[a] < 2) continue;
    for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++) {
      if (!Alive(g)) continue;
      for (int s : m.successors[a]) {
        if (static_cast<long long>(lb[a]) + m.duration[g] <= ub[s]) continue;
        premises.clear();
        premises.push_back(Ge(a, lb[a]));
        premises.push_back(Le(s, ub[s]));
        if (!Imply(Not(ModeOn(g)), premises)) return false;
        break;
      }
    }
  }
  return true;
}

bool TClauseSolver::Cover(long long t, int skip, long long need, std::vector<int>& out) {
  covering.clear();
  for (int q = 0; q < static_cast<int>(tasks.size()); q++) {
    const TTask& task = tasks[q];
    if (task.activity != skip && task.from <= t && t < task.to) covering.push_back(q);
  }
  // The largest parts first: fewer premises.
  std::sort(covering.begin(), covering.end(), [this](int x, int y) {
    return tasks[x].height != tasks[y].height ? tasks[x].height > tasks[y].height : x < y;
  });
  long long sum = 0;
  for (int q : covering) {
    if (sum >= need) break;
    const TTask& task = tasks[q];
    sum += task.height;
    out.push_back(Ge(task.activity, t - task.duration + 1));
    out.push_back(Le(task.activity, t));
    ModePremises(task.activity, task.duration, currentResource, task.height, out);
  }
  return sum >= need;
}

bool TClauseSolver::PropagateTimetable() {
  const TBoundModel& m = *model;
  const long long H = ub[last];
  if (H <= 0 || m.renewable == 0) return true;
  for (int k = 0; k < m.renewable; k++) {
    // A pass over a resource none of whose users moved finds nothing new.
    if (!resourceDirty[k]) continue;
    resourceDirty[k] = 0;
    currentResource = k;
    const long long capacity = m.capacity[k];
    tasks.clear();
    profile.assign(static_cast<std::size_t>(H) + 1, 0);
    bool any = false;
    for (int a : users[k]) {
      const int d = MinDuration(a);
      if (d == 0) continue;
      const int q = MinRequest(a, k);
      if (q == 0) continue;
      int from = ub[a], to = static_cast<int>(std::min<long long>(static_cast<long long>(lb[a]) + d, H));
      if (from >= to) from = to = 0;
      tasks.push_back({a, from, to, q, d});
      if (from < to) {
        profile[from] += q;
        profile[to] -= q;
        any = true;
      }
    }
    if (!any) continue;
    for (long long t = 1; t <= H; t++) profile[t] += profile[t - 1];
    long long peak = 0;
    for (long long t = 0; t < H; t++) {
      peak = std::max<long long>(peak, profile[t]);
      if (profile[t] <= capacity) continue;
      premises.clear();
      if (Cover(t, -1, capacity + 1, premises) && !Imply(kFalse, premises)) return false;
    }
    for (const TTask& task : tasks) {
      const int a = task.activity, d = task.duration, q = task.height;
      if (lb[a] >= ub[a]) continue;
      const long long room = capacity - q;
      // Nowhere is the load high enough to keep it out.
      if (peak <= room) continue;
      // Earliest start: past the latest instant of [lb, lb + d) it cannot
      // cover beside the compulsory parts of the others.
      for (;;) {
        const long long s = lb[a];
        if (s + d > H || s >= ub[a]) break;
        long long t = s + d - 1;
        for (; t >= s; t--) {
          const long long own = task.from <= t && t < task.to ? q : 0;
          if (profile[t] - own > room) break;
        }
        if (t < s) break;
        premises.clear();
        premises.push_back(Ge(a, t - d + 1));
        ModePremises(a, d, k, q, premises);
        if (!Cover(t, a, room + 1, premises)) break;
        if (!Imply(Ge(a, t + 1), premises)) return false;
      }
      // Latest start: before the earliest instant of [ub, ub + d) it
      // cannot cover.
      for (;;) {
        const long long e = ub[a];
        if (e + d > H || e <= lb[a]) break;
        long long t = e;
        for (; t < e + d; t++) {
          const long long own = task.from <= t && t < task.to ? q : 0;
          if (profile[t] - own > room) break;
        }
        if (t >= e + d) break;
        premises.clear();
        premises.push_back(Le(a, t));
        ModePremises(a, d, k, q, premises);
        if (!Cover(t, a, room + 1, premises)) break;
        if (!Imply(Le(a, t - d), premises)) return false;
      }
    }
  }
  return true;
}

bool TClauseSolver::PropagateStocks() {
  const TBoundModel& m = *model;
  for (int k = 0; k < m.nonrenewable; k++) {
    // The most frugal remaining mode of every activity.
    long long total = 0;
    least.assign(last + 1, 0);
    for (int a = 0; a <= last; a++) {
      int low = -1;
      for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++)
        if (Alive(g) && (low < 0 || m.Consumption(g, k) < low)) low = m.Consumption(g, k);
      least[a] = std::max(0, low);
      total += least[a];
    }
    auto frugal = [&](int skip, std::vector<int>& out) {
      for (int a = 0; a <= last; a++) {
        if (a == skip || modeVariable[m.modeStart[a]] < 0) continue;
        for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++)
          if (m.Consumption(g, k) < least[a]) out.push_back(Not(ModeOn(g)));
      }
    };
    if (total > m.stock[k]) {
      premises.clear();
      frugal(-1, premises);
      if (!Imply(kFalse, premises)) return false;
      continue;
    }
    const long long slack = m.stock[k] - total;
    for (int a = 1; a <= m.n; a++) {
      if (modeCount[a] < 2) continue;
      for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++) {
        if (!Alive(g) || m.Consumption(g, k) - least[a] <= slack) continue;
        premises.clear();
        frugal(a, premises);
        if (!Imply(Not(ModeOn(g)), premises)) return false;
      }
    }
  }
  return true;
}

void TClauseSolver::FindPairs() {
  const TBoundModel& m = *model;
  pairFirst.clear();
  pairSecond.clear();
  const int n = m.n;
  if (static_cast<long long>(n) * n / 2 > 4 * kMaxPairs) return;
  // Pairs linked by a chain of arcs are ordered already.
  const int words = (last + 64) / 64;
  std::vector<std::uint64_t> reach(static_cast<std::size_t>(last + 1) * words, 0);
  for (int a = last; a >= 0; a--) {
    std::uint64_t* row = &reach[static_cast<std::size_t>(a) * words];
    for (int s : m.successors[a]) {
      row[s >> 6] |= std::uint64_t{1} << (s & 63);
      const std::uint64_t* other = &reach[static_cast<std::size_t>(s) * words];
      for (int w = 0; w < words; w++) row[w] |= other[w];
    }
  }
  // Smallest request per resource over the modes (what every mode asks).
  std::vector<int> low(static_cast<std::size_t>(last + 1) * std::max(1, m.renewable), 0);
  for (int a = 1; a <= n; a++)
    for (int k = 0; k < m.renewable; k++) {
      int q = -1;
      for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++)
        if (q < 0 || m.Request(g, k) < q) q = m.Request(g, k);
      low[static_cast<std::size_t>(a) * m.renewable + k] = q;
    }
  for (int i = 1; i <= n; i++) {
    if (m.MinDuration(i) == 0) continue;
    for (int j = i + 1; j <= n; j++) {
      if (m.MinDuration(j) == 0) continue;
      if ((reach[static_cast<std::size_t>(i) * words + (j >> 6)] >> (j & 63)) & 1u) continue;
      bool apart = false;
      for (int k = 0; k < m.renewable && !apart; k++)
        apart = static_cast<long long>(low[static_cast<std::size_t>(i) * m.renewable + k]) +
                    low[static_cast<std::size_t>(j) * m.renewable + k] >
                m.capacity[k];
      if (!apart) continue;
      if (static_cast<long long>(pairFirst.size()) >= kMaxPairs) return;
      pairFirst.push_back(i);
      pairSecond.push_back(j);
    }
  }
}

bool TClauseSolver::PropagatePairs() {
  // The queue grows while it is worked off (moved activities mark their
  // pairs again).
  for (std::size_t at = 0; at < pairQueue.size(); at++) {
    const int p = pairQueue[at];
    pairMark[p] = 0;
    const int order = 2 * (pairBase + p);
    const int state = Value(order);
    const int i = pairFirst[p], j = pairSecond[p];
    // first: the activity that goes first under the literal's value.
    for (int side = 0; side < 2; side++) {
      const int a = side == 0 ? i : j, b = side == 0 ? j : i;
      const int literal = side == 0 ? order : Not(order);  // "a before b"
      const int d = MinDuration(a);
      const int now = side == 0 ? state : (state < 0 ? -1 : 1 - state);
      if (now == 0) continue;
      if (now < 0) {
        // a cannot end before b's latest start: b goes first.
        if (static_cast<long long>(lb[a]) + d <= ub[b]) continue;
        premises.clear();
        premises.push_back(Ge(a, lb[a]));
        premises.push_back(Le(b, ub[b]));
        ModePremises(a, d, -1, 0, premises);
        if (!Imply(Not(literal), premises)) return false;
        break;
      }
      // a goes first: b starts after a's end, a ends before b's start.
      if (static_cast<long long>(lb[a]) + d > lb[b]) {
        premises.clear();
        premises.push_back(literal);
        premises.push_back(Ge(a, lb[a]));
        ModePremises(a, d, -1, 0, premises);
        if (!Imply(Ge(b, static_cast<long long>(lb[a]) + d), premises)) return false;
      }
      if (static_cast<long long>(ub[b]) - d < ub[a]) {
        premises.clear();
        premises.push_back(literal);
        premises.push_back(Le(b, ub[b]));
        ModePremises(a, d, -1, 0, premises);
        if (!Imply(Le(a, static_cast<long long>(ub[b]) - d), premises)) return false;
      }
    }
  }
  pairQueue.clear();
  return true;
}

bool TClauseSolver::PropagateEnergy() {
  const TBoundModel& m = *model;
  const long long H = ub[last];
  if (H <= 0) return true;
  slope.assign(static_cast<std::size_t>(H) + 2, 0);
  for (int k = 0; k < m.renewable; k++) {
    currentResource = k;
    const long long capacity = m.capacity[k];
    tasks.clear();
    energyStarts.clear();
    for (int a : users[k]) {
      const int d = MinDuration(a), q = MinRequest(a, k);
      if (d == 0 || q == 0) continue;
      tasks.push_back({a, 0, 0, q, d});
      energyStarts.push_back(lb[a]);
      energyStarts.push_back(static_cast<long long>(lb[a]) + d);
      energyStarts.push_back(ub[a]);
    }
    if (tasks.size() < 2) continue;
    std::sort(energyStarts.begin(), energyStarts.end());
    energyStarts.erase(std::unique(energyStarts.begin(), energyStarts.end()), energyStarts.end());
    for (long long t1 : energyStarts) {
      if (t1 >= H) break;
      // Work of a inside [t1, t2): clamp(t2 - max(ub, t1), 0, A) with
      // A = min(d, lb + d - t1), times its request.
      long long end = t1;
      for (const TTask& task : tasks) {
        const long long A = std::min<long long>(task.duration, static_cast<long long>(lb[task.activity]) + task.duration - t1);
        if (A <= 0) continue;
        const long long from = std::max<long long>(ub[task.activity], t1);
        slope[from] += task.height;
        slope[from + A] -= task.height;
        end = std::max(end, from + A);
      }
      long long work = 0, rate = 0, t2 = -1;
      for (long long t = t1; t <= end; t++) {
        if (t > t1) work += rate;
        if (t2 < 0 && t > t1 && work > capacity * (t - t1)) t2 = t;
        rate += slope[t];
        slope[t] = 0;
      }
      if (t2 < 0) continue;
      // The overloaded interval [t1, t2): each activity's overlap o is
      // forced by S >= t1 + o - d and S <= t2 - o.
      premises.clear();
      for (const TTask& task : tasks) {
        const int a = task.activity;
        const long long d = task.duration;
        const long long o = std::min({t2 - t1, d, static_cast<long long>(lb[a]) + d - t1, t2 - ub[a]});
        if (o <= 0) continue;
        premises.push_back(Ge(a, t1 + o - d));
        premises.push_back(Le(a, t2 - o));
        ModePremises(a, task.duration, k, task.height, premises);
      }
      if (!Imply(kFalse, premises)) {
        energyConflicts++;
        return false;
      }
    }
  }
  return true;
}
