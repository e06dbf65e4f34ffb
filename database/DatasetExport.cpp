// Writing a dataset as JSON and CSV.
#include "DatasetExport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>
#include <vector>

#include "DatasetFile.h"
#include "HistoryFile.h"
#include "RecordSets.h"
#include "TextEncoding.h"

namespace {

// The record sets' header keys and their JSON names.
struct TRecordKey {
  const char* key;
  const char* name;
};
// Matched against the field keys of a record set by JsonRecordSet without regard to case. The
// order here is the order of the keys in the JSON.
const TRecordKey kRecordKeys[] = {{"# Author(s)", "author"},
                                  {"# Reference", "reference"},
                                  {"# Date", "date"},
                                  {"# Hardware / software", "hardware"},
                                  {"# Stop criteria", "stop_criteria"},
                                  {"# Submission date", "submission_date"}};
// Must equal the number of entries of kRecordKeys: it sizes the arrays of JsonRecordSet and ends
// its search, so a larger value would read past the table.
const int kRecordKeyCount = 6;

// The three bounds and their names.
struct TBoundName {
  TBoundKind kind;
  const char* json;
  const char* csv;
};
// The order sets both the CSV header and the CSV rows, which loop over this table separately; a
// bound added here appears in both, and in the JSON.
const TBoundName kBounds[] = {
    {kLowerBound, "lower_bound", "LB"}, {kUpperBound, "upper_bound", "UB"}, {kOptimum, "optimum", "OPT"}};

bool SameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// ", \"<name>\": " of an indicator column (no ", " before the first), made
// once: a large export writes each of them once per row.
const std::string& IndicatorKey(int column) {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made(kDatasetColumns);
    // Entries before kColSumPT stay empty, so IndicatorKey is meant for columns from there on.
    for (int k = kColSumPT; k < kDatasetColumns; k++) {
      if (k > kColSumPT) made[k] = ", ";
      AppendJsonString(made[k], kDatasetColumnNames[k]);
      made[k] += ": ";
    }
    return made;
  }();
  return keys[column];
}

// The text of an export as it is made: appends that cost a copy and no
// call (a large export makes a hundred of them per row).
class TTextBuffer {
 public:
  // The string's size is the room available, not the length of the text: 128 KiB from the start,
  // twice the size at which Flush writes, so a streamed export seldom has to grow it.
  TTextBuffer() { text.resize(1 << 17); }
  void append(const char* p, std::size_t n) {
    // used never exceeds text.size(), so the subtraction cannot wrap around.
    if (n > text.size() - used) Grow(n);
    std::memcpy(&text[used], p, n);
    used += n;
  }
  TTextBuffer& operator+=(char c) {
    if (used == text.size()) Grow(1);
    text[used++] = c;
    return *this;
  }
  TTextBuffer& operator+=(const char* s) {
    append(s, std::strlen(s));
    return *this;
  }
  TTextBuffer& operator+=(const std::string& s) {
    append(s.data(), s.size());
    return *this;
  }
  const char* data() const { return text.data(); }
  std::size_t size() const { return used; }
  bool empty() const { return used == 0; }
  // Keeps the room already made, so the next chunk of a streamed export allocates nothing.
  void clear() { used = 0; }

 private:
  // Doubling keeps the number of copies low as the text grows; used + n wins when a single append
  // is longer than that.
  void Grow(std::size_t n) { text.resize(std::max(2 * text.size(), used + n)); }
  std::string text;  // used bytes of it hold the text
  std::size_t used = 0;
};

