// The main window's layout at the sizes people use, its title and status
// bar, and what it keeps between runs (window place, log height, recent
// files).  A screenshot of the window at 1024 x 700 is written beside the
// test program as an artifact.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "EightBit.h"
#include "GuiTest.h"
#include "OpenFilesStatus.h"
#include "RecentFiles.h"
#include "TestPaths.h"

namespace {
class LayoutTest : public GuiTest {
 protected:
  TempFolder folder;
  std::string Copy(const std::string& fixture) {
    std::string path = folder.File(fixture);
    WriteAll(path, ReadAll(DataviewFixture(fixture)));
    return path;
  }
  // Every control of a page lies wholly inside the page; the views are of
  // a usable height.
  void ExpectPageWhole(int page) {
    SCOPED_TRACE(page);
    frame->notebook->SetSelection(static_cast<size_t>(page));
    Settle(100);
    wxWindow* panel = frame->notebook->GetPage(static_cast<size_t>(page));
    const wxSize inside = panel->GetClientSize();
    for (wxWindow* child : panel->GetChildren()) {
      if (dynamic_cast<wxButton*>(child) == nullptr && dynamic_cast<wxCheckBox*>(child) == nullptr) continue;
      const wxRect r = child->GetRect();
      EXPECT_GE(r.GetTop(), 0) << child->GetLabel();
      EXPECT_LE(r.GetBottom(), inside.y) << child->GetLabel() << " is cut off at the page's bottom";
      EXPECT_LE(r.GetRight(), inside.x) << child->GetLabel();
      EXPECT_FALSE(child->GetToolTipText().empty()) << child->GetLabel() << " has no tooltip";
    }
    EXPECT_GE(frame->views[2 * page + 1]->GetSize().y, 80);
  }
  std::string Status(int field) const { return frame->GetStatusBar()->GetStatusText(field).utf8_string(); }
};
}  // namespace

// The log pane is in sight and usable at every window size from 1024 x
// 700 up, and at the size the program starts with; the pages' buttons
// too.  The log's part follows the design's one in four.
TEST_F(LayoutTest, TheLogPaneAndTheButtonsStayInSightAtEverySize) {
  OpenDataset(Copy("dataset.csv"));
  OpenResults(Copy("results.csv"));
  struct TSize {
    int width, height;
  };
  for (const TSize& s : {TSize{800, 600}, TSize{1024, 700}, TSize{1280, 1000}, TSize{1024, 700}}) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    frame->SetSize(s.width, s.height);
    Settle(150);
    const int log = frame->logPane->GetSize().y;
    EXPECT_GE(log, 120) << "a few lines of the log";
    EXPECT_GE(log, frame->GetClientSize().y / 5);
    EXPECT_LE(frame->logPane->GetScreenRect().GetBottom(), frame->GetScreenRect().GetBottom());
    EXPECT_TRUE(frame->logPane->IsShownOnScreen());
    ExpectPageWhole(1);
    ExpectPageWhole(0);
  }
  frame->notebook->SetSelection(0);
  Screenshot(frame, "orvanel-main-window-1024x700.png");
  // The person may move the sash; the log keeps what it was given.
  frame->SetLogHeight(300);
  Settle(100);
  EXPECT_NEAR(frame->LogHeight(), 300, 2);
  EXPECT_NEAR(frame->logPane->GetSize().y, 300, 4);
}

