// The Dataset page's Solve...: the time per instance and the results file
// asked for, the run under its progress dialog (the real one, captured
// in a screenshot), the results file offered for upload and uploaded for
// real; Cancel leaves every file as it was.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "EightBit.h"
#include "GuiTest.h"
#include "SolveCommand.h"
#include "WxHost.h"

namespace {
const char* const kInstances[] = {"j301_1.sm", "j305_3.sm", "j3025_1.sm", "j3046_5.sm"};
const int kOptima[] = {43, 76, 93, 57};

// The real dialog, recording what it was told; Cancel pressed at update
// cancelAt (0: never); a screenshot at the second update when asked.
class RecordingProgress : public MySolveProgress {
 public:
  RecordingProgress(wxWindow* parent, int cancelAt, const std::string& screenshot, std::vector<wxString>& shown)
      : real(MakeSolveProgressDialog(parent)), cancelAt(cancelAt), screenshot(screenshot), shown(shown) {}
  bool Update(int value, const wxString& message) override {
    shown.push_back(message);
    const int n = static_cast<int>(shown.size());
    const bool go = real->Update(value, message);
    if (n == 2 && !screenshot.empty()) {
      wxWindow* dialog = nullptr;
      for (wxWindow* top : wxTopLevelWindows)
        if (top->GetLabel() == "Solving" && top->IsShown()) dialog = top;
      if (dialog != nullptr) Screenshot(dialog, screenshot);
    }
    return go && n != cancelAt;
  }

 private:
  std::unique_ptr<MySolveProgress> real;
  int cancelAt;
  std::string screenshot;
  std::vector<wxString>& shown;
};

class SolveCommandTest : public GuiTest {
 protected:
  TempFolder folder;
  std::vector<wxString> shown;

  void TearDown() override {
    SetSolveProgressMaker(nullptr);
    GuiTest::TearDown();
  }
  // The example's instances beside a dataset without bounds.
  std::string Dataset() {
    std::string text = "Title;sample\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB "
                       "time;OPT value;OPT ref;OPT time\n";
    int id = 0;
    for (const char* name : kInstances) {
      const std::string instance = folder.File(name);
      WriteAll(instance, ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/" + name));
      text += std::to_string(++id) + ";" + instance + ";0;0;0;0;0;0;0;0;0;0;0\n";
    }
    const std::string path = folder.File("set.csv");
    WriteAll(path, text);
    return path;
  }
  void UseProgress(int cancelAt, const std::string& screenshot) {
    SetSolveProgressMaker([this, cancelAt, screenshot](wxWindow* parent) {
      return std::unique_ptr<MySolveProgress>(new RecordingProgress(parent, cancelAt, screenshot, shown));
    });
  }
  static bool Exists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
  }
};
}  // namespace

TEST_F(SolveCommandTest, WithoutADatasetItSaysSo) {
  Button(ID_SOLVE);
  Menu(ID_SOLVE);
  EXPECT_TRUE(prompts->asked.empty());
  ASSERT_EQ(prompts->messages.size(), 2u);
  EXPECT_EQ(prompts->messages[0].caption, kSolveCaption);
  EXPECT_EQ(prompts->messages[0].text, "It is required to open a dataset first before solve its instances.");
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(SolveCommandTest, SolvesWritesTheResultsAndUploadsThem) {
  const std::string dataset = Dataset();
  OpenDataset(dataset);
  SetUploadRunner(nullptr);  // the real upload
  UseProgress(0, "solve-progress-dialog.png");
  const std::string results = folder.File("set-solve.csv");
  prompts->asked.clear();
  prompts->Answer("text", "nothing");  // refused, asked again
  prompts->Answer("text", "0.3");
  prompts->Answer("save", NameOfPath(results));
  prompts->Answer("yesno", "yes");
  Button(ID_SOLVE);

  ASSERT_EQ(prompts->asked.size(), 4u);
  EXPECT_EQ(prompts->asked[0].message, kSolveSecondsPrompt);
  EXPECT_EQ(prompts->asked[0].defaultText, "1");
  EXPECT_EQ(prompts->asked[1].defaultText, "nothing");
  EXPECT_EQ(prompts->asked[2].kind, "save");
  EXPECT_EQ(prompts->asked[3].kind, "yesno");
  EXPECT_EQ(prompts->asked[3].caption, kSolveCaption);
  const std::string offer = PathOf(prompts->asked[3].message);
  EXPECT_NE(offer.find("4 of 4 instances solved within 0.3 CPU seconds each"), std::string::npos) << offer;
  EXPECT_NE(offer.find("Written " + results + "."), std::string::npos) << offer;
  EXPECT_NE(offer.find("Upload the results file into the dataset now?"), std::string::npos) << offer;
  ASSERT_GE(prompts->messages.size(), 1u);
  EXPECT_EQ(PathOf(prompts->messages[0].text),
            "The time per instance nothing is not a number of seconds above 0 (such as 1 or 0.5).");
  // The progress dialog counted the instances done.
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(PathOf(shown.back()).find(" of 4 instances done"), std::string::npos) << PathOf(shown.back());

  // The results file holds a schedule per instance; the upload verified
  // them and the dataset page shows the new upper bounds, the known
  // optima where the solve proved them.
  const std::string text = ReadAll(results);
  EXPECT_NE(text.find("ID;Type;Value;Time;Solution\n"), std::string::npos) << text;
  EXPECT_EQ(frame->DatasetName(), dataset);
  ASSERT_EQ(ShownRows(1), 4);
  for (int row = 0; row < 4; row++) {
    const int ub = std::atoi(Cell(1, row, 7).c_str());
    EXPECT_GE(ub, kOptima[row]) << row;
    EXPECT_LE(ub, kOptima[row] + 3) << row;
    if (std::atoi(Cell(1, row, 10).c_str()) > 0) {
      EXPECT_EQ(Cell(1, row, 10), std::to_string(kOptima[row])) << row;
    }
  }
  EXPECT_NE(ReadAll(dataset).find("solve: genetic algorithm"), std::string::npos);
  EXPECT_EQ(busyDialog, nullptr);
  Screenshot(frame, "orvanel-main-window-solve.png");
}

TEST_F(SolveCommandTest, CancelLeavesEverythingAsItWas) {
  const std::string dataset = Dataset();
  OpenDataset(dataset);
  const std::string before = ReadAll(dataset);
  UseProgress(1, "");
  const std::string results = folder.File("cancelled.csv");
  prompts->asked.clear();
  prompts->Answer("text", "30");
  prompts->Answer("save", NameOfPath(results));
  const wxLongLong start = wxGetUTCTimeMillis();
  Menu(ID_SOLVE);
  // Not the two minutes four instances would take.
  EXPECT_LT((wxGetUTCTimeMillis() - start).GetValue(), 20000);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].text,
            "Solve cancelled: no results file was written and the dataset is unchanged.");
  EXPECT_FALSE(Exists(results));
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_TRUE(uploadCalls.empty());
  EXPECT_EQ(ShownRows(1), 4);
  EXPECT_EQ(Cell(1, 0, 7), "0");

  // Cancelling a prompt ends the command without a word.
  prompts->messages.clear();
  prompts->Cancel("text");
  Button(ID_SOLVE);
  prompts->Answer("text", "1");
  prompts->Cancel("save");
  Button(ID_SOLVE);
  EXPECT_TRUE(prompts->messages.empty());
  EXPECT_FALSE(Exists(results));
}
