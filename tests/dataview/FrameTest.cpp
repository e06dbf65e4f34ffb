// The main window as built: title, menus, pages, buttons, check boxes,
// views, status texts, log pane, icons, the about box and Exit.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "DatasetFile.h"
#include "GuiTest.h"
#include "OrvanelVersion.h"
#include "Icons.h"

namespace {
// One expected menu item. The menu is held as a pointer to a data member, so the table names a
// menu without holding a window; the test resolves it with frame->*c.menu.
struct TMenuCase {
  wxMenu* MyFrame::*menu;
  int id;
  const char* label;
  wxItemKind kind;
};

// Titles in the order the view's columns stand, as UTF-8, so that a whole header can be compared
// with one vector.
std::vector<std::string> ColumnTitles(wxDataViewCtrl* view) {
  std::vector<std::string> titles;
  for (unsigned c = 0; c < view->GetColumnCount(); c++) titles.push_back(view->GetColumn(c)->GetTitle().utf8_string());
  return titles;
}
}  // namespace

TEST_F(GuiTest, WindowAndNotebookPages) {
  EXPECT_EQ(frame->GetTitle(), "Orvanel");
  EXPECT_EQ(frame->GetName(), "frame");
  // Asked for at 800 x 600; grown where the screen has room (the views
  // show a few rows at 800 x 600).
  EXPECT_EQ(frame->GetPosition(), wxPoint(40, 40));
  EXPECT_EQ(frame->GetSize(), wxSize(1024, 700));
  // The global pointer and the fixture's pointer must be the same window; tests that make or close
  // a window have to keep this in mind.
  EXPECT_EQ(mainFrame, frame);
  EXPECT_TRUE(frame->GetIcons().GetIconByIndex(0).IsOk());
  // The log pane is not cut off by the pages (the layout at several sizes:
  // LayoutTest.cpp).
  EXPECT_GE(frame->logPane->GetSize().y, 120);

  wxNotebook* notebook = frame->notebook;
  // Fatal on a mismatch, because the lines below index pages 0 and 1.
  ASSERT_EQ(notebook->GetPageCount(), 2u);
  EXPECT_EQ(notebook->GetPageText(0), "Dataset");
  EXPECT_EQ(notebook->GetPageText(1), "Results");
  // The page images are indexes into the notebook's image list, so the two images counted below
  // are just enough for 0 and 1.
  EXPECT_EQ(notebook->GetPageImage(0), 0);
  EXPECT_EQ(notebook->GetPageImage(1), 1);
  EXPECT_EQ(notebook->GetSelection(), 0);
  wxImageList* images = notebook->GetImageList();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetImageCount(), 2);
  EXPECT_EQ(images->GetSize(), wxSize(100, 100));
  EXPECT_EQ(notebook->GetPage(0)->GetName(), "panel");
}

