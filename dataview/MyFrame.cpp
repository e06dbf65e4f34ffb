// The main window: construction, layout, destruction, the event table, and
// the Exit and About commands.
#include "MyFrame.h"

#include <algorithm>

#include <wx/aboutdlg.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/wrapsizer.h>

#include "Icons.h"
#include "OpenFilesStatus.h"
#include "OrvanelVersion.h"
#include "Prompts.h"
#include "RowDetail.h"
#include "ViewCommands.h"
#include "WindowPlace.h"

// Set by the constructor and cleared by the destructor, so it is null while there is no main
// window. With two frames it would point to the one constructed last.
MyFrame* mainFrame = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
  EVT_MENU(wxID_EXIT, MyFrame::OnQuit)
  EVT_MENU(wxID_ABOUT, MyFrame::OnAbout)
  EVT_MENU(ID_OPEN_RESULTS, MyFrame::OnResults)
  EVT_MENU(ID_OPEN_DATASET, MyFrame::OnDataset)
  EVT_MENU(ID_GENERATE, MyFrame::OnGenerate)
  EVT_MENU(ID_SUBSET, MyFrame::OnSubset)
  EVT_MENU(ID_RESET, MyFrame::OnReset)
  EVT_MENU(ID_AUDIT, MyFrame::OnAudit)
  EVT_MENU(ID_SOLVE, MyFrame::OnSolve)
  EVT_MENU(ID_REPORT, MyFrame::OnReport)
  EVT_MENU(ID_CHECK_SOLUTION, MyFrame::OnCheckSolution)
  EVT_MENU(ID_WITHDRAW, MyFrame::OnWithdraw)
  EVT_MENU(ID_HISTORY, MyFrame::OnHistory)
  EVT_MENU(ID_NEW_RESULTS, MyFrame::OnNewResults)
  EVT_MENU(ID_NEW_DATASET, MyFrame::OnNewDataset)
  EVT_MENU(ID_PSPLIB, MyFrame::OnPsplib)
  EVT_MENU(ID_QUARX, MyFrame::OnQuarx)
  EVT_MENU(ID_NO_SOLUTIONS, MyFrame::OnNoSolutions)
  EVT_MENU(ID_NOT_SIMPLIFY, MyFrame::OnNotSimplify)
  EVT_BUTTON(ID_OPEN_RESULTS, MyFrame::OnResults)
  EVT_BUTTON(ID_OPEN_DATASET, MyFrame::OnDataset)
  EVT_BUTTON(ID_GENERATE, MyFrame::OnGenerate)
  EVT_BUTTON(ID_SUBSET, MyFrame::OnSubset)
  EVT_BUTTON(ID_RESET, MyFrame::OnReset)
  EVT_BUTTON(ID_AUDIT, MyFrame::OnAudit)
  EVT_BUTTON(ID_SOLVE, MyFrame::OnSolve)
  EVT_BUTTON(ID_REPORT, MyFrame::OnReport)
  EVT_BUTTON(ID_CHECK_SOLUTION, MyFrame::OnCheckSolution)
  EVT_BUTTON(ID_WITHDRAW, MyFrame::OnWithdraw)
  EVT_BUTTON(ID_NEW_RESULTS, MyFrame::OnNewResults)
  EVT_BUTTON(ID_NEW_DATASET, MyFrame::OnNewDataset)
  EVT_CHECKBOX(ID_PSPLIB, MyFrame::OnPsplib)
  EVT_CHECKBOX(ID_QUARX, MyFrame::OnQuarx)
  EVT_CHECKBOX(ID_NO_SOLUTIONS, MyFrame::OnNoSolutions)
  EVT_CHECKBOX(ID_NOT_SIMPLIFY, MyFrame::OnNotSimplify)
  EVT_DATAVIEW_ITEM_ACTIVATED(ID_VIEW_RESULTS_ROWS, MyFrame::OnSolutionActivated)
  EVT_MENU_RANGE(kRecentIds[kRecentDatasets], kRecentIds[kRecentDatasets] + kRecentMax - 1, MyFrame::OnRecentFile)
  EVT_MENU_RANGE(kRecentIds[kRecentResults], kRecentIds[kRecentResults] + kRecentMax - 1, MyFrame::OnRecentFile)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// One command button of a page. The id ties it to its EVT_BUTTON entry and is shared with the menu
