// What every instance that loaded must satisfy, and what a failed load
// must leave: the oracle of the reader tests, the property check over
// mutated files and the fuzz targets.  Written from the model's rules,
// not from the readers.
#ifndef ORVANEL_INSTANCE_INVARIANTS_H
#define ORVANEL_INSTANCE_INVARIANTS_H

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"

namespace invariants {

inline std::vector<int> Row(const TSetOfSets<int>& sets, int a) {
  std::vector<int> row;
  if (const TVector<int>* r = sets.Row(a)) row.assign(r->items, r->items + r->count);
  return row;
}

inline std::string Say(const std::string& rule, int a = -1, int b = -1) {
  std::string text = rule;
  if (a >= 0) text += " (" + std::to_string(a);
  if (b >= 0) text += ", " + std::to_string(b);
  if (a >= 0) text += ")";
  return text;
}

// The first rule a loaded instance breaks, or "" when it keeps them all.
inline std::string BrokenRule(const CRCPSP& e) {
  const int n = e.Activities(), R = e.Resources(), size = n + 2;
  if (n < 1 || n > CRCPSP::kMaxActivities) return Say("activity count outside 1..kMaxActivities", n);
  if (R < 0 || R > CRCPSP::kMaxResources) return Say("resource count outside 0..kMaxResources", R);
  if (e.durations.count != size || e.predecessors.Count() != size || e.successors.Count() != size ||
      e.earliestStarts.count != size || e.latestStarts.count != size || e.cpmEarliestStarts.count != size)
    return "a per-activity list without N + 2 entries";
  if (e.availabilities.count != R) return "availabilities without R entries";
  for (int r = 1; r <= R; r++)
    if (e.Availability(r) < 0) return Say("negative availability", r);
  // Arcs: ascending, within 0 .. N+1, mirrored in the predecessor rows.
  long long arcs = 0;
  for (int a = 0; a < size; a++) {
    const std::vector<int> after = Row(e.successors, a);
    for (int b : after) {
      if (b <= a || b >= size) return Say("arc not ascending or out of range", a, b);
      if (std::count(after.begin(), after.end(), b) > 1) return Say("an arc held twice", a, b);
      const std::vector<int> back = Row(e.predecessors, b);
      if (std::count(back.begin(), back.end(), a) != std::count(after.begin(), after.end(), b))
        return Say("successor and predecessor rows disagree", a, b);
      arcs++;
    }
    for (int p : Row(e.predecessors, a))
      if (p >= a || p < 0) return Say("predecessor not below its activity", p, a);
  }
  long long back = 0;
  for (int a = 0; a < size; a++) back += static_cast<long long>(Row(e.predecessors, a).size());
  if (back != arcs) return "predecessor rows hold another number of arcs";
  // The dummies: exactly the activities without other neighbours.
  std::vector<int> starts, ends;
  for (int a = 1; a <= n; a++) {
    const std::vector<int> before = Row(e.predecessors, a), after = Row(e.successors, a);
    if (before.empty() || after.empty()) return Say("a real activity without predecessor or successor", a);
    const bool fromSource = std::count(before.begin(), before.end(), 0) > 0;
    const bool toSink = std::count(after.begin(), after.end(), n + 1) > 0;
    if (fromSource != (before.size() == 1 && before[0] == 0)) return Say("source listed beside other predecessors", a);
    if (toSink != (after.size() == 1 && after[0] == n + 1)) return Say("sink listed beside other successors", a);
    if (fromSource) starts.push_back(a);
    if (toSink) ends.push_back(a);
    if (e.Duration(a) < 0) return Say("negative duration", a);
    if (e.requests.RowCount(a) != R) return Say("request row without R entries", a);
    for (int r = 1; r <= R; r++)
      if (e.Request(a, r) < 0) return Say("negative request", a, r);
  }
  if (Row(e.successors, 0) != starts) return "source successors are not the activities without predecessors";
  if (Row(e.predecessors, n + 1) != ends) return "sink predecessors are not the activities without successors";
  if (!Row(e.successors, n + 1).empty() || !Row(e.predecessors, 0).empty()) return "arcs into the source or out of the sink";
  // Modes.
  if (e.multiMode) {
    if (e.selectedModes.count != size || e.modeDurations.Count() != size || e.modeRequests.Count() != size)
      return "multi-mode lists without N + 2 rows";
    if (e.RenewableResources() < 0 || e.RenewableResources() > R) return "renewable count outside 0..R";
    for (int a = 1; a <= n; a++) {
      const int modes = e.ModeCount(a);
      if (modes < 1 || modes > CRCPSP::kMaxModes) return Say("mode count outside 1..kMaxModes", a, modes);
      if (e.modeRequests.RowCount(a) != modes * R) return Say("mode request row without modes x R entries", a);
      if (e.selectedModes.items[a] < 1 || e.selectedModes.items[a] > modes) return Say("selected mode out of range", a);
      for (int m = 1; m <= modes; m++) {
        if (e.ModeDuration(a, m) < 0) return Say("negative mode duration", a, m);
        for (int r = 1; r <= R; r++)
          if (e.ModeRequest(a, r, m) < 0) return Say("negative mode request", a, r);
      }
    }
  }
  // The critical-path pass: every arc holds, the sink ends the path.
  for (int a = 0; a < size; a++) {
    if (e.cpmEarliestStarts.items[a] < 0) return Say("negative earliest start", a);
    const long long d = a >= 1 && a <= n && e.Realized(a) ? e.Duration(a) : 0;
    for (int b : Row(e.successors, a))
      if (e.cpmEarliestStarts.items[b] < std::min<long long>(e.cpmEarliestStarts.items[a] + d, 2147483647LL))
        return Say("an arc the earliest starts break", a, b);
  }
  if (e.criticalPathLength != e.cpmEarliestStarts.items[n + 1]) return "critical path is not the sink's earliest start";
  return "";
}

// The first rule a failed load breaks: an empty instance and a reason
// "name:LINE: text" (LINE a number from 1 to lines) -- or "" when kept.
inline std::string BrokenFailure(const CRCPSP& e, const std::string& name, int lines) {
  if (e.Activities() != 0 || e.Resources() != 0 || e.multiMode != 0) return "a failed load left an instance";
  const std::string& reason = e.LoadError();
  if (reason.rfind(name + ":", 0) != 0) return "reason does not begin with the name: " + reason;
  std::size_t at = name.size() + 1, digits = 0;
  long long line = 0;
  while (at + digits < reason.size() && std::isdigit(static_cast<unsigned char>(reason[at + digits]))) {
    line = line * 10 + (reason[at + digits] - '0');
    digits++;
  }
  if (digits == 0 || reason.compare(at + digits, 2, ": ") != 0) return "reason without a line: " + reason;
  if (line < 1 || line > lines) return "reason names line " + std::to_string(line) + " of " + std::to_string(lines);
  if (reason.size() <= at + digits + 2) return "reason without text";
  return "";
}

// Lines of a text as a reader counts them (a last line without its line
// end counts; at least 1).
inline int LineCount(const char* data, std::size_t size) {
  int lines = 1;
  for (std::size_t k = 0; k < size; k++)
    if (data[k] == '\n' && k + 1 < size) lines++;
  return lines;
}

}  // namespace invariants

#endif
