// Result upload: UploadResults merges a results file into a dataset, or
// checks the submitted solution of one instance and records its result.
//
// UploadResults(session, datasetFile, resultsFile, verify, instance,
//               psplibReport, quarxReport, dataset, results, outcome)
//  - datasetFile, resultsFile: "/" paths.  dataset / results: the tables
//    the caller holds (the main window's), or null: the file is then read
//    here with ";" ("\nCannot open <file> file." on standard output when it
//    does not open, which leads to the "no results" / "no set data"
//    message below).
//  - verify: new upper bounds are verified by rebuilding their schedules
//    (VerifyUpperBound, Verification.h); false accepts them unverified and
//    writes no solution report (the "no Solutions" option).
//  - instance: kUploadAll (-1) uploads every result row; any other value
//    checks that instance only: its "optimal" or "heuristic" solution is
//    verified with the full listing, its result is recorded like an
//    upload's.  A check writes no best-known-solutions file, no research
//    report and no performance report.  (A value of 0 or below other than
//    -1 is a check that matches no row, never an upload of everything.)
//  - psplibReport / quarxReport: the solution reports of the verification;
//    with psplibReport an upload also writes the research report
//    "<dataset cut at .csv>_<results name without folders, cut at .csv>
//    _LB.txt" listing the new lower bounds; the QUARX blocks of a run are
//    appended to the QUARX report once, at its end.  A report that cannot
//    be written is named at the end of the final message ("\nResearch
//    report cannot be saved in <name>", "\nQUARX report cannot be saved
//    in <name>").
//  - outcome (optional): what the run did, for the command line and tests.
//
// The run: a record set ("ID;<reference>" and a copy of the results header
// rows) under reference number 1 + the largest numeric LB/UB/OPT ref of the
// instance rows; every result row (its instance found by
// ResultInstanceID; its type by ResultTypeOf, ResultsFile.h) is compared
// with its dataset row: a lower bound above the known one, an upper bound
// below it (verified first) and an optimum where none is known are written
// as value;reference;time (the integer part of Time).  Closing is counted
// with the bounds after the row's update: a row that leaves LB = UB (above
// 0) where they differed is one new closed instance, any other row that
// wrote bounds counts each bound as an open instance update.
// A result row that cannot be applied is not applied and the run goes on:
// fewer than 4 fields, an ID of 0 or below or beyond 32 bits, a file name
// of no instance or of several, an instance not in the set, a type that is
// none of the four, a value below 0 or beyond 32 bits, a value with a
// fractional part that is not a lower bound, a time that is no
// number, negative or beyond 32 bits, an instance whose file does not load
// (the reason of the load).  Each is listed in outcome.notApplied as
// "line <n> (<field 0>): <reason>" and logged; the final message names the
// first five ("\n N results not applied:\n - ...").
// A result of the dataset's upper bound value whose schedule the
// best-known-solutions file (when there is one) lacks (a save that failed between the two
// files) gives that file its schedule back, once verified; when nothing
// else is new only that file is saved.
// A lower bound with a fractional part is read rounded down (up when within
// 1e-6 of the next whole number), listed in outcome.rounded, logged and
// named in the final message; "87.0" is 87.
// A bound that contradicts the dataset, a value that is not a number, or
// a solution that fails verification (which ends the rows) makes the whole
// run void: the reasons, one line each ("\nInstance <id>: <reason>."),
// then "\nInvalid data found, nothing changed." and false.  Otherwise,
// when something was written, the
// dataset file (and on an upload "<dataset cut at .csv>_BKS.csv", the
// best-known solutions) are written through WriteFileSafely, the summary
// "\nNew results:..." is shown, and an upload ends with ReportPerformance
// (Reports.h).  Messages go through the session's ShowMessage under
// "UploadResults" (texts as data); a message in the middle of the run
// opens the busy dialog again when it was open.
//
// The history (HistoryFile.h): every result row the run could use (applied,
// or not better than the dataset's bound) is kept in a block under the
// run's reference, with whether its schedule was verified; after the
// dataset was saved, the history is written with that block ("\nHistory
// saved in <name>" or why it cannot be), leaving out blocks of record sets
// the dataset no longer has.  A run that saves no dataset keeps no rows.
// A history file that does not read refuses the run before anything is
// changed (its "FILE:LINE: ..." and kInvalidDataText).  The next reference
// number is also above every withdrawn record set's.  An upper bound below
// a recorded lower bound names, after "Results from reference R should be
// removed before continue.", the command that takes R back; below a bound
// the tool computed ("CPM", "Capacity LB") it says which bound every
// schedule must respect instead.
//
// The run holds the dataset's exclusive lock (DatasetLock.h) from before it
// reads the dataset and the best-known-solutions file until after the last
// of its files is written (its boxes are shown after it released the
// lock, except those in the middle of the run).  When the lock is not had within
// session.lockWaitSeconds, its message is shown, the outcome says
// datasetBusy, nothing is read or written, and the answer is false.
// A caller's table that no longer matches the file (another process saved
// it since the caller read it) is not used: the run works on what the file
// holds now.
//
// The caller's dataset table: the run works on a copy.  After invalid data,
// a run that wrote nothing, or a dataset file that could not be saved, the
// caller's table is exactly as before the call (no record set appended);
// after a save it holds what the file now holds.  The results table is
// never changed.  Files are left byte for byte as they were whenever they
// are not written.
//
// Answers true when the run came to its end without invalid data (also when
// nothing changed); the caller then reads the dataset file again.
//
// Never shows a dialog itself, never throws; no wx.
#ifndef ORVANEL_UPLOAD_H
#define ORVANEL_UPLOAD_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "SchedulePicture.h"