// item, so both run the same handler; icon is a name from the table in Icons.cpp.
struct TButtonSpec {
  int id;
  const char* label;
  const char* icon;
  const char* tip;
};
// BuildPage makes the buttons in this order. A new row also needs an EVT_BUTTON entry, or the
// button does nothing. Instance history has no row: it is reached through the menu.
const TButtonSpec datasetButtons[] = {
    {ID_NEW_DATASET, "New...", "newDocIcon",
     "Write the template of a new dataset with the number of instances you give, and open it"},
    {ID_OPEN_DATASET, "Open...", "openDocIcon",
     "Open a dataset file, check it and fill in the columns it lacks from its instance files"},
    {ID_GENERATE, "Generate...", "generateIcon",
     "Write every instance of the open dataset to a file of its own (<prefix><ID>.rcp, .mm or .rcs) in a folder "
     "you choose"},
    {ID_SUBSET, "Subset...", "subsetIcon",
     "Write a dataset of the instances you select (a list such as 1-4;10-20:2, or open, or closed) and open it"},
    {ID_RESET, "Reset", "resetIcon",
     "Recompute every derived column of the open dataset from its instance files; the optima and the record sets "
     "go"},
    {ID_AUDIT, "Audit", "checkIcon", "List every contradiction of the open dataset, without changing it"},
    {ID_SOLVE, "Solve...", "generateIcon",
     "Search a schedule of every instance within the time you give, write them to a results file and offer to "
     "upload it"},
    {ID_REPORT, "Report...", "reportIcon",
     "Publish the open dataset as a web page (tables and plots) in a folder you choose, and open it in the browser"}};
const TButtonSpec resultsButtons[] = {
    {ID_NEW_RESULTS, "New...", "newDocIcon",
     "Write the template of a results file with one line per instance of the open dataset"},
    {ID_OPEN_RESULTS, "Open...", "openDocIcon",
     "Open a results file and upload it into the open dataset: new upper bounds are verified against the instance "
     "files and every new bound is recorded under a new reference number"},
    {ID_CHECK_SOLUTION, "Check Solution...", "checkIcon",
     "Check the submitted schedule of one instance, with its listing and a picture of the schedule"},
    {ID_WITHDRAW, "Withdraw reference...", "resetIcon",
     "Take a reference of the open dataset back: its instances get the bounds they would have without it, from "
     "the history kept beside the dataset"}};

const char* const kNotSimplifyTip =
    "Use each instance as its file has it: Open, Reset, Audit and Generate then do not first remove zero durations, "
    "redundant resources and useless modes (this changes \"# Act\" and the resource columns)";
const char* const kPsplibTip =
    "When a results file is opened, write each verified solution to a PSPLIB report (<dataset>_UB_<instance>.txt) "
    "and the new lower bounds to a research report (_LB.txt); turns QUARX off";
const char* const kQuarxTip =
    "When a results file is opened, append each verified solution to the QUARX report "
    "(<dataset>_QUARXreport.txt); turns PSPLIB off";
const char* const kNoSolutionsTip =
    "When a results file is opened, take its upper bounds without verifying the schedules (for published tables "
    "that have none)";

// The log pane's start: the design's one part in four of the height, at
// least this many pixels (a few lines) where the window allows.
const int kLeastLogHeight = 120;
// The limit for both panes: the splitter enforces it while the sash is dragged, and SetLogHeight
// applies it to heights set by the program.
const int kLeastPaneHeight = 60;
const int kLeastViewHeight = 80;
// The size GrowToComfort aims at when no earlier window place is restored.
const wxSize kComfortable(1024, 700);
}  // namespace

