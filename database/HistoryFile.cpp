// The history file of a dataset: its rows, the strict reader and the safe
// writer.
#include "HistoryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "ResultsFile.h"
#include "SafeFile.h"
#include "Session.h"

namespace {
// Keeps a dataset's bound history as blocks of result rows in strictly increasing reference order,
// and turns it into text and back. ReadHistory parses line by line and either fills the whole
// history or leaves it empty with a reason. Put and KeepReferences change the blocks without
// disturbing their order, which Put's binary search and the reader both need, and Best relies on
// it to let the earliest reference win a tie. HistoryText writes the blocks as they stand, so a
// history kept in order reads back in order.
const char* const kVersionRow = "# Orvanel bound history;1";
const char* const kBlockKey = "Reference";

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(';', start);
    // Empty fields are kept: "a;;b" gives three fields, a line ending in ";" gives an empty last
    // one, and an empty line gives one empty field.
    fields.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

// A whole decimal number from 0 to the 32-bit limit, nothing else.
bool ReadCount(const std::string& text, int& value) {
  // Ten characters at most keep n within long long. 2147483648 also has ten digits, so the limit
  // still has to be tested after the loop.
  if (text.empty() || text.size() > 10) return false;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > 2147483647LL) return false;
  value = static_cast<int>(n);
  return true;
}
}  // namespace

// The first submitted field decides. An optimal row gives every kind, and a row with nothing
// submitted gives none.
bool THistoryRow::Gives(TBoundKind kind) const {
  const TResultType type = submitted.empty() ? kTypeUnknown : ResultTypeOf(submitted[0].c_str());
  if (type == kTypeOptimal) return true;
  if (kind == kLowerBound) return type == kTypeLowerBound;
  if (kind == kUpperBound) return type == kTypeHeuristic;
  return false;
}

const char* HistoryCheckWord(THistoryCheck check) {
  return check == kCheckVerified ? "verified" : check == kCheckUnverified ? "unverified" : "none";
}

// The pointer leads into blocks, so it holds only until blocks is next changed.
const THistoryBlock* TResultHistory::Block(int reference) const {
  for (const THistoryBlock& block : blocks)
    if (block.reference == reference) return &block;
  return nullptr;
}

void TResultHistory::Put(THistoryBlock block) {
  // Finds the first block whose reference is not below the new one, which is either the block to
  // replace or the place to insert. With blocks 2 and 5, reference 4 goes in before 5.
  auto at = std::lower_bound(blocks.begin(), blocks.end(), block.reference,
                             [](const THistoryBlock& b, int reference) { return b.reference < reference; });
  if (at != blocks.end() && at->reference == block.reference)
    *at = std::move(block);
  else
    blocks.insert(at, std::move(block));
}

void TResultHistory::KeepReferences(const std::set<int>& references) {
  // remove_if keeps the remaining blocks in their order, so they stay sorted for Put.
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                              [&](const THistoryBlock& b) { return references.count(b.reference) == 0; }),
               blocks.end());
}

// Scans every row of the allowed blocks and returns a pointer into them. When no row fits,
// reference is left as the caller set it.
const THistoryRow* TResultHistory::Best(const std::set<int>& references, int instance, TBoundKind kind,
                                        int& reference) const {
  const THistoryRow* best = nullptr;
  for (const THistoryBlock& block : blocks) {
    if (references.count(block.reference) == 0) continue;
    for (const THistoryRow& row : block.rows) {
      if (row.instance != instance || !row.Gives(kind)) continue;
      // The comparisons are strict, so a later equal value does not replace the row found: upper
      // bounds 45, 43, 43 from references 2, 5, 7 give reference 5. For the optimum neither
      // comparison applies, and the first row found stays.
      const bool better = best == nullptr || (kind == kLowerBound && row.value > best->value) ||
                          (kind == kUpperBound && row.value < best->value);
      if (better) {
        best = &row;
        reference = block.reference;
      }
    }
  }
  return best;
}

std::string HistoryFileName(const std::string& datasetFile) {
  // The cut is at the first ".csv", and whatever follows it is dropped: "j30.csv" and
  // "j30.csv.bak" both give "j30.history.csv".
  const std::size_t at = datasetFile.find(".csv");
  return (at == std::string::npos ? datasetFile : datasetFile.substr(0, at)) + ".history.csv";
}

