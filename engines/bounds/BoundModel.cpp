// TBoundModel: the instance in the form the budgeted bound searches (see
// BoundModel.h), with mode elimination and an independent schedule check.
#include "bounds/BoundModel.h"

#include <algorithm>
#include <utility>

#include "rcpsp/CRCPSP.h"

int TBoundModel::MinDuration(int i) const {
  // Reads the first mode unconditionally, so the activity needs at least one, which a successful
  // Build ensures.
  int best = duration[modeStart[i]];
  for (int m = modeStart[i] + 1; m < modeStart[i + 1]; m++) best = std::min(best, duration[m]);
  return best;
}

bool TBoundModel::Build(const CRCPSP& e) {
  n = e.Activities();
  if (n < 1) return false;
  const int last = n + 1;
  multiMode = e.multiMode != 0;
  renewable = e.RenewableResources();
  nonrenewable = multiMode ? e.Resources() - renewable : 0;
  if (renewable < 0 || nonrenewable < 0) return false;
  const bool sat = e.satEngine.Variables() > 0;
  exact = !sat;
  capacity.assign(renewable, 0);
  stock.assign(nonrenewable, 0);
  for (int k = 0; k < renewable; k++) capacity[k] = e.Availability(k + 1);
  // The instance numbers its resources from 1, renewable ones first, so stock k is resource
  // renewable + k + 1.
  for (int k = 0; k < nonrenewable; k++) stock[k] = e.Availability(renewable + k + 1);
  for (int c : capacity)
    if (c < 0) return false;
  for (int c : stock)
    if (c < 0) return false;

  // Starts with 0 and gains one end mark per activity, so modeStart[i + 1] is valid for the sink
  // too.
  modeStart.assign(1, 0);
  duration.clear();
  request.clear();
  consumption.clear();
  modeNumber.clear();
  // Extends all per-mode arrays together, with zero requests and consumptions. The dummies and
  // activities not surely carried out keep those zeros.
  auto addMode = [this](int d, int number) {
    duration.push_back(d);
    modeNumber.push_back(number);
    request.resize(request.size() + renewable, 0);
    consumption.resize(consumption.size() + nonrenewable, 0);
  };
  horizon = 0;
  for (int i = 0; i <= last; i++) {
    const bool real = i >= 1 && i <= n;
    // A real activity without listed modes in a multi-mode instance is given a single mode from
    // its plain duration and requests.
    const int modes = real && multiMode && e.ModeCount(i) >= 1 ? e.ModeCount(i) : 1;
    int longest = 0;
    for (int m = 1; m <= modes; m++) {
      // Taken before addMode appends, so it is the global number of the mode about to be added.
      const int global = static_cast<int>(duration.size());
      int d = 0;
      if (real && (!sat || e.Realized(i))) d = multiMode && e.ModeCount(i) >= 1 ? e.ModeDuration(i, m) : e.Duration(i);
      if (d < 0) return false;
      addMode(d, m);
      longest = std::max(longest, d);
      if (!real || (sat && !e.Realized(i))) continue;
      for (int k = 0; k < renewable + nonrenewable; k++) {
        const int q = multiMode && e.ModeCount(i) >= 1 ? e.ModeRequest(i, k + 1, m) : e.Request(i, k + 1);
        if (q < 0) return false;
        if (k < renewable)
          request[static_cast<std::size_t>(global) * renewable + k] = q;
        else
          consumption[static_cast<std::size_t>(global) * nonrenewable + (k - renewable)] = q;
      }
    }
    horizon += longest;
    // The sum is tested after each activity, on the modes before elimination; anything above
    // 16,777,216 is refused.
    if (horizon > kMaxHorizon) return false;
    modeStart.push_back(static_cast<int>(duration.size()));
  }

  // Arcs among 0 .. n+1 from lower to higher numbers (the instance keeps
  // that order); an arc against it is a network the search does not take.
  successors.assign(last + 1, {});
  predecessors.assign(last + 1, {});
  for (int i = 0; i <= last; i++) {
    const TVector<int>* row = e.successors.Row(i);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      const int s = row->items[q];
      // An arc against the order refuses the whole model here, whereas TBoundData::Refresh merely
      // leaves it out.
      if (s <= i || s > last) return false;
      successors[i].push_back(s);
      predecessors[s].push_back(i);
    }
  }
  // The dummies bound every activity: an activity without a predecessor
  // follows 0, one without a successor precedes n+1 (true of any schedule).
  for (int i = 1; i <= n; i++) {
    if (predecessors[i].empty()) {
      predecessors[i].push_back(0);
      successors[0].push_back(i);
    }
    if (successors[i].empty()) {
      successors[i].push_back(last);
      predecessors[last].push_back(i);
    }
  }
  for (int i = 0; i <= last; i++) {
    // The rows must be sorted for unique to remove repeated arcs: 7, 4, 7 becomes 4, 7.
    std::sort(successors[i].begin(), successors[i].end());
    successors[i].erase(std::unique(successors[i].begin(), successors[i].end()), successors[i].end());
    std::sort(predecessors[i].begin(), predecessors[i].end());
    predecessors[i].erase(std::unique(predecessors[i].begin(), predecessors[i].end()), predecessors[i].end());
  }

  EliminateModes();
  // EliminateModes reports infeasibility only by leaving an activity without modes, so this test
  // must follow it.
  for (int i = 0; i <= last; i++)
    if (Modes(i) == 0) return false;
  // Elimination may have removed the longest mode of an activity, so the horizon is summed again
  // from the modes kept.
  horizon = 0;
  for (int i = 1; i <= n; i++) {
    int longest = 0;
    for (int m = modeStart[i]; m < modeStart[i + 1]; m++) longest = std::max(longest, duration[m]);
    horizon += longest;
  }
  return true;
}

