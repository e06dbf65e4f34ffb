// Every bound ever recorded for one instance: the rows of the history
// (HistoryFile.h) oldest first, each with its record set's authors,
// reference and date, whether that record set is withdrawn, and which of
// the dataset's bounds it is now; then the bounds the dataset holds.
//
// InstanceHistoryText writes one line per row, then "now:" with the
// dataset's bounds; a dataset without history, or record sets without a
// block, are said ("no earlier value recorded").  InstanceHistoryJson
// writes the same as one JSON object:
//   {"dataset": D, "instance": 3, "file": F, "history_file": H or null,
//    "bounds": [{"reference": 1, "type": "heuristic", "value": 79,
//                "time": 5, "check": "verified", "withdrawn": false,
//                "authors": A, "source": R, "date": Y,
//                "stands_as": ["upper bound"]}, ...],
//    "now": {"lower_bound": {"value": 62, "reference": "3", "time": 9}, ...},
//    "record_sets_without_history": [2, ...]}
// No wx; shows nothing.
#ifndef ORVANEL_INSTANCEHISTORY_H
#define ORVANEL_INSTANCEHISTORY_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "DatasetFile.h"
#include "HistoryFile.h"

struct TInstanceHistoryEntry {
  int reference = 0;
  THistoryRow row;
  bool withdrawn = false;
  std::string authors, source, date, withdrawal;  // of the record set
  bool stands[kBoundKinds] = {};                  // the dataset's bound of that kind
};

struct TInstanceHistory {
  std::string dataset;
  int instance = 0;
  std::string file;  // Ref1
  bool historyThere = false;
  std::string historyFile;
  std::vector<TInstanceHistoryEntry> entries;  // oldest first
  TBound now[kBoundKinds];
  std::vector<int> withoutBlock;  // record sets that stand without a block
};

// The history of instance (an ID) in dataset; false with why when the
// dataset has no such instance or the history does not read.
bool ReadInstanceHistory(const TCSVTable& dataset, const std::string& datasetFile, int instance,
                         TInstanceHistory& history, std::string& why);
std::string InstanceHistoryText(const TInstanceHistory& history);
std::string InstanceHistoryJson(const TInstanceHistory& history);

#endif
