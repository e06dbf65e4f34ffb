// Reading the record sets and the head of a dataset.
#include "RecordSets.h"

#include <strings.h>

#include "DatasetExport.h"
#include "DatasetFile.h"

// Turns the rows of a parsed CSV table into record sets and looks up values in the rows before the
// first wide one. ReadRecordSets walks the table once, using IsRecordSetRow both to find where a
// set begins and to see where the next one ends it, and HeaderRowValue to rebuild values that were
// split at ";". Key lookups ignore case and take the first match.
const char* const kRecordAuthorKey = "# Author(s)";
const char* const kRecordReferenceKey = "# Reference";
const char* const kRecordDateKey = "# Date";
const char* const kRecordSubmissionKey = "# Submission date";
const char* const kRecordWithdrawnKey = "# Withdrawn";

bool RecordSetWithdrawn(const TRecordSet& set) { return set.Field(kRecordWithdrawnKey) != nullptr; }

// The pointer goes into fields, so it is good only while the set lives and its fields stay
// unchanged.
const std::string* TRecordSet::Field(const char* key) const {
  for (const auto& field : fields)
    if (strcasecmp(field.first.c_str(), key) == 0) return &field.second;
  return nullptr;
}

std::string TRecordSet::FieldOr(const char* key, const std::string& fallback) const {
  const std::string* value = Field(key);
  return value != nullptr ? *value : fallback;
}

std::string HeaderRowValue(const TCSVTable& table, int row) {
  std::string value;
  // Empty fields keep their separator: "# Reference;a;;b" gives "a;;b". A row of one field or none
  // gives "".
  for (int k = 1; k < CSVFieldCount(table, row); k++) {
    if (k > 1) value += ";";
    value += CSVField(table, row, k);
  }
  return value;
}

bool IsRecordSetRow(const TCSVTable& table, int row, int& number) {
  if (CSVFieldCount(table, row) != 2 || strcasecmp(CSVField(table, row, 0), "ID") != 0) return false;
  std::string text;
  if (!NumberText(CSVField(table, row, 1), text) || text.find('.') != std::string::npos || text[0] == '-') return false;
  // number is written before the last test, so it can change even when the result is false, as for
  // "ID;0".
  number = ReadDecimal(CSVField(table, row, 1));
  return number > 0;
}

std::vector<TRecordSet> ReadRecordSets(const TCSVTable& dataset) {
  std::vector<TRecordSet> sets;
  for (int r = 0; r < dataset.count;) {
    int number = 0;
    if (!IsRecordSetRow(dataset, r, number)) {
      r++;
      continue;
    }
    TRecordSet set;
    set.number = number;
    set.row = r;
    int next = 0;
    // r stops on the row that ended the set, and the outer loop tests that row again; so "ID;2"
    // directly after "ID;1" still begins its own set.
    for (r++; r < dataset.count && CSVFieldCount(dataset, r) < 4 && !IsRecordSetRow(dataset, r, next); r++)
      if (CSVFieldCount(dataset, r) > 0) set.fields.push_back({CSVField(dataset, r, 0), HeaderRowValue(dataset, r)});
    sets.push_back(std::move(set));
  }
  return sets;
}

// value is left untouched when the key is not found, so a caller's preset or empty string
// survives.
bool DatasetHeadValue(const TCSVTable& dataset, const char* key, std::string& value) {
  for (int r = 0; r < dataset.count && CSVFieldCount(dataset, r) < 4; r++)
    if (CSVFieldCount(dataset, r) >= 2 && strcasecmp(CSVField(dataset, r, 0), key) == 0) {
      value = HeaderRowValue(dataset, r);
      return true;
    }
  return false;
}
