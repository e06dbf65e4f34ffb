// TSerialScheme: the serial scheme and forward-backward improvement (see
// SerialScheme.h).  Resource scans of the forward pass run from an
// activity's last instant backwards, so the conflict found is the latest
// one and the start can jump past it; the backward pass scans forwards
// for the same reason.
#include "solve/SerialScheme.h"

#include <algorithm>
#include <numeric>

// The size is checked in 64 bits before anything is allocated. When it is too large the profile
// stays empty, so no pass may run.
TSerialScheme::TSerialScheme(const TBoundModel& m) : model(m) {
  int longest = 0;
  for (int d : m.duration) longest = std::max(longest, d);
  const long long cells = (m.horizon + longest + 1) * static_cast<long long>(std::max(1, m.renewable));
  usable = m.horizon + longest + 1 <= TBoundModel::kMaxHorizon && cells <= kMaxCells;
  if (!usable) return;
  span = static_cast<int>(m.horizon + longest + 1);
  freeCapacity.assign(static_cast<std::size_t>(span) * m.renewable, 0);
  for (int k = 0; k < m.renewable; k++)
    std::fill(freeCapacity.begin() + static_cast<long>(k) * span, freeCapacity.begin() + static_cast<long>(k + 1) * span,
              m.capacity[k]);
}

// Restores only the instants below touched in each row, which is enough because Book raises
// touched past everything it books.
void TSerialScheme::Clear() {
  for (int k = 0; k < model.renewable; k++)
    std::fill(freeCapacity.begin() + static_cast<long>(k) * span,
              freeCapacity.begin() + static_cast<long>(k) * span + touched, model.capacity[k]);
  touched = 0;
}

long long TSerialScheme::LatestConflict(int m, long long t) const {
  const int d = model.duration[m];
  long long latest = -1;
  for (int k = 0; k < model.renewable; k++) {
    const int q = model.Request(m, k);
    if (q == 0) continue;
    const int* row = &freeCapacity[static_cast<std::size_t>(k) * span];
    // The bound u > latest carries over from the resources already scanned: only a conflict later
    // than theirs could change the answer.
    for (long long u = t + d - 1; u > latest && u >= t; u--)
      if (row[u] < q) {
        latest = u;
        break;
      }
  }
  return latest;
}

long long TSerialScheme::EarliestConflict(int m, long long t) const {
  const int d = model.duration[m];
  long long earliest = -1;
  for (int k = 0; k < model.renewable; k++) {
    const int q = model.Request(m, k);
    if (q == 0) continue;
    const int* row = &freeCapacity[static_cast<std::size_t>(k) * span];
    // Once a conflict is known, the other resources need scanning only before it.
    const long long end = earliest >= 0 ? earliest : t + d;
    for (long long u = t; u < end; u++)
      if (row[u] < q) {
        earliest = u;
        break;
      }
  }
  return earliest;
}

// Does not test the capacity; callers first move t until the conflict search finds nothing.
void TSerialScheme::Book(int m, long long t) {
  const int d = model.duration[m];
  for (int k = 0; k < model.renewable; k++) {
    const int q = model.Request(m, k);
    if (q == 0) continue;
    int* row = &freeCapacity[static_cast<std::size_t>(k) * span];
    for (long long u = t; u < t + d; u++) row[u] -= q;
  }
  touched = std::max(touched, t + d);
}

// Places each activity against the bookings of those before it in the list, so predecessors must
// come first: the start of a later one would still read as 0.
long long TSerialScheme::Forward(const std::vector<int>& list, const std::vector<int>& modes, std::vector<int>& start) {
  const int last = model.n + 1;
  Clear();
  start.assign(last + 1, 0);
  for (int j : list) {
    long long t = 0;
    for (int p : model.predecessors[j]) t = std::max(t, static_cast<long long>(start[p]) + model.duration[modes[p]]);
    const int m = modes[j];
    if (model.duration[m] > 0) {
      // Every start from t to u would still cover u, so none is lost by the jump. With t = 4,
      // duration 5 and conflicts at 5 and 7, the next try is 8. Instants from touched on are free,
      // so the jumps end if the mode fits the full capacity.
      for (long long u = LatestConflict(m, t); u >= 0; u = LatestConflict(m, t)) t = u + 1;
      Book(m, t);
    }
    start[j] = static_cast<int>(t);
  }
  // The sink's start is the makespan as long as every activity leads to the sink.
  return start[last];
}