// Checks the whole text before it appends anything, so a false return leaves out untouched;
// JsonNumber relies on this. "007,50" gives 7.50, ",5" gives 0.5 and "+5" gives 5, while "", "5."
// and "1e3" are refused.
template <class TOut>
bool AppendNumberTo(const char* text, TOut& out) {
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  // The loop below stops at the last zero of a run, so "000" still leaves one digit to write.
  const char* digits = p;
  while (*p == '0' && p[1] >= '0' && p[1] <= '9') p++;  // leading zeros
  const char* whole = p;
  bool nonzero = false;
  while (*p >= '0' && *p <= '9') nonzero |= *p++ != '0';
  const bool integer = p > digits;
  const char* wholeEnd = p;
  const char* fraction = nullptr;
  if (*p == '.' || *p == ',') {
    p++;
    // JSON allows no number that ends in its decimal point, so a digit must follow the separator.
    if (!(*p >= '0' && *p <= '9')) return false;
    fraction = p;
    while (*p >= '0' && *p <= '9') nonzero |= *p++ != '0';
  } else if (!integer) {
    return false;
  }
  // Anything after the number, even a space, makes the text no number.
  if (*p != '\0') return false;
  if (negative && nonzero) out += '-';  // -0 is 0
  // A text that starts with its separator has no whole part, and JSON needs a digit there, hence
  // the 0.
  if (integer) out.append(whole, static_cast<std::size_t>(wholeEnd - whole));
  else out += '0';
  if (fraction != nullptr) {
    out += '.';
    out.append(fraction, static_cast<std::size_t>(p - fraction));
  }
  return true;
}

// Writes text as a quoted JSON string. Runs of plain ASCII are copied whole; the loop then handles
// one special character or one UTF-8 sequence at a time.
template <class TOut>
void AppendJsonTo(TOut& out, const char* text) {
  static const char* const kHex = "0123456789abcdef";
  out += '"';
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    // Plain characters go in one piece.
    const unsigned char* plain = p;
    while (*p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') p++;
    if (p > plain) out.append(reinterpret_cast<const char*>(plain), p - plain);
    if (*p == '\0') break;
    const unsigned char c = *p;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A positive length means a sequence that is copied as it stands, and p moves past all of
      // it. Otherwise just this one byte is converted and p moves on by one.
      int n = Utf8SequenceLength(p);
      if (n > 0) {
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
        continue;
      }
      // Latin-1: U+0080 .. U+00FF in two bytes.
      out += static_cast<char>(0xC0 | (c >> 6));
      // Byte 0xE9, for example, becomes 0xC3 (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    p++;
  }
  out += '"';
}

// Builds the pieces of both formats in out and counts problems in outcome, which the caller owns
// and must keep alive. WriteJson and WriteCsv add the text around the pieces and call Flush after
// each instance row.
class TWriter {
 public:
  TWriter(FILE* file, TExportOutcome& outcome) : file(file), outcome(outcome) {}

