// The picture of a checked solution, built from the main window's tables.
#include "SolutionPicture.h"

#include <wx/log.h>

#include "EightBit.h"
#include "Host.h"
#include "MyFrame.h"
#include "SchedulePicture.h"
#include "SchedulePictureWindow.h"
#include "Session.h"

namespace {
// Builds and shows; refresh: no log line, the window not raised.
bool Show(MyFrame& frame, int instance, int resultsRow, bool mayAsk, bool refresh, std::string* problem,
          const std::vector<TSchedulePicture>& checked) {
  if (!frame.DatasetOpen() || !frame.ResultsOpen() || instance < 1) {
    if (problem != nullptr) *problem = "A picture needs an open dataset and results file.";
    return false;
  }
  int row = resultsRow;
  // The row passed in is only a hint: -1, a row without a solution or one that belongs to another
  // instance falls back to a search by instance. A row number kept from before a reload therefore
  // cannot bring up another instance's solution.
  if (!CarriesSolution(frame.resultsTable, row) ||
      ResultRowInstance(frame.datasetTable, frame.resultsTable, row) != instance)
    row = FindSolutionRow(frame.datasetTable, frame.resultsTable, instance);
  if (row < 0) {
    if (problem != nullptr) *problem = Format("The results hold no solution of instance %d.", instance);
    return false;
  }
  TSchedulePicture picture;
  bool built = false;
  // The check's own picture of the row, when it drew one.
  for (const TSchedulePicture& one : checked)
    if (one.resultsRow == row && one.instance == instance) {
      picture = one;
      built = true;
    }
  if (!built) {
    // With mayAsk false the session has no host while the picture is built. The former host is put
    // back before the result is looked at, so a failed build restores it too.
    THost* host = mayAsk ? nullptr : frame.session.ReplaceHost(nullptr);
    built =
        BuildSchedulePicture(frame.session, frame.DatasetName(), frame.datasetTable, frame.resultsTable, row, picture);
    if (!mayAsk) frame.session.ReplaceHost(host);
  }
  if (!built) {
    if (problem != nullptr) *problem = picture.problem;
    return false;
  }
  MySchedulePicture* window = ShowSchedulePicture(&frame, picture.chart, !refresh);
  // FollowSolutionPicture compares these fields later. The row stored is the one really drawn, not
  // resultsRow, so a refresh starts from it.
  window->datasetPath = frame.DatasetName();
  window->resultsPath = frame.ResultsName();
  window->instance = instance;
  window->resultsRow = row;
  window->version = frame.contentVersion;
  if (refresh) return true;
  const int count = static_cast<int>(picture.check.violations.size());
  if (count == 0)
    wxLogMessage("Schedule picture of instance %d: no violations.", instance);
  else
    wxLogMessage("Schedule picture of instance %d: %d violations.", instance, count);
  return true;
}
}  // namespace

bool ShowSolutionPicture(MyFrame& frame, int instance, int resultsRow, bool mayAsk, std::string* problem,
                         const std::vector<TSchedulePicture>& checked) {
  return Show(frame, instance, resultsRow, mayAsk, false, problem, checked);
}

void FollowSolutionPicture(MyFrame& frame) {
  MySchedulePicture* picture = FindSchedulePicture(&frame);
  // Show stores the new version: a picture of version 4 under contentVersion 5 is drawn once, and
  // the next call returns here.
  if (picture == nullptr || picture->version == frame.contentVersion) return;
  const bool same = frame.DatasetOpen() && frame.ResultsOpen() && picture->datasetPath == frame.DatasetName() &&
                    picture->resultsPath == frame.ResultsName();
  // The paths are tested first because Show draws from whatever files are open now. Destroy on a
  // frame defers the deletion until pending events are handled.
  if (!same || !Show(frame, picture->instance, picture->resultsRow, false, true, nullptr, {})) picture->Destroy();
}

void CloseSolutionPicture(MyFrame& frame) {
  if (MySchedulePicture* picture = FindSchedulePicture(&frame)) picture->Destroy();
}
