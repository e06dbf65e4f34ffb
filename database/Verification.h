// Solution verification: VerifyUpperBound rebuilds the schedule a results
// row submits for one dataset row and checks it against the instance file,
// optionally writing the solution to a PSPLIB or QUARX report.
//
// VerifyUpperBound(session, failed, datasetFile, engine, datasetRow,
//                  instanceID, resultsRow, dataset, results, verbose,
//                  psplibReport, quarxReport)
//  - failed: the caller's failure flag; set to true by every failed check,
//    never set back to false.
//  - datasetFile, datasetRow, dataset: the row's instance is loaded with
//    LoadInstance (InstanceFiles.h) in the session from that table ("/"
//    paths).
//  - instanceID: the ID the messages name.
//  - resultsRow of results: fields 0 ID, 1 Type, 2 Value, 3 Time, then the
//    solution:
//      single-mode                   starts of activities 0..N+1 (N + 6 fields)
//      multi-mode                    modes of 1..N, then starts of 0..N+1
//                                    (2N + 6 fields)
//      with a satisfiability part    field 4 a realization string of N + 2
//                                    letters ("f": not carried out), then
//                                    the starts of the realized activities
//                                    (realized + 5 fields)
//  - verbose: the message text lists the modes, the non-renewable usage,
//    the realized activities and the verified schedule, and is shown even
//    when every check passed (the Check solution listing).
//  - psplibReport: the solution is written to "<dataset cut at .csv>_UB_
//    <Ref1 with / and \ as _>.txt" (written whole through WriteFileSafely
//    when the call ends, also after a failed check, with the lines so far;
//    "Error: cannot save PSPLIB report UB file <name>" when it cannot be).
//  - quarxReport: one block is appended to "<dataset cut at .csv>_QUARX
//    report.txt" through AppendTextSafely (SafeFile.h), or to quarxBlocks
//    when given (the upload collects the blocks of a whole run and appends
//    them once); a report that cannot be written is reported ("Error:
//    cannot save QUARX report file <name>") and the check goes on.  (The
//    options are exclusive in the desktop; a caller that asks for both gets
//    both.)
// Answers true when every activity was placed and field 2 equals the last
// field as text.  An instance that cannot be loaded ("Instance %d from set
// %s cannot be open.") and a schedule that cannot be created ("Out of
// memory.") answer false without setting failed.
//
// Checks, in order, each failing with its message (shown through
// the session's ShowMessage under "VerifyUpperBound", texts as data):
//  - multi-mode: field count; every mode within the activity's modes (a
//    mode outside them names the activity and the mode); the usage of each
//    non-renewable resource within its capacity;
//  - single-mode: field count (N + 6; with a satisfiability part more than
//    5); the realization string's length, its literals against the
//    clauses (Assign, contradiction), then the field count;
//  - each start with CheckAndPlace (its own messages go to standard
//    output); activities not realized take duration 0 and are placed at
//    their earliest start (PlaceEarliest) before a later realized one;
//  - Value against the makespan (no message).
// A multi-mode instance that also has a satisfiability part has no
// solution layout: it fails with MultiModeSatisfiabilityText.  An instance
// without a satisfiability part that has no feasible schedule at all
// (CRCPSP::Infeasibilities) fails before any check with "\n=====...\n
// Instance <id> has no feasible schedule:" and one line per reason
// (activities numbered as in the results row, 1 for the source).  An
// instance that did not load adds the reader's reason ("FILE:LINE: ...")
// on a line after "cannot be open.".
//
// Never shows a dialog itself, never throws; no wx.  The message text has
// no length limit.
#ifndef ORVANEL_VERIFICATION_H
#define ORVANEL_VERIFICATION_H

#include <string>

#include "CSVTable.h"

class CRCPSP;
class TSession;

bool VerifyUpperBound(TSession& session, bool& failed, const std::string& datasetFile, CRCPSP& engine,
                      int datasetRow, int instanceID, int resultsRow, TCSVTable& dataset, const TCSVTable& results,
                      bool verbose, bool psplibReport, bool quarxReport, std::string* quarxBlocks = nullptr);

// The checks and reports on an instance already held by engine, with ref1
// the dataset's Ref1 of the row (for the report names and headers): what
// VerifyUpperBound does after loading.
bool VerifyLoadedSolution(TSession& session, bool& failed, const std::string& datasetFile, CRCPSP& engine,
                          const std::string& ref1, int instanceID, const TCSVRow& result, bool verbose,
                          bool psplibReport, bool quarxReport, std::string* quarxBlocks = nullptr);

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

// "\nSchedule of instance <id> cannot be verified: ..." (a multi-mode
// instance with a satisfiability part).
std::string MultiModeSatisfiabilityText(int instanceID);
// "\n=====...\nInstance <id>\nError in setting activity modes: activity
// <a + 1> has no mode <mode> (its modes are 1 to <count>).\n"
std::string ModeOutOfRangeText(int instanceID, int activity, int mode, int modes);

#endif
