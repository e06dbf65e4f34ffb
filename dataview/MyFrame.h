// MyFrame: the main window.  Menus, the "Dataset" and "Results" notebook
// pages with their table views, buttons and option check boxes, the log
// pane, and the routing of every command to its handler.
//
// The class is split by concern:
//   MyFrame.cpp           construction, layout, destruction, event table,
//                         OnQuit, OnAbout
//   MyFrameViews.cpp      CreateView, LoadDataset, LoadResults,
//                         UpdateStatusTexts and the views' accessors
//   MyFrameOptions.cpp    the option toggles (PSPLIB, QUARX, no Solutions,
//                         not Simplify)
//   DatasetCommands.cpp   OnNewDataset, OnDataset, OnReset
//   AuditCommand.cpp      OnAudit
//   ReportCommand.cpp     OnReport
//   ResultsCommands.cpp   OnNewResults, OnResults, OnCheckSolution,
//                         OnSolutionActivated
//   SetCommands.cpp       OnGenerate, OnSubset
//   RecentCommands.cpp    the Recent files submenus
//   SolveCommand.cpp      OnSolve
// and helpers of their own: OpenFilesStatus (title, status bar),
// ViewCommands (sorting, copying, context menus), RecentFiles,
// WindowPlace and Settings (what is kept between runs), SolutionPicture.
//
// Beyond the design's layout, the notebook and the log pane share a
// splitter (the log keeps its height at any window size; the person may
// drag it), and a status bar names what is open.  A file that is refused
// leaves the open dataset and results file (table, views, name) as they
// were.
//
// A dataset (results file) counts as open when the file name held by the
// model of view 0 (view 2) is longer than one character.  Every dialog
// goes through the prompt layer (Prompts.h).  The window owns the session
// of the database operations it starts (Session.h), whose host is the wx
// host (WxHost.h); its log pane is the active log target.
#ifndef ORVANEL_MYFRAME_H
#define ORVANEL_MYFRAME_H

#include <cstdio>
#include <string>

#include <wx/frame.h>

#include <memory>

#include "CSVTable.h"
#include "DatasetFile.h"
#include "MyListModel.h"
#include "RecentFiles.h"
#include "Session.h"
#include "WxHost.h"

class wxCheckBox;
class wxDataViewCtrl;
class wxDataViewEvent;
class wxLog;
class wxMenu;
class wxNotebook;
class wxPanel;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;

// Command identifiers: one serves the menu item and the button or check
// box of the same command.  6002 is not used.
enum {
  ID_OPEN_DATASET = 6000,
  ID_OPEN_RESULTS = 6001,
  ID_GENERATE = 6003,
  ID_SUBSET = 6004,
  ID_RESET = 6005,
  ID_PSPLIB = 6006,
  ID_QUARX = 6007,
  ID_NO_SOLUTIONS = 6008,
  ID_NOT_SIMPLIFY = 6009,
  ID_CHECK_SOLUTION = 6010,
  ID_NEW_DATASET = 6011,
  ID_NEW_RESULTS = 6012,
  ID_AUDIT = 6013,
  ID_SOLVE = 6014,
  ID_REPORT = 6015,
  ID_WITHDRAW = 6016,
  ID_HISTORY = 6017
};

// Control ids of the four views: 51 + view number.
enum { ID_VIEW_DATASET_HEADER = 51, ID_VIEW_DATASET_ROWS = 52, ID_VIEW_RESULTS_HEADER = 53, ID_VIEW_RESULTS_ROWS = 54 };
const int kViews = 4;

class MyFrame : public wxFrame {
 public:
  MyFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
  ~MyFrame() override;

  // --- state, in the order of the window's design ---
  wxStaticText* datasetLabel = nullptr;
  wxStaticText* resultsLabel = nullptr;
  TCSVTable datasetTable;
  TCSVTable resultsTable;
  wxNotebook* notebook = nullptr;
  wxDataViewCtrl* views[kViews] = {nullptr, nullptr, nullptr, nullptr};
  wxObjectDataPtr<MyListModel> listModel;
  wxTextCtrl* logPane = nullptr;
  wxLog* previousLog = nullptr;
  wxMenu* resultsMenu = nullptr;
  wxMenu* datasetMenu = nullptr;
  bool psplibReport = false;
  bool quarxReport = false;
  bool noSolutions = false;
  bool notSimplify = false;
  wxCheckBox* psplibCheck = nullptr;
  wxCheckBox* quarxCheck = nullptr;
  wxCheckBox* noSolutionsCheck = nullptr;
  wxCheckBox* notSimplifyCheck = nullptr;
  // The database's state for this window: its host, the simplify option
  // (kept in step with "not Simplify"), the instance-file caches.
  MyWxHost wxHost;
  TSession session{&wxHost};
  // The notebook above, the log pane below.
  wxSplitterWindow* splitter = nullptr;
  // Counts the reads of the dataset or results file into the views (the
  // picture window follows them: SolutionPicture.h).
  int contentVersion = 0;
  std::unique_ptr<MyRecentFiles> recentFiles;

