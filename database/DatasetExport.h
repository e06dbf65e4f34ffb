// A dataset written for other programs and web pages: JSON and CSV.
//
// What is written, per instance row (IsInstanceRow of DatasetFile.h), in
// file order: its ID, its file ("Ref1"; the resource file and block key
// when "Ref2" is not "0"), its critical path ("CPM"), the best lower
// bound, upper bound and optimum, each with its value, time and reference,
// and every indicator column from "Sum PT" to "# Modes" by its header
// name.  Per record set (a row "ID;<n>" and the header rows after it): its
// number and its header fields.
//
// Numbers: a field that reads as a number (an optional sign, digits, and
// a decimal point or the dataset's decimal comma) is written as a number
// with "." as decimal point ("0,250" becomes 0.250); a negative derived
// column, bound value or time (the dataset's "-1", not computed) and a
// text that is no number are written as null (JSON) or an empty field
// (CSV); the latter are counted in notNumbers.  A bound is missing (null)
// when its value is not above 0.  A reference is the record set's number
// when it is one, else its word ("CPM", "Capacity LB", "Sum PT").
//
// JSON (one object; RFC 8259):
//   {"dataset": NAME, "title": T, "description": D, "format": F,
//    "instances": [
//      {"id": 1, "file": "j301_1.sm", "resource_file": null,
//       "resource_block": null, "critical_path": 38,
//       "lower_bound": {"value": 43, "time": 0, "reference": 1},
//       "upper_bound": {...}, "optimum": null,
//       "indicators": {"Sum PT": 158, "# Act": 30, "CNC": 1.5, ...}},
//      ...],
//    "record_sets": [
//      {"number": 1, "author": A, "reference": R, "date": D,
//       "hardware": H, "stop_criteria": S, "submission_date": SD,
//       "other": [["# Key", "value"], ...]}, ...]}
// Texts are escaped (quote, backslash, control characters); the dataset's
// 8-bit text is written as UTF-8: valid UTF-8 sequences as they are, any
// other byte read as Latin-1.  Missing header texts are null.  One
// instance and one record set per line.
//
// CSV (RFC 4180, "," between fields, a field holding a comma, quote or
// line break quoted): the header line
//   ID,File,Resource file,Resource block,CPM,LB value,LB time,LB ref,
//   UB value,UB time,UB ref,OPT value,OPT time,OPT ref,Sum PT,...,# Modes
// then one line per instance; record sets are not part of the CSV.
//
// Shows nothing; no wx.
#ifndef ORVANEL_DATASETEXPORT_H
#define ORVANEL_DATASETEXPORT_H

#include <cstdio>
#include <string>

#include "CSVTable.h"

struct TExportOutcome {
  int instances = 0;
  int recordSets = 0;
  int notNumbers = 0;  // fields written as null because they are no number
  int firstNotNumberRow = -1, firstNotNumberColumn = -1;  // 0-based, -1 none
  bool written = true;  // streamed to a file: every write succeeded
};

struct TResultHistory;

// Appends the export of dataset to out.  name is the dataset's name as
// written in the JSON ("dataset").  With a history (HistoryFile.h), each
// instance gains "history": its rows oldest first, [{"reference": 1,
// "type": "heuristic", "value": 79, "time": 5, "check": "verified",
// "withdrawn": false}, ...].
TExportOutcome ExportJson(const TCSVTable& dataset, const std::string& name, std::string& out,
                          const TResultHistory* history = nullptr);
TExportOutcome ExportCsv(const TCSVTable& dataset, std::string& out);
// The same, written to an open file as it is made (a large dataset's
// export is never held whole in memory).
TExportOutcome ExportJson(const TCSVTable& dataset, const std::string& name, FILE* file,
                          const TResultHistory* history = nullptr);
TExportOutcome ExportCsv(const TCSVTable& dataset, FILE* file);

// The JSON text of a string (quotes included), as described above.
void AppendJsonString(std::string& out, const char* text);
// The number a dataset field holds, as JSON and CSV write it; false when
// the text is no number.
bool NumberText(const char* text, std::string& number);
// The same appended to out; out as it was when the text is no number.
bool AppendNumberText(const char* text, std::string& out);

#endif
