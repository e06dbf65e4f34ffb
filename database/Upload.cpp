// UploadResults: merges a results file into a dataset (or checks one
// instance's solution), with the best-known-solutions file and the
// research report of an upload.
#include "Upload.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <unordered_map>

#include <sys/stat.h>

#include "DatasetChecks.h"
#include "DatasetExtract.h"
#include "DatasetFile.h"
#include "DatasetLock.h"
#include "HistoryFile.h"
#include "RecordSets.h"
#include "Session.h"
#include "Reports.h"
#include "ResultRow.h"
#include "ResultsFile.h"
#include "SafeFile.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"

const char* const kInvalidDataText = "\nInvalid data found, nothing changed.";
const char* const kNothingChangedText =
    "\nNothing changed since there are no new lower bounds, upper bounds nor optimal solutions.";

namespace {
const char* const kFunction = "UploadResults";
// The summary names this many results not applied; the log all of them.
const int kNotAppliedShown = 5;
const std::string kEquals(66, '=');
const std::string kDashes(66, '-');

void AppendTexts(TCSVTable& table, std::initializer_list<const char*> fields) {
  const int row = table.count;
  table[row];
  for (const char* field : fields) AddCSVField(table, row, field);
}

bool SaveTable(TSession& session, const std::string& path, TCSVTable& table) {
  return WriteFileSafely(session, path, [&](FILE* file) { return SaveCSVFile(session, table, file); });
}

// The bytes of a file; false when it is not there or cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[1 << 15];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

// A file the run reads itself that does not read: said on standard output.
void CannotOpen(const std::string& path) {
  std::fputs(Format("\nCannot open %s file.", path.c_str()).c_str(), stdout);
  std::fflush(stdout);
}

// A table the caller passed, or one read here.
bool ReadOwnTable(TSession& session, const std::string& path, TCSVTable& table) {
  if (LoadCSVPath(session, table, path, ";")) return true;
  CannotOpen(path);
  return false;
}

// One run of the upload.
class TUpload {
 public:
  TUpload(TSession& session, const std::string& datasetFile, const std::string& resultsFile, bool verify, int instance,
          bool psplib, bool quarx, TUploadOutcome& outcome)
      : session(session), datasetFile(datasetFile), resultsFile(resultsFile), verify(verify), instance(instance), psplib(psplib),
        quarx(quarx), upload(instance == kUploadAll), outcome(outcome) {}

  // lock: the dataset's, released once the files are written.
  // own: the dataset table is the run's alone (read by it), taken over
  // instead of copied.
  bool Run(TCSVTable& dataset, const TCSVTable& results, TDatasetLock& lock, bool own);

  // A dataset the run does not hold: the extract's rows are the run's
  // table, the whole-file checks are the extract's, and the file is
  // written around them.
  const TDatasetExtract* extract = nullptr;

 private:
  TSession& session;
  const std::string& datasetFile;
  const std::string& resultsFile;
  const bool verify;
  const int instance;
  const bool psplib, quarx;
  const bool upload;
  TUploadOutcome& outcome;

  TCSVTable work;  // the caller's dataset, copied: changed, saved or dropped
  TCSVTable bks;   // best-known solutions (upload only)
  std::unordered_map<int, int> bksRows;  // ID -> the first row of bks that reads as it
  std::unordered_map<int, int> extractRows;  // of an extract: ID -> its row of work
  std::string bksRefusal;  // why a best-known-solutions file there was not read
  bool bksHadFile = false;  // a best-known-solutions file was there before the save
  bool bksRead = false;     // the best-known-solutions file was there and read
  std::string leftOut;     // "\n N rows left out ..." of the summary, or ""
  bool research = false;
  std::string researchText;
  int reference = 0;
  int firstInstance = -1;
  bool invalid = false;
  std::unique_ptr<CRCPSP> engine;
  // The history beside the dataset, and the rows of this run's record set.
  std::string historyFile;
  TResultHistory history;
  THistoryBlock block;
  // Per dataset row, -1 for none: the bounds as they stand, the best bounds
  // of the results file, the CPM column.
  TVector<int> L, U, RL, RU, CP;