MyFrame::MyFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame") {
  // Set before anything else is built, so that the pointer is valid for whatever the later steps
  // call.
  mainFrame = this;
  SetIcons(OrvanelIconBundle("aaaaaaaa"));
  BuildMenus();

  splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxSP_LIVE_UPDATE | wxSP_3DSASH | wxSP_NO_XP_THEME, "splitter");
  logPane = new wxTextCtrl(splitter, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE,
                           wxDefaultValidator, "text");
  // Needs logPane to exist. From the next line on, wxLogMessage writes into the pane; the target
  // replaced is kept so that the destructor can put it back.
  logTarget = new wxLogTextCtrl(logPane);
  previousLog = wxLog::SetActiveTarget(logTarget);
  wxLogMessage("%s", "Open a dataset file to start.");

  notebook = new wxNotebook(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  // BuildPage makes its panel a child of the notebook, so the notebook comes first; the panels
  // become visible pages only with AddPage below.
  wxPanel* datasetPage = BuildPage(true);
  wxPanel* resultsPage = BuildPage(false);
  // The size must match that of the bitmaps added. The order of the two Add calls matters too,
  // since AddPage refers to the images by index, 0 for Dataset and 1 for Results.
  wxImageList* images = new wxImageList(100, 100, true);
  images->Add(OrvanelBitmap("datasetIcon", 100));
  images->Add(OrvanelBitmap("resultsIcon", 100));
  // Assign, unlike Set, hands the list to the notebook, which then deletes it.
  notebook->AssignImageList(images);
  notebook->AddPage(datasetPage, "Dataset", true, 0);
  notebook->AddPage(resultsPage, "Results", false, 1);

  // After both BuildPage calls, because those create the views.
  for (int n = 0; n < kViews; n++) AttachViewCommands(*this, n);

  // The design's proportions (notebook 3, log 1) as the start; the sash
  // keeps them while the window is resized.
  splitter->SetMinimumPaneSize(kLeastPaneHeight);
  // The notebook takes three quarters of any change in height: 100 pixels more give it 75 and the
  // log 25.
  splitter->SetSashGravity(0.75);
  // No sash position is given here, as the final size is not known yet; FitContent sets it at the
  // end of the constructor.
  splitter->SplitHorizontally(notebook, logPane);
  // Its best size would be the pages' and the log's together: the window
  // may be smaller, the sash shares what there is.
  splitter->SetMinSize(wxSize(400, 2 * kLeastPaneHeight + 10));
  wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(splitter, 1, wxEXPAND, 0);
  SetSizer(frameSizer);

  CreateStatusBar(kStatusFields, wxSTB_DEFAULT_STYLE, wxID_ANY, "statusBar");
  // Negative widths are shares of the free space and not pixels: of 800 pixels the fields get
  // about 300, 200, 200 and 100.
  const int widths[kStatusFields] = {-3, -2, -2, -1};
  GetStatusBar()->SetStatusWidths(kStatusFields, widths);
  ShowOpenFiles(*this);

  // 0 stands for "no height remembered" and makes FitContent choose one. GrowToComfort runs only
  // when no earlier place was restored, so a size the user chose is not enlarged.
  int logHeight = 0;
  if (!RestoreWindowPlace(*this, logHeight)) GrowToComfort();
  FitContent(logHeight);
}

// A first start: the size asked for, but at least kComfortable where the
// screen has room (the design's 800 x 600 leaves the views a few rows).
void MyFrame::GrowToComfort() {
  // A window that lies on no display is measured against the first one.
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxPoint at = GetPosition();
  // Grown as far as the screen allows, never made smaller than asked.
  const int width = std::max(GetSize().x, std::min(kComfortable.x, screen.GetRight() + 1 - at.x));
  // GetBottom is the last row inside the screen, hence the + 1. At y = 40 on a screen of 1080
  // rows, 1040 are free and the height becomes 700; on one of 640 rows, 600 are free and a window
  // of 600 stays as it is.
  const int height = std::max(GetSize().y, std::min(kComfortable.y, screen.GetBottom() + 1 - at.y));
  SetSize(width, height);
}

// The log pane its remembered height or one part in four of the height,
// at least kLeastLogHeight pixels where the window is tall enough for
// both.
void MyFrame::FitContent(int logHeight) {
  SetMinSize(wxSize(400, 300));
  // Gives the splitter its size now; the height read on the next line would otherwise be that from
  // before the layout.
  Layout();
  // Falls back on the frame's own client height while the splitter has none.
  const int height = splitter->GetClientSize().y > 0 ? splitter->GetClientSize().y : GetClientSize().y;
  // A quarter of the height, raised towards kLeastLogHeight but by this rule never beyond a third:
  // 600 gives 150, 400 gives 120 and 300 gives 100.
  if (logHeight <= 0) logHeight = std::max(height / 4, std::min(kLeastLogHeight, height / 3));
  SetLogHeight(logHeight);
}

// The counterpart of SetLogHeight: what remains below the sash. With 600 in all, the sash at 445
// and 5 thick, the log has 150. The answer for a window that is not split is 0, which FitContent
// reads as "choose one".
int MyFrame::LogHeight() const {
  return splitter->IsSplit() ? splitter->GetClientSize().y - splitter->GetSashPosition() - splitter->GetSashSize()
                             : 0;
}

void MyFrame::SetLogHeight(int height) {
  const int total = splitter->GetClientSize().y;
  // Leaves both panes at least kLeastPaneHeight: with 600 in all and a sash of 5, a request for
  // 700 becomes 535. Where there is not room for both, the outer max wins and the log keeps its
  // 60.
  height = std::max(kLeastPaneHeight, std::min(height, total - kLeastPaneHeight - splitter->GetSashSize()));
  // Negative: the size of the lower pane, kept when the splitter is sized
  // for the first time.
  splitter->SetSashPosition(total > 0 ? total - height - splitter->GetSashSize() : -height);
}

