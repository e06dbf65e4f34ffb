// The dataset command Solve...: asks for the CPU seconds per instance and
// the results file to write, solves every instance of the open dataset
// (SolveDataset, DatasetSolve.h) under a progress dialog with a Cancel
// button, writes the results file, then offers to upload it (the results
// page's Open, MyFrame::OpenResultsFile).  Cancel ends the run with
// nothing written and the dataset as it was.
//
// The progress dialog is behind a replaceable maker, so that tests can
// press Cancel from a script (and look at the real dialog).
#ifndef ORVANEL_SOLVECOMMAND_H
#define ORVANEL_SOLVECOMMAND_H

#include <functional>
#include <memory>

#include <wx/string.h>

class wxWindow;

class MySolveProgress {
 public:
  virtual ~MySolveProgress();
  // Shows value (0 to 1000) and message; false once Cancel was pressed.
  virtual bool Update(int value, const wxString& message) = 0;
};

using TSolveProgressMaker = std::function<std::unique_ptr<MySolveProgress>(wxWindow* parent)>;
// The wx progress dialog with Cancel ("Solving", parent given).
std::unique_ptr<MySolveProgress> MakeSolveProgressDialog(wxWindow* parent);
// Installs a maker (empty: the wx dialog) and answers the one before.
TSolveProgressMaker SetSolveProgressMaker(TSolveProgressMaker maker);

// Captions and texts of the command.
extern const char* const kSolveCaption;        // "Command Solve."
extern const char* const kSolveSecondsPrompt;  // "CPU seconds per instance:"

#endif
