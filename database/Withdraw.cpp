// WithdrawReference: a reference taken back, its instances given the bounds
// the history holds without it.
#include "Withdraw.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "DatasetLock.h"
#include "DerivedColumns.h"
#include "HistoryFile.h"
#include "InstanceFiles.h"
#include "RecordSets.h"
#include "SafeFile.h"
#include "Session.h"
#include "Upload.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"

namespace {
const char* const kFunction = "WithdrawReference";

std::string Number(int n) { return std::to_string(n); }

// to: a copy of from with row insert put before row insertAt (-1: none)
// and row skip left out (-1: none).
void CopyTableChanged(const TCSVTable& from, int insertAt, const std::vector<std::string>& insert, int skip,
                      TCSVTable& to) {
  // The loop below runs one step past the last row so that insertAt == from.count appends the new
  // row. With insertAt and skip both 7, the new row takes the place of the old row 7; with
  // insertAt at from.count and skip -1, nothing is lost and the table grows by one.
  ClearCSVTable(to);
  to.SetCapacity(from.count + 2);
  for (int r = 0; r <= from.count; r++) {
    if (r == insertAt) {
      const int row = to.count;
      to[row];
      for (const std::string& field : insert)
        if (!field.empty()) AddCSVField(to, row, field.c_str());
    }
    if (r == from.count || r == skip) continue;
    CopyCSVRow(to, to.count, from.items[r]);
  }
}

// The reason is stored as one field of a ";" separated row, so a separator or line break inside it
// would split the field or the row: "late;bad\nrun" becomes "late,bad run".
std::string Flat(const std::string& text) {
  std::string flat = text;
  for (char& c : flat)
    if (c == ';')
      c = ',';
    else if (c == '\n' || c == '\r' || c == '\t')
      c = ' ';
  return flat;
}

std::string BoundText(const TBound& bound) {
  if (bound.value.empty() || bound.value == "0") return "none";
  return bound.value + " (" + bound.reference + ")";
}

// One candidate value of the history: its row and its record set.
struct TCandidate {
  // Points into the blocks of the history, so a candidate may be used only while those blocks are
  // neither rebuilt nor trimmed; Run trims them after the last Rebound.
  const THistoryRow* row;
  int reference;
  int order;
};

// One withdrawal, used for a single Run: it reads the tables, lets Rebound change them in memory
// row by row, and writes files only after every row is done. It keeps references to the caller's
// arguments, which must outlive it, and reports through outcome.
class TWithdrawal {
 public:
  TWithdrawal(TSession& session, const std::string& datasetFile, int reference, const TWithdrawOptions& options,
              TWithdrawOutcome& outcome)
      : session(session), datasetFile(datasetFile), reference(reference), options(options), outcome(outcome) {}
  bool Run(const std::string& reason, TDatasetLock& lock);

 private:
  TSession& session;
  const std::string& datasetFile;
  const int reference;
  const TWithdrawOptions& options;
  TWithdrawOutcome& outcome;
  TCSVTable work, bks;
  TResultHistory history;
  std::string historyFile;
  bool historyThere = false;
  bool bksRead = false;  // a best-known-solutions file is there and read
  std::string bksFile;
  // Leaves out the reference being withdrawn as well as those withdrawn earlier, so neither can
  // supply a replacement bound.
  std::set<int> standing;  // record sets that stay
  bool historyIncomplete = false;
  // Created by the first row that needs it and loaded anew for each later one.
  std::unique_ptr<CRCPSP> engine;
  std::vector<std::string> notes;

