// The picture of a checked schedule in the desktop: rendered to an image and
// checked for its essentials (one bar per activity, red where the fixture
// overloads its resource, a red arrow where it breaks a precedence); opened
// beside the main window by the check (menu and double click); the detail
// line of a selected row.  Screenshots of the main window and of the
// pictures are written to the test's own output folder as artifacts.
#include <cstdlib>
#include <memory>

#include <wx/dataview.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "EightBit.h"
#include "GuiTest.h"
#include "RowDetail.h"
#include "SchedulePicture.h"
#include "SchedulePictureWindow.h"
#include "Session.h"
#include "TestOutput.h"
#include "TestPaths.h"
#include "ViewCommands.h"
#include "rcpsp/CRCPSP.h"

namespace {
// Four activities on one resource of 3 (Patterson): 1 (3 instants, 2 units)
// before 3 (2 instants, 1 unit); 2 (2 instants, 2 units) and 4 (1, 1) free.
const char* const kFour = "6 1\n3\n0 0 4 2 3 4 5\n3 2 1 4\n2 2 1 6\n2 1 1 6\n1 1 1 6\n0 0 0\n";
// Row 1 breaks the precedence 2 -> 4 (3 starts at 1, 1 ends at 3) and
// overloads the resource from 0 to 2; row 2 is feasible.
const char* const kBroken = "1;heuristic;5;0;0;0;0;1;4;5";
const char* const kFeasible = "2;heuristic;5;0;0;0;3;3;0;5";

bool IsRed(const wxImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return false;
  return image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

bool Is(const wxImage& image, int x, int y, TRgb c) {
  return image.GetRed(x, y) == c.r && image.GetGreen(x, y) == c.g && image.GetBlue(x, y) == c.b;
}

int RedIn(const wxImage& image, int x0, int y0, int x1, int y1) {
  int red = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) red += IsRed(image, x, y) ? 1 : 0;
  return red;
}

void SavePng(const wxImage& image, const std::string& name) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  EXPECT_TRUE(image.SaveFile(TestOutputPath(name), wxBITMAP_TYPE_PNG)) << name;
}

class SchedulePictureTest : public GuiTest {
 protected:
  TempFolder folder;
  void Files() {
    WriteAll(folder.File("four.rcp"), kFour);
    // Absolute instance paths: the test program runs in another folder.
    WriteAll(folder.File("set.csv"), "Title;pictures\nFormat;rcp\nID;Ref1;Ref2;Ref3\n1;" + folder.File("four.rcp") +
                                              ";0;0;0;0;0;0;0;0;0;0;0\n2;" + folder.File("four.rcp") +
                                              ";0;0;0;0;0;0;0;0;0;0;0\n");
    WriteAll(folder.File("results.csv"), "# Author(s);test\nID;Type;Value;Time;Solution\n" + std::string(kBroken) +
                                                  "\n" + kFeasible + "\n");
  }
  void Activate(int view, int row) {
    wxDataViewCtrl* control = frame->views[view];
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, control, Model(view)->GetItem(row));
    control->ProcessWindowEvent(event);
  }
  void TearDown() override {
    if (frame != nullptr)
      if (MySchedulePicture* picture = FindSchedulePicture(frame)) picture->Destroy();
    GuiTest::TearDown();
  }
};

// A chain-free project of 300 activities of 1 .. 5 instants, one after
// the other on a resource of 1: every row has its bar.
TScheduleChart LongChart() {
  CRCPSP engine;
  engine.SetActivities(300);
  engine.SetResources(1);
  engine.SetAvailability(1, 1);
  std::vector<std::string> row = {"1", "heuristic", "", "0", "0"};
  long long t = 0;
  for (int a = 1; a <= 300; a++) {
    engine.SetDuration(a, 1 + a % 5);
    engine.SetRequest(a, 1, 1);
    row.push_back(std::to_string(t));
    t += 1 + a % 5;
  }
  row.push_back(std::to_string(t));
  row[2] = std::to_string(t);
  engine.Prepare();
  TScheduleCheck check = CheckSubmittedSchedule(engine, row);
  EXPECT_TRUE(check.Feasible()) << ViolationLines(check);
  return BuildScheduleChart(engine, check, "300 activities");
}

