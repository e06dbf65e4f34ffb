// The cells of the table views: texts, the "Solution" join and the looks.
#include "MyListModel.h"

#include <cstring>

#include <wx/gdicmn.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "RowOrder.h"

// Turns rows of a CSV table held elsewhere into the texts, colours and fonts of a data view.
// SetRows keeps the table's address and the row indices, ApplySort arranges the indices, and
// ShowRows then gives the view its new count. From there the toolkit asks through GetValueByRow
// and GetAttrByRow, which hand over to CellText and CellAttr; both rely on TableRow to get from a
// view row to a table row. The column count decides which rules a cell follows.
const char* const kReferenceColourNames[kReferenceColours] = {
    "AQUAMARINE",        "BLUE",          "BLUE VIOLET",       "BROWN",
    "CADET BLUE",        "CORAL",         "CORNFLOWER BLUE",   "CYAN",
    "DARK GREEN",        "DARK OLIVE GREEN", "DARK ORCHID",    "DARK SLATE BLUE",
    "DARK TURQUOISE",    "FIREBRICK",     "FOREST GREEN",      "GOLD",
    "GOLDENROD",         "GREEN",         "GREEN YELLOW",      "INDIAN RED",
    "KHAKI",             "LIGHT BLUE",    "LIGHT STEEL BLUE",  "LIME GREEN",
    "MAGENTA",           "MAROON",        "MEDIUM AQUAMARINE", "MEDIUM BLUE",
    "MEDIUM FOREST GREEN", "MEDIUM GOLDENROD", "MEDIUM ORCHID", "MEDIUM SEA GREEN",
    "MEDIUM SLATE BLUE", "MEDIUM SPRING GREEN", "MEDIUM TURQUOISE", "MEDIUM VIOLET RED",
    "MIDNIGHT BLUE",     "NAVY",          "ORANGE",            "ORANGE RED",
    "ORCHID",            "PALE GREEN",    "PINK",              "PLUM",
    "PURPLE",            "RED",           "SALMON",            "SEA GREEN",
    "SIENNA",            "SKY BLUE",      "SLATE BLUE",        "SPRING GREEN",
    "STEEL BLUE",        "TAN",           "THISTLE",           "TURQUOISE",
    "VIOLET",            "VIOLET RED",    "WHEAT",             "YELLOW",
    "YELLOW GREEN"};

const char* const kDerivedColourName = "GREY";

// The remainder is taken without subtracting one: reference 1 gives "BLUE", 60 "YELLOW GREEN", 61
// wraps to "AQUAMARINE" and 62 is "BLUE" again. The test for values below 1 also keeps a negative
// remainder from indexing before the array.
const char* ReferenceColourName(int reference) {
  if (reference < 1) return nullptr;
  return kReferenceColourNames[reference % kReferenceColours];
}

wxColour ReferenceColour(int reference) {
  const char* name = ReferenceColourName(reference);
  return name != nullptr ? wxTheColourDatabase->Find(name) : wxColour();
}

MyListModel::MyListModel(int columnCount) : wxDataViewVirtualListModel(0), columns(columnCount) {}

void MyListModel::SetRows(const TCSVTable* source, const TVector<int>& shown) {
  table = source;
  rows = shown;
  fileRows = shown;
  ApplySort();
  blockStart.SetCount(0);
  if (columns != kHeaderViewColumns) return;
  // Carries the latest "ID" row downwards: with "ID" in view rows 3 and 7 of 9, the starts are -1,
  // -1, -1, 3, 3, 3, 3, 7, 7. Row 0 starts no set even when it holds "ID".
  int start = -1;
  for (int i = 0; i < rows.Count(); i++) {
    if (i >= 1 && std::strcmp(Field(i, 0), "ID") == 0) start = i;
    blockStart.Add(start);
  }
}

void MyListModel::SortBy(int col, bool ascending) {
  // A header view must stay in file order, because blockStart is indexed by view row and is not
  // rebuilt here.
  if (columns == kHeaderViewColumns || col >= columns) col = -1;
  sortColumn = col;
  sortAscending = ascending;
  ApplySort();
}

void MyListModel::ApplySort() {
  // Each sort starts from the file's order, not from the last sorted one, so column -1 brings that
  // order back.
  rows = fileRows;
  if (sortColumn < 0 || table == nullptr) return;
  std::vector<TSortKey> keys;
  keys.reserve(static_cast<std::size_t>(fileRows.Count()));
  const bool zeroIsNone = ZeroMeansNone(columns, sortColumn);
  for (int i = 0; i < fileRows.Count(); i++)
    keys.push_back(SortKeyOf(CSVField(*table, fileRows.Get(i), sortColumn), zeroIsNone));
  const std::vector<int> order = SortedOrder(keys, sortAscending);
  // The sorted order holds positions in fileRows, not table rows: table rows 10, 11, 12 with the
  // order 2, 0, 1 become 12, 10, 11.
  for (std::size_t i = 0; i < order.size(); i++) rows[static_cast<int>(i)] = fileRows.Get(order[i]);
}