  int FindRow(int id) const;
  // Applies result row g (an upload's or the check's); false when invalid
  // data ends the processing of rows.
  bool ApplyRow(int g, const TCSVTable& results);
  // A result not applied: named with its line and reason, and logged.
  void NotApplied(int g, const TCSVTable& results, const std::string& reason);
  // The summary of the results not applied ("" when none).
  std::string NotAppliedText() const;
  // "\n N schedules of recorded upper bounds restored" ("" when none).
  std::string RestoredText() const {
    return outcome.restoredSchedules == 0
               ? std::string()
               : Format("\n %d schedules of recorded upper bounds restored", outcome.restoredSchedules);
  }
  void RecordBestKnown(int id, const TCSVRow& result);
  // Writes work to the dataset file (around the extract's rows when there
  // is one); whether it was saved.
  bool SaveDataset();
  // Whether the best-known-solutions table lacks the schedule of upper
  // bound ub of instance id (no row, or a row of another value or without
  // a schedule).
  bool BestKnownMissing(int id, int ub) const;
  // Result row g holds the dataset's upper bound value of instance id: when
  // the best-known-solutions table lacks its schedule (a save that failed
  // between the two files, a file edited by hand), the row's schedule is
  // checked and recorded.
  void RestoreBestKnown(int row, int id, int g, const TCSVTable& results, int value);
  void ResearchLine(int row, int value);
  // A usable result row, kept in the history block of the run.
  void Keep(int id, int value, int time, const TCSVRow& result, THistoryCheck check);
  // The line after "Old lower bound invalid" for an upper bound value
  // below the lower bound of record: the command that takes its reference
  // back, or for a bound the tool computed, which bound every schedule
  // must respect.
  std::string ContradictedBoundText(const TInstanceRecord& record, int value) const;
  // The line after "New lower bound invalid": the reference of the upper
  // bound it exceeds and the command that takes that reference back, when
  // the bound came from one.
  std::string ContradictingUpperText(const TInstanceRecord& record) const;
  // Saves the history with this run's block, after the dataset was saved;
  // the text of the summary when it could not be.
  std::string SaveHistory();
  std::string quarxBlocks;  // the QUARX report blocks of the run
  // Writes the research report (closed with its line) and appends the
  // QUARX blocks; the text naming each report that could not be saved.
  std::string WriteReports();
  // A message in the middle of the run: the busy dialog comes back.
  void Show(const std::string& text) { session.ShowMessageAndGoOn(kFunction, text); }
  // What VerifyUpperBound is asked for result row g of instance id (the
  // dataset row row).
  TVerifyOptions Verification(int row, int id, int g, const TCSVTable& results, bool verbose) {
    TVerifyOptions options;
    options.datasetFile = datasetFile;
    options.dataset = &work;
    options.datasetRow = row;
    options.instanceID = id;
    options.results = &results;
    options.resultsRow = g;
    options.verbose = verbose;
    options.psplibReport = !verbose && psplib;
    options.quarxReport = !verbose && quarx;
    options.quarxBlocks = &quarxBlocks;
    return options;
  }
};

// The dataset row of instance id: the row where consecutive IDs put it,
// else the first instance row with that ID; -1 when none.
int TUpload::FindRow(int id) const {
  if (extract != nullptr) {
    const auto found = extractRows.find(id);
    return found != extractRows.end() ? found->second : -1;
  }
  long long guess = static_cast<long long>(firstInstance) + id - 1;
  if (guess >= 0 && guess < work.count) {
    const TInstanceRecord record(work, static_cast<int>(guess));
    if (record.IsInstance() && record.ID() == id) return record.Row();
  }
  for (int r = 0; r < work.count; r++) {
    const TInstanceRecord record(work, r);
    if (record.IsInstance() && record.ID() == id) return r;
  }
  return -1;
}

void TUpload::NotApplied(int g, const TCSVTable& results, const std::string& reason) {
  const std::string line = Format("line %d (%s): ", g + 1, CSVField(results, g, kResID)) + reason;
  outcome.notApplied.push_back(line);
  session.LogMessage(kFunction, "Result not applied: " + line);
}

std::string TUpload::NotAppliedText() const {
  std::string text;
  const int r = static_cast<int>(outcome.rounded.size());
  if (r > 0) text += Format("\n %d fractional lower bounds read as whole numbers:", r);
  for (int i = 0; i < r && i < kNotAppliedShown; i++) text += "\n - " + outcome.rounded[i];
  if (r > kNotAppliedShown) text += Format("\n - and %d more (all in the log)", r - kNotAppliedShown);
  const int n = static_cast<int>(outcome.notApplied.size());
  if (n == 0) return text;
  text += Format("\n %d results not applied:", n);
  for (int i = 0; i < n && i < kNotAppliedShown; i++) text += "\n - " + outcome.notApplied[i];
  if (n > kNotAppliedShown) text += Format("\n - and %d more (all in the log)", n - kNotAppliedShown);
  return text;
}

bool TUpload::ApplyRow(int g, const TCSVTable& results) {
  const TCSVRow& result = results.items[g];
  if (result.count == 0 || IsColumnHeaderRow(results, g)) return true;
  const char* name = CSVField(results, g, kResID);
  if (result.count <= 3) {
    // In a check only a short row of that instance matters.
    if (upload || ReadDecimal(name) == instance)
      NotApplied(g, results, Format("%d fields: a result has ID, type, value and time", result.count));
    return true;
  }
  std::string why;
  const int id = ResultInstanceID(work, name, &why);
  if (!upload && (id != instance || id < 1)) return true;  // a check looks at its instance only
  if (id < 1) {
    NotApplied(g, results, why);
    return true;
  }
  if (!upload) outcome.checkFound = true;
  const int row = FindRow(id);
  if (row < 0) {
    outcome.missingInstances++;
    NotApplied(g, results, Format("instance %d is not in the set", id));
    return true;
  }

  const char* valueText = CSVField(results, g, kResValue);
  const TParsedResult parsed = ParseResultRow(CSVField(results, g, kResType), valueText, CSVField(results, g, kResTime));
  if (!upload && !parsed.checkReason.empty()) {
    outcome.checkVerified = 0;
    outcome.checkReason = parsed.checkReason;
  }
  if (parsed.verdict == TRowVerdict::kInvalid) {
    invalid = true;
    outcome.refusals.push_back(Format("Instance %d: ", id) + parsed.why + ".");
    return true;
  }
  if (parsed.verdict == TRowVerdict::kNotApplied) {
    NotApplied(g, results, parsed.why);
    return true;
  }
  const TResultType type = parsed.type;
  const int value = parsed.value, time = parsed.time;
  if (parsed.rounded) {
    const std::string line =
        Format("line %d (%s): lower bound \"%s\" read as %d", g + 1, CSVField(results, g, kResID), valueText, value);
    outcome.rounded.push_back(line);
    session.LogMessage(kFunction, "Fractional value: " + line);
  }

  TInstanceRecord record(work, row);
  // A bound of 0 is none, and so is "-1", which a row completed by open
  // holds until a reset computes it: any result is better than either.
  const int lb = record.Bound(kLowerBound).Value();
  const int ub = record.Bound(kUpperBound).Value();
  const int opt = record.Bound(kOptimum).Value();
  L[row] = lb;
  U[row] = ub;
  CP[row] = record.CriticalPath().Present() ? record.CriticalPath().Integer() : -1;
  const bool wasClosed = lb > 0 && lb == ub;
  if (wasClosed) outcome.closedAnalysed++;
  const bool optimal = type == kTypeOptimal;
  const bool upper = optimal || type == kTypeHeuristic;
  const bool lower = optimal || type == kTypeLowerBound;

  // The check's verbose verification; its answer also serves the
  // verification below, so that the solution is checked (and reported)
  // once.
  int checked = -1;
  bool failed = false;
  std::string reason;
  if (!upload && upper) {
    if (!engine) engine.reset(new CRCPSP());
    const TVerifyResult verification = VerifyUpperBound(session, *engine, Verification(row, id, g, results, true));
    checked = verification.verified ? 1 : 0;
    failed = verification.failed;
    reason = verification.reason;
    if (verification.loaded && result.count > kResSolution)
      outcome.checkPictures.push_back(PictureOfCheck(*engine, verification, id, g));
    outcome.checkVerified = checked;
    if (checked == 1) {
      outcome.verified++;
      outcome.checkMakespan = value;
    }
    if (checked == 0) outcome.checkReason = reason;
    if (checked == 0 && !failed) {
      // The instance did not load: nothing is known of this result.
      outcome.checkLoaded = false;
      NotApplied(g, results, reason);
      return true;
    }
  }
  if (upper && (ub <= 0 || ub > value) && verify) {
    bool verified;
    if (checked >= 0) {
      verified = checked == 1;
    } else {
      if (!engine) engine.reset(new CRCPSP());
      const TVerifyResult verification = VerifyUpperBound(session, *engine, Verification(row, id, g, results, false));
      verified = verification.verified;
      failed = verification.failed;
      reason = verification.reason;
      if (verified) outcome.verified++;
    }
    if (!verified) {
      if (!failed) {
        // The instance could not be loaded: this result is not applied,
        // the run goes on.
        NotApplied(g, results, reason);
        return true;
      }
      // Invalid data: no further result row.
      invalid = true;
      outcome.refusals.push_back(Format("Instance %d: ", id) + reason + ".");
      outcome.stoppedEarly = true;
      return false;
    }
  }
  invalid = invalid || failed;
  if (failed) outcome.refusals.push_back(Format("Instance %d: ", id) + reason + ".");
  if (!failed) Keep(id, value, time, result, !upper ? kCheckNone
                                           : checked == 1 || ((ub <= 0 || ub > value) && verify) ? kCheckVerified
                                                                                               : kCheckUnverified);

  if (upper && (RU[row] < 0 || value < RU[row])) RU[row] = value;
  if (lower && (RL[row] < 0 || value > RL[row])) RL[row] = value;
  int written = 0;
  if (lower) {
    if (ub > 0 && ub < value) {
      invalid = true;
      Show(Format("\nNew lower bound invalid in instance %d.", id) + ContradictingUpperText(record));
      outcome.refusals.push_back(
          Format("Instance %d: lower bound %d is above the upper bound %d of the dataset.", id, value, ub));
    }
    if (lb == 0 || lb < value) {
      record.SetBound(kLowerBound, value, reference, time);
      outcome.newLowerBounds++;
      ResearchLine(row, value);
      L[row] = value;
      written++;
    }
  }
  if (upper && (ub <= 0 || ub > value)) {
    record.SetBound(kUpperBound, value, reference, time);
    outcome.newUpperBounds++;
    if (upload && !outcome.bksFile.empty()) RecordBestKnown(id, result);
    U[row] = value;
    if (value < lb) {
      invalid = true;
      Show(Format("\nOld lower bound invalid in instance %d.", id) + ContradictedBoundText(record, value));
      outcome.refusals.push_back(Format("Instance %d: upper bound %d is below the lower bound %d of the dataset "
                                        "(reference %s).",
                                        id, value, lb, record.Bound(kLowerBound).reference.Text()));
    }
    written++;
  }
  if (upper && value == ub && ub > 0) RestoreBestKnown(row, id, g, results, value);
  if (optimal && opt <= 0) {
    record.SetBound(kOptimum, value, reference, time);
    outcome.newOptima++;
  }
  // Closing is counted with the bounds after the update.
  if (written > 0) {
    const int newLB = record.Bound(kLowerBound).Value();
    const int newUB = record.Bound(kUpperBound).Value();
    if (!wasClosed && newLB > 0 && newLB == newUB)
      outcome.newClosed++;
    else
      outcome.openUpdates += written;
  }
  return true;
}

bool TUpload::SaveDataset() {
  if (extract == nullptr) return SaveTable(session, datasetFile, work);
  std::string why;
  const bool saved = WriteFileSafely(
      session, datasetFile, [&](FILE* file) { return extract->Write(session, datasetFile, work, file, why); });
  if (!saved && !why.empty()) session.saveFailure = why;
  return saved;
}

void TUpload::RecordBestKnown(int id, const TCSVRow& result) {
  auto found = bksRows.find(id);
  const int at = found != bksRows.end() ? found->second : bks.count;
  if (found == bksRows.end()) bksRows[id] = at;
  bks.EmptyRow(at);
  AddCSVField(bks, at, Format("%d", id).c_str());
  for (int k = 1; k < result.count; k++) AddCSVField(bks, at, result[k]);
}

bool TUpload::BestKnownMissing(int id, int ub) const {
  const auto found = bksRows.find(id);
  if (found == bksRows.end()) return true;
  const TCSVRow& row = bks.items[found->second];
  int value = 0;
  return row.count <= kResSolution || ReadInteger(row[kResValue], value) != kNumberRead || value != ub;
}

void TUpload::RestoreBestKnown(int row, int id, int g, const TCSVTable& results, int value) {
  // Only into a file that is there: a dataset that never had one has
  // nothing lost.
  if (!upload || !bksRead) return;
  if (results.items[g].count <= kResSolution || !BestKnownMissing(id, value)) return;
  if (verify) {
    if (!engine) engine.reset(new CRCPSP());
    const TVerifyResult verification = VerifyUpperBound(session, *engine, Verification(row, id, g, results, false));
    if (!verification.verified) {
      // The dataset's bound stands as it was recorded; this row only lacks
      // the proof of it (an instance that does not load is only logged).
      if (verification.failed)
        NotApplied(g, results, "its schedule of the recorded upper bound is not kept: " + verification.reason);
      else
        session.LogMessage(kFunction, Format("Schedule of upper bound %d of instance %d not restored: ", value, id) +
                                          verification.reason);
      return;
    }
  }
  RecordBestKnown(id, results.items[g]);
  outcome.restoredSchedules++;
  session.LogMessage(kFunction, Format("Schedule of upper bound %d of instance %d restored from line %d", value, id,
                                       g + 1));
}

void TUpload::Keep(int id, int value, int time, const TCSVRow& result, THistoryCheck check) {
  THistoryRow row;
  row.instance = id;
  row.value = value;
  row.time = time;
  row.check = check;
  for (int k = 1; k < result.count; k++) row.submitted.push_back(result[k]);
  block.rows.push_back(std::move(row));
}

std::string TUpload::ContradictedBoundText(const TInstanceRecord& record, int value) const {
  const TBoundFields lower = record.Bound(kLowerBound);
  if (lower.Computed()) {
    const char* what = lower.reference.Is("Capacity LB") ? "the capacity bound" : "the critical path";
    return Format("\nThe submitted upper bound %d is below %s (%s) %d, a bound every schedule must respect.", value,
                  what, lower.reference.Text(), lower.Value());
  }
  std::string text = Format("\nResults from reference %s should be removed before continue.", lower.reference.Text());
  if (lower.ReferenceNumber() > 0)
    text += Format("\nTake it back with: orvanel withdraw %s %d --reason \"...\"", datasetFile.c_str(),
                   lower.ReferenceNumber());
  return text;
}

std::string TUpload::ContradictingUpperText(const TInstanceRecord& record) const {
  const TBoundFields upper = record.Bound(kUpperBound);
  if (upper.Computed())
    return Format("\nThe upper bound %d (%s) is computed from the instance, not taken from a reference.",
                  upper.Value(), upper.reference.Text());
  if (upper.ReferenceNumber() <= 0) return "";
  return Format("\nThe upper bound %d is from reference %d; if it is wrong, take it back with: orvanel withdraw %s %d "
                "--reason \"...\"",
                upper.Value(), upper.ReferenceNumber(), datasetFile.c_str(), upper.ReferenceNumber());
}

std::string TUpload::SaveHistory() {
  // Blocks of record sets the dataset no longer has (a reset dropped them)
  // go; this run's block takes its number.
  std::set<int> references;
  for (const TRecordSet& set : ReadRecordSets(work)) references.insert(set.number);
  history.KeepReferences(references);
  block.reference = reference;
  history.Put(std::move(block));
  if (WriteHistory(session, historyFile, history)) return "\nHistory saved in " + historyFile;
  // The dataset stands; the audit names the record set the history lacks.
  return SaveFailureText(session, "\nHistory cannot be saved in ", historyFile);
}

void TUpload::ResearchLine(int row, int value) {
  if (!research) return;
  const char* ref1 = TInstanceRecord(work, row).File().Text();
  const int parameter = std::strlen(ref1) >= 3 ? ReadDecimal(ref1 + 3) : 0;
  const char* underscore = std::strchr(ref1, '_');
  const int number = underscore != nullptr ? ReadDecimal(underscore + 1) : 0;
  if (parameter > 0 && number > 0) researchText += Format("  %2d         %2d         %2d\n", parameter, number, value);
}

std::string TUpload::WriteReports() {
  std::string text;
  if (research) {
    researchText += kEquals + "\n";
    research = false;
    if (!WriteTextSafely(session, outcome.researchReport, researchText))
      text += SaveFailureText(session, "\nResearch report cannot be saved in ", outcome.researchReport);
  }
  if (!quarxBlocks.empty()) {
    const std::string name = QuarxReportName(datasetFile);
    if (!AppendTextSafely(session, name, quarxBlocks))
      text += SaveFailureText(session, "\nQUARX report cannot be saved in ", name);
    quarxBlocks.clear();
  }
  return text;
}

bool TUpload::Run(TCSVTable& dataset, const TCSVTable& results, TDatasetLock& lock, bool own) {
  // Results header: the rows before the first result row (more than 3
  // fields); a file without any, or without a result row, is no results
  // file.
  int firstResult = -1;
  for (int g = 0; g < results.count && firstResult < 0; g++)
    if (CSVFieldCount(results, g) > 3) firstResult = g;
  if (firstResult <= 0) {
    lock.Release();
    Show(Format("\nNo results found in %s. Check the format by comparing with other results files.",
                resultsFile.c_str()));
    return false;
  }
  if (extract != nullptr) {
    if (extract->HasInstance()) firstInstance = 0;
  } else {
    for (int r = 0; r < dataset.count && firstInstance < 0; r++)
      if (TInstanceRecord(dataset, r).IsInstance()) firstInstance = r;
  }
  if (firstInstance < 0) {
    lock.Release();
    Show(Format("\nNo set data was found in %s.", datasetFile.c_str()));
    return false;
  }
  // Before any work: rows that share an ID would check one row's schedule
  // against another row's instance; numbers beyond 32 bits would be
  // clamped.
  const std::vector<TDuplicateID> duplicates = extract != nullptr ? extract->Duplicates() : DuplicateIDs(dataset);
  const std::vector<TRowProblem> beyond = extract != nullptr ? extract->Beyond32Bits() : ValuesBeyond32Bits(dataset);
  if (!duplicates.empty() || !beyond.empty()) {
    outcome.invalidData = true;
    std::string text;
    if (!duplicates.empty())
      text += "\nThe dataset " + datasetFile + " gives several instance rows the same ID: " +
              DuplicateIDsText(duplicates) + ".";
    for (const TRowProblem& value : beyond) text += Format("\n%s:%d: ", datasetFile.c_str(), value.line) + value.text;
    outcome.message = text + kInvalidDataText;
    lock.Release();
    Show(outcome.message);
    return false;
  }
  // A history that does not read is never written over: the keeper
  // corrects it first.
  historyFile = HistoryFileName(datasetFile);
  std::string historyRefusal;
  if (ReadHistory(historyFile, history, historyRefusal) == kHistoryRefused) {
    outcome.invalidData = true;
    outcome.message = "\n" + historyRefusal + "\nThe history of the dataset cannot be read: correct it or move it " +
                      "away." + kInvalidDataText;
    lock.Release();
    Show(outcome.message);
    return false;
  }
  leftOut = LeftOutRowsText(extract != nullptr ? extract->LeftOut() : LeftOutRows(dataset));
  if (!leftOut.empty()) leftOut = "\n " + leftOut;

  // A caller's table stays as it was unless the run saves; a table the
  // run read itself is nobody else's, so it is changed where it lies (a
  // copy of a large dataset was a third of the upload's time).
  if (own)
    work.Swap(dataset);
  else
    CopyCSVTable(dataset, work);
  if (upload) {
    outcome.bksFile = BestKnownSolutionsName(datasetFile);
    bksRead = !outcome.bksFile.empty() && LoadCSVPath(session, bks, outcome.bksFile, ";", &bksRefusal);
    if (!outcome.bksFile.empty() && !bksRead) {
      ClearCSVTable(bks);
      for (const char* key : {"# Author(s)", "# Reference", "# Date", "# Hardware / software", "# Stop criteria",
                              "# Submission date"})
        AppendTexts(bks, {key, "check dataset file"});
      AppendTexts(bks, {"ID", "Type", "Value", "Time", "Solution"});
    }
    for (int r = bks.count - 1; r >= 0; r--) bksRows[ReadDecimal(CSVField(bks, r, 0))] = r;
    if (psplib) {
      research = true;
      outcome.researchReport = ResearchReportName(datasetFile, resultsFile);
      std::string set = FileNameOf(datasetFile);
      set = set.substr(0, set.find('.'));
      if (!set.empty() && set[0] == 'J') set[0] = 'j';
      researchText = kEquals + Format("\nInstance Set    :%s\nType            :%s\n", set.c_str(), "sm") + kEquals +
                     Format("\nResearch Report: %s | %s | %s\n", CSVField(results, 0, 1), CSVField(results, 1, 1),
                            CSVField(results, 2, 1)) +
                     kEquals + "\n   Parameter  Instance  Lower Bound\n" + kDashes + "\n";
    }
  }

  // The record set under the next reference number.
  int largest = 0;
  for (int r = 0; r < work.count; r++) {
    const TInstanceRecord record(work, r);
    if (!record.IsInstance()) continue;
    for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
      const int value = record.Bound(kind).ReferenceNumber();
      if (value > largest) largest = value;
    }
  }
  // The instance rows the run does not hold count too.
  if (extract != nullptr && extract->LargestReference() > largest) largest = extract->LargestReference();
  // A withdrawn reference holds no bound, and its number is never given
  // again.
  for (const TRecordSet& set : ReadRecordSets(work))
    if (RecordSetWithdrawn(set) && set.number > largest) largest = set.number;
  reference = largest < 2147483647 ? largest + 1 : largest;
  outcome.reference = reference;
  AppendTexts(work, {"ID", Format("%d", reference).c_str()});
  for (int g = 0; g < firstResult; g++) CopyCSVRow(work, work.count, results.items[g]);

