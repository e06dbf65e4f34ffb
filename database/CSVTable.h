// CSV tables: every text table of the tool (datasets, their best-known
// copies, results files, resource files of instances) in memory.
//
// A table is a TVector of rows; a row is a list of field texts, each
// zero-terminated.  The table owns every text: they live in a few large
// blocks that the table frees when it is cleared or destroyed, so a
// table needs no clean-up by its user and a field costs no allocation of
// its own.  A row keeps its texts as offsets from one base, 16-bit ones
// while its texts lie within 64 KB of it (32-bit ones otherwise), which
// keeps a table of short fields near the size of its file.
//  - A text read from a table (CSVField, row[k]) stays valid until the
//    field is replaced or the table is cleared or destroyed.
//  - Rows are changed only through the functions below (they know where
//    the table keeps its texts); a row moves within its table freely, but
//    never to another table: CopyCSVRow copies it.
//
// LoadCSVFile(progress, table, file, separators, refusal) reads an open
// text file to its end:
//  - a line is one row, whatever its length, up to kMaxLineLength (64 MB)
//    characters; a longer line refuses the file: false, the table
//    emptied, and refusal (when given) receives "line <n>: longer than
//    67108864 characters (64 MB)";
//  - a line holding a NUL byte, or a row of data (a line that does not
//    begin with "#" and holds at least four fields) holding a control
//    character other than tab, vertical tab, form feed, carriage return or
//    0x1A, refuses the file as binary data: "line <n>: byte 0x<hex> at
//    column <c>: binary data, not a text table" (the first such byte);
//    control characters in free text (header rows) are kept as text;
//  - a read error refuses the file: "line <n>: a folder, not a file" (a
//    folder opened as a file) or "line <n>: the file cannot be read
//    (<reason>)";
//    in each case the table is emptied and the answer is false;
//  - a UTF-8 byte-order mark at the start of the file is dropped;
//  - each line is cut at its first carriage return;
//  - ";" inside the line's first double-quoted span become ","; later
//    spans are left alone, quotes stay in the text;
//  - the text is split at the separator characters; runs of separators
//    count as one, leading and trailing ones give nothing, so no field is
//    empty;
//  - the fields of line k go to row k (appended to what the row holds);
//    empty lines in the middle give rows without fields, empty lines at
//    the end give no rows;
//  - progress "Loading file" once per line.
// SaveCSVFile(progress, table, file) writes every row as its fields joined
// by ";" and a line feed, after turning ";" inside fields into "," in the
// table itself; progress "Saving file" once per row.  It answers false when
// the file reports a write error.
#ifndef ORVANEL_CSVTABLE_H
#define ORVANEL_CSVTABLE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileStamp.h"
#include "Progress.h"
#include "containers/TVector.h"

class TCSVTable;

// One row of a table.  count is the number of fields (read it; change a
// row through the table's functions).
class TCSVRow {
  char* base = nullptr;     // the texts' origin
  void* offsets = nullptr;  // capacity of them, in the table's blocks

 public:
  int count = 0;
  // Field k, or "" when the row has no field k.
  const char* operator[](int k) const { return k >= 0 && k < count ? base + Offset(k) : ""; }
  // Field k surely holds fewer than n characters, told from where field
  // k + 1 begins (the texts of a row never overlap); false: look at it.
  bool SurelyShorter(int k, int n) const {
    if (k < 0 || k + 1 >= count) return false;
    const std::int32_t d = Offset(k + 1) - Offset(k);
    return d > 0 && d <= n;
  }
  TCSVRow() : capacity(0), narrow(0) {}

 private:
  friend class TCSVTable;
  std::int32_t Offset(int k) const {
    return narrow ? static_cast<const std::uint16_t*>(offsets)[k] : static_cast<const std::int32_t*>(offsets)[k];
  }
  void SetOffset(int k, std::int32_t value) {
    if (narrow) static_cast<std::uint16_t*>(offsets)[k] = static_cast<std::uint16_t>(value);
    else static_cast<std::int32_t*>(offsets)[k] = value;
  }
  int capacity : 31;
  unsigned narrow : 1;  // 16-bit offsets
};
static_assert(sizeof(TCSVRow) == 24, "a row is three words");

