// The picture outputs of orvanel check: --svg FILE writes the chart of the
// checked schedule (the desktop's picture) as SVG, --violations prints
// every violation of the schedule, one per line, on standard output.
//
//  - The schedule is the first "optimal" or "heuristic" row of the instance
//    in the results file (FindSolutionRow, SchedulePicture.h).
//  - An SVG path that names one of the inputs (dataset, results, or the
//    instance file read) is refused: nothing is written, exit 2.  The file
//    is written whole or not at all (WriteFileSafely).
//  - With --violations, standard output holds the violation lines only (the
//    check's listing goes to standard error); any violation gives exit 1.
#ifndef ORVANEL_CHECKPICTURE_H
#define ORVANEL_CHECKPICTURE_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "SchedulePicture.h"

class TSession;

struct TPictureOptions {
  std::string svg;
  bool violations = false;
  bool Wanted() const { return !svg.empty() || violations; }
};

// Before the check: refuses an SVG path that is the dataset or the results
// file, however named (IsSameFile, SafeFile.h); false (with the message on standard error) when refused.
bool PictureOutputAllowed(const TPictureOptions& options, const std::vector<std::string>& inputs);

// Before the check: the picture of instance id (its instance loaded as the
// check loads it), with the SVG path held against the instance file too.
// Answers 0 ready, 1 no picture (the reason on standard error), 2 refused.
int PrepareCheckPicture(TSession& session, const std::string& datasetFile, TCSVTable& dataset, const TCSVTable& results,
                        const std::string& resultsFile, int id, const TPictureOptions& options,
                        TSchedulePicture& picture);

// After the check: writes the SVG and prints the violations; answers 0, or
// 1 when the SVG cannot be written or (--violations) there is a violation.
int EmitCheckPicture(TSession& session, const TSchedulePicture& picture, const TPictureOptions& options);

// Runs work with standard output sent to standard error (the engine's and
// the host's prints included), so that standard output keeps only what
// comes after.
void WithOutputOnStandardError(void (*work)(void*), void* data);

#endif
