// The full picture of a submitted schedule: every way it breaks its
// instance, not only the first.
//
// The solution verification stops at the first failure and its messages
// and verdict stay as they are; the same pass over the row (CheckSolution,
// SolutionCheck.h) collects every violation, each with a text in words, so
// that a person can see all that is wrong at once.
//
// CheckSubmittedSchedule(instance, fields)
//  - instance: a freshly loaded instance (as LoadInstance leaves it: its
//    windows, upperBound and satisfiability part untouched by a check).  It
//    is only read.
//  - fields: the whole results row: 0 ID, 1 Type, 2 Value, 3 Time, then the
//    solution in the layout of the instance:
//      single-mode                   starts of activities 0..N+1
//      multi-mode                    modes of 1..N, then starts of 0..N+1
//      with a satisfiability part    a realization string of N + 2 letters
//                                    ("f": not carried out), then the
//                                    starts of the realized activities.
//    Texts that are no number read as 0, as the verification reads them.
//
// What is collected, in this order (activities shown as index + 1, as the
// verification's messages and the listings show them):
//  - kViolationLayout: the row has too few or too many fields for the
//    layout (the starts that are there are still read, in order);
//  - kViolationMode: each mode outside 1 .. the activity's mode count (the
//    activity is then drawn and checked with mode 1);
//  - kViolationRealization: a realization string of the wrong length, a
//    letter against a value the satisfiability part fixes, and each of its
//    constraints the realization breaks;
//  - kViolationNonRenewable: each non-renewable resource whose total use by
//    the chosen modes is above its availability;
//  - kViolationTimeWindow: each activity that starts before instant 0, after
//    its latest start for the check's horizon (the instance's upperBound),
//    or that runs past that horizon with a request;
//  - kViolationPrecedence: each arc whose successor starts before its
//    predecessor finishes;
//  - kViolationRenewable: each maximal interval in which the use of a
//    renewable resource is above its availability, with the peak use and
//    the activities running in it;
//  - kViolationMakespan: a Value (field 2) that is not, as a text, the last
//    field of the row (the start of the end activity).
// Activities that are not carried out take duration 0 and no resource; the
// verification places them at their earliest start after the activities
// before them, and so does this pass (their start is derived, not given).
//
// The verdict of the verification is true exactly when this list is empty
// (the tests compare both on random schedules).
//
// CheckSubmittedSchedule is CheckSolution without the verification (the
// instance is only read).  No wx, no database: the desktop and the command
// line draw from it.
#ifndef ORVANEL_SCHEDULEVIOLATIONS_H
#define ORVANEL_SCHEDULEVIOLATIONS_H

#include <climits>
#include <string>
#include <vector>

class CRCPSP;

enum TViolationKind {
  kViolationLayout = 0,
  kViolationMode,
  kViolationRealization,
  kViolationNonRenewable,
  kViolationTimeWindow,
  kViolationPrecedence,
  kViolationRenewable,
  kViolationMakespan
};

struct TViolation {
  TViolationKind kind = kViolationLayout;
  int activity = -1;        // activity index (0 .. N+1); precedence: the successor
  int predecessor = -1;     // precedence: the predecessor
  int resource = 0;         // 1-based; 0 when none
  long long from = 0;       // renewable: the interval [from, to); precedence:
  long long to = 0;         // the successor's start and the predecessor's finish
  long long amount = 0;     // use, total use, mode, start
  long long limit = 0;      // availability, mode count, latest start
  std::vector<int> involved;  // renewable: the activities running in the interval
  std::string text;         // the violation in words, one line
};

// A start the row does not give.
const int kNoStart = INT_MIN;

// The submitted schedule as the check reads it, and every violation.
struct TScheduleCheck {
  int activities = 0;            // N
  bool multiMode = false;
  bool satisfiability = false;
  std::vector<int> starts;       // per activity 0..N+1; kNoStart when none
  std::vector<bool> given;       // the start comes from the row (not derived)
  std::vector<int> modes;        // the mode each activity is drawn with
  std::vector<int> durations;    // in that mode; 0 when not carried out
  std::vector<bool> realized;    // carried out (always, without a realization)
  int horizon = 0;               // the check's horizon (upperBound)
  std::string value;             // field 2
  std::string lastField;         // the last field of the row
  std::vector<TViolation> violations;

  bool Feasible() const { return violations.empty(); }
  // The start of the end activity, or kNoStart.
  int Makespan() const { return starts.empty() ? kNoStart : starts.back(); }
};

TScheduleCheck CheckSubmittedSchedule(const CRCPSP& instance, const std::vector<std::string>& fields);

// "violation" lines: the texts of the violations, one per line.
std::string ViolationLines(const TScheduleCheck& check);

#endif
