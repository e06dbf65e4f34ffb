// Helpers of the schedule and bound tests: building small instances in
// memory, loading files, an exact optimum by enumeration for tiny
// instances, the serial schedule generation scheme, and the known optima
// of the public data.
#ifndef ORVANEL_BOUNDS_TEST_SUPPORT_H
#define ORVANEL_BOUNDS_TEST_SUPPORT_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "rcpsp/CRCPSP.h"
#include "../rcpsp/RcpspTestSupport.h"
#include "schedule/CSchedule.h"

namespace boundstest {

// A single-mode instance of activities 1 .. N (durations), arcs between
// real activities, availabilities and request rows; prepared.
inline void Build(CRCPSP& e, const std::vector<int>& durations, const std::vector<std::pair<int, int>>& arcs,
                  const std::vector<int>& availabilities, const std::vector<std::vector<int>>& requests) {
  rcpsptest::Build(e, durations, arcs, availabilities, requests);
  e.Prepare();
}

inline bool LoadFile(CRCPSP& e, const std::string& path, int format) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  e.SetParameter(0, format);
  const bool loaded = e.Load(f);
  std::fclose(f);
  return loaded;
}

// A small deterministic generator (the tests must not depend on the
// engines' own random numbers).
class TRandom {
 public:
  explicit TRandom(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
  int Below(int n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state % static_cast<std::uint32_t>(n));
  }
  int Between(int low, int high) { return low + Below(high - low + 1); }

 private:
  std::uint32_t state;
};

// Duration and requests of activity a in the current modes (single-mode:
// the instance's own).
inline int Dur(const CRCPSP& e, int a) { return e.Duration(a); }

// The serial schedule generation scheme over a precedence-feasible list
// of the real activities with the currently selected modes; starts of
// activities 0 .. N+1 (renewable resources only).
inline std::vector<int> SerialSchedule(const CRCPSP& e, const std::vector<int>& list) {
  const int n = e.Activities(), last = n + 1, R = e.RenewableResources();
  int horizon = 1;
  for (int i = 1; i <= n; i++) horizon += std::max(0, e.Duration(i));
  std::vector<std::vector<int>> free(R, std::vector<int>(horizon + 1));
  for (int r = 0; r < R; r++) std::fill(free[r].begin(), free[r].end(), e.Availability(r + 1));
  std::vector<int> start(n + 2, 0);
  for (int a : list) {
    int s = 0;
    const TVector<int>* row = e.predecessors.Row(a);
    for (int q = 0; row != nullptr && q < row->count; q++) s = std::max(s, start[row->items[q]] + e.Duration(row->items[q]));
    const int d = e.Duration(a);
    for (;; s++) {
      bool fits = true;
      for (int t = s; t < s + d && fits; t++)
        for (int r = 0; r < R && fits; r++) fits = free[r][t] >= e.Request(a, r + 1);
      if (fits) break;
    }
    start[a] = s;
    for (int t = s; t < s + d; t++)
      for (int r = 0; r < R; r++) free[r][t] -= e.Request(a, r + 1);
  }
  int end = 0;
  const TVector<int>* row = e.predecessors.Row(last);
  for (int q = 0; row != nullptr && q < row->count; q++) end = std::max(end, start[row->items[q]] + e.Duration(row->items[q]));
  start[last] = end;
  return start;
}

// Every precedence-feasible order of the real activities, handed to visit.
inline void EachList(const CRCPSP& e, const std::function<void(const std::vector<int>&)>& visit) {
  const int n = e.Activities();
  std::vector<int> list, missing(n + 2, 0);
  for (int a = 1; a <= n; a++) {
    const TVector<int>* row = e.predecessors.Row(a);
    for (int q = 0; row != nullptr && q < row->count; q++)
      if (row->items[q] >= 1) missing[a]++;
  }
  std::vector<char> used(n + 2, 0);
  std::function<void()> extend = [&]() {
    if (static_cast<int>(list.size()) == n) {
      visit(list);
      return;
    }
    for (int a = 1; a <= n; a++) {
      if (used[a] || missing[a] > 0) continue;
      used[a] = 1;
      list.push_back(a);
      const TVector<int>* row = e.successors.Row(a);
      for (int q = 0; row != nullptr && q < row->count; q++) missing[row->items[q]]--;
      extend();
      for (int q = 0; row != nullptr && q < row->count; q++) missing[row->items[q]]++;
      list.pop_back();
      used[a] = 0;
    }
  };
  extend();
}

// The optimal makespan of a tiny single-mode instance: the serial scheme
// reaches every active schedule, among which an optimal one lies.  The
// optimal starts go to best when asked for.
inline int Optimum(const CRCPSP& e, std::vector<int>* best = nullptr) {
  int optimum = -1;
  EachList(e, [&](const std::vector<int>& list) {
    std::vector<int> start = SerialSchedule(e, list);
    const int makespan = start.back();
    if (optimum < 0 || makespan < optimum) {
      optimum = makespan;
      if (best != nullptr) *best = start;
    }
  });
  return optimum;
}