  // Streamed to a file: the text so far goes out once it is large (and at
  // the end), so that a large export never holds its whole text.
  void Flush(bool end) {
    const std::size_t kChunk = 1 << 16;
    // Without a file the text stays in out, for the caller to append to its result.
    if (file == nullptr || (!end && out.size() < kChunk)) return;
    // A failed write is remembered, not acted on: the export runs to its end and written stays
    // false whatever later writes do.
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file) != out.size()) outcome.written = false;
    out.clear();
  }

  // The number a field of row holds, or false (counted when the text is
  // no number; a field the row lacks is not counted).
  bool Number(const TRecordField& field, int row, std::string& number, bool negativeIsMissing) {
    if (!field.Present()) return false;
    if (!NumberText(field.Text(), number)) {
      // The count before this one is tested, so the row and column kept are those of the first bad
      // field.
      if (outcome.notNumbers++ == 0) {
        outcome.firstNotNumberRow = row;
        outcome.firstNotNumberColumn = field.Column();
      }
      return false;
    }
    // NumberText puts a "-" only before a value other than 0, so "-1" counts as missing but "-0"
    // passes as 0. A missing negative is not added to notNumbers.
    return !(negativeIsMissing && number[0] == '-');
  }

  // JSON number or null (a negative number is missing).
  void JsonNumber(const TRecordField& field, int row) {
    if (!field.Present()) {
      out += "null";
      return;
    }
    const char* text = field.Text();
    // The fast path writes straight into out with no temporary string. A leading "-" must not take
    // it, since "-1" has to become null; through Number, "-0" still comes out as 0.
    if (*text == '-' || !AppendNumberTo(text, out)) {
      // Not a number, or negative: the slow path counts what is no number.
      std::string number;
      out += Number(field, row, number, true) ? number : "null";
    }
  }

  // A bound is present when its value is above 0.
  bool BoundPresent(const TInstanceRecord& record, const TBoundFields& bound, std::string& value) {
    // A number text as NumberText writes it ("-" only before a value other
    // than 0) is above 0 when it has no sign and a digit other than 0.
    return Number(bound.value, record.Row(), value, true) && value[0] != '-' &&
           value.find_first_of("123456789") != std::string::npos;
  }

  void JsonBound(const TInstanceRecord& record, TBoundKind kind) {
    const TBoundFields bound = record.Bound(kind);
    std::string value;
    // For a missing bound the time and reference are not read, so a bad text in them is not
    // counted either.
    if (!BoundPresent(record, bound, value)) {
      out += "null";
      return;
    }
    out += "{\"value\": ";
    out += value;
    out += ", \"time\": ";
    JsonNumber(bound.time, record.Row());
    out += ", \"reference\": ";
    const TRecordField& reference = bound.reference;
    std::string number;
    // NumberText is called directly, not Number: a word is a legal reference and must not raise
    // notNumbers, and a negative number is written as it is.
    if (reference.Present() && NumberText(reference.Text(), number))
      out += number;
    else if (reference.Present())
      AppendJsonTo(out, reference.Text());
    else
      out += "null";
    out += "}";
  }

  // The key is written without escaping, so it must hold no quote, backslash or control character.
  // A null value gives null, an empty string gives "".
  void JsonText(const char* key, const std::string* value) {
    out += "\"";
    out += key;
    out += "\": ";
    if (value == nullptr)
      out += "null";
    else
      AppendJsonTo(out, value->c_str());
  }

  void JsonInstance(const TInstanceRecord& record) {
    out += "    {\"id\": ";
    JsonNumber(record.Column(kColID), record.Row());
    out += ", \"file\": ";
    AppendJsonTo(out, record.File().Text());
    // A resource file of "0" stands for none, and the block key is then dropped with it, whatever
    // it holds.
    const bool resources = !record.ResourceFile().Is("0");
    out += ", \"resource_file\": ";
    if (resources)
      AppendJsonTo(out, record.ResourceFile().Text());
    else
      out += "null";
    out += ", \"resource_block\": ";
    if (resources)
      AppendJsonTo(out, record.ResourceBlock().Text());
    else
      out += "null";
    out += ", \"critical_path\": ";
    JsonNumber(record.CriticalPath(), record.Row());
    for (const TBoundName& bound : kBounds) {
      out += ", \"";
      out += bound.json;
      out += "\": ";
      JsonBound(record, bound.kind);
    }
    out += ", \"indicators\": {";
    for (int k = kColSumPT; k < kDatasetColumns; k++) {
      out += IndicatorKey(k);
      JsonNumber(record.Column(k), record.Row());
    }
    out += "}";
    // Without a history the key is left out altogether; with one, an instance that has no rows
    // gets an empty list.
    if (history != nullptr) JsonHistory(record.ID());
    out += "}";
  }

  // The history's rows of instance id, oldest first.
  void JsonHistory(int id) {
    out += ", \"history\": [";
    bool first = true;
    // The whole history is gone through for each instance, so the time grows with instances times
    // history rows. The output keeps the order of the blocks and of their rows.
    for (const THistoryBlock& block : history->blocks)
      for (const THistoryRow& row : block.rows) {
        if (row.instance != id) continue;
        out += first ? "" : ", ";
        first = false;
        out += "{\"reference\": " + std::to_string(block.reference) + ", \"type\": ";
        // Just the first submitted field is written as the type; a row without any gives an empty
        // string.
        AppendJsonTo(out, row.submitted.empty() ? "" : row.submitted[0].c_str());
        // Value and time are plain integers here, so a negative one is written as it is and not as
        // null.
        out += ", \"value\": " + std::to_string(row.value) + ", \"time\": " + std::to_string(row.time) +
               ", \"check\": \"" + HistoryCheckWord(row.check) + "\", \"withdrawn\": " +
               (withdrawn.count(block.reference) > 0 ? "true" : "false") + "}";
      }
    out += "]";
  }

  // Not owned. WriteJson sets it, and withdrawn with it, before the first instance is written;
  // null means no history.
  const TResultHistory* history = nullptr;
  std::set<int> withdrawn;  // record sets taken back

  void JsonRecordSet(const TRecordSet& set) {
    std::string values[kRecordKeyCount];
    bool given[kRecordKeyCount] = {};
    // Points into set.fields, which must stay unchanged until the list has been written below.
    std::vector<const std::pair<std::string, std::string>*> other;
    for (const auto& field : set.fields) {
      int k = 0;
      while (k < kRecordKeyCount && !SameText(field.first.c_str(), kRecordKeys[k].key)) k++;
      // The first field with a known key fills its place. A second one, such as another "# Date"
      // row, goes to other along with the unknown keys, so no field is lost.
      if (k < kRecordKeyCount && !given[k]) {
        given[k] = true;
        values[k] = field.second;
      } else {
        other.push_back(&field);
      }
    }
    out += "    {\"number\": ";
    out += std::to_string(set.number);
    for (int k = 0; k < kRecordKeyCount; k++) {
      out += ", ";
      JsonText(kRecordKeys[k].name, given[k] ? &values[k] : nullptr);
    }
    out += ", \"other\": [";
    for (std::size_t i = 0; i < other.size(); i++) {
      out += i ? ", [" : "[";
      AppendJsonTo(out, other[i]->first.c_str());
      out += ", ";
      AppendJsonTo(out, other[i]->second.c_str());
      out += "]";
    }
    out += "]}";
  }

  // Quotes a field only when it needs it and doubles the quotes inside: a"b becomes "a""b". Unlike
  // the JSON texts, the bytes are not converted to UTF-8.
  void CsvText(const char* text) {
    if (std::strpbrk(text, ",\"\r\n") == nullptr) {
      out += text;
      return;
    }
    out += '"';
    for (const char* p = text; *p; p++) {
      if (*p == '"') out += '"';
      out += *p;
    }
    out += '"';
  }

  // A missing value adds nothing; the caller writes the commas, so the columns stay aligned.
  void CsvNumber(const TRecordField& field, int row) {
    std::string number;
    if (Number(field, row, number, true)) out += number;
  }

  // The order and number of fields must match the header line that WriteCsv writes.
  void CsvInstance(const TInstanceRecord& record) {
    CsvNumber(record.Column(kColID), record.Row());
    out += ',';
    CsvText(record.File().Text());
    const bool resources = !record.ResourceFile().Is("0");
    out += ',';
    if (resources) CsvText(record.ResourceFile().Text());
    out += ',';
    if (resources) CsvText(record.ResourceBlock().Text());
    out += ',';
    CsvNumber(record.CriticalPath(), record.Row());
    for (const TBoundName& name : kBounds) {
      const TBoundFields bound = record.Bound(name.kind);
      std::string value;
      if (BoundPresent(record, bound, value)) {
        out += ',';
        out += value;
        out += ',';
        CsvNumber(bound.time, record.Row());
        out += ',';
        std::string number;
        const char* ref = bound.reference.Text();
        if (NumberText(ref, number))
          out += number;
        else
          CsvText(ref);
      } else {
        // Three commas, as many as a present bound writes, keep the later columns in place.
        out += ",,,";
      }
    }
    for (int k = kColSumPT; k < kDatasetColumns; k++) {
      out += ',';
      CsvNumber(record.Column(k), record.Row());
    }
    out += '\n';
  }

  // Holds the text since the last flush. It is public because WriteJson and WriteCsv write the
  // parts between the records into it.
  TTextBuffer out;

 private:
  FILE* file;
  TExportOutcome& outcome;
};

