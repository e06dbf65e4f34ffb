// The detail line of the selected row of a records view.
#include "RowDetail.h"

#include <wx/dataview.h>
#include <wx/weakref.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "MyListModel.h"

namespace {
// Empties the detail when the model's rows are replaced.
class MyDetailNotifier : public wxDataViewModelNotifier {
 public:
  explicit MyDetailNotifier(MyRowDetail* detail) : detail(detail) {}
  // Additions, deletions and edits leave the text as it is; it changes only through ShowRow, on a
  // selection change or a reset.
  bool ItemAdded(const wxDataViewItem&, const wxDataViewItem&) override { return true; }
  bool ItemDeleted(const wxDataViewItem&, const wxDataViewItem&) override { return true; }
  bool ItemChanged(const wxDataViewItem&) override { return true; }
  bool ValueChanged(const wxDataViewItem&, unsigned int) override { return true; }
  bool Cleared() override {
    // The weak reference turns null once the text control is destroyed, so a later reset does
    // nothing here.
    if (detail) detail->ShowRow(-1);
    return true;
  }
  void Resort() override {}

 private:
  wxWeakRef<MyRowDetail> detail;  // the model may outlive the window
};
}  // namespace

// The view must already have its model: without one no notifier is added, and replacing the rows
// would not empty the text.
MyRowDetail::MyRowDetail(wxWindow* parent, wxDataViewCtrl* shown)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 48),
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP, wxDefaultValidator, "rowDetail"),
      view(shown) {
  view->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& event) {
    MyListModel* model = static_cast<MyListModel*>(view->GetModel());
    const wxDataViewItem item = view->GetSelection();
    // GetRow is asked only about a valid item; no selection gives -1, which ShowRow turns into
    // empty text.
    ShowRow(item.IsOk() && model != nullptr ? static_cast<int>(model->GetRow(item)) : -1);
    event.Skip();
  });
  // The model owns the notifier (it lives as long as the view).
  if (view->GetModel() != nullptr) view->GetModel()->AddNotifier(new MyDetailNotifier(this));
}

void MyRowDetail::ShowRow(int row) {
  // The cast is unchecked, so the view may only be given a MyListModel.
  MyListModel* model = static_cast<MyListModel*>(view->GetModel());
  // ChangeValue, unlike SetValue, sends no text event.
  ChangeValue(model != nullptr && row >= 0 ? DetailText(*model, row) : wxString());
}

wxString MyRowDetail::DetailText(const MyListModel& model, int row) {
  if (row < 0 || row >= model.RowCount()) return wxString();
  const unsigned r = static_cast<unsigned>(row);
  const int fields = model.FieldCount(r);
  wxString text = "ID " + FromEightBit(model.Field(r, 0));
  // The number of columns tells which kind of view the model serves.
  if (model.columns == kResultsViewColumns) {
    text += ", " + FromEightBit(model.Field(r, kViewResType)) + ", value " + FromEightBit(model.Field(r, kViewResValue)) +
            ", time " + FromEightBit(model.Field(r, kViewResTime));
    text += "\nSolution: " + model.CellText(r, kViewResSolution);
    return text;
  }
  if (model.columns == kDatasetColumns) {
    text += " (" + FromEightBit(model.Field(r, kColRef1)) + "):";
    // Ref1 already stands in the brackets, so the list starts at Ref2. A row with fewer fields
    // than the view has columns ends the list early.
    for (int col = kColRef2; col < fields && col < kDatasetColumns; col++)
      text += wxString(col == kColRef2 ? " " : "; ") + kDatasetColumnTitles[col] + " " +
              FromEightBit(model.Field(r, static_cast<unsigned>(col)));
    return text;
  }
  // Any other model gets just its first two fields.
  return text + " " + FromEightBit(model.Field(r, 1));
}
