// The chart of a checked schedule: what the desktop's picture window and
// the SVG writer both draw, built from the violation pass
// (ScheduleViolations.h) on the instance it checked.
//
//  - bars: one per real activity that is carried out and has a start, in
//    activity order, at the start the row gives, in the mode the check
//    took (multi-mode instances colour them by mode); flagged when a
//    violation names the activity;
//  - the makespan: the start of the end activity (when the row gives one);
//  - one profile per renewable resource: its use as steps against its
//    availability, with the intervals in which the use is above it;
//  - the total use of each non-renewable resource against its
//    availability;
//  - one arrow per broken precedence, from the predecessor's finish to the
//    successor's start;
//  - every violation in words.
// Activities are shown as index + 1, as in the verification's messages.
#ifndef ORVANEL_SCHEDULECHART_H
#define ORVANEL_SCHEDULECHART_H

#include <string>
#include <vector>

#include "schedule/ScheduleViolations.h"

class CRCPSP;

struct TChartBar {
  int activity = 0;     // index 1 .. N
  long long start = 0;
  long long finish = 0;
  int mode = 1;
  bool flagged = false;  // a violation names it
};

struct TChartStep {
  long long from = 0, to = 0;  // [from, to)
  long long use = 0;
};

struct TChartProfile {
  int resource = 0;  // 1-based
  long long availability = 0;
  long long peak = 0;             // the largest use
  std::vector<TChartStep> steps;  // ascending, only where the use is not 0
  std::vector<TChartStep> overloads;  // maximal intervals above the
                                      // availability, use = their peak
};

struct TChartTotal {
  int resource = 0;
  long long total = 0;
  long long availability = 0;
};

struct TChartArrow {
  int predecessor = 0, successor = 0;  // activity indices (0 .. N+1)
  long long finish = 0;                // the predecessor's finish
  long long start = 0;                 // the successor's start
};

struct TScheduleChart {
  std::string title;
  int activities = 0;   // N: the Gantt chart has rows for 1 .. N
  bool multiMode = false;
  int modes = 1;        // the largest mode drawn
  std::vector<TChartBar> bars;
  bool hasMakespan = false;
  long long makespan = 0;
  long long timeFrom = 0, timeTo = 1;  // the time axis: every bar, step and arrow
  std::vector<TChartProfile> profiles;
  std::vector<TChartTotal> totals;
  std::vector<TChartArrow> arrows;
  std::vector<TViolation> violations;
};

TScheduleChart BuildScheduleChart(const CRCPSP& instance, const TScheduleCheck& check, const std::string& title);

#endif