// The blocks that hold a table's texts.
class TCSVTexts {
 public:
  TCSVTexts() = default;
  ~TCSVTexts() { Clear(); }
  TCSVTexts(const TCSVTexts&) = delete;
  TCSVTexts& operator=(const TCSVTexts&) = delete;
  // n bytes aligned for offsets; null when out of memory.
  void* Allocate(std::size_t n);
  // A copy of text[0..n) with a terminating zero.
  char* Store(const char* text, std::size_t n);
  void Clear();
  // Every text released, the largest block kept for the next ones.
  void Rewind();
  void Swap(TCSVTexts& other);

 private:
  std::vector<char*> blocks;
  std::vector<std::size_t> sizes;  // of the blocks
  char* at = nullptr;
  std::size_t left = 0;
  std::size_t nextBlock = 1 << 16;
};

class TCSVTable : public TVector<TCSVRow> {
 public:
  TCSVTable() = default;
  TCSVTable(const TCSVTable&) = delete;
  TCSVTable& operator=(const TCSVTable&) = delete;
  TCSVTable(TCSVTable&& other) noexcept { Swap(other); }
  TCSVTable& operator=(TCSVTable&& other) noexcept {
    if (this != &other) {
      Clear();
      Swap(other);
    }
    return *this;
  }

  // No rows, every text released.
  void Clear();
  // No rows, every text released, the memory kept: for a table filled
  // again and again (a file read in slices).
  void Recycle();
  void Swap(TCSVTable& other);
  // Appends a copy of text as the last field of row r (created as needed).
  void AddField(int r, const char* text);
  // Appends copies of the fields of from (of any table) to row r (created
  // as needed).  lookForSemicolons false: the caller sets whether a field
  // may hold ";" itself.
  void CopyRow(int r, const TCSVRow& from, bool lookForSemicolons = true);
  // Replaces field k of row r (growing the row with "-1" fields as needed).
  void SetField(int r, int k, const char* text);
  // Mutable text of field k of row r (null when there is none): for
  // changes that keep its length.
  char* FieldText(int r, int k);
  // Appends the fields of a line of text (n characters, split at the
  // bytes that kinds marks 1, ";" in its first quoted span made ",") to
  // row r; a line without fields leaves the table as it is.  True when
  // the line holds a byte that kinds marks 2 (a control byte).  separator:
  // the one byte kinds marks 1 when there is only one (a quicker split),
  // else 0.
  bool AddLine(int r, const char* text, std::size_t n, const unsigned char* kinds, char separator = '\0');
  // Rows from first on removed.
  void DropRows(int first);

  // The stamp of the file the table was read from, taken before its first
  // byte was read (exists false when the table was not read whole from a
  // file into an empty table, or has been changed since by the functions
  // here): the same stamp on the file now means the table still holds
  // what the file holds.
  const TFileStamp& Source() const { return source; }
  void SetSource(const TFileStamp& stamp) { source = stamp; }
  // Row r without fields (created as needed).
  void EmptyRow(int r);

 private:
  void Place(TCSVRow& row, int k, const char* text, std::size_t n);
  // Room for capacity offsets of the given width, the old ones kept.
  bool Reserve(TCSVRow& row, int capacity, bool narrow);
  void Relocate(TCSVRow& row, int k, const char* text, std::size_t n);
  TCSVTexts texts;
  std::vector<std::int32_t> fieldStarts;  // AddLine's work list
  TFileStamp source;
  // Whether a field may hold ";" (which a save turns into ","): never
  // after reading a file split at ";".
  bool semicolons = false;
  friend bool SaveCSVFile(TProgress& progress, TCSVTable& table, FILE* file);
  friend void AppendCSVLine(TCSVTable& table, int r, std::string& out);
  friend void CopyCSVTable(const TCSVTable& from, TCSVTable& to);
};

