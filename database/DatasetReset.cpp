// InitiateLBUB: the dataset reset and completion runs.
#include "DatasetReset.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "DatasetFile.h"
#include "DatasetLock.h"
#include "DerivedColumns.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "Reports.h"
#include "SafeFile.h"
#include "rcpsp/CRCPSP.h"

const char* const kRecordSetsRow = "# Record sets:";

namespace {
const char* const kFunction = "InitiateLBUB";

// A row of two or three fields whose field 0 is an instance number (only
// digits, above 0): an instance row without its Ref2 / Ref3.
bool IsShortInstanceRow(const TCSVTable& table, int row) {
  const int fields = CSVFieldCount(table, row);
  if (fields < 2 || fields > 3) return false;
  const char* id = CSVField(table, row, kColID);
  for (const char* p = id; *p; p++)
    if (*p < '0' || *p > '9') return false;
  return ReadDecimal(id) > 0;
}

// Removes rows from first on (their texts released).
void DropRows(TCSVTable& table, int first) {
  table.DropRows(first);
}

// Where the record sets start: the first row of fewer than 3 fields after
// the last row of 4 or more fields (the instance rows and the column
// header row) or instance row of fewer fields; -1 when the dataset has no
// such row (it keeps all its rows).
int RecordSetsStart(const TCSVTable& table) {
  int last = -1;
  for (int r = 0; r < table.count; r++)
    if (CSVFieldCount(table, r) >= 4 || IsShortInstanceRow(table, r)) last = r;
  if (last < 0) return -1;
  int first = last + 1;
  while (first < table.count && CSVFieldCount(table, first) >= 3) first++;
  return first;
}

// Reset mode, after the rows: the record sets are replaced by one row.
void ReplaceRecordSets(TCSVTable& table, TResetOutcome& outcome) {
  const int first = RecordSetsStart(table);
  if (first < 0) return;
  outcome.recordSetsRemoved = RecordSetsRemovedByReset(table);
  DropRows(table, first);
  SetCSVField(table, table.count, 0, kRecordSetsRow);
}

// The derived columns of one loaded instance.
class TRowWriter {
 public:
  TRowWriter(TCSVTable& table, int row, CRCPSP& engine, bool reset, bool simplify, TResetOutcome& outcome)
      : record(table, row), engine(engine), reset(reset), simplify(simplify), outcome(outcome) {}

  void Write() {
    // Completion mode simplifies only rows whose resource columns are
    // missing (the simplification changes what they describe).
    bool resourcesMissing = false;
    for (int k = kColRenewable; k <= kColModes; k++) resourcesMissing = resourcesMissing || Negative(k);
    resourcesMissing = !reset && resourcesMissing;
    const bool lowerMissing = record.Bound(kLowerBound).Missing();
    const bool upperMissing = record.Bound(kUpperBound).Missing();
    // The same figures the audit compares with (DerivedColumns.h).
    const TDerivedColumns d = ComputeDerivedColumns(engine, simplify && (reset || resourcesMissing));

    if (reset || lowerMissing) {
      record.SetBound(kLowerBound, d.lowerBound, d.lowerRef, 0);
      outcome.newLowerBounds++;
    }
    if (reset || upperMissing) {
      record.SetBound(kUpperBound, d.upperBound, d.upperRef, 0);
      outcome.newUpperBounds++;
      if (reset) record.SetBound(kOptimum, 0, "0", 0);
    }
    for (int k = kColCPM; k < kDatasetColumns; k++) {
      if (!reset && !Negative(k)) continue;
      record.SetColumn(k, d.texts[k].c_str());
      outcome.changes++;
    }
  }

 private:
  // The completion run fills in a column that reads negative ("-1").
  bool Negative(int column) const { return record.Column(column).Integer() < 0; }

