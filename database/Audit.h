// The audit of a dataset: every contradiction the dataset holds, found
// without changing it.
//
// AuditDataset(session, datasetFile, dataset, options) walks the instance rows
// (IsInstanceRow of DatasetFile.h) and the record sets ("ID;<n>" rows) of
// the table and reports, each finding with the instance ID (or record set
// number), its line in the file and the figures:
//  - kLowerAboveUpper: a lower bound above the upper bound;
//  - kOptimumOutsideBounds: an optimum below the lower or above the upper
//    bound;
//  - kImpossibleBound: an upper bound or an optimum below the instance's
//    trivial lower bound (the larger of critical path and capacity bound):
//    no schedule can be that short;
//  - kWeakerThanTrivial: a best known lower bound below that trivial bound
//    (valid, but weaker than what the instance proves by itself);
//  - kUnknownReference: a bound whose reference is neither the number of a
//    record set of the dataset nor a word the tool writes ("CPM",
//    "Capacity LB", "Sum PT");
//  - kUnusedRecordSet: a record set that no bound refers to;
//  - kDuplicateID: an ID that several instance rows (or a reference number
//    that several record sets) carry;
//  - kInstanceMissing: an instance file (or its resource file) that does
//    not open;
//  - kInstanceNotLoading: an instance file that opens but does not load,
//    with the reader's reason ("FILE:LINE: ...") after the dataset's
//    format;
//  - kDerivedColumn: a column from "CPM" to "# Modes" that differs from a
//    fresh computation as the reset makes it (DerivedColumns.h; reals to
//    within 0.001), or a bound credited to "CPM", "Capacity LB" or
//    "Sum PT" whose value is not that figure.  A column holding a negative
//    number is "not computed yet" and is not compared;
//  - kRowLeftOut: a row that no operation reads as an instance (an ID that
//    is no whole number above 0, a row cut short; DatasetChecks.h);
//  - kNotWholeNumber: a value of an integer column that is no whole number
//    ("54.5") or lies beyond the 32-bit range;
//  - kScheduleMissing: an upper bound credited to a record set for which
//    the best-known-solutions file ("<dataset>_BKS.csv", Upload.h) holds no
//    row of that value (every upload writes one per new upper bound, with
//    its schedule, or without one after an upload without verification).
//    A dataset without that file (its bounds entered by hand or from a
//    table) is not checked for it.
//  - against the history beside the dataset (HistoryFile.h), when there is
//    one: kHistoryMissing, a record set that stands but has no block in it
//    (uploaded before the history was kept, or a crash between the two
//    saves); kHistoryMismatch, a bound that is not the best value of its
//    kind among the history's blocks of the record sets that stand, with
//    its reference and time (a dataset edited by hand), a bound credited to
//    a withdrawn record set, or a computed bound that a value of the
//    history beats; kHistoryUnreadable, a history file that does not read
//    ("FILE:LINE: ...").  A withdrawn record set is no unused one.
// A bound is known when its value is above 0.  The trivial bound is the
// fresh one when the instance loads, else the "CPM" column.
//
// Instances are loaded with LoadInstance (InstanceFiles.h), with the
// session's folders and prompts as by every operation; the instance files
// are not written, nor is the dataset.  The session's simplifyNetwork: the
// instance is simplified first, as by a reset with the same option (the
// figures of "# Act" and the resource columns depend on it).
// options.loadInstances false leaves out everything that needs the
// instance files.  Progress: the session's busy dialog (opened by the
// caller) with "Auditing line %d of %d".
//
// Cancel (Session.h): polled once per row; a cancelled audit stops where
// it is and says cancelled in its report.
//
// ShowAudit shows the report's text through the session under
// "AuditDataset": the box holds the summary and the first kShownFindings
// findings, the log record all of them; a cancelled audit shows "\nAudit
// of NAME cancelled after <n> instances: nothing found is listed, nothing
// changed." instead.  No wx.
#ifndef ORVANEL_AUDIT_H
#define ORVANEL_AUDIT_H

#include <string>
#include <vector>

#include "CSVTable.h"

class TSession;

enum TAuditKind {
  kLowerAboveUpper,
  kOptimumOutsideBounds,
  kImpossibleBound,
  kWeakerThanTrivial,
  kUnknownReference,
  kUnusedRecordSet,
  kDuplicateID,
  kInstanceMissing,
  kInstanceNotLoading,
  kDerivedColumn,
  kRowLeftOut,
  kNotWholeNumber,
  kScheduleMissing,
  kHistoryMissing,
  kHistoryMismatch,
  kHistoryUnreadable,
  kAuditKinds
};

// What each kind is called in the summary.
extern const char* const kAuditKindNames[kAuditKinds];

struct TAuditFinding {
  TAuditKind kind;
  int id = 0;    // the instance ID, or the record set's number
  int line = 0;  // 1-based line of the dataset file
  std::string text;  // "instance 3 (line 8): ..." as listed
};

struct TAuditOptions {
  bool loadInstances = true;
};

struct TAuditReport {
  std::vector<TAuditFinding> findings;
  int instances = 0;    // instance rows audited
  int loaded = 0;       // of them, loaded from their files
  int recordSets = 0;
  int count[kAuditKinds] = {};
  bool cancelled = false;  // stopped by a cancel (Session.h): findings incomplete
  bool Clean() const { return findings.empty(); }
  // "\nAudit of NAME: ..." with the summary, then up to limit findings
  // (-1: all), one per line.
  std::string Text(const std::string& name, int limit = -1) const;
};

const int kShownFindings = 30;

TAuditReport AuditDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                          const TAuditOptions& options);
void ShowAudit(TSession& session, const std::string& datasetFile, const TAuditReport& report);

#endif