TEST_F(SchedulePictureTest, TheRenderedPictureShowsBarsOverloadAndArrow) {
  Files();
  TSession session;
  TCSVTable dataset, results;
  LoadCSVPath(session, dataset, folder.File("set.csv"), ";");
  LoadCSVPath(session, results, folder.File("results.csv"), ";");
  TSchedulePicture picture;
  ASSERT_TRUE(BuildSchedulePicture(session, folder.File("set.csv"), dataset, results, 2, picture)) << picture.problem;
  const TScheduleChart& chart = picture.chart;
  ASSERT_EQ(chart.violations.size(), 2u);
  const TChartLayout layout = LayoutScheduleChart(chart, 40, 16, false);
  const wxImage image = RenderScheduleChart(chart, layout).ConvertToImage();
  SavePng(image, "schedule-picture-infeasible.png");

  // One bar per activity: the bar colour at the middle of each bar, and in
  // each row exactly one run of it.
  ASSERT_EQ(chart.bars.size(), 4u);
  for (const TChartBar& bar : chart.bars) {
    const int y = static_cast<int>(layout.RowTop(bar.activity) + layout.barHeight / 2);
    const int x = static_cast<int>((layout.X(bar.start) + layout.X(bar.finish)) / 2);
    EXPECT_TRUE(Is(image, x, y, ModeColour(1)) || Is(image, x + 3, y + 2, ModeColour(1))) << "activity " << bar.activity;
    // Runs of the bar colour along the row; the label inside a bar (a gap
    // of a few pixels) does not split it.
    int runs = 0, last = -100;
    for (int px = 0; px < image.GetWidth(); px++) {
      if (!Is(image, px, y, ModeColour(1))) continue;
      if (px - last > 12) runs++;
      last = px;
    }
    EXPECT_EQ(runs, 1) << "activity " << bar.activity;
  }
  // Red in the profile where the resource is overloaded (0 to 2), none
  // where it is not (3 to 5).
  ASSERT_EQ(layout.profileTops.size(), 1u);
  const int top = static_cast<int>(layout.profileTops[0]);
  const int bottom = static_cast<int>(layout.profileTops[0] + layout.profileHeight);
  EXPECT_GT(RedIn(image, static_cast<int>(layout.X(0)) + 2, top, static_cast<int>(layout.X(2)) - 2, bottom), 100);
  EXPECT_EQ(RedIn(image, static_cast<int>(layout.X(3)) + 2, top, static_cast<int>(layout.X(5)) - 2, bottom), 0);
  // The arrow from the end of activity 2 (index 1, at 3) to the start of
  // activity 4 (index 3, at 1): red along its middle.
  ASSERT_EQ(chart.arrows.size(), 1u);
  const double xa = layout.X(3), ya = layout.RowMiddle(1, 4), xb = layout.X(1), yb = layout.RowMiddle(3, 4);
  const int mx = static_cast<int>((xa + xb) / 2), my = static_cast<int>((ya + yb) / 2);
  EXPECT_GT(RedIn(image, mx - 2, my - 2, mx + 3, my + 3), 0);
  // Nothing red in the Gantt rows of the feasible activity 5 outside the arrow.
  TSchedulePicture feasible;
  ASSERT_TRUE(BuildSchedulePicture(session, folder.File("set.csv"), dataset, results, 3, feasible)) << feasible.problem;
  const TChartLayout calm = LayoutScheduleChart(feasible.chart, 40, 16, false);
  const wxImage fine = RenderScheduleChart(feasible.chart, calm).ConvertToImage();
  SavePng(fine, "schedule-picture-feasible.png");
  EXPECT_EQ(RedIn(fine, 0, 0, fine.GetWidth(), fine.GetHeight()), 0);
}

