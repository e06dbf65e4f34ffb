// Acceptance and split of dataset files; the dataset's row kinds and text
// forms.
#include "DatasetFile.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "DatasetChecks.h"
#include "Session.h"

// Decides whether a file is a dataset, sorts its rows into the lists of a TRowSplit, and reads and
// writes single fields of an instance row. ReadDataset works on a table held whole and ScanDataset
// on slices of the file, but both go through SplitTableRows and then test for text, for a column
// header row and for numbers beyond 32 bits, in that order, so both name the same ground for a
// refusal. A refusal's text is put in split.refusal before the box shows it. TInstanceRecord holds
// no texts: its setters end in SetColumn, which writes to the table the record was made from. The
// strict number readings at the end share ReadSignedDigits and Finish.
const char* const kDatasetColumnNames[kDatasetColumns] = {
    "ID",    "Ref1",  "Ref2",  "Ref3",  "LB value", "LB ref", "LB time", "UB value", "UB ref",
    "UB time", "OPT value", "OPT ref", "OPT time", "CPM", "Sum PT", "# Act", "CNC",
    "OS",    "SP/I2", "AD/I3", "LA/I4", "I5",       "TF/I6",  "# RR",    "RF/RR",    "RU/RR",
    "RS/RR", "RC/RR", "# NR",  "RF/NR", "RU/NR",    "RS/NR",  "RC/NR",   "# Modes"};

const char* const kDatasetColumnTitles[kDatasetColumns] = {
    "ID",      "Ref1",    "Ref2",      "Ref3",    "LB value", "LB ref",  "LB time", "UB value", "UB ref",
    "UB time", "OPT value", "OPT ref", "OPT time", "CPM",     "Sum PT",  "# Act",   "CNC",
    "OS",      "SP / I2", "AD / I3",   "LA / I4", "I5",       "TF / I6", "# RR",    "RF / RR",  "RU / RR",
    "RS / RR", "RC / RR", "# NR",      "RF / NR", "RU / NR",  "RS / NR", "RC / NR", "# Modes"};

const char* const kDatasetFormatCaption = "Dataset file format";
const char* const kNoColumnHeaderText =
    "no column header row ID;Ref1;Ref2;Ref3: not a dataset (an instance or results file?)";
const char* const kDatasetFormatText =
    "Dataset file is not in the correct format. \nYou can initiate a new dataset file with the New command.";

// refusedRow goes back to -1 because 0 is a valid row. The refusal text is wiped too, so a caller
// that refuses must set it after Clear.
void TRowSplit::Clear() {
  headerRows.SetCount(0);
  recordRows.SetCount(0);
  columnHeaderRows.SetCount(0);
  refusedRow = -1;
  refusal.clear();
}

TBoundState BoundStateOf(const TInstanceRecord& record) {
  return BoundStateOf(record.Bound(kLowerBound).Value(), record.Bound(kUpperBound).Value());
}

namespace {
// The first field (the value) of bound kind: 4, 7 or 10.
int BoundColumn(TBoundKind kind) { return kColLBValue + 3 * static_cast<int>(kind); }
}  // namespace

// Works on a copy, as the row's text must keep its comma: "0,250" gives 0.25. strtod must stop at
// the very end, so "12x" and a text of blanks answer false. value may be overwritten even then.
bool TRecordField::Real(double& value) const {
  if (text == nullptr || *text == '\0') return false;
  std::string copy(text);
  for (char& c : copy)
    if (c == ',') c = '.';
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return *end == '\0';
}

bool TRecordField::Is(const char* word) const { return text != nullptr && std::strcmp(text, word) == 0; }

// A word has no leading digits and reads as 0, and "-1" is raised to 0, so a caller need only test
// for a number above 0.
int TBoundFields::ReferenceNumber() const {
  const int number = reference.Integer();
  return number > 0 ? number : 0;
}

bool TBoundFields::Computed() const {
  return reference.Is("CPM") || reference.Is("Capacity LB") || reference.Is("Sum PT");
}

int TInstanceRecord::Fields() const { return CSVFieldCount(*table, row); }

