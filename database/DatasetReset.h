// The dataset reset: InitiateLBUB fills in the derived columns of a dataset
// from its instance files and saves the dataset when anything changed.
//
// InitiateLBUB(session, datasetFile, reset, offset, step, dataset)
//  - datasetFile: path of the dataset ("/" separated, used as it stands);
//    read when dataset is null (a file that does not open gives an empty
//    table), and the file written at the end.
//  - reset: true recomputes every derived column of every instance row,
//    clears the optimum columns, rewrites the column header row and
//    replaces the record sets by one "# Record sets:" row (the Reset
//    command); false only fills in what is missing: the lower bound when
//    LB value and LB ref both read 0, the upper bound likewise, and on those
//    rows every indicator column that reads negative (the Open command).
//  - offset, step: only rows whose index modulo step equals offset are
//    computed; the message, the save and the statistics happen only when
//    offset is 0.  The commands pass 0 and 1.  A step below 1 counts as 1.
//  - dataset: the table the caller holds (changed in place), or null.
//  - Simplifies each instance first while session.simplifyNetwork is set.
//
// The run holds the dataset's exclusive lock (DatasetLock.h) from before
// it reads the dataset until after it saved it.  A caller's table that no
// longer matches the file (another process saved it since) is replaced by
// what the file holds before the run works on it; with a step above 1 the
// table carries the work of the other passes and is used as it stands.  When the lock is not
// had within session.lockWaitSeconds, its message is shown, nothing is
// read or changed, and the outcome says datasetBusy.
//
// A row of two or three fields whose field 0 is an instance number (only
// digits, above 0), such as "1;j301_1.sm", is an instance row without Ref2
// and Ref3: both modes complete it with "0" for them ("no resource file").
// Every instance row ends with at least 34 fields ("-1" appended).
// "# RR" and "# NR" hold the instance's renewable and non-renewable
// resource counts (as `orvanel info` reports them for the instance as the
// reset sees it: simplified while session.simplifyNetwork is set).  Each
// instance is loaded with LoadInstance (InstanceFiles.h) in the session; a row whose
// instance cannot be loaded (file missing after a cancelled prompt, a file
// the reader refuses, a missing resource file) is left as it is; a refused
// file is logged with the reader's reason (LogMessage under InitiateLBUB,
// "\nInstance <ID> not loaded: FILE:LINE: ...").
//
// Progress: with more than 99 rows the session's busy dialog (opened by the caller)
// advances in thousandths of the rows with "Processing line %d of %d".
//
// When offset is 0 and something changed, the table is written over the
// file through WriteFileSafely (a failed save leaves the old file byte for
// byte), and the box text "\nNew results:..." (with "\n <n> record sets
// removed" when a reset removed some) ending in "\nResults saved in
// <path>" or "\nResults cannot be saved in <path>" is shown and logged under
// "InitiateLBUB" (the path is data, never a format).  Then SetStatistics
// (Reports.h) runs on the table, whether or not anything changed.
//
// Rows that could not be computed: the box text says how many
// ("\n <n> instance rows could not be computed and are left as they
// were:") and names the first kNotComputedShown with the reason ("\n
// instance <ID>: FILE:LINE: ..." as the reader gives it, "\n  instance
// <ID>: <path>: the file does not open", or "...: the resource file does
// not open"), then "\n  and <n> more (all of them in the log)"; each one
// is logged ("\nInstance <ID> not loaded: <reason>").  When nothing else
// changed, the box says "\nNothing changed." with that list, and nothing
// is saved.
//
// Cancel (Session.h): polled once per row, and once more before the
// save; a cancelled run saves nothing, shows and logs "\nReset
// cancelled: <path> is as it was, nothing changed." (completion mode:
// "\nCompletion cancelled: ..."), runs no statistics and says cancelled
// in its outcome.  A caller's table may then hold part of the changes:
// the caller reads the file again.
//
// Never shows a dialog itself, never throws; no wx.
#ifndef ORVANEL_DATASETRESET_H
#define ORVANEL_DATASETRESET_H

#include <string>
#include <vector>

#include "CSVTable.h"

class TSession;

// What one run did, for callers that need more than the box text (the
// command line's exit code, tests).  The desktop may ignore it.
struct TResetOutcome {
  int newLowerBounds = 0;
  int newUpperBounds = 0;
  int changes = 0;             // header rewrite, "-1" fills, derived columns
  int instancesComputed = 0;   // rows whose instance was loaded and written
  int instancesNotLoaded = 0;  // instance rows whose instance did not load
  bool datasetRead = true;     // false: no table given and the file did not open
  bool saveAttempted = false;  // something changed and offset was 0
  bool saved = false;          // the file now holds the table
  int recordSetsRemoved = 0;   // "ID;<reference>" rows the reset dropped
  bool datasetBusy = false;    // gave up waiting for the dataset's lock: nothing read or changed
  bool cancelled = false;      // stopped by a cancel (Session.h): nothing saved
  // The first kNotComputedShown rows not loaded: "instance <ID>: <reason>".
  std::vector<std::string> notComputed;
  std::string message;         // the box text shown, empty when none
};

const int kNotComputedShown = 5;

// The record sets (their "ID;<reference>" rows) a reset of dataset would
// remove: those after the instance rows, where the reset drops every row.
int RecordSetsRemovedByReset(const TCSVTable& dataset);

TResetOutcome InitiateLBUB(TSession& session, const std::string& datasetFile, bool reset, int offset = 0,
                           int step = 1, TCSVTable* dataset = nullptr);

// The message parts, exactly as shown.
extern const char* const kRecordSetsRow;  // "# Record sets:"

#endif
