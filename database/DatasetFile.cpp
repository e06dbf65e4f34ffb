// Acceptance and split of dataset files; the dataset's row kinds and text
// forms.
#include "DatasetFile.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <strings.h>

#include "Session.h"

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
const char* const kDatasetFormatText =
    "Dataset file is not in the correct format. \nYou can initiate a new dataset file with the New command.";

void TRowSplit::Clear() {
  headerRows.SetCount(0);
  recordRows.SetCount(0);
  columnHeaderRows.SetCount(0);
  refusedRow = -1;
  refusal.clear();
}

bool IsHeaderRow(const TCSVTable& table, int row) { return CSVFieldCount(table, row) < 4; }

bool IsColumnHeaderRow(const TCSVTable& table, int row) {
  return CSVFieldCount(table, row) >= 4 && strcasecmp(CSVField(table, row, 0), "ID") == 0;
}

bool IsInstanceRow(const TCSVTable& table, int row) {
  return CSVFieldCount(table, row) >= kInstanceRowFields && ReadDecimal(CSVField(table, row, 0)) > 0;
}

bool SplitTableRows(const TCSVTable& table, const char* const names[3], TRowSplit& split) {
  split.Clear();
  for (int r = 0; r < table.count; r++) {
    if (IsHeaderRow(table, r)) {
      split.headerRows.Add(r);
    } else if (!IsColumnHeaderRow(table, r)) {
      split.recordRows.Add(r);
    } else {
      for (int k = 0; k < 3; k++) {
        if (strcasecmp(CSVField(table, r, k + 1), names[k]) != 0) {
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
  ClearCSVTable(table);
  session.ShowBox(caption, text);
  return false;
}

namespace {
const char* const kDatasetNames[3] = {"Ref1", "Ref2", "Ref3"};
}  // namespace

bool SplitDatasetRows(const TCSVTable& table, TRowSplit& split) {
  return SplitTableRows(table, kDatasetNames, split);
}

bool ReadDataset(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const std::string& name) {
  return ReadSplitTable(session, file, table, split, kDatasetNames, kDatasetFormatCaption, kDatasetFormatText, name);
}

TFileCheck ReadDatasetPath(TSession& session, const std::string& path, TCSVTable& table, TRowSplit& split) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    ClearCSVTable(table);
    split.Clear();
    return kFileUnreadable;
  }
  bool accepted = ReadDataset(session, file, table, split, path);
  std::fclose(file);
  return accepted ? kFileAccepted : kFileRefused;
}

void CopyCSVRows(const TCSVTable& from, const TVector<int>& rows, TCSVTable& to) {
  ClearCSVTable(to);
  for (int i = 0; i < rows.count; i++) {
    int r = rows.items[i];
    TCSVRow& copy = to[i];  // exists even when the source row has no fields
    for (int k = 0; k < CSVFieldCount(from, r); k++) {
      char* text = CSVFieldCopy(CSVField(from, r, k));
      if (text != nullptr) copy.Add(text);
    }
  }
}

int ReadDecimal(const char* text) {
  if (text == nullptr) return 0;
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string RealText(double value) {
  std::string text = Format("%.3f", value);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}