bool TInstanceRecord::IsInstance() const { return IsInstanceRow(*table, row); }

// The three fields lie side by side: for the upper bound first is 4 + 3 * 1 = 7, so value,
// reference and time go to fields 7, 8 and 9.
void TInstanceRecord::SetBound(TBoundKind kind, int value, const char* reference, int time) {
  const int first = BoundColumn(kind);
  SetInteger(first, value);
  SetColumn(first + 1, reference);
  SetInteger(first + 2, time);
}

void TInstanceRecord::SetBound(TBoundKind kind, int value, int reference, int time) {
  SetBound(kind, value, Format("%d", reference).c_str(), time);
}

void TInstanceRecord::SetBound(TBoundKind kind, const TBound& bound) {
  // A row holds no empty field: the texts of fields that were absent are
  // not written.
  const int first = BoundColumn(kind);
  // The order of the texts must match the layout, since k is the offset from the bound's first
  // field. Putting back an empty text does not erase what the row holds now.
  const std::string* texts[3] = {&bound.value, &bound.reference, &bound.time};
  for (int k = 0; k < 3; k++)
    if (!texts[k]->empty()) SetColumn(first + k, texts[k]->c_str());
}

// The one gate for writing: a record made from a const table has no writable pointer, so each
// setter does nothing on it.
void TInstanceRecord::SetColumn(int column, const char* text) {
  if (writable != nullptr) SetCSVField(*writable, row, column, text);
}

void TInstanceRecord::SetInteger(int column, int value) { SetColumn(column, Format("%d", value).c_str()); }

void TInstanceRecord::SetReal(int column, double value) { SetColumn(column, RealText(value).c_str()); }

// Compares texts, not numbers: "1,0" is replaced by "1,000". An absent field matches no text, so
// it is added, with padding before it if needed.
bool TInstanceRecord::SetColumnIfDifferent(int column, const char* text) {
  if (writable == nullptr || Column(column).Is(text)) return false;
  SetColumn(column, text);
  return true;
}

// The field count is read once, before the row grows. Each "-1" goes directly behind the last
// field, so a row of 4 fields gets 30 and a row of 34 or more gets none.
int TInstanceRecord::Complete() {
  if (writable == nullptr) return 0;
  int added = 0;
  for (int k = Fields(); k < kDatasetColumns; k++, added++) SetColumn(k, "-1");
  return added;
}

// Both separators count wherever the program runs: "a/b\\c.csv" gives "c.csv". A path that ends in
// a separator gives an empty name.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InstanceIdList(const std::vector<int>& ids) {
  const size_t kShown = 10;
  std::string text;
  for (size_t i = 0; i < ids.size() && i < kShown; i++) text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
  // Twelve IDs give the first ten and " and 2 more"; exactly ten give no tail.
  if (ids.size() > kShown) text += Format(" and %d more", static_cast<int>(ids.size() - kShown));
  return text;
}

bool SplitTableRows(const TCSVTable& table, const char* const names[3], TRowSplit& split) {
  split.Clear();
  for (int r = 0; r < table.count; r++) {
    // The short rows must go first: what remains has at least 4 fields, so fields 1 to 3 of a
    // column header row can be compared. Each row of an accepted table lands in exactly one list,
    // and repeated column header rows are all checked.
    if (IsHeaderRow(table, r)) {
      split.headerRows.Add(r);
    } else if (!IsColumnHeaderRow(table, r)) {
      split.recordRows.Add(r);
    } else {
      for (int k = 0; k < 3; k++) {
        if (strcasecmp(CSVField(table, r, k + 1), names[k]) != 0) {
          // Drops the rows gathered so far; refusedRow must be set after this, because Clear
          // resets it. The refusal text is left to the caller, which knows the file's name.
          split.Clear();
          split.refusedRow = r;
          return false;
        }
      }
      split.columnHeaderRows.Add(r);
    }
  }
  return true;
}

