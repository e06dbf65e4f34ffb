// Sorting a records view by a column (a click on its header), copying the
// selected rows (Ctrl+C, the context menu) and the context menus; the
// order of the sort keys on small tables against a plain reference.
#include <algorithm>
#include <random>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include "DatasetFile.h"
#include "GuiTest.h"
#include "RowOrder.h"
#include "ViewCommands.h"

namespace {
// Column values of the ID-th row: LB value (numbers as numbers: 9 before
// 10,5 before 100), OPT value (0: none), CPM (-1: not computed).
const char* const kSortSet =
    "Title;sorting\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time;CPM\n"
    "1;a.rcp;0;0;100;1;0;120;1;0;0;0;0;-1\n"
    "2;b.rcp;0;0;9;CPM;0;12;1;0;12;1;0;7\n"
    "3;c.rcp;0;0;10,5;1;0;30;1;0;30;1;0;-1\n"
    "4;d.rcp;0;0;-1;0;0;-1;0;0;0;0;0;3\n"
    "5;e.rcp;0;0;42;1;0;50;1;0;45;1;0;12\n";

class ViewCommandsTest : public GuiTest {
 protected:
  TempFolder folder;
  std::string Ids(int view) const {
    std::string ids;
    for (int r = 0; r < ShownRows(view); r++) ids += Cell(view, r, 0) + " ";
    return ids;
  }
  void Open(const char* text) {
    WriteAll(folder.File("sort.csv"), text);
    OpenDataset(folder.File("sort.csv"));
  }
  void ClickHeader(int view, int col) {
    wxDataViewCtrl* control = frame->views[view];
    wxDataViewEvent event(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, control, control->GetColumn(static_cast<unsigned>(col)));
    control->ProcessWindowEvent(event);
  }
  void Select(int view, std::initializer_list<int> rows) {
    wxDataViewItemArray items;
    for (int r : rows) items.push_back(Model(view)->GetItem(static_cast<unsigned>(r)));
    frame->views[view]->SetSelections(items);
  }
  static std::string Clipboard() {
    std::string text;
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
      wxTheClipboard->Close();
    }
    return text;
  }
};
}  // namespace

TEST_F(ViewCommandsTest, AHeaderClickSortsNumbersAsNumbersAndNoneLast) {
  Open(kSortSet);
  ASSERT_EQ(Ids(1), "1 2 3 4 5 ");
  ClickHeader(1, kColLBValue);
  EXPECT_EQ(Ids(1), "2 3 5 1 4 ") << "9, 10,5, 42, 100, then -1";
  EXPECT_TRUE(frame->views[1]->GetColumn(kColLBValue)->IsSortOrderAscending());
  ClickHeader(1, kColLBValue);
  EXPECT_EQ(Ids(1), "1 5 3 2 4 ") << "the other way round; -1 still last";
  EXPECT_FALSE(frame->views[1]->GetColumn(kColLBValue)->IsSortOrderAscending());
  ClickHeader(1, kColOPTValue);
  EXPECT_EQ(Ids(1), "2 3 5 1 4 ") << "0 is no optimum: last, in file order";
  ClickHeader(1, kColCPM);
  EXPECT_EQ(Ids(1), "4 2 5 1 3 ") << "-1 is not computed yet: last";
  ClickHeader(1, kColRef1);
  EXPECT_EQ(Ids(1), "1 2 3 4 5 ") << "texts as texts";
  // A row picked in the sorted view is that row: its detail, its check.
  ClickHeader(1, kColLBValue);
  EXPECT_EQ(Cell(1, 0, kColRef1), "b.rcp");
  // The order stays when the file is read again.
  OpenDataset(folder.File("sort.csv"));
  EXPECT_EQ(Ids(1), "2 3 5 1 4 ");
  // Header views keep the file's order (record sets are blocks of rows).
  SortViewByColumn(*frame, 0, 0);
  EXPECT_EQ(Model(0)->SortColumn(), -1);
}

