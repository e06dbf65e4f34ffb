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
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

#include "CSVTable.h"

class TSession;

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

// The three bounds of an instance row, in the order of the layout: each
// is three fields, value, reference and time.
enum TBoundKind { kLowerBound = 0, kUpperBound = 1, kOptimum = 2 };
const int kBoundKinds = 3;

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
inline bool IsHeaderRow(const TCSVTable& table, int row) { return CSVFieldCount(table, row) < 4; }  // fewer than 4 fields
// 4 or more fields and field 0 "ID" in any case (accepted or not).
inline bool IsColumnHeaderRow(const TCSVTable& table, int row) {
  if (CSVFieldCount(table, row) < 4) return false;
  const char* first = CSVField(table, row, 0);
  // Most rows begin with a digit: one look rules them out.
  return (first[0] == 'I' || first[0] == 'i') && strcasecmp(first, "ID") == 0;
}
// At least 13 fields and field 0 read as a decimal integer above 0.
inline bool IsInstanceRow(const TCSVTable& table, int row);

// The instance record: a typed view of one instance row, and the one place
// where operations read and write the fields of the layout by their
// numbers.  Everything else asks the record.
//
// Texts are kept as the row holds them.  A field is read through
// TRecordField (its text, and what it reads as); nothing is parsed until
// asked for, so that a scan over a million rows costs what it reads.  A
// setter replaces the texts of the fields it names and no other: a row
// whose record is read and whose fields are written back with the values
// read is byte for byte what it was, whatever it holds:
//  - a field the row lacks (a short row: a template's four fields, a row
//    without "CPM") is absent, reads as 0 and is never written by a
//    setter of another field (SetColumn beyond the end pads the fields in
//    between with "-1", as the reset does);
//  - "-1" in a derived column reads as not computed (NotComputed) and
//    stays "-1" until set;
//  - a reference is a text: the number of a record set ("3") or a word of
//    the tool ("CPM", "Capacity LB", "Sum PT"), which reads as no
//    reference number (0); a bound written with a word keeps the word;
//  - a missing bound ("0;0;0", or a value and reference that read 0) is
//    not Known and reads as Missing.
// A bound is the unit of change: the upload writes one with its value,
// the new reference number and its time, the reset one with a word and
// time 0; a bound's history or the withdrawal of a reference works on
// these three fields through Bound and SetBound, a report reads every
// field through the getters (Column and kDatasetColumnNames for the
// indicators).
class TRecordField {
 public:
  TRecordField() = default;
  explicit TRecordField(const char* text, int column = -1) : text(text), column(column) {}
  // Its number in the layout (TDatasetColumn); -1 for a field of no row.
  int Column() const { return column; }
  // The row has the field.
  bool Present() const { return text != nullptr; }
  // Its text; "" when absent.
  const char* Text() const { return text != nullptr ? text : ""; }
  // ReadDecimal of the text: 0 when absent or no number.
  int Integer() const;
  // A derived column not computed yet: absent, or reading negative ("-1").
  bool NotComputed() const { return text == nullptr || Integer() < 0; }
  // A dataset real ("0,250", "1.5", "12", "-1") as a number; false when
  // absent or no number.
  bool Real(double& value) const;
  // The whole text is word.
  bool Is(const char* word) const;

 private:
  const char* text = nullptr;
  int column = -1;
};

// A bound kept apart from its row (a history of bounds, a bound to put
// back): the texts of its three fields, written back as they are.
struct TBound {
  std::string value, reference, time;
  bool operator==(const TBound& other) const {
    return value == other.value && reference == other.reference && time == other.time;
  }
};

