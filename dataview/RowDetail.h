// The detail line under a records view: the whole of the selected row, so
// that its ID stays in sight while the wide view is scrolled sideways and
// a long solution can be read in full.
//
//  - dataset records view: "ID <id> (<Ref1>): <title> <value>; ..." for
//    every column the row has;
//  - results records view: "ID <id>, <type>, value <value>, time <time>"
//    and on the next line "Solution: " with every solution field.
// The line empties when the selection goes or the view's rows are
// replaced (a model notifier watches the resets).
#ifndef ORVANEL_ROWDETAIL_H
#define ORVANEL_ROWDETAIL_H

#include <wx/textctrl.h>

class wxDataViewCtrl;
class MyListModel;

class MyRowDetail : public wxTextCtrl {
 public:
  MyRowDetail(wxWindow* parent, wxDataViewCtrl* view);
  // The text for view row row of model (empty beyond the rows held).
  static wxString DetailText(const MyListModel& model, int row);
  void ShowRow(int row);

 private:
  wxDataViewCtrl* view;
};

#endif