TEST_F(LayoutTest, TitleAndStatusBarNameWhatIsOpen) {
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetTitle(), "Orvanel");
  EXPECT_EQ(Status(0), "No dataset loaded.");
  const std::string dataset = Copy("dataset.csv");
  OpenDataset(dataset);
  EXPECT_EQ(frame->GetTitle(), "dataset.csv - Orvanel");
  EXPECT_EQ(Status(0), "Dataset: " + dataset);
  EXPECT_EQ(Status(1), "No results loaded.");
  // Rows 1, 2, 3 and 5 are instances with LB < UB; row 4 has 4 fields.
  EXPECT_EQ(Status(2), "4 instances: 0 closed, 4 open");
  EXPECT_EQ(Status(3), "3 record sets");
  const std::string results = Copy("results.csv");
  OpenResults(results);
  EXPECT_EQ(frame->GetTitle(), "dataset.csv, results.csv - Orvanel");
  EXPECT_EQ(Status(1), "Results: " + results);

  // The counts, on a table of every kind of row.
  TCSVTable table;
  TSession session;
  const std::string text =
      "Title;x\nID;Ref1;Ref2;Ref3\n1;a;0;0;5;1;0;5;1;0;0;0;0\n2;b;0;0;4;1;0;6;1;0;0;0;0\n3;c;0;0;0;0;0;6;1;0;0;0;0\n"
      "4;d;0;0;7;1;0;6;1;0;0;0;0\n# Record sets:\nID;1\n# Author(s);x\nid;2\n";
  FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  LoadCSVFile(session, table, file, ";");
  std::fclose(file);
  wxString texts[kStatusFields];
  StatusTexts("set.csv", "", table, texts);
  EXPECT_EQ(texts[2], "4 instances: 1 closed, 1 open, 1 without both bounds, 1 with LB > UB");
  EXPECT_EQ(texts[3], "2 record sets");
}

// Window place, size and log height, and the recent files, come back in
// the next run; a recent file opens as Open opens it, one that is gone is
// said so and taken off the list.
TEST_F(LayoutTest, WhatIsKeptBetweenRuns) {
  const std::string dataset = Copy("dataset.csv");
  const std::string results = Copy("results.csv");
  OpenDataset(dataset);
  OpenResults(results);
  frame->SetSize(120, 80, 1100, 760);
  Settle(100);
  frame->SetLogHeight(260);
  Settle(100);
  frame->Destroy();
  wxTheApp->ProcessIdle();

  frame = NewFrame();  // the next run, as MyApp makes its window
  frame->Show();
  Settle(150);
  resetCalls.clear();
  uploadCalls.clear();
  EXPECT_EQ(frame->GetRect(), wxRect(120, 80, 1100, 760));
  EXPECT_NEAR(frame->LogHeight(), 260, 2);
  EXPECT_EQ(frame->DatasetName(), "") << "files are not opened by themselves";
  ASSERT_EQ(frame->recentFiles->Count(kRecentDatasets), 1);
  EXPECT_EQ(frame->recentFiles->File(kRecentDatasets, 0), dataset);
  ASSERT_EQ(frame->recentFiles->Count(kRecentResults), 1);
  EXPECT_EQ(frame->recentFiles->File(kRecentResults, 0), results);
  wxMenuItem* recent = frame->datasetMenu->FindItemByPosition(2);
  ASSERT_NE(recent->GetSubMenu(), nullptr);
  ASSERT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 1u);
  EXPECT_NE(recent->GetSubMenu()->FindItemByPosition(0)->GetItemLabel().Find("dataset.csv"), wxNOT_FOUND);

  Menu(kRecentIds[kRecentDatasets]);
  EXPECT_EQ(frame->DatasetName(), dataset);
  EXPECT_EQ(ShownRows(1), 5);
  ASSERT_EQ(resetCalls.size(), 1u) << "opened as Open opens it: completed";
  Menu(kRecentIds[kRecentResults]);
  EXPECT_EQ(frame->ResultsName(), results);
  EXPECT_EQ(uploadCalls.size(), 1u);

  std::remove(results.c_str());
  Menu(kRecentIds[kRecentResults]);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Open results file");
  EXPECT_EQ(prompts->messages[0].text,
            "The file " + results + " does not open any more: it is taken off the recent files.");
  EXPECT_EQ(frame->recentFiles->Count(kRecentResults), 0);
  EXPECT_EQ(frame->resultsMenu->FindItemByPosition(2)->GetSubMenu()->GetMenuItemCount(), 0u);

  // A place off every screen is not taken: the window stays on the screen.
  frame->SetSize(-5000, -5000, 900, 700);
  frame->Destroy();
  wxTheApp->ProcessIdle();
  frame = NewFrame();
  frame->Show();
  Settle(100);
  EXPECT_EQ(frame->GetPosition(), wxPoint(40, 40));
}