  for (int r = 0; r < work.count; r++) {
    L[r] = U[r] = RL[r] = RU[r] = CP[r] = -1;
  }
  if (extract != nullptr)
    for (int r = 0; r < work.count; r++) {
      const TInstanceRecord record(work, r);
      if (record.IsInstance()) extractRows.emplace(record.ID(), r);
    }

  const int rows = results.count;
  int shown = 0;
  bool stop = false;
  for (int g = 0; g < rows && !stop; g++) {
    if (rows > 99 && static_cast<long long>(g) * 1000 / rows > shown) {
      shown++;
      session.UpdateProgress(shown, Format("Processing line %d of %d", g, rows));
    }
    if (g >= firstResult) stop = !ApplyRow(g, results);
  }

  if (invalid) {
    outcome.invalidData = true;
    std::string& text = outcome.message;
    text.clear();
    for (const std::string& refusal : outcome.refusals) text += "\n" + refusal;
    text += kInvalidDataText + NotAppliedText() + leftOut + WriteReports();
    lock.Release();
    Show(text);
    return false;
  }

  std::string& text = outcome.message;
  if (outcome.newLowerBounds + outcome.newUpperBounds + outcome.newOptima == 0 && outcome.restoredSchedules == 0) {
    text = kNothingChangedText + NotAppliedText() + leftOut;
  } else if (outcome.newLowerBounds + outcome.newUpperBounds + outcome.newOptima == 0) {
    // Only schedules of bounds the dataset already holds: the dataset
    // stays as it is (no empty record set).
    text = kNothingChangedText + RestoredText() + NotAppliedText() + leftOut;
    outcome.bksSaved = SaveTable(session, outcome.bksFile, bks);
    text += outcome.bksSaved ? "\nBKS saved in " + outcome.bksFile
                             : SaveFailureText(session, "\nBKS cannot be saved in ", outcome.bksFile);
  } else {
    text = "\nNew results:";
    if (outcome.newLowerBounds > 0) text += Format("\n %d new lower bounds", outcome.newLowerBounds);
    if (outcome.newUpperBounds > 0) text += Format("\n %d new upper bounds", outcome.newUpperBounds);
    if (outcome.newOptima > 0) text += Format("\n %d new optimal solutions", outcome.newOptima);
    if (outcome.closedAnalysed > 0) text += Format("\n %d previous closed instances analysed", outcome.closedAnalysed);
    if (outcome.newClosed > 0) text += Format("\n %d new closed instances", outcome.newClosed);
    if (outcome.openUpdates > 0)
      text += Format("\n %d open instances updates (upper and lower bounds)", outcome.openUpdates);
    text += RestoredText() + NotAppliedText() + leftOut;
    // The schedules first: a dataset is never saved with upper bounds whose
    // schedules are nowhere.  When the dataset then cannot be saved, the
    // schedules file goes back to what it was.
    std::string bksBefore, bksText, datasetText, afterText;
    const bool bksWanted = upload && !outcome.bksFile.empty();
    bool bksKept = true;  // the schedules file holds what the dataset needs
    if (bksWanted) {
      bksHadFile = ReadBytes(outcome.bksFile, bksBefore);
      // A file that is there but cannot be read is not replaced.
      outcome.bksSaved = bksRefusal.empty() && SaveTable(session, outcome.bksFile, bks);
      bksText = outcome.bksSaved ? "\nBKS saved in " + outcome.bksFile
                : bksRefusal.empty() ? SaveFailureText(session, "\nBKS cannot be saved in ", outcome.bksFile)
                                     : "\nBKS cannot be saved in " + outcome.bksFile + " (" + bksRefusal + ")";
      bksKept = outcome.bksSaved || outcome.newUpperBounds == 0;
    }
    if (bksKept) {
      outcome.datasetSaved = SaveDataset();
      datasetText = outcome.datasetSaved ? "\nResults saved in " + datasetFile
                                         : SaveFailureText(session, "\nResults cannot be saved in ", datasetFile);
      if (!outcome.datasetSaved && outcome.bksSaved) {
        // The schedules of bounds the dataset does not hold would replace
        // those of the bounds it does: the old file comes back.
        const bool restored = bksHadFile ? WriteTextSafely(session, outcome.bksFile, bksBefore)
                                         : std::remove(outcome.bksFile.c_str()) == 0;
        outcome.bksSaved = false;
        afterText = restored ? "\nBKS restored in " + outcome.bksFile
                             : SaveFailureText(session, "\nBKS cannot be restored in ", outcome.bksFile);
      }
    } else {
      datasetText = "\nResults are not saved in " + datasetFile +
                    ": its new upper bounds would have no schedule. Nothing changed.";
      session.savesFailed++;
    }
    // The history last: the dataset is the truth, a crash before this
    // save leaves a record set without its block, which the audit names.
    if (outcome.datasetSaved) afterText += SaveHistory();
    text += datasetText + bksText + afterText;
    // The caller's table follows the file: it takes the saved copy.
    if (outcome.datasetSaved) dataset.Swap(work);
  }
  text += WriteReports();
  lock.Release();  // the boxes below wait for the person, not the other writers
  if (text.size() > 1) session.ShowMessage(kFunction, text);
  if (upload) ReportPerformance(session, L, U, RL, RU, CP);
  return true;
}
}  // namespace

