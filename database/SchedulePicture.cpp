// The picture of one submitted schedule: the chart of a check, or of the
// violations of a row the check did not verify (its instance loaded here).
#include "SchedulePicture.h"

#include <memory>

#include "DatasetFile.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "ResultsFile.h"
#include "Upload.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/ScheduleDrawing.h"

// Finds the results rows that hold a schedule and turns one of them into a picture: the instance,
// the check of its solution and a chart. FindSolutionRow picks the row for an instance ID.
// BuildSchedulePicture then loads that instance, runs the check and hands both to PictureOfCheck,
// which a caller that already has a check can call directly. SchedulePictureSvg draws the finished
// picture. Row numbers count from 0 in the code and from 1 in the texts shown.
bool CarriesSolution(const TCSVTable& results, int g) {
  if (g < 0 || g >= results.count || CSVFieldCount(results, g) <= kResSolution) return false;
  const TResultType type = ResultTypeOf(CSVField(results, g, kResType));
  return type == kTypeOptimal || type == kTypeHeuristic;
}

namespace {

// The dataset row of instance id, -1 when none.
int DatasetRow(const TCSVTable& dataset, int id) {
  // The instance test comes first, so a row of another kind is not taken for the instance even
  // when its ID column reads as the same number. The first match wins.
  for (int r = 0; r < dataset.count; r++)
    if (IsInstanceRow(dataset, r) && ReadDecimal(CSVField(dataset, r, kColID)) == id) return r;
  return -1;
}
}  // namespace

int ResultRowInstance(const TCSVTable& dataset, const TCSVTable& results, int g) {
  if (g < 0 || g >= results.count) return 0;
  return ResultInstanceID(dataset, CSVField(results, g, kResID));  // as the upload matches it
}

int FindSolutionRow(const TCSVTable& dataset, const TCSVTable& results, int id) {
  if (id < 1) return -1;
  // The cheap test of type and field count runs before the ID is matched, since ResultRowInstance
  // may have to look through the dataset for each row.
  for (int g = 0; g < results.count; g++)
    if (CarriesSolution(results, g) && ResultRowInstance(dataset, results, g) == id) return g;
  return -1;
}

bool BuildSchedulePicture(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                          const TCSVTable& results, int g, TSchedulePicture& picture) {
  // Starts from an empty picture, so nothing of an earlier one is left when a return below reports
  // a problem.
  picture = TSchedulePicture();
  picture.resultsRow = g;
  picture.instance = ResultRowInstance(dataset, results, g);
  const int row = DatasetRow(dataset, picture.instance);
  if (row < 0) {
    picture.problem = Format("Results row %d names no instance of the dataset.", g + 1);
    return false;
  }
  std::unique_ptr<CRCPSP> engine(new CRCPSP());
  std::string path;
  bool loaded = false;
  // Fills ref1 and path for the check record below. Both the returned ID and the loaded flag must
  // be good before the engine is used.
  const int id = LoadInstance(session, datasetFile, *engine, row, &picture.ref1, &path, &dataset, &loaded);
  if (id <= 0 || !loaded) {
    picture.problem = Format("Instance %d from set %s cannot be open.", picture.instance, datasetFile.c_str());
    if (!engine->LoadError().empty()) picture.problem += "\n" + engine->LoadError();  // the reader's reason
    return false;
  }
  std::vector<std::string> fields;
  for (int k = 0; k < CSVFieldCount(results, g); k++) fields.push_back(CSVField(results, g, k));
  // Packs the fresh check into the same record a verification gives, so that PictureOfCheck draws
  // both cases in one way.
  TVerifyResult checked;
  checked.loaded = true;
  checked.instanceFile = picture.ref1;
  checked.instancePath = path;
  checked.schedule = CheckSubmittedSchedule(*engine, fields);
  // This replaces the whole picture, including the instance and ref1 set above. They survive
  // because the ID is passed as an argument and ref1 travels in checked.instanceFile.
  picture = PictureOfCheck(*engine, checked, picture.instance, g);
  return true;
}

TSchedulePicture PictureOfCheck(const CRCPSP& engine, const TVerifyResult& check, int id, int g) {
  TSchedulePicture picture;
  picture.instance = id;
  picture.resultsRow = g;
  picture.ref1 = check.instanceFile;
  if (!check.instancePath.empty()) picture.inputs.push_back(check.instancePath);
  picture.check = check.schedule;
  // The verdict ends the chart title: "feasible", "1 violation" or "3 violations".
  const std::string verdict =
      picture.check.Feasible()
          ? std::string("feasible")
          : Format("%d violation%s", static_cast<int>(picture.check.violations.size()),
                   picture.check.violations.size() == 1 ? "" : "s");
  picture.chart = BuildScheduleChart(
      engine, picture.check,
      Format("Instance %d (%s), results row %d: %s", picture.instance, picture.ref1.c_str(), g + 1, verdict.c_str()));
  return picture;
}

std::string SchedulePictureSvg(const TSchedulePicture& picture, bool standalone) {
  const int activities = picture.chart.activities;
  // The row height falls as the chart grows: 14 up to 60 activities, 9 from 61 to 150 and 6 above
  // that.
  const TChartLayout layout = LayoutScheduleChart(picture.chart, FittingScale(picture.chart, 1000),
                                                  activities > 150 ? 6 : activities > 60 ? 9 : 14, true);
  return standalone ? ScheduleChartSvg(picture.chart, layout) : ScheduleChartSvgElement(picture.chart, layout);
}