// A row of the dataset's head ("Title;...") by its key; null when none.
const std::string* HeadValue(const TCSVTable& table, const char* key, std::string& value) {
  // The pointer returned is the caller's own value, so it stays valid as long as that string; null
  // makes JsonText write null.
  return DatasetHeadValue(table, key, value) ? &value : nullptr;
}
}  // namespace

bool AppendNumberText(const char* text, std::string& out) { return AppendNumberTo(text, out); }

bool NumberText(const char* text, std::string& number) {
  number.clear();
  return AppendNumberText(text, number);
}

void AppendJsonString(std::string& out, const char* text) { AppendJsonTo(out, text); }

namespace {
TExportOutcome WriteJson(const TCSVTable& dataset, const std::string& name, std::string& result, FILE* file,
                         const TResultHistory* history) {
  TExportOutcome outcome;
  TWriter writer(file, outcome);
  TTextBuffer& out = writer.out;
  writer.history = history;
  // The record sets come after the instances in the output, but each history row needs to know
  // whether its set is withdrawn, so they are read here first.
  if (history != nullptr)
    for (const TRecordSet& set : ReadRecordSets(dataset))
      if (RecordSetWithdrawn(set)) writer.withdrawn.insert(set.number);
  std::string title, description, format;
  out += "{";
  writer.JsonText("dataset", &name);
  out += ", ";
  writer.JsonText("title", HeadValue(dataset, "Title", title));
  out += ", ";
  writer.JsonText("description", HeadValue(dataset, "Description", description));
  out += ", ";
  writer.JsonText("format", HeadValue(dataset, "Format", format));
  out += ",\n  \"instances\": [";
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    // The separator goes before each instance but the first, because it is not known whether
    // another instance row follows.
    out += outcome.instances++ ? ",\n" : "\n";
    writer.JsonInstance(record);
    // Flushing after each row keeps the buffer near the chunk size plus one instance.
    writer.Flush(false);
  }
  // With no instances the bracket closes on the same line, giving [].
  out += outcome.instances ? "\n  ],\n  \"record_sets\": [" : "],\n  \"record_sets\": [";
  for (const TRecordSet& set : ReadRecordSets(dataset)) {
    out += outcome.recordSets++ ? ",\n" : "\n";
    writer.JsonRecordSet(set);
  }
  out += outcome.recordSets ? "\n  ]}\n" : "]}\n";
  writer.Flush(true);
  // result is appended to, so text already in it stays; when streaming it is left alone.
  if (file == nullptr) result.append(out.data(), out.size());
  return outcome;
}