// A random single-mode instance of 4 to 7 activities and 1 to 3
// resources (some durations 0, some requests 0, random arcs).
inline void RandomSingleMode(CRCPSP& e, TRandom& rng) {
  const int n = rng.Between(4, 7), R = rng.Between(1, 3);
  std::vector<int> durations(n), capacity(R);
  std::vector<std::pair<int, int>> arcs;
  std::vector<std::vector<int>> requests(n, std::vector<int>(R));
  for (int r = 0; r < R; r++) capacity[r] = rng.Between(1, 6);
  for (int i = 0; i < n; i++) {
    durations[i] = rng.Below(8) == 0 ? 0 : rng.Between(1, 6);
    for (int r = 0; r < R; r++) requests[i][r] = rng.Below(3) == 0 ? 0 : rng.Between(1, capacity[r]);
  }
  const int density = rng.Between(0, 4);
  for (int a = 1; a <= n; a++)
    for (int b = a + 1; b <= n; b++)
      if (rng.Below(10) < density) arcs.emplace_back(a, b);
  Build(e, durations, arcs, capacity, requests);
}

// A random multi-mode instance: 4 or 5 activities of two modes each, one
// or two renewable resources and one non-renewable resource whose stock
// always allows mode 1 everywhere; prepared.
inline void RandomMultiMode(CRCPSP& e, TRandom& rng) {
  const int n = rng.Between(4, 5), renewable = rng.Between(1, 2), R = renewable + 1;
  e.Reset();
  e.SetActivities(n);
  e.SetResources(R);
  e.SetMultiMode(1);
  e.SetRenewableResources(renewable);
  for (int r = 1; r <= renewable; r++) e.SetAvailability(r, rng.Between(2, 5));
  int stock = 0;
  for (int a = 1; a <= n; a++) {
    e.SetModeCount(a, 2);
    for (int m = 1; m <= 2; m++) {
      e.SetModeDuration(a, m, rng.Between(1, 5));
      for (int r = 1; r <= renewable; r++) e.SetModeRequest(a, r, m, rng.Between(0, e.Availability(r)));
      const int use = rng.Between(0, 3);
      e.SetModeRequest(a, R, m, use);
      if (m == 1) stock += use;
    }
  }
  e.SetAvailability(R, stock);  // mode 1 everywhere is always allowed
  for (int a = 1; a <= n; a++)
    for (int b = a + 1; b <= n; b++)
      if (rng.Below(10) < 3) e.AddPrecedence(a, b);
  e.Prepare();
}

// The optimum of a multi-mode instance over every mode choice within the
// stocks (-1 when there is none); choice (when given) filters the mode
// vectors tried (modes[a] for a = 1 .. N).  The best starts and modes go
// to bestStarts and bestModes when asked for.  Leaves the shortest modes
// selected.
inline int MultiModeOptimum(CRCPSP& e, const std::function<bool(const std::vector<int>&)>& choice = nullptr,
                            std::vector<int>* bestStarts = nullptr, std::vector<int>* bestModes = nullptr) {
  const int n = e.Activities(), R = e.Resources(), renewable = e.RenewableResources();
  int optimum = -1;
  std::vector<int> modes(n + 2, 1);
  std::function<void(int)> each = [&](int a) {
    if (a > n) {
      for (int r = renewable + 1; r <= R; r++) {
        long long used = 0;
        for (int i = 1; i <= n; i++) used += e.ModeRequest(i, r, modes[i]);
        if (used > e.Availability(r)) return;
      }
      if (choice && !choice(modes)) return;
      for (int i = 1; i <= n; i++) e.SelectMode(i, modes[i]);
      std::vector<int> starts;
      const int value = Optimum(e, &starts);
      if (optimum < 0 || value < optimum) {
        optimum = value;
        if (bestStarts != nullptr) *bestStarts = starts;
        if (bestModes != nullptr) *bestModes = modes;
      }
      return;
    }
    for (int m = 1; m <= e.ModeCount(a); m++) {
      modes[a] = m;
      each(a + 1);
    }
  };
  each(1);
  e.SelectShortestModes();
  return optimum;
}

// Known optima of a PSPLIB set: "problem,optimum" rows; ranges skipped.
inline std::map<std::string, int> KnownOptima(const std::string& csv) {
  std::map<std::string, int> optima;
  std::ifstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const std::string value = line.substr(comma + 1);
    if (value.empty() || value.find("..") != std::string::npos) continue;
    if (value.find_first_not_of("0123456789") != std::string::npos) continue;
    optima[line.substr(0, comma)] = std::stoi(value);
  }
  return optima;
}

// Places the activities of a schedule whose start is below cut (the
// source first), in order of start, with window update.
inline void PlacePrefix(CSchedule& schedule, const std::vector<int>& start, int count) {
  std::vector<int> order;
  for (int a = 0; a < static_cast<int>(start.size()); a++) order.push_back(a);
  std::stable_sort(order.begin(), order.end(), [&start](int a, int b) { return start[a] < start[b]; });
  schedule.Place(0, 0, true, -1, -1);
  int placed = 0;
  for (int a : order) {
    if (a == 0) continue;
    if (placed++ >= count) break;
    schedule.Place(a, start[a], true, -1, -1);
  }
}

}  // namespace boundstest

#endif
