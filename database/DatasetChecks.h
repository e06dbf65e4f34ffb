// What a dataset holds that no operation may pass over in silence: rows
// that are no instance rows, IDs that several rows carry, and numbers that
// do not read as the layout asks.
//
//  - LeftOutRows: the record rows (4 or more fields, not the column header
//    row, field 0 not starting with "#" as the copied results headers do)
//    that are no instance rows: an ID that is no whole number above 0
//    ("-2", "x2"), or fewer than the 13 fields of an instance row (a
//    template row before the reset completes it).  Statistics, export and
//    upload read only instance rows and say how many rows they left out;
//    the audit lists each one.
//  - DuplicateIDs: the IDs that several instance rows carry, with their
//    lines; an upload refuses such a dataset before any work.
//  - ValuesBeyond32Bits: numbers of the integer columns of instance rows
//    (ID, the bounds' values, references and times, "CPM", "Sum PT",
//    "# Act", "# RR", "# NR") beyond the 32-bit range: a dataset that holds
//    one is refused where it is read (never clamped to 2147483647).
//  - NotWholeNumbers: texts of those columns that read as a number but are
//    no whole number ("54.5"); the dataset still loads (the integer part
//    is read, as the layout says), the audit names each one.
// Lines are 1-based lines of the file (the table's row + 1).
#ifndef ORVANEL_DATASETCHECKS_H
#define ORVANEL_DATASETCHECKS_H

#include <string>
#include <utility>
#include <vector>

#include "CSVTable.h"

struct TRowProblem {
  int line = 0;
  int id = 0;        // the row's ID where it reads as one, else 0
  std::string text;  // "line 12: ..." without the line: what is wrong
};

// firstRow: the file's row of the table's row 0 (a slice of a file).
std::vector<TRowProblem> LeftOutRows(const TCSVTable& table, int firstRow = 0);

struct TDuplicateID {
  int id = 0;
  std::vector<int> lines;
};
std::vector<TDuplicateID> DuplicateIDs(const TCSVTable& table);
// The same from the (ID, line) pairs of the instance rows.
std::vector<TDuplicateID> DuplicateIDs(std::vector<std::pair<int, int>> lines);
// "ID 3 on lines 8 and 12; ID 7 on lines 9, 10 and 14"
std::string DuplicateIDsText(const std::vector<TDuplicateID>& duplicates);

std::vector<TRowProblem> ValuesBeyond32Bits(const TCSVTable& table, int firstRow = 0);
std::vector<TRowProblem> NotWholeNumbers(const TCSVTable& table);

// "N rows left out (no instance rows): line 12 (the ID "x2" is no whole
// number above 0), ..." naming the first few; "" when none.
std::string LeftOutRowsText(const std::vector<TRowProblem>& rows);

#endif