namespace {
// The refusal of a column header row (line, 1-based, in its file) that
// does not name the layout's columns: the row as it stands against what it
// must hold.
std::string ColumnHeaderRefusal(const TCSVTable& table, int row, int line, const char* const names[3],
                                const std::string& name) {
  std::string found, wanted = "ID";
  for (int k = 0; k < 4 && k < CSVFieldCount(table, row); k++) found += (k == 0 ? "" : ";") + std::string(CSVField(table, row, k));
  for (int k = 0; k < 3; k++) wanted += std::string(";") + names[k];
  // The file's own text goes in as an argument for %s, so a percent sign in it is printed as it
  // stands.
  return NamedRefusal(name, Format("line %d: the column header row begins \"%s\", not %s", line, found.c_str(),
                                   wanted.c_str()));
}
}  // namespace

bool ReadSplitTable(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const char* const names[3],
                    const char* caption, const char* text, const std::string& name) {
  ClearCSVTable(table);
  split.Clear();
  std::string why;
  if (!LoadCSVFile(session, table, file, ";", &why)) {
    split.refusal = NamedRefusal(name, why);
    session.ShowBox(caption, split.refusal + "\n" + text);
    return false;
  }
  if (SplitTableRows(table, names, split)) return true;
  split.refusal = ColumnHeaderRefusal(table, split.refusedRow, split.refusedRow + 1, names, name);
  ClearCSVTable(table);
  session.ShowBox(caption, split.refusal + "\n" + text);
  return false;
}

namespace {
const char* const kDatasetNames[3] = {"Ref1", "Ref2", "Ref3"};

// A number beyond the 32-bit range refuses the file: read as a number it
// would be clamped to 2147483647 without a word.  first: the first such
// number, count: how many there are.
bool RefuseBeyond32Bits(TSession& session, TCSVTable& table, TRowSplit& split, const std::string& name,
                        const TRowProblem& first, std::size_t count) {
  std::string refusal = NamedRefusal(name, Format("line %d: ", first.line) + first.text);
  // count includes the first number, which is already named: 3 gives "(and 2 more)".
  if (count > 1) refusal += Format(" (and %d more)", static_cast<int>(count) - 1);
  ClearCSVTable(table);
  split.Clear();
  split.refusal = refusal;
  session.ShowBox(kDatasetFormatCaption, split.refusal + "\n" + kDatasetFormatText);
  return false;
}

// Whether a field holds more than blanks: any text file reads as rows.
bool HoldsText(const TCSVTable& table) {
  // strspn measures the leading run of blanks; if it is shorter than the field, something else
  // follows. An empty field compares 0 with 0 and holds nothing.
  for (int r = 0; r < table.count; r++)
    for (int k = 0; k < CSVFieldCount(table, r); k++)
      if (std::strspn(CSVField(table, r, k), " \t\v\f\x1A") < std::strlen(CSVField(table, r, k))) return true;
  return false;
}
}  // namespace

bool SplitDatasetRows(const TCSVTable& table, TRowSplit& split) {
  return SplitTableRows(table, kDatasetNames, split);
}

namespace {
bool Refuse(TSession& session, TCSVTable& table, TRowSplit& split, const std::string& name, const char* why) {
  ClearCSVTable(table);
  // Clear also empties split.refusal, so the new text is set after it. Without a name the text
  // stands alone, with no leading ": ".
  split.Clear();
  split.refusal = (name.empty() ? std::string() : name + ": ") + why;
  session.ShowBox(kDatasetFormatCaption, split.refusal + "\n" + kDatasetFormatText);
  return false;
}
}  // namespace

bool ReadDataset(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const std::string& name) {
  // ReadSplitTable has already shown its box and cleared the table, so nothing more is shown here.
  if (!ReadSplitTable(session, file, table, split, kDatasetNames, kDatasetFormatCaption, kDatasetFormatText, name))
    return false;
  // Not even a header row: no dataset (an empty file, blanks only).
  if (!HoldsText(table)) return Refuse(session, table, split, name, "the file is empty: no dataset rows");
  // Without its column header row it is some other file (an instance
  // file, a results file), not a dataset.
  if (split.columnHeaderRows.count == 0) return Refuse(session, table, split, name, kNoColumnHeaderText);
  const std::vector<TRowProblem> problems = ValuesBeyond32Bits(table);
  if (!problems.empty()) return RefuseBeyond32Bits(session, table, split, name, problems[0], problems.size());
  return true;
}

