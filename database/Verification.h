// Solution verification: VerifyUpperBound loads the instance of one dataset
// row and checks the schedule a results row submits for it (CheckSolution,
// schedule/SolutionCheck.h: the verdict with its messages, and every
// violation, in one pass), optionally writing the solution to a PSPLIB or
// QUARX report.
//
// VerifyUpperBound(session, engine, options) -> TVerifyResult
//  - options.datasetFile, datasetRow, dataset: the row's instance is loaded
//    into engine with LoadInstance (InstanceFiles.h) in the session from
//    that table ("/" paths).
//  - options.instanceID: the ID the messages name.
//  - options.resultsRow of options.results: fields 0 ID, 1 Type, 2 Value,
//    3 Time, then the solution:
//      single-mode                   starts of activities 0..N+1 (N + 6 fields)
//      multi-mode                    modes of 1..N, then starts of 0..N+1
//                                    (2N + 6 fields)
//      with a satisfiability part    field 4 a realization string of N + 2
//                                    letters ("f": not carried out), then
//                                    the starts of the realized activities
//                                    (realized + 5 fields)
//  - options.verbose: the message text lists the modes, the non-renewable
//    usage, the realized activities and the verified schedule, and is
//    shown even when every check passed (the Check solution listing).
//  - options.psplibReport: the solution is written to "<dataset cut at
//    .csv>_UB_<Ref1 with / and \ as _>.txt" (written whole through
//    WriteFileSafely when the call ends, also after a failed check, with
//    the lines so far; "Error: cannot save PSPLIB report UB file <name>"
//    when it cannot be).
//  - options.quarxReport: one block is appended to "<dataset cut at
//    .csv>_QUARX report.txt" through AppendTextSafely (SafeFile.h), or to
//    options.quarxBlocks when given (the upload collects the blocks of a
//    whole run and appends them once); a report that cannot be written is
//    reported ("Error: cannot save QUARX report file <name>") and the check
//    goes on.  (The options are exclusive in the desktop; a caller that
//    asks for both gets both.)
// result.verified when every activity was placed and field 2 (Value) is
// an integer equal to the last field, the makespan.  result.failed when a
// check failed (the caller's failure flag); not for an instance that
// cannot be loaded ("Instance %d from set %s cannot be open.": shown when
// verbose, else only logged; result.loaded false) nor for a schedule that
// cannot be created ("Out of memory.").  result.reason says why not
// verified, in one line without the instance number: "value 45 is not the
// makespan 50 of its schedule", "value \"87.5\" is not a whole number",
// "activity 5 cannot start at 1: Precedence violation (2 to 5)", the
// counts of a short schedule, ... (for an instance that cannot be loaded:
// the message above, with the reader's reason after a blank instead of a
// line break).  result.schedule holds the row as read and every violation
// (ScheduleViolations.h), result.instanceFile the row's Ref1 and
// result.instancePath the file read.
//
// The checks and their messages, shown through the session's ShowMessage
// under "VerifyUpperBound" (texts as data), are CheckSolution's.  An
// instance that did not load adds the reader's reason ("FILE:LINE: ...")
// on a line after "cannot be open.".
//
// Never shows a dialog itself, never throws; no wx.  The message text has
// no length limit.
#ifndef ORVANEL_VERIFICATION_H
#define ORVANEL_VERIFICATION_H

#include <string>

#include "CSVTable.h"
#include "schedule/SolutionCheck.h"

class CRCPSP;
class TSession;

struct TVerifyOptions {
  std::string datasetFile;
  TCSVTable* dataset = nullptr;
  int datasetRow = -1;
  int instanceID = 0;
  const TCSVTable* results = nullptr;
  int resultsRow = -1;
  bool verbose = false;
  bool psplibReport = false;
  bool quarxReport = false;
  std::string* quarxBlocks = nullptr;
};

struct TVerifyResult {
  bool verified = false;
  bool failed = false;
  bool loaded = false;
  std::string reason;
  std::string instanceFile;  // the row's Ref1
  std::string instancePath;  // the instance file read ("" when none)
  TScheduleCheck schedule;
};

TVerifyResult VerifyUpperBound(TSession& session, CRCPSP& engine, const TVerifyOptions& options);

// The check and reports on an instance already held by engine, with ref1
// the dataset's Ref1 of the row (for the report names and headers): what
// VerifyUpperBound does after loading (options: all but the dataset's row
// and the results row).
TVerifyResult VerifyLoadedSolution(TSession& session, CRCPSP& engine, const std::string& ref1, const TCSVRow& result,
                                   const TVerifyOptions& options);

// Report names and the PSPLIB header figures taken from Ref1.
std::string PsplibReportName(const std::string& datasetFile, const std::string& ref1);
std::string QuarxReportName(const std::string& datasetFile);
struct TPsplibReportFigures {
  std::string instanceSet;  // "j30", "j120", "sub", ...
  int parameter = 0;
  int instance = 0;
};
TPsplibReportFigures PsplibFigures(const std::string& ref1);

// The dataset file name up to its first ".csv" (the whole name without one).
std::string DatasetStem(const std::string& datasetFile);

// MultiModeSatisfiabilityText and ModeOutOfRangeText: schedule/SolutionCheck.h.

#endif
