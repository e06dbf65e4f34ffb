// The picture outputs of orvanel check: --svg FILE writes the chart of the
// checked schedule (the desktop's picture) as SVG, --violations prints
// every violation of the schedule, one per line, on standard output.
//
//  - The schedule is the first "optimal" or "heuristic" row of the instance
//    in the results file (FindSolutionRow, SchedulePicture.h); its picture
//    is the one the check made of it (TUploadOutcome::checkPictures), so
//    the instance is loaded and the row checked once.
//  - An SVG path that names one of the inputs (dataset, results, or a file
//    the check may read as the instance's) is refused before the check
//    records anything: nothing is written, exit 2.  The file is written
//    whole or not at all (WriteFileSafely).
//  - With --violations, standard output holds the violation lines only (the
//    check's listing and verdict go to standard error, through the
//    terminal host's stream); any violation gives exit 1.
#ifndef ORVANEL_CHECKPICTURE_H
#define ORVANEL_CHECKPICTURE_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "SchedulePicture.h"
#include "Upload.h"

class TSession;

struct TPictureOptions {
  std::string svg;
  bool violations = false;
  bool Wanted() const { return !svg.empty() || violations; }
};

// Refuses an SVG path that is one of inputs, however named (IsSameFile,
// SafeFile.h); false (with the message on standard error) when refused.
bool PictureOutputAllowed(const TPictureOptions& options, const std::vector<std::string>& inputs);

// Before the check: the results row whose picture is drawn (-1, with the
// reason on standard error, when the results hold no solution of id), and
// whether the SVG path is free of the files the check may read as the
// instance's (false: refused, the message said so).
bool PrepareCheckPicture(TSession& session, const std::string& datasetFile, const TCSVTable& dataset,
                         const TCSVTable& results, const std::string& resultsFile, int id,
                         const TPictureOptions& options, int& resultsRow);

// After the check: the picture of resultsRow (the check's, or for a row the
// check did not verify one of its own), the SVG written and the violations
// printed; answers 0, or 1 when there is no picture, the SVG cannot be
// written or (--violations) there is a violation.
int EmitCheckPicture(TSession& session, const std::string& datasetFile, TCSVTable& dataset, const TCSVTable& results,
                     int resultsRow, const TUploadOutcome& outcome, const TPictureOptions& options);

#endif