MyFrame::~MyFrame() {
  // Done first, while the splitter still exists and LogHeight can measure it; the child windows
  // are destroyed only after this body has run.
  SaveWindowPlace(*this, LogHeight());
  // The busy dialog is a child of this window: it goes first.
  session.CloseBusyDialog();
  wxHost.BusyClose();
  // The models read the tables, which go before the views do.
  for (int n = 0; n < kViews; n++)
    if (Model(n) != nullptr) Model(n)->ClearRows();
  // The target writes into logPane, which is destroyed after this body, so it is taken out of use
  // before then. The previous target is put back before the delete, so that no message can reach a
  // deleted object.
  if (wxLog::GetActiveTarget() == logTarget) {
    wxLog::SetActiveTarget(previousLog);
    delete logTarget;
  }
  logTarget = nullptr;
  listModel.reset(nullptr);
  // Compared first, so that the pointer to a frame constructed later is not wiped out.
  if (mainFrame == this) mainFrame = nullptr;
}

void MyFrame::BuildMenus() {
  // The menus are built from the inside out. Each goes to the menu it is appended to, and the bar
  // to the frame, so the destructor has none of them to delete.
  resultsMenu = new wxMenu;
  resultsMenu->Append(ID_NEW_RESULTS, "&New file...");
  resultsMenu->Append(ID_OPEN_RESULTS, "&Open file...");
  resultsMenu->Append(ID_CHECK_SOLUTION, "&Check solution...");
  // The three check items have the ids of the check boxes on the Results page, so a tick in either
  // place reaches the same handler.
  resultsMenu->AppendCheckItem(ID_PSPLIB, "&PSPLIB");
  resultsMenu->AppendCheckItem(ID_QUARX, "&QUARX");
  resultsMenu->AppendCheckItem(ID_NO_SOLUTIONS, "&no Solutions");
  resultsMenu->Append(ID_WITHDRAW, "&Withdraw reference...");

  // Must exist before MakeMenu is called, here for the results and further down for the datasets.
  recentFiles.reset(new MyRecentFiles);
  // Position 2 counts from 0 and puts the submenu after New and Open, ahead of Check solution. The
  // Dataset menu gets the same place simply by the order of its calls.
  resultsMenu->Insert(2, wxID_ANY, "Recent files", recentFiles->MakeMenu(kRecentResults));

  datasetMenu = new wxMenu;
  datasetMenu->Append(ID_NEW_DATASET, "&New file...");
  datasetMenu->Append(ID_OPEN_DATASET, "&Open file...");
  datasetMenu->AppendSubMenu(recentFiles->MakeMenu(kRecentDatasets), "Recent files");
  datasetMenu->Append(ID_GENERATE, "&Generate Instances...");
  datasetMenu->Append(ID_SUBSET, "Generate &Subset...");
  datasetMenu->Append(ID_RESET, "&Reset dataset...");
  datasetMenu->Append(ID_AUDIT, "&Audit dataset");
  datasetMenu->Append(ID_SOLVE, "S&olve instances...");
  datasetMenu->Append(ID_REPORT, "Re&port...");
  datasetMenu->AppendCheckItem(ID_NOT_SIMPLIFY, "&not Simplify");
  datasetMenu->Append(ID_HISTORY, "Instance &history...");

  wxMenu* fileMenu = new wxMenu;
  fileMenu->AppendSubMenu(datasetMenu, "&Dataset");
  fileMenu->AppendSubMenu(resultsMenu, "&Results");
  fileMenu->AppendSeparator();
  // A standard id, as is wxID_ABOUT: on macOS wxWidgets moves these two items to the application
  // menu.
  fileMenu->Append(wxID_EXIT, "E&xit");

  wxMenu* aboutMenu = new wxMenu;
  aboutMenu->Append(wxID_ABOUT, "&About");

  wxMenuBar* menuBar = new wxMenuBar;
  menuBar->Append(fileMenu, "&File");
  menuBar->Append(aboutMenu, "&About");
  SetMenuBar(menuBar);
}

