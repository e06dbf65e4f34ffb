// The window with a dataset open while another process uploads into it:
// the window's next reset or upload works on the file as the other
// process saved it (its bounds survive), and a dataset held past the wait
// limit leaves file and views as they were, with a message.
#include <cstdio>
#include <unistd.h>

#include "CommandRun.h"
#include "DatasetFile.h"
#include "DatasetLock.h"
#include "GuiTest.h"
#include "TwoWriters.h"
#include "WxHost.h"

namespace {
class ConcurrentWritersTest : public GuiTest {
 protected:
  TempFolder folder;
  std::string dataset, upper, lower;

  void SetUp() override {
    GuiTest::SetUp();
    if (!Ready()) return;
    SetUploadRunner(nullptr);  // the real operations
    SetDatasetResetRunner(nullptr);
    dataset = folder.File("two.csv");
    upper = folder.File("upper.csv");
    lower = folder.File("lower.csv");
    WriteAll(dataset, two_writers::Dataset(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances", 1));
    WriteAll(upper, two_writers::UpperBounds(1));
    WriteAll(lower, two_writers::LowerBounds(1));
    OpenDataset(dataset);  // the completion saves the file once
    prompts->messages.clear();
  }
  // The other process: orvanel uploading the lower bounds.
  void UploadLowerBoundsElsewhere() {
    Outcome run = RunShell(folder.path, Program() + " upload " + Quote(dataset) + " " + Quote(lower));
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    ASSERT_TRUE(Contains(ReadAll(dataset), "\n1;" + std::string(ORVANEL_SOURCE_DIR) +
                                                    "/examples/instances/j301_1.sm;0;0;43;1;7;158;Sum PT;0;"));
  }
  bool HeaderShows(const std::string& field, const std::string& value) const {
    for (int r = 0; r < ShownRows(0); r++)
      if (Cell(0, r, 0) == field && Cell(0, r, 1) == value) return true;
    return false;
  }
  std::string Messages() const {
    std::string all;
    for (const auto& shown : prompts->messages) all += shown.text.utf8_string() + "|";
    return all;
  }
};
}  // namespace

TEST_F(ConcurrentWritersTest, AnUploadInTheWindowKeepsTheBoundsAnotherProcessUploaded) {
  EXPECT_EQ(Cell(1, 0, kColLBRef), "CPM");
  UploadLowerBoundsElsewhere();
  OpenResults(upper);
  EXPECT_TRUE(Contains(Messages(), "\nResults saved in " + dataset)) << Messages();
  // Both uploads in the file and in the views: lower bounds of reference
  // 1 (the other process), upper bounds of reference 2 (the window).
  const std::string saved = ReadAll(dataset);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    const two_writers::TInstance& instance = two_writers::kInstances[i];
    EXPECT_TRUE(Contains(saved, std::to_string(instance.optimum) + ";1;7;" + std::to_string(instance.makespan) +
                                    ";2;5;"));
    EXPECT_EQ(Cell(1, i, kColLBValue), std::to_string(instance.optimum));
    EXPECT_EQ(Cell(1, i, kColLBRef), "1");
    EXPECT_EQ(Cell(1, i, kColUBValue), std::to_string(instance.makespan));
    EXPECT_EQ(Cell(1, i, kColUBRef), "2");
  }
  EXPECT_TRUE(HeaderShows("ID", "1"));
  EXPECT_TRUE(HeaderShows("ID", "2"));
  EXPECT_TRUE(Contains(ReadAll(folder.File("two_BKS.csv")), "\n6;heuristic;59;5;"));
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(ConcurrentWritersTest, AResetInTheWindowAsksAboutTheRecordSetAnotherProcessAdded) {
  UploadLowerBoundsElsewhere();
  const std::string uploaded = ReadAll(dataset);
  // The window showed no record set; the file holds one now: the reset
  // asks, and declined changes nothing.
  prompts->Answer("yesno", "no");
  Menu(ID_RESET);
  ASSERT_FALSE(prompts->asked.empty());
  EXPECT_EQ(prompts->asked.back().kind, "yesno");
  EXPECT_TRUE(Contains(prompts->asked.back().message.utf8_string(), "removes 1 record sets and their bounds"));
  EXPECT_EQ(ReadAll(dataset), uploaded);
  // Confirmed, the reset works on the file as it is and the views show
  // what it saved.
  prompts->Answer("yesno", "yes");
  Menu(ID_RESET);
  EXPECT_TRUE(Contains(Messages(), "\n 1 record sets removed\nResults saved in " + dataset)) << Messages();
  EXPECT_EQ(Cell(1, 0, kColLBRef), "CPM");
  EXPECT_EQ(Cell(0, ShownRows(0) - 1, 0), "# Record sets:");
  EXPECT_FALSE(HeaderShows("ID", "1"));
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(ConcurrentWritersTest, ADatasetHeldPastTheLimitLeavesFileAndViewsAsTheyWere) {
  frame->session.lockWaitSeconds = 0.3;
  const std::string before = ReadAll(dataset);
  TSession other;
  TDatasetLock holder(other, dataset, TLockMode::kExclusive, nullptr);
  ASSERT_TRUE(holder.Granted());
  const std::string held = "\nThe dataset " + dataset + " is in use by process " + std::to_string(getpid());

  OpenResults(upper);
  ASSERT_EQ(prompts->messages.size(), 1u) << Messages();
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  EXPECT_TRUE(Contains(Messages(), held)) << Messages();
  EXPECT_TRUE(Contains(Messages(), "; nothing changed.")) << Messages();
  Menu(ID_RESET);  // no record set: no question
  ASSERT_EQ(prompts->messages.size(), 2u) << Messages();
  EXPECT_TRUE(Contains(prompts->messages[1].text.utf8_string(), held));
  EXPECT_TRUE(Contains(LogText(), held.substr(1))) << LogText();

  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_EQ(ShownRows(1), 6);
  EXPECT_EQ(Cell(1, 0, kColUBValue), "158");
  EXPECT_EQ(Cell(1, 0, kColUBRef), "Sum PT");
  EXPECT_EQ(frame->DatasetName(), dataset);
  EXPECT_EQ(busyDialog, nullptr);
}