TEST_F(SchedulePictureTest, ACheckOpensThePictureBesideTheMainWindow) {
  Files();
  OpenDataset(folder.File("set.csv"));
  OpenResults(folder.File("results.csv"));
  Screenshot(frame, "orvanel-main-window-dataset.png");
  // Double click on the broken row.
  uploadCalls.clear();
  Activate(3, 0);
  ASSERT_EQ(uploadCalls.size(), 1u);  // the check still runs
  EXPECT_EQ(uploadCalls[0].instance, 1);
  MySchedulePicture* picture = FindSchedulePicture(frame);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsShown());
  // Beside the main window where the screen has room, else at the
  // screen's right edge: never over the main window's left part.
  const wxRect shown = picture->GetScreenRect();
  EXPECT_GT(shown.GetLeft(), frame->GetScreenRect().GetLeft() + 200);
  ASSERT_EQ(picture->violations->GetCount(), 2u);
  EXPECT_EQ(picture->violations->GetString(0), "Activity 4 starts at 1, before its predecessor 2 finishes at 3.");
  EXPECT_NE(LogText().find("Schedule picture of instance 1: 2 violations."), std::string::npos) << LogText();
  // Choosing a violation scrolls to it; zooming keeps the bars apart.
  picture->violations->SetSelection(1);
  wxCommandEvent chosen(wxEVT_LISTBOX, picture->violations->GetId());
  chosen.SetInt(1);
  chosen.SetEventObject(picture->violations);
  picture->violations->ProcessWindowEvent(chosen);
  picture->canvas->SetRowHeight(1);
  EXPECT_EQ(picture->canvas->Layout().rowHeight, 3);
  EXPECT_LT(picture->canvas->Layout().barHeight, 3);
  picture->canvas->SetRowHeight(16);
  picture->canvas->Zoom(4);
  Screenshot(picture, "schedule-window-infeasible.png");

  // The menu check of instance 2 shows its feasible schedule in the same window.
  prompts->Answer("text", "2");
  Menu(ID_CHECK_SOLUTION);
  EXPECT_EQ(FindSchedulePicture(frame), picture);
  ASSERT_EQ(picture->violations->GetCount(), 1u);
  EXPECT_EQ(picture->violations->GetString(0), "No violations: the schedule is feasible.");
  EXPECT_TRUE(picture->GetTitle().EndsWith("feasible"));
  Screenshot(picture, "schedule-window-feasible.png");

  // An instance without a solution row: the check runs, and the picture
  // of the check before goes (it would pass for this one's).
  uploadCalls.clear();
  prompts->Answer("text", "3");
  Menu(ID_CHECK_SOLUTION);
  EXPECT_EQ(uploadCalls.size(), 1u);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(FindSchedulePicture(frame), nullptr);
}

// The picture follows the open files: drawn again when the same files are
// read again, closed when another dataset or results file is opened.
TEST_F(SchedulePictureTest, ThePictureFollowsTheOpenFiles) {
  Files();
  OpenDataset(folder.File("set.csv"));
  OpenResults(folder.File("results.csv"));
  Activate(3, 0);
  MySchedulePicture* picture = FindSchedulePicture(frame);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->violations->GetCount(), 2u);
  // The results file changed on disk and opened again: the picture shows it.
  WriteAll(folder.File("results.csv"), "# Author(s);test\nID;Type;Value;Time;Solution\n1;heuristic;5;0;0;0;3;3;0;5\n");
  OpenResults(folder.File("results.csv"));
  ASSERT_EQ(FindSchedulePicture(frame), picture);
  EXPECT_EQ(picture->violations->GetString(0), "No violations: the schedule is feasible.");
  // Another results file: the picture goes.
  WriteAll(folder.File("other.csv"), "# Author(s);test\nID;Type;Value;Time;Solution\n" + std::string(kBroken) + "\n");
  OpenResults(folder.File("other.csv"));
  wxTheApp->ProcessIdle();
  EXPECT_EQ(FindSchedulePicture(frame), nullptr);
  // Likewise another dataset.
  Activate(3, 0);
  ASSERT_NE(FindSchedulePicture(frame), nullptr);
  WriteAll(folder.File("set2.csv"), ReadAll(folder.File("set.csv")));
  OpenDataset(folder.File("set2.csv"));
  wxTheApp->ProcessIdle();
  EXPECT_EQ(FindSchedulePicture(frame), nullptr);
}