TEST_F(GuiTest, MenusWithTheirLabelsIdsAndKinds) {
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  EXPECT_EQ(bar->GetMenuLabel(0), "&File");
  EXPECT_EQ(bar->GetMenuLabel(1), "&About");
  wxMenu* file = bar->GetMenu(0);
  // A separator counts as an item: two submenus, the separator and Exit make 4, at positions 0 to
  // 3.
  ASSERT_EQ(file->GetMenuItemCount(), 4u);
  EXPECT_EQ(file->FindItemByPosition(0)->GetItemLabel(), "&Dataset");
  // Compared by pointer: the submenu hanging in the bar must be the very object the frame keeps,
  // since the item checks below go through the frame's members.
  EXPECT_EQ(file->FindItemByPosition(0)->GetSubMenu(), frame->datasetMenu);
  EXPECT_EQ(file->FindItemByPosition(1)->GetItemLabel(), "&Results");
  EXPECT_EQ(file->FindItemByPosition(1)->GetSubMenu(), frame->resultsMenu);
  EXPECT_TRUE(file->FindItemByPosition(2)->IsSeparator());
  // This is the value of wxID_EXIT, the standard id that the Exit test sends; 5014 below is
  // wxID_ABOUT in the same way.
  EXPECT_EQ(file->FindItemByPosition(3)->GetId(), 5006);
  EXPECT_EQ(file->FindItemByPosition(3)->GetItemLabel(), "E&xit");
  wxMenu* about = bar->GetMenu(1);
  ASSERT_EQ(about->GetMenuItemCount(), 1u);
  EXPECT_EQ(about->FindItemByPosition(0)->GetId(), 5014);
  EXPECT_EQ(about->FindItemByPosition(0)->GetItemLabel(), "&About");

  // The order of the rows is part of the test, within each menu: a row is matched by position, not
  // looked up by its id.
  const TMenuCase items[] = {
      {&MyFrame::datasetMenu, 6011, "&New file...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6000, "&Open file...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6003, "&Generate Instances...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6004, "Generate &Subset...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6005, "&Reset dataset...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6013, "&Audit dataset", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6014, "S&olve instances...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6015, "Re&port...", wxITEM_NORMAL},
      {&MyFrame::datasetMenu, 6009, "&not Simplify", wxITEM_CHECK},
      {&MyFrame::datasetMenu, 6017, "Instance &history...", wxITEM_NORMAL},
      {&MyFrame::resultsMenu, 6012, "&New file...", wxITEM_NORMAL},
      {&MyFrame::resultsMenu, 6001, "&Open file...", wxITEM_NORMAL},
      {&MyFrame::resultsMenu, 6010, "&Check solution...", wxITEM_NORMAL},
      {&MyFrame::resultsMenu, 6006, "&PSPLIB", wxITEM_CHECK},
      {&MyFrame::resultsMenu, 6007, "&QUARX", wxITEM_CHECK},
      {&MyFrame::resultsMenu, 6008, "&no Solutions", wxITEM_CHECK},
      {&MyFrame::resultsMenu, 6016, "&Withdraw reference...", wxITEM_NORMAL},
  };
  // The design's items in the design's order; the "Recent files"
  // submenu (beyond the design) after "Open file..." is passed over here.
  int position[2] = {0, 0};
  for (const TMenuCase& c : items) {
    wxMenu* menu = frame->*c.menu;
    // A reference, so that at++ moves the counter of this row's menu and leaves the other one
    // alone. In the dataset menu "New file..." is read at 0 and "Open file..." at 1; position 2 is
    // a submenu and is skipped, so "Generate Instances..." is read at 3.
    int& at = position[menu == frame->datasetMenu ? 0 : 1];
    if (menu->FindItemByPosition(at)->GetSubMenu() != nullptr) at++;
    wxMenuItem* item = menu->FindItemByPosition(at++);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId(), c.id);
    // The full label is compared, with its & marks; an accelerator would show as a tab and a key
    // name after the text.
    EXPECT_EQ(item->GetItemLabel(), c.label);  // no accelerator
    EXPECT_EQ(item->GetKind(), c.kind) << c.label;
    EXPECT_EQ(item->GetHelp(), "");
    if (c.kind == wxITEM_CHECK) {
      EXPECT_FALSE(item->IsChecked());
    }
  }
  // The loop would not notice items added after the last row; the totals do. Ten rows and the
  // submenu make 11 here, seven rows and the submenu make 8 below.
  EXPECT_EQ(frame->datasetMenu->GetMenuItemCount(), 11u);
  EXPECT_EQ(frame->resultsMenu->GetMenuItemCount(), 8u);
  for (wxMenu* menu : {frame->datasetMenu, frame->resultsMenu}) {
    wxMenuItem* recent = menu->FindItemByPosition(2);
    EXPECT_EQ(recent->GetItemLabel(), "Recent files");
    ASSERT_NE(recent->GetSubMenu(), nullptr);
    EXPECT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 0u) << "nothing opened yet in these settings";
  }
}

TEST_F(GuiTest, ButtonsAndCheckBoxesOfThePages) {
  // One expected control. The ids repeat those of the menu items, so a button and its menu item
  // send the same command id; check tells which of the two control classes is expected.
  struct TControl {
    int id, page;
    const char* label;
    bool check;
  };
  const TControl controls[] = {
      {6011, 0, "New...", false},  {6000, 0, "Open...", false},     {6003, 0, "Generate...", false},
      {6004, 0, "Subset...", false}, {6005, 0, "Reset", false},      {6013, 0, "Audit", false},
      {6014, 0, "Solve...", false}, {6015, 0, "Report...", false}, {6009, 0, "not Simplify", true},
      {6012, 1, "New...", false},  {6001, 1, "Open...", false},     {6010, 1, "Check Solution...", false},
      {6016, 1, "Withdraw reference...", false},
      {6006, 1, "PSPLIB", true},   {6007, 1, "QUARX", true},        {6008, 1, "no Solutions", true},
  };
  for (const TControl& c : controls) {
    // Searched from the page and not from the frame, so a control that sits on the other page is
    // not found and fails here.
    wxWindow* window = frame->notebook->GetPage(c.page)->FindWindow(c.id);
    ASSERT_NE(window, nullptr) << c.label;
    EXPECT_EQ(window->GetLabel(), c.label);
    if (c.check) {
      // FindWindow gives a plain wxWindow; the cast proves the class, which id and label alone
      // would not, and gives access to GetValue.
      auto* check = dynamic_cast<wxCheckBox*>(window);
      ASSERT_NE(check, nullptr) << c.label;
      EXPECT_EQ(check->GetName(), "check");
      EXPECT_FALSE(check->GetValue());
    } else {
      auto* button = dynamic_cast<wxButton*>(window);
      ASSERT_NE(button, nullptr) << c.label;
      EXPECT_EQ(button->GetName(), "button");
      EXPECT_TRUE(button->GetBitmap().IsOk()) << c.label << " has no icon";
    }
  }
}

