// BuildScheduleChart: bars, profiles, totals and arrows of a checked
// schedule.
#include "schedule/ScheduleChart.h"

#include <algorithm>

#include "rcpsp/CRCPSP.h"

namespace {
struct TEvent {
  long long at;
  long long delta;
};

// The use of resource r as steps where it is not 0, with the maximal runs
// above the availability.
TChartProfile Profile(const CRCPSP& instance, const TScheduleCheck& check, int r) {
  // Sweeps over start and finish events. Example: 2 units over 0 to 4 and 3 units over 2 to 6 give
  // steps 0-2 with use 2, 2-4 with use 5 and 4-6 with use 3, so the peak is 5. With availability
  // 2, the last two steps merge into one overload 2-6 with use 5.
  TChartProfile profile;
  profile.resource = r;
  profile.availability = instance.Availability(r);
  std::vector<TEvent> events;
  for (int a = 1; a <= check.activities; a++) {
    const int d = check.durations[a];
    const int q = check.realized[a] ? instance.ModeRequest(a, r, check.modes[a]) : 0;
    if (d <= 0 || q <= 0 || check.starts[a] == kNoStart) continue;
    events.push_back({check.starts[a], q});
    events.push_back({static_cast<long long>(check.starts[a]) + d, -q});
  }
  std::sort(events.begin(), events.end(), [](const TEvent& x, const TEvent& y) { return x.at < y.at; });
  long long use = 0;
  for (std::size_t i = 0; i < events.size();) {
    const long long at = events[i].at;
    // All events of one instant are summed before a step is made. An activity finishing at 5 and
    // another starting at 5 therefore never count together, whatever order the sort leaves them
    // in.
    for (; i < events.size() && events[i].at == at; i++) use += events[i].delta;
    if (!profile.steps.empty() && profile.steps.back().to < 0) profile.steps.back().to = at;  // open step ends here
    // A to of -1 marks the step as open until the next event instant closes it. Where use drops to
    // 0 no step is added, which leaves a gap.
    if (use != 0 && i < events.size()) profile.steps.push_back({at, -1, use});
    profile.peak = std::max(profile.peak, use);
  }
  if (!profile.steps.empty() && profile.steps.back().to < 0) profile.steps.pop_back();
  for (const TChartStep& step : profile.steps) {
    if (step.use <= profile.availability) continue;
    // Only touching steps merge; a gap or a step within the availability starts a new overload.
    // The merged run keeps its highest use.
    if (!profile.overloads.empty() && profile.overloads.back().to == step.from) {
      profile.overloads.back().to = step.to;
      profile.overloads.back().use = std::max(profile.overloads.back().use, step.use);
    } else {
      profile.overloads.push_back(step);
    }
  }
  return profile;
}
}  // namespace

TScheduleChart BuildScheduleChart(const CRCPSP& instance, const TScheduleCheck& check, const std::string& title) {
  TScheduleChart chart;
  chart.title = title;
  chart.activities = check.activities;
  chart.multiMode = check.multiMode;
  chart.violations = check.violations;
  const int n = check.activities;
  // Without a start for each activity and both dummies, the chart keeps just its title, counts and
  // violations; the indexing below relies on n + 2 starts.
  if (n < 1 || static_cast<int>(check.starts.size()) != n + 2) return chart;

  // Both ends of a violation and all activities involved in it are marked, so their bars can be
  // flagged below. Indices outside 0 .. n + 1 are ignored.
  std::vector<bool> flagged(n + 2, false);
  for (const TViolation& v : check.violations) {
    if (v.activity >= 0 && v.activity <= n + 1) flagged[v.activity] = true;
    if (v.predecessor >= 0 && v.predecessor <= n + 1) flagged[v.predecessor] = true;
    for (int a : v.involved)
      if (a >= 0 && a <= n + 1) flagged[a] = true;
    if (v.kind == kViolationPrecedence)
      chart.arrows.push_back({v.predecessor, v.activity, v.to, v.from});
  }

  // Starting from 0 and 1 keeps instant 0 on the axis and its length at least 1, even with no
  // bars.
  long long low = 0, high = 1;
  auto cover = [&](long long t) {
    low = std::min(low, t);
    high = std::max(high, t);
  };
  for (int a = 1; a <= n; a++) {
    if (!check.realized[a] || check.starts[a] == kNoStart) continue;
    TChartBar bar;
    bar.activity = a;
    bar.start = check.starts[a];
    bar.finish = bar.start + check.durations[a];
    bar.mode = check.modes[a];
    bar.flagged = flagged[a];
    chart.modes = std::max(chart.modes, bar.mode);
    chart.bars.push_back(bar);
    cover(bar.start);
    cover(bar.finish);
  }
  // The start of the end dummy n + 1 is the makespan; it may lie beyond the last bar, so the axis
  // must cover it too.
  if (check.starts[n + 1] != kNoStart) {
    chart.hasMakespan = true;
    chart.makespan = check.starts[n + 1];
    cover(chart.makespan);
  }
  for (const TChartArrow& arrow : chart.arrows) {
    cover(arrow.start);
    cover(arrow.finish);
  }
  for (int r = 1; r <= instance.RenewableResources(); r++) chart.profiles.push_back(Profile(instance, check, r));
  for (int r = instance.RenewableResources() + 1; r <= instance.Resources(); r++) {
    TChartTotal total;
    total.resource = r;
    total.availability = instance.Availability(r);
    // Resources after the renewable ones have no course over time, only a sum. A realized activity
    // without a start gets no bar but still counts here.
    for (int a = 1; a <= n; a++)
      if (check.realized[a]) total.total += instance.ModeRequest(a, r, check.modes[a]);
    chart.totals.push_back(total);
  }
  chart.timeFrom = low;
  chart.timeTo = high > low ? high : low + 1;
  return chart;
}
