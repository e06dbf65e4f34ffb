// The results commands: Open shows a results file and hands it to the
// upload with the options; New writes the template; Check solution and
// the activation of a result row start the single-solution check; only
// the results rows view reacts to a double click.
#include <wx/gdicmn.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "GuiTest.h"
#include "ResultsFile.h"
#include "Templates.h"
#include "TestPaths.h"
#include "WxHost.h"

namespace {
class ResultsCommandsTest : public GuiTest {
 protected:
  TempFolder folder;
  std::string Copy(const std::string& fixture) {
    std::string path = folder.File(fixture);
    WriteAll(path, ReadAll(DataviewFixture(fixture)));
    return path;
  }
  // A double click (or Enter) on a row of a view.
  void Activate(int view, int row) {
    wxDataViewCtrl* control = frame->views[view];
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, control, Model(view)->GetItem(row));
    control->ProcessWindowEvent(event);
  }
};
const char* const noDatasetForCheck = "It is required to open a dataset first before check a solution.";
}  // namespace

TEST_F(ResultsCommandsTest, OpenWithoutDatasetShowsTheFileOnly) {
  std::string path = Copy("results.csv");
  OpenResults(path);
  ASSERT_EQ(prompts->asked.size(), 1u);
  EXPECT_EQ(prompts->asked[0].message, "Open results file");
  EXPECT_EQ(prompts->asked[0].wildcard, "CSV files (*.csv)|*.csv");
  EXPECT_EQ(frame->ResultsName(), path);
  EXPECT_EQ(ResultsStatus(), "Results " + path + " loaded.");
  EXPECT_EQ(DatasetStatus(), "No dataset loaded.");
  EXPECT_NE(LogText().find("Results file loaded: " + path +
                           "\nThe results are not applied to a dataset, since none is loaded."),
            std::string::npos);
  EXPECT_EQ(ShownRows(2), 6);
  EXPECT_EQ(ShownRows(3), 3);
  EXPECT_TRUE(uploadCalls.empty());
  EXPECT_TRUE(prompts->messages.empty());
  EXPECT_EQ(busyDialog, nullptr);
}

// A refused file says why (the file and line) and leaves the open results
// file as it was: name, table, views.
TEST_F(ResultsCommandsTest, ARefusedFileKeepsTheOpenResults) {
  const std::string results = Copy("results.csv");
  OpenResults(results);
  const std::string wrong = Copy("results-wrong-header.csv");
  const std::string dataset = Copy("dataset.csv");
  for (const std::string& refused : {wrong, dataset}) {
    SCOPED_TRACE(refused);
    prompts->messages.clear();
    OpenResults(refused);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].caption, "Results file format");
    const std::string text = prompts->messages[0].text.utf8_string();
    EXPECT_EQ(text.rfind(refused + ":", 0), 0u) << text;
    EXPECT_NE(text.find("the column header row begins \"ID;"), std::string::npos) << text;
    EXPECT_NE(text.find(", not ID;Type;Value;Time\n" + std::string(kResultsFormatText)), std::string::npos) << text;
    EXPECT_EQ(frame->ResultsName(), results);
    EXPECT_EQ(ResultsStatus(), "Results " + results + " loaded.");
    EXPECT_EQ(ShownRows(2), 6);
    EXPECT_EQ(ShownRows(3), 3);
    EXPECT_EQ(Cell(3, 0, 0), "1");
    EXPECT_NE(LogText().find("Results file NOT loaded: " + refused + "\n"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("The open results file stays " + results + "."), std::string::npos) << LogText();
    EXPECT_TRUE(uploadCalls.empty());
  }
  EXPECT_EQ(busyDialog, nullptr);
}