const long kMaxLineLength = 64L * 1024 * 1024;
bool LoadCSVFile(TProgress& progress, TCSVTable& table, FILE* file, const char* separators,
                 std::string* refusal = nullptr);
bool SaveCSVFile(TProgress& progress, TCSVTable& table, FILE* file);
// Appends row r as SaveCSVFile writes it, its line feed included.
void AppendCSVLine(TCSVTable& table, int r, std::string& out);
// Writes to out what SaveCSVFile would write of the table that
// LoadCSVFile reads from in, without holding it: a row at a time, each
// line the reading would give back as it stands copied through.  Line l
// (0-based) is written as replace(l, text) appends it to text when it
// answers true (a row with fields or without).  Progress "Saving file"
// every 1024 lines.  False when the reading
// refuses the file (refusal, when given, gets its "line <n>: <why>") or
// out reports a write error.
bool CopyCSVFile(TProgress& progress, FILE* in, const char* separators, FILE* out,
                 const std::function<bool(int line, std::string& text)>& replace, std::string* refusal = nullptr);
// Empties a table that is filled again (a table frees its texts itself
// when it goes).
void ClearCSVTable(TCSVTable& table);

// Replaces the text of field column of row (growing the row as needed) by
// a copy of text.
void SetCSVField(TCSVTable& table, int row, int column, const char* text);
// Appends a copy of text as the last field of row (created as needed).
void AddCSVField(TCSVTable& table, int row, const char* text);
// Appends copies of the fields of from to row of table (created as
// needed, so an empty source gives a row without fields).
void CopyCSVRow(TCSVTable& table, int row, const TCSVRow& from);
// to: a copy of every row of from (emptied first).
void CopyCSVTable(const TCSVTable& from, TCSVTable& to);
// Field column of row, or "" when the row or field does not exist; never
// grows the table.  Inline: a large table's reading calls it per field.
inline const char* CSVField(const TCSVTable& table, int row, int column) {
  if (row < 0 || row >= table.count) return "";
  return table.items[row][column];
}
// Number of fields of row, 0 when the row does not exist.
inline int CSVFieldCount(const TCSVTable& table, int row) {
  if (row < 0 || row >= table.count) return 0;
  return table.items[row].count;
}

// A text file read by LoadCSVFile's rules a slice of lines at a time, for
// a reader that goes through a large file once without holding it whole.
// Next empties slice and reads the next lines lines of the file into it,
// row r being line FirstLine() + r (0-based, as LoadCSVFile numbers rows);
// empty lines at the end of a slice give no rows, as at the end of a file.
// False at the end of the file (slice empty) or when the file is refused:
// Refusal() then holds what LoadCSVFile would answer ("line <n>: ...",
// numbered in the whole file) and slice is empty.
class TCSVSlices {
 public:
  TCSVSlices(FILE* file, const char* separators);
  ~TCSVSlices();
  TCSVSlices(const TCSVSlices&) = delete;
  TCSVSlices& operator=(const TCSVSlices&) = delete;

  bool Next(TProgress& progress, TCSVTable& slice, int lines);
  int FirstLine() const { return first; }
  const std::string& Refusal() const;

 private:
  struct TState;
  std::unique_ptr<TState> state;
  int first = 0;
};

// A refusal of LoadCSVFile ("line <n>: <why>") with the file's name in
// front ("<name>:<n>: <why>"); as it is without a name.
std::string NamedRefusal(const std::string& name, const std::string& refusal);

// Reads the named file into table (cleared first).  False when the file
// cannot be opened (refusal left empty) or is refused (refusal, when
// given, receives "<path>:<line>: <why>"; the table is left empty).
bool LoadCSVPath(TProgress& progress, TCSVTable& table, const std::string& path, const char* separators,
                 std::string* refusal = nullptr);

#endif
