// RebuildHistory: history blocks made again from kept results files.
#include "RebuildHistory.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

#include "DatasetLock.h"
#include "HistoryFile.h"
#include "RecordSets.h"
#include "ResultsFile.h"
#include "SafeFile.h"
#include "Session.h"
#include "Upload.h"

namespace {
const char* const kFunction = "RebuildHistory";
const char* const kMatchKeys[] = {"# Author(s)", "# Reference", "# Date"};

// The rows of a results file the upload would read, as history rows.
THistoryBlock ReadBlock(const TCSVTable& dataset, const TCSVTable& results, int& skipped) {
  // The block's reference is not set here; the caller fills it in from the matching record set.
  THistoryBlock block;
  bool header = true;
  for (int g = 0; g < results.count; g++) {
    if (header && CSVFieldCount(results, g) <= 3) continue;
    header = false;
    // Short rows and column headings are passed over without counting as skipped, so the count
    // covers only data rows that could not be used.
    if (CSVFieldCount(results, g) <= 3 || IsColumnHeaderRow(results, g)) continue;
    const TResultType type = ResultTypeOf(CSVField(results, g, kResType));
    const int id = ResultInstanceID(dataset, CSVField(results, g, kResID));
    const TResultValue value = ReadResultValue(CSVField(results, g, kResValue));
    int time = 0;
    const char* timeText = CSVField(results, g, kResTime);
    // A minus sign anywhere in the text rejects the time, even "-0".
    const bool timeRead = ReadTime(timeText, time) == kNumberRead && std::strchr(timeText, '-') == nullptr;
    // A fraction is accepted for lower bounds only. The INT_MAX test keeps the + 1 below from
    // overflowing.
    if (type == kTypeUnknown || id < 1 || value.read != kNumberRead || value.negative || !timeRead ||
        (value.fractional && type != kTypeLowerBound) || (value.nearNext && value.whole == INT_MAX)) {
      skipped++;
      continue;
    }
    THistoryRow row;
    row.instance = id;
    // For a lower bound with whole 61 and a fraction, nearNext gives 62; without nearNext the
    // fraction is dropped and 61 is kept.
    row.value = value.whole + (value.fractional && value.nearNext ? 1 : 0);
    row.time = time;
    row.check = type == kTypeLowerBound ? kCheckNone : kCheckUnverified;
    // Field 0 is left out, so submitted[0] is field 1, the text InstanceHistory.cpp prints as the
    // row's type.
    for (int k = 1; k < results.items[g].count; k++) row.submitted.push_back(CSVField(results, g, k));
    block.rows.push_back(row);
  }
  return block;
}

// A key missing on either side counts as a mismatch, so two absent dates do not make a match.
bool Matches(const TRecordSet& set, const TCSVTable& results) {
  for (const char* key : kMatchKeys) {
    std::string value;
    bool found = false;
    // Only the leading rows of at most three fields are searched, and the first row with the key
    // decides.
    for (int g = 0; g < results.count && CSVFieldCount(results, g) <= 3 && !found; g++)
      if (CSVFieldCount(results, g) >= 2 && std::strcmp(CSVField(results, g, 0), key) == 0) {
        value = HeaderRowValue(results, g);
        found = true;
      }
    const std::string* mine = set.Field(key);
    if (!found || mine == nullptr || *mine != value) return false;
  }
  return true;
}
}  // namespace

TRebuildOutcome RebuildHistory(TSession& session, const std::string& datasetFile,
                               const std::vector<std::string>& resultsFiles) {
  TRebuildOutcome outcome;
  std::string& text = outcome.message;
  // The lock is taken before the dataset is read and kept until the history is written, so that no
  // other holder of the lock can change either in between.
  TDatasetLock lock(session, datasetFile, TLockMode::kExclusive, kFunction);
  if (!lock.Granted()) {
    outcome.refused = true;
    outcome.message = lock.Refusal();
    return outcome;
  }
  TCSVTable dataset;
  TRowSplit split;
  const std::string historyFile = HistoryFileName(datasetFile);
  TResultHistory history;
  std::string why;
  if (ReadDatasetPath(session, datasetFile, dataset, split) != kFileAccepted) {
    outcome.refused = true;
    text = "\nThe dataset " + datasetFile + " cannot be read. Nothing changed.";
  } else if (ReadHistory(historyFile, history, why) == kHistoryRefused) {
    outcome.refused = true;
    text = "\n" + why + "\nThe history of the dataset cannot be read: correct it or move it away. Nothing changed.";
  }
  if (outcome.refused) {
    ClearCSVTable(dataset);
    // Released first, so that the dataset is not locked while the message is shown.
    lock.Release();
    session.ShowMessage(kFunction, text);
    return outcome;
  }
  const std::vector<TRecordSet> sets = ReadRecordSets(dataset);
  // references holds the number of every record set in the dataset, for KeepReferences; taken
  // holds those already matched by a file of this call.
  std::set<int> references, taken;
  for (const TRecordSet& set : sets) references.insert(set.number);
  for (const std::string& name : resultsFiles) {
    TCSVTable results;
    std::string refusal;
    // An unreadable file is noted and the remaining files are still processed.
    if (!LoadCSVPath(session, results, name, ";", &refusal)) {
      outcome.notes.push_back(name + ": cannot be read" + (refusal.empty() ? "" : " (" + refusal + ")"));
      continue;
    }
    const TRecordSet* match = nullptr;
    // The first record set not yet taken wins. If sets 4 and 7 have equal header rows, the first
    // such file goes to 4 and the second to 7, which is why the order of the files matters.
    for (const TRecordSet& set : sets)
      if (match == nullptr && taken.count(set.number) == 0 && Matches(set, results)) match = &set;
    if (match == nullptr) {
      outcome.notes.push_back(name + ": its header rows (authors, reference, date) match no record set");
    } else if (history.Block(match->number) != nullptr) {
      // A set that has its block already is taken too, so that the next file with the same header
      // rows moves on to the next equal set.
      taken.insert(match->number);
      outcome.notes.push_back(name + ": reference " + std::to_string(match->number) + " has its history already");
    } else {
      taken.insert(match->number);
      int skipped = 0;
      THistoryBlock block = ReadBlock(dataset, results, skipped);
      block.reference = match->number;
      // Rows are counted here and in the message before the block is moved into the history. A
      // block whose rows were all skipped is still added and counted.
      outcome.rowsKept += static_cast<int>(block.rows.size());
      outcome.blocksAdded++;
      text += "\n" + name + ": reference " + std::to_string(match->number) + ", " + std::to_string(block.rows.size()) +
              " rows" +
              (skipped > 0 ? ", " + std::to_string(skipped) + " rows the upload would not read left out" : "");
      history.Put(std::move(block));
    }
  }
  for (const std::string& note : outcome.notes) text += "\n" + note;
  // The history file is written once, after all files, and not at all when no block was added. If
  // writing fails, blocksAdded and rowsKept keep their counts, so saved alone tells whether the
  // blocks reached the file.
  if (outcome.blocksAdded > 0) {
    history.KeepReferences(references);
    outcome.saved = WriteHistory(session, historyFile, history);
    text += outcome.saved ? "\nHistory saved in " + historyFile
                          : SaveFailureText(session, "\nHistory cannot be saved in ", historyFile);
  } else {
    text += "\nNothing changed.";
  }
  lock.Release();
  session.ShowMessage(kFunction, text);
  return outcome;
}