// A bound as an instance row holds it.
struct TBoundFields {
  TRecordField value, reference, time;
  int Value() const { return value.Integer(); }
  int Time() const { return time.Integer(); }
  // A bound is known when its value is above 0.
  bool Known() const { return Value() > 0; }
  // Nothing recorded: value and reference both read 0 (the completion run
  // of the reset fills such a bound in).
  bool Missing() const { return Value() == 0 && reference.Integer() == 0; }
  // The record set the bound is credited to: its number (an integer above
  // 0), or 0 for a word of the tool ("CPM", "Capacity LB", "Sum PT").
  int ReferenceNumber() const;
  // Credited to a figure the tool computes: "CPM", "Capacity LB", "Sum PT".
  bool Computed() const;
  // Its three texts ("" for a field the row lacks).
  TBound Copy() const { return TBound{value.Text(), reference.Text(), time.Text()}; }
};

class TInstanceRecord {
 public:
  // A view of row of table, valid while the table keeps the row.  A record
  // made from a table that is not const writes through to it.
  TInstanceRecord(const TCSVTable& table, int row) : table(&table), row(row) {}
  TInstanceRecord(TCSVTable& table, int row) : table(&table), writable(&table), row(row) {}

  int Row() const { return row; }
  // Number of fields of the row.
  int Fields() const;
  // IsInstanceRow: at least 13 fields and an ID above 0.
  bool IsInstance() const;
  // "ID" read as a decimal integer.
  int ID() const { return Column(kColID).Integer(); }
  TRecordField File() const { return Column(kColRef1); }           // "Ref1"
  TRecordField ResourceFile() const { return Column(kColRef2); }   // "Ref2": "0" when none
  TRecordField ResourceBlock() const { return Column(kColRef3); }  // "Ref3"
  // Ref2 and Ref3 both "0": the instance is its one file.
  bool SingleFile() const { return ResourceFile().Is("0") && ResourceBlock().Is("0"); }
  TBoundFields Bound(TBoundKind kind) const;
  TRecordField CriticalPath() const { return Column(kColCPM); }  // "CPM"
  TRecordField SumPT() const { return Column(kColSumPT); }       // "Sum PT"
  // Any field by its number (TDatasetColumn): the indicators "# Act" to
  // "# Modes" are kColActivities to kColModes.
  TRecordField Column(int column) const;

  // --- writing (a record of a table that is not const; otherwise they do
  // nothing) ---
  // Value and time with "%d", the reference as given ("3", "CPM").
  void SetBound(TBoundKind kind, int value, const char* reference, int time);
  // A bound credited to record set reference ("%d").
  void SetBound(TBoundKind kind, int value, int reference, int time);
  // A bound kept with Copy, its texts as they were (empty texts, of
  // fields the row lacked, are not written).
  void SetBound(TBoundKind kind, const TBound& bound);
  // The text of one field; a field beyond the row's end is added, the
  // fields in between get "-1".
  void SetColumn(int column, const char* text);
  void SetInteger(int column, int value);  // "%d"
  void SetReal(int column, double value);  // RealText
  // The text of a field, set only when it differs (answers whether it did).
  bool SetColumnIfDifferent(int column, const char* text);
  // Adds "-1" fields until the row has all kDatasetColumns; answers how
  // many were added.
  int Complete();

 private:
  const TCSVTable* table;
  TCSVTable* writable = nullptr;
  int row;
};

// What the bounds of an instance row say (LB value and UB value read as
// decimals): unknown unless both are above 0; else open (LB < UB), closed
// (LB = UB) or a contradiction (LB > UB).  The statistics and the subset
// keywords "open" and "closed" go by it.
enum TBoundState { kBoundsUnknown, kBoundsOpen, kBoundsClosed, kBoundsContradict };
TBoundState BoundStateOf(const TInstanceRecord& record);
// The same from the two values already read.
inline TBoundState BoundStateOf(int lb, int ub) {
  if (lb <= 0 || ub <= 0) return kBoundsUnknown;
  return lb < ub ? kBoundsOpen : lb == ub ? kBoundsClosed : kBoundsContradict;
}
inline TBoundState BoundStateOf(const TCSVTable& table, int row) { return BoundStateOf(TInstanceRecord(table, row)); }

