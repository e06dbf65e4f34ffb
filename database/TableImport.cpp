// Matching a published table to a dataset and turning it into results.
#include "TableImport.h"

#include <algorithm>
#include <map>

#include "DatasetFile.h"

namespace {

// Matches each row of a published table to an instance row of the dataset by file name and writes
// its figures as result lines. TInstanceIndex does the matching; ImportTable sorts the rows into
// used, infeasible, not found and unused, and spreads the used ones over one results file, or one
// per author. The headers are filled last, because their dates come from the rows each file
// received.
std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".mm" of "j10/j1010_1.mm"; "" without a dot in the file name.
std::string Extension(const std::string& path) {
  // Looking only at the file name keeps a dot in a folder name from being taken for an extension.
  const std::string base = BaseName(path);
  std::size_t dot = base.rfind('.');
  return dot == std::string::npos ? "" : base.substr(dot);
}

// Instance rows by file name.
class TInstanceIndex {
 public:
  // Files each instance row under its full path and under its bare file name, since a table may
  // use either. Both maps hold lists, so that duplicate names can be noticed.
  explicit TInstanceIndex(const TCSVTable& dataset) {
    for (int r = 0; r < dataset.count; r++) {
      const TInstanceRecord record(dataset, r);
      if (!record.IsInstance()) continue;
      rows.push_back(r);
      const std::string file = record.File().Text();
      byBase[BaseName(file)].push_back(r);
      byPath[file].push_back(r);
    }
  }
  // The row of name, -1 none, -2 ambiguous.
  int Find(const std::string& name) const {
    // The full path decides only when the name has a folder and exactly one row has that path.
    // Otherwise the bare file name is tried, so "a/x.mm" can still find "b/x.mm" when no other row
    // is named x.mm.
    auto exact = byPath.find(name);
    if (name.find('/') != std::string::npos && exact != byPath.end() && exact->second.size() == 1)
      return exact->second[0];
    auto base = byBase.find(BaseName(name));
    if (base == byBase.end()) return -1;
    return base->second.size() == 1 ? base->second[0] : -2;
  }
  std::vector<int> rows;

 private:
  std::map<std::string, std::vector<int>> byBase, byPath;
};

// Joins the texts in the order first seen, without empty ones or repeats. Twelve distinct texts
// give the first ten and " and 2 more".
std::string JoinDistinct(const std::vector<std::string>& texts) {
  const std::size_t kShown = 10;
  std::vector<std::string> distinct;
  for (const std::string& t : texts) {
    bool seen = false;
    for (const std::string& d : distinct) seen = seen || d == t;
    if (!seen && !t.empty()) distinct.push_back(t);
  }
  std::string joined;
  for (std::size_t i = 0; i < distinct.size() && i < kShown; i++) joined += (i ? ", " : "") + distinct[i];
  if (distinct.size() > kShown) joined += " and " + std::to_string(distinct.size() - kShown) + " more";
  return joined;
}

std::string Or(const std::string& given, const std::string& fallback) { return given.empty() ? fallback : given; }
}  // namespace

// File 2 of 3 for "out/r.csv" is "out/r-2.csv"; a single file keeps its name.
std::string NumberedResultsName(const std::string& path, int k, int n) {
  if (n <= 1) return path;
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // The number goes at the end when there is no dot, when the last dot is in a folder name, or
  // when it begins the file name. Without a slash, npos + 1 wraps to 0, so the last test also
  // catches a name such as ".csv".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    return path + "-" + std::to_string(k);
  return path.substr(0, dot) + "-" + std::to_string(k) + path.substr(dot);
}

