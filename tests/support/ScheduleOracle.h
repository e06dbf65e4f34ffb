// An independent check of a complete schedule against an instance, for
// the solver's tests: it shares no code with the engines' schedules or
// the verification.  Modes are 1-based per activity 0 .. N+1 (ignored for
// single-mode instances), starts per activity 0 .. N+1.  Answers "" when
// every precedence, every renewable capacity at every instant and every
// non-renewable stock holds and the sink starts at the last finish; else
// what breaks.
#ifndef ORVANEL_SCHEDULEORACLE_H
#define ORVANEL_SCHEDULEORACLE_H

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"

inline std::string ScheduleProblem(const CRCPSP& e, const std::vector<int>& modes, const std::vector<int>& starts) {
  const int n = e.Activities(), last = n + 1;
  if (static_cast<int>(starts.size()) != last + 1) return "not N+2 starts";
  auto mode = [&](int a) { return e.multiMode && a >= 1 && a <= n ? modes.at(a) : 1; };
  auto duration = [&](int a) { return a >= 1 && a <= n ? (e.multiMode ? e.ModeDuration(a, mode(a)) : e.Duration(a)) : 0; };
  auto request = [&](int a, int r) {
    if (a < 1 || a > n) return 0;
    return e.multiMode ? e.ModeRequest(a, r, mode(a)) : e.Request(a, r);
  };
  for (int a = 0; a <= last; a++) {
    if (starts[a] < 0) return "negative start of " + std::to_string(a);
    if (e.multiMode && a >= 1 && a <= n && (mode(a) < 1 || mode(a) > e.ModeCount(a)))
      return "activity " + std::to_string(a) + " has no mode " + std::to_string(mode(a));
    const TVector<int>* row = e.successors.Row(a);
    for (int q = 0; row != nullptr && q < row->count; q++)
      if (starts[a] + duration(a) > starts[row->items[q]])
        return "precedence " + std::to_string(a) + " -> " + std::to_string(row->items[q]);
  }
  int end = 0;
  for (int a = 0; a <= n; a++) end = std::max(end, starts[a] + duration(a));
  if (starts[last] != end) return "the sink starts at " + std::to_string(starts[last]) + ", not at " + std::to_string(end);
  for (int r = 1; r <= e.RenewableResources(); r++) {
    std::map<int, long long> change;
    for (int a = 1; a <= n; a++)
      if (duration(a) > 0 && request(a, r) > 0) {
        change[starts[a]] += request(a, r);
        change[starts[a] + duration(a)] -= request(a, r);
      }
    long long load = 0;
    for (const auto& c : change) {
      load += c.second;
      if (load > e.Availability(r))
        return "resource " + std::to_string(r) + " overloaded at " + std::to_string(c.first);
    }
  }
  for (int r = e.RenewableResources() + 1; r <= e.Resources(); r++) {
    long long used = 0;
    for (int a = 1; a <= n; a++) used += request(a, r);
    if (used > e.Availability(r)) return "stock of resource " + std::to_string(r) + " exceeded";
  }
  return "";
}

#endif
