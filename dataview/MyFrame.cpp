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
#include <wx/wrapsizer.h>

#include "Icons.h"
#include "OrvanelVersion.h"
#include "Prompts.h"
#include "RowDetail.h"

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
  EVT_MENU(ID_REPORT, MyFrame::OnReport)
  EVT_MENU(ID_CHECK_SOLUTION, MyFrame::OnCheckSolution)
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
  EVT_BUTTON(ID_REPORT, MyFrame::OnReport)
  EVT_BUTTON(ID_CHECK_SOLUTION, MyFrame::OnCheckSolution)
  EVT_BUTTON(ID_NEW_RESULTS, MyFrame::OnNewResults)
  EVT_BUTTON(ID_NEW_DATASET, MyFrame::OnNewDataset)
  EVT_CHECKBOX(ID_PSPLIB, MyFrame::OnPsplib)
  EVT_CHECKBOX(ID_QUARX, MyFrame::OnQuarx)
  EVT_CHECKBOX(ID_NO_SOLUTIONS, MyFrame::OnNoSolutions)
  EVT_CHECKBOX(ID_NOT_SIMPLIFY, MyFrame::OnNotSimplify)
  EVT_DATAVIEW_ITEM_ACTIVATED(ID_VIEW_RESULTS_ROWS, MyFrame::OnSolutionActivated)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
struct TButtonSpec {
  int id;
  const char* label;
  const char* icon;
};
const TButtonSpec datasetButtons[] = {{ID_NEW_DATASET, "New...", "newDocIcon"},
                                      {ID_OPEN_DATASET, "Open...", "openDocIcon"},
                                      {ID_GENERATE, "Generate...", "generateIcon"},
                                      {ID_SUBSET, "Subset...", "subsetIcon"},
                                      {ID_RESET, "Reset", "resetIcon"},
                                      {ID_AUDIT, "Audit", "checkIcon"},
                                      {ID_REPORT, "Report...", "reportIcon"}};
const TButtonSpec resultsButtons[] = {{ID_NEW_RESULTS, "New...", "newDocIcon"},
                                      {ID_OPEN_RESULTS, "Open...", "openDocIcon"},
                                      {ID_CHECK_SOLUTION, "Check Solution...", "checkIcon"}};
}  // namespace

MyFrame::MyFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame") {
  mainFrame = this;
  SetIcons(OrvanelIconBundle("aaaaaaaa"));
  BuildMenus();

  logPane = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE,
                           wxDefaultValidator, "text");
  logPane->SetMinSize(wxSize(wxDefaultCoord, 200));
  logTarget = new wxLogTextCtrl(logPane);
  previousLog = wxLog::SetActiveTarget(logTarget);
  wxLogMessage("%s", "Open a dataset file to start.");

  notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  wxPanel* datasetPage = BuildPage(true);
  wxPanel* resultsPage = BuildPage(false);
  wxImageList* images = new wxImageList(100, 100, true);
  images->Add(OrvanelBitmap("datasetIcon", 100));
  images->Add(OrvanelBitmap("resultsIcon", 100));
  notebook->AssignImageList(images);
  notebook->AddPage(datasetPage, "Dataset", true, 0);
  notebook->AddPage(resultsPage, "Results", false, 1);

  wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(notebook, 3, wxEXPAND, 0);
  frameSizer->Add(logPane, 1, wxEXPAND, 0);
  SetSizer(frameSizer);
  FitContent();
}

// The pages' minimum heights (100-pixel tabs, 400-pixel views on the
// Results page) and the log pane's 200 pixels need more than 600 pixels:
// grow the window in height to them, within the screen, so that the log
// pane is not cut off.  The width stays as asked (the pages lay out well
// below their proportional minimum width).
void MyFrame::FitContent() {
  int need = ClientToWindowSize(GetSizer()->GetMinSize()).y;
  int display = wxDisplay::GetFromWindow(this);
  wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  int height = std::min(need, screen.GetBottom() + 1 - GetPosition().y);
  if (height > GetSize().y) SetSize(GetSize().x, height);
}

MyFrame::~MyFrame() {
  // The busy dialog is a child of this window: it goes first.
  session.CloseBusyDialog();
  wxHost.BusyClose();
  // The models read the tables, which go before the views do.
  for (int n = 0; n < kViews; n++)
    if (Model(n) != nullptr) Model(n)->ClearRows();
  if (wxLog::GetActiveTarget() == logTarget) {
    wxLog::SetActiveTarget(previousLog);
    delete logTarget;
  }
  logTarget = nullptr;
  listModel.reset(nullptr);
  ClearCSVTable(datasetTable);
  ClearCSVTable(resultsTable);
  if (mainFrame == this) mainFrame = nullptr;
}