  TInstanceRecord record;
  CRCPSP& engine;
  bool reset;
  bool simplify;
  TResetOutcome& outcome;
};

// The rows that could not be computed, the first kNotComputedShown with
// their reasons ("" when every row was).
std::string NotComputedText(const TResetOutcome& outcome) {
  if (outcome.instancesNotLoaded == 0) return std::string();
  std::string text = Format("\n %d instance rows could not be computed and are left as they were:",
                            outcome.instancesNotLoaded);
  for (const std::string& reason : outcome.notComputed) text += "\n  " + reason;
  const int more = outcome.instancesNotLoaded - static_cast<int>(outcome.notComputed.size());
  if (more > 0) text += Format("\n  and %d more (all of them in the log)", more);
  return text;
}

// Step 3: the column header row; true when it counts as a change.
bool WriteColumnHeader(TCSVTable& table, int row, bool reset) {
  if (!reset && CSVFieldCount(table, row) > kColModes) return false;
  // The header row keeps its texts when nothing changes.
  TInstanceRecord header(table, row);
  for (int k = 1; k < kDatasetColumns; k++) header.SetColumnIfDifferent(k, kDatasetColumnNames[k]);
  return true;
}

std::string MessageText(const TResetOutcome& outcome) {
  std::string text = "\nNew results:";
  if (outcome.newLowerBounds > 0) text += Format("\n %d new lower bounds", outcome.newLowerBounds);
  if (outcome.newUpperBounds > 0) text += Format("\n %d new upper bounds", outcome.newUpperBounds);
  if (outcome.changes > 0) text += "\n indicators calculated";
  if (outcome.recordSetsRemoved > 0) text += Format("\n %d record sets removed", outcome.recordSetsRemoved);
  return text + NotComputedText(outcome);
}

bool Opens(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// Why the instance of row did not load: the reader's reason ("FILE:LINE:
// ..."), else which file did not open.
std::string NotLoadedReason(const TCSVTable& table, int row, const CRCPSP& engine, const std::string& path) {
  if (!engine.LoadError().empty()) return engine.LoadError();
  if (!Opens(path)) return (path.empty() ? std::string(CSVField(table, row, kColRef1)) : path) + ": the file does not open";
  return std::string(CSVField(table, row, kColRef2)) + ": the resource file does not open";
}
}  // namespace

namespace {
// A run stopped by a cancel: nothing is saved (the caller's table may hold
// half of the changes: it reads the file again), no statistics.
TResetOutcome Cancelled(TSession& session, const std::string& datasetFile, bool reset, TResetOutcome& outcome,
                        TDatasetLock& lock, TCSVTable& own) {
  outcome.cancelled = true;
  outcome.message = Format(reset ? "\nReset cancelled: %s is as it was, nothing changed."
                                 : "\nCompletion cancelled: %s is as it was, nothing changed.",
                           datasetFile.c_str());
  lock.Release();
  ClearCSVTable(own);  // before the box, which may stay up a while
  session.ShowMessage(kFunction, outcome.message);
  return outcome;
}
}  // namespace

int RecordSetsRemovedByReset(const TCSVTable& dataset) {
  int sets = 0;
  const int first = RecordSetsStart(dataset);
  for (int r = first < 0 ? dataset.count : first; r < dataset.count; r++)
    if (CSVFieldCount(dataset, r) == 2 && strcasecmp(CSVField(dataset, r, 0), "ID") == 0) sets++;
  return sets;
}

TResetOutcome InitiateLBUB(TSession& session, const std::string& datasetFile, bool reset, int offset, int step,
                           TCSVTable* dataset) {
  TResetOutcome outcome;
  if (step < 1) step = 1;
  if (dataset == nullptr && static_cast<int>(datasetFile.size()) > kMaxPathLength) {
    session.ShowMessage(kFunction, LongPathText(datasetFile));
    outcome.datasetRead = false;
    outcome.message = LongPathText(datasetFile);
    return outcome;
  }
  // The whole read-change-write under the dataset's lock; a table the
  // caller read before takes what the file holds now (unless the run is
  // one pass of several over one table: step above 1).
  TDatasetLock lock(session, datasetFile, TLockMode::kExclusive, kFunction);
  if (!lock.Granted()) {
    outcome.datasetBusy = true;
    outcome.message = lock.Refusal();
    return outcome;
  }
  TCSVTable own;
  if (dataset == nullptr) {
    outcome.datasetRead = LoadCSVPath(session, own, datasetFile, ";");
  } else if (step == 1 && DatasetChangedSince(session, datasetFile, *dataset, own)) {
    dataset->Swap(own);
    ClearCSVTable(own);  // the caller's old table
  }
  TCSVTable& table = dataset != nullptr ? *dataset : own;

  CRCPSP engine;
  const int rows = table.count;
  int shown = 0;
  for (int r = 0; r < rows; r++) {
    if (rows > 99 && static_cast<long long>(r) * 1000 / rows > shown) {
      shown++;
      session.UpdateProgress(shown, Format("Processing line %d of %d", r, rows));
    }
    if (session.CancelRequested()) return Cancelled(session, datasetFile, reset, outcome, lock, own);
    TInstanceRecord record(table, r);
    if (IsShortInstanceRow(table, r) && r % step == offset) {
      // Completed as an instance row without a resource file.
      for (int k = record.Fields(); k <= kColRef3; k++) {
        record.SetColumn(k, "0");
        outcome.changes++;
      }
    }
    if (record.Fields() < 4) continue;
    if (IsColumnHeaderRow(table, r)) {
      if (WriteColumnHeader(table, r, reset)) outcome.changes++;
      continue;
    }
    if (record.ID() <= 0 || r % step != offset) continue;
    outcome.changes += record.Complete();
    if (!reset && !record.Bound(kLowerBound).Missing() && !record.Bound(kUpperBound).Missing()) continue;
    bool loaded = false;
    std::string instancePath;
    if (LoadInstance(session, datasetFile, engine, r, nullptr, &instancePath, &table, &loaded) < 1) continue;
    if (!loaded) {
      outcome.instancesNotLoaded++;
      const std::string reason = NotLoadedReason(table, r, engine, instancePath);
      if (static_cast<int>(outcome.notComputed.size()) < kNotComputedShown)
        outcome.notComputed.push_back(Format("instance %s: ", record.Column(kColID).Text()) + reason);
      session.LogMessage(kFunction, Format("\nInstance %s not loaded: ", record.Column(kColID).Text()) + reason);
      continue;
    }
    TRowWriter(table, r, engine, reset, session.simplifyNetwork, outcome).Write();
    outcome.instancesComputed++;
  }
  if (reset) ReplaceRecordSets(table, outcome);

  // A cancel pressed while the last rows were computed: still nothing saved.
  if (session.CancelRequested()) return Cancelled(session, datasetFile, reset, outcome, lock, own);
  if (offset == 0 && outcome.newLowerBounds + outcome.newUpperBounds + outcome.changes == 0 &&
      outcome.instancesNotLoaded > 0) {
    // Nothing to save, but rows that could not be computed are told.
    outcome.message = "\nNothing changed." + NotComputedText(outcome);
    lock.Release();
    session.ShowMessage(kFunction, outcome.message);
  }
  if (offset == 0 && outcome.newLowerBounds + outcome.newUpperBounds + outcome.changes > 0) {
    std::string text = MessageText(outcome);
    outcome.saveAttempted = true;
    outcome.saved = static_cast<int>(datasetFile.size()) <= kMaxPathLength &&
                    WriteFileSafely(session, datasetFile, [&](FILE* file) { return SaveCSVFile(session, table, file); });
    text += outcome.saved ? "\nResults saved in " + datasetFile
                          : SaveFailureText(session, "\nResults cannot be saved in ", datasetFile);
    outcome.message = text;
    lock.Release();  // the boxes wait for the person, not the other writers
    session.ShowMessage(kFunction, text);
  }
  lock.Release();
  if (offset == 0) SetStatistics(session, table);
  return outcome;
}