  // --- views (MyFrameViews.cpp) ---
  void CreateView(wxPanel* panel, int n, long style);
  // Sets the column widths of view n from its titles and first rows.
  void FitColumns(int n);
  MyListModel* Model(int n) const;
  // Read an open file (at its start) into the table and the two views of
  // its page; true when the file is accepted.  A refused file leaves
  // table, views and name as they were (the refusal was shown) and its
  // reason in lastRefusal.  name (when known) names the file in a
  // refusal.
  bool LoadDataset(FILE* file, const std::string& name = "");
  bool LoadResults(FILE* file, const std::string& name = "");
  std::string lastRefusal;
  // The dataset views show the table's rows as split now (after an
  // operation changed the table in place: a row may have become an
  // instance row).
  void SplitDatasetAgain();
  // The page status texts, and with them the title, the status bar and
  // the picture window (after every change of the open files).
  void UpdateStatusTexts();
  // The log pane's height (the splitter's lower part).
  int LogHeight() const;
  void SetLogHeight(int height);
  const std::string& DatasetName() const;
  const std::string& ResultsName() const;
  bool DatasetOpen() const;
  bool ResultsOpen() const;
  // Where file dialogs start: the open dataset's folder (else the open
  // results file's, else the home folder).
  std::string DialogFolder() const;

  // --- dataset commands (DatasetCommands.cpp) ---
  void OnNewDataset(wxCommandEvent& event);
  void OnDataset(wxCommandEvent& event);
  void OnReset(wxCommandEvent& event);
  // Steps of Open after the dialog; also the start-up argument.
  void OpenDatasetFile(const std::string& path);
  // Reads the open dataset's file into the views again.
  void ReloadDataset();
  // The contradictions of the open dataset, in a box and the log
  // (AuditCommand.cpp).
  void OnAudit(wxCommandEvent& event);
  // Schedules for every instance, written as a results file and offered
  // for upload (SolveCommand.cpp).
  void OnSolve(wxCommandEvent& event);
  // The open dataset published as a web page in a chosen folder, shown in
  // the browser (ReportCommand.cpp).
  void OnReport(wxCommandEvent& event);

  // --- history (HistoryCommands.cpp) ---
  // A record set taken back: chosen from a list, with its reason, after
  // a confirmation showing what would change (Withdraw.h).
  void OnWithdraw(wxCommandEvent& event);
  // Every bound recorded for the current instance row of the dataset
  // records view, in a dialog (InstanceHistory.h).
  void OnHistory(wxCommandEvent& event);

  // --- results commands (ResultsCommands.cpp) ---
  void OnNewResults(wxCommandEvent& event);
  void OnResults(wxCommandEvent& event);
  void OnCheckSolution(wxCommandEvent& event);
  void OnSolutionActivated(wxDataViewEvent& event);
  void OpenResultsFile(const std::string& path);
  // The single-solution check of the instance named by field 0 of a
  // result row (a number, or the file name of the dataset's "Ref1").
  void CheckSolutionOfRow(int row);
  // The single-solution check of an instance ID, then the picture of its
  // schedule (of results row resultsRow, or -1: the instance's first
  // solution row); the views follow a save.
  void CheckSolution(int instance, int resultsRow);

  // --- instance set and subset (SetCommands.cpp) ---
  void OnGenerate(wxCommandEvent& event);
  void OnSubset(wxCommandEvent& event);

  // --- options (MyFrameOptions.cpp) ---
  void OnPsplib(wxCommandEvent& event);
  void OnQuarx(wxCommandEvent& event);
  void OnNoSolutions(wxCommandEvent& event);
  void OnNotSimplify(wxCommandEvent& event);

  // --- recent files (RecentCommands.cpp) ---
  void OnRecentFile(wxCommandEvent& event);

  // --- window (MyFrame.cpp) ---
  void OnQuit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);

 private:
  wxLog* logTarget = nullptr;

  void BuildMenus();
  void GrowToComfort();
  void FitContent(int logHeight);
  // After a refused open: what stays open, in the log.
  void LogRefusal(const char* what, const std::string& path, bool stillOpen, const std::string& openName);
  wxPanel* BuildPage(bool datasetPage);
  void EmptyViews(int header, int records);
  void ShowDatasetRows(const TRowSplit& split);

  wxDECLARE_EVENT_TABLE();
};

// New dataset: the message when the number of instances is below 0 (the
// prompt then comes again).
extern const char* const kNegativeInstancesText;

// Subset: the six-line prompt of the instances to keep.
extern const char* const kSubsetPromptText;

// Generate: what was written, for the box and the log ("<n> instance files
// written in <folder> (<first> ... <last>)." and the failures).
struct TGenerationOutcome;
std::string GenerationSummary(const TGenerationOutcome& outcome, const std::string& folder);

// The main window; parent of the busy dialog and the folder prompts.
extern MyFrame* mainFrame;

#endif