TEST_F(GuiTest, ViewsWithTheirColumns) {
  // Expected column counts by view number. The view and its model are both held to them, as they
  // are set up separately.
  const int columns[kViews] = {2, 34, 2, 5};
  for (int n = 0; n < kViews; n++) {
    wxDataViewCtrl* view = frame->views[n];
    ASSERT_NE(view, nullptr);
    // The ids run on from 51, so view 3 has 54.
    EXPECT_EQ(view->GetId(), 51 + n);
    EXPECT_EQ(view->GetName(), "dataviewCtrl");
    EXPECT_EQ(static_cast<int>(view->GetColumnCount()), columns[n]);
    EXPECT_EQ(static_cast<int>(Model(n)->GetColumnCount()), columns[n]);
    EXPECT_EQ(Model(n)->GetColumnType(0), "string");
    EXPECT_EQ(ShownRows(n), 0);
    EXPECT_EQ(Model(n)->fileName, "");
    for (unsigned c = 0; c < view->GetColumnCount(); c++) {
      wxDataViewColumn* column = view->GetColumn(c);
      // Column c of the view shows field c of the model; with another mapping a title would stand
      // over the wrong values.
      EXPECT_EQ(column->GetModelColumn(), c);
      EXPECT_TRUE(column->IsResizeable());
      // Left unless one of two exceptions applies: in view 1 columns 0 to 3 stay left and 4 to 33
      // are right, in view 3 column 1 is centred.
      wxAlignment expected = wxALIGN_LEFT;
      if (n == 1 && c >= 4) expected = wxALIGN_RIGHT;
      if (n == 3 && c == 1) expected = wxALIGN_CENTER_HORIZONTAL;
      EXPECT_EQ(column->GetAlignment(), expected) << "view " << n << " column " << c;
    }
  }
  // Lower than the design's 200 and 400 pixels: the views grow with the
  // window, and no longer push the buttons and the log out of it.
  for (int n = 0; n < kViews; n++) EXPECT_EQ(frame->views[n]->GetMinSize(), wxSize(400, 80));
  // Several rows may be selected (to copy them).
  EXPECT_TRUE(frame->views[1]->HasFlag(wxDV_MULTIPLE));
  EXPECT_EQ(ColumnTitles(frame->views[0]), (std::vector<std::string>{"Field", "Value"}));
  EXPECT_EQ(ColumnTitles(frame->views[3]), (std::vector<std::string>{"ID", "Type", "Value", "Time", "Solution"}));
  std::vector<std::string> titles = ColumnTitles(frame->views[1]);
  // Fatal on a mismatch, because titles up to index 33 are read next.
  ASSERT_EQ(titles.size(), 34u);
  EXPECT_EQ(titles[0], "ID");
  EXPECT_EQ(titles[4], "LB value");
  EXPECT_EQ(titles[13], "CPM");
  EXPECT_EQ(titles[18], "SP / I2");
  EXPECT_EQ(titles[24], "RF / RR");
  EXPECT_EQ(titles[32], "RC / NR");
  EXPECT_EQ(titles[33], "# Modes");
  // The window's model reference is the model of the view made last.
  EXPECT_EQ(frame->listModel.get(), Model(3));
}

TEST_F(GuiTest, StatusTextsAndLogAtStart) {
  EXPECT_EQ(DatasetStatus(), "No dataset file open yet.");
  EXPECT_EQ(ResultsStatus(), "No result file open yet.");
  EXPECT_NE(LogText().find("Open a dataset file to start."), std::string::npos);
  // The texts at the start differ from those of an update with no file name, so the first update
  // replaces the wording even though nothing was opened.
  frame->UpdateStatusTexts();
  EXPECT_EQ(DatasetStatus(), "No dataset loaded.");
  EXPECT_EQ(ResultsStatus(), "No results loaded.");
  // The name is set on the model directly and no file is read: the update goes by fileName alone.
  // A % would break a text used as a format, and an & could be taken for a mnemonic.
  Model(0)->fileName = "/data/100% sets/a&b.csv";  // shown as it is
  Model(2)->fileName = "r.csv";
  frame->UpdateStatusTexts();
  EXPECT_EQ(DatasetStatus(), "Dataset /data/100% sets/a&b.csv loaded.");
  EXPECT_EQ(ResultsStatus(), "Results r.csv loaded.");
  Model(0)->fileName = "x";  // one character is no open file
  frame->UpdateStatusTexts();
  EXPECT_EQ(DatasetStatus(), "No dataset loaded.");
}

