// InitiateLBUB: the dataset reset and completion runs.
#include "DatasetReset.h"

#include <cstdlib>
#include <cstring>

#include "DatasetFile.h"
#include "DerivedColumns.h"
#include "Host.h"
#include "InstanceFiles.h"
#include "Reports.h"
#include "SafeFile.h"
#include "rcpsp/CRCPSP.h"

const char* const kRecordSetsRow = "# Record sets:";

namespace {
const char* const kFunction = "InitiateLBUB";

bool Negative(const TCSVTable& table, int row, int column) { return ReadDecimal(CSVField(table, row, column)) < 0; }

bool AnyNegative(const TCSVTable& table, int row, int first, int last) {
  for (int k = first; k <= last; k++)
    if (Negative(table, row, k)) return true;
  return false;
}

// A bound is missing when its value and its ref both read 0.
bool BoundMissing(const TCSVTable& table, int row, int valueColumn) {
  return ReadDecimal(CSVField(table, row, valueColumn)) == 0 && ReadDecimal(CSVField(table, row, valueColumn + 1)) == 0;
}

// Replaces the text of a field only when it differs (the header row keeps
// its allocations when nothing changes).
void SetText(TCSVTable& table, int row, int column, const char* text) {
  if (column < CSVFieldCount(table, row) && std::strcmp(CSVField(table, row, column), text) == 0) return;
  SetCSVField(table, row, column, text);
}

void SetInteger(TCSVTable& table, int row, int column, int value) {
  SetCSVField(table, row, column, Format("%d", value).c_str());
}

// Removes rows from first on (their texts released).
void DropRows(TCSVTable& table, int first) {
  for (int r = first; r < table.count; r++) {
    TCSVRow& row = table.items[r];
    for (int k = 0; k < row.count; k++) std::free(row.items[k]);
    row.count = 0;
  }
  if (first < table.count) table.count = first;
}

// Reset mode, after the rows: the record sets are replaced by one row.
// They start at the first row of fewer than 3 fields after the last row
// of 4 or more fields (the instance rows and the column header row); a
// dataset without such a row keeps all its rows.
void ReplaceRecordSets(TCSVTable& table) {
  int last = -1;
  for (int r = 0; r < table.count; r++)
    if (CSVFieldCount(table, r) >= 4) last = r;
  if (last < 0) return;
  int first = last + 1;
  while (first < table.count && CSVFieldCount(table, first) >= 3) first++;
  DropRows(table, first);
  SetCSVField(table, table.count, 0, kRecordSetsRow);
}

// The derived columns of one loaded instance.
class TRowWriter {
 public:
  TRowWriter(TCSVTable& table, int row, CRCPSP& engine, bool reset, TResetOutcome& outcome)
      : table(table), row(row), engine(engine), reset(reset), outcome(outcome) {}

  void Write() {
    // Completion mode simplifies only rows whose resource columns are
    // missing (the simplification changes what they describe).
    const bool resourcesMissing = !reset && AnyNegative(table, row, kColRenewable, kColModes);
    const bool lowerMissing = BoundMissing(table, row, kColLBValue);
    const bool upperMissing = BoundMissing(table, row, kColUBValue);
    // The same figures the audit compares with (DerivedColumns.h).
    const TDerivedColumns d = ComputeDerivedColumns(engine, simplifyNetwork > 0 && (reset || resourcesMissing));

    if (reset || lowerMissing) {
      SetInteger(table, row, kColLBValue, d.lowerBound);
      SetCSVField(table, row, kColLBRef, d.lowerRef);
      SetCSVField(table, row, kColLBTime, "0");
      outcome.newLowerBounds++;
    }
    if (reset || upperMissing) {
      SetInteger(table, row, kColUBValue, d.upperBound);
      SetCSVField(table, row, kColUBRef, d.upperRef);
      SetCSVField(table, row, kColUBTime, "0");
      outcome.newUpperBounds++;
      if (reset)
        for (int k = kColOPTValue; k <= kColOPTTime; k++) SetCSVField(table, row, k, "0");
    }
    for (int k = kColCPM; k < kDatasetColumns; k++) {
      if (!reset && !Negative(table, row, k)) continue;
      SetCSVField(table, row, k, d.texts[k].c_str());
      outcome.changes++;
    }
  }

