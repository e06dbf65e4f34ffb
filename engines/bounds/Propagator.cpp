// TPropagator: precedence, timetable, pair, energy and shaving rules on a
// pair of window lists (see Propagator.h).
#include "bounds/Propagator.h"

#include <algorithm>
#include <utility>

#include "bounds/BoundCore.h"

namespace {
// Profiles longer than this many cells are not built (the timetable rule
// is then skipped, which only weakens the propagation).
const long long kMaxProfileCells = 1LL << 25;

}  // namespace

// One sweep up for the earliest starts and one down for the latest starts reach the fixed point,
// provided arcs lead from lower to higher numbers. With duration 3, a predecessor at E = 4 lifts
// its successor to 7, and a successor at L = 10 lowers the predecessor to 7. False means that a
// window became empty.
bool TPropagator::Precedence() {
  const int size = data.n + 2;
  const int last = data.n + 1;
  for (int j = 0; j <= last; j++) {
    long long e = E[j];
    for (int q = data.predStart[j]; q < data.predStart[j + 1]; q++) {
      const int p = data.predList[q];
      e = std::max(e, static_cast<long long>(E[p]) + data.duration[p]);
    }
    // Sums are formed in 64 bits and clamped, so that a huge window cannot wrap around.
    E[j] = static_cast<int>(std::min<long long>(e, 2147483647LL));
  }
  for (int i = last; i >= 0; i--) {
    long long l = L[i];
    for (int q = data.succStart[i]; q < data.succStart[i + 1]; q++) {
      const int s = data.succList[q];
      l = std::min(l, static_cast<long long>(L[s]) - data.duration[i]);
    }
    L[i] = static_cast<int>(std::max<long long>(l, -2147483647LL));
  }
  for (int i = 0; i < size; i++)
    if (L[i] < E[i]) return false;
  return true;
}

// Instants outside the profile count as free. Inside its own compulsory part the activity is
// already in the profile and must be taken out first: with capacity 5, usage 4 and an own request
// of 3, the others use 1 and 1 + 3 fits, while 4 + 3 would not.
bool TPropagator::Overloads(int j, long long u, int ownFrom, int ownTo) const {
  if (u < 0 || u >= span) return false;
  const bool own = u >= ownFrom && u < ownTo;
  for (int x = data.useStart[j], end = data.useStart[j + 1]; x < end; x++) {
    const int k = data.useResource[x], q = data.useRequest[x];
    const long long used = profile[static_cast<std::size_t>(k) * span + u] - (own ? q : 0);
    if (used + q > data.capacity[k]) return true;
  }
  return false;
}

bool TPropagator::Fits(int j, long long s, int ownFrom, int ownTo, long long& conflict) const {
  // Scans from the last instant backwards: the conflict found is the
  // latest one, past which the earliest-start search jumps.
  for (long long u = s + data.duration[j] - 1; u >= s; u--)
    if (Overloads(j, u, ownFrom, ownTo)) {
      conflict = u;
      return false;
    }
  return true;
}

bool TPropagator::FitsLate(int j, long long s, int ownFrom, int ownTo, long long& conflict) const {
  // Scans forwards: the conflict found is the earliest one, before which
  // the latest-start search must end.
  for (long long u = s, end = s + data.duration[j]; u < end; u++)
    if (Overloads(j, u, ownFrom, ownTo)) {
      conflict = u;
      return false;
    }
  return true;
}

// An activity surely runs in [L, E + d) when that range is not empty: E = 2, L = 4 and d = 5 give
// 4 .. 6. Only the two ends are entered, +q at 4 and -q at 7, and the running sum below turns them
// into usage per instant.
bool TPropagator::BuildProfile() {
  const int n = data.n;
  const int R = data.resources;
  profile.assign(static_cast<std::size_t>(span) * R, 0);
  builtE = E;
  builtL = L;
  for (int i = 1; i <= n; i++) {
    const int d = data.duration[i];
    if (d <= 0) continue;
    const long long from = std::max(L[i], 0), to = std::min<long long>(static_cast<long long>(E[i]) + d, span);
    if (from >= to) continue;
    for (int x = data.useStart[i]; x < data.useStart[i + 1]; x++) {
      int* row = profile.data() + static_cast<std::size_t>(data.useResource[x]) * span;
      row[from] += data.useRequest[x];
      if (to < span) row[to] -= data.useRequest[x];
    }
  }
  for (int k = 0; k < R; k++) {
    int* row = profile.data() + static_cast<std::size_t>(k) * span;
    long long running = 0;
    for (int t = 0; t < span; t++) {
      running += row[t];
      if (running > data.capacity[k]) return false;
      row[t] = static_cast<int>(running);
    }
  }
  // After a full build every instant is dirty, so Timetable rechecks each activity it does not
  // skip.
  dirtyFrom.assign(R, 0);
  dirtyTo.assign(R, span);
  verifiedE.assign(n + 2, -1);
  verifiedL.assign(n + 2, -1);
  return true;
}

