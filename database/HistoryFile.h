// The history of a dataset's bounds: every usable result row each upload
// was given, kept beside the dataset in "<dataset cut at .csv>.history.csv"
// (HistoryFileName).  The dataset holds the best bound of each kind; the
// history is the evidence behind it, from which a withdrawal of a
// reference (Withdraw.h) finds the bounds the dataset would hold without it.
//
// Layout (";" between fields, one line per row):
//   # Orvanel bound history;1                  the first line, the version
//   Reference;<n>                              a block: the rows of record set n
//   <ID>;<value>;<time>;<check>;<type>;<value as submitted>;<time as submitted>[;<solution>...]
// A row is one result as the upload read it: the instance's ID, the value
// and time the dataset writes for it, whether its schedule was verified
// ("verified", "unverified", or "none" for a lower bound), then the result
// row as submitted after its ID (type, value, time, solution fields): what
// the best-known-solutions file holds when the row's upper bound is the
// best.  Blocks are in reference order, rows in the order of the results
// file.
//
// The dataset is the truth: a record set is withdrawn when the dataset's
// record set says so (RecordSetWithdrawn), not here; a block whose
// reference the dataset does not have (a reset dropped its record sets) is
// left out when the history is next written (KeepReferences).
//
// Reading is strict: any line that is none of the above refuses the whole
// file with "FILE:LINE: <what was expected>"; a refused file is never
// written over (the callers refuse their command instead).
#ifndef ORVANEL_HISTORYFILE_H
#define ORVANEL_HISTORYFILE_H

#include <set>
#include <string>
#include <vector>

#include "DatasetFile.h"

class TSession;

enum THistoryCheck { kCheckNone, kCheckVerified, kCheckUnverified };

struct THistoryRow {
  int instance = 0;
  int value = 0;
  int time = 0;
  THistoryCheck check = kCheckNone;
  // The result row as submitted after its ID: type, value, time, solution.
  std::vector<std::string> submitted;
  // The kinds the row gives: a lower bound, an upper bound ("heuristic",
  // "upper bound"), or all three ("optimal").
  bool Gives(TBoundKind kind) const;
  bool HasSchedule() const { return submitted.size() > 3; }
};

struct THistoryBlock {
  int reference = 0;
  std::vector<THistoryRow> rows;
};

struct TResultHistory {
  std::vector<THistoryBlock> blocks;  // in reference order
  // The block of reference (null when none).
  const THistoryBlock* Block(int reference) const;
  // Puts block in its place, replacing the block of the same reference.
  void Put(THistoryBlock block);
  // Drops every block whose reference is not in references.
  void KeepReferences(const std::set<int>& references);
  // The row the dataset would hold for kind of instance from the blocks of
  // references alone, as the upload keeps bounds: a lower bound the
  // largest, an upper bound the smallest, of equal values the earliest; an
  // optimum the earliest.  Null when none; reference gets its block's.
  const THistoryRow* Best(const std::set<int>& references, int instance, TBoundKind kind, int& reference) const;
};

// "<dataset cut at .csv>.history.csv".
std::string HistoryFileName(const std::string& datasetFile);

enum THistoryRead { kHistoryAbsent, kHistoryRead, kHistoryRefused };
// Reads path into history (emptied first).  kHistoryAbsent when there is
// no such file; kHistoryRefused with why ("FILE:LINE: ...") when it does
// not read or is not in the layout.
THistoryRead ReadHistory(const std::string& path, TResultHistory& history, std::string& why);
// The file's text.
std::string HistoryText(const TResultHistory& history);
// Saves history through WriteFileSafely; false (counted in savesFailed)
// when it could not be saved.
bool WriteHistory(TSession& session, const std::string& path, const TResultHistory& history);

// The words of a check, as written.
const char* HistoryCheckWord(THistoryCheck check);

#endif