TExportOutcome WriteCsv(const TCSVTable& dataset, std::string& result, FILE* file) {
  TExportOutcome outcome;
  TWriter writer(file, outcome);
  TTextBuffer& out = writer.out;
  out += "ID,File,Resource file,Resource block,CPM";
  for (const TBoundName& bound : kBounds) {
    for (const char* part : {" value", " time", " ref"}) {
      out += ',';
      out += bound.csv;
      out += part;
    }
  }
  for (int k = kColSumPT; k < kDatasetColumns; k++) {
    out += ',';
    // Goes through CsvText so that a column name holding a comma or quote would still be one
    // field.
    writer.CsvText(kDatasetColumnNames[k]);
  }
  out += '\n';
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    outcome.instances++;
    writer.CsvInstance(record);
    writer.Flush(false);
  }
  writer.Flush(true);
  if (file == nullptr) result.append(out.data(), out.size());
  return outcome;
}
}  // namespace

TExportOutcome ExportJson(const TCSVTable& dataset, const std::string& name, std::string& out,
                          const TResultHistory* history) {
  return WriteJson(dataset, name, out, nullptr, history);
}

TExportOutcome ExportCsv(const TCSVTable& dataset, std::string& out) { return WriteCsv(dataset, out, nullptr); }

TExportOutcome ExportJson(const TCSVTable& dataset, const std::string& name, FILE* file,
                          const TResultHistory* history) {
  // Only fills the parameter: WriteJson leaves it empty when it has a file. The file stays open
  // for the caller to close.
  std::string buffer;
  return WriteJson(dataset, name, buffer, file, history);
}

TExportOutcome ExportCsv(const TCSVTable& dataset, FILE* file) {
  std::string buffer;
  return WriteCsv(dataset, buffer, file);
}