// "Show picture" on a result row's context menu: the picture without the
// check; a row without a solution says why there is none.
TEST_F(SchedulePictureTest, ShowPictureFromTheContextMenu) {
  Files();
  WriteAll(folder.File("results.csv"), "# Author(s);test\nID;Type;Value;Time;Solution\n" + std::string(kBroken) +
                                                "\n2;lower bound;3;0\n");
  OpenDataset(folder.File("set.csv"));
  OpenResults(folder.File("results.csv"));
  uploadCalls.clear();
  frame->views[3]->SetCurrentItem(Model(3)->GetItem(0));
  frame->views[3]->Select(Model(3)->GetItem(0));
  wxCommandEvent show(wxEVT_MENU, ID_SHOW_PICTURE);
  frame->views[3]->ProcessWindowEvent(show);
  EXPECT_TRUE(uploadCalls.empty()) << "no check";
  MySchedulePicture* picture = FindSchedulePicture(frame);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->violations->GetCount(), 2u);
  EXPECT_TRUE(prompts->messages.empty());
  frame->views[3]->UnselectAll();
  frame->views[3]->SetCurrentItem(Model(3)->GetItem(1));
  frame->views[3]->Select(Model(3)->GetItem(1));
  frame->views[3]->ProcessWindowEvent(show);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Show picture");
  EXPECT_EQ(prompts->messages[0].text, "The results hold no solution of instance 2.");
}

// Fitted when it opens (the whole time axis in the window), the time axis
// and the resource profiles in sight while the rows scroll, a window of
// its own that Escape and Ctrl+W close.
TEST_F(SchedulePictureTest, ThePictureFitsKeepsAxisAndProfilesAndClosesByKey) {
  TScheduleChart chart = LongChart();
  MySchedulePicture* picture = ShowSchedulePicture(frame, chart);
  Settle(200);
  MyChartCanvas* canvas = picture->canvas;
  const wxSize client = canvas->GetClientSize();
  const TChartLayout& layout = canvas->Layout();
  EXPECT_TRUE(canvas->Fitted());
  EXPECT_LE(layout.width, client.x) << "no sideways scrolling when it opens";
  EXPECT_GE(layout.X(chart.timeTo), client.x * 0.7) << "and not much room left over";
  ASSERT_EQ(layout.profileTops.size(), 1u);
  EXPECT_GT(canvas->BottomBand(), 0);
  const int profileY = canvas->WindowY(layout.profileTops[0]);
  EXPECT_GE(profileY, canvas->TopBand());
  EXPECT_LE(profileY + layout.profileHeight, client.y) << "the profile in sight";
  EXPECT_GT(canvas->GetVirtualSize().y, client.y) << "the rows scroll";
  Screenshot(picture, "schedule-window-fitted.png");
  // Scrolled to the end: the axis and the profile stay where they are,
  // the rows move.
  const int rowY = canvas->WindowY(layout.RowTop(10));
  canvas->Scroll(0, 10000);
  Settle(50);
  EXPECT_EQ(canvas->WindowY(layout.profileTops[0]), profileY);
  EXPECT_EQ(canvas->WindowY(layout.ganttTop - 20), static_cast<int>(layout.ganttTop - 20));
  EXPECT_LT(canvas->WindowY(layout.RowTop(10)), rowY);
  Screenshot(picture, "schedule-window-scrolled.png");
  // Resized while fitted: fitted again; after a zoom it keeps its scale.
  picture->SetSize(picture->GetSize().x - 200, picture->GetSize().y);
  Settle(100);
  EXPECT_LE(canvas->Layout().width, canvas->GetClientSize().x);
  canvas->Zoom(2);
  EXPECT_FALSE(canvas->Fitted());
  const double scale = canvas->Layout().pxPerTime;
  picture->SetSize(picture->GetSize().x + 100, picture->GetSize().y);
  Settle(100);
  EXPECT_EQ(canvas->Layout().pxPerTime, scale);

  // A window of its own: not kept above the main window (whose minimising
  // it would share).
  EXPECT_FALSE(picture->HasFlag(wxFRAME_FLOAT_ON_PARENT));
  // Escape closes it, from anywhere in it; Ctrl+W likewise.
  for (int key : {static_cast<int>(WXK_ESCAPE), static_cast<int>('W')}) {
    picture = ShowSchedulePicture(frame, chart);
    Settle(50);
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.m_controlDown = key == 'W';
    press.SetEventObject(picture->violations);
    picture->violations->ProcessWindowEvent(press);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(FindSchedulePicture(frame), nullptr) << key;
  }
}

