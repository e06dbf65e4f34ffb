// The record sets of a dataset and the rows of its head, read for other
// programs (the export, the report page).
//
// A record set begins with a row "ID;<n>": two fields, "ID" in any case
// and a positive whole number.  The header rows after it (fewer than 4
// fields) up to the next such row or the next row of 4 or more fields are
// its fields, in file order: field 0 the key ("# Author(s)"), the fields
// after it its value, joined by ";" again.  Rows without fields are left
// out.
//
// The head: the header rows before the first row of 4 or more fields
// ("Title;...", "Description;...", "Format;..."); a key is looked up in
// any case.
#ifndef ORVANEL_RECORDSETS_H
#define ORVANEL_RECORDSETS_H

#include <string>
#include <utility>
#include <vector>

#include "CSVTable.h"

struct TRecordSet {
  int number = 0;
  int row = -1;  // the "ID;<n>" row
  std::vector<std::pair<std::string, std::string>> fields;  // key, value
  // The value of the first field with key (any case); null when none.
  const std::string* Field(const char* key) const;
  // The same, or fallback when none.
  std::string FieldOr(const char* key, const std::string& fallback) const;
};

// The keys of a record set's usual fields, as results files and the
// upload write them.
extern const char* const kRecordAuthorKey;      // "# Author(s)"
extern const char* const kRecordReferenceKey;   // "# Reference"
extern const char* const kRecordDateKey;        // "# Date"
extern const char* const kRecordSubmissionKey;  // "# Submission date"
// A record set taken back (Withdraw.h): "# Withdrawn;<when>;<why>".  Its
// number is never given again and its bounds count nowhere.
extern const char* const kRecordWithdrawnKey;   // "# Withdrawn"
bool RecordSetWithdrawn(const TRecordSet& set);

// Whether row is the first row of a record set; number is then its number.
bool IsRecordSetRow(const TCSVTable& table, int row, int& number);
std::vector<TRecordSet> ReadRecordSets(const TCSVTable& dataset);

// Fields 1 onwards of a header row, joined by ";".
std::string HeaderRowValue(const TCSVTable& table, int row);
// The value of the head's row key; false when the head has none.
bool DatasetHeadValue(const TCSVTable& dataset, const char* key, std::string& value);

#endif
