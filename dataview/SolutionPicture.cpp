// The picture of a checked solution, built from the main window's tables.
#include "SolutionPicture.h"

#include <wx/log.h>

#include "EightBit.h"
#include "Session.h"
#include "MyFrame.h"
#include "SchedulePicture.h"
#include "SchedulePictureWindow.h"

bool ShowSolutionPicture(MyFrame& frame, int instance, int resultsRow, const std::vector<TSchedulePicture>& checked) {
  if (!frame.DatasetOpen() || instance < 1) return false;
  int row = resultsRow;
  if (!CarriesSolution(frame.resultsTable, row) ||
      ResultRowInstance(frame.datasetTable, frame.resultsTable, row) != instance)
    row = FindSolutionRow(frame.datasetTable, frame.resultsTable, instance);
  if (row < 0) return false;
  TSchedulePicture picture;
  bool built = false;
  for (const TSchedulePicture& one : checked)
    if (one.resultsRow == row && one.instance == instance) {
      picture = one;
      built = true;
    }
  if (!built) {
    // Silent: the check has asked for the instance's folder where it had
    // to (its answer is kept for the dataset); a second prompt for the
    // picture would only repeat a question the person has cancelled.
    THost* host = frame.session.ReplaceHost(nullptr);
    built =
        BuildSchedulePicture(frame.session, frame.DatasetName(), frame.datasetTable, frame.resultsTable, row, picture);
    frame.session.ReplaceHost(host);
  }
  if (!built) return false;
  ShowSchedulePicture(&frame, picture.chart);
  const int count = static_cast<int>(picture.check.violations.size());
  if (count == 0)
    wxLogMessage("Schedule picture of instance %d: no violations.", instance);
  else
    wxLogMessage("Schedule picture of instance %d: %d violations.", instance, count);
  return true;
}
