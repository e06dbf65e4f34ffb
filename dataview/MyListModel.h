// MyListModel: the virtual list model behind each of the four table views.
//
// A model shows rows of a CSV table that the main window owns: it holds
// the table's address and the indices of the rows it shows (row i of the
// view is row rows[i] of the table), never a text of its own, so the table
// stays the only owner of every field text and nothing is released twice.
// Cells read the table when they are drawn: a table changed in place shows
// its new texts, a row that no longer exists shows empty cells.
//
// The kind of view follows from the column count:
//   2  header views 0 and 2 ("Field", "Value"), coloured by record set;
//   34 dataset records view 1, bounds coloured by reference number;
//   5  results records view 3, the "Solution" column joins fields 4, 5, ...
//
// Contract:
//  - SetRows replaces the rows, ClearRows drops them; both leave the row
//    count the view knows unchanged until ShowRows (the toolkit's reset of
//    a virtual list) tells it the new count.
//  - Cells are read-only: SetValueByRow refuses every change.
//  - A row beyond the rows held shows an empty text and the default look.
//  - Only records views sort (the header views' record sets are blocks of
//    rows in file order).
#ifndef ORVANEL_MYLISTMODEL_H
#define ORVANEL_MYLISTMODEL_H

#include <string>

#include <wx/colour.h>
#include <wx/dataview.h>

#include "CSVTable.h"

// Columns of the results records view.
enum TResultsViewColumn { kViewResID = 0, kViewResType, kViewResValue, kViewResTime, kViewResSolution, kResultsViewColumns };
// Columns of the header views.
enum THeaderViewColumn { kViewField = 0, kViewValue, kHeaderViewColumns };

// The colours of reference numbers: 61 names of the toolkit's colour
// database; reference r (r >= 1) has entry r mod 61.
const int kReferenceColours = 61;
extern const char* const kReferenceColourNames[kReferenceColours];
const char* ReferenceColourName(int reference);
wxColour ReferenceColour(int reference);
// The colour of the derived columns of the dataset records view.
extern const char* const kDerivedColourName;  // "GREY"

class MyListModel : public wxDataViewVirtualListModel {
 public:
  explicit MyListModel(int columns);

  // Number of columns of the view: 2, 34 or 5.
  int columns;
  // The open file of a header view (views 0 and 2); empty when none.
  std::string fileName;

  // Shows rows (indices into table) from the next ShowRows on.  table must
  // outlive the model or be detached with ClearRows first.
  void SetRows(const TCSVTable* table, const TVector<int>& rows);
  void ClearRows();
  // Tells the view how many rows there are now; it redraws.
  void ShowRows();

  // Records views: the rows in the order of column col (RowOrder.h), in
  // the given direction, also for rows set later; col -1: the file's
  // order.  Takes effect at the next ShowRows.
  void SortBy(int col, bool ascending);
  int SortColumn() const { return sortColumn; }
  bool SortAscending() const { return sortAscending; }

  int RowCount() const { return rows.Count(); }
  // The table rows shown, in view order.
  const TVector<int>& Rows() const { return rows; }
  // The table row behind view row row, -1 beyond the rows held.
  int TableRow(unsigned row) const;
  // Field col of view row row ("" when it does not exist).
  const char* Field(unsigned row, unsigned col) const;
  int FieldCount(unsigned row) const;
  // The text a cell shows and its look (false: the default look).
  wxString CellText(unsigned row, unsigned col) const;
  bool CellAttr(unsigned row, unsigned col, wxDataViewItemAttr& attr) const;

  // The toolkit's questions.
  unsigned int GetColumnCount() const override;
  wxString GetColumnType(unsigned int col) const override;
  void GetValueByRow(wxVariant& variant, unsigned int row, unsigned int col) const override;
  bool SetValueByRow(const wxVariant& variant, unsigned int row, unsigned int col) override;
  bool GetAttrByRow(unsigned int row, unsigned int col, wxDataViewItemAttr& attr) const override;

 private:
  const TCSVTable* table = nullptr;
  TVector<int> rows;
  TVector<int> fileRows;  // rows in the file's order
  int sortColumn = -1;
  bool sortAscending = true;
  // Header views: for each view row, the view row that starts its record
  // set ("ID" in field 0, searched upwards down to view row 1), or -1.
  TVector<int> blockStart;

  bool BoundAttr(unsigned row, unsigned col, wxDataViewItemAttr& attr) const;
  bool RecordSetAttr(unsigned row, wxDataViewItemAttr& attr) const;
  void ApplySort();
};

#endif
