// The picture of one submitted schedule: the instance of a dataset row,
// the solution of a results row, every violation and the chart drawn from
// them (engines/schedule: ScheduleViolations.h, ScheduleChart.h).
//
// The check of a solution gives it: PictureOfCheck draws what
// VerifyUpperBound found on the instance it loaded (the check of the
// desktop and of orvanel check keep one picture per solution row they
// verify, TUploadOutcome::checkPictures).  BuildSchedulePicture draws a row
// no check verified, on an instance it loads itself.
//
// FindSolutionRow(dataset, results, id): the results row the picture of
// instance id shows: the first result row (more than 4 fields) of type
// "optimal" or "heuristic" (ResultTypeOf, ResultsFile.h) that names id
// (ResultInstanceID, Upload.h, as the upload matches them); -1 when none.
//
// BuildSchedulePicture(session, datasetFile, dataset, results, resultsRow, picture)
//  - resultsRow: a row of results; its field 0 names the instance as above;
//  - the instance is loaded with LoadInstance (InstanceFiles.h) from
//    dataset, which may ask for folders through the session's host;
//  - true when the instance loaded: picture then holds the check, the chart
//    (titled "Instance <id> (<Ref1>), results row <g + 1>: <verdict>") and
//    the file names read; false (picture.problem says why, with the
//    reader's reason "FILE:LINE: ..." on a line of its own when the file
//    opened but was refused) otherwise.
// Shows no message; never throws; no wx.
#ifndef ORVANEL_SCHEDULEPICTURE_H
#define ORVANEL_SCHEDULEPICTURE_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "Verification.h"
#include "schedule/ScheduleChart.h"
#include "schedule/ScheduleViolations.h"

class CRCPSP;
class TSession;

struct TSchedulePicture {
  int instance = 0;        // the instance ID
  int resultsRow = -1;
  std::string ref1;        // the instance's file as the dataset names it
  std::vector<std::string> inputs;  // files read: the instance (and resource) file
  TScheduleCheck check;
  TScheduleChart chart;
  std::string problem;     // why there is no picture
};

// Whether results row g is a result row of type "optimal" or "heuristic"
// with solution fields.
bool CarriesSolution(const TCSVTable& results, int g);

int FindSolutionRow(const TCSVTable& dataset, const TCSVTable& results, int id);

// The instance ID a results row names (0 when none).
int ResultRowInstance(const TCSVTable& dataset, const TCSVTable& results, int resultsRow);

bool BuildSchedulePicture(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                          const TCSVTable& results, int resultsRow, TSchedulePicture& picture);

// The picture of a check (VerifyUpperBound's result on engine, the instance
// it loaded) of instance id's results row g.
TSchedulePicture PictureOfCheck(const CRCPSP& engine, const TVerifyResult& check, int id, int g);

// The picture's chart drawn as SVG at about 1000 pixels of time axis, its
// rows as high as the activities allow, the violations listed under it:
// a document of its own (check --svg), or an element for an HTML page
// (ScheduleChartSvgElement, ScheduleDrawing.h).
std::string SchedulePictureSvg(const TSchedulePicture& picture, bool standalone);

#endif