  // Answers false so that Run can return the call directly. It is used only before the first
  // Rebound, while no table has been changed.
  bool Refuse(const std::string& text) {
    outcome.refused = true;
    outcome.message = text + "\nNothing changed.";
    return false;
  }
  // The history rows of instance id that give kind, from standing record
  // sets, in upload order.
  std::vector<TCandidate> Candidates(int id, TBoundKind kind) const;
  void Rebound(int row);
  // The bks row of instance id (-1 when none).
  int BestKnownRow(int id) const;
};

std::vector<TCandidate> TWithdrawal::Candidates(int id, TBoundKind kind) const {
  std::vector<TCandidate> found;
  for (const THistoryBlock& block : history.blocks) {
    if (standing.count(block.reference) == 0) continue;
    for (const THistoryRow& row : block.rows)
      if (row.instance == id && row.Gives(kind))
        found.push_back(TCandidate{&row, block.reference, static_cast<int>(found.size())});
  }
  return found;
}

// Rows with fewer than four fields are passed over, and the first row that matches the ID is
// taken.
int TWithdrawal::BestKnownRow(int id) const {
  for (int r = 0; r < bks.count; r++)
    if (ReadDecimal(CSVField(bks, r, 0)) == id && CSVFieldCount(bks, r) >= 4) return r;
  return -1;
}

// Replaces the bounds of one instance row that are credited to the withdrawn reference and leaves
// the other kinds alone. The computed bounds come first, as the fallback that a recorded value has
// to beat; then each held kind picks from Candidates, and a changed upper bound also updates the
// best-known-solutions table.
void TWithdrawal::Rebound(int row) {
  TInstanceRecord record(work, row);
  const int id = record.ID();
  bool held[kBoundKinds] = {};
  bool any = false;
  for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
    held[kind] = record.Bound(kind).ReferenceNumber() == reference;
    any = any || held[kind];
  }
  // Leaves before the instance is loaded, so rows the reference does not hold cost no file access.
  if (!any) return;

  // The bounds the tool computes for the instance, as the reset writes them.
  if (!engine) engine.reset(new CRCPSP());
  bool loaded = false;
  std::string path;
  LoadInstance(session, datasetFile, *engine, row, nullptr, &path, &work, &loaded);
  TBound lower, upper;
  if (loaded) {
    const TDerivedColumns d = ComputeDerivedColumns(*engine, session.simplifyNetwork);
    lower = TBound{Number(d.lowerBound), d.lowerRef, "0"};
    upper = TBound{Number(d.upperBound), d.upperRef, "0"};
  } else {
    // Without the instance the row's own columns stand in, and the max keeps a negative column
    // value from becoming a bound.
    lower = TBound{Number(std::max(0, record.CriticalPath().Integer())), "CPM", "0"};
    upper = TBound{Number(std::max(0, record.SumPT().Integer())), "Sum PT", "0"};
    notes.push_back("instance " + Number(id) + " did not load (" + path +
                    "): its computed bounds are taken from its CPM and Sum PT columns");
  }
  bool fellBack = false;
  bool changed = false;
  // Writes a bound only when it differs from the present one, so a row that ends with the same
  // value, reference and time is neither listed nor counted. The old bound is copied out before
  // SetBound so that the change can name both.
  auto put = [&](TBoundKind kind, const TBound& after) {
    const TBound before = record.Bound(kind).Copy();
    if (before == after) return;
    record.SetBound(kind, after);
    outcome.changes.push_back(TBoundChange{id, kind, before, after});
    changed = true;
  };
  auto fromRow = [](const TCandidate& c) {
    return TBound{Number(c.row->value), Number(c.reference), Number(c.row->time)};
  };

