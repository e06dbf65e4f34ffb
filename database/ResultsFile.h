// Results files: the rule by which a submitted results file is accepted and
// the split of its rows into what the two results views show.
//
// Layout (read with LoadCSVFile and ";"):
//  - header rows: fewer than 4 fields ("# Author(s);...", "# Reference;...",
//    "# Date;...", "# Hardware / software;...", "# Stop criteria;...",
//    "# Submission date;...");
//  - the column header row: 4 or more fields, field 0 "ID" in any case;
//    fields 1 to 3 must then be "Type", "Value", "Time" (any case; a fifth
//    field is not examined), else the whole file is refused;
//  - result rows: every other row of 4 or more fields (ID or instance file
//    name, type, value, time, solution fields).  Types, values and
//    solutions are not looked at here.
//
// Contract (as for dataset files, DatasetFile.h):
//  - SplitResultsRows only checks and splits; it shows nothing.
//  - ReadResults / ReadResultsPath empty the table, read, split; on refusal
//    they close the busy dialog, show the box captioned
//    kResultsFormatCaption with kResultsFormatText (not logged; the
//    refusing column header row named in front, "<name>:<line>: ...",
//    and kept in split.refusal), release
//    every text and leave table and split empty (refusedRow kept).  The
//    caller empties the open results file name.  A file without rows is
//    accepted.
#ifndef ORVANEL_RESULTSFILE_H
#define ORVANEL_RESULTSFILE_H

#include <cstdio>
#include <string>

#include "DatasetFile.h"

class TSession;

// Field indices of a result row; the solution starts at kResSolution.
enum TResultsColumn { kResID = 0, kResType, kResValue, kResTime, kResSolution };

extern const char* const kResultsFormatCaption;  // "Results file format"
extern const char* const kResultsFormatText;     // "Results file is not in the correct format. ..."

// The type of a result row (field 1), read without regard to case and
// surrounding blanks: "optimal", "heuristic", "lower bound", and "upper
// bound", which is a heuristic (a bound with its schedule).
enum TResultType { kTypeUnknown, kTypeOptimal, kTypeHeuristic, kTypeLowerBound };
TResultType ResultTypeOf(const char* text);

bool SplitResultsRows(const TCSVTable& table, TRowSplit& split);
bool ReadResults(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const std::string& name = "");
TFileCheck ReadResultsPath(TSession& session, const std::string& path, TCSVTable& table, TRowSplit& split);

#endif