// The open dataset chosen as the results file is refused before it is
// read: nothing is uploaded into itself, the results stay as they were.
TEST_F(ResultsCommandsTest, TheOpenDatasetIsNoResultsFileOfItself) {
  const std::string dataset = Copy("dataset.csv");
  OpenDataset(dataset);
  const std::string before = ReadAll(dataset);
  OpenResults(dataset);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Open results file");
  EXPECT_EQ(prompts->messages[0].text, "The file " + dataset + " is the open dataset: it cannot be opened as its "
                                       "results file. Choose the results file to upload into it.");
  EXPECT_EQ(prompts->messages[0].parent, frame);
  EXPECT_TRUE(uploadCalls.empty());
  EXPECT_EQ(frame->ResultsName(), "");
  EXPECT_EQ(ShownRows(3), 0);
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(ResultsCommandsTest, OpenHandsTheResultsToTheUploadWithTheOptions) {
  struct TCase {
    bool psplib, quarx, noSolutions, answer;
  };
  const TCase cases[] = {
      {false, false, false, false}, {true, false, true, true}, {false, true, false, true}};
  std::string dataset = Copy("dataset.csv");
  OpenDataset(dataset);
  std::string results = Copy("results.csv");
  onUpload = [](const TUploadRequest& request) {
    // An upload that records a new bound rewrites the dataset.
    if (uploadAnswer) WriteAll(request.datasetPath, "Title;uploaded\nID;Ref1;Ref2;Ref3\n");
  };
  for (const TCase& c : cases) {
    uploadCalls.clear();
    frame->psplibReport = c.psplib;
    frame->quarxReport = c.quarx;
    frame->noSolutions = c.noSolutions;
    uploadAnswer = c.answer;
    OpenResults(results);
    ASSERT_EQ(uploadCalls.size(), 1u);
    const TUploadRequest& r = uploadCalls[0];
    EXPECT_EQ(r.datasetPath, dataset);
    EXPECT_EQ(r.resultsPath, results);
    EXPECT_EQ(r.verify, !c.noSolutions);
    EXPECT_EQ(r.instance, -1);
    EXPECT_EQ(r.psplibReport, c.psplib);
    EXPECT_EQ(r.quarxReport, c.quarx);
    EXPECT_EQ(r.dataset, &frame->datasetTable);
    EXPECT_EQ(r.results, &frame->resultsTable);
    // Reloaded only when the upload says so.
    EXPECT_EQ(Cell(0, 0, 1), c.answer ? "uploaded" : "Small test set");
  }
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(ResultsCommandsTest, NewResultsWritesOneLinePerDatasetRow) {
  // Without a dataset: a message and nothing asked.
  Button(ID_NEW_RESULTS);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "New results file");
  EXPECT_EQ(prompts->messages[0].text, "It is required to open a dataset first before create a new results file.");
  EXPECT_TRUE(prompts->asked.empty());
  prompts->messages.clear();
  prompts->asked.clear();
  TempFolder data;
  WriteAll(data.File("three.csv"), "Title;t\nID;Ref1;Ref2;Ref3\n1;a.rcp;0;0\n2;b.rcp;0;0\n7;c.rcp;0;0\n");
  OpenDataset(data.File("three.csv"));
  std::string path = folder.File("new-results.csv");
  prompts->Answer("save", NameOfPath(path));
  Menu(ID_NEW_RESULTS);
  EXPECT_EQ(prompts->asked.back().message, "Save results file");
  EXPECT_EQ(prompts->asked.back().wildcard, "CSV files (*.csv)|*.csv|Results files (*.csv)|*.csv");
  EXPECT_EQ(prompts->asked.back().filter, 1);
  std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[6], "ID;Type;Value;Time;Solution");
  EXPECT_EQ(lines[9], "7;heuristic;0;0;0");
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "New results file");
  EXPECT_EQ(prompts->messages[0].text, FromEightBit(ResultsCreatedText(path)));
  // The new file is not opened.
  EXPECT_EQ(frame->ResultsName(), "");
  EXPECT_EQ(ResultsStatus(), "No results loaded.");
  EXPECT_EQ(ShownRows(3), 0);
}

