// The picture of a checked solution, built from the main window's tables.
#include "SolutionPicture.h"

#include <wx/log.h>

#include "EightBit.h"
#include "Session.h"
#include "MyFrame.h"
#include "SchedulePicture.h"
#include "SchedulePictureWindow.h"

bool ShowSolutionPicture(MyFrame& frame, int instance, int resultsRow) {
  if (!frame.DatasetOpen() || instance < 1) return false;
  int row = resultsRow;
  if (!CarriesSolution(frame.resultsTable, row) ||
      ResultRowInstance(frame.datasetTable, frame.resultsTable, row) != instance)
    row = FindSolutionRow(frame.datasetTable, frame.resultsTable, instance);
  if (row < 0) return false;
  TSchedulePicture picture;
  // Silent: the check has asked for the instance's folder where it had to
  // (its answer is kept in the window's session); a second prompt for the
  // picture would only repeat a question the person has cancelled.  So the
  // picture loads in a session without a host that starts from the folders
  // the window's session has found for this dataset.
  TSession quiet;
  const TInstanceFileState& found = frame.session.instanceFiles;
  quiet.instanceFiles.datasetName = found.datasetName;
  quiet.instanceFiles.morphologyPrefix = found.morphologyPrefix;
  quiet.instanceFiles.resourcePrefix = found.resourcePrefix;
  quiet.instanceFiles.format = found.format;
  const bool built =
      BuildSchedulePicture(quiet, frame.DatasetName(), frame.datasetTable, frame.resultsTable, row, picture);
  if (!built) return false;
  ShowSchedulePicture(&frame, picture.chart);
  const int count = static_cast<int>(picture.check.violations.size());
  if (count == 0)
    wxLogMessage("Schedule picture of instance %d: no violations.", instance);
  else
    wxLogMessage("Schedule picture of instance %d: %d violations.", instance, count);
  return true;
}