// Packs the remaining modes together, which changes their global numbers; modeNumber still leads
// back to the instance. The new arrays are swapped in only at the end because Request and
// Consumption read the old ones during the loop. A drop vector is valid for one call only.
void TBoundModel::DropModes(const std::vector<char>& drop) {
  std::vector<int> start(1, 0), d, req, con, number;
  for (int i = 0; i < static_cast<int>(modeStart.size()) - 1; i++) {
    for (int m = modeStart[i]; m < modeStart[i + 1]; m++) {
      if (drop[m]) continue;
      d.push_back(duration[m]);
      number.push_back(modeNumber[m]);
      for (int k = 0; k < renewable; k++) req.push_back(Request(m, k));
      for (int k = 0; k < nonrenewable; k++) con.push_back(Consumption(m, k));
    }
    start.push_back(static_cast<int>(d.size()));
  }
  modeStart.swap(start);
  duration.swap(d);
  request.swap(req);
  consumption.swap(con);
  modeNumber.swap(number);
}

void TBoundModel::EliminateModes() {
  const int last = n + 1;
  // Rounds repeat because a dropped frugal mode can raise the least consumption of its activity
  // and leave less for the others. Each further round follows the loss of at least one mode, so
  // the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    // Marks are only collected during a round, so global numbers stay fixed until DropModes. A
    // mode of duration 0 is not dropped for its renewable request, as Check ignores that request
    // too.
    std::vector<char> drop(duration.size(), 0);
    // Renewable requests above the capacity.
    for (int m = 0; m < static_cast<int>(duration.size()); m++)
      for (int k = 0; k < renewable; k++)
        if (Request(m, k) > capacity[k] && duration[m] > 0) drop[m] = 1;
    // Non-renewable consumption above what the others leave.
    for (int k = 0; k < nonrenewable; k++) {
      // With least consumptions 3, 4 and 2, least is 9. On a stock of 10, a mode of the first
      // activity consuming 5 is dropped (9 - 3 + 5 = 11), one consuming 4 stays (10).
      long long least = 0;
      std::vector<int> frugal(last + 1, 0);
      for (int i = 0; i <= last; i++) {
        int low = -1;
        for (int m = modeStart[i]; m < modeStart[i + 1]; m++)
          if (!drop[m] && (low < 0 || Consumption(m, k) < low)) low = Consumption(m, k);
        // low is still -1 when every mode of the activity is already marked; it then counts as 0.
        frugal[i] = std::max(0, low);
        least += frugal[i];
      }
      for (int i = 0; i <= last; i++)
        for (int m = modeStart[i]; m < modeStart[i + 1]; m++)
          if (!drop[m] && least - frugal[i] + Consumption(m, k) > stock[k]) drop[m] = 1;
    }
    // Dominated modes: another mode of the activity is no longer and asks
    // no more of any resource (of two equal modes the later one goes).
    for (int i = 0; i <= last; i++)
      for (int m = modeStart[i]; m < modeStart[i + 1]; m++) {
        if (drop[m]) continue;
        for (int l = modeStart[i]; l < modeStart[i + 1] && !drop[m]; l++) {
          // A marked mode cannot dominate another, so each mode dropped here has a dominator still
          // standing at that moment, and domination never empties an activity.
          if (l == m || drop[l] || duration[l] > duration[m]) continue;
          bool covers = true;
          for (int k = 0; k < renewable && covers; k++) covers = Request(l, k) <= Request(m, k);
          for (int k = 0; k < nonrenewable && covers; k++) covers = Consumption(l, k) <= Consumption(m, k);
          if (!covers) continue;
          bool equal = duration[l] == duration[m];
          for (int k = 0; k < renewable && equal; k++) equal = Request(l, k) == Request(m, k);
          for (int k = 0; k < nonrenewable && equal; k++) equal = Consumption(l, k) == Consumption(m, k);
          // Of two equal modes only the later is dropped, otherwise both could go. A mode of
          // duration 4 and request 2 removes one of 6 and 3 whatever their order.
          if (!equal || l < m) drop[m] = 1;
        }
      }
    for (int i = 0; i <= last; i++) {
      int kept = 0;
      for (int m = modeStart[i]; m < modeStart[i + 1]; m++) kept += drop[m] ? 0 : 1;
      // An activity without modes has no schedule: Build refuses it.
      if (kept == 0) return DropModes(drop);
    }
    for (char c : drop) changed = changed || c;
    if (changed) DropModes(drop);
  }
}