TEST_F(ResultsCommandsTest, CheckSolutionAsksForTheInstance) {
  Menu(ID_CHECK_SOLUTION);
  OpenDataset(Copy("dataset.csv"));
  Button(ID_CHECK_SOLUTION);
  ASSERT_EQ(prompts->messages.size(), 2u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Check Solution");
  EXPECT_EQ(prompts->messages[0].text, noDatasetForCheck);
  EXPECT_EQ(prompts->messages[1].text, "It is required to open a results file first before check a solution.");
  OpenResults(Copy("results.csv"));
  uploadCalls.clear();
  frame->psplibReport = true;  // not used by the check
  frame->noSolutions = true;
  prompts->Answer("text", "2");
  Menu(ID_CHECK_SOLUTION);
  const ScriptedPrompts::Asked& asked = prompts->asked.back();
  EXPECT_EQ(asked.message, "Specify the instance ID to check solution.");
  EXPECT_EQ(asked.caption, "Command Check Solution");
  EXPECT_EQ(asked.defaultText, "1");
  EXPECT_EQ(asked.icon, "checkIcon");
  ASSERT_EQ(uploadCalls.size(), 1u);
  EXPECT_EQ(uploadCalls[0].instance, 2);
  EXPECT_TRUE(uploadCalls[0].verify);
  EXPECT_FALSE(uploadCalls[0].psplibReport);
  EXPECT_FALSE(uploadCalls[0].quarxReport);
  prompts->Cancel("text");
  Menu(ID_CHECK_SOLUTION);
  EXPECT_EQ(uploadCalls.size(), 1u);
}

TEST_F(ResultsCommandsTest, OnlyTheResultsRowsViewReactsToADoubleClick) {
  OpenResults(Copy("results.csv"));
  OpenDataset(Copy("dataset.csv"));  // opened second: views 0 and 1 have rows
  uploadCalls.clear();
  for (int view = 0; view < 3; view++) Activate(view, 0);
  EXPECT_TRUE(uploadCalls.empty());
  EXPECT_TRUE(prompts->messages.empty());
  struct TCase {
    int row, instance;
  };
  // By number, by the instance's file name ("pat2.rcp" is instance 2).
  const TCase cases[] = {{0, 1}, {1, 2}, {2, 3}};
  for (const TCase& c : cases) {
    uploadCalls.clear();
    Activate(3, c.row);
    ASSERT_EQ(uploadCalls.size(), 1u) << "row " << c.row;
    EXPECT_EQ(uploadCalls[0].instance, c.instance);
    EXPECT_TRUE(uploadCalls[0].verify);
  }
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(ResultsCommandsTest, DoubleClickWithoutDatasetOrInstance) {
  TempFolder data;
  WriteAll(data.File("r.csv"), "# Author(s);x\nID;Type;Value;Time\n4;heuristic;5;0;0\nunknown.rcp;heuristic;5;0\n-3;heuristic;5;0\n");
  OpenResults(data.File("r.csv"));
  Activate(3, 0);  // an instance number but no dataset
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Check Solution");
  EXPECT_EQ(prompts->messages[0].text, noDatasetForCheck);
  OpenDataset(Copy("dataset.csv"));
  Activate(3, 1);  // a file name no dataset row has
  Activate(3, 2);  // a negative number
  EXPECT_EQ(prompts->messages.size(), 1u);
  EXPECT_TRUE(uploadCalls.empty());
}

TEST_F(ResultsCommandsTest, OpenUploadsIntoTheDatasetAndShowsItAgain) {
  SetUploadRunner(nullptr);  // the real UploadResults
  SetDatasetResetRunner(nullptr);
  // The example, with instance 2 known only by its sum of processing times
  // (and named by its full path, so no folder is asked for).
  std::string example = std::string(ORVANEL_SOURCE_DIR) + "/examples";
  std::string instance = folder.File("j305_3.sm");
  WriteAll(instance, ReadAll(example + "/instances/j305_3.sm"));
  std::string text;
  for (const std::string& line : ReadLines(example + "/dataset.csv")) {
    if (line.rfind("2;", 0) == 0)
      text += "2;" + instance + ";0;0;54;CPM;0;176;Sum PT;0;0;0;0;54;176;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1\n";
    else
      text += line + "\n";
  }
  std::string dataset = folder.File("dataset.csv");
  WriteAll(dataset, text);
  std::string results = folder.File("results.csv");
  WriteAll(results, ReadAll(example + "/results.csv"));
  OpenDataset(dataset);
  prompts->messages.clear();
  OpenResults(results);
  // The new upper bound of instance 2, verified and recorded under
  // reference 2, shows after the dataset was read again.
  ASSERT_FALSE(prompts->messages.empty());
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  EXPECT_EQ(Cell(1, 1, kColUBValue), "87");
  EXPECT_EQ(Cell(1, 1, kColUBRef), "2");
  wxDataViewItemAttr attr;
  EXPECT_TRUE(Model(1)->GetAttrByRow(1, kColUBValue, attr));
  EXPECT_EQ(attr.GetColour(), wxTheColourDatabase->Find("BLUE VIOLET"));
  bool recordSet = false;
  for (int r = 0; r < ShownRows(0); r++) recordSet |= Cell(0, r, 0) == "ID" && Cell(0, r, 1) == "2";
  EXPECT_TRUE(recordSet);
  EXPECT_EQ(ResultsStatus(), "Results " + results + " loaded.");
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(ResultsCommandsTest, DoubleClickFindsAnInstanceByItsFileNameInAnotherFolder) {
  TempFolder data;
  WriteAll(data.File("r.csv"), "# Author(s);x\nID;Type;Value;Time\n/elsewhere/pat2.rcp;heuristic;5;0;0\n");
  OpenResults(data.File("r.csv"));
  OpenDataset(Copy("dataset.csv"));
  uploadCalls.clear();
  Activate(3, 0);
  ASSERT_EQ(uploadCalls.size(), 1u);
  EXPECT_EQ(uploadCalls[0].instance, 2);
}
