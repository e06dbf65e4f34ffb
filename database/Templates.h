// Templates of a new dataset and of a new results file, to be filled in by
// the user with a spreadsheet or a text editor.
//
// Dataset template for n instances (each line ended by a line feed):
//   Title;unknown / Description;unknown / Number;<n> / Format;rcp /
//   ID;Ref1;Ref2;Ref3; / "<i>;filename<i>.rcp;0;0" for i = 1..n /
//   # Record sets:
// A negative n is written as 0 (no instance lines).
//
// Results template for a dataset: the six "# ...;unknown" header lines,
// "ID;Type;Value;Time;Solution", then "<field 0>;heuristic;0;0;0" for each
// record row of the dataset (the rows of its records view), in order.
//
// Contract:
//  - Write...Template write to an open file and answer false on a write
//    error; they show nothing.
//  - New...File write the named file through WriteFileSafely (an existing
//    file is replaced only by a complete template) and show the creation
//    message in a box captioned "New dataset file" / "New results file"
//    (not logged); when the file cannot be written they show
//    "\nThe dataset file <path> cannot be created." (or results) in the same
//    box instead, the old file untouched, and answer false.  Paths are data
//    in the texts, never formats.
#ifndef ORVANEL_TEMPLATES_H
#define ORVANEL_TEMPLATES_H

#include <cstdio>
#include <string>

#include "CSVTable.h"

class TSession;

extern const char* const kNewDatasetCaption;  // "New dataset file"
extern const char* const kNewResultsCaption;  // "New results file"

bool WriteDatasetTemplate(FILE* file, int instances);
// recordRows: indices into dataset of the rows shown in the records view
// (TRowSplit::recordRows of DatasetFile.h).
bool WriteResultsTemplate(FILE* file, const TCSVTable& dataset, const TVector<int>& recordRows);

bool NewDatasetFile(TSession& session, const std::string& path, int instances);
bool NewResultsFile(TSession& session, const std::string& path, const TCSVTable& dataset,
                    const TVector<int>& recordRows);

// The message texts, with path in place (for callers that show them
// themselves and for tests).
std::string DatasetCreatedText(const std::string& path);
std::string ResultsCreatedText(const std::string& path);
// With why (the system's reason) when it is known:
// "... cannot be created: <why>.".
std::string DatasetNotCreatedText(const std::string& path, const std::string& why = "");
std::string ResultsNotCreatedText(const std::string& path, const std::string& why = "");

#endif
