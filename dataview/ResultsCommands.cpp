// The results commands New, Open and Check solution, and the check of the
// solution of an activated result row.
#include "MyFrame.h"


#include <wx/dataview.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "DatasetFile.h"
#include "ResultsFile.h"
#include "EightBit.h"
#include "Files.h"
#include "Operations.h"
#include "Prompts.h"
#include "SafeFile.h"
#include "SolutionPicture.h"
#include "Templates.h"
#include "Upload.h"

namespace {
const char* const checkCaption = "Command Check Solution";
const char* const noDatasetForCheck = "It is required to open a dataset first before check a solution.";
}  // namespace

void MyFrame::OnNewResults(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, "New results file", "It is required to open a dataset first before create a new results file.");
    session.CloseBusyDialog();
    return;
  }
  wxString chosen;
  if (Prompts().AskSaveFile(this, "Save results file", "CSV files (*.csv)|*.csv|Results files (*.csv)|*.csv", 1,
                            NameOfPath(DialogFolder()), chosen)) {
    NewResultsFile(session, PathOf(chosen), datasetTable, Model(1)->Rows());
    UpdateStatusTexts();
  }
  session.CloseBusyDialog();
}

void MyFrame::OnResults(wxCommandEvent&) {
  wxString chosen;
  if (Prompts().AskOpenFile(this, "Open results file", "CSV files (*.csv)|*.csv", NameOfPath(DialogFolder()), chosen))
    OpenResultsFile(PathOf(chosen));
  session.CloseBusyDialog();
}

void MyFrame::OpenResultsFile(const std::string& path) {
  // The open dataset is no results file of its own: uploading it into
  // itself would record its rows as results.
  if (DatasetOpen() && IsSameFile(path, DatasetName())) {
    Prompts().Message(this, "Open results file",
                      FromEightBit("The file " + path +
                                   " is the open dataset: it cannot be opened as its results file. Choose the "
                                   "results file to upload into it."));
    LogAsFunction("OnResults", FromEightBit("Results file NOT loaded: " + path + " is the open dataset."));
    session.CloseBusyDialog();
    return;
  }
  session.OpenBusyDialog();
  FILE* file = OpenForReading(path);
  if (file == nullptr) {
    session.CloseBusyDialog();
    return;
  }
  bool accepted = LoadResults(file, path);
  std::fclose(file);
  if (!accepted) {
    // What was open stays open.
    LogRefusal("Results", path, ResultsOpen(), ResultsName());
    session.CloseBusyDialog();
    return;
  }
  Model(2)->fileName = path;
  recentFiles->Add(kRecentResults, path);
  UpdateStatusTexts();
  if (!DatasetOpen()) {
    wxLogMessage("Results file loaded: %s\nThe results are not applied to a dataset, since none is loaded.",
                 NameOfPath(path));
  } else {
    TUploadRequest request;
    request.datasetPath = DatasetName();
    request.resultsPath = path;
    request.verify = !noSolutions;
    request.instance = -1;
    request.psplibReport = psplibReport;
    request.quarxReport = quarxReport;
    request.dataset = &datasetTable;
    request.results = &resultsTable;
    if (UploadResultsFile(session, request)) ReloadDataset();
  }
  session.CloseBusyDialog();
}

namespace {
TUploadRequest CheckRequest(MyFrame& frame, int instance) {
  TUploadRequest request;
  request.datasetPath = frame.DatasetName();
  request.resultsPath = frame.ResultsName();
  request.verify = true;
  request.instance = instance;
  request.dataset = &frame.datasetTable;
  request.results = &frame.resultsTable;
  return request;
}
}  // namespace

void MyFrame::CheckSolution(int instance, int resultsRow) {
  // A check that saved gave the window's table the file as saved, which
  // may hold rows another process added: the views are split again.
  TUploadOutcome outcome;
  TUploadRequest request = CheckRequest(*this, instance);
  request.outcome = &outcome;
  if (UploadResultsFile(session, request)) {
    SplitDatasetAgain();
    UpdateStatusTexts();
  }
  // The check drew the rows it verified on the instance it loaded; a check
  // without a picture: no older picture stays up as if it were this one's.
  if (!ShowSolutionPicture(*this, instance, resultsRow, false, nullptr, outcome.checkPictures))
    CloseSolutionPicture(*this);
}

void MyFrame::OnCheckSolution(wxCommandEvent&) {
  wxString answer;
  if (!DatasetOpen())
    Prompts().Message(this, checkCaption, noDatasetForCheck);
  else if (!ResultsOpen())
    Prompts().Message(this, checkCaption, "It is required to open a results file first before check a solution.");
  else if (Prompts().AskText(this, "Specify the instance ID to check solution.", checkCaption, "1", "checkIcon",
                             answer))
    CheckSolution(ReadDecimal(answer.utf8_string().c_str()), -1);
  session.CloseBusyDialog();
}

void MyFrame::OnSolutionActivated(wxDataViewEvent& event) {
  CheckSolutionOfRow(static_cast<int>(Model(3)->GetRow(event.GetItem())));
}

void MyFrame::CheckSolutionOfRow(int row) {
  MyListModel* results = Model(3);
  if (row >= 0 && row < results->RowCount() && *results->Field(row, kResID) != '\0') {
    // A number, or a file name matched as the upload matches it.
    const int instance = ResultInstanceID(datasetTable, results->Field(row, kResID));
    if (instance > 0) {
      if (DatasetOpen())
        CheckSolution(instance, results->TableRow(static_cast<unsigned>(row)));
      else
        Prompts().Message(this, checkCaption, noDatasetForCheck);
    }
  }
  session.CloseBusyDialog();
}
