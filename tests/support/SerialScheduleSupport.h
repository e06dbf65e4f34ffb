// A simple serial schedule generation scheme, independent of the schedule
// class, for building submitted solutions in tests and benchmarks: modes
// (multi-mode) found by a depth-first search that respects every
// non-renewable capacity, then activities in index order (a topological
// order), each at the first instant after its predecessors where every
// renewable resource has room for its whole duration.
#ifndef ORVANEL_SERIALSCHEDULESUPPORT_H
#define ORVANEL_SERIALSCHEDULESUPPORT_H

#include <algorithm>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"

struct TBuiltSchedule {
  bool ok = false;
  std::vector<int> modes;   // activities 1..N at 0..N-1 (multi-mode only)
  std::vector<int> starts;  // activities 0..N+1
  int makespan = 0;
};

namespace serial_schedule {
// Depth-first search over the modes of activities a..N; rest[r] is the
// least the activities after a still need of non-renewable r.
inline bool ChooseModes(const CRCPSP& e, int a, std::vector<long long>& used, const std::vector<std::vector<long long>>& rest,
                        std::vector<int>& modes) {
  const int n = e.Activities(), R = e.Resources(), first = e.RenewableResources() + 1;
  if (a > n) return true;
  for (int m = 1; m <= e.ModeCount(a); m++) {
    bool fits = true;
    for (int r = first; r <= R && fits; r++)
      fits = used[r] + e.ModeRequest(a, r, m) + rest[a][r] <= e.Availability(r);
    if (!fits) continue;
    for (int r = first; r <= R; r++) used[r] += e.ModeRequest(a, r, m);
    modes[a - 1] = m;
    if (ChooseModes(e, a + 1, used, rest, modes)) return true;
    for (int r = first; r <= R; r++) used[r] -= e.ModeRequest(a, r, m);
  }
  return false;
}
}  // namespace serial_schedule

// Selects the modes in the engine (multi-mode) and builds the schedule.
inline TBuiltSchedule SerialSchedule(CRCPSP& e) {
  TBuiltSchedule built;
  const int n = e.Activities(), R = e.Resources();
  if (n < 1) return built;
  if (e.multiMode != 0) {
    std::vector<std::vector<long long>> rest(n + 2, std::vector<long long>(R + 1, 0));
    for (int a = n; a >= 1; a--)
      for (int r = 1; r <= R; r++) rest[a - 1][r] = rest[a][r] + e.MinRequest(a, r);
    std::vector<long long> used(R + 1, 0);
    built.modes.assign(n, 1);
    if (!serial_schedule::ChooseModes(e, 1, used, rest, built.modes)) return built;
    for (int a = 1; a <= n; a++) e.SelectMode(a, built.modes[a - 1]);
  }
  const int renewable = e.RenewableResources();
  long long horizon = 1;
  for (int a = 1; a <= n; a++) horizon += e.Duration(a);
  std::vector<std::vector<int>> free(renewable + 1, std::vector<int>(static_cast<std::size_t>(horizon), 0));
  for (int r = 1; r <= renewable; r++) std::fill(free[r].begin(), free[r].end(), e.Availability(r));
  built.starts.assign(n + 2, 0);
  for (int a = 1; a <= n + 1; a++) {
    int t = 0;
    for (int k = 1; k <= e.PredecessorCount(a); k++) {
      const int p = e.Predecessor(a, k);
      t = std::max(t, built.starts[p] + e.Duration(p));
    }
    const int d = a <= n ? e.Duration(a) : 0;
    for (;;) {
      if (t + d > horizon) return built;
      bool fits = true;
      for (int r = 1; r <= renewable && fits; r++)
        for (int h = t; h < t + d && fits; h++) fits = free[r][h] >= e.Request(a, r);
      if (fits) break;
      t++;
    }
    built.starts[a] = t;
    for (int r = 1; r <= renewable && a <= n; r++)
      for (int h = t; h < t + d; h++) free[r][h] -= e.Request(a, r);
  }
  built.makespan = built.starts[n + 1];
  built.ok = true;
  return built;
}

// The result row of a built schedule: "<id>;<type>;<makespan>;0;" then
// the modes (multi-mode) and the starts.
inline std::string ResultRow(const std::string& id, const std::string& type, const TBuiltSchedule& built) {
  std::string row = id + ";" + type + ";" + std::to_string(built.makespan) + ";0";
  for (int m : built.modes) row += ";" + std::to_string(m);
  for (int s : built.starts) row += ";" + std::to_string(s);
  return row;
}

#endif
