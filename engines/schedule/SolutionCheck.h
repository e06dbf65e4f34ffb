// The check of one submitted schedule: one pass over a results row that
// gives both the verification's verdict with its messages (the listing a
// person reads) and every violation of the schedule (ScheduleViolations.h).
//
// CheckSolution(instance, fields, options, sink)
//  - instance: freshly loaded (as LoadInstance leaves it).  With
//    options.verify the verification works on it: the modes of the row are
//    selected, a realization is assigned in its satisfiability part, the
//    activities left out get duration 0, and a verified schedule becomes
//    its best schedule.  Without it the instance is only read.
//  - fields: the whole results row (0 ID, 1 Type, 2 Value, 3 Time, then the
//    solution in the layout of the instance; ScheduleViolations.h).  It is
//    read once, into result.schedule.
//  - options.instanceID: the ID the messages name; options.verbose: the
//    messages also list the modes, the non-renewable usage, the realized
//    activities and the verified schedule, and the listing is given even
//    when every check passed.
//  - sink: where the messages and the solution lines go (null: nowhere).
//
// The verification, in order, each failing with its message (texts of
// the solution verification, VerifyUpperBound in the database):
//  - a multi-mode instance with a satisfiability part has no solution
//    layout (MultiModeSatisfiabilityText);
//  - an instance without a satisfiability part that has no feasible
//    schedule at all (CRCPSP::Infeasibilities) fails before any check;
//  - multi-mode: field count; every mode within the activity's modes
//    (ModeOutOfRangeText); the usage of each non-renewable resource within
//    its capacity;
//  - single-mode: field count (N + 6; with a satisfiability part more than
//    5); the realization string's length, its literals against the
//    clauses (Assign, contradiction), then the field count;
//  - each start in activity order with CSchedule::CheckAndPlace (its own
//    message goes into the message text, after "Error in setting activity
//    ..."); activities not realized take duration 0 and are placed at
//    their earliest start (PlaceEarliest) before a later realized one.
// result.placed is true when every check held (the Value is compared with
// the makespan by the caller); result.failed when a check failed (false
// also when no schedule could be made: "Out of memory.").  result.reason
// says why not placed, in one line without the instance number.
//
// The violations are collected in the same walk over the activities, on
// what the instance was before the verification changed it; the list is
// as ScheduleViolations.h describes it.
#ifndef ORVANEL_SOLUTIONCHECK_H
#define ORVANEL_SOLUTIONCHECK_H

#include <string>
#include <vector>

#include "schedule/ScheduleViolations.h"

class CRCPSP;

// What the check writes for a person: its messages, and the solution as it
// reads it for the solution reports.
class TCheckSink {
 public:
  virtual ~TCheckSink() = default;
  // A message of the check: a failure with the listing so far, or (verbose)
  // the listing of the verified schedule.
  virtual void Message(const std::string& text) = 0;
  // The mode and start of activity a (0 .. N+1), in the order the reports
  // list them: a multi-mode solution's source (mode 1, start 0), its
  // activities 1 .. N (up to the first mode out of range), then its end
  // activity N+1 with the last field; a single-mode one's activities as
  // they are placed, each before its check.
  virtual void SolutionLine(int activity, int mode, int start) {
    (void)activity;
    (void)mode;
    (void)start;
  }
  // Every check held; called before the listing of the verified schedule.
  virtual void Placed() {}
};

struct TSolutionCheckOptions {
  bool verify = true;
  bool verbose = false;
  int instanceID = 0;
};

struct TSolutionCheck {
  TScheduleCheck schedule;  // the row as read, and every violation
  bool placed = false;      // every check of the verification held
  bool failed = false;      // a check of the verification failed
  std::string reason;       // why not placed
};

TSolutionCheck CheckSolution(CRCPSP& instance, const std::vector<std::string>& fields,
                             const TSolutionCheckOptions& options, TCheckSink* sink);

// "\nSchedule of instance <id> cannot be verified: ..." (a multi-mode
// instance with a satisfiability part).
std::string MultiModeSatisfiabilityText(int instanceID);
// "\n=====...\nInstance <id>\nError in setting activity modes: activity
// <a + 1> has no mode <mode> (its modes are 1 to <count>).\n"
std::string ModeOutOfRangeText(int instanceID, int activity, int mode, int modes);

#endif
