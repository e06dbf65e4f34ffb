// Reading published tables of bounds.
#include "BoundTables.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The lines of a text: line feeds end lines, a carriage return before one
// is dropped, a byte-order mark at the start is not data.
std::vector<std::string> SplitLines(const std::string& text) {
  // Blank lines stay in the result, so index + 1 is the line number in the file, which the readers
  // report. A line feed at the very end adds no empty line.
  std::vector<std::string> lines;
  std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') stop--;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// Text of nothing but blanks gives an empty string; the early return also keeps npos out of the
// substr call.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Blank(const std::string& line) { return Trim(line).empty(); }

// A rule line: only "-", "=", "_", "*" and blanks, at least one of them.
bool RuleLine(const std::string& line) {
  // A blank line is no rule line, because at least one mark is needed; callers therefore test
  // Blank and RuleLine together.
  bool mark = false;
  for (char c : line) {
    if (c == '-' || c == '=' || c == '_' || c == '*')
      mark = true;
    else if (c != ' ' && c != '\t')
      return false;
  }
  return mark;
}

// A whole text as a non-negative 32-bit integer; false otherwise.
bool ReadCount(const std::string& text, int& value) {
  // Ten characters are enough for any 32-bit value and keep the sum far inside long long:
  // 2147483647 passes, 2147483648 is refused by the comparison with INT_MAX. Signs and blanks are
  // refused as well, and value is not written on failure.
  if (text.empty() || text.size() > 10) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// A whole text as a non-negative decimal number ("0.03", "12", "1,5" is
// not one: commas separate fields here).
bool ReadSeconds(const std::string& text, double& value) {
  if (text.empty()) return false;
  int digits = 0, points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      digits++;
    else if (c == '.')
      points++;
    else
      return false;
  }
  // Accepts ".5" and "5." but not a lone point, nor a text such as "01.02.98" with two points;
  // ReadSolutionList relies on that to tell a date from a CPU time.
  if (digits == 0 || points > 1) return false;
  value = std::strtod(text.c_str(), nullptr);
  // The limit leaves room for the factor 1000 in SecondsToMs: below 1e12 seconds the milliseconds
  // stay below 1e15, well within long long.
  return value < 1e12;
}

// Rounds instead of truncating, because the binary product can lie just under the whole number of
// milliseconds that was meant.
long long SecondsToMs(double seconds) { return std::llround(seconds * 1000.0); }

// Fields separated by commas and blanks (runs count as one).
std::vector<std::string> ListTokens(const std::string& line) {
  // Runs of separators yield no empty tokens, unlike SplitFields, which keeps the place of an
  // empty field.
  std::vector<std::string> tokens;
  std::string current;
  for (char c : line) {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

// The first n fields of a solution-list row and the rest of the line after
// them (separators before it dropped).
std::vector<std::string> LeadingTokens(const std::string& line, int n, std::string& rest) {
  std::vector<std::string> tokens;
  std::size_t p = 0;
  auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t'; };
  // Ends early when the line runs out, so fewer than n tokens may come back and the caller has to
  // check the size. "1, 2, 43, 0.03," with n = 3 gives 1, 2 and 43, and rest becomes "0.03" once
  // the closing comma is stripped below.
  while (static_cast<int>(tokens.size()) < n) {
    while (p < line.size() && separator(line[p])) p++;
    if (p >= line.size()) break;
    std::size_t start = p;
    while (p < line.size() && !separator(line[p])) p++;
    tokens.push_back(line.substr(start, p - start));
  }
  while (p < line.size() && separator(line[p])) p++;
  rest = Trim(line.substr(p));
  while (!rest.empty() && rest.back() == ',') rest = Trim(rest.substr(0, rest.size() - 1));
  return tokens;
}

std::string Quoted(const std::string& text) {
  // Long input is cut so that one bad line cannot swamp the list of problems; the dots mark the
  // cut.
  const std::size_t kShown = 60;
  return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

void Problem(TBoundTable& table, int line, const std::string& text) { table.problems.push_back({line, text}); }

// "Key : value" of a head line; false when the line has no colon.
bool HeadField(const std::string& line, std::string& key, std::string& value) {
  // Splits at the first colon, so later colons stay in the value. The key is lowercased for the
  // comparisons in ReadHead.
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  key = Lower(Trim(line.substr(0, colon)));
  value = Trim(line.substr(colon + 1));
  return true;
}

void Append(std::string& to, const std::string& text, const char* separator) {
  if (text.empty()) return;
  if (!to.empty()) to += separator;
  to += text;
}

// Reads the head lines of a solution list into head; answers whether its
// column header line (the last text line of the head, without a colon)
// names authors.
bool ReadHead(const std::vector<std::string>& lines, std::size_t end, TTableHead& head) {
  bool authors = false;
  // The value end stands for "no text line found", which the test after the loop relies on.
  std::size_t last = end;
  for (std::size_t i = 0; i < end; i++)
    if (!Blank(lines[i]) && !RuleLine(lines[i])) last = i;
  // A line with a colon is a field such as the list's own author entry, not a column header, and
  // must not decide the variant.
  if (last < end && lines[last].find(':') == std::string::npos)
    authors = Lower(lines[last]).find("author") != std::string::npos;
  bool inReport = false;
  for (std::size_t i = 0; i < end; i++) {
    const std::string& line = lines[i];
    // A blank or rule line closes a reference that was running over several lines, so indented
    // text after it is not added.
    if (Blank(line) || RuleLine(line)) {
      inReport = false;
      continue;
    }
    std::string key, value;
    const bool indented = line[0] == ' ' || line[0] == '\t';
    // Tested before HeadField, so that an indented continuation line containing a colon extends
    // the reference instead of being read as a new field.
    if (inReport && indented) {
      // A word broken at the line end keeps its hyphen, without a blank.
      const bool broken = head.reference.size() > 1 && head.reference.back() == '-' &&
                          std::isalpha(static_cast<unsigned char>(head.reference[head.reference.size() - 2]));
      // With "multi-" at the end of a line and "mode" on the next the result is "multi-mode". When
      // no letter precedes the hyphen, as in "12 -", a blank is put between the parts.
      Append(head.reference, Trim(line), broken ? "" : " ");
      continue;
    }
    inReport = false;
    if (!HeadField(line, key, value)) continue;  // free text, the column header
    // Must come before the author test: a key that names both the author and the e-mail would
    // otherwise overwrite the authors with an address.
    if (key.find("email") != std::string::npos || key.find("e-mail") != std::string::npos) continue;
    if (key.find("author") != std::string::npos) {
      head.authors = value;
    } else if (key == "instance set") {
      head.setName = SetNameOfHead(value);
    } else if (key == "date") {
      head.date = value;
    } else if (key.find("research report") != std::string::npos || key == "reference") {
      head.reference = value;
      inReport = true;
    } else if (key == "computer" || key == "processor" || key == "clockpulse" || key == "operating system" ||
               key.find("memory") == 0 || key == "language") {
      // The label is cut from the line again because key has been lowercased and the original
      // spelling should be kept. Several machine fields collect in one text, separated by commas.
      Append(head.hardware, Trim(line.substr(0, line.find(':'))) + ": " + value, ", ");
    }
  }
  return authors;
}

// Marks where the head of a solution list ends: the first line whose first non-blank character is
// a digit is taken as its first row.
bool StartsWithDigit(const std::string& line) {
  std::size_t p = line.find_first_not_of(" \t");
  return p != std::string::npos && line[p] >= '0' && line[p] <= '9';
}

// A bound value of a CSV row: empty (not given) or a positive integer.
bool ReadBound(const std::string& text, int& value) {
  if (text.empty()) {
    // -1 stands for "not given" and is distinct from any accepted value, since 0 is refused below.
    value = -1;
    return true;
  }
  return ReadCount(text, value) && value > 0;
}

// Optimum CSV value: "43", "104..105", "..103", "104..".
bool ReadOptimumValue(const std::string& text, TTableRow& row) {
  std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    // A single number sets both bounds and counts as proven.
    int value = 0;
    if (!ReadCount(text, value) || value <= 0) return false;
    row.lower = row.upper = value;
    row.optimum = true;
    return true;
  }
  int lower = -1, upper = -1;
  // Either side may be empty: "..103" gives lower -1 and upper 103, "104.." the reverse. Empty on
  // both sides is refused by the next test, as it holds no bound.
  if (!ReadBound(Trim(text.substr(0, dots)), lower) || !ReadBound(Trim(text.substr(dots + 2)), upper)) return false;
  if (lower < 0 && upper < 0) return false;
  row.lower = lower;
  row.upper = upper;
  // "104..104" is thus an optimum just like "104", while "104..105" is a plain range.
  row.optimum = lower > 0 && lower == upper;
  return true;
}

std::vector<std::string> SplitFields(const std::string& line, char separator) {
  // Empty fields are kept, so positions match the columns: "a,,b" gives three fields, a separator
  // at the end adds an empty one, and an empty line gives one empty field.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = line.find(separator, start);
    fields.push_back(Trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

// A row whose lower bound exceeds its upper bound says nothing usable.
bool CheckOrder(TBoundTable& table, const TTableRow& row) {
  // Compares only when both bounds are given; equal bounds pass. On false the problem has already
  // been recorded, so the caller just drops the row.
  if (row.lower > 0 && row.upper > 0 && row.lower > row.upper) {
    Problem(table, row.line,
            "lower bound " + std::to_string(row.lower) + " above upper bound " + std::to_string(row.upper));
    return false;
  }
  return true;
}
}  // namespace

std::string SolutionListName(const std::string& set, int parameter, int instance, const std::string& extension) {
  return set + std::to_string(parameter) + "_" + std::to_string(instance) + extension;
}

std::string SetNameOfHead(const std::string& text) {
  std::string name = Trim(text);
  // Only a leading capital J is changed, so "J30" becomes "j30"; other names keep their case.
  if (!name.empty() && name[0] == 'J') name[0] = 'j';
  return name;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  // Binary mode leaves the line ends as they are in the file; SplitLines deals with the carriage
  // returns.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  text.clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  // A read error also ends the loop above, so it must be told apart from the end of the file
  // before closing. On false after a successful open, text may hold the part read so far.
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

TTableLayout GuessTableLayout(const std::string& text) {
  // The first line that is not blank decides. The column layout is not among the answers, since it
  // depends on a column list given by the caller; empty text counts as a solution list.
  for (const std::string& line : SplitLines(text)) {
    if (Blank(line)) continue;
    std::vector<std::string> fields = SplitFields(line, ',');
    if (fields.size() == 2 && Lower(fields[1]) == "optimum") return kOptimumCsv;
    return kSolutionList;
  }
  return kSolutionList;
}

void ReadSolutionList(const std::string& text, TBoundTable& table) {
  table.layout = kSolutionList;
  const std::vector<std::string> lines = SplitLines(text);
  // Everything before the first line starting with a digit is head. Without such a line the whole
  // text is head and no rows result.
  std::size_t first = 0;
  while (first < lines.size() && !StartsWithDigit(lines[first])) first++;
  bool authors = ReadHead(lines, first, table.head);
  if (!authors && first < lines.size()) {
    // No column header names the variant: the first row decides.
    std::vector<std::string> tokens = ListTokens(lines[first]);
    double seconds = 0;
    // "1, 2, 43, 0.03" has four tokens and a readable time, so it is the CPU-time variant; with a
    // date such as 01.02.98 in fourth place, or with five tokens, it is the author variant. Three
    // tokens mean a list without times.
    authors = tokens.size() >= 5 || (tokens.size() == 4 && !ReadSeconds(tokens[3], seconds));
  }
  table.authorsPerRow = authors;
  const char* expected = authors ? "expected \"parameter, instance, makespan, date, author\""
                                 : "expected \"parameter, instance, makespan, cpu-time\"";
  for (std::size_t i = first; i < lines.size(); i++) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (Blank(line) || RuleLine(line)) continue;
    TTableRow row;
    row.line = number;
    std::string rest;
    // The tail is kept as one text because an author entry may itself contain blanks and commas,
    // which splitting into tokens would tear apart.
    std::vector<std::string> tokens = LeadingTokens(line, authors ? 4 : 3, rest);
    int makespan = 0;
    bool ok = tokens.size() >= 3 && ReadCount(tokens[0], row.parameter) && ReadCount(tokens[1], row.instance) &&
              ReadCount(tokens[2], makespan) && makespan > 0;
    if (ok && authors) {
      // In the author variant both the date and the author are required, while in the other one
      // the time may be absent.
      ok = tokens.size() == 4 && !rest.empty();
      row.date = ok ? tokens[3] : "";
      row.author = rest;
    } else if (ok && !rest.empty()) {
      double seconds = 0;
      // The whole tail must be one number, so a row with further fields after the time is reported
      // instead of being cut short.
      ok = ReadSeconds(rest, seconds);
      if (ok) row.timeMs = SecondsToMs(seconds);
    }
    if (!ok) {
      Problem(table, number, std::string(expected) + ", found " + Quoted(Trim(line)));
      continue;
    }
    // Tested before the value is used as a makespan: such a row is stored without the marker
    // becoming a bound.
    if (makespan == kInfeasibleMarker) {
      row.infeasible = true;
    } else if (authors) {
      row.upper = makespan;  // best known makespans: schedules, not proofs
    } else {
      row.lower = row.upper = makespan;
      row.optimum = true;
    }
    table.rows.push_back(row);
  }
}

void ReadOptimumCsv(const std::string& text, TBoundTable& table) {
  table.layout = kOptimumCsv;
  const std::vector<std::string> lines = SplitLines(text);
  // Only the first line that is not blank can be the header. If it does not match, it falls
  // through and is read as data, so a table without a header loses no row.
  bool header = false;
  for (std::size_t i = 0; i < lines.size(); i++) {
    const int number = static_cast<int>(i) + 1;
    if (Blank(lines[i])) continue;
    std::vector<std::string> fields = SplitFields(lines[i], ',');
    if (!header) {
      header = true;
      if (fields.size() == 2 && Lower(fields[0]) == "problem" && Lower(fields[1]) == "optimum") continue;
    }
    TTableRow row;
    row.line = number;
    if (fields.size() != 2 || fields[0].empty()) {
      Problem(table, number, "expected \"problem,optimum\" (an instance file name and its value), found " +
                                 Quoted(Trim(lines[i])));
      continue;
    }
    row.name = fields[0];
    if (!ReadOptimumValue(fields[1], row)) {
      Problem(table, number,
              "expected an optimum such as 43, a range such as 104..105, or ..103 or 104.., found " +
                  Quoted(fields[1]));
      continue;
    }
    // The value reader accepts "105..104" since each side is valid alone; the order is checked
    // here, which reports the row and keeps it out.
    if (CheckOrder(table, row)) table.rows.push_back(row);
  }
}

bool ParseColumns(const std::string& list, std::vector<TColumn>& columns, std::string& reason) {
  // Emptied first, but a failure further on leaves the columns read up to then, so they count only
  // when the result is true.
  columns.clear();
  int files = 0, bounds = 0, times = 0;
  bool seen[7] = {};
  for (const std::string& raw : SplitFields(list, ',')) {
    const std::string name = Lower(raw);
    TColumn column;
    if (name == "file")
      column = kColumnFile;
    else if (name == "lb")
      column = kColumnLower;
    else if (name == "ub")
      column = kColumnUpper;
    else if (name == "opt")
      column = kColumnOptimum;
    else if (name == "seconds")
      column = kColumnSeconds;
    else if (name == "ms")
      column = kColumnMs;
    else if (name == "-" || name == "skip")
      column = kColumnIgnored;
    else {
      // An empty name ends here too: SplitFields keeps the empty piece of "file,,ub", and an
      // unused column has to be written as "-" or "skip".
      reason = "unknown column name " + Quoted(raw) + ": use file, lb, ub, opt, seconds, ms or - (ignored)";
      return false;
    }
    // Ignored columns may repeat; any other may appear once. This also makes sure that a row's
    // field has one source.
    if (column != kColumnIgnored && seen[column]) {
      reason = "the column " + Quoted(raw) + " is named twice";
      return false;
    }
    seen[column] = true;
    if (column == kColumnFile) files++;
    if (column == kColumnLower || column == kColumnUpper || column == kColumnOptimum) bounds++;
    if (column == kColumnSeconds || column == kColumnMs) times++;
    columns.push_back(column);
  }
  if (files != 1) {
    reason = "name the column of the instance file names: file";
    return false;
  }
  if (bounds == 0) {
    reason = "name at least one column of bounds: lb, ub or opt";
    return false;
  }
  // The duplicate test above does not catch this case, because seconds and ms are different
  // columns that fill the same field of a row.
  if (times > 1) {
    reason = "name the CPU time once: seconds or ms";
    return false;
  }
  return true;
}

void ReadColumnCsv(const std::string& text, const std::vector<TColumn>& columns, TBoundTable& table) {
  table.layout = kColumnCsv;
  const std::vector<std::string> lines = SplitLines(text);
  char separator = ',';
  bool first = true;
  for (std::size_t i = 0; i < lines.size(); i++) {
    const int number = static_cast<int>(i) + 1;
    if (Blank(lines[i])) continue;
    // Chosen once, from the first line that is not blank, and kept for the whole table. The
    // semicolon is looked for first, then the tab, so a comma inside a field of such a table does
    // not split it.
    if (first) separator = lines[i].find(';') != std::string::npos    ? ';'
                           : lines[i].find('\t') != std::string::npos ? '\t'
                                                                      : ',';
    std::vector<std::string> fields = SplitFields(lines[i], separator);
    TTableRow row;
    row.line = number;
    // The count must match exactly, ignored columns included; a further separator at the end of a
    // line adds a field and makes the row fail.
    bool ok = fields.size() == columns.size();
    std::string bad;
    int optimum = -1;
    // Stops at the first field that does not read, which bad then holds for the message.
    for (std::size_t k = 0; ok && k < columns.size(); k++) {
      const std::string& field = fields[k];
      double seconds = 0;
      int ms = 0;
      switch (columns[k]) {
        case kColumnFile: row.name = field; ok = !field.empty(); break;
        case kColumnLower: ok = ReadBound(field, row.lower); break;
        case kColumnUpper: ok = ReadBound(field, row.upper); break;
        case kColumnOptimum: ok = ReadBound(field, optimum); break;
        case kColumnSeconds:
          // An empty time is allowed and leaves timeMs as it was.
          ok = field.empty() || ReadSeconds(field, seconds);
          if (ok && !field.empty()) row.timeMs = SecondsToMs(seconds);
          break;
        case kColumnMs:
          ok = field.empty() || ReadCount(field, ms);
          if (ok && !field.empty()) row.timeMs = ms;
          break;
        case kColumnIgnored: break;
      }
      if (!ok) bad = field;
    }
    const bool wasFirst = first;
    first = false;
    // The header is recognised by failing to read as a row: "file,lb,ub" has no number where a
    // bound is due. A first line that does read is kept as data, so the header is optional.
    if (wasFirst && !ok) continue;  // the column header line
    if (!ok) {
      if (fields.size() != columns.size())
        Problem(table, number,
                "expected " + std::to_string(columns.size()) + " fields separated by \"" + std::string(1, separator) +
                    "\", found " + std::to_string(fields.size()));
      else
        Problem(table, number, "expected a positive whole number or nothing, found " + Quoted(bad));
      continue;
    }
    if (optimum > 0) {
      // Compared before the optimum overwrites both bounds, since a contradiction could not be
      // seen afterwards: lb 40 with opt 43 is refused, lb 43 with opt 43 passes.
      if ((row.lower > 0 && row.lower != optimum) || (row.upper > 0 && row.upper != optimum)) {
        Problem(table, number, "the optimum " + std::to_string(optimum) + " differs from the row's bounds");
        continue;
      }
      row.lower = row.upper = optimum;
      row.optimum = true;
    }
    // Runs after the optimum has been copied into the bounds, so a row with an optimum alone gets
    // through.
    if (row.lower < 0 && row.upper < 0) {
      Problem(table, number, "the row gives no bound");
      continue;
    }
    if (!CheckOrder(table, row)) continue;
    // Equal lower and upper bounds prove the optimum.
    if (row.lower > 0 && row.lower == row.upper) row.optimum = true;
    table.rows.push_back(row);
  }
}