void MyFrame::BuildMenus() {
  resultsMenu = new wxMenu;
  resultsMenu->Append(ID_NEW_RESULTS, "&New file...");
  resultsMenu->Append(ID_OPEN_RESULTS, "&Open file...");
  resultsMenu->Append(ID_CHECK_SOLUTION, "&Check solution...");
  resultsMenu->AppendCheckItem(ID_PSPLIB, "&PSPLIB");
  resultsMenu->AppendCheckItem(ID_QUARX, "&QUARX");
  resultsMenu->AppendCheckItem(ID_NO_SOLUTIONS, "&no Solutions");

  datasetMenu = new wxMenu;
  datasetMenu->Append(ID_NEW_DATASET, "&New file...");
  datasetMenu->Append(ID_OPEN_DATASET, "&Open file...");
  datasetMenu->Append(ID_GENERATE, "&Generate Instances...");
  datasetMenu->Append(ID_SUBSET, "Generate &Subset...");
  datasetMenu->Append(ID_RESET, "&Reset dataset...");
  datasetMenu->Append(ID_AUDIT, "&Audit dataset");
  datasetMenu->Append(ID_REPORT, "Re&port...");
  datasetMenu->AppendCheckItem(ID_NOT_SIMPLIFY, "&not Simplify");

  wxMenu* fileMenu = new wxMenu;
  fileMenu->AppendSubMenu(datasetMenu, "&Dataset");
  fileMenu->AppendSubMenu(resultsMenu, "&Results");
  fileMenu->AppendSeparator();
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
  int header = datasetPage ? 0 : 2;
  CreateView(panel, header, 0);
  CreateView(panel, header + 1, 0);
  wxSize minimum(400, datasetPage ? 200 : 400);
  views[header]->SetMinSize(minimum);
  views[header + 1]->SetMinSize(minimum);
  wxBoxSizer* viewSizer = new wxBoxSizer(wxHORIZONTAL);
  viewSizer->Add(views[header], 1, wxEXPAND | wxALL, 5);
  viewSizer->Add(views[header + 1], 2, wxEXPAND | wxALL, 5);

  // The row wraps when the window is too narrow for all its commands.
  wxWrapSizer* buttonSizer = new wxWrapSizer(wxHORIZONTAL);
  const int iconSize = DefaultIconSize(this);
  const TButtonSpec* buttons = datasetPage ? datasetButtons : resultsButtons;
  int buttonCount = datasetPage ? sizeof datasetButtons / sizeof *datasetButtons
                                : sizeof resultsButtons / sizeof *resultsButtons;
  for (int i = 0; i < buttonCount; i++) {
    wxButton* button = new wxButton(panel, buttons[i].id, buttons[i].label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button");
    button->SetBitmap(OrvanelBitmap(buttons[i].icon, iconSize), wxLEFT);
    buttonSizer->Add(button, 0, wxALL, 10);
  }
  auto addCheck = [&](int id, const char* label) {
    wxCheckBox* check = new wxCheckBox(panel, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                       "check");
    buttonSizer->Add(check, 0, wxALL, 10);
    return check;
  };
  if (datasetPage) {
    notSimplifyCheck = addCheck(ID_NOT_SIMPLIFY, "not Simplify");
  } else {
    psplibCheck = addCheck(ID_PSPLIB, "PSPLIB");
    quarxCheck = addCheck(ID_QUARX, "QUARX");
    noSolutionsCheck = addCheck(ID_NO_SOLUTIONS, "no Solutions");
  }

  wxStaticText* label = new wxStaticText(panel, wxID_ANY,
                                         datasetPage ? "No dataset file open yet." : "No result file open yet.",
                                         wxDefaultPosition, wxDefaultSize, 0, "staticText");
  (datasetPage ? datasetLabel : resultsLabel) = label;
  wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(label, 0, wxEXPAND | wxALL, 5);
  pageSizer->Add(viewSizer, 1, wxEXPAND | wxALL, 5);
  // The selected record in full: its ID stays in sight however far the
  // wide view is scrolled, and a long solution can be read whole.
  pageSizer->Add(new MyRowDetail(panel, views[header + 1]), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  pageSizer->Add(buttonSizer, 0, 0, 0);
  panel->SetSizer(pageSizer);
  return panel;
}

void MyFrame::OnQuit(wxCommandEvent&) { Close(true); }

void MyFrame::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("Orvanel");
  info.SetVersion(ORVANEL_VERSION_TEXT);
  info.SetDescription(
      "This tool can be used by researchers to upload new datasets and/or new solutions for (existing) datasets "
      "for the RCPSP and MMRCPSP.");
  info.AddDeveloper("The Orvanel maintainers");
  info.AddDeveloper("The Orvanel contributors");
  info.SetWebSite("https://www.om-db.wi.tum.de/psplib/", "PSPLIB: the benchmark data");
  info.AddArtist("Application and tab icons: the Orvanel maintainers");
  info.AddArtist("Button icons: the Orvanel maintainers");
  info.AddArtist("All icons are drawn in code, in the Orvanel source");
  Prompts().About(info);
}