// The sort column and direction survive, so the next SetRows applies them again.
void MyListModel::ClearRows() {
  table = nullptr;
  rows.SetCount(0);
  fileRows.SetCount(0);
  blockStart.SetCount(0);
}

void MyListModel::ShowRows() { Reset(static_cast<unsigned>(rows.Count())); }

int MyListModel::TableRow(unsigned row) const {
  return table != nullptr && row < static_cast<unsigned>(rows.Count()) ? rows.Get(static_cast<int>(row)) : -1;
}

const char* MyListModel::Field(unsigned row, unsigned col) const {
  int at = TableRow(row);
  // A larger column would turn negative in the cast to int below.
  if (at < 0 || col > 0x7fffffffu) return "";
  return CSVField(*table, at, static_cast<int>(col));
}

int MyListModel::FieldCount(unsigned row) const {
  int at = TableRow(row);
  return at < 0 ? 0 : CSVFieldCount(*table, at);
}

wxString MyListModel::CellText(unsigned row, unsigned col) const {
  if (TableRow(row) < 0) return wxString();
  if (columns == kResultsViewColumns && col == kViewResSolution) {
    // The schedule: fields 4, 5, ... each followed by one blank.
    std::string joined;
    // Each field brings its own blank, so "3" and "5" give "3 5 " with one at the end; a row of
    // four fields or fewer gives an empty text.
    int count = FieldCount(row);
    for (int f = kViewResSolution; f < count; f++) {
      joined += Field(row, f);
      joined += ' ';
    }
    return FromEightBit(joined);
  }
  return FromEightBit(Field(row, col));
}

bool MyListModel::CellAttr(unsigned row, unsigned col, wxDataViewItemAttr& attr) const {
  if (TableRow(row) < 0) return false;
  if (columns == kResultsViewColumns) {
    if (col == kViewResSolution) {
      attr.SetItalic(true);
      return true;
    }
    if (col == kViewResID) {
      attr.SetBold(true);
      return true;
    }
    return false;
  }
  if (columns == kDatasetColumns) {
    if (col == kColID) {
      attr.SetBold(true);
      return true;
    }
    if (col >= kColCPM && col < kDatasetColumns) {
      attr.SetColour(wxTheColourDatabase->Find(kDerivedColourName));
      return true;
    }
    if (col >= kColLBValue && col <= kColOPTTime) return BoundAttr(row, col, attr);
    return false;
  }
  if (columns == kHeaderViewColumns) return RecordSetAttr(row, attr);
  return false;
}

// A bound's value, ref and time cells in the colour of the reference that
// reported it; words such as "CPM" are no reference.
bool MyListModel::BoundAttr(unsigned row, unsigned col, wxDataViewItemAttr& attr) const {
  // Rows too short for an instance have no reference field to read and keep the default look.
  if (FieldCount(row) < kInstanceRowFields) return false;
  // CellAttr lets through only the columns from the LB value to the OPT time, so two upper limits
  // are enough to tell the three groups apart.
  int refField = col <= kColLBTime ? kColLBRef : col <= kColUBTime ? kColUBRef : kColOPTRef;
  int reference = ReadDecimal(Field(row, refField));
  if (reference < 1) return false;
  attr.SetBold(true);
  attr.SetColour(ReferenceColour(reference));
  return true;
}

// A record set of a dataset (its "ID;<reference>" row and the results
// header rows after it) in the colour of its reference; the first row bold.
bool MyListModel::RecordSetAttr(unsigned row, wxDataViewItemAttr& attr) const {
  int start = blockStart.Get(static_cast<int>(row));
  // Rows before the first set have start -1. The field count belongs to the starting row, since
  // that is where the reference is read for the whole set.
  if (start < 1 || FieldCount(start) < 2) return false;
  int reference = ReadDecimal(Field(start, 1));
  if (reference < 1) return false;
  attr.SetColour(ReferenceColour(reference));
  if (static_cast<unsigned>(start) == row) attr.SetBold(true);
  return true;
}

unsigned int MyListModel::GetColumnCount() const { return static_cast<unsigned>(columns); }

wxString MyListModel::GetColumnType(unsigned int) const { return "string"; }

void MyListModel::GetValueByRow(wxVariant& variant, unsigned int row, unsigned int col) const {
  variant = CellText(row, col);
}

bool MyListModel::SetValueByRow(const wxVariant&, unsigned int, unsigned int) { return false; }

bool MyListModel::GetAttrByRow(unsigned int row, unsigned int col, wxDataViewItemAttr& attr) const {
  return CellAttr(row, col, attr);
}