int ResultInstanceID(const TCSVTable& dataset, const char* field, std::string* why) {
  std::string reason;
  int id = 0;
  switch (ReadInteger(field, id)) {
    case kNumberRead:
      if (id > 0) return id;
      reason = Format("ID %d is not an instance number (they start at 1)", id);
      break;
    case kBeyond32Bits:
      reason = Format("ID \"%s\" is beyond 32 bits", field);
      break;
    case kNotANumber: {
      auto singleFile = [&](const TInstanceRecord& record) { return record.IsInstance() && record.SingleFile(); };
      for (int r = 0; r < dataset.count; r++) {
        const TInstanceRecord record(dataset, r);
        if (singleFile(record) && record.File().Is(field)) return record.ID();
      }
      // The same file name in another folder, when only one instance has it.
      const std::string name = FileNameOf(field);
      int found = 0, matches = 0;
      for (int r = 0; r < dataset.count; r++) {
        const TInstanceRecord record(dataset, r);
        if (singleFile(record) && FileNameOf(record.File().Text()) == name) {
          if (matches++ == 0) found = record.ID();
        }
      }
      if (matches == 1) return found;
      reason = matches == 0 ? Format("no instance of the set has the file name %s", name.c_str())
                            : Format("the file name %s is the file of %d instances", name.c_str(), matches);
      break;
    }
  }
  if (why != nullptr) *why = reason;
  return 0;
}

