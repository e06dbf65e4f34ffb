// Published tables of bounds, read as they are published.
//
// Three layouts:
//  - Solution list (kSolutionList), as the library's jNNopt.mm files: a
//    free-text head ("Authors's Name :...", "Instance Set :J10",
//    "Date :...", "Research Report: ..." with its continuation lines,
//    "Computer :...", ...), then one row per instance, its fields separated
//    by commas and blanks:
//      "parameter, instance, makespan, cpu-time"   (seconds; may be absent)
//      "parameter, instance, makespan, date, author"
//    The variant is the one the column header line of the head names (a
//    line mentioning "Author" gives the date/author variant); without one,
//    the first row decides (a fourth field that is a number: cpu time).
//    The author is the rest of the line after the date.  The rows start at
//    the first line whose first character (after blanks) is a digit; rule
//    lines ("---", "===") and blank lines are passed over everywhere.
//    A makespan of kInfeasibleMarker marks an instance without a feasible
//    schedule.
//  - Optimum CSV (kOptimumCsv), as jNN-optimum.csv: the line
//    "problem,optimum", then "name,value" with value an optimum "43", a
//    range of best lower and upper bound "104..105", an upper bound only
//    "..103" or a lower bound only "104..".
//  - Column CSV (kColumnCsv): rows of fields whose meaning the caller names
//    (TColumn); separated by ";" when the first line holds one, else by a
//    tab when it holds one, else by ",".  A first line whose bound fields
//    are not numbers is the column header and is passed over.  An empty
//    field is a value the row does not give.
//
// Every reader
//  - reads lines of any length; a UTF-8 byte-order mark at the start and
//    the carriage return of CRLF line ends are not data;
//  - keeps each row it understood with its line number, and each line it
//    did not understand as a problem "LINE: what was expected, what was
//    found" (the caller prefixes the file name);
//  - never invents a value: a figure the table does not give stays
//    unknown (-1).
// Reading shows nothing; no wx.
#ifndef ORVANEL_BOUNDTABLES_H
#define ORVANEL_BOUNDTABLES_H

#include <string>
#include <vector>

enum TTableLayout { kSolutionList = 0, kOptimumCsv = 1, kColumnCsv = 2 };

// The library's makespan for "no feasible schedule exists".
const int kInfeasibleMarker = 16384;

// What one row of a table says about one instance.
struct TTableRow {
  int line = 0;             // 1-based line of the table file
  std::string name;         // the instance file name (CSV layouts)
  int parameter = -1;       // solution lists: parameter and instance
  int instance = -1;
  int lower = -1;           // best lower bound, -1 not given
  int upper = -1;           // best upper bound, -1 not given
  bool optimum = false;     // lower == upper, stated as proved optimal
  bool infeasible = false;  // the library's marker
  long long timeMs = -1;    // CPU time in milliseconds, -1 not given
  std::string date, author; // the date/author variant
};

struct TTableProblem {
  int line = 0;
  std::string text;
};

// What the head of a solution list says (empty when it does not say).
struct TTableHead {
  std::string authors, setName, date, reference, hardware;
};

struct TBoundTable {
  TTableLayout layout = kSolutionList;
  bool authorsPerRow = false;  // the date/author variant
  TTableHead head;
  std::vector<TTableRow> rows;
  std::vector<TTableProblem> problems;
};

// Columns of the column CSV.
enum TColumn {
  kColumnIgnored,   // "-" or "skip"
  kColumnFile,      // "file": the instance file name
  kColumnLower,     // "lb"
  kColumnUpper,     // "ub"
  kColumnOptimum,   // "opt"
  kColumnSeconds,   // "seconds": CPU time in seconds
  kColumnMs         // "ms": CPU time in milliseconds
};

// Parses a list such as "file,lb,ub" into columns; false with a reason
// when a name is unknown, "file" is not there exactly once, a figure is
// named twice, or no bound column is named.
bool ParseColumns(const std::string& list, std::vector<TColumn>& columns, std::string& reason);

// Tells the layout of a table from its text: the "problem,optimum" line
// first gives an optimum CSV; otherwise a solution list.
TTableLayout GuessTableLayout(const std::string& text);

// The readers, on the whole text of a table file.
void ReadSolutionList(const std::string& text, TBoundTable& table);
void ReadOptimumCsv(const std::string& text, TBoundTable& table);
void ReadColumnCsv(const std::string& text, const std::vector<TColumn>& columns, TBoundTable& table);

// The set's naming rule of a solution list: set name, parameter, "_",
// instance, extension ("j10", 2, 2, ".mm" gives "j102_2.mm").
std::string SolutionListName(const std::string& set, int parameter, int instance, const std::string& extension);
// The set name a head gives: "J10" read as "j10" (a leading J lowered).
std::string SetNameOfHead(const std::string& text);

// Reads the file into text; false when it does not open.
bool ReadWholeFile(const std::string& path, std::string& text);

#endif