TEST_F(SchedulePictureTest, ThePictureOfThreeHundredActivitiesStaysReadable) {
  TScheduleChart chart = LongChart();
  MySchedulePicture* picture = ShowSchedulePicture(frame, chart);
  DrainEvents();
  const TChartLayout& layout = picture->canvas->Layout();
  // Thin rows that stay apart, a scrollable canvas.
  EXPECT_LE(layout.rowHeight, 8);
  EXPECT_LT(layout.barHeight, layout.rowHeight);
  EXPECT_GT(picture->canvas->GetVirtualSize().y, picture->canvas->GetClientSize().y);
  picture->canvas->FitWidth();
  EXPECT_LE(picture->canvas->Layout().X(chart.timeTo), picture->canvas->GetClientSize().x);
  const wxImage image = RenderScheduleChart(chart, LayoutScheduleChart(chart, 1, 4, false)).ConvertToImage();
  SavePng(image, "schedule-picture-300.png");
  const TChartLayout small = LayoutScheduleChart(chart, 1, 4, false);
  int rows = 0;
  for (const TChartBar& bar : chart.bars) {
    const int y = static_cast<int>(small.RowTop(bar.activity) + 1);
    const int x = static_cast<int>((small.X(bar.start) + small.X(bar.finish)) / 2);
    const bool found = Is(image, x, y, ModeColour(1));
    rows += found ? 1 : 0;
    EXPECT_TRUE(found) << "activity " << bar.activity << " at " << x << "," << y << ": " << int(image.GetRed(x, y))
                       << " " << int(image.GetGreen(x, y)) << " " << int(image.GetBlue(x, y));
  }
  EXPECT_EQ(chart.bars.size(), 300u) << chart.activities;
  EXPECT_EQ(rows, 300);
}

TEST_F(SchedulePictureTest, TheSelectedRowIsShownWholeUnderTheRecordsView) {
  Files();
  OpenDataset(folder.File("set.csv"));
  OpenResults(folder.File("results.csv"));
  // The detail lines of both pages.
  std::vector<MyRowDetail*> details;
  for (wxWindow* window : {frame->views[1]->GetParent(), frame->views[3]->GetParent()})
    for (wxWindow* child : window->GetChildren())
      if (MyRowDetail* detail = dynamic_cast<MyRowDetail*>(child)) details.push_back(detail);
  ASSERT_EQ(details.size(), 2u);
  for (int view : {1, 3}) {
    wxDataViewCtrl* control = frame->views[view];
    control->Select(Model(view)->GetItem(1));
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, control, Model(view)->GetItem(1));
    control->ProcessWindowEvent(event);
  }
  const std::string dataset = details[0]->GetValue().utf8_string();
  EXPECT_EQ(dataset.rfind("ID 2 (" + folder.File("four.rcp") + "): Ref2 0; Ref3 0; LB value 0", 0), 0u) << dataset;
  EXPECT_EQ(details[1]->GetValue(), "ID 2, heuristic, value 5, time 0\nSolution: 0 0 3 3 0 5 ");
  // A new file empties them.
  OpenResults(folder.File("results.csv"));
  EXPECT_EQ(details[1]->GetValue(), "");

  // A long solution gets a column wider than the others may be.
  std::string longRow = "1;heuristic;5;0";
  for (int k = 0; k < 300; k++) longRow += ";" + std::to_string(1000 + k);
  WriteAll(folder.File("long.csv"), "# Author(s);test\nID;Type;Value;Time;Solution\n" + longRow + "\n");
  OpenResults(folder.File("long.csv"));
  frame->notebook->SetSelection(1);  // a hidden view reports no widths
  Settle(200);
  EXPECT_GT(frame->views[3]->GetColumn(kViewResSolution)->GetWidth(), 400);
}
}  // namespace
