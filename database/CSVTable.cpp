// Reading and writing CSV tables.
#include "CSVTable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Session.h"

namespace {
const size_t kReadBlock = 1 << 16;

// Reads a file line by line into one growing buffer: a line is one line,
// whatever its length.
class TLineReader {
 public:
  explicit TLineReader(FILE* file) : file(file), block(new char[kReadBlock]) {}
  ~TLineReader() { delete[] block; }
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  // The next line without its line feed in line; false at the end of the
  // file or at a read error (Error() then tells which).  tooLong: the line
  // has more than limit characters (line then holds its first limit + 1
  // of them).
  bool Next(std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
      if (at == filled) {
        filled = std::fread(block, 1, kReadBlock, file);
        at = 0;
        if (filled == 0) {
          if (std::ferror(file)) error = errno != 0 ? errno : EIO;
          return any;
        }
      }
      any = true;
      const char* start = block + at;
      const char* end = static_cast<const char*>(std::memchr(start, '\n', filled - at));
      const size_t n = end != nullptr ? static_cast<size_t>(end - start) : filled - at;
      if (!tooLong) {
        const size_t room = limit + 1 - line.size();
        line.append(start, n < room ? n : room);
        tooLong = line.size() > limit;
      }
      at += n;
      if (end != nullptr) {
        at++;  // the line feed
        return true;
      }
    }
  }

  // The errno of a read error, 0 when none happened.
  int Error() const { return error; }

 private:
  FILE* file;
  char* block;
  size_t at = 0, filled = 0;
  int error = 0;
};

// The first control character of a line that a text table never holds
// (tab, vertical tab, form feed, carriage return and the DOS end-of-file
// mark 0x1A are text); npos when there is none.
size_t FirstBinaryByte(const std::string& line) {
  for (size_t i = 0; i < line.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 && c != '\t' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A) return i;
  }
  return std::string::npos;
}

// Turns ";" inside the line's first double-quoted span into ",".
void ProtectFirstQuotedSpan(char* line) {
  char* open = std::strchr(line, '"');
  if (open == nullptr) return;
  char* close = std::strchr(open + 1, '"');
  if (close == nullptr) return;
  for (char* p = open + 1; p < close; p++)
    if (*p == ';') *p = ',';
}

// Whether line is free text rather than a row of data: it begins with "#"
// (a results file's header rows, kept as they are in a dataset's record
// sets) or holds fewer than the four fields of an instance or result row
// (a dataset's Title or Description).  Counted as the row will be split.
bool IsFreeText(const std::string& text, const bool* isSeparator) {
  std::string line = text.substr(0, text.find('\r'));
  const size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos && line[first] == '#') return true;
  ProtectFirstQuotedSpan(&line[0]);
  int fields = 0;
  bool inField = false;
  for (const char c : line) {
    const bool separator = isSeparator[static_cast<unsigned char>(c)];
    if (!separator && !inField) fields++;
    inField = !separator;
  }
  return fields < 4;
}

void FreeRow(TCSVRow& row) {
  for (int k = 0; k < row.count; k++) {
    std::free(row.items[k]);
    row.items[k] = nullptr;
  }
  row.count = 0;
}
}  // namespace

