// Dataset files: the layout of a dataset, the rule by which a file is
// accepted, and the split of its rows into what the two dataset views show.
//
// Layout (one line per row, ";" between fields, read with LoadCSVFile):
//  - header rows: fewer than 4 fields ("Title;unknown", "Number;100",
//    "Format;rcp", "# Record sets:", the "ID;<reference>" rows and the
//    copied results headers of the record sets);
//  - the column header row: 4 or more fields, field 0 "ID" in any case;
//    fields 1 to 3 must then be "Ref1", "Ref2", "Ref3" (any case), else the
//    whole file is refused;
//  - record rows: every other row of 4 or more fields.  A record row is an
//    instance of the set (IsInstanceRow) when it has at least 13 fields and
//    field 0 reads as a decimal integer above 0.
//
// Contract of the functions below:
//  - SplitDatasetRows never shows anything, never changes the table; it
//    fills split in row order and stops at the first column header row that
//    refuses the file (split.refusedRow, the other lists then emptied).
//  - ReadDataset / ReadDatasetPath empty the table, read the file, split
//    it; on refusal they close the session's busy dialog, show the box
//    captioned kDatasetFormatCaption with kDatasetFormatText (not logged:
//    the caller logs "Dataset file NOT loaded: ..." where it wants to),
//    release every text of the table and leave table and split empty
//    (refusedRow kept).  A file LoadCSVFile refuses
//    (a line beyond 64 MB, binary data, a read error such as a folder
//    opened as a file) is refused the same way, with split.refusal
//    ("<name>:<line>: <why>") in front of the box text.
//  - A dataset file without text (empty, or blanks and separators only)
//    is refused too, with split.refusal "<name>: the file is empty: no
//    dataset rows"; so is a file without a column header row (any text
//    file reads as header rows: an instance file is no dataset), with
//    "<name>: " and kNoColumnHeaderText.
//  - A column header row that refuses the file (dataset or results) is
//    named in split.refusal: "<name>:<line>: the column header row begins
//    "<its first four fields>", not ID;Ref1;Ref2;Ref3" (results:
//    ID;Type;Value;Time), in front of the box text as every refusal.
//  - Row indices in a split index the table they were made from; the views
//    share the table's texts by index (or copy them with CopyCSVRows), the
//    table stays the only owner.
//  - No function here uses a file name as a format string.
#ifndef ORVANEL_DATASETFILE_H
#define ORVANEL_DATASETFILE_H

#include <cstdio>
#include <string>
#include <vector>

#include "CSVTable.h"

// How reading a dataset or results file ended.
enum TFileCheck { kFileAccepted = 0, kFileRefused = 1, kFileUnreadable = 2 };

// The rows of a dataset or results table as its two views show them.
struct TRowSplit {
  TVector<int> headerRows;        // fewer than 4 fields: view 0 (view 2)
  TVector<int> recordRows;        // 4 or more fields, not "ID": view 1 (view 3)
  TVector<int> columnHeaderRows;  // accepted column header rows, not shown
  int refusedRow = -1;            // the column header row that refused the file
  std::string refusal;            // a file refused before its rows were
                                  // split: "<name>:<line>: <why>"
  void Clear();
};

// Field indices of an instance row, in file order.
enum TDatasetColumn {
  kColID = 0, kColRef1, kColRef2, kColRef3,
  kColLBValue, kColLBRef, kColLBTime,
  kColUBValue, kColUBRef, kColUBTime,
  kColOPTValue, kColOPTRef, kColOPTTime,
  kColCPM, kColSumPT, kColActivities,
  kColCNC, kColOS, kColSP, kColAD, kColLA, kColI5, kColTF,
  kColRenewable, kColRFRenewable, kColRURenewable, kColRSRenewable, kColRCRenewable,
  kColNonRenewable, kColRFNonRenewable, kColRUNonRenewable, kColRSNonRenewable, kColRCNonRenewable,
  kColModes,
  kDatasetColumns  // 34
};

// Header names as written in the file ("ID", "Ref1", ..., "# Modes").
extern const char* const kDatasetColumnNames[kDatasetColumns];
// Titles the records view shows ("SP / I2" where the file says "SP/I2").
extern const char* const kDatasetColumnTitles[kDatasetColumns];
// An instance row has at least this many fields.
const int kInstanceRowFields = 13;

extern const char* const kDatasetFormatCaption;  // "Dataset file format"
extern const char* const kDatasetFormatText;     // "Dataset file is not in the correct format. ..."
// "no column header row ID;Ref1;Ref2;Ref3: not a dataset (...)"
extern const char* const kNoColumnHeaderText;

// Row kinds, shared with results files.
bool IsHeaderRow(const TCSVTable& table, int row);  // fewer than 4 fields
// 4 or more fields and field 0 "ID" in any case (accepted or not).
bool IsColumnHeaderRow(const TCSVTable& table, int row);
// At least 13 fields and field 0 read as a decimal integer above 0.
bool IsInstanceRow(const TCSVTable& table, int row);

// What the bounds of an instance row say (LB value and UB value read as
// decimals): unknown unless both are above 0; else open (LB < UB), closed
// (LB = UB) or a contradiction (LB > UB).  The statistics and the subset
// keywords "open" and "closed" go by it.
enum TBoundState { kBoundsUnknown, kBoundsOpen, kBoundsClosed, kBoundsContradict };
TBoundState BoundStateOf(const TCSVTable& table, int row);

// Instance IDs as a message names them: "3, 7, 12", the first ten, then
// " and <n> more".
std::string InstanceIdList(const std::vector<int>& ids);

// The check and split shared by dataset and results files: names are the
// texts fields 1 to 3 of a column header row must hold (any case).
// ReadSplitTable is ReadDataset with the refusal box given.
bool SplitTableRows(const TCSVTable& table, const char* const names[3], TRowSplit& split);
bool ReadSplitTable(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const char* const names[3],
                    const char* caption, const char* text, const std::string& name = "");

// The acceptance check and split of a dataset table; true when accepted.
bool SplitDatasetRows(const TCSVTable& table, TRowSplit& split);
// Reads an open file (text mode, at its start) into table and splits it.
// name (when known) is the file's name for a refusal's text.
bool ReadDataset(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const std::string& name = "");
// The same for a named file; kFileUnreadable (nothing shown, table
// emptied) when it does not open.
TFileCheck ReadDatasetPath(TSession& session, const std::string& path, TCSVTable& table, TRowSplit& split);

// Copies the given rows of from (in that order) into to, which is cleared
// first: row i of to holds copies of the texts of row rows[i] of from.
void CopyCSVRows(const TCSVTable& from, const TVector<int>& rows, TCSVTable& to);

// Text forms of the dataset.  ReadDecimal reads leading blanks, a sign and
// digits as the usual decimal conversion does; a text without digits reads
// 0 and values beyond the 32-bit range are clamped to it.  RealText writes
// "%.3f" with a comma in place of the point (0,250).
int ReadDecimal(const char* text);
std::string RealText(double value);

// Strict readings of a submitted number (a results file's ID, value and
// time): blanks around it are allowed, nothing else.
enum TNumberText { kNumberRead, kNotANumber, kBeyond32Bits };
// A decimal integer with an optional sign.
TNumberText ReadInteger(const char* text, int& value);
// A time: a decimal integer, optionally followed by a fractional part
// after "." or "," (cut off).
TNumberText ReadTime(const char* text, int& value);

#endif