class TDatasetExtract;
class TSession;

const int kUploadAll = -1;

struct TUploadOutcome {
  int reference = 0;  // the record set's reference number (0: none appended)
  int newLowerBounds = 0;
  int newUpperBounds = 0;
  int newOptima = 0;
  int closedAnalysed = 0;  // previous closed instances analysed
  int newClosed = 0;
  int openUpdates = 0;
  int verified = 0;         // solutions that passed verification
  // Schedules of upper bounds the dataset held that the best-known-solutions
  // file lacked, taken from result rows of the same value (verified).
  int restoredSchedules = 0;
  int missingInstances = 0; // result rows naming no instance of the set
  // Every result row not applied, as "line <n> (<field 0>): <reason>".
  std::vector<std::string> notApplied;
  // Every lower bound with a fractional part, as "line <n> (<field 0>):
  // lower bound "<value>" read as <whole>" (rounded down, or up within 1e-6).
  std::vector<std::string> rounded;
  // The reasons of invalid data, as "Instance <id>: <reason>.".
  std::vector<std::string> refusals;
  std::string checkReason;  // why the check's solution failed or was not checked
  int checkMakespan = 0;    // the makespan of the check's verified solution
  bool checkLoaded = true;  // false: the check's instance did not load
  bool invalidData = false;
  bool stoppedEarly = false;  // a verification ended the processing of rows
  // The single-instance check: -1 no solution of the instance was verified,
  // 0 its verification failed, 1 it verified.
  int checkVerified = -1;
  bool checkFound = false;    // the check found a result row of the instance
  // The check: the picture of each solution row it verified (loaded
  // instance, the schedule as read, every violation, the chart), in the
  // order of the rows.
  std::vector<TSchedulePicture> checkPictures;
  bool datasetBusy = false;   // gave up waiting for the dataset's lock: nothing read or changed
  bool datasetSaved = false;
  bool bksSaved = false;
  std::string bksFile;        // "" when the dataset name has no ".csv"
  std::string researchReport; // "" when none was asked for
  std::string message;        // the final box text ("" when none)
};

// An upload (kUploadAll) without a dataset table goes through the dataset
// file a slice at a time and holds only the rows the results name
// (DatasetExtract.h); extract (optional) is what the caller gathered while
// it read the file, used when it still tells the file.  The answers, files
// and texts are those of an upload with the table.
//
// What the caller's dataset table may become: kept as it was unless the run
// saves (a window that goes on showing it), or given up to the run (a
// command that reads the file only to hand it over), which then changes
// it in place instead of copying it and leaves it empty unless it saved.
enum class TCallerDataset { kKept, kGivenUp };

bool UploadResults(TSession& session, const std::string& datasetFile, const std::string& resultsFile, bool verify,
                   int instance, bool psplibReport, bool quarxReport, TCSVTable* dataset = nullptr,
                   TCSVTable* results = nullptr, TUploadOutcome* outcome = nullptr,
                   TCallerDataset callerDataset = TCallerDataset::kKept, TDatasetExtract* extract = nullptr);

// The instance a result row's field 0 names in dataset: a decimal integer
// above 0 (its ID), else a file name: the single-file instance (Ref2 and
// Ref3 "0") whose Ref1 is that name, else the one instance whose Ref1 has
// the same file name in another folder.  0 when none, with why (when
// given) saying so: an ID of 0 or below, beyond 32 bits, a file name of no
// instance or of several.
int ResultInstanceID(const TCSVTable& dataset, const char* field, std::string* why = nullptr);

// File names the upload derives.
std::string BestKnownSolutionsName(const std::string& datasetFile);  // "" without ".csv"
std::string ResearchReportName(const std::string& datasetFile, const std::string& resultsFile);

// The summary texts, as shown.
extern const char* const kInvalidDataText;  // "\nInvalid data found, nothing changed."
extern const char* const kNothingChangedText;

#endif