 private:
  TCSVTable& table;
  int row;
  CRCPSP& engine;
  bool reset;
  TResetOutcome& outcome;
};

// Step 3: the column header row; true when it counts as a change.
bool WriteColumnHeader(TCSVTable& table, int row, bool reset) {
  if (!reset && CSVFieldCount(table, row) > kColModes) return false;
  for (int k = 1; k < kDatasetColumns; k++) SetText(table, row, k, kDatasetColumnNames[k]);
  return true;
}

std::string MessageText(const TResetOutcome& outcome) {
  std::string text = "\nNew results:";
  if (outcome.newLowerBounds > 0) text += Format("\n %d new lower bounds", outcome.newLowerBounds);
  if (outcome.newUpperBounds > 0) text += Format("\n %d new upper bounds", outcome.newUpperBounds);
  if (outcome.changes > 0) text += "\n indicators calculated";
  return text;
}
}  // namespace

TResetOutcome InitiateLBUB(const std::string& datasetFile, bool reset, int offset, int step, TCSVTable* dataset) {
  TResetOutcome outcome;
  if (step < 1) step = 1;
  TCSVTable own;
  if (dataset == nullptr) {
    if (static_cast<int>(datasetFile.size()) > kMaxPathLength) {
      ShowMessage(kFunction, LongPathText(datasetFile));
      outcome.datasetRead = false;
      outcome.message = LongPathText(datasetFile);
      return outcome;
    }
    outcome.datasetRead = LoadCSVPath(own, datasetFile, ";");
  }
  TCSVTable& table = dataset != nullptr ? *dataset : own;

  CRCPSP engine;
  const int rows = table.count;
  int shown = 0;
  for (int r = 0; r < rows; r++) {
    if (rows > 99 && static_cast<long long>(r) * 1000 / rows > shown) {
      shown++;
      UpdateProgress(shown, Format("Processing line %d of %d", r, rows));
    }
    if (CSVFieldCount(table, r) < 4) continue;
    if (IsColumnHeaderRow(table, r)) {
      if (WriteColumnHeader(table, r, reset)) outcome.changes++;
      continue;
    }
    if (ReadDecimal(CSVField(table, r, kColID)) <= 0 || r % step != offset) continue;
    while (CSVFieldCount(table, r) <= kColModes) {
      SetCSVField(table, r, CSVFieldCount(table, r), "-1");
      outcome.changes++;
    }
    if (!reset && !BoundMissing(table, r, kColLBValue) && !BoundMissing(table, r, kColUBValue)) continue;
    bool loaded = false;
    if (LoadInstance(datasetFile, engine, r, nullptr, nullptr, &table, &loaded) < 1) continue;
    if (!loaded) {
      outcome.instancesNotLoaded++;
      continue;
    }
    TRowWriter(table, r, engine, reset, outcome).Write();
    outcome.instancesComputed++;
  }
  if (reset) ReplaceRecordSets(table);

  if (offset == 0 && outcome.newLowerBounds + outcome.newUpperBounds + outcome.changes > 0) {
    std::string text = MessageText(outcome);
    outcome.saveAttempted = true;
    outcome.saved = static_cast<int>(datasetFile.size()) <= kMaxPathLength &&
                    WriteFileSafely(datasetFile, [&](FILE* file) { return SaveCSVFile(table, file); });
    text += (outcome.saved ? "\nResults saved in " : "\nResults cannot be saved in ") + datasetFile;
    outcome.message = text;
    ShowMessage(kFunction, text);
  }
  if (offset == 0) SetStatistics(table);
  ClearCSVTable(own);
  return outcome;
}
