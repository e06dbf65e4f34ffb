// The picture that a check of a solution opens beside the main window:
// the chart of the results row with every violation (SchedulePicture.h of
// the database, drawn by SchedulePictureWindow.h).
#ifndef ORVANEL_SOLUTIONPICTURE_H
#define ORVANEL_SOLUTIONPICTURE_H

#include <string>
#include <vector>

#include "SchedulePicture.h"

class MyFrame;

// Shows the picture of the main window's results row resultsRow (a row of
// its results table), or with -1 (or a row without a solution) of the
// first solution row of instance.  Logs "Schedule picture of instance %d:
// ..." and answers true when a picture is shown; false when the results
// hold no solution of the instance or its files do not load, with the
// reason in problem (when given).  mayAsk false: after a check, whose
// folder answers it uses, it asks nothing itself (a second prompt would
// only repeat a question the person has cancelled).  checked: the
// pictures the check made of the rows it verified
// (TUploadOutcome::checkPictures); the row's picture is taken from them.
bool ShowSolutionPicture(MyFrame& frame, int instance, int resultsRow, bool mayAsk = false,
                         std::string* problem = nullptr, const std::vector<TSchedulePicture>& checked = {});

// Keeps the picture window true to the main window's files: after the
// dataset or results file was read again (the frame's contentVersion
// changed) it is drawn again from the same files, silently, or closed when
// another dataset or results file is open, nothing is, or its solution is
// gone.  Does nothing while the picture is up to date or there is none.
void FollowSolutionPicture(MyFrame& frame);
// Closes the picture window (after a check that has no picture: it must
// not go on showing an older one).
void CloseSolutionPicture(MyFrame& frame);

#endif