TEST_F(GuiTest, LogPaneIsTheActiveTargetWhileTheWindowLives) {
  // The line goes in as an argument of "%s"; used as the format itself, its %d would ask for an
  // argument that is not there.
  wxLogMessage("%s", "a line with 100% and %d in it");
  EXPECT_NE(LogText().find("a line with 100% and %d in it"), std::string::npos);
  // A second window restores, when it goes, the target it found.
  wxLog* before = wxLog::GetActiveTarget();
  // Making the window is enough to install its own log target; it need not be shown.
  MyFrame* second = new MyFrame(nullptr, "Orvanel", wxPoint(40, 40), wxSize(800, 600));
  EXPECT_NE(wxLog::GetActiveTarget(), before);
  EXPECT_EQ(second->previousLog, before);
  second->Destroy();
  // Destroy only queues a top-level window for deletion. The idle pass deletes it, and the old
  // target is expected back after that.
  wxTheApp->ProcessIdle();
  EXPECT_EQ(wxLog::GetActiveTarget(), before);
  // Points the global at the fixture's window again, after another window has been made and
  // destroyed.
  mainFrame = frame;
}

TEST_F(GuiTest, AboutBox) {
  // The scripted prompts record the about data instead of opening a box, so the command returns at
  // once.
  Menu(wxID_ABOUT);
  ASSERT_EQ(prompts->abouts.size(), 1u);
  const wxAboutDialogInfo& info = prompts->abouts[0];
  EXPECT_EQ(info.GetName(), "Orvanel");
  // The build's one version, the one "orvanel --version" prints.
  EXPECT_EQ(info.GetVersion(), ORVANEL_VERSION_TEXT);
  EXPECT_EQ(info.GetDescription(),
            "This tool can be used by researchers to upload new datasets and/or new solutions for (existing) "
            "datasets for the RCPSP and MMRCPSP.");
  // The people are checked by number, not by name.
  EXPECT_EQ(info.GetDevelopers().size(), 2u);
  EXPECT_EQ(info.GetArtists().size(), 3u);
  EXPECT_TRUE(info.HasWebSite());
}

TEST_F(GuiTest, ExitClosesTheWindowWithoutAsking) {
  Menu(wxID_EXIT);
  // Either sign of closing will do: the window is marked as being deleted or waits in the pending
  // list. This has to come before the idle pass, while the object still exists.
  EXPECT_TRUE(frame->IsBeingDeleted() || wxPendingDelete.Member(frame));
  // This covers message boxes. A question would fail the test by itself, because no answer is
  // queued and Take reports an unexpected prompt.
  EXPECT_TRUE(prompts->messages.empty());
  wxTheApp->ProcessIdle();
  // The pointer would dangle after the idle pass; null is also what Ready() takes for no window.
  frame = nullptr;  // gone
  EXPECT_EQ(mainFrame, nullptr);
}

// Uses no fixture, as no window is needed, and so has to check for the display itself before it
// makes bitmaps.
TEST(Icons, TenIconsDrawnAtAnySize) {
  ASSERT_TRUE(GuiAvailable()) << "no X display: the desktop tests run in one (the test command starts Xvfb)";
  const char* names[] = {"aaaaaaaa",  "newDocIcon", "openDocIcon", "generateIcon", "subsetIcon",
                         "resetIcon", "checkIcon",  "datasetIcon", "resultsIcon", "reportIcon"};
  for (const char* name : names) {
    for (int size : {16, 32, 100}) {
      wxBitmap bitmap = OrvanelBitmap(name, size);
      ASSERT_TRUE(bitmap.IsOk()) << name;
      EXPECT_EQ(bitmap.GetWidth(), size);
      wxImage image = bitmap.ConvertToImage();
      // Fatal, because GetAlpha() gives a null pointer for an image without alpha and the loop
      // below reads through it.
      ASSERT_TRUE(image.HasAlpha());
      int opaque = 0;
      // Alpha is one byte for each pixel, and the comparison adds 1 or 0. The edges of a drawing
      // may be half transparent, so a pixel counts from 129 up.
      for (int i = 0; i < size * size; i++) opaque += image.GetAlpha()[i] > 128;
      // The division is whole: at size 16 the limit is 256 / 10 = 25, so 26 opaque pixels pass; at
      // size 100 it takes 1001.
      EXPECT_GT(opaque, size * size / 10) << name << " at " << size << " is nearly empty";
      EXPECT_LT(opaque, size * size) << name << " has no transparent background";
    }
    EXPECT_TRUE(OrvanelIcon(name, 32).IsOk());
  }
  // An unknown name gives an invalid bitmap, which the caller can test with IsOk, and not a
  // substitute picture.
  EXPECT_FALSE(OrvanelBitmap("noSuchIcon", 32).IsOk());
  EXPECT_FALSE(IsOrvanelIcon("noSuchIcon"));
}