// Needs the profile and the builtE and builtL it was made from, with the same span. Raising E from
// 2 to 3 at L = 4 and d = 5 turns the part [4, 7) into [4, 8) and marks 4 .. 7 dirty.
bool TPropagator::UpdateProfile() {
  // Only the compulsory parts that changed since the profile was built
  // are moved; the instants they cover are the dirty ones.
  const int n = data.n;
  const int R = data.resources;
  dirtyFrom.assign(R, span);
  dirtyTo.assign(R, 0);
  for (int i = 1; i <= n; i++) {
    if (E[i] == builtE[i] && L[i] == builtL[i]) continue;
    const int d = data.duration[i];
    const long long oldFrom = std::max(builtL[i], 0), oldTo = std::min<long long>(static_cast<long long>(builtE[i]) + d, span);
    const long long newFrom = std::max(L[i], 0), newTo = std::min<long long>(static_cast<long long>(E[i]) + d, span);
    builtE[i] = E[i];
    builtL[i] = L[i];
    if (d <= 0 || (oldFrom >= oldTo && newFrom >= newTo)) continue;
    long long from = span, to = 0;
    if (oldFrom < oldTo) from = oldFrom, to = oldTo;
    if (newFrom < newTo) from = std::min(from, newFrom), to = std::max(to, newTo);
    for (int x = data.useStart[i]; x < data.useStart[i + 1]; x++) {
      const int k = data.useResource[x], q = data.useRequest[x];
      int* row = profile.data() + static_cast<std::size_t>(k) * span;
      for (long long t = oldFrom; t < oldTo; t++) row[t] -= q;
      for (long long t = newFrom; t < newTo; t++) row[t] += q;
      if (from < dirtyFrom[k]) dirtyFrom[k] = static_cast<int>(from);
      if (to > dirtyTo[k]) dirtyTo[k] = static_cast<int>(to);
    }
  }
  for (int k = 0; k < R; k++) {
    const int* row = profile.data() + static_cast<std::size_t>(k) * span;
    // Cells outside the dirty range kept their values and passed this test before.
    for (int t = dirtyFrom[k]; t < dirtyTo[k]; t++)
      if (row[t] > data.capacity[k]) return false;
  }
  return true;
}

// Moves each end of a window to the nearest start that fits beside the compulsory parts of the
// others. The profile stays as it was during the loop; parts that grow here are booked by the next
// call, which Run makes when changed is set.
bool TPropagator::Timetable(bool& changed) {
  const int n = data.n;
  const int last = n + 1;
  const int R = data.resources;
  if (R == 0) return true;
  const long long cells = (static_cast<long long>(L[last]) + 1) * R;
  if (L[last] < 0 || cells > kMaxProfileCells) return true;
  // Rows are laid out span cells apart, so a changed sink window needs a full rebuild.
  if (span != L[last] + 1 || profile.empty() || static_cast<int>(builtE.size()) != n + 2) {
    span = L[last] + 1;
    if (!BuildProfile()) return false;
  } else if (!UpdateProfile()) {
    return false;
  }

  for (int j = 1; j <= n; j++) {
    const int d = data.duration[j];
    // Activities with a fixed start lie wholly in the profile, whose capacity test already covers
    // them.
    if (d <= 0 || E[j] >= L[j] || data.useStart[j] == data.useStart[j + 1]) continue;
    if (E[j] == verifiedE[j] && L[j] == verifiedL[j]) {
      // Checked at these ends before: only a change of the profile under
      // one of its two placements can move it.
      bool touched = false;
      for (int x = data.useStart[j]; x < data.useStart[j + 1] && !touched; x++) {
        const int k = data.useResource[x];
        touched = (E[j] < dirtyTo[k] && E[j] + d > dirtyFrom[k]) || (L[j] < dirtyTo[k] && L[j] + d > dirtyFrom[k]);
      }
      if (!touched) continue;
    }
    // Taken before E or L move, because the profile still holds the part that belongs to the old
    // ends. Both searches below must subtract exactly that part.
    int ownFrom = L[j], ownTo = E[j] + d;
    if (ownFrom >= ownTo) ownFrom = ownTo = 0;
    long long s = E[j], conflict = 0;
    while (!Fits(j, s, ownFrom, ownTo, conflict)) {
      // Every start up to the conflict would still cover it: with d = 3 and a conflict at 5, the
      // next candidate is 6.
      s = conflict + 1;
      if (s > L[j]) return false;
    }
    if (s != E[j]) {
      E[j] = static_cast<int>(s);
      changed = true;
    }
    s = L[j];
    while (!FitsLate(j, s, ownFrom, ownTo, conflict)) {
      // To end before a conflict at 5 with d = 3, the activity must start by 2 and then runs 2 ..
      // 4.
      s = conflict - d;
      if (s < E[j]) return false;
    }
    if (s != L[j]) {
      L[j] = static_cast<int>(s);
      changed = true;
    }
    verifiedE[j] = E[j];
    verifiedL[j] = L[j];
  }
  return true;
}