// Instance IDs as a message names them: "3, 7, 12", the first ten, then
// " and <n> more".
std::string InstanceIdList(const std::vector<int>& ids);

// A path's file name, its folders (up to the last "/" or "\\") left out.
std::string FileNameOf(const std::string& path);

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
// ReadDataset for a command that goes once through a large dataset without
// holding it: the file is read kScanSliceRows lines at a time, with the
// same checks, refusals, box and split.refusal; each(slice, firstRow) sees
// every slice in turn (its row r is row firstRow + r of the file) while
// nothing is refused so far, so what it gathers counts only when the
// answer is true.  split gets refusedRow and refusal only (no row lists).
const int kScanSliceRows = 4096;
bool ScanDataset(TSession& session, FILE* file, TRowSplit& split, const std::string& name,
                 const std::function<void(const TCSVTable& slice, int firstRow)>& each,
                 int sliceRows = kScanSliceRows);
TFileCheck ScanDatasetPath(TSession& session, const std::string& path, TRowSplit& split,
                           const std::function<void(const TCSVTable& slice, int firstRow)>& each);

// Copies the given rows of from (in that order) into to, which is cleared
// first: row i of to holds copies of the texts of row rows[i] of from.
void CopyCSVRows(const TCSVTable& from, const TVector<int>& rows, TCSVTable& to);

// Text forms of the dataset.  ReadDecimal reads leading blanks, a sign and
// digits as the usual decimal conversion does; a text without digits reads
// 0 and values beyond the 32-bit range are clamped to it.  RealText writes
// "%.3f" with a comma in place of the point (0,250).
// Beyond nine digits, or after blanks or a sign: as strtol reads it.
int ReadDecimalByStrtol(const char* text);
// Inline: a large dataset's reading reads millions of them.
inline int ReadDecimal(const char* text) {
  if (text == nullptr) return 0;
  int digits = 0, quick = 0;
  while (digits < 9 && text[digits] >= '0' && text[digits] <= '9') quick = quick * 10 + (text[digits++] - '0');
  if (digits > 0 && !(text[digits] >= '0' && text[digits] <= '9')) return quick;
  return ReadDecimalByStrtol(text);
}
inline int TRecordField::Integer() const { return ReadDecimal(text); }
inline bool IsInstanceRow(const TCSVTable& table, int row) {
  return CSVFieldCount(table, row) >= kInstanceRowFields && ReadDecimal(CSVField(table, row, 0)) > 0;
}
inline TRecordField TInstanceRecord::Column(int column) const {
  return TRecordField(column >= 0 && column < CSVFieldCount(*table, row) ? CSVField(*table, row, column) : nullptr,
                      column);
}
inline TBoundFields TInstanceRecord::Bound(TBoundKind kind) const {
  const int first = kColLBValue + 3 * static_cast<int>(kind);  // the bound's value
  return TBoundFields{Column(first), Column(first + 1), Column(first + 2)};
}
std::string RealText(double value);

// Strict readings of a submitted number (a results file's ID, value and
// time): blanks around it are allowed, nothing else.
enum TNumberText { kNumberRead, kNotANumber, kBeyond32Bits };
// A decimal integer with an optional sign.
TNumberText ReadInteger(const char* text, int& value);
// A time: a decimal integer, optionally followed by a fractional part
// after "." or "," (cut off).
TNumberText ReadTime(const char* text, int& value);
// A result's value: a decimal integer with an optional sign, optionally
// followed by a fractional part after "." or "," ("87.0", "1,999999").
// whole is the integer part (toward zero), fractional says the fractional
// part is not zero, nearNext that it is within 1e-6 of one (a value such
// as "1,999999" written by a program for 2), negative that a sign "-"
// stands before a value other than zero.
struct TResultValue {
  TNumberText read = kNotANumber;
  int whole = 0;
  bool fractional = false;
  bool nearNext = false;
  bool negative = false;
};
TResultValue ReadResultValue(const char* text);

#endif
