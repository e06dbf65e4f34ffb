// The picture that a check of a solution opens beside the main window:
// the chart of the results row with every violation (SchedulePicture.h of
// the database, drawn by SchedulePictureWindow.h).
#ifndef ORVANEL_SOLUTIONPICTURE_H
#define ORVANEL_SOLUTIONPICTURE_H

#include <vector>

#include "SchedulePicture.h"

class MyFrame;

// Shows the picture of the main window's results row resultsRow, or with
// -1 (or a row without a solution) of the first solution row of instance.
// Called after the check with the pictures it made of the rows it verified
// (TUploadOutcome::checkPictures): the row's picture is taken from them;
// a row the check did not verify is drawn on an instance loaded here, with
// the folder answers of the check (it asks nothing itself).  Logs "Schedule picture of instance %d: ..." and answers true
// when a picture is shown; false, silently, when the results hold no
// solution of the instance or its files do not load (the check reports
// that).
bool ShowSolutionPicture(MyFrame& frame, int instance, int resultsRow,
                         const std::vector<TSchedulePicture>& checked = {});

#endif