// The two activities of a pair must not overlap. If neither order fits the windows there is a
// contradiction, if just one fits it is imposed on both windows, and if both fit nothing is
// learnt. For example, E[i] = 4, di = 3 and L[j] = 6 rule out i first, since j could not start
// before 7.
bool TPropagator::Pairs(bool& changed) {
  for (const std::pair<int, int>& pair : data.disjunctions) {
    const int i = pair.first, j = pair.second;
    const int di = data.duration[i], dj = data.duration[j];
    const bool iFirst = static_cast<long long>(E[i]) + di <= L[j];
    const bool jFirst = static_cast<long long>(E[j]) + dj <= L[i];
    if (!iFirst && !jFirst) return false;
    if (!iFirst) {
      // j must come first.
      if (E[i] < E[j] + dj) {
        E[i] = E[j] + dj;
        changed = true;
      }
      if (L[j] > L[i] - dj) {
        L[j] = L[i] - dj;
        changed = true;
      }
      if (L[i] < E[i] || L[j] < E[j]) return false;
    } else if (!jFirst) {
      if (E[j] < E[i] + di) {
        E[j] = E[i] + di;
        changed = true;
      }
      if (L[i] > L[j] - di) {
        L[i] = L[j] - di;
        changed = true;
      }
      if (L[i] < E[i] || L[j] < E[j]) return false;
    }
  }
  return true;
}

