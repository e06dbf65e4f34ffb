// The four table views of the main window: creation, loading a dataset or
// results file into them, and the page status texts.
#include "MyFrame.h"

#include <algorithm>

#include <wx/dataview.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "OpenFilesStatus.h"
#include "ResultsFile.h"
#include "SolutionPicture.h"
#include "WxHost.h"

namespace {
const int viewColumns[kViews] = {kHeaderViewColumns, kDatasetColumns, kHeaderViewColumns, kResultsViewColumns};
const char* const headerTitles[kHeaderViewColumns] = {"Field", "Value"};
const char* const resultsTitles[kResultsViewColumns] = {"ID", "Type", "Value", "Time", "Solution"};
// Column widths in pixels, and how many rows they are fitted to.
const int kNarrowestColumn = 40;
const int kWidestColumn = 400;
// The solution of a result row may be long: its column takes up to this
// much (the row's detail line shows the whole of it).
const int kWidestSolutionColumn = 4000;
const int kTitlePadding = 24;
const int kCellPadding = 16;
const int kFittedRows = 200;
}  // namespace

void MyFrame::CreateView(wxPanel* panel, int n, long style) {
  if (n < 0 || n >= kViews) return;
  wxDataViewCtrl* view = new wxDataViewCtrl(panel, ID_VIEW_DATASET_HEADER + n, wxDefaultPosition, wxDefaultSize,
                                            style, wxDefaultValidator, "dataviewCtrl");
  views[n] = view;
  listModel = new MyListModel(viewColumns[n]);
  view->AssociateModel(listModel.get());
  for (int col = 0; col < viewColumns[n]; col++) {
    const char* title;
    wxAlignment align = wxALIGN_LEFT;
    if (viewColumns[n] == kHeaderViewColumns) {
      title = headerTitles[col];
    } else if (viewColumns[n] == kDatasetColumns) {
      title = kDatasetColumnTitles[col];
      if (col > kColRef3) align = wxALIGN_RIGHT;
    } else {
      title = resultsTitles[col];
      if (col == kViewResType) align = wxALIGN_CENTER;
    }
    wxDataViewTextRenderer* renderer = new wxDataViewTextRenderer("string", wxDATAVIEW_CELL_INERT, align);
    // Widths in pixels keep the view in fixed-height mode, which draws
    // only the rows in sight; FitColumns sets them from the texts.
    wxDataViewColumn* column = new wxDataViewColumn(title, renderer, static_cast<unsigned>(col), kNarrowestColumn,
                                                    align, wxDATAVIEW_COL_RESIZABLE);
    view->AppendColumn(column);
  }
  FitColumns(n);
}

// Automatic widths: each column as wide as its title and the texts of the
// first rows, within bounds.  Measuring every row (the toolkit's own
// automatic width) would take seconds for a large dataset.
void MyFrame::FitColumns(int n) {
  wxDataViewCtrl* view = views[n];
  MyListModel* model = Model(n);
  if (view == nullptr || model == nullptr) return;
  wxFont normal = view->GetFont();
  wxFont bold = normal.Bold();
  wxFont italic = normal.Italic();
  int rows = std::min(model->RowCount(), kFittedRows);
  for (unsigned col = 0; col < view->GetColumnCount(); col++) {
    wxDataViewColumn* column = view->GetColumn(col);
    int width = view->GetTextExtent(column->GetTitle()).x + kTitlePadding;
    for (int row = 0; row < rows; row++) {
      wxDataViewItemAttr attr;
      model->CellAttr(row, col, attr);
      const wxFont& font = attr.GetBold() ? bold : attr.GetItalic() ? italic : normal;
      int textWidth = 0, textHeight = 0;
      view->GetTextExtent(model->CellText(row, col), &textWidth, &textHeight, nullptr, nullptr, &font);
      width = std::max(width, textWidth + kCellPadding);
    }
    const bool solution = viewColumns[n] == kResultsViewColumns && col == kViewResSolution;
    column->SetWidth(std::min(std::max(width, kNarrowestColumn), solution ? kWidestSolutionColumn : kWidestColumn));
  }
}

