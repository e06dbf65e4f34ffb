// Taking a reference back: WithdrawReference gives every instance whose
// bounds a record set holds the bounds it would hold had that record set
// never been uploaded, and marks the record set withdrawn.
//
// WithdrawReference(session, datasetFile, reference, reason, options)
//  - refuses (nothing read further, nothing written, outcome.refused) a
//    dataset that does not read, a reference that is no record set of the
//    dataset, one withdrawn already, an empty reason, and a history file
//    that does not read (HistoryFile.h: "FILE:LINE: ...");
//  - per instance row and per kind whose bound is credited to reference:
//    the best value of that kind among the rows of the history's blocks of
//    record sets that are not withdrawn (a lower bound the largest, an
//    upper bound the smallest, the earliest of equal values; an optimum the
//    earliest, as the upload keeps the first one), when it is better than
//    the bound the tool computes for the instance (DerivedColumns.h: the
//    critical path or capacity bound, the sum of processing times or the
//    critical path; no optimum), else that computed bound with time 0.  An
//    upper bound whose schedule was never verified is verified before it
//    is taken (options.verify); one that fails is refused (named in
//    outcome.refusedSchedules) and the next best is taken.  An instance that
//    does not load takes its computed bounds from its "CPM" and "Sum PT"
//    columns;
//  - an instance that falls back to a computed bound while some record
//    set that stands has no block in the history is named in
//    outcome.noEarlierValue ("no earlier value recorded": its older
//    results were uploaded before the history was kept);
//  - the record set stays under its number and gains the header row
//    "# Withdrawn;<session.RecordTimeText()>;<reason>" (";" and line
//    breaks in the reason become "," and blanks);
//  - the best-known-solutions file (when there is one) gets the submitted
//    row of each new best upper bound, or loses the instance's row when a
//    computed bound takes its place.
// Saves, under the dataset's exclusive lock (a dry run: shared, nothing
// written): the best-known-solutions file, the dataset, the history (with
// the schedules verified now marked so); each through WriteFileSafely.
// When the dataset cannot be saved, the best-known-solutions file goes
// back to what it was.  The message (shown under "WithdrawReference")
// lists every change "instance <id>: <kind> <old> (<ref>) -> <new>
// (<ref>)" and counts the instances.
//
// No wx; never throws.
#ifndef ORVANEL_WITHDRAW_H
#define ORVANEL_WITHDRAW_H

#include <string>
#include <vector>

#include "DatasetFile.h"

class TSession;

struct TWithdrawOptions {
  bool dryRun = false;
  bool verify = true;  // unverified schedules that become the best are verified
  // The message goes through the session's ShowMessage; false only
  // answers it (a preview before a confirmation).
  bool show = true;
};

struct TBoundChange {
  int instance = 0;
  TBoundKind kind = kLowerBound;
  TBound before, after;
};

struct TWithdrawOutcome {
  bool refused = false;      // nothing done (message says why)
  bool datasetBusy = false;  // the lock was not had in time
  std::vector<TBoundChange> changes;
  int instancesChanged = 0;
  std::vector<int> noEarlierValue;            // instances fallen back without history
  std::vector<std::string> refusedSchedules;  // "instance <id>: upper bound <v> of reference <r>: <why>"
  bool datasetSaved = false, bksSaved = false, historySaved = false;
  std::string message;
};

TWithdrawOutcome WithdrawReference(TSession& session, const std::string& datasetFile, int reference,
                                   const std::string& reason, const TWithdrawOptions& options);

// "lower bound", "upper bound", "optimum".
const char* BoundKindName(TBoundKind kind);

#endif
