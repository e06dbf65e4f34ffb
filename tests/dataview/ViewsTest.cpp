// What the four table views show: rows, cell texts, the "Solution" join,
// and the looks (reference colours, bold IDs, italic solutions, grey
// derived columns, record-set blocks).
#include <wx/colour.h>
#include <wx/dataview.h>
#include <wx/gdicmn.h>

#include "DatasetFile.h"
#include "GuiTest.h"

namespace {
struct TLook {
  const char* colour;  // null: no colour
  bool bold, italic;
};
const TLook plain{nullptr, false, false};

struct TCellCase {
  int view, row, col;
  const char* text;
  TLook look;
};

void ExpectLook(MyListModel* model, const TCellCase& c) {
  wxDataViewItemAttr attr;
  bool special = model->GetAttrByRow(c.row, c.col, attr);
  SCOPED_TRACE(testing::Message() << "view " << c.view << " row " << c.row << " col " << c.col);
  EXPECT_EQ(special, c.look.colour != nullptr || c.look.bold || c.look.italic);
  EXPECT_EQ(attr.HasColour(), c.look.colour != nullptr);
  if (c.look.colour != nullptr) {
    EXPECT_EQ(attr.GetColour(), wxTheColourDatabase->Find(c.look.colour));
  }
  EXPECT_EQ(attr.GetBold(), c.look.bold);
  EXPECT_EQ(attr.GetItalic(), c.look.italic);
}

class ViewsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    if (!Ready()) return;
    OpenDataset(DataviewFixture("dataset.csv"));
    OpenResults(DataviewFixture("results.csv"));
  }
};
}  // namespace

TEST(ReferenceColours, NamesExistAndRepeatEvery61) {
  ASSERT_TRUE(GuiAvailable()) << "no X display: the desktop tests run in one (the test command starts Xvfb)";
  for (const char* name : kReferenceColourNames) EXPECT_TRUE(wxTheColourDatabase->Find(name).IsOk()) << name;
  EXPECT_TRUE(wxTheColourDatabase->Find(kDerivedColourName).IsOk());
  EXPECT_STREQ(ReferenceColourName(1), "BLUE");
  EXPECT_STREQ(ReferenceColourName(3), "BROWN");
  EXPECT_STREQ(ReferenceColourName(60), "YELLOW GREEN");
  EXPECT_STREQ(ReferenceColourName(61), "AQUAMARINE");
  EXPECT_STREQ(ReferenceColourName(62), "BLUE");
  EXPECT_EQ(ReferenceColourName(0), nullptr);
  EXPECT_EQ(ReferenceColourName(-4), nullptr);
}

TEST_F(ViewsTest, RowsOfEachViewReadOnly) {
  // The column header row is shown nowhere; record sets are header rows.
  EXPECT_EQ(ShownRows(0), 14);
  EXPECT_EQ(ShownRows(1), 5);
  EXPECT_EQ(ShownRows(2), 6);
  EXPECT_EQ(ShownRows(3), 3);
  EXPECT_EQ(Cell(0, 0, 0), "Title");
  EXPECT_EQ(Cell(0, 0, 1), "Small test set");
  EXPECT_EQ(Cell(0, 4, 0), "# Record sets:");
  EXPECT_EQ(Cell(0, 4, 1), "");
  EXPECT_EQ(Cell(1, 0, 0), "1");
  EXPECT_EQ(Cell(1, 4, 0), "5");
  EXPECT_EQ(Cell(2, 5, 0), "# Submission date");
  EXPECT_EQ(Cell(3, 1, 0), "pat2.rcp");
  // Beyond the rows held nothing shows.
  for (int view = 0; view < kViews; view++) {
    wxVariant value;
    Model(view)->GetValueByRow(value, 1000, 0);
    EXPECT_EQ(value.GetString(), "");
    wxDataViewItemAttr attr;
    EXPECT_FALSE(Model(view)->GetAttrByRow(1000, 0, attr));
    EXPECT_EQ(Cell(view, 0, 40), "");  // beyond the row's fields
  }
  // Cells are read-only: no change is taken, no editor starts.
  for (int view = 0; view < kViews; view++) {
    EXPECT_FALSE(Model(view)->SetValueByRow(wxVariant("changed"), 0, 0));
    wxDataViewCtrl* control = frame->views[view];
    for (unsigned col = 0; col < control->GetColumnCount(); col++)
      EXPECT_EQ(control->GetColumn(col)->GetRenderer()->GetMode(), wxDATAVIEW_CELL_INERT);
  }
  EXPECT_EQ(Cell(1, 0, 1), "pat1.rcp");
}