bool ScanDataset(TSession& session, FILE* file, TRowSplit& split, const std::string& name,
                 const std::function<void(const TCSVTable& slice, int firstRow)>& each, int sliceRows) {
  split.Clear();
  TCSVSlices slices(file, ";");
  TCSVTable slice;
  TRowSplit part;
  int refusedRow = -1;
  std::string headerRefusal;
  bool text = false, columnHeader = false;
  TRowProblem beyond;
  std::size_t beyondCount = 0;
  while (slices.Next(session, slice, sliceRows)) {
    const int first = slices.FirstLine();
    // After a refusal the file is still read to its end: a line that does
    // not read, further on, is what the whole reading would name.
    if (refusedRow >= 0) continue;
    if (!SplitTableRows(slice, kDatasetNames, part)) {
      refusedRow = first + part.refusedRow;
      // Built now, while the slice still holds the row; the box waits until the file has been read
      // to its end.
      headerRefusal = ColumnHeaderRefusal(slice, part.refusedRow, refusedRow + 1, kDatasetNames, name);
      continue;
    }
    // Both flags gather over all slices, since the column header row may stand in only one of
    // them.
    columnHeader = columnHeader || part.columnHeaderRows.count > 0;
    text = text || HoldsText(slice);
    const std::vector<TRowProblem> problems = ValuesBeyond32Bits(slice, first);
    // Tested before the count is raised, so beyond keeps the first number of the whole file. Once
    // the count is above 0, each is not called again, though later slices are still counted.
    if (!problems.empty() && beyondCount == 0) beyond = problems[0];
    beyondCount += problems.size();
    if (beyondCount == 0) each(slice, first);
  }
  // A line that does not read outranks a refused column header row, as in ReadSplitTable, where
  // loading fails before any row is split.
  if (!slices.Refusal().empty()) {
    split.refusal = NamedRefusal(name, slices.Refusal());
    session.ShowBox(kDatasetFormatCaption, split.refusal + "\n" + kDatasetFormatText);
    return false;
  }
  if (refusedRow >= 0) {
    split.refusedRow = refusedRow;
    split.refusal = headerRefusal;
    session.ShowBox(kDatasetFormatCaption, split.refusal + "\n" + kDatasetFormatText);
    return false;
  }
  if (!text) return Refuse(session, slice, split, name, "the file is empty: no dataset rows");
  if (!columnHeader) return Refuse(session, slice, split, name, kNoColumnHeaderText);
  if (beyondCount > 0) return RefuseBeyond32Bits(session, slice, split, name, beyond, beyondCount);
  return true;
}

TFileCheck ScanDatasetPath(TSession& session, const std::string& path, TRowSplit& split,
                           const std::function<void(const TCSVTable& slice, int firstRow)>& each) {
  split.Clear();
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return kFileUnreadable;
  const bool accepted = ScanDataset(session, file, split, path, each);
  // ScanDataset leaves the file open whatever it answers, so it is closed here before the answer
  // is turned into a TFileCheck.
  std::fclose(file);
  return accepted ? kFileAccepted : kFileRefused;
}

TFileCheck ReadDatasetPath(TSession& session, const std::string& path, TCSVTable& table, TRowSplit& split) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    // ReadDataset, which would empty both, is not reached when the file does not open; without
    // this the caller would keep the rows of an earlier file.
    ClearCSVTable(table);
    split.Clear();
    return kFileUnreadable;
  }
  bool accepted = ReadDataset(session, file, table, split, path);
  std::fclose(file);
  return accepted ? kFileAccepted : kFileRefused;
}

// from and to must be different tables, because to is emptied before the first copy.
void CopyCSVRows(const TCSVTable& from, const TVector<int>& rows, TCSVTable& to) {
  ClearCSVTable(to);
  for (int i = 0; i < rows.count; i++) {
    int r = rows.items[i];
    static const TCSVRow kNoRow;
    // An index outside from gives an empty row instead of being skipped, so row i of to still
    // answers to rows[i].
    CopyCSVRow(to, i, r >= 0 && r < from.count ? from.items[r] : kNoRow);
  }
}

