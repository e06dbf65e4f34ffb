// Withdraw reference and Instance history, driven through their menu items
// and button on a copy of the bundled example whose second record set
// gave instance 2 its upper bound: the list of record sets, the reason,
// the confirmation with what would change, the outcome in a box and the
// log, the views after the save; the history of the current row in a box.
#include <cstdlib>
#include <wx/dataview.h>
#include <wx/notebook.h>

#include "EightBit.h"
#include "GuiTest.h"
#include "MyListModel.h"
#include "Session.h"
#include "TestPaths.h"
#include "Upload.h"

namespace {
class HistoryCommandsTest : public GuiTest {
 protected:
  TempFolder folder;
  // The example with instance 2's upper bound at 100, then its results
  // uploaded: reference 2 holds 87.
  std::string Prepare() {
    EXPECT_EQ(std::system(("cp -r '" + std::string(ORVANEL_SOURCE_DIR) + "/examples/.' '" + folder.path + "'").c_str()),
              0);
    const std::string path = folder.File("dataset.csv");
    std::string text = ReadAll(path);
    const std::string row = "\n2;instances/j305_3.sm;0;0;76;1;0;76;1;0;76;1;0;";
    EXPECT_NE(text.find(row), std::string::npos);
    text.replace(text.find(row), row.size(), "\n2;instances/j305_3.sm;0;0;76;1;0;100;1;0;0;0;0;");
    WriteAll(path, text);
    TSession quiet;
    quiet.fallbackInstanceFolder = folder.path;
    TUploadOutcome outcome;
    UploadResults(quiet, path, folder.File("results.csv"), true, kUploadAll, false, false, nullptr, nullptr, &outcome);
    EXPECT_EQ(outcome.reference, 2) << outcome.message;
    frame->session.fallbackInstanceFolder = folder.path;
    return path;
  }
};
}  // namespace

TEST_F(HistoryCommandsTest, NeedAnOpenDataset) {
  Button(ID_WITHDRAW);
  Menu(ID_HISTORY);
  ASSERT_EQ(prompts->messages.size(), 2u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Withdraw Reference");
  EXPECT_EQ(prompts->messages[0].text, "It is required to open a dataset first before withdraw a reference.");
  EXPECT_EQ(prompts->messages[1].caption, "Instance history");
}

TEST_F(HistoryCommandsTest, WithdrawAfterTheListTheReasonAndTheConfirmation) {
  const std::string path = Prepare();
  OpenDataset(path);
  prompts->messages.clear();
  prompts->asked.clear();
  const std::string before = ReadAll(path);
  // Said no at the end: nothing changes.
  prompts->Answer("choice", "1");
  prompts->Answer("text", "schedules copied");
  prompts->Answer("yesno", "no");
  Menu(ID_WITHDRAW);
  ASSERT_EQ(prompts->choiceLists.size(), 1u);
  ASSERT_EQ(prompts->choiceLists[0].size(), 2u);
  EXPECT_TRUE(prompts->choiceLists[0][1].StartsWith("2: Orvanel example | Serial schedule"))
      << prompts->choiceLists[0][1];
  ASSERT_EQ(prompts->asked.size(), 3u);
  EXPECT_NE(prompts->asked[2].message.Find("instance 2: upper bound 87 (2) -> 176 (Sum PT)"), wxNOT_FOUND)
      << prompts->asked[2].message;
  EXPECT_TRUE(prompts->messages.empty());
  EXPECT_EQ(ReadAll(path), before);

  prompts->Answer("choice", "1");
  prompts->Answer("text", "schedules copied");
  prompts->Answer("yesno", "yes");
  Button(ID_WITHDRAW);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_NE(prompts->messages[0].text.Find("Reference 2 withdrawn: 1 instances changed"), wxNOT_FOUND)
      << prompts->messages[0].text;
  EXPECT_NE(LogText().find("Reference 2 withdrawn"), std::string::npos);
  EXPECT_NE(ReadAll(path).find("\n2;instances/j305_3.sm;0;0;76;1;0;176;Sum PT;0;"), std::string::npos);
  EXPECT_NE(ReadAll(path).find(";schedules copied\n"), std::string::npos);
  EXPECT_EQ(busyDialog, nullptr);
  frame->notebook->SetSelection(0);
  Screenshot(frame, "orvanel-main-window-withdrawn.png");
  // The views show the file as saved; the withdrawn set is no choice any more.
  prompts->Answer("choice", "0");
  prompts->Cancel("text");
  Menu(ID_WITHDRAW);
  ASSERT_EQ(prompts->choiceLists.size(), 3u);
  EXPECT_EQ(prompts->choiceLists[2].size(), 1u);
}

TEST_F(HistoryCommandsTest, HistoryOfTheCurrentRow) {
  const std::string path = Prepare();
  OpenDataset(path);
  prompts->messages.clear();
  Menu(ID_HISTORY);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].text, "Select an instance row of the dataset first.");
  wxDataViewCtrl* view = frame->views[1];
  MyListModel* model = frame->Model(1);
  int row = -1;
  for (int r = 0; r < model->RowCount(); r++)
    if (std::string(model->Field(r, 0)) == "2") row = r;
  ASSERT_GE(row, 0);
  view->Select(model->GetItem(row));
  Menu(ID_HISTORY);
  ASSERT_EQ(prompts->messages.size(), 2u);
  EXPECT_EQ(prompts->messages[1].caption, "Instance history");
  EXPECT_NE(prompts->messages[1].text.Find("reference 2  heuristic 87  time 0  verified"), wxNOT_FOUND)
      << prompts->messages[1].text;
  EXPECT_NE(prompts->messages[1].text.Find("<- stands as upper bound"), wxNOT_FOUND);
}