char* CSVFieldCopy(const char* text) {
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

bool LoadCSVFile(TSession& session, TCSVTable& table, FILE* file, const char* separators, std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  bool isSeparator[256] = {};
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(separators); *s; s++) isSeparator[*s] = true;
  TLineReader reader(file);
  std::string text;
  bool tooLong = false;
  int lineIndex = 0;
  while (reader.Next(text, static_cast<size_t>(kMaxLineLength), tooLong)) {
    if (tooLong) {
      if (refusal != nullptr)
        *refusal = Format("line %d: longer than %ld characters (64 MB)", lineIndex + 1, kMaxLineLength);
      ClearCSVTable(table);
      return false;
    }
    // A UTF-8 byte-order mark (as spreadsheets write) is no data.
    if (lineIndex == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    size_t binary = FirstBinaryByte(text);
    // A control byte in free text (a stray one in a header written by hand)
    // is text; in a row of data, or a NUL anywhere, the file is no table.
    if (binary != std::string::npos && IsFreeText(text, isSeparator)) binary = text.find('\0');
    if (binary != std::string::npos) {
      if (refusal != nullptr)
        *refusal = Format("line %d: byte 0x%02X at column %d: binary data, not a text table", lineIndex + 1,
                          static_cast<unsigned char>(text[binary]), static_cast<int>(binary) + 1);
      ClearCSVTable(table);
      return false;
    }
    char* line = &text[0];
    if (char* cr = std::strchr(line, '\r')) *cr = '\0';
    ProtectFirstQuotedSpan(line);
    char* p = line;
    for (;;) {
      while (*p && isSeparator[static_cast<unsigned char>(*p)]) p++;
      if (*p == '\0') break;
      char* start = p;
      while (*p && !isSeparator[static_cast<unsigned char>(*p)]) p++;
      size_t n = static_cast<size_t>(p - start);
      char* field = static_cast<char*>(std::malloc(n + 1));
      if (field == nullptr) {
        std::fputs("\nError: out of memory (LoadCSVFile)", stdout);
        continue;
      }
      std::memcpy(field, start, n);
      field[n] = '\0';
      table[lineIndex].Add(field);
    }
    session.ReportProgress("Loading file", lineIndex);
    lineIndex++;
  }
  if (reader.Error() != 0) {
    if (refusal != nullptr)
      *refusal = reader.Error() == EISDIR
                     ? Format("line %d: a folder, not a file", lineIndex + 1)
                     : Format("line %d: the file cannot be read (%s)", lineIndex + 1, std::strerror(reader.Error()));
    ClearCSVTable(table);
    return false;
  }
  return true;
}

bool SaveCSVFile(TSession& session, TCSVTable& table, FILE* file) {
  for (int r = 0; r < table.count; r++) {
    TCSVRow& row = table.items[r];
    for (int k = 0; k < row.count; k++) {
      char* field = row.items[k];
      if (field == nullptr) continue;
      for (char* p = field; *p; p++)
        if (*p == ';') *p = ',';
      if (k > 0) std::fputc(';', file);
      std::fputs(field, file);
    }
    std::fputc('\n', file);
    session.ReportProgress("Saving file", r);
  }
  return std::ferror(file) == 0;
}

void ClearCSVTable(TCSVTable& table) {
  for (int r = 0; r < table.count; r++) FreeRow(table.items[r]);
  table.count = 0;
}

void SetCSVField(TCSVTable& table, int row, int column, const char* text) {
  if (row < 0 || column < 0) return;
  TCSVRow& cells = table[row];
  int old = cells.count;
  char*& cell = cells[column];
  if (column >= old) {
    // Fields between the old end and column did not exist: give them
    // texts so that no field of a row is ever null.
    for (int k = old; k < column; k++) cells.items[k] = CSVFieldCopy("-1");
    cell = nullptr;
  }
  char* copy = CSVFieldCopy(text);
  if (copy == nullptr) return;
  std::free(cell);
  cell = copy;
}

const char* CSVField(const TCSVTable& table, int row, int column) {
  if (row < 0 || row >= table.count) return "";
  const TCSVRow& cells = table.items[row];
  if (column < 0 || column >= cells.count || cells.items[column] == nullptr) return "";
  return cells.items[column];
}

int CSVFieldCount(const TCSVTable& table, int row) {
  if (row < 0 || row >= table.count) return 0;
  return table.items[row].count;
}

bool LoadCSVPath(TSession& session, TCSVTable& table, const std::string& path, const char* separators,
                 std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  ClearCSVTable(table);
  std::string why;
  const bool read = LoadCSVFile(session, table, file, separators, &why);
  std::fclose(file);
  if (!read && refusal != nullptr) *refusal = NamedRefusal(path, why);
  return read;
}

std::string NamedRefusal(const std::string& name, const std::string& refusal) {
  if (name.empty() || refusal.compare(0, 5, "line ") != 0) return refusal;
  return name + ":" + refusal.substr(5);
}
