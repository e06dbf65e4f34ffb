// Files derived from a dataset: GenerateInstanceSet writes every instance
// to a file of its own, CreateSubset writes a dataset that keeps only some
// of the instance rows.
//
// GenerateInstanceSet(session, datasetFile, prefix, firstRow, step, dataset)
//  - walks the rows firstRow, firstRow + step, ... (a step below 1 counts
//    as 1) with LoadInstance (InstanceFiles.h): rows that are no instance
//    are passed over until the first instance row; after it the run ends
//    at the first row that is no instance row, or beyond the last row.
//    The desktop's Generate passes first row 1 and step 1.
//  - each instance goes to "<prefix><ID>.rcp" (single-mode, Patterson
//    format, SaveFormat 1) or "<prefix><ID>.mm" (multi-mode, PSPLIB format,
//    SaveFormat 0), after the simplification of the dataset reset while
//    session.simplifyNetwork is set; an instance with a satisfiability part
//    (its satEngine has a variable) is copied byte for byte from its
//    morphology file to "<prefix><ID>.rcs" (counted as failed, with a
//    message naming the file, when either file does not open).  prefix
//    holds the folder ("/" paths).
//  - every file is written through WriteFileSafely; after each written
//    Patterson/PSPLIB file ReportProgress("File saved", row); a file that
//    cannot be written shows "\nFile <name> could not be open for
//    writing." (the session's ShowMessage under "GenerateInstanceSet", the
//    busy dialog opened again when it was open) and the run goes on; a
//    morphology file that does not open for its copy shows "\nFile <name>
//    does not open: it is not copied to <copy>.".
//  - a row whose instance did not load (LoadInstance's loaded false) is
//    passed over: no file is written for it.
//  - an output name that is the dataset file or any instance or resource
//    file of its rows (IsSameFile, SafeFile.h) is not written: "\nFile
//    <name> is an input of the generation (the dataset or an instance file
//    of it): it is not written." and counted as failed; so is a file that
//    exists unless replaceExisting: "\nFile <name> exists: it is not
//    replaced.".
//  - dataset: the caller's table (not changed), or null to read the file.
//  - the run holds the dataset's shared lock (DatasetLock.h); when it is
//    not had in time its message is shown, nothing is written and the
//    outcome says datasetBusy.
//  - the files are written aside as they are made and put in place
//    together at the end (StagedFiles.h); one whose rename fails is
//    reported as not written.
//  - cancel (Session.h): polled before each instance and at the end; a
//    cancelled run puts no file in place (every file stays as it was),
//    shows and logs kGenerationCancelledText and says cancelled (written
//    0) in its outcome.
//
// CreateSubset(session, datasetFile, subsetFile, list)
//  - reads the dataset file itself (a file that does not open gives an
//    empty table) and writes to subsetFile, through WriteFileSafely, every
//    row that is no instance row (fewer than 13 fields or an ID below 1)
//    and the selected instance rows, in their order, fields unchanged.
//  - list: the whole text "open" keeps the instance rows whose bounds are
//    both known and LB < UB; "closed" those with both known and LB = UB
//    (BoundStateOf, DatasetFile.h; case-sensitive keywords).  Rows
//    without both bounds and rows with LB above UB are in neither; the
//    message names them (the first ten IDs).  Any other text is a list of
//    items separated by ";": n, a-b (a..b) or a-b:s (a, a+s, ... up to b),
//    blanks allowed around the numbers.  A list with an item that is not
//    one of these (no number, a number below 1 or beyond 2147483647, b < a,
//    s < 1, an empty item, an empty list) is refused: nothing is written,
//    and the message names the item ("\nThe selection <list> is not valid:
//    item "<item>": <why>. No subset is written.").
//  - the subset's "Number" header rows (before the first record set) hold
//    the number of instance rows kept.
//  - the dataset is read under its shared lock, the subset written under
//    the subset file's exclusive lock (DatasetLock.h), one after the
//    other; a lock not had in time gives its refusal as the message and
//    nothing is written.
//  - a subset file that is the dataset itself (however named) is not
//    written: "\nFile <subset> is the dataset <dataset> itself: the subset
//    is not written."
//  - the message is returned, not shown: the command line prints it, the
//    desktop shows it.  "\nSet file <subset> created with <n> instances
//    from <dataset> set. \nOpen the file ..." or "\nFile <subset> cannot be
//    open."
//
// Never shows a dialog itself (CreateSubset shows nothing at all), never
// throws; no wx.
#ifndef ORVANEL_GENERATION_H
#define ORVANEL_GENERATION_H

#include <string>
#include <vector>

#include "CSVTable.h"

class TSession;

struct TGenerationOutcome {
  int written = 0;    // instance files written (copies included)
  int failed = 0;     // files that could not be written
  int notLoaded = 0;  // instance rows whose instance did not load
  bool datasetBusy = false;  // gave up waiting for the dataset's lock: nothing written
  bool cancelled = false;    // stopped by a cancel: nothing written
  std::vector<std::string> files;  // the files written, in order
};

// "\nGeneration cancelled: no instance file is written, every file is as
// it was."
extern const char* const kGenerationCancelledText;

TGenerationOutcome GenerateInstanceSet(TSession& session, const std::string& datasetFile, const std::string& prefix,
                                       int firstRow = 1, int step = 1, TCSVTable* dataset = nullptr,
                                       bool replaceExisting = false);

// An instance list of CreateSubset.
class TInstanceSelection {
 public:
  enum TMode { kList, kOpen, kClosed };
  explicit TInstanceSelection(const std::string& text);
  // False for a list with an item that is none of n, a-b, a-b:s (then it
  // lists nothing); Problem says which item and why.
  bool Valid() const { return problem.empty(); }
  const std::string& Problem() const { return problem; }
  TMode Mode() const { return mode; }
  // Whether the list names id (list mode only).
  bool Lists(int id) const;
  // The numbers of the list within 1..limit, ascending and unique (for
  // tests and for showing a list).
  std::vector<int> Numbers(int limit) const;

 private:
  struct TItem {
    long long first, last, step;
  };
  TMode mode = kList;
  std::vector<TItem> items;
  std::string problem;
};

// The check of a selection text, for callers that ask before they call
// CreateSubset (the command line's usage error, a desktop dialog): true
// when valid, else false with problem ("item "<item>": <why>", or that the
// selection is empty).
bool CheckInstanceSelection(const std::string& text, std::string& problem);

struct TSubsetOutcome {
  bool datasetRead = false;  // the dataset file opened
  bool selectionValid = true;  // false: the list was refused, nothing written
  bool written = false;
  int kept = 0;              // instance rows kept
  std::string message;
};

TSubsetOutcome CreateSubset(TSession& session, const std::string& datasetFile, const std::string& subsetFile,
                            const std::string& list);

#endif