  if (held[kLowerBound]) {
    TBound best = lower;
    int value = ReadDecimal(lower.value.c_str());
    // Strictly greater: a tie with the computed bound keeps the computed one, and among equal
    // recorded values the earliest stays. With 40 computed and 38, 42, 42 recorded, the first 42
    // is taken.
    for (const TCandidate& c : Candidates(id, kLowerBound))
      if (c.row->value > value) {
        value = c.row->value;
        best = fromRow(c);
      }
    fellBack = fellBack || best == lower;
    put(kLowerBound, best);
  }
  if (held[kUpperBound]) {
    std::vector<TCandidate> candidates = Candidates(id, kUpperBound);
    // Smallest value first; the stable sort leaves equal values in upload order, so the earliest
    // is tried first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.row->value < b.row->value; });
    const int computed = ReadDecimal(upper.value.c_str());
    const TCandidate* taken = nullptr;
    for (const TCandidate& c : candidates) {
      // In ascending order nothing after this point can beat the computed bound. With 50 computed
      // and 45, 47, 52 recorded, a refused 45 leads to 47, and if that is refused too, 52 ends the
      // search and 50 is used. A computed value of 0 sets no limit.
      if (computed > 0 && c.row->value >= computed) break;
      if (c.row->check != kCheckVerified && options.verify) {
        // Verified now: a schedule that was never checked is not made the
        // best on trust.
        TCSVTable one;
        // Rebuilds a results row from the history: the ID as field 0, then the submitted fields,
        // so that the verifier finds the value in field 2 and the makespan in the last field.
        AddCSVField(one, 0, Number(id).c_str());
        for (const std::string& field : c.row->submitted) AddCSVField(one, 0, field.c_str());
        TVerifyOptions verify;
        verify.datasetFile = datasetFile;
        verify.dataset = &work;
        verify.datasetRow = row;
        verify.instanceID = id;
        verify.results = &one;
        verify.resultsRow = 0;
        // Loads the instance into the same engine again; lower and upper already hold their
        // figures as text and do not depend on it. An instance that cannot be loaded fails here,
        // so its unverified schedules are refused.
        const TVerifyResult result = VerifyUpperBound(session, *engine, verify);
        if (!result.verified) {
          outcome.refusedSchedules.push_back("instance " + Number(id) + ": upper bound " + Number(c.row->value) +
                                             " of reference " + Number(c.reference) + ": " + result.reason);
          continue;
        }
        // Candidates is const and hands out const pointers, but history itself is not const, so
        // the write is valid. The mark reaches the file only when Run gets as far as WriteHistory.
        const_cast<THistoryRow*>(c.row)->check = kCheckVerified;  // the history says so from now on
      }
      taken = &c;
      break;
    }
    const TBound best = taken != nullptr ? fromRow(*taken) : upper;
    fellBack = fellBack || taken == nullptr;
    // Has to be worked out before put, after which the record equals best in either case.
    const bool upperChanged = !(record.Bound(kUpperBound).Copy() == best);
    put(kUpperBound, best);
    if (upperChanged && bksRead) {
      const int at = BestKnownRow(id);
      // A replacement that has a schedule takes over the instance's row, or is appended when there
      // is none. A computed bound, or a recorded value without a schedule, removes the row, since
      // that row would no longer belong to the bound in the dataset.
      if (taken != nullptr && taken->row->HasSchedule()) {
        std::vector<std::string> fields{Number(id)};
        fields.insert(fields.end(), taken->row->submitted.begin(), taken->row->submitted.end());
        TCSVTable copy;
        CopyTableChanged(bks, at >= 0 ? at : bks.count, fields, at, copy);
        ClearCSVTable(bks);
        bks.Swap(copy);
      } else if (at >= 0) {
        TCSVTable copy;
        CopyTableChanged(bks, -1, {}, at, copy);
        ClearCSVTable(bks);
        bks.Swap(copy);
      }
    }
  }
  if (held[kOptimum]) {
    const std::vector<TCandidate> candidates = Candidates(id, kOptimum);
    // Takes the first candidate in upload order, without comparing or verifying; with none left
    // the optimum becomes "0", which BoundText prints as "none".
    put(kOptimum, candidates.empty() ? TBound{"0", "0", "0"} : fromRow(candidates.front()));
  }
  // Counts the instance once, even when several of its bounds changed.
  if (changed) outcome.instancesChanged++;
  if (fellBack && historyIncomplete) outcome.noEarlierValue.push_back(id);
}