// One notebook page: status text, header and records views, button row.
wxPanel* MyFrame::BuildPage(bool datasetPage) {
  wxPanel* panel = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                               "panel");
  // The index of the page's first view: the Dataset page has views 0 (header) and 1 (records), the
  // Results page 2 and 3. The code below reaches the records view as header + 1.
  int header = datasetPage ? 0 : 2;
  // Several rows may be selected, to copy them.
  CreateView(panel, header, wxDV_MULTIPLE);
  CreateView(panel, header + 1, wxDV_MULTIPLE);
  // The views grow with the window; their minimum height is less than the
  // 200 (Dataset) and 400 (Results) pixels that pushed the buttons and the
  // log pane out of a window 700 pixels high.
  for (int n : {header, header + 1}) views[n]->SetMinSize(wxSize(400, kLeastViewHeight));
  wxBoxSizer* viewSizer = new wxBoxSizer(wxHORIZONTAL);
  // The proportions 1 and 2 give the header view about a third of the width and the records view
  // the rest.
  viewSizer->Add(views[header], 1, wxEXPAND | wxALL, 5);
  viewSizer->Add(views[header + 1], 2, wxEXPAND | wxALL, 5);

  // The row wraps when the window is too narrow for all its commands.
  wxWrapSizer* buttonSizer = new wxWrapSizer(wxHORIZONTAL);
  const int iconSize = DefaultIconSize(this);
  const TButtonSpec* buttons = datasetPage ? datasetButtons : resultsButtons;
  // Counted from the arrays themselves, so a new row needs no other change here. It has to use the
  // array names, as sizeof on the pointer buttons would give the size of a pointer.
  int buttonCount = datasetPage ? sizeof datasetButtons / sizeof *datasetButtons
                                : sizeof resultsButtons / sizeof *resultsButtons;
  for (int i = 0; i < buttonCount; i++) {
    wxButton* button = new wxButton(panel, buttons[i].id, buttons[i].label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button");
    button->SetBitmap(OrvanelBitmap(buttons[i].icon, iconSize), wxLEFT);
    button->SetToolTip(buttons[i].tip);
    buttonSizer->Add(button, 0, wxALL, 10);
  }
  // Adds a box to the end of the button row and returns it, so that the caller can keep it in a
  // member. The captures by reference are valid because the lambda is used only within this call.
  auto addCheck = [&](int id, const char* label, const char* tip) {
    wxCheckBox* check = new wxCheckBox(panel, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                       "check");
    check->SetToolTip(tip);
    buttonSizer->Add(check, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    return check;
  };
  if (datasetPage) {
    // Each call sets only the check box members of its own page, so all four are valid only once
    // the constructor has built both pages.
    notSimplifyCheck = addCheck(ID_NOT_SIMPLIFY, "not Simplify", kNotSimplifyTip);
  } else {
    psplibCheck = addCheck(ID_PSPLIB, "PSPLIB", kPsplibTip);
    quarxCheck = addCheck(ID_QUARX, "QUARX", kQuarxTip);
    noSolutionsCheck = addCheck(ID_NO_SOLUTIONS, "no Solutions", kNoSolutionsTip);
  }

  // Created late but shown at the top: the order in the sizer decides the place on the page, not
  // the order of creation.
  wxStaticText* label = new wxStaticText(panel, wxID_ANY,
                                         datasetPage ? "No dataset file open yet." : "No result file open yet.",
                                         wxDefaultPosition, wxDefaultSize, 0, "staticText");
  (datasetPage ? datasetLabel : resultsLabel) = label;
  wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(label, 0, wxEXPAND | wxALL, 5);
  // The only part of the page with a proportion, so the views take all the height that the label,
  // the row detail and the buttons leave.
  pageSizer->Add(viewSizer, 1, wxEXPAND | wxALL, 5);
  // The selected record in full: its ID stays in sight however far the
  // wide view is scrolled, and a long solution can be read whole.
  pageSizer->Add(new MyRowDetail(panel, views[header + 1]), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  pageSizer->Add(buttonSizer, 0, 0, 0);
  panel->SetSizer(pageSizer);
  return panel;
}

// True means that a close handler cannot veto the closing.
void MyFrame::OnQuit(wxCommandEvent&) { Close(true); }

void MyFrame::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("Orvanel");
  info.SetVersion(ORVANEL_VERSION_TEXT);
  info.SetDescription(
      "This tool can be used by researchers to upload new datasets and/or new solutions for (existing) datasets "
      "for the RCPSP and MMRCPSP.");
  // Each call adds an entry to the list and does not replace the one before; AddArtist works in
  // the same way.
  info.AddDeveloper("The Orvanel maintainers");
  info.AddDeveloper("The Orvanel contributors");
  info.SetWebSite("https://www.om-db.wi.tum.de/psplib/", "PSPLIB: the benchmark data");
  info.AddArtist("Application and tab icons: the Orvanel maintainers");
  info.AddArtist("Button icons: the Orvanel maintainers");
  info.AddArtist("All icons are drawn in code, in the Orvanel source");
  Prompts().About(info);
}
