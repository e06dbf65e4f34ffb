// Importing a published table of bounds (BoundTables.h) for a dataset: the
// table's rows matched to the dataset's instances and turned into results
// files that the upload then records like any submission.
//
// Matching: a row names an instance by its file name (CSV layouts) or by
// the set's naming rule (solution lists: set name, parameter, "_",
// instance, then the dataset's extension, the extension of its first
// instance file).  A name matches the instance row whose "Ref1" has that
// file name (its folders left out); a name with folders that equals one
// "Ref1" exactly matches that row.  A name that two instance rows share
// is ambiguous and not used.
//
// Conversion, one result line per figure the row gives (the dataset's ID
// in the ID field):
//  - an optimum: one "optimal" line;
//  - a lower and a higher upper bound: a "lower bound" and a "heuristic"
//    line; only one of them: that line;
//  - solution lists: the makespans are optima (cpu-time variant) or best
//    known upper bounds (date/author variant), unless options.listType
//    says otherwise;
//  - the library's infeasible marker: no line; the row is reported as
//    infeasible;
//  - Time: the table's CPU time in milliseconds (seconds × 1000, rounded)
//    where it gives one, else 0, the dataset's word for a time not
//    reported.
//
// Not used, each reported with its line: rows that do not parse (the
// reader's problems), rows whose name is ambiguous, and a second row for
// an instance already given.  Rows whose name matches no instance are
// about instances the dataset does not hold (a table of a whole set, a
// dataset of part of it): they are kept apart (notInDataset), not as
// problems.  Instances of the dataset that no row names are listed.
//
// Results files: one, except for the date/author variant, where every
// distinct author gets a results file of its own (their reference and
// authors differ), in the order the authors first appear, with that
// author as its authors.  Header otherwise: authors, reference and date
// from the options when given, else from the table (the head of a
// solution list, the dates of the author's rows),
// else the reference "published table <table file name>" and "unknown";
// hardware from the head of a solution list or "unknown"; stop criteria
// "unknown"; submission date today.
//
// Shows nothing, changes nothing; no wx.
#ifndef ORVANEL_TABLEIMPORT_H
#define ORVANEL_TABLEIMPORT_H

#include <string>
#include <vector>

#include "BoundTables.h"
#include "CSVTable.h"
#include "ResultsWriter.h"

struct TImportOptions {
  std::string set;                 // set name of a solution list ("" the head's)
  std::string authors, reference, date;  // "" the table's
  std::string tableName;           // the table's file name without folders
  const char* listType = nullptr;  // solution lists: kTypeOptimal or kTypeHeuristic; null by variant
};

struct TImportFile {
  std::string author;  // the row author of the date/author variant, else ""
  TResultsHeader header;
  std::vector<TResultLine> lines;
};

struct TInfeasibleRow {
  int line = 0;
  std::string name;
  int id = 0;  // the dataset's instance of that name, 0 none
};

struct TUnnamedInstance {
  int id = 0;
  std::string file;  // its "Ref1"
};

struct TImportOutcome {
  std::vector<TImportFile> files;
  std::vector<TTableProblem> unused;  // every row that could not be used, by line
  std::vector<TInfeasibleRow> infeasible;
  std::vector<TTableProblem> notInDataset;  // rows naming no instance of the dataset: line and name
  std::vector<TUnnamedInstance> instancesWithoutRow;
  int rowsUsed = 0;
  std::string setName;    // solution lists: the set name the names were built with
  std::string extension;  // solution lists: the dataset's extension
  std::string reason;     // why nothing could be imported ("" when it could)
};

// False (outcome.reason says why) when the import cannot start: a solution
// list without a set name, or a dataset without instance rows.
bool ImportTable(const TCSVTable& dataset, const TBoundTable& table, const TImportOptions& options,
                 TImportOutcome& outcome);

// The file name of the k-th (1-based) of n results files: path itself when
// n is 1, else path with "-k" before its extension ("out.csv", 2 of 3:
// "out-2.csv").
std::string NumberedResultsName(const std::string& path, int k, int n);

#endif
