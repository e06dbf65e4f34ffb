// The dataset commands New, Open and Reset.
#include "MyFrame.h"

#include <wx/dataview.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "DatasetFile.h"
#include "DatasetReset.h"
#include "EightBit.h"
#include "Files.h"
#include "Operations.h"
#include "Prompts.h"
#include "Templates.h"

const char* const kNegativeInstancesText =
    "The number of instances cannot be negative. Specify 0 or more instances for the new dataset.";

void MyFrame::OnNewDataset(wxCommandEvent&) {
  wxString number, chosen;
  wxString proposed = "100";
  int instances = -1;
  // A negative number is refused and asked for again, with what was typed.
  while (Prompts().AskText(this, "Specify the number of instances for the new dataset.", "New dataset file", proposed,
                           wxEmptyString, number)) {
    instances = ReadDecimal(number.utf8_string().c_str());
    if (instances >= 0) break;
    Prompts().Message(this, "New dataset file", kNegativeInstancesText);
    proposed = number;
  }
  if (instances >= 0 &&
      Prompts().AskSaveFile(this, "Save dataset file", "CSV files (*.csv)|*.csv|Dataset files (*.csv)|*.csv", 1,
                            NameOfPath(DialogFolder()), chosen)) {
    std::string path = PathOf(chosen);
    // A template that cannot be written has been reported; the open
    // dataset stays what it was.
    if (NewDatasetFile(session, path, instances)) {
      Model(0)->fileName = path;
      if (FILE* file = OpenForReading(path)) {
        if (LoadDataset(file, path)) recentFiles->Add(kRecentDatasets, path);
        std::fclose(file);
      }
      UpdateStatusTexts();
    }
  }
  session.CloseBusyDialog();
}

void MyFrame::OnDataset(wxCommandEvent&) {
  wxString chosen;
  if (Prompts().AskOpenFile(this, "Open dataset file", "CSV files (*.csv)|*.csv", NameOfPath(DialogFolder()), chosen))
    OpenDatasetFile(PathOf(chosen));
  session.CloseBusyDialog();
}

void MyFrame::OpenDatasetFile(const std::string& path) {
  FILE* file = OpenForReading(path);
  if (file == nullptr) {
    session.CloseBusyDialog();
    return;
  }
  session.OpenBusyDialog();
  bool accepted = LoadDataset(file, path);
  std::fclose(file);
  if (accepted) {
    Model(0)->fileName = path;
    recentFiles->Add(kRecentDatasets, path);
    UpdateStatusTexts();
    wxLogMessage("Dataset file loaded: %s", NameOfPath(path));
    // Fills in what the dataset lacks, in the table, and saves the file.
    // The views show the table as it now stands (a short row may have
    // become an instance row).  A cancelled run saved nothing and may have
    // left part of its work in the table: the file is shown as it is.
    {
      TCancelScope cancel(session);
      session.OpenBusyDialog();
      ResetDataset(session, path, false, &datasetTable);
      if (session.Cancelled()) ReloadDataset();
    }
    SplitDatasetAgain();
    UpdateStatusTexts();
  } else {
    // What was open stays open.
    UpdateStatusTexts();
    LogRefusal("Dataset", path, DatasetOpen(), DatasetName());
  }
  session.CloseBusyDialog();
}

void MyFrame::ReloadDataset() {
  if (FILE* file = OpenForReading(DatasetName())) {
    LoadDataset(file, DatasetName());
    std::fclose(file);
  }
  UpdateStatusTexts();
}

void MyFrame::OnReset(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, "Command Reset Dataset.", "It is required to open a dataset first before reset it.");
    session.CloseBusyDialog();
    return;
  }
  std::string path = DatasetName();
  // The record sets go with the reset: the person decides, on the file as
  // it is now (another process may have uploaded into it since it was
  // shown).
  TCSVTable current;
  const int sets = RecordSetsRemovedByReset(LoadCSVPath(session, current, path, ";") ? current : datasetTable);
  if (sets > 0 &&
      !Prompts().AskYesNo(this, "Command Reset Dataset.",
                          FromEightBit(Format("Resetting the dataset %s removes %d record sets and their bounds. "
                                              "Continue?",
                                              path.c_str(), sets)))) {
    LogAsFunction("OnReset", FromEightBit("Reset cancelled: " + path));
    session.CloseBusyDialog();
    return;
  }
  TCancelScope cancel(session);
  session.OpenBusyDialog();
  // Given up waiting for another process, or cancelled: the file is as
  // it was and the views stay as they are.
  if (ResetDataset(session, path, true, nullptr) && !session.Cancelled()) ReloadDataset();
  session.CloseBusyDialog();
}
