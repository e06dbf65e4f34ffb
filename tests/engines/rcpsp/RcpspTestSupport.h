// Helpers of the project engine tests: loading and saving through texts,
// building small instances, reading rows, and a small random generator.
#ifndef ORVANEL_RCPSP_TEST_SUPPORT_H
#define ORVANEL_RCPSP_TEST_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace rcpsptest {

// Loads text (as the contents of a file) with the given load format.
inline bool LoadText(CRCPSP& engine, int format, const std::string& text) {
  FILE* f = std::tmpfile();
  if (f == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  engine.SetParameter(0, format);
  bool loaded = engine.Load(f);
  std::fclose(f);
  return loaded;
}

inline bool LoadPath(CRCPSP& engine, int format, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  engine.SetParameter(0, format);
  bool loaded = engine.Load(f);
  std::fclose(f);
  return loaded;
}

// What Save writes with the given save format.
inline std::string SaveText(CRCPSP& engine, int format) {
  FILE* f = std::tmpfile();
  if (f == nullptr) return "";
  engine.SetParameter(1, format);
  engine.Save(f);
  std::string text;
  std::rewind(f);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

inline std::vector<int> Values(const TVector<int>* row) {
  std::vector<int> v;
  if (row != nullptr) v.assign(row->items, row->items + row->count);
  return v;
}
inline std::vector<int> Values(const TVector<int>& row) { return Values(&row); }
inline std::vector<int> SuccessorsOf(const CRCPSP& e, int a) { return Values(e.successors.Row(a)); }
inline std::vector<int> PredecessorsOf(const CRCPSP& e, int a) { return Values(e.predecessors.Row(a)); }

// A single-mode instance: durations of activities 1 .. N, arcs (a, b)
// between real activities, availabilities, and the request rows of
// activities 1 .. N (shorter rows are padded with 0).
inline void Build(CRCPSP& e, const std::vector<int>& durations, const std::vector<std::pair<int, int>>& arcs,
                  const std::vector<int>& availabilities = {}, const std::vector<std::vector<int>>& requests = {}) {
  e.Reset();
  e.SetActivities(static_cast<int>(durations.size()));
  e.SetResources(static_cast<int>(availabilities.size()));
  for (std::size_t i = 0; i < durations.size(); i++) e.SetDuration(static_cast<int>(i) + 1, durations[i]);
  for (const auto& arc : arcs) e.AddPrecedence(arc.first, arc.second);
  for (std::size_t r = 0; r < availabilities.size(); r++) e.SetAvailability(static_cast<int>(r) + 1, availabilities[r]);
  for (std::size_t a = 0; a < durations.size(); a++)
    for (std::size_t r = 0; r < availabilities.size(); r++)
      e.SetRequest(static_cast<int>(a) + 1, static_cast<int>(r) + 1,
                   a < requests.size() && r < requests[a].size() ? requests[a][r] : 0);
}

// A multi-mode mode: duration and one request per resource.
struct TMode {
  int duration;
  std::vector<int> requests;
};

// A multi-mode instance: the modes of activities 1 .. N, arcs, the
// availabilities and how many resources are renewable.
inline void BuildMulti(CRCPSP& e, const std::vector<std::vector<TMode>>& modes,
                       const std::vector<std::pair<int, int>>& arcs, const std::vector<int>& availabilities,
                       int renewable) {
  e.Reset();
  e.SetActivities(static_cast<int>(modes.size()));
  e.SetResources(static_cast<int>(availabilities.size()));
  e.SetMultiMode(1);
  e.SetRenewableResources(renewable);
  for (const auto& arc : arcs) e.AddPrecedence(arc.first, arc.second);
  for (std::size_t r = 0; r < availabilities.size(); r++) e.SetAvailability(static_cast<int>(r) + 1, availabilities[r]);
  for (std::size_t a = 0; a < modes.size(); a++) {
    int activity = static_cast<int>(a) + 1;
    e.SetModeCount(activity, static_cast<int>(modes[a].size()));
    for (std::size_t m = 0; m < modes[a].size(); m++) {
      e.SetModeDuration(activity, static_cast<int>(m) + 1, modes[a][m].duration);
      for (std::size_t r = 0; r < modes[a][m].requests.size(); r++)
        e.SetModeRequest(activity, static_cast<int>(r) + 1, static_cast<int>(m) + 1, modes[a][m].requests[r]);
    }
    e.SelectMode(activity, 1);
  }
}

// A schedule with fixed start times (-1 beyond them), standing in for a
// recorded best schedule.
template <class Base>
class TFixedSchedule : public Base {
 public:
  template <class... Arguments>
  explicit TFixedSchedule(std::vector<int> starts, Arguments... arguments)
      : Base(arguments...), fixed(std::move(starts)) {}
  int StartTime(int activity) override {
    return activity >= 0 && activity < static_cast<int>(fixed.size()) ? fixed[activity] : -1;
  }
  std::vector<int> fixed;
};

// A new fixed schedule on the instance, built with whichever constructor
// the schedule class has (on an instance, or without one).
template <class Base = CSchedule>
Base* MakeFixedSchedule(CRCPSP* instance, std::vector<int> starts) {
  if constexpr (std::is_constructible_v<Base, CRCPSP*, bool>)
    return new TFixedSchedule<Base>(std::move(starts), instance, true);
  else
    return new TFixedSchedule<Base>(std::move(starts));
}

// A small deterministic generator for the randomised comparisons.
class TRandom {
 public:
  explicit TRandom(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(n)) : 0; }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint32_t state;
};

// Random arcs between real activities 1 .. n (lower to higher), each pair
// with the given chance in percent.
inline std::vector<std::pair<int, int>> RandomArcs(TRandom& random, int n, int percent) {
  std::vector<std::pair<int, int>> arcs;
  for (int a = 1; a <= n; a++)
    for (int b = a + 1; b <= n; b++)
      if (random.Chance(percent)) arcs.push_back({a, b});
  return arcs;
}

}  // namespace rcpsptest

#endif
