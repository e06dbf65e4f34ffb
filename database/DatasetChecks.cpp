// Rows no operation reads, shared IDs and numbers out of the layout.
#include "DatasetChecks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "DatasetFile.h"
#include "Host.h"

namespace {
// The columns the layout writes as decimal integers; the references are
// numbers where they are no word of the tool.
const int kIntegerColumns[] = {kColID,      kColLBValue, kColLBRef, kColLBTime, kColUBValue, kColUBRef,
                               kColUBTime,  kColOPTValue, kColOPTRef, kColOPTTime, kColCPM,     kColSumPT,
                               kColActivities, kColRenewable, kColNonRenewable};
// Rows named in a summary line.
const int kRowsNamed = 5;

bool IsRecordRow(const TCSVTable& table, int row) {
  return !IsHeaderRow(table, row) && !IsColumnHeaderRow(table, row) && CSVField(table, row, 0)[0] != '#';
}

// The whole text is a whole number: blanks around it, an optional sign.
bool WholeNumber(const char* text, long long& value) {
  while (*text == ' ' || *text == '\t') text++;
  const char* p = text;
  if (*p == '+' || *p == '-') p++;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  if (p == text) {
    // Plain digits, nine at most: read here (a large dataset has millions).
    long long quick = 0;
    const char* q = p;
    while (q - p < 9 && *q >= '0' && *q <= '9') quick = quick * 10 + (*q++ - '0');
    if (*q == '\0') {
      value = quick;
      return true;
    }
  }
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  if (errno == ERANGE) value = *text == '-' ? -(1LL << 62) : (1LL << 62);
  while (*end == ' ' || *end == '\t') end++;
  return *end == '\0';
}

std::string Lines(const std::vector<int>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); i++)
    text += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
  return text;
}
}  // namespace

std::vector<TRowProblem> LeftOutRows(const TCSVTable& table, int firstRow) {
  std::vector<TRowProblem> rows;
  for (int r = 0; r < table.count; r++) {
    if (!IsRecordRow(table, r) || IsInstanceRow(table, r)) continue;
    TRowProblem problem;
    problem.line = firstRow + r + 1;
    long long id = 0;
    const char* first = CSVField(table, r, 0);
    if (!WholeNumber(first, id) || id < 1) {
      problem.text = Format("the ID \"%s\" is no whole number above 0", first);
    } else {
      problem.id = id <= 2147483647LL ? static_cast<int>(id) : 0;
      problem.text = Format("cut short: %d fields, where an instance row has at least %d", CSVFieldCount(table, r),
                            kInstanceRowFields);
    }
    rows.push_back(problem);
  }
  return rows;
}

std::vector<TDuplicateID> DuplicateIDs(const TCSVTable& table) {
  std::vector<std::pair<int, int>> lines;
  for (int r = 0; r < table.count; r++)
    if (IsInstanceRow(table, r)) lines.emplace_back(TInstanceRecord(table, r).ID(), r + 1);
  return DuplicateIDs(std::move(lines));
}

std::vector<TDuplicateID> DuplicateIDs(std::vector<std::pair<int, int>> lines) {
  // (ID, line) pairs sorted: a shared ID is a run (a large dataset has a
  // million rows, too many for a map of lists).
  std::sort(lines.begin(), lines.end());
  std::vector<TDuplicateID> duplicates;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].first == lines[i].first) end++;
    if (end - i > 1) {
      TDuplicateID d{lines[i].first, {}};
      for (std::size_t j = i; j < end; j++) d.lines.push_back(lines[j].second);
      duplicates.push_back(d);
    }
    i = end;
  }
  return duplicates;
}

std::string DuplicateIDsText(const std::vector<TDuplicateID>& duplicates) {
  std::string text;
  for (const TDuplicateID& d : duplicates)
    text += (text.empty() ? "" : "; ") + Format("ID %d on lines ", d.id) + Lines(d.lines);
  return text;
}

std::vector<TRowProblem> ValuesBeyond32Bits(const TCSVTable& table, int firstRow) {
  std::vector<TRowProblem> problems;
  for (int r = 0; r < table.count; r++) {
    if (!IsRecordRow(table, r)) continue;
    const TCSVRow& row = table.items[r];
    for (int column : kIntegerColumns) {
      // Ten characters or more only: the common case is told from where
      // the next field begins, else looks at a few.
      if (row.SurelyShorter(column, 10)) continue;
      const char* text = row[column];
      int length = 0;
      while (length < 10 && text[length] != '\0') length++;
      if (length < 10) continue;
      long long value = 0;
      if (!WholeNumber(text, value) || (value <= 2147483647LL && value >= -2147483648LL)) continue;
      problems.push_back({firstRow + r + 1, 0,
                          Format("column \"%s\" holds %s, beyond the 32-bit range (at most 2147483647)",
                                 kDatasetColumnNames[column], text)});
    }
  }
  return problems;
}

std::vector<TRowProblem> NotWholeNumbers(const TCSVTable& table) {
  std::vector<TRowProblem> problems;
  for (int r = 0; r < table.count; r++) {
    if (!IsInstanceRow(table, r)) continue;
    const int id = TInstanceRecord(table, r).ID();
    for (int column : kIntegerColumns) {
      const char* text = CSVField(table, r, column);
      long long value = 0;
      if (*text == '\0' || WholeNumber(text, value)) continue;
      // A reference may be a word of the tool; any other text that starts
      // like a number ("54.5", "54,5", "7x") is no whole number.
      const char* p = text;
      while (*p == ' ' || *p == '\t') p++;
      if (*p == '+' || *p == '-') p++;
      if (!std::isdigit(static_cast<unsigned char>(*p))) continue;
      problems.push_back({r + 1, id,
                          Format("column \"%s\" holds \"%s\", which is no whole number (read as %d)",
                                 kDatasetColumnNames[column], text, ReadDecimal(text))});
    }
  }
  return problems;
}

std::string LeftOutRowsText(const std::vector<TRowProblem>& rows) {
  if (rows.empty()) return std::string();
  std::string text = Format("%d rows left out (no instance rows): ", static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kRowsNamed); i++)
    text += Format("%sline %d (%s)", i > 0 ? ", " : "", rows[i].line, rows[i].text.c_str());
  if (rows.size() > static_cast<std::size_t>(kRowsNamed)) text += ", ...";
  return text;
}