std::string BestKnownSolutionsName(const std::string& datasetFile) {
  const std::size_t at = datasetFile.find(".csv");
  if (at == std::string::npos) return std::string();
  return datasetFile.substr(0, at) + "_BKS.csv" + datasetFile.substr(at + 4);
}

std::string ResearchReportName(const std::string& datasetFile, const std::string& resultsFile) {
  std::string results = FileNameOf(resultsFile);
  return DatasetStem(datasetFile) + "_" + results.substr(0, results.find(".csv")) + "_LB.txt";
}

bool UploadResults(TSession& session, const std::string& datasetFile, const std::string& resultsFile, bool verify,
                   int instance, bool psplibReport, bool quarxReport, TCSVTable* dataset, TCSVTable* results,
                   TUploadOutcome* outcome, TCallerDataset callerDataset, TDatasetExtract* extract) {
  TUploadOutcome local;
  TUploadOutcome& out = outcome != nullptr ? *outcome : local;
  out = TUploadOutcome();
  // The whole run, best-known solutions and reports included, under the
  // dataset's lock.
  TDatasetLock lock(session, datasetFile, TLockMode::kExclusive, kFunction);
  if (!lock.Granted()) {
    out.datasetBusy = true;
    out.message = lock.Refusal();
    return false;
  }
  TCSVTable ownDataset, ownResults;
  struct stat file {};
  // (A pipe or a device is read once, whole.)
  if (dataset == nullptr && instance == kUploadAll && stat(datasetFile.c_str(), &file) == 0 && S_ISREG(file.st_mode)) {
    // An upload into a dataset the caller does not hold goes through the
    // file a slice at a time and holds only the rows the results name: the
    // caller's extract when it still tells the file and was made for these
    // results, else one made here.  (The results are read first, to know
    // what to keep; a file that does not open is named in the same order.)
    const bool resultsRead = results != nullptr || LoadCSVPath(session, ownResults, resultsFile, ";");
    if (results == nullptr) results = &ownResults;
    TDatasetExtract ownExtract;
    if (extract == nullptr || !extract->Serves(datasetFile, *results)) {
      extract = &ownExtract;
      extract->Want(*results);
      std::string refusal;
      if (!extract->Read(session, datasetFile, refusal)) CannotOpen(datasetFile);
    }
    if (!resultsRead) CannotOpen(resultsFile);
    TUpload run(session, datasetFile, resultsFile, verify, instance, psplibReport, quarxReport, out);
    run.extract = extract;
    return run.Run(extract->rows, *results, lock, true);
  }
  TCSVTable* caller = dataset;
  if (dataset == nullptr) {
    ReadOwnTable(session, datasetFile, ownDataset);
    dataset = &ownDataset;
  } else if (DatasetChangedSince(session, datasetFile, *dataset, ownDataset)) {
    dataset = &ownDataset;  // saved by another process since the caller read it
  }
  if (results == nullptr) {
    ReadOwnTable(session, resultsFile, ownResults);
    results = &ownResults;
  }
  bool done;
  {
    TUpload run(session, datasetFile, resultsFile, verify, instance, psplibReport, quarxReport, out);
    const bool own = dataset == &ownDataset || callerDataset == TCallerDataset::kGivenUp;
    done = run.Run(*dataset, *results, lock, own);
  }
  // The caller's table follows the file it was saved to.
  if (caller != nullptr && dataset != caller && out.datasetSaved) caller->Swap(*dataset);
  return done;
}
