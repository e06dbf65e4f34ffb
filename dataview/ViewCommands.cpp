// Sorting, copying and the context menu of the table views.
#include "ViewCommands.h"

#include <wx/clipbrd.h>
#include <wx/dataview.h>
#include <wx/menu.h>

#include "EightBit.h"
#include "MyFrame.h"
#include "Prompts.h"
#include "ResultsFile.h"
#include "SolutionPicture.h"
#include "Upload.h"

namespace {
// These views sort by a click on a column header; the others get no such handler.
bool IsRecordsView(int n) { return n == 1 || n == 3; }

// The view row of the row the person works on: the current one, else the
// first selected.
int CurrentRow(const MyFrame& frame, int n) {
  wxDataViewCtrl* view = frame.views[n];
  wxDataViewItem item = view->GetCurrentItem();
  // A current item outside the selection gives way to the first selected row. With nothing
  // selected it still counts, so -1 means that there is neither a current nor a selected row.
  if (!item.IsOk() || !view->IsSelected(item)) {
    wxDataViewItemArray selected;
    if (view->GetSelections(selected) > 0) item = selected[0];
  }
  return item.IsOk() ? static_cast<int>(frame.Model(n)->GetRow(item)) : -1;
}
}  // namespace

int CurrentViewRow(const MyFrame& frame, int n) { return CurrentRow(frame, n); }

wxString SelectedRowsText(const MyFrame& frame, int n) {
  wxDataViewCtrl* view = frame.views[n];
  MyListModel* model = frame.Model(n);
  wxDataViewItemArray selected;
  view->GetSelections(selected);
  std::vector<unsigned> rows;
  for (const wxDataViewItem& item : selected) rows.push_back(model->GetRow(item));
  std::sort(rows.begin(), rows.end());  // in the order the view shows them
  wxString text;
  for (unsigned row : rows) {
    std::string line;
    // Tabs stand between fields and a newline ends each row, the last one too, so that a
    // spreadsheet splits the pasted text into cells.
    for (int f = 0; f < model->FieldCount(row); f++) line += (f == 0 ? "" : "\t") + std::string(model->Field(row, f));
    text += FromEightBit(line) + "\n";
  }
  return text;
}

bool CopySelectedRows(const MyFrame& frame, int n) {
  const wxString text = SelectedRowsText(frame, n);
  // An empty text returns before the clipboard is opened, so copying with no row selected leaves
  // its content alone.
  if (text.empty() || !wxTheClipboard->Open()) return false;
  // The clipboard takes ownership of the data object, so it is not deleted here.
  const bool done = wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
  return done;
}

void SortViewByColumn(MyFrame& frame, int n, int col) {
  if (!IsRecordsView(n)) return;
  MyListModel* model = frame.Model(n);
  // A click on the sorted column turns the direction round, and another column starts ascending:
  // from an unsorted view, clicks on 2, 2 and 4 give 2 ascending, 2 descending, 4 ascending.
  const bool ascending = model->SortColumn() == col ? !model->SortAscending() : true;
  model->SortBy(col, ascending);
  model->ShowRows();
  wxDataViewColumn* column = frame.views[n]->GetColumn(static_cast<unsigned>(col));
  if (column != nullptr) column->SetSortOrder(ascending);
}

// The caller owns the menu and must delete it, as PopupMenu does not.
wxMenu* ViewContextMenu(const MyFrame&, int n) {
  wxMenu* menu = new wxMenu;
  menu->Append(wxID_COPY, "&Copy\tCtrl+C");
  if (n == 3) {
    menu->AppendSeparator();
    menu->Append(ID_CHECK_SCHEDULE, "Check schedule");
    menu->Append(ID_SHOW_PICTURE, "Show picture");
  }
  return menu;
}

void RunViewCommand(MyFrame& frame, int n, int id) {
  if (id == wxID_COPY) {
    CopySelectedRows(frame, n);
    return;
  }
  // Copy was handled above because it takes the whole selection of whichever view it is; the other
  // commands need one row of view 3.
  const int row = CurrentRow(frame, n);
  if (n != 3 || row < 0) return;
  if (id == ID_CHECK_SCHEDULE) {
    frame.CheckSolutionOfRow(row);
  } else if (id == ID_SHOW_PICTURE) {
    MyListModel* results = frame.Model(3);
    const int instance = ResultInstanceID(frame.datasetTable, results->Field(static_cast<unsigned>(row), kResID));
    std::string problem;
    if (!frame.DatasetOpen()) {
      Prompts().Message(&frame, "Show picture", "It is required to open a dataset first before show a picture.");
    } else if (instance < 1) {
      Prompts().Message(&frame, "Show picture",
                        FromEightBit(Format("The result row names no instance of the dataset: %s.",
                                            results->Field(static_cast<unsigned>(row), kResID))));
    } else if (!ShowSolutionPicture(frame, instance, results->TableRow(static_cast<unsigned>(row)), true, &problem)) {
      Prompts().Message(&frame, "Show picture", FromEightBit(problem));
    }
    frame.session.CloseBusyDialog();
  }
}

void AttachViewCommands(MyFrame& frame, int n) {
  wxDataViewCtrl* view = frame.views[n];
  // The handlers run long after this call, so they keep a pointer to the frame and a copy of n;
  // the frame must outlive them.
  MyFrame* owner = &frame;
  if (IsRecordsView(n))
    view->Bind(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, [owner, n](wxDataViewEvent& event) {
      const wxDataViewColumn* column = event.GetDataViewColumn();
      SortViewByColumn(*owner, n, column != nullptr ? static_cast<int>(column->GetModelColumn()) : event.GetColumn());
    });
  view->Bind(wxEVT_CHAR_HOOK, [owner, n](wxKeyEvent& event) {
    // Only plain Ctrl+C is taken. Skip passes on every other key, without which the arrow keys
    // would not reach the view.
    if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'C' || event.GetKeyCode() == 'c'))
      CopySelectedRows(*owner, n);
    else
      event.Skip();
  });
  view->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [owner, n](wxDataViewEvent& event) {
    wxDataViewCtrl* shown = owner->views[n];
    // The row under the pointer becomes the selection unless it is in it.
    if (event.GetItem().IsOk() && !shown->IsSelected(event.GetItem())) {
      shown->UnselectAll();
      shown->Select(event.GetItem());
    }
    // CurrentRow prefers the current row: with rows 2 to 5 selected and a right click on 4, "Check
    // schedule" works on 4, not on 2.
    if (event.GetItem().IsOk()) shown->SetCurrentItem(event.GetItem());
    wxMenu* menu = ViewContextMenu(*owner, n);
    // PopupMenu returns once the menu has closed, so the menu can be deleted right after it.
    shown->PopupMenu(menu);
    delete menu;
  });
  // Menu commands go first to the window that opened the menu, so they are bound on the view,
  // where n tells which table is meant.
  for (int id : {static_cast<int>(wxID_COPY), static_cast<int>(ID_CHECK_SCHEDULE), static_cast<int>(ID_SHOW_PICTURE)})
    view->Bind(wxEVT_MENU, [owner, n](wxCommandEvent& event) { RunViewCommand(*owner, n, event.GetId()); }, id);
}