MyListModel* MyFrame::Model(int n) const {
  if (n < 0 || n >= kViews || views[n] == nullptr) return nullptr;
  return static_cast<MyListModel*>(views[n]->GetModel());
}

// Both views of a page show nothing and let go of the table, before the
// table's texts are released.
void MyFrame::EmptyViews(int header, int records) {
  for (int n : {header, records}) {
    Model(n)->ClearRows();
    Model(n)->ShowRows();
  }
}

// The file is read into a table of its own: only an accepted one
// replaces what the views show.
bool MyFrame::LoadDataset(FILE* file, const std::string& name) {
  TCSVTable fresh;
  TRowSplit split;
  if (!ReadDataset(session, file, fresh, split, name)) {
    lastRefusal = split.refusal;
    return false;
  }
  EmptyViews(0, 1);
  ClearCSVTable(datasetTable);
  datasetTable.Swap(fresh);
  ShowDatasetRows(split);
  contentVersion++;
  return true;
}

void MyFrame::ShowDatasetRows(const TRowSplit& split) {
  Model(0)->SetRows(&datasetTable, split.headerRows);
  Model(1)->SetRows(&datasetTable, split.recordRows);
  Model(0)->ShowRows();
  Model(1)->ShowRows();
  FitColumns(0);
  FitColumns(1);
}

void MyFrame::SplitDatasetAgain() {
  TRowSplit split;
  if (!SplitDatasetRows(datasetTable, split)) return;
  EmptyViews(0, 1);
  ShowDatasetRows(split);
}

bool MyFrame::LoadResults(FILE* file, const std::string& name) {
  TCSVTable fresh;
  TRowSplit split;
  if (!ReadResults(session, file, fresh, split, name)) {
    lastRefusal = split.refusal;
    return false;
  }
  EmptyViews(2, 3);
  ClearCSVTable(resultsTable);
  resultsTable.Swap(fresh);
  contentVersion++;
  Model(2)->SetRows(&resultsTable, split.headerRows);
  Model(3)->SetRows(&resultsTable, split.recordRows);
  Model(2)->ShowRows();
  Model(3)->ShowRows();
  FitColumns(2);
  FitColumns(3);
  return true;
}

void MyFrame::LogRefusal(const char* what, const std::string& path, bool stillOpen, const std::string& openName) {
  wxLogMessage("%s file NOT loaded: %s", what, NameOfPath(path));
  if (!lastRefusal.empty()) LogAsFunction("Open", FromEightBit(lastRefusal));
  if (stillOpen) wxLogMessage("The open %s stays %s.", what == std::string("Dataset") ? "dataset" : "results file",
                              NameOfPath(openName));
}

void MyFrame::UpdateStatusTexts() {
  if (DatasetOpen())
    datasetLabel->SetLabelText(wxString::Format("Dataset %s loaded.", NameOfPath(DatasetName())));
  else
    datasetLabel->SetLabelText("No dataset loaded.");
  if (ResultsOpen())
    resultsLabel->SetLabelText(wxString::Format("Results %s loaded.", NameOfPath(ResultsName())));
  else
    resultsLabel->SetLabelText("No results loaded.");
  ShowOpenFiles(*this);
  FollowSolutionPicture(*this);
}

const std::string& MyFrame::DatasetName() const { return Model(0)->fileName; }
const std::string& MyFrame::ResultsName() const { return Model(2)->fileName; }
std::string MyFrame::DialogFolder() const {
  const std::string& open = DatasetOpen() ? DatasetName() : ResultsName();
  if (open.size() > 1) {
    const std::size_t slash = open.find_last_of('/');
    if (slash == std::string::npos) return PathOf(wxGetCwd());
    return slash == 0 ? std::string("/") : open.substr(0, slash);
  }
  return PathOf(wxGetHomeDir());
}

bool MyFrame::DatasetOpen() const { return DatasetName().size() > 1; }
bool MyFrame::ResultsOpen() const { return ResultsName().size() > 1; }
