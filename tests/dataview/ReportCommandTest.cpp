// The dataset command Report, driven through its button and menu item on a
// copy of the bundled example with scripted folder answers: the page
// written in the chosen folder and handed to the browser (a recording
// launcher stands in for the system's browser), a folder that holds the
// dataset refused and asked for again, an existing report replaced only
// when the person says so, the schedule pages of the best known solutions.
#include <cstdlib>
#include <vector>

#include <wx/utils.h>

#include "Browser.h"
#include "EightBit.h"
#include "GuiTest.h"
#include "TestPaths.h"

namespace {
std::vector<wxString> launched;
bool Record(const wxString& url) {
  launched.push_back(url);
  return true;
}

class ReportCommandTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    launched.clear();
    previous = SetBrowserLauncher(Record);
  }
  void TearDown() override {
    SetBrowserLauncher(previous);
    GuiTest::TearDown();
  }
  std::string CopyExample() {
    EXPECT_EQ(std::system(("cp -r '" + std::string(ORVANEL_SOURCE_DIR) + "/examples/.' '" + folder.path + "'").c_str()),
              0);
    return folder.File("dataset.csv");
  }
  // A folder in the scratch folder (the prompt answers folders that exist).
  std::string Folder(const std::string& name) {
    EXPECT_TRUE(wxMkdir(NameOfPath(folder.File(name))));
    return folder.File(name);
  }

  TempFolder folder;
  TBrowserLauncher previous = nullptr;
};
}  // namespace

TEST_F(ReportCommandTest, NeedsAnOpenDataset) {
  Button(ID_REPORT);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Report.");
  EXPECT_EQ(prompts->messages[0].text, "It is required to open a dataset first before report it.");
  EXPECT_EQ(prompts->messages[0].icon, "reportIcon");
  EXPECT_TRUE(prompts->asked.empty());
  EXPECT_TRUE(launched.empty());
}

TEST_F(ReportCommandTest, WritesThePageAndShowsItInTheBrowser) {
  const std::string dataset = CopyExample();
  OpenDataset(dataset);
  const std::string before = ReadAll(dataset);
  const std::string site = Folder("site");
  prompts->asked.clear();
  prompts->messages.clear();
  // The dataset's own folder holds the inputs: refused, and asked again.
  prompts->Answer("folder", NameOfPath(folder.path));
  prompts->Answer("folder", NameOfPath(site));
  Button(ID_REPORT);

  ASSERT_EQ(prompts->asked.size(), 2u);
  EXPECT_EQ(prompts->asked[0].message, "Select the folder of the report");
  EXPECT_EQ(prompts->asked[0].folder, NameOfPath(folder.path));  // starts in the dataset's folder
  EXPECT_EQ(prompts->asked[0].icon, "reportIcon");
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Report.");
  EXPECT_NE(prompts->messages[0].text.utf8_string().find("holds the input " + dataset), std::string::npos)
      << prompts->messages[0].text;
  EXPECT_FALSE(wxFileExists(NameOfPath(folder.File("index.html"))));

  const std::string page = site + "/index.html";
  const std::string html = ReadAll(page);
  EXPECT_NE(html.find("<h1>PSPLIB j30 sample</h1>"), std::string::npos);
  EXPECT_NE(html.find("6 instances, 1 record set"), std::string::npos);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], "file://" + NameOfPath(page));
  EXPECT_NE(LogText().find("Report written to " + page), std::string::npos) << LogText();
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_EQ(busyDialog, nullptr);
  Screenshot(frame, "orvanel-main-window-report.png");

  // Again into the same folder: replaced only when the person says so.
  WriteAll(page, "an older report\n");
  prompts->asked.clear();
  prompts->Answer("folder", NameOfPath(site));
  prompts->Answer("yesno", "no");
  Menu(ID_REPORT);
  ASSERT_EQ(prompts->asked.size(), 2u);
  EXPECT_EQ(prompts->asked[1].kind, "yesno");
  EXPECT_EQ(prompts->asked[1].message, NameOfPath("The folder " + site + " holds a report (index.html). Replace it?"));
  EXPECT_EQ(ReadAll(page), "an older report\n");
  EXPECT_EQ(launched.size(), 1u);
  prompts->Answer("folder", NameOfPath(site));
  prompts->Answer("yesno", "yes");
  Menu(ID_REPORT);
  EXPECT_NE(ReadAll(page).find("<h1>PSPLIB j30 sample</h1>"), std::string::npos);
  EXPECT_EQ(launched.size(), 2u);

  // Cancelled at the folder prompt: nothing happens.
  prompts->Cancel("folder");
  Button(ID_REPORT);
  EXPECT_EQ(launched.size(), 2u);
  EXPECT_EQ(prompts->messages.size(), 1u);
}

TEST_F(ReportCommandTest, SchedulePagesOfTheBestKnownSolutions) {
  const std::string dataset = CopyExample();
  // The bundled results as best known solutions: one schedule per instance.
  WriteAll(folder.File("dataset_BKS.csv"), ReadAll(folder.File("results.csv")));
  OpenDataset(dataset);
  const std::string site = Folder("site");
  prompts->asked.clear();
  prompts->messages.clear();
  prompts->Answer("folder", NameOfPath(site));
  // The instance files lie beside the dataset: their folder is asked once.
  prompts->Answer("folder", NameOfPath(folder.path));
  Button(ID_REPORT);
  EXPECT_TRUE(prompts->answers.empty());
  EXPECT_TRUE(prompts->messages.empty()) << prompts->messages[0].text;
  for (int id = 1; id <= 6; id++) {
    const std::string page = site + "/schedules/instance-" + std::to_string(id) + ".html";
    EXPECT_NE(ReadAll(page).find("<svg class=\"chart\""), std::string::npos) << page;
  }
  EXPECT_NE(LogText().find("with 6 schedule pages"), std::string::npos) << LogText();
  EXPECT_EQ(launched.size(), 1u);
}
