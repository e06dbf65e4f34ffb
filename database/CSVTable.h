// CSV tables: every text table of the tool (datasets, their best-known
// copies, results files, resource files of instances) in memory.
//
// A table is a TVector of rows; a row is a TVector of field texts, each a
// zero-terminated string allocated for that field alone (malloc, exactly
// its length plus one).  The table owns its texts: ClearCSVTable releases
// them, SetCSVField replaces one.
//
// LoadCSVFile(session, table, file, separators, refusal) reads an open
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
//  - progress "Loading file" once per line (through the session's busy
//    dialog).
// SaveCSVFile(session, table, file) writes every row as its fields joined by ";"
// and a line feed, after turning ";" inside fields into "," in the table
// itself; progress "Saving file" once per row.  It answers false when the
// file reports a write error.
#ifndef ORVANEL_CSVTABLE_H
#define ORVANEL_CSVTABLE_H

#include <cstdio>
#include <string>

#include "containers/TVector.h"

class TSession;

typedef TVector<char*> TCSVRow;
typedef TVector<TVector<char*>> TCSVTable;

const long kMaxLineLength = 64L * 1024 * 1024;
bool LoadCSVFile(TSession& session, TCSVTable& table, FILE* file, const char* separators,
                 std::string* refusal = nullptr);
bool SaveCSVFile(TSession& session, TCSVTable& table, FILE* file);
void ClearCSVTable(TCSVTable& table);

// Frees a table's texts when the scope that filled it ends, whichever way
// it ends.
class TCSVTableScope {
 public:
  explicit TCSVTableScope(TCSVTable& table) : table(table) {}
  ~TCSVTableScope() { ClearCSVTable(table); }
  TCSVTableScope(const TCSVTableScope&) = delete;
  TCSVTableScope& operator=(const TCSVTableScope&) = delete;

 private:
  TCSVTable& table;
};

// A field text allocated as the table expects (null when out of memory).
char* CSVFieldCopy(const char* text);
// Replaces the text of field column of row (growing the row as needed) by
// a copy of text, releasing the old text.
void SetCSVField(TCSVTable& table, int row, int column, const char* text);
// Field column of row, or "" when the row or field does not exist; never
// grows the table.
const char* CSVField(const TCSVTable& table, int row, int column);
// Number of fields of row, 0 when the row does not exist.
int CSVFieldCount(const TCSVTable& table, int row);

// A refusal of LoadCSVFile ("line <n>: <why>") with the file's name in
// front ("<name>:<n>: <why>"); as it is without a name.
std::string NamedRefusal(const std::string& name, const std::string& refusal);

// Reads the named file into table (cleared first).  False when the file
// cannot be opened (refusal left empty) or is refused (refusal, when
// given, receives "<path>:<line>: <why>"; the table is left empty).
bool LoadCSVPath(TSession& session, TCSVTable& table, const std::string& path, const char* separators,
                 std::string* refusal = nullptr);

#endif