// Where long is wider than int, the two tests do the clamping: "3000000000" gives 2147483647.
// Where it is not, strtol itself stops at the limits.
int ReadDecimalByStrtol(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

namespace {
// Reads [blanks][sign]digits from p; false without digits.
bool ReadSignedDigits(const char*& p, long long& value, bool& beyond) {
  while (*p == ' ' || *p == '\t') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  beyond = false;
  for (; *p >= '0' && *p <= '9'; p++) {
    // Stops adding digits once v is above 2147483648, so v stays below 2147483648 * 10 + 10 and
    // cannot overflow, however long the number. The remaining digits are still passed over, so
    // that Finish sees what follows them.
    if (v <= 2147483648LL) v = v * 10 + (*p - '0');
  }
  value = negative ? -v : v;
  // Tested with the sign applied: -2147483648 fits, 2147483648 does not.
  beyond = value > INT_MAX || value < INT_MIN;
  return true;
}

TNumberText Finish(const char* p, long long value, bool beyond, int& out) {
  while (*p == ' ' || *p == '\t') p++;
  // Comes before the range test, so "99999999999x" is no number rather than one beyond 32 bits.
  // out is written only when the reading succeeds.
  if (*p != '\0') return kNotANumber;
  if (beyond) return kBeyond32Bits;
  out = static_cast<int>(value);
  return kNumberRead;
}
}  // namespace

// No fraction is taken: "12.0" stops at the point and Finish answers kNotANumber, while " +12 "
// reads 12.
TNumberText ReadInteger(const char* text, int& value) {
  if (text == nullptr) return kNotANumber;
  const char* p = text;
  long long v = 0;
  bool beyond = false;
  if (!ReadSignedDigits(p, v, beyond)) return kNotANumber;
  return Finish(p, v, beyond, value);
}

TNumberText ReadTime(const char* text, int& value) {
  if (text == nullptr) return kNotANumber;
  const char* p = text;
  long long v = 0;
  bool beyond = false;
  if (!ReadSignedDigits(p, v, beyond)) return kNotANumber;
  // The separator is passed only when a digit follows: "12,75" reads 12, but "12." leaves the
  // point for Finish to turn down. A time such as ",5" has already failed for want of leading
  // digits.
  if ((*p == '.' || *p == ',') && p[1] >= '0' && p[1] <= '9')
    for (p++; *p >= '0' && *p <= '9'; p++) {
    }
  return Finish(p, v, beyond, value);
}

TResultValue ReadResultValue(const char* text) {
  TResultValue result;
  if (text == nullptr) return result;
  const char* p = text;
  long long v = 0;
  bool beyond = false;
  if (!ReadSignedDigits(p, v, beyond)) return result;
  double fraction = 0, scale = 0.1;
  if ((*p == '.' || *p == ',') && p[1] >= '0' && p[1] <= '9')
    for (p++; *p >= '0' && *p <= '9'; p++, scale /= 10) fraction += (*p - '0') * scale;
  // The flags below are set even when this reading fails, as for "1,5x", so a caller must look at
  // read first; whole then stays 0.
  result.read = Finish(p, v, beyond, result.whole);
  result.fractional = fraction > 0;
  // For "1,999999" the fraction is 0.999999 and 1 - fraction is about 1e-6, which the bound just
  // takes in; "1,99" leaves 0.01 and is not near.
  result.nearNext = result.fractional && 1 - fraction <= 1e-6 + 1e-12;  // the last term: the sum's rounding
  // "-0,5" has the integer part 0, which carries no sign, so the sign is looked for in the text.
  // "-0" has no fraction and does not count as negative.
  const char* sign = std::strchr(text, '-');
  result.negative = v < 0 || (sign != nullptr && result.fractional);
  return result;
}

// Rounds to three decimals: 0.25 gives "0,250", which TRecordField::Real reads back.
std::string RealText(double value) {
  std::string text = Format("%.3f", value);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}
