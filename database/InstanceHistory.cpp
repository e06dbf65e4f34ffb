// The bounds of one instance over its history, as text and JSON.
#include "InstanceHistory.h"

#include <map>

#include "DatasetExport.h"
#include "RecordSets.h"
#include "Withdraw.h"

namespace {
// Indexed by TBoundKind, so the order here must follow the enumerators. These are the keys of
// "now" only; "stands_as" uses the words of BoundKindName instead.
const char* const kJsonKinds[kBoundKinds] = {"lower_bound", "upper_bound", "optimum"};

void JsonText(std::string& out, const std::string& text) { AppendJsonString(out, text.c_str()); }
}  // namespace

// The row is looked up by ID in the dataset, then the history file beside it is read and its
// blocks are joined to the record sets by reference number. On false, history is left partly
// filled: an unknown ID leaves only dataset and instance set, a refused history also file and now.
// Both writers below work from the filled structure alone.
bool ReadInstanceHistory(const TCSVTable& dataset, const std::string& datasetFile, int instance,
                         TInstanceHistory& history, std::string& why) {
  history = TInstanceHistory();
  history.dataset = datasetFile;
  history.instance = instance;
  int row = -1;
  // The search ends at the first match, so if an ID occurs twice the earlier row is the one
  // reported.
  for (int r = 0; r < dataset.count && row < 0; r++) {
    const TInstanceRecord record(dataset, r);
    if (record.IsInstance() && record.ID() == instance) row = r;
  }
  if (row < 0) {
    why = "instance " + std::to_string(instance) + " is not in " + datasetFile;
    return false;
  }
  const TInstanceRecord record(dataset, row);
  history.file = record.File().Text();
  for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) history.now[kind] = record.Bound(kind).Copy();

  history.historyFile = HistoryFileName(datasetFile);
  TResultHistory file;
  const THistoryRead read = ReadHistory(history.historyFile, file, why);
  if (read == kHistoryRefused) return false;
  // A history that is neither read nor refused is no error: the entries stay empty and the writers
  // say that there is no history.
  history.historyThere = read == kHistoryRead;
  std::map<int, const TRecordSet*> sets;
  // The map holds pointers into this vector, so it must outlive the loops below and must not grow
  // while they run.
  const std::vector<TRecordSet> all = ReadRecordSets(dataset);
  for (const TRecordSet& set : all) {
    sets[set.number] = &set;
    // A withdrawn set without a block is not listed, since it no longer supports a bound.
    if (!RecordSetWithdrawn(set) && file.Block(set.number) == nullptr) history.withoutBlock.push_back(set.number);
  }
  for (const THistoryBlock& block : file.blocks) {
    const auto set = sets.find(block.reference);
    for (const THistoryRow& row : block.rows) {
      // One block can give several entries, for instance when the same upload held a lower and an
      // upper bound for this instance.
      if (row.instance != instance) continue;
      TInstanceHistoryEntry entry;
      entry.reference = block.reference;
      entry.row = row;
      // A block whose reference has no record set still gives an entry, with empty texts and
      // withdrawn false.
      if (set != sets.end()) {
        entry.withdrawn = RecordSetWithdrawn(*set->second);
        entry.authors = set->second->FieldOr(kRecordAuthorKey, "");
        entry.source = set->second->FieldOr(kRecordReferenceKey, "");
        entry.date = set->second->FieldOr(kRecordDateKey, "");
        entry.withdrawal = set->second->FieldOr(kRecordWithdrawnKey, "");
      }
      for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
        const TBound& now = history.now[kind];
        // The numbers are compared as text: value 79, reference 1 and time 5 stand only against a
        // bound stored as "79", "1" and "5". A bound written another way, such as "079", matches
        // no row.
        entry.stands[kind] = row.Gives(kind) && !entry.withdrawn && now.reference == std::to_string(block.reference) &&
                             now.value == std::to_string(row.value) && now.time == std::to_string(row.time);
      }
      history.entries.push_back(entry);
    }
  }
  // Only the first of equal rows stands: the one the upload kept.
  for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
    bool seen = false;
    for (TInstanceHistoryEntry& entry : history.entries) {
      // The test comes before seen is updated, otherwise the first match would clear itself. If
      // entries 0 and 2 both match, 0 sets seen and 2 is cleared.
      if (entry.stands[kind] && seen) entry.stands[kind] = false;
      seen = seen || entry.stands[kind];
    }
  }
  // Success leaves why empty, whatever the reading of the history put there.
  why.clear();
  return true;
}