long long TBoundModel::Check(const std::vector<int>& starts, const std::vector<int>& modes) const {
  const int last = n + 1;
  if (static_cast<int>(starts.size()) != last + 1 || static_cast<int>(modes.size()) != last + 1) return -1;
  for (int i = 0; i <= last; i++) {
    // Modes are global numbers and must lie in the activity's own range; this has to hold before
    // they index the arrays below.
    if (starts[i] < 0 || modes[i] < modeStart[i] || modes[i] >= modeStart[i + 1]) return -1;
  }
  for (int i = 0; i <= last; i++)
    for (int s : successors[i])
      if (static_cast<long long>(starts[i]) + duration[modes[i]] > starts[s]) return -1;
  for (int k = 0; k < nonrenewable; k++) {
    long long used = 0;
    // Consumption counts for every activity, including those of duration 0, unlike renewable
    // requests.
    for (int i = 0; i <= last; i++) used += Consumption(modes[i], k);
    if (used > stock[k]) return -1;
  }
  std::vector<std::pair<long long, long long>> events;
  for (int k = 0; k < renewable; k++) {
    events.clear();
    for (int i = 1; i <= n; i++) {
      const int m = modes[i], q = Request(m, k);
      if (q == 0 || duration[m] == 0) continue;
      events.emplace_back(starts[i], q);
      events.emplace_back(static_cast<long long>(starts[i]) + duration[m], -q);
    }
    // Ends before starts at the same instant.
    std::sort(events.begin(), events.end());
    long long load = 0;
    for (const auto& event : events) {
      load += event.second;
      if (load > capacity[k]) return -1;
    }
  }
  // The sink's own start counts, so a schedule that starts it later than needed is measured as
  // that long.
  long long makespan = starts[last];
  for (int i = 0; i <= last; i++) makespan = std::max(makespan, static_cast<long long>(starts[i]) + duration[modes[i]]);
  return makespan;
}