// Tests, for intervals [t1, t2), whether the work that must fall inside exceeds capacity times
// length. It never moves a window; it only answers false on a contradiction.
bool TPropagator::Energy() {
  const int n = data.n;
  std::vector<int> items;
  std::vector<long long> starts;
  std::vector<std::pair<long long, long long>> events;
  std::vector<long long> slope;
  for (int k = 0; k < data.resources; k++) {
    items.clear();
    for (int i = 1; i <= n; i++)
      if (data.duration[i] > 0 && data.Request(i, k) > 0) items.push_back(i);
    if (items.empty()) continue;
    const long long capacity = data.capacity[k];
    // Some activity here needs the resource for a positive time, so no capacity means no schedule.
    if (capacity <= 0) return false;
    // Skipping a large resource can miss a contradiction but cannot invent one.
    if (static_cast<int>(items.size()) > kMaxEnergyItems) continue;
    starts.clear();
    long long longest = 0;
    for (int i : items) {
      starts.push_back(E[i]);
      starts.push_back(static_cast<long long>(E[i]) + data.duration[i]);
      starts.push_back(L[i]);
      longest = std::max<long long>(longest, data.duration[i]);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // Every event lies in [first start, last start + longest duration]:
    // when that span is short the events go into one slot per instant
    // instead of being sorted (the same instants are checked).
    const long long base = starts.front(), span = starts.back() + longest - base + 1;
    const bool buckets = span <= 8 * static_cast<long long>(items.size()) + 256;
    if (buckets) slope.assign(static_cast<std::size_t>(span) + 1, 0);
    for (long long t1 : starts) {
      // Work of i inside [t1, t2): clamp(t2 - max(L_i, t1), 0, A_i) with
      // A_i = min(d_i, E_i + d_i - t1), times its request.
      events.clear();
      long long end = t1;
      for (int i : items) {
        const long long d = data.duration[i];
        // With E = 2, L = 6, d = 5 and t1 = 4, starting earliest leaves 3 units of time after t1,
        // so A = 3. The work grows from instant 6 on: 1 by t2 = 7 and the full 3 from t2 = 9.
        const long long A = std::min(d, E[i] + d - t1);
        // Started at its earliest, the activity is over by t1, so it owes this interval nothing.
        if (A <= 0) continue;
        const long long from = std::max<long long>(L[i], t1);
        const long long q = data.Request(i, k);
        if (buckets) {
          slope[from - base] += q;
          slope[from + A - base] -= q;
          // The scan must reach the last cell written, as it also clears the slopes for the next
          // t1.
          end = std::max(end, from + A);
        } else {
          events.emplace_back(from, q);
          events.emplace_back(from + A, -q);
        }
      }
      if (buckets) {
        // Checked at every instant from t1 on: between events the work
        // grows linearly, so only the events can break the capacity.
        long long work = 0, rate = 0;
        bool overload = false;
        for (long long t = t1; t <= end; t++) {
          // Adds the work of the instant just passed, so rate may take in the slope at t only
          // after the test.
          if (t > t1) work += rate;
          if (t > t1 && work > capacity * (t - t1)) overload = true;
          rate += slope[t - base];
          slope[t - base] = 0;
        }
        if (overload) return false;
        continue;
      }
      std::sort(events.begin(), events.end());
      long long work = 0, rate = 0, at = t1;
      for (std::size_t e = 0; e < events.size();) {
        const long long t = events[e].first;
        work += rate * (t - at);
        at = t;
        if (t > t1 && work > capacity * (t - t1)) return false;
        // Takes all events of one instant together, since they change the rate only after it.
        for (; e < events.size() && events[e].first == t; e++) rate += events[e].second;
      }
    }
  }
  return true;
}

// Copies the profile together with the ends it was built from, so that a trial can update it
// rather than rebuild it. The dirty ranges can stay behind: both BuildProfile and UpdateProfile
// set them anew.
void TPropagator::StartFrom(const TPropagator& other) {
  E = other.E;
  L = other.L;
  profile = other.profile;
  span = other.span;
  builtE = other.builtE;
  builtL = other.builtL;
  verifiedE = other.verifiedE;
  verifiedL = other.verifiedL;
}

// Confines an activity to one end of its window and removes that end if propagation refutes it.
// The flags passed to trials leave out kShave, so trials do not shave in turn.
bool TPropagator::Shave(int flags, bool& changed) {
  // The trials propagate precedences, the timetable and the pairs; the
  // energy test would cost more than it finds there.
  const int base = (flags & (kTimetable | kPairs)) | ((flags & kShaveEnergy) ? kEnergy : 0);
  TPropagator trial(data);
  if (shaveTrials < 0) shaveTrials = static_cast<long long>(kShaveTrialsPerActivity) * data.n;
  auto out = [this]() { return budget != nullptr && budget->Expired(); };
  for (int j = 1; j <= data.n && shaveTrials > 0 && !out(); j++) {
    if (data.duration[j] <= 0 || E[j] >= L[j] || data.useStart[j] == data.useStart[j + 1]) continue;
    // Starts E_j .. E_j + delta refuted: the earliest start moves past
    // them (the first delta not refuted is found by galloping).
    long long slack = L[j] - E[j];
    const long long early = RaiseWhileInfeasible(0, slack, [&](long long delta) {
      // On an expired budget the answer is "not refuted", so no start is removed without proof.
      if (out()) return false;
      // Each trial begins from the current windows, as the previous one has tightened its copy.
      trial.StartFrom(*this);
      shaveTrials--;
      trial.L[j] = static_cast<int>(E[j] + delta);
      return !trial.Run(base);
    });
    // A result beyond slack means that even the whole window was refuted.
    if (early > slack) return false;
    if (early > 0) {
      // With E = 4 and early = 3, the trials up to delta 2 were refuted: starts 4 .. 6 go and E
      // becomes 7.
      E[j] += static_cast<int>(early);
      changed = true;
      if (!Precedence()) return false;
    }
    // Read again, because both E[j] and, through Precedence, other ends may have moved.
    slack = L[j] - E[j];
    if (slack <= 0) continue;
    const long long late = RaiseWhileInfeasible(0, slack, [&](long long delta) {
      if (out()) return false;
      trial.StartFrom(*this);
      shaveTrials--;
      trial.E[j] = static_cast<int>(L[j] - delta);
      return !trial.Run(base);
    });
    if (late > slack) return false;
    if (late > 0) {
      // Mirror case: with L = 10 and late = 2, starts 10 and 9 are refuted and L becomes 8.
      L[j] -= static_cast<int>(late);
      changed = true;
      if (!Precedence()) return false;
    }
  }
  return true;
}

// Repeats the cheaper rules until they change nothing, and only then tries energy and shaving; a
// change by shaving starts the round again. False proves that no schedule fits the windows, while
// true only says that none of the rules found a contradiction.
bool TPropagator::Run(int flags) {
  if (!Precedence()) return false;
  for (int round = 0; round < kMaxRounds; round++) {
    bool changed = false;
    if ((flags & kTimetable) && !Timetable(changed)) return false;
    if (flags & kOnePass) return Precedence();
    if ((flags & kPairs) && !Pairs(changed)) return false;
    if (changed) {
      if (!Precedence()) return false;
      continue;
    }
    if ((flags & kEnergy) && !Energy()) return false;
    if ((flags & kShave) && data.n <= kMaxShaveActivities) {
      if (!Shave(flags, changed)) return false;
      if (changed) continue;
    }
    return true;
  }
  // Reaching the round limit is no contradiction: the windows are valid but might be tightened
  // further.
  return true;
}