TEST_F(ViewsTest, CellsOfTheDatasetViews) {
  const TCellCase cases[] = {
      {1, 0, 0, "1", {nullptr, true, false}},         // ID bold
      {1, 0, 1, "pat1.rcp", plain},                   // Ref1..Ref3 plain
      {1, 0, 4, "43", {"BROWN", true, false}},        // LB of reference 3
      {1, 0, 5, "3", {"BROWN", true, false}},
      {1, 0, 6, "120", {"BROWN", true, false}},
      {1, 0, 7, "45", {"BLUE", true, false}},         // UB of reference 1
      {1, 0, 10, "0", plain},                         // OPT ref 0: no reference
      {1, 1, 4, "38", plain},                         // LB ref "CPM"
      {1, 1, 5, "CPM", plain},
      {1, 1, 8, "Sum PT", plain},
      {1, 1, 16, "2,5", {"GREY", false, false}},      // shown unchanged, grey
      {1, 2, 4, "40", {"BLUE", true, false}},         // reference 62 as 1
      {1, 2, 12, "30", {"BLUE", true, false}},
      {1, 3, 1, "pat4.rcp", plain},                   // a row of 4 fields
      {1, 3, 4, "", plain},
      {1, 3, 12, "", plain},
      {1, 3, 13, "", {"GREY", false, false}},
      {1, 3, 33, "", {"GREY", false, false}},
      {1, 4, 5, "Capacity LB", plain},
      {1, 4, 9, "15", {"BLUE VIOLET", true, false}},  // reference 2
      {1, 0, 13, "38", {"GREY", false, false}},
      {1, 0, 33, "1,000", {"GREY", false, false}},
      {0, 0, 0, "Title", plain},
      {0, 4, 0, "# Record sets:", plain},
      {0, 5, 0, "ID", {"BLUE", true, false}},         // block of reference 1
      {0, 5, 1, "1", {"BLUE", true, false}},
      {0, 6, 1, "First Author", {"BLUE", false, false}},
      {0, 8, 0, "ID", {"BLUE VIOLET", true, false}},  // block of reference 2
      {0, 9, 0, "# Author(s)", {"BLUE VIOLET", false, false}},
      {0, 11, 1, "2016", {"BLUE VIOLET", false, false}},
      {0, 12, 1, "3", {"BROWN", true, false}},
      {0, 13, 1, "Third Author", {"BROWN", false, false}},
  };
  for (const TCellCase& c : cases) {
    EXPECT_EQ(Cell(c.view, c.row, c.col), c.text) << "view " << c.view << " row " << c.row << " col " << c.col;
    ExpectLook(Model(c.view), c);
  }
}

TEST_F(ViewsTest, CellsOfTheResultsViews) {
  const TCellCase cases[] = {
      {3, 0, 0, "1", {nullptr, true, false}},
      {3, 0, 1, "heuristic", plain},
      {3, 0, 2, "45", plain},
      {3, 0, 3, "12", plain},
      {3, 0, 4, "0 3 5 ", {nullptr, false, true}},  // the schedule, joined
      {3, 1, 0, "pat2.rcp", {nullptr, true, false}},
      {3, 1, 4, "0 0 4 9 12 ", {nullptr, false, true}},
      {3, 2, 1, "lower bound", plain},
      {3, 2, 4, "", {nullptr, false, true}},  // 4 fields: no solution
      {2, 0, 0, "# Author(s)", plain},        // no record set in a results file
      {2, 0, 1, "A. Researcher", plain},
  };
  for (const TCellCase& c : cases) {
    EXPECT_EQ(Cell(c.view, c.row, c.col), c.text) << "view " << c.view << " row " << c.row << " col " << c.col;
    ExpectLook(Model(c.view), c);
  }
}

TEST_F(ViewsTest, TextsOfOtherEncodingsAreKept) {
  // Latin-1 "é" (a byte that is no UTF-8) and UTF-8 "é" both show as é.
  TempFolder folder;
  WriteAll(folder.File("latin.csv"), "Title;Caf\xe9\nDescription;Caf\xc3\xa9\nID;Ref1;Ref2;Ref3\n");
  OpenDataset(folder.File("latin.csv"));
  ASSERT_EQ(ShownRows(0), 2);
  EXPECT_EQ(Cell(0, 0, 1), "Caf\xc3\xa9");
  EXPECT_EQ(Cell(0, 1, 1), "Caf\xc3\xa9");
}

TEST_F(ViewsTest, TableChangedInPlaceShowsItsNewTexts) {
  // The views share the table's texts by row index: an operation that
  // replaces texts or rows of the table leaves nothing dangling.
  int tableRow = Model(1)->TableRow(0);
  SetCSVField(frame->datasetTable, tableRow, kColLBRef, "CPM");
  SetCSVField(frame->datasetTable, tableRow, 40, "-1");
  EXPECT_EQ(Cell(1, 0, 5), "CPM");
  ExpectLook(Model(1), {1, 0, 4, "43", plain});
  ClearCSVTable(frame->datasetTable);
  EXPECT_EQ(Cell(1, 0, 0), "");
  Settle();
}

TEST_F(ViewsTest, ThousandsOfRowsShowAtOnce) {
  TempFolder folder;
  std::string text = "Title;big\nID;Ref1;Ref2;Ref3\n";
  for (int i = 1; i <= 20000; i++)
    text += std::to_string(i) + ";f" + std::to_string(i) + ".rcp;0;0;10;" + std::to_string(i) + ";0;20;CPM;0;0;0;0\n";
  WriteAll(folder.File("big.csv"), text);
  OpenDataset(folder.File("big.csv"));
  EXPECT_EQ(ShownRows(1), 20000);
  Settle();
  EXPECT_EQ(Cell(1, 19999, 1), "f20000.rcp");
  ExpectLook(Model(1), {1, 19999, 4, "10", {ReferenceColourName(20000), true, false}});
}