THistoryRead ReadHistory(const std::string& path, TResultHistory& history, std::string& why) {
  history.blocks.clear();
  why.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A missing file is an ordinary answer with no reason given. Any other failure to open is
    // refused, so that the caller does not take an unreadable history for an absent one.
    if (errno == ENOENT) return kHistoryAbsent;
    why = path + ": " + std::strerror(errno);
    return kHistoryRefused;
  }
  // Empties the blocks read so far, so that a refused file never leaves half a history behind.
  auto refuse = [&](int line, const std::string& what) {
    why = path + ":" + std::to_string(line) + ": " + what;
    history.blocks.clear();
    return kHistoryRefused;
  };
  int line = 0;
  std::string text;
  while (std::getline(in, text)) {
    line++;
    // The file is opened as binary, so a line ending of CR and LF would otherwise leave the CR in
    // the last field.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (line == 1) {
      if (text != kVersionRow) return refuse(line, std::string("expected the first line \"") + kVersionRow + "\"");
      continue;
    }
    const std::vector<std::string> fields = SplitFields(text);
    // A block line has exactly two fields and a row at least seven, so neither can be taken for
    // the other.
    if (fields.size() == 2 && fields[0] == kBlockKey) {
      int reference = 0;
      if (!ReadCount(fields[1], reference) || reference < 1)
        return refuse(line, "expected \"Reference;<record set number above 0>\", not \"" + text + "\"");
      // Equal references are refused too, so each block is the only one of its reference.
      if (!history.blocks.empty() && history.blocks.back().reference >= reference)
        return refuse(line, "expected references in increasing order, each once; " + fields[1] + " comes after " +
                                std::to_string(history.blocks.back().reference));
      history.blocks.push_back(THistoryBlock{reference, {}});
      continue;
    }
    if (history.blocks.empty()) return refuse(line, "expected \"Reference;<n>\" before the first row");
    // Four fields of the history's own and three as submitted are the least. A blank line has one
    // field and is refused here.
    if (fields.size() < 7)
      return refuse(line, "expected ID;value;time;check;type;value as submitted;time as submitted[;solution], " +
                              std::to_string(fields.size()) + " fields found");
    THistoryRow row;
    if (!ReadCount(fields[0], row.instance) || row.instance < 1)
      return refuse(line, "expected an instance ID above 0, not \"" + fields[0] + "\"");
    if (!ReadCount(fields[1], row.value))
      return refuse(line, "expected a value of 0 or above, not \"" + fields[1] + "\"");
    if (!ReadCount(fields[2], row.time))
      return refuse(line, "expected a time of 0 or above, not \"" + fields[2] + "\"");
    if (fields[3] == "verified")
      row.check = kCheckVerified;
    else if (fields[3] == "unverified")
      row.check = kCheckUnverified;
    else if (fields[3] == "none")
      row.check = kCheckNone;
    else
      return refuse(line, "expected verified, unverified or none, not \"" + fields[3] + "\"");
    if (ResultTypeOf(fields[4].c_str()) == kTypeUnknown)
      return refuse(line, "expected a type optimal, heuristic, upper bound or lower bound, not \"" + fields[4] + "\"");
    // Seven fields leave three here, a row without a schedule. The eighth is the first solution
    // field, from which HasSchedule answers true.
    row.submitted.assign(fields.begin() + 4, fields.end());
    history.blocks.back().rows.push_back(std::move(row));
  }
  // getline ends the loop in the same way at the end of the file and on a read error. Without this
  // test a history cut short by an error would pass as whole.
  if (in.bad()) {
    why = path + ":" + std::to_string(line + 1) + ": the file cannot be read";
    history.blocks.clear();
    return kHistoryRefused;
  }
  // The loop checks the version row only when there is a line, so an empty file has to be refused
  // here.
  if (line == 0) return refuse(1, std::string("expected the first line \"") + kVersionRow + "\", the file is empty");
  return kHistoryRead;
}

std::string HistoryText(const TResultHistory& history) {
  std::string text = std::string(kVersionRow) + "\n";
  for (const THistoryBlock& block : history.blocks) {
    text += std::string(kBlockKey) + ";" + std::to_string(block.reference) + "\n";
    for (const THistoryRow& row : block.rows) {
      text += std::to_string(row.instance) + ";" + std::to_string(row.value) + ";" + std::to_string(row.time) + ";" +
              HistoryCheckWord(row.check);
      for (const std::string& field : row.submitted) text += ";" + field;
      text += "\n";
    }
  }
  return text;
}

bool WriteHistory(TSession& session, const std::string& path, const TResultHistory& history) {
  return WriteTextSafely(session, path, HistoryText(history));
}
