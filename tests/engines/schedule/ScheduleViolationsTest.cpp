// The violation pass and the chart: every violation of a submitted
// schedule, compared with a naive per-instant reference on random small
// schedules; the chart's bars, profiles and arrows; the SVG written from it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../bounds/BoundsTestSupport.h"
#include "SerialScheduleSupport.h"
#include "XmlCheck.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/ScheduleChart.h"
#include "schedule/ScheduleDrawing.h"
#include "schedule/ScheduleViolations.h"

namespace {
using rcpsptest::TMode;

// A results row: ID, Type, Value, Time, then the given solution fields.
std::vector<std::string> Row(const std::string& value, const std::vector<int>& solution) {
  std::vector<std::string> row = {"1", "heuristic", value, "0"};
  for (int v : solution) row.push_back(std::to_string(v));
  return row;
}

std::vector<TViolationKind> Kinds(const TScheduleCheck& check) {
  std::vector<TViolationKind> kinds;
  for (const TViolation& v : check.violations) kinds.push_back(v.kind);
  return kinds;
}

// Four activities on one resource of 3: 1 (3 instants, 2 units) before 3
// (2 instants, 1 unit); 2 (2 instants, 2 units) and 4 (1 instant, 1 unit)
// free.  Horizon 8.
void Four(CRCPSP& e) { boundstest::Build(e, {3, 2, 2, 1}, {{1, 3}}, {3}, {{2}, {2}, {1}, {1}}); }

TEST(ScheduleViolations, AFeasibleScheduleHasNone) {
  CRCPSP e;
  Four(e);
  TScheduleCheck check = CheckSubmittedSchedule(e, Row("5", {0, 0, 3, 3, 0, 5}));
  EXPECT_TRUE(check.Feasible()) << ViolationLines(check);
  EXPECT_EQ(ViolationLines(check), "");
  EXPECT_EQ(check.Makespan(), 5);
}

TEST(ScheduleViolations, ThreeDifferentViolationsAreAllListed) {
  CRCPSP e;
  Four(e);
  // 3 starts at 1 while 1 runs until 3; 1, 2 and 3 together need up to 5
  // of 3 from 0 to 2; the Value 4 is not the last start 5.
  TScheduleCheck check = CheckSubmittedSchedule(e, Row("4", {0, 0, 0, 1, 4, 5}));
  ASSERT_EQ(Kinds(check), (std::vector<TViolationKind>{kViolationPrecedence, kViolationRenewable, kViolationMakespan}))
      << ViolationLines(check);
  EXPECT_EQ(check.violations[0].text, "Activity 4 starts at 1, before its predecessor 2 finishes at 3.");
  EXPECT_EQ(check.violations[0].predecessor, 1);
  EXPECT_EQ(check.violations[0].activity, 3);
  // Use 2 + 2 at 0, 2 + 2 + 1 at 1, 2 + 1 at 2: overloaded from 0 to 2.
  EXPECT_EQ(check.violations[1].text,
            "Resource 1 is overloaded from 0 to 2: use up to 5, availability 3 (activities 2, 3, 4).");
  EXPECT_EQ(check.violations[2].text,
            "The Value 4 is not the last start time of the row, 5 (the start of the end activity).");
  EXPECT_EQ(ViolationLines(check), check.violations[0].text + "\n" + check.violations[1].text + "\n" +
                                       check.violations[2].text + "\n");
}

TEST(ScheduleViolations, LayoutWindowsAndOverloadAcrossSeveralSteps) {
  CRCPSP e;
  Four(e);
  struct TCase {
    std::vector<int> solution;
    std::string value;
    std::vector<TViolationKind> kinds;
    std::string first;
  };
  const TCase cases[] = {
      // One start too few: the starts there are are still read.
      {{0, 0, 3, 3, 0}, "0", {kViolationLayout},
       "The row has 5 start times; the instance needs 6, one for each activity."},
      // A negative start, before the project's start too.
      {{0, 0, 3, 3, -1, 5}, "5", {kViolationTimeWindow, kViolationPrecedence},
       "Activity 5 starts at -1, before instant 0."},
      // Past the latest start of the horizon 8 (the sum of durations).
      {{0, 0, 3, 3, 8, 9}, "9", {kViolationTimeWindow, kViolationTimeWindow},
       "Activity 5 starts at 8, after its latest start 7 for the horizon 8."},
      // Three activities stacked: 2 + 2 + 1 at 0, then 2 + 2 at 1, then 2
      // alone: one interval 0..2 with peak 5.
      {{0, 0, 0, 3, 0, 5}, "5", {kViolationRenewable},
       "Resource 1 is overloaded from 0 to 2: use up to 5, availability 3 (activities 2, 3, 5)."},
  };
  for (const TCase& c : cases) {
    TScheduleCheck check = CheckSubmittedSchedule(e, Row(c.value, c.solution));
    EXPECT_EQ(Kinds(check), c.kinds) << ViolationLines(check);
    if (!check.violations.empty()) {
      EXPECT_EQ(check.violations[0].text, c.first);
    }
  }
}

TEST(ScheduleViolations, MultiModeModesAndNonRenewableResources) {
  CRCPSP e;
  // Resource 1 renewable (4), resource 2 non-renewable (5).
  rcpsptest::BuildMulti(e, {{{2, {2, 3}}, {4, {1, 1}}}, {{3, {2, 3}}}, {{1, {1, 0}}, {2, {1, 1}}}}, {{1, 2}}, {4, 5},
                        1);
  e.Prepare();
  // Modes 2, 1, 1: durations 4, 3, 1; non-renewable 1 + 3 + 0 = 4.
  TScheduleCheck fine = CheckSubmittedSchedule(e, Row("7", {2, 1, 1, 0, 0, 4, 0, 7}));
  EXPECT_TRUE(fine.Feasible()) << ViolationLines(fine);
  EXPECT_EQ(fine.durations, (std::vector<int>{0, 4, 3, 1, 0}));
  // Mode 3 of activity 1 does not exist (drawn in mode 1: 3 + 3 > 5 of
  // the non-renewable resource) and mode 0 of activity 3 neither.
  TScheduleCheck bad = CheckSubmittedSchedule(e, Row("5", {3, 1, 0, 0, 0, 2, 0, 5}));
  ASSERT_EQ(Kinds(bad), (std::vector<TViolationKind>{kViolationMode, kViolationMode, kViolationNonRenewable}))
      << ViolationLines(bad);
  EXPECT_EQ(bad.violations[0].text, "Activity 2 has no mode 3 (its modes are 1 to 2); it is drawn in mode 1.");
  EXPECT_EQ(bad.violations[1].text, "Activity 4 has no mode 0 (its modes are 1 to 2); it is drawn in mode 1.");
  EXPECT_EQ(bad.violations[2].text,
            "Non-renewable resource 2 is used 6 in total by the chosen modes; its availability is 5.");
  TScheduleChart chart = BuildScheduleChart(e, bad, "mm");
  ASSERT_EQ(chart.totals.size(), 1u);
  EXPECT_EQ(chart.totals[0].total, 6);
  EXPECT_EQ(chart.totals[0].availability, 5);
  ASSERT_EQ(chart.profiles.size(), 1u);  // only the renewable resource
}

// The naive reference: every arc and every instant, one at a time.
struct TNaive {
  std::set<std::pair<int, int>> arcs;      // (predecessor, successor) broken
  std::set<std::pair<int, long long>> overloaded;  // (resource, instant)
  std::set<int> windows;                   // activities outside their window
};

TNaive Naive(const CRCPSP& e, const std::vector<int>& s) {
  TNaive naive;
  const int n = e.Activities();
  for (int a = 0; a <= n + 1; a++)
    for (int k = 1; k <= e.PredecessorCount(a); k++) {
      const int p = e.Predecessor(a, k);
      if (s[a] < s[p] + e.Duration(p)) naive.arcs.insert({p, a});
    }
  for (int r = 1; r <= e.Resources(); r++)
    for (long long t = -20; t <= 60; t++) {
      long long use = 0;
      for (int a = 1; a <= n; a++)
        if (s[a] <= t && t < s[a] + e.Duration(a)) use += e.Request(a, r);
      if (use > e.Availability(r)) naive.overloaded.insert({r, t});
    }
  for (int a = 0; a <= n + 1; a++) {
    bool requests = false;
    for (int r = 1; r <= e.Resources(); r++) requests = requests || e.Request(a, r) > 0;
    if (s[a] < 0 || s[a] > e.latestStarts.Get(a) || (requests && s[a] + e.Duration(a) > e.upperBound))
      naive.windows.insert(a);
  }
  return naive;
}

TEST(ScheduleViolations, AgreesWithANaiveReferenceOnRandomSchedules) {
  rcpsptest::TRandom random(20240611);
  int broken = 0;
  for (int trial = 0; trial < 400; trial++) {
    const int n = 2 + static_cast<int>(random.Next() % 5);
    const int resources = 1 + static_cast<int>(random.Next() % 2);
    std::vector<int> durations;
    std::vector<std::pair<int, int>> arcs;
    std::vector<int> availabilities;
    std::vector<std::vector<int>> requests(n);
    for (int a = 1; a <= n; a++) durations.push_back(static_cast<int>(random.Next() % 5));
    for (int a = 1; a <= n; a++)
      for (int b = a + 1; b <= n; b++)
        if (random.Next() % 4 == 0) arcs.push_back({a, b});
    for (int r = 0; r < resources; r++) availabilities.push_back(1 + static_cast<int>(random.Next() % 4));
    for (int a = 0; a < n; a++)
      for (int r = 0; r < resources; r++) requests[a].push_back(static_cast<int>(random.Next() % 4));
    CRCPSP e;
    boundstest::Build(e, durations, arcs, availabilities, requests);
    // Half the schedules start feasible (a serial schedule) and get a few
    // starts moved; the others are random.
    std::vector<int> starts(n + 2);
    TBuiltSchedule built = SerialSchedule(e);
    if (built.ok && random.Next() % 2 == 0) {
      starts = built.starts;
      for (int moves = static_cast<int>(random.Next() % 3); moves > 0; moves--)
        starts[random.Next() % (n + 2)] += static_cast<int>(random.Next() % 7) - 3;
    } else {
      for (int a = 0; a <= n + 1; a++) starts[a] = static_cast<int>(random.Next() % 14) - (random.Next() % 10 == 0 ? 3 : 0);
      starts[0] = random.Next() % 5 == 0 ? 1 : 0;
    }
    std::string value = std::to_string(random.Next() % 3 == 0 ? starts[n + 1] + 1 : starts[n + 1]);
    TScheduleCheck check = CheckSubmittedSchedule(e, Row(value, starts));

    TNaive naive = Naive(e, starts);
    TNaive found;
    bool makespan = false;
    for (const TViolation& v : check.violations) {
      if (v.kind == kViolationPrecedence) found.arcs.insert({v.predecessor, v.activity});
      if (v.kind == kViolationRenewable)
        for (long long t = v.from; t < v.to; t++) found.overloaded.insert({v.resource, t});
      if (v.kind == kViolationTimeWindow) found.windows.insert(v.activity);
      if (v.kind == kViolationMakespan) makespan = true;
    }
    EXPECT_EQ(found.arcs, naive.arcs) << "trial " << trial;
    EXPECT_EQ(found.overloaded, naive.overloaded) << "trial " << trial;
    EXPECT_EQ(found.windows, naive.windows) << "trial " << trial;
    EXPECT_EQ(makespan, value != std::to_string(starts[n + 1])) << "trial " << trial;
    // Each overloaded interval is maximal: the instants just outside it are fine.
    for (const TViolation& v : check.violations)
      if (v.kind == kViolationRenewable) {
        EXPECT_EQ(naive.overloaded.count({v.resource, v.from - 1}), 0u) << "trial " << trial;
        EXPECT_EQ(naive.overloaded.count({v.resource, v.to}), 0u) << "trial " << trial;
      }
    if (!check.Feasible()) broken++;
  }
  // The random schedules are neither all feasible nor all broken.
  EXPECT_GT(broken, 40);
  EXPECT_LT(broken, 400);
}

TEST(ScheduleChart, BarsProfilesArrowsAndTheMakespan) {
  CRCPSP e;
  Four(e);
  TScheduleCheck check = CheckSubmittedSchedule(e, Row("4", {0, 0, 0, 1, 4, 5}));
  TScheduleChart chart = BuildScheduleChart(e, check, "four");
  ASSERT_EQ(chart.bars.size(), 4u);
  EXPECT_EQ(chart.bars[2].activity, 3);
  EXPECT_EQ(chart.bars[2].start, 1);
  EXPECT_EQ(chart.bars[2].finish, 3);
  EXPECT_TRUE(chart.bars[0].flagged);   // the predecessor and an overloader
  EXPECT_FALSE(chart.bars[3].flagged);  // activity 5 at 4 is fine
  EXPECT_TRUE(chart.hasMakespan);
  EXPECT_EQ(chart.makespan, 5);
  ASSERT_EQ(chart.arrows.size(), 1u);
  EXPECT_EQ(chart.arrows[0].predecessor, 1);
  EXPECT_EQ(chart.arrows[0].successor, 3);
  EXPECT_EQ(chart.arrows[0].finish, 3);
  EXPECT_EQ(chart.arrows[0].start, 1);
  ASSERT_EQ(chart.profiles.size(), 1u);
  const TChartProfile& p = chart.profiles[0];
  // 0..1: 4; 1..2: 5; 2..3: 3 (activities 1 and 3 until 3); 3..4: 0; 4..5: 1.
  std::vector<std::tuple<long long, long long, long long>> steps;
  for (const TChartStep& s : p.steps) steps.emplace_back(s.from, s.to, s.use);
  EXPECT_EQ(steps, (std::vector<std::tuple<long long, long long, long long>>{{0, 1, 4}, {1, 2, 5}, {2, 3, 3}, {4, 5, 1}}));
  ASSERT_EQ(p.overloads.size(), 1u);
  EXPECT_EQ(p.overloads[0].from, 0);
  EXPECT_EQ(p.overloads[0].to, 2);
  EXPECT_EQ(p.overloads[0].use, 5);
  EXPECT_EQ(p.peak, 5);
  EXPECT_EQ(chart.timeFrom, 0);
  EXPECT_EQ(chart.timeTo, 5);
}

TEST(ScheduleChart, LayoutKeepsThinBarsApart) {
  CRCPSP e;
  Four(e);
  TScheduleChart chart = BuildScheduleChart(e, CheckSubmittedSchedule(e, Row("5", {0, 0, 3, 3, 0, 5})), "t");
  for (int rowHeight : {3, 4, 6, 12, 30}) {
    TChartLayout layout = LayoutScheduleChart(chart, 10, rowHeight, false);
    EXPECT_LT(layout.barHeight, layout.rowHeight) << rowHeight;
    EXPECT_GE(layout.barHeight, 2) << rowHeight;
    EXPECT_DOUBLE_EQ(layout.RowTop(2) - layout.RowTop(1), layout.rowHeight);
    EXPECT_DOUBLE_EQ(layout.X(3) - layout.X(1), 20);
  }
}

TEST(ScheduleSvg, WellFormedWithOneBarPerActivityAndEscapedTexts) {
  CRCPSP e;
  Four(e);
  TScheduleCheck check = CheckSubmittedSchedule(e, Row("4", {0, 0, 0, 1, 4, 5}));
  // A title with XML specials and an 8-bit (Latin-1) file name.
  TScheduleChart chart = BuildScheduleChart(e, check, "Instance 1 (a<b>&\"c\" \xe9t\xe9.rcp)");
  std::string svg = ScheduleChartSvg(chart, LayoutScheduleChart(chart, 20, 12, true));
  TXmlCheck xml = CheckXml(svg);
  ASSERT_EQ(xml.error, "") << svg;
  EXPECT_EQ(xml.rootName, "svg");
  EXPECT_EQ(xml.classes["bar"], 4);
  EXPECT_EQ(xml.classes["arrow"], 1);
  EXPECT_EQ(xml.classes["arrowhead"], 1);
  EXPECT_EQ(xml.classes["overload"], 2);  // one per step above the availability
  EXPECT_EQ(xml.classes["overload-shade"], 1);
  EXPECT_EQ(xml.classes["makespan"], 1);
  EXPECT_EQ(xml.classes["violation"], 3);
  EXPECT_NE(svg.find("a&lt;b&gt;&amp;&quot;c&quot; \xc3\xa9t\xc3\xa9.rcp"), std::string::npos);
  // The checker itself refuses what a careless writer produces.
  EXPECT_NE(CheckXml("<svg><text>a<b</text></svg>").error, "");
  EXPECT_NE(CheckXml("<svg><g></svg></g>").error, "");
  EXPECT_NE(CheckXml("<svg x=1/>").error, "");
  EXPECT_NE(CheckXml("<svg>&nbsp;</svg>").error, "");
  EXPECT_NE(CheckXml("<svg/><svg/>").error, "");
}
}  // namespace
