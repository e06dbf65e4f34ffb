// What an upload needs of a dataset it does not hold: the dataset is gone
// through a slice at a time (TCSVSlices, ScanDataset) and only the rows the
// results can touch are kept; the file is written again by copying every
// other row through (CopyCSVFile), so that a dataset of any size takes the
// memory of a few slices.
//
// Kept, in the order of the file, with the file row of each: the first ten
// rows whatever they are (the instance format is read from them), every
// row that is no instance row (the headers, the record sets), and the
// instance rows a result row may name: by ID, or single-file rows whose
// Ref1 is a name the results give or has its file name.  Gathered over
// every row: the (ID, line) pairs of the instance rows (for the IDs several
// rows carry), the numbers beyond 32 bits, the rows left out, the largest
// reference number of a bound, whether there is an instance row.
//
// An extract made while a caller read the file serves an upload only while
// the file keeps the stamp taken before that reading, and only for the
// results it was made for (Serves).
#ifndef ORVANEL_DATASETEXTRACT_H
#define ORVANEL_DATASETEXTRACT_H

#include <cstdio>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CSVTable.h"
#include "DatasetChecks.h"
#include "FileStamp.h"

class TDatasetExtract {
 public:
  // What result rows (more than 3 fields) of results name in field 0.
  void Want(const TCSVTable& results);
  // Whether the extract was made for what results names.
  bool MadeFor(const TCSVTable& results) const;
  // Before the file is read: its stamp, every row gathered so far dropped.
  void Begin(const TFileStamp& stamp);
  // A slice whose row r is row firstRow + r of the file.
  void Add(const TCSVTable& slice, int firstRow);
  // Reads the file at path in slices (by LoadCSVFile's rules, no dataset
  // checks): false when it does not open or is refused (refusal, "" when
  // it did not open).
  bool Read(TProgress& progress, const std::string& path, std::string& refusal);
  // Made for results and the file at path still has the stamp it had.
  bool Serves(const std::string& path, const TCSVTable& results) const;

  // The file again with the kept rows as work holds them (row i of work
  // is file row FileRow(i) for i < Kept(), the rows after it appended),
  // every other row as the file gives it.  False (why says so) when the
  // file no longer has the stamp it had, does not read, or out fails.
  bool Write(TProgress& progress, const std::string& path, TCSVTable& work, FILE* out, std::string& why) const;

  TCSVTable rows;  // the kept rows
  int Kept() const { return static_cast<int>(fileRows.size()); }
  int FileRow(int i) const { return fileRows[static_cast<std::size_t>(i)]; }
  bool HasInstance() const { return hasInstance; }
  int LargestReference() const { return largestReference; }
  std::vector<TDuplicateID> Duplicates() const;
  const std::vector<TRowProblem>& Beyond32Bits() const { return beyond; }
  const std::vector<TRowProblem>& LeftOut() const { return leftOut; }

 private:
  bool Wanted(const TCSVTable& slice, int r, int id) const;
  TFileStamp stamp;
  std::vector<int> fileRows;
  int nextRow = 0;  // the file row after the last row of the slices so far
  std::vector<std::pair<int, int>> idLines;  // (ID, line) of every instance row
  bool increasing = true;                     // their IDs rise with the lines
  std::vector<TRowProblem> beyond, leftOut;
  int largestReference = 0;
  bool hasInstance = false;
  // What the results name.
  std::unordered_set<int> ids;
  std::vector<std::uint64_t> idBits;  // the IDs below kIdBitsLimit, a bit each
  std::set<std::string> names, fileNames;
};

#endif