bool ImportTable(const TCSVTable& dataset, const TBoundTable& table, const TImportOptions& options,
                 TImportOutcome& outcome) {
  outcome = TImportOutcome();
  TInstanceIndex index(dataset);
  if (index.rows.empty()) {
    outcome.reason = "the dataset has no instance rows";
    return false;
  }
  if (table.layout == kSolutionList) {
    outcome.setName = Or(options.set, table.head.setName);
    if (outcome.setName.empty()) {
      outcome.reason = "the table's head names no instance set: give its name with --set (for example j10)";
      return false;
    }
    // The list's names are built with the extension of the first instance row.
    outcome.extension = Extension(TInstanceRecord(dataset, index.rows[0]).File().Text());
  }
  outcome.unused = table.problems;

  // Who each results file is for: one file, or one per row author.
  std::map<std::string, int> fileOf;
  std::vector<std::vector<std::string>> datesOf;
  // Answers the index of the author's file, making it at first use. files and datesOf grow
  // together, so one index serves both.
  auto FileFor = [&](const std::string& author) {
    auto found = fileOf.find(author);
    if (found != fileOf.end()) return found->second;
    int k = static_cast<int>(outcome.files.size());
    fileOf[author] = k;
    outcome.files.push_back(TImportFile());
    outcome.files.back().author = author;
    datesOf.emplace_back();
    return k;
  };
  // A table without row authors gets its one file here, even if no row ends up being used.
  if (!table.authorsPerRow) FileFor("");

  const char* listType = options.listType != nullptr ? options.listType
                         : table.authorsPerRow        ? kTypeHeuristic
                                                      : kTypeOptimal;
  std::map<int, int> lineOfRow;  // dataset row -> table line that gave it
  for (const TTableRow& row : table.rows) {
    const std::string name = table.layout == kSolutionList
                                 ? SolutionListName(outcome.setName, row.parameter, row.instance, outcome.extension)
                                 : row.name;
    const int r = index.Find(name);
    // Comes before the checks of the match, so an infeasible row is recorded even when its name is
    // unknown or ambiguous, then with ID 0. A matched one also claims its instance: a later row
    // with figures for it is refused as a repeat, and it is not listed as lacking a row.
    if (row.infeasible) {
      outcome.infeasible.push_back({row.line, name, r >= 0 ? TInstanceRecord(dataset, r).ID() : 0});
      if (r >= 0) lineOfRow.emplace(r, row.line);
      continue;
    }
    if (r == -1) {
      outcome.notInDataset.push_back({row.line, name});
      continue;
    }
    if (r == -2) {
      outcome.unused.push_back({row.line, "several instances of the dataset are named " + name});
      continue;
    }
    // The first row for an instance wins; later ones are reported with the line of the first.
    auto earlier = lineOfRow.find(r);
    if (earlier != lineOfRow.end()) {
      outcome.unused.push_back(
          {row.line, name + " was given on line " + std::to_string(earlier->second) + " already"});
      continue;
    }
    lineOfRow.emplace(r, row.line);

    const int id = TInstanceRecord(dataset, r).ID();
    // A negative time is written as 0.
    const long long time = row.timeMs >= 0 ? row.timeMs : 0;
    const int k = FileFor(row.author);
    // The reference is taken after FileFor, which may grow files and so move its elements.
    std::vector<TResultLine>& lines = outcome.files[k].lines;
    datesOf[k].push_back(row.date);
    if (table.layout == kSolutionList) {
      lines.push_back({id, listType, row.upper, time});
    } else if (row.optimum) {
      lines.push_back({id, kTypeOptimal, row.lower, time});
    } else {
      // A row with both bounds gives two result lines but adds one to rowsUsed.
      if (row.lower > 0) lines.push_back({id, kTypeLowerBound, row.lower, time});
      if (row.upper > 0) lines.push_back({id, kTypeHeuristic, row.upper, time});
    }
    outcome.rowsUsed++;
  }

  for (int r : index.rows) {
    const TInstanceRecord record(dataset, r);
    if (lineOfRow.find(r) == lineOfRow.end()) outcome.instancesWithoutRow.push_back({record.ID(), record.File().Text()});
  }

  const std::string defaultReference = "published table " + options.tableName;
  for (std::size_t k = 0; k < outcome.files.size(); k++) {
    TImportFile& file = outcome.files[k];
    TResultsHeader& h = file.header;
    // A row author names who found those figures: no option overrides it.
    h.authors = !file.author.empty() ? file.author : Or(options.authors, Or(table.head.authors, "unknown"));
    h.reference = Or(options.reference, Or(table.head.reference, defaultReference));
    // The given option comes first, then the dates of the rows in this file, then the date in the
    // table's head.
    h.date = Or(options.date, Or(JoinDistinct(datesOf[k]), Or(table.head.date, "unknown")));
    h.hardware = Or(table.head.hardware, "unknown");
    h.stopCriteria = "unknown";
    h.submissionDate = TodayText();
  }
  // Problems in the order of the table's lines.
  std::stable_sort(outcome.unused.begin(), outcome.unused.end(),
                   [](const TTableProblem& a, const TTableProblem& b) { return a.line < b.line; });
  return true;
}