// The sort keys against a plain reference on random cells: numbers
// ascending by value, then texts by their lower case, then the empty
// cells, "-1" and (where it means none) 0 in file order.
TEST(RowOrder, RandomCellsAgainstAReference) {
  const char* const cells[] = {"0", "-1", "", "7", "10", "9,5", "9.25", "-3", "abc", "ABD", "12a", " 42 ", "x", "1,"};
  std::mt19937 random(7);
  for (int round = 0; round < 200; round++) {
    const bool zeroIsNone = round % 2 == 0;
    const bool ascending = round % 3 != 0;
    std::vector<std::string> texts;
    for (int i = 0; i < 12; i++) texts.push_back(cells[random() % (sizeof cells / sizeof *cells)]);
    std::vector<TSortKey> keys;
    for (const std::string& t : texts) keys.push_back(SortKeyOf(t.c_str(), zeroIsNone));
    const std::vector<int> order = SortedOrder(keys, ascending);
    // The reference: three groups, each sorted on its own.
    auto number = [](const std::string& t, double& v) {
      std::string s = t;
      s.erase(0, s.find_first_not_of(' '));
      s.erase(s.find_last_not_of(' ') + 1);
      if (s.empty() || s.back() == ',' || s.find_first_not_of("-0123456789,.") != std::string::npos) return false;
      std::replace(s.begin(), s.end(), ',', '.');
      v = std::stod(s);
      return true;
    };
    std::vector<std::pair<double, int>> numbers;
    std::vector<std::pair<std::string, int>> words;
    std::vector<int> none;
    for (int i = 0; i < static_cast<int>(texts.size()); i++) {
      double v = 0;
      if (texts[i].empty() || (number(texts[i], v) && (v == -1 || (zeroIsNone && v == 0)))) {
        none.push_back(i);
      } else if (number(texts[i], v)) {
        numbers.push_back({v, i});
      } else {
        std::string lower = texts[i];
        for (char& c : lower) c = static_cast<char>(std::tolower(c));
        words.push_back({lower, i});
      }
    }
    auto byValue = [ascending](const auto& a, const auto& b) { return ascending ? a.first < b.first : a.first > b.first; };
    std::stable_sort(numbers.begin(), numbers.end(), byValue);
    std::stable_sort(words.begin(), words.end(), byValue);
    std::vector<int> expected;
    auto put = [&](const auto& group) {
      for (const auto& e : group) expected.push_back(e.second);
    };
    if (ascending) {
      put(numbers);
      put(words);
    } else {
      put(words);
      put(numbers);
    }
    expected.insert(expected.end(), none.begin(), none.end());
    ASSERT_EQ(order, expected) << "round " << round;
  }
}

TEST_F(ViewCommandsTest, CopyPutsTheSelectedRowsOnTheClipboard) {
  Open(kSortSet);
  Select(1, {4, 1});
  const std::string rows = "2\tb.rcp\t0\t0\t9\tCPM\t0\t12\t1\t0\t12\t1\t0\t7\n"
                           "5\te.rcp\t0\t0\t42\t1\t0\t50\t1\t0\t45\t1\t0\t12\n";
  EXPECT_EQ(SelectedRowsText(*frame, 1).utf8_string(), rows) << "in the order the view shows them";
  // Ctrl+C in the view.
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = 'C';
  key.m_controlDown = true;
  key.SetEventObject(frame->views[1]);
  frame->views[1]->ProcessWindowEvent(key);
  EXPECT_EQ(Clipboard(), rows);
  // The context menu's Copy, on a sorted view: the rows as shown.
  ClickHeader(1, kColLBValue);  // 2 3 5 1 4
  Select(1, {0, 2});
  wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
  frame->views[1]->ProcessWindowEvent(copy);
  EXPECT_EQ(Clipboard(), rows);
  // Nothing selected: the clipboard is left alone.
  frame->views[1]->UnselectAll();
  EXPECT_FALSE(CopySelectedRows(*frame, 1));
  EXPECT_EQ(Clipboard(), rows);
}

TEST_F(ViewCommandsTest, TheResultsRowsHaveCheckAndPictureOnTheirContextMenu) {
  for (int n = 0; n < kViews; n++) {
    wxMenu* menu = ViewContextMenu(*frame, n);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), wxID_COPY);
    EXPECT_EQ(menu->FindItem(ID_CHECK_SCHEDULE) != nullptr, n == 3) << n;
    if (n == 3) {
      EXPECT_EQ(menu->FindItem(ID_CHECK_SCHEDULE)->GetItemLabel(), "Check schedule");
      EXPECT_EQ(menu->FindItem(ID_SHOW_PICTURE)->GetItemLabel(), "Show picture");
    }
    delete menu;
  }
  // "Check schedule" checks the row's instance, as a double click does.
  const std::string dataset = folder.File("dataset.csv"), results = folder.File("results.csv");
  WriteAll(dataset, ReadAll(DataviewFixture("dataset.csv")));
  WriteAll(results, ReadAll(DataviewFixture("results.csv")));
  OpenDataset(dataset);
  OpenResults(results);
  uploadCalls.clear();
  Select(3, {1});
  frame->views[3]->SetCurrentItem(Model(3)->GetItem(1));
  wxCommandEvent check(wxEVT_MENU, ID_CHECK_SCHEDULE);
  frame->views[3]->ProcessWindowEvent(check);
  ASSERT_EQ(uploadCalls.size(), 1u);
  EXPECT_EQ(uploadCalls[0].instance, 2) << "row 2 names pat2.rcp, instance 2";
  EXPECT_EQ(uploadCalls[0].resultsPath, results);
}