// Does all checks that can refuse first, then rebounds every instance in memory, builds the
// message, and last writes the files. False means either a refusal or a failed save;
// outcome.refused and the saved flags tell which.
bool TWithdrawal::Run(const std::string& reason, TDatasetLock& lock) {
  TRowSplit split;
  if (ReadDatasetPath(session, datasetFile, work, split) != kFileAccepted)
    return Refuse("\nThe dataset " + datasetFile + " cannot be read" +
                  (split.refusal.empty() ? std::string() : ": " + split.refusal) + ".");
  const std::vector<TRecordSet> sets = ReadRecordSets(work);
  const TRecordSet* set = nullptr;
  for (const TRecordSet& s : sets)
    if (s.number == reference) set = &s;
  if (set == nullptr)
    return Refuse("\nReference " + Number(reference) + " is not a record set of " + datasetFile + ".");
  if (RecordSetWithdrawn(*set))
    return Refuse("\nReference " + Number(reference) + " was withdrawn already (" + *set->Field(kRecordWithdrawnKey) +
                  ").");
  // Flat turns tabs and line breaks into blanks, so a reason made only of those counts as empty
  // too.
  if (Flat(reason).find_first_not_of(' ') == std::string::npos) return Refuse("\nA withdrawal needs its reason.");
  historyFile = HistoryFileName(datasetFile);
  std::string why;
  const THistoryRead read = ReadHistory(historyFile, history, why);
  if (read == kHistoryRefused)
    return Refuse("\n" + why + "\nThe history of the dataset cannot be read: correct it or move it away.");
  // A history that is neither refused nor read does not stop the withdrawal; there is then no
  // history to write back at the end.
  historyThere = read == kHistoryRead;
  for (const TRecordSet& s : sets)
    if (s.number != reference && !RecordSetWithdrawn(s)) {
      standing.insert(s.number);
      historyIncomplete = historyIncomplete || history.Block(s.number) == nullptr;
    }
  bksFile = BestKnownSolutionsName(datasetFile);
  std::string bksRefusal;
  // When no file is named or it does not load, bksRead stays false and the withdrawal goes on
  // without writing that file.
  bksRead = !bksFile.empty() && LoadCSVPath(session, bks, bksFile, ";", &bksRefusal);

  int rows = 0;
  for (int r = 0; r < work.count; r++)
    if (TInstanceRecord(work, r).IsInstance()) {
      Rebound(r);
      if (++rows % 16 == 0) session.ReportProgress("Withdrawing", rows);
    }

  // The record set stays under its number and says when and why.
  int end = set->row + 1;
  // Moves end past the header rows that belong to this record set, so the withdrawn row goes in as
  // the last of them. With the set at row 4, its other header rows at 5 and 6 and the next set at
  // 7, end becomes 7.
  int number = 0;
  while (end < work.count && IsHeaderRow(work, end) && !IsRecordSetRow(work, end, number)) end++;
  // An alias of the outcome's message: text appended from here on reaches the caller on each of
  // the returns below.
  std::string& text = outcome.message;
  text = Format("\nReference %d withdrawn%s: %d instances changed", reference,
                options.dryRun ? " (dry run, nothing written)" : "", outcome.instancesChanged);
  for (const TBoundChange& c : outcome.changes)
    text += Format("\n instance %d: %s ", c.instance, BoundKindName(c.kind)) + BoundText(c.before) + " -> " +
            BoundText(c.after);
  if (!outcome.noEarlierValue.empty()) {
    text += Format(
        "\n %d instances took a computed bound, no earlier value recorded (upload the older results "
        "again, or rebuild the history): ",
        static_cast<int>(outcome.noEarlierValue.size()));
    for (std::size_t i = 0; i < outcome.noEarlierValue.size(); i++)
      text += (i > 0 ? ", " : "") + Number(outcome.noEarlierValue[i]);
  }
  for (const std::string& refused : outcome.refusedSchedules) text += "\n schedule refused: " + refused;
  for (const std::string& note : notes) text += "\n " + note;
  // Up to here only the tables in memory have changed, so a dry run reports the same changes as a
  // real one and leaves the files alone.
  if (options.dryRun) return true;

  {
    TCSVTable copy;
    // Inserted only now because it moves the later rows down by one, while Rebound and set->row
    // count on the row numbers as read.
    CopyTableChanged(work, end, {kRecordWithdrawnKey, session.RecordTimeText(), Flat(reason)}, -1, copy);
    ClearCSVTable(work);
    work.Swap(copy);
  }
  // The same order as the upload's: schedules, dataset, history; the
  // dataset is the truth.
  std::string bksBefore;
  bool bksWritten = false;
  const bool bksChanged = bksRead && std::any_of(outcome.changes.begin(), outcome.changes.end(),
                                                 [](const TBoundChange& c) { return c.kind == kUpperBound; });
  if (bksChanged) {
    // Keeps the file's old bytes before it is replaced, so that they can be put back if the
    // dataset cannot be saved.
    std::FILE* old = std::fopen(bksFile.c_str(), "rb");
    if (old != nullptr) {
      char buffer[1 << 15];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, old)) > 0) bksBefore.append(buffer, n);
      std::fclose(old);
    }
    outcome.bksSaved = WriteFileSafely(session, bksFile, [&](FILE* file) { return SaveCSVFile(session, bks, file); });
    // The dataset has not been written yet at this point, so stopping here leaves both files as
    // they were.
    if (!outcome.bksSaved) {
      text += SaveFailureText(session, "\nBKS cannot be saved in ", bksFile) + "\nNothing changed.";
      return false;
    }
    bksWritten = true;
    text += "\nBKS saved in " + bksFile;
  }
  outcome.datasetSaved =
      WriteFileSafely(session, datasetFile, [&](FILE* file) { return SaveCSVFile(session, work, file); });
  if (!outcome.datasetSaved) {
    text += SaveFailureText(session, "\nResults cannot be saved in ", datasetFile);
    if (bksWritten)
      text += WriteTextSafely(session, bksFile, bksBefore)
                  ? "\nBKS restored in " + bksFile
                  : SaveFailureText(session, "\nBKS cannot be restored in ", bksFile);
    return false;
  }
  text += "\nResults saved in " + datasetFile;
  if (historyThere) {
    std::set<int> references(standing);
    references.insert(reference);
    // Adds the sets withdrawn earlier, so the numbers passed to KeepReferences cover every record
    // set of the dataset and not only the standing ones.
    for (const TRecordSet& s : sets) references.insert(s.number);
    history.KeepReferences(references);
    outcome.historySaved = WriteHistory(session, historyFile, history);
    text += outcome.historySaved ? "\nHistory saved in " + historyFile
                                 : SaveFailureText(session, "\nHistory cannot be saved in ", historyFile);
    // The dataset and any changed schedules are already saved and are not rolled back;
    // datasetSaved true with historySaved false shows this state.
    if (!outcome.historySaved) return false;
  }
  lock.Release();
  return true;
}
}  // namespace

const char* BoundKindName(TBoundKind kind) {
  return kind == kLowerBound ? "lower bound" : kind == kUpperBound ? "upper bound" : "optimum";
}

TWithdrawOutcome WithdrawReference(TSession& session, const std::string& datasetFile, int reference,
                                   const std::string& reason, const TWithdrawOptions& options) {
  TWithdrawOutcome outcome;
  {
    // The inner block ends the lock's life before the message is shown, so a dialog left open does
    // not keep the dataset locked. A dry run writes nothing and asks only for a shared lock.
    TDatasetLock lock(session, datasetFile, options.dryRun ? TLockMode::kShared : TLockMode::kExclusive, kFunction);
    if (!lock.Granted()) {
      outcome.refused = true;
      outcome.datasetBusy = true;
      outcome.message = lock.Refusal();
      return outcome;  // the lock showed its message
    }
    TWithdrawal run(session, datasetFile, reference, options, outcome);
    // The answer of Run is dropped because outcome already carries the refusal, the saved flags
    // and the message.
    run.Run(reason, lock);
  }
  if (options.show) session.ShowMessage(kFunction, outcome.message);
  return outcome;
}