std::string InstanceHistoryText(const TInstanceHistory& history) {
  std::string text = "Instance " + std::to_string(history.instance) + " (" + history.file + ") of " + history.dataset +
                     ": " + std::to_string(history.entries.size()) + " bounds recorded\n";
  for (const TInstanceHistoryEntry& entry : history.entries) {
    const THistoryRow& row = entry.row;
    text += "  reference " + std::to_string(entry.reference) + "  " + (row.submitted.empty() ? "" : row.submitted[0]) +
            " " + std::to_string(row.value) + "  time " + std::to_string(row.time);
    // The check word appears here only for rows that give an upper bound, while the JSON writes it
    // for every row.
    if (row.Gives(kUpperBound)) text += std::string("  ") + HistoryCheckWord(row.check);
    text += "  | " + entry.authors + " | " + entry.source + " | " + entry.date;
    if (entry.withdrawn) text += "  | WITHDRAWN " + entry.withdrawal;
    std::string stands;
    for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum})
      if (entry.stands[kind]) stands += std::string(stands.empty() ? "" : ", ") + BoundKindName(kind);
    if (!stands.empty()) text += "  <- stands as " + stands;
    text += "\n";
  }
  text += "now:";
  for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
    const TBound& now = history.now[kind];
    text += std::string(" ") + BoundKindName(kind) + " ";
    // An empty value and "0" both mean that the dataset holds no such bound. A bound of 79 from
    // reference 1 at time 5 is written as "79 (reference 1, time 5)".
    text += now.value.empty() || now.value == "0"
                ? "none"
                : now.value + " (reference " + now.reference + ", time " + now.time + ")";
    // The optimum must stay last in the list above, because it is what ends the line.
    text += kind == kOptimum ? "\n" : ";";
  }
  // Without a history file the single sentence covers all record sets, so their numbers are not
  // listed as well. The JSON writes the list in both cases.
  if (!history.historyThere)
    text += "no history file (" + history.historyFile +
            "): the dataset was written before the history was kept, no earlier value recorded\n";
  else if (!history.withoutBlock.empty()) {
    text += "record sets without history (no earlier value recorded):";
    for (int reference : history.withoutBlock) text += " " + std::to_string(reference);
    text += "\n";
  }
  return text;
}

std::string InstanceHistoryJson(const TInstanceHistory& history) {
  std::string out = "{\"dataset\": ";
  JsonText(out, history.dataset);
  out += ", \"instance\": " + std::to_string(history.instance) + ", \"file\": ";
  JsonText(out, history.file);
  out += ", \"history_file\": ";
  if (history.historyThere)
    JsonText(out, history.historyFile);
  else
    out += "null";
  out += ",\n \"bounds\": [";
  for (std::size_t i = 0; i < history.entries.size(); i++) {
    const TInstanceHistoryEntry& entry = history.entries[i];
    const THistoryRow& row = entry.row;
    // The separator goes before each entry but the first, so the array never ends in a comma.
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"reference\": " + std::to_string(entry.reference) + ", \"type\": ";
    JsonText(out, row.submitted.empty() ? "" : row.submitted[0]);
    out += ", \"value\": " + std::to_string(row.value) + ", \"time\": " + std::to_string(row.time) + ", \"check\": \"" +
           HistoryCheckWord(row.check) + "\", \"withdrawn\": " + (entry.withdrawn ? "true" : "false") +
           ", \"authors\": ";
    JsonText(out, entry.authors);
    out += ", \"source\": ";
    JsonText(out, entry.source);
    out += ", \"date\": ";
    JsonText(out, entry.date);
    out += ", \"stands_as\": [";
    bool first = true;
    for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum})
      if (entry.stands[kind]) {
        out += std::string(first ? "\"" : ", \"") + BoundKindName(kind) + "\"";
        first = false;
      }
    out += "]}";
  }
  out += "],\n \"now\": {";
  for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
    const TBound& now = history.now[kind];
    // The lower bound must come first in the loop, as it alone goes without a leading comma.
    out += std::string(kind == kLowerBound ? "" : ", ") + "\"" + kJsonKinds[kind] + "\": ";
    std::string value, time;
    // The value is written without quotes, so text that NumberText cannot turn into a number makes
    // the whole bound null. The continue also skips the closing brace, which belongs only to a
    // bound written as an object.
    if (now.value.empty() || now.value == "0" || !NumberText(now.value.c_str(), value)) {
      out += "null";
      continue;
    }
    // An unreadable time costs only the time: the bound is still written, with "time": null.
    if (!NumberText(now.time.c_str(), time)) time = "null";
    out += "{\"value\": " + value + ", \"reference\": ";
    // The reference is a string here but a number in "bounds", so a reader joining the two has to
    // convert one of them.
    JsonText(out, now.reference);
    out += ", \"time\": " + time + "}";
  }
  out += "},\n \"record_sets_without_history\": [";
  for (std::size_t i = 0; i < history.withoutBlock.size(); i++)
    out += (i > 0 ? ", " : "") + std::to_string(history.withoutBlock[i]);
  out += "]}\n";
  return out;
}