// Mirrors Forward: each activity ends as late as its successors' new starts and the profile allow.
// On -1, late is only partly filled.
long long TSerialScheme::Backward(const std::vector<int>& modes, const std::vector<int>& start, long long end,
                                  std::vector<int>& late) {
  const int last = model.n + 1;
  auto finish = [&](int a) { return static_cast<long long>(start[a]) + model.duration[modes[a]]; };
  order.resize(last + 1);
  std::iota(order.begin(), order.end(), 0);
  // Decreasing finish, then start, then number: every successor comes
  // before its predecessors, also across activities of duration 0.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    if (finish(a) != finish(b)) return finish(a) > finish(b);
    if (start[a] != start[b]) return start[a] > start[b];
    return a > b;
  });
  Clear();
  late.assign(last + 1, 0);
  for (int j : order) {
    long long f = end;
    for (int s : model.successors[j]) f = std::min(f, static_cast<long long>(late[s]));
    const int m = modes[j];
    const int d = model.duration[m];
    long long t = f - d;
    if (d > 0) {
      for (long long u = t >= 0 ? EarliestConflict(m, t) : -1; u >= 0; u = EarliestConflict(m, t)) {
        // The activity now ends just before the conflict. With duration 3, t = 7 and a conflict at
        // 8, it moves to 5 and occupies 5 to 7.
        t = u - d;
        // Must leave before the next scan, which would read the profile at a negative instant.
        if (t < 0) break;
      }
      // The activity's own start in the schedule is always free here;
      // anything else is a list that does not come from a schedule.
      if (t < 0) return -1;
      Book(m, t);
    }
    late[j] = static_cast<int>(t);
  }
  // Room left at the front is the gain: with end 20 and an earliest start of 3, everything moves 3
  // earlier and the length is 17. The bookings are not moved, but the next pass clears them.
  long long first = end;
  for (int a = 0; a <= last; a++) first = std::min(first, static_cast<long long>(late[a]));
  for (int a = 0; a <= last; a++) late[a] = static_cast<int>(late[a] - first);
  return end - first;
}

// makespan must be the length of start, since the backward pass uses it as its end.
long long TSerialScheme::Justify(const std::vector<int>& modes, std::vector<int>& start, long long makespan,
                                 std::vector<int>& list, int rounds) {
  const int last = model.n + 1;
  std::vector<int> forward;
  auto byStart = [&](const std::vector<int>& s) {
    list.resize(last + 1);
    std::iota(list.begin(), list.end(), 0);
    std::sort(list.begin(), list.end(), [&](int a, int b) {
      // Ties go by finish, then number, so an activity of duration 0 comes before a longer one
      // starting at the same instant.
      if (s[a] != s[b]) return s[a] < s[b];
      const long long fa = static_cast<long long>(s[a]) + model.duration[modes[a]];
      const long long fb = static_cast<long long>(s[b]) + model.duration[modes[b]];
      if (fa != fb) return fa < fb;
      return a < b;
    });
  };
  for (int round = 0; round < rounds; round++) {
    if (Backward(modes, start, makespan, backStart) < 0) break;
    byStart(backStart);
    const long long length = Forward(list, modes, forward);
    // A longer result is dropped before the swap, so start still holds the schedule of the round
    // before.
    if (length > makespan) break;
    const bool shorter = length < makespan;
    makespan = length;
    start.swap(forward);
    // A schedule of equal length has already replaced start at this point; only the rounds stop.
    if (!shorter) break;
  }
  // list may still follow the backward starts, so it is rebuilt from the schedule actually kept,
  // also when no round ran.
  byStart(start);
  return makespan;
}
