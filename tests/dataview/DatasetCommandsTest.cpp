// The dataset commands New, Open and Reset, driven through the menu and
// the buttons with scripted dialog answers.
#include <wx/utils.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "GuiTest.h"
#include "TestPaths.h"
#include "Templates.h"
#include "WxHost.h"

namespace {
// Each test opens datasets through scripted dialogs and then reads back what the views, status
// line, log pane and files hold. Two setups are used. By default the completion and reset are only
// recorded in resetCalls, with onReset standing in for their work, so paths and arguments can be
// checked alone. After SetDatasetResetRunner(nullptr) the real computation runs on real instance
// files.
class DatasetCommandsTest : public GuiTest {
 protected:
  TempFolder folder;
  // A dataset copied into the temporary folder (commands may rewrite it).
  std::string Copy(const std::string& fixture) {
    // The copy keeps the fixture's own file name, which the window title check in
    // ARefusedFileKeepsTheOpenDataset relies on.
    std::string path = folder.File(fixture);
    WriteAll(path, ReadAll(DataviewFixture(fixture)));
    return path;
  }
  // The first column of the header view in shown order. The column header row ID;Ref1;Ref2;Ref3
  // does not appear among these rows, and neither do the instances.
  std::vector<std::string> HeaderFields() {
    std::vector<std::string> fields;
    for (int r = 0; r < ShownRows(0); r++) fields.push_back(Cell(0, r, 0));
    return fields;
  }
};
}  // namespace

// The number is read from the leading digits of what was typed: "3 instances" gives 3, and text
// without digits gives 0, which still makes a valid, empty dataset.
TEST_F(DatasetCommandsTest, NewWritesTheTemplateAndOpensIt) {
  struct TCase {
    const char* entered;
    int instances;
  };
  const TCase cases[] = {{"100", 100}, {"no digits", 0}, {"3 instances", 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.entered);
    // The instance count goes into the file name, so each case creates a file of its own:
    // new-100.csv, new-0.csv, new-3.csv.
    std::string path = folder.File(std::string("new-") + std::to_string(c.instances) + ".csv");
    // The recorded prompts pile up over the loop, so both lists are emptied before each case for
    // the exact counts below to hold.
    prompts->messages.clear();
    prompts->asked.clear();
    prompts->Answer("text", c.entered);
    prompts->Answer("save", NameOfPath(path));
    Button(ID_NEW_DATASET);

    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[0].message, "Specify the number of instances for the new dataset.");
    EXPECT_EQ(prompts->asked[0].caption, "New dataset file");
    EXPECT_EQ(prompts->asked[0].defaultText, "100");
    EXPECT_EQ(prompts->asked[0].parent, frame);
    EXPECT_EQ(prompts->asked[1].message, "Save dataset file");
    EXPECT_EQ(prompts->asked[1].wildcard, "CSV files (*.csv)|*.csv|Dataset files (*.csv)|*.csv");
    // Filter indexes count from 0, so 1 preselects the second entry of the wildcard, "Dataset
    // files".
    EXPECT_EQ(prompts->asked[1].filter, 1);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].caption, "New dataset file");
    EXPECT_EQ(prompts->messages[0].text, FromEightBit(DatasetCreatedText(path)));
    EXPECT_EQ(prompts->messages[0].parent, nullptr);

    // The template has six lines besides the instances: the five header view rows checked below
    // and the column header row. "3 instances" therefore gives 9 lines.
    EXPECT_EQ(ReadLines(path).size(), static_cast<size_t>(6 + c.instances));
    EXPECT_EQ(frame->DatasetName(), path);
    EXPECT_EQ(DatasetStatus(), "Dataset " + path + " loaded.");
    EXPECT_EQ(HeaderFields(), (std::vector<std::string>{"Title", "Description", "Number", "Format", "# Record sets:"}));
    EXPECT_EQ(ShownRows(1), c.instances);
    // With no instances the last row index would be -1, so the cell is read only when there is a
    // row. For 3 instances it is row 2, holding filename3.rcp.
    if (c.instances > 0) {
      EXPECT_EQ(Cell(1, c.instances - 1, 1), "filename" + std::to_string(c.instances) + ".rcp");
    }
    EXPECT_TRUE(resetCalls.empty());  // New does not complete the dataset
    EXPECT_EQ(busyDialog, nullptr);
  }
}

// The steps build on one another: neither messages nor prompts are cleared, so the empty message
// list also covers the steps before it, and Reset comes last because it is the one that shows a
// box.
TEST_F(DatasetCommandsTest, CancelledOrImpossibleCommandsChangeNothing) {
  prompts->Cancel("text");
  Menu(ID_NEW_DATASET);
  prompts->Answer("text", "5");
  prompts->Cancel("save");
  Menu(ID_NEW_DATASET);
  // One prompt from the first New, cancelled at the number, and two from the second, cancelled at
  // the file name.
  EXPECT_EQ(prompts->asked.size(), 3u);
  EXPECT_TRUE(prompts->messages.empty());
  EXPECT_EQ(DatasetStatus(), "No dataset file open yet.");
  EXPECT_EQ(frame->DatasetName(), "");
  // Open of a file that does not open ends without a word.
  OpenDataset(folder.File("missing.csv"));
  OpenDataset(folder.path);  // a folder is no dataset
  prompts->Cancel("open");
  Menu(ID_OPEN_DATASET);
  EXPECT_TRUE(prompts->messages.empty());
  EXPECT_EQ(DatasetStatus(), "No dataset file open yet.");
  // This prefix is common to the log lines for a loaded and for a refused dataset, so its absence
  // rules out both.
  EXPECT_EQ(LogText().find("Dataset file"), std::string::npos);
  EXPECT_TRUE(resetCalls.empty());
  // Reset needs an open dataset.
  Button(ID_RESET);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Reset Dataset.");
  EXPECT_EQ(prompts->messages[0].text, "It is required to open a dataset first before reset it.");
  EXPECT_EQ(prompts->messages[0].parent, frame);
  EXPECT_TRUE(resetCalls.empty());
  EXPECT_EQ(DatasetStatus(), "No dataset file open yet.");
}

// Creation fails because the parent folder does not exist; New does not make it. The failure has
// to be noticed before the window gives up its current dataset, so name, status and the five rows
// must still be those of the old one.
TEST_F(DatasetCommandsTest, NewThatCannotBeCreatedKeepsTheOpenDataset) {
  std::string open = Copy("dataset.csv");
  OpenDataset(open);
  std::string path = folder.File("no such folder/new.csv");
  prompts->Answer("text", "10");
  prompts->Answer("save", NameOfPath(path));
  Menu(ID_NEW_DATASET);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "New dataset file");
  EXPECT_EQ(prompts->messages[0].text, FromEightBit("\nThe dataset file " + path + " cannot be created: No such file or directory."));
  EXPECT_EQ(frame->DatasetName(), open);
  EXPECT_EQ(DatasetStatus(), "Dataset " + open + " loaded.");
  EXPECT_EQ(ShownRows(1), 5);
}

// A refusal leads back to the number prompt, not out of the command. The answers are queued by
// kind and used in order, so the second "text" answer meets the repeated question.
TEST_F(DatasetCommandsTest, NewRefusesANegativeNumberAndAsksAgain) {
  std::string path = folder.File("new-2.csv");
  prompts->Answer("text", "-5");
  prompts->Answer("text", "2");
  prompts->Answer("save", NameOfPath(path));
  Button(ID_NEW_DATASET);
  // Two number prompts and one save dialog; the two messages further down are the refusal and the
  // confirmation of the created file.
  ASSERT_EQ(prompts->asked.size(), 3u);
  EXPECT_EQ(prompts->asked[0].defaultText, "100");
  EXPECT_EQ(prompts->asked[1].kind, "text");
  EXPECT_EQ(prompts->asked[1].defaultText, "-5");  // what was typed, to correct
  ASSERT_EQ(prompts->messages.size(), 2u);
  EXPECT_EQ(prompts->messages[0].caption, "New dataset file");
  EXPECT_EQ(prompts->messages[0].text, kNegativeInstancesText);
  // Six template lines plus two instances.
  EXPECT_EQ(ReadLines(path).size(), 8u);
  EXPECT_EQ(ShownRows(1), 2);

  // Cancelled after a refusal: nothing is written.
  prompts->asked.clear();
  prompts->messages.clear();
  prompts->Answer("text", "-1");
  prompts->Cancel("text");
  Button(ID_NEW_DATASET);
  EXPECT_EQ(prompts->asked.size(), 2u);
  // Only the refusal of -1 is shown. No confirmation follows, and the dataset created above stays
  // open.
  EXPECT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(frame->DatasetName(), path);
}

// The starting folder is taken when a dialog opens, before its answer is known. The first Open
// therefore still records the home folder, and only the second one shows the folder of the dataset
// the first one loaded.
TEST_F(DatasetCommandsTest, FileDialogsStartInTheOpenDatasetsFolder) {
  std::string path = Copy("dataset.csv");
  OpenDataset(path);
  EXPECT_EQ(prompts->asked.back().folder, wxGetHomeDir());  // nothing open yet
  OpenDataset(path);
  EXPECT_EQ(prompts->asked.back().folder, NameOfPath(folder.path));
  prompts->Cancel("open");
  Menu(ID_OPEN_RESULTS);
  EXPECT_EQ(prompts->asked.back().folder, NameOfPath(folder.path));
  prompts->Cancel("save");
  Menu(ID_NEW_RESULTS);
  EXPECT_EQ(prompts->asked.back().kind, "save");
  EXPECT_EQ(prompts->asked.back().folder, NameOfPath(folder.path));
  prompts->Cancel("text");
  Menu(ID_NEW_DATASET);
  // Emptied so that the last entry checked below comes from this run of New: the number prompt
  // first, then the save dialog whose folder matters.
  prompts->asked.clear();
  prompts->Answer("text", "1");
  prompts->Cancel("save");
  Menu(ID_NEW_DATASET);
  EXPECT_EQ(prompts->asked.back().folder, NameOfPath(folder.path));
}

TEST_F(DatasetCommandsTest, OpenShowsTheDatasetAndCompletesIt) {
  std::string path = Copy("dataset.csv");
  OpenDataset(path);
  ASSERT_EQ(prompts->asked.size(), 1u);
  EXPECT_EQ(prompts->asked[0].kind, "open");
  EXPECT_EQ(prompts->asked[0].message, "Open dataset file");
  EXPECT_EQ(prompts->asked[0].wildcard, "CSV files (*.csv)|*.csv");
  EXPECT_EQ(prompts->asked[0].folder, wxGetHomeDir());
  EXPECT_TRUE(prompts->messages.empty());
  EXPECT_EQ(frame->DatasetName(), path);
  EXPECT_EQ(DatasetStatus(), "Dataset " + path + " loaded.");
  EXPECT_NE(LogText().find("Dataset file loaded: " + path), std::string::npos);
  EXPECT_EQ(ShownRows(0), 14);
  EXPECT_EQ(ShownRows(1), 5);
  // The completion run gets the window's table, in completion mode.
  ASSERT_EQ(resetCalls.size(), 1u);
  EXPECT_EQ(resetCalls[0].path, path);
  EXPECT_FALSE(resetCalls[0].reset);
  // The completion works on the very table the views show, so its changes appear without reading
  // the file again. Reset passes no table, as ResetRecomputesTheFileAndShowsItAgain checks.
  EXPECT_EQ(resetCalls[0].table, &frame->datasetTable);
  EXPECT_EQ(busyDialog, nullptr);
  // Opening a dataset leaves the results file alone.
  EXPECT_EQ(frame->ResultsName(), "");
  EXPECT_EQ(ResultsStatus(), "No results loaded.");
}

// onReset plays the part of the completion and edits the table it is handed. The views must then
// show the edited values, which they would not if they had kept what was read from the file.
TEST_F(DatasetCommandsTest, TheCompletionChangesTheTableTheViewsShow) {
  onReset = [](const TResetCall& call) {
    // As the completion does: pad a short row, fill in a bound.
    ASSERT_NE(call.table, nullptr);
    for (int r = 0; r < call.table->Count(); r++) {
      if (std::string(CSVField(*call.table, r, 0)) != "4") continue;
      // Starts at the row's present field count, so existing values stay and only the missing
      // fields up to index 33 become -1. The bound is written after the padding, so the padding
      // cannot overwrite it.
      for (int f = CSVFieldCount(*call.table, r); f < 34; f++) SetCSVField(*call.table, r, f, "-1");
      SetCSVField(*call.table, r, kColLBValue, "17");
      SetCSVField(*call.table, r, kColLBRef, "CPM");
    }
  };
  OpenDataset(Copy("dataset.csv"));
  Settle();
  EXPECT_EQ(ShownRows(1), 5);
  // Instance 4 is the fourth row, index 3 in the view.
  EXPECT_EQ(Cell(1, 3, kColLBValue), "17");
  EXPECT_EQ(Cell(1, 3, kColModes), "-1");
}

// A refused file says why, naming the file (and the line where there is
// one), and leaves the open dataset as it was: name, table, views; no lock
// file is made beside a file that is no dataset.
TEST_F(DatasetCommandsTest, ARefusedFileKeepsTheOpenDataset) {
  SetDatasetResetRunner(nullptr);  // the real completion, which locks the dataset
  const std::string open = Copy("dataset.csv");
  OpenDataset(open);
  resetCalls.clear();
  const std::string instance = folder.File("j301_1.sm");
  WriteAll(instance, ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/j301_1.sm"));
  const std::string picture = folder.File("picture.png");
  WriteAll(picture, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
  // The reason is the text that follows the path in the message. It starts with a line number
  // where one line is at fault, and has none where the header row is missing from the whole file.
  const struct {
    std::string path, reason;
  } cases[] = {
      {Copy("dataset-wrong-header.csv"),
       ":3: the column header row begins \"ID;Ref1;Ref2;Ref4\", not ID;Ref1;Ref2;Ref3"},
      {instance, ": no column header row ID;Ref1;Ref2;Ref3: not a dataset (an instance or results file?)"},
      {picture, ":3: byte 0x00 at column 1: binary data, not a text table"},
  };
  // Read after opening, because the completion may itself save the file; the comparison at the end
  // then covers only the refused opens.
  const std::string table = ReadAll(open);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    prompts->messages.clear();
    prompts->Answer("open", NameOfPath(c.path));
    Button(ID_OPEN_DATASET);  // the button asks as the menu does
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].caption, "Dataset file format");
    EXPECT_EQ(prompts->messages[0].text, c.path + c.reason + "\n" + kDatasetFormatText);
    EXPECT_EQ(prompts->messages[0].parent, nullptr);
    EXPECT_NE(LogText().find("Dataset file NOT loaded: " + c.path + "\n"), std::string::npos);
    EXPECT_NE(LogText().find(c.path + c.reason), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("The open dataset stays " + open + "."), std::string::npos);
    EXPECT_EQ(ShownRows(0), 14);
    EXPECT_EQ(ShownRows(1), 5);
    EXPECT_EQ(Cell(1, 0, 0), "1");
    EXPECT_EQ(frame->DatasetName(), open);
    EXPECT_EQ(DatasetStatus(), "Dataset " + open + " loaded.");
    EXPECT_EQ(frame->GetTitle(), "dataset.csv - Orvanel");
    EXPECT_FALSE(PathExists(c.path + ".lock")) << "a lock file beside a file that is no dataset";
  }
  EXPECT_EQ(ReadAll(open), table);
  EXPECT_EQ(busyDialog, nullptr);

  // Nothing open before: nothing open after.
  frame->Destroy();
  wxTheApp->ProcessIdle();
  frame = NewFrame();
  frame->Show();
  prompts->messages.clear();
  OpenDataset(instance);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(frame->DatasetName(), "");
  // A refused open changes the status even with nothing loaded before; a window in which no file
  // was read says "No dataset file open yet." instead.
  EXPECT_EQ(DatasetStatus(), "No dataset loaded.");
  EXPECT_EQ(ShownRows(0), 0);
  EXPECT_EQ(LogText().find("The open dataset stays"), std::string::npos);
  EXPECT_FALSE(PathExists(instance + ".lock"));
}

TEST_F(DatasetCommandsTest, ResetRecomputesTheFileAndShowsItAgain) {
  std::string path = Copy("dataset.csv");
  OpenDataset(path);
  // Opening has already recorded a completion call, so the list is emptied to leave only the
  // reset.
  resetCalls.clear();
  onReset = [](const TResetCall& call) {
    // The reset reads and rewrites the file itself.
    EXPECT_EQ(call.table, nullptr);
    WriteAll(call.path, "Title;reset\nID;Ref1;Ref2;Ref3\n1;a.rcp;0;0;5;CPM;0;9;Sum PT;0;0;0;0\n# Record sets:\n");
  };
  prompts->Answer("yesno", "yes");  // the three record sets go
  Menu(ID_RESET);
  ASSERT_EQ(resetCalls.size(), 1u);
  EXPECT_TRUE(resetCalls[0].reset);
  EXPECT_EQ(resetCalls[0].path, path);
  EXPECT_EQ(ShownRows(0), 2);
  EXPECT_EQ(Cell(0, 0, 1), "reset");
  EXPECT_EQ(ShownRows(1), 1);
  EXPECT_EQ(Cell(1, 0, kColUBRef), "Sum PT");
  EXPECT_EQ(frame->DatasetName(), path);
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(DatasetCommandsTest, OpenAndResetRunTheDatasetResetOfTheDatabase) {
  SetDatasetResetRunner(nullptr);  // the real InitiateLBUB
  std::string instance = folder.File("j301_1.sm");
  WriteAll(instance, ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/j301_1.sm"));
  std::string path = folder.File("one.csv");
  // Both bounds start as 0 and are to be filled in. The record set with ID 4 is there for the
  // reset to remove.
  WriteAll(path, "Title;one\nFormat;sm\nID;Ref1;Ref2;Ref3\n1;" + instance +
                          ";0;0;0;0;0;0;0;0;0;0;0\n# Record sets:\nID;4\n# Author(s);someone\n");
  OpenDataset(path);
  // Completion: the missing bounds and every indicator, in the window's
  // table, which the views show; the file is saved.
  ASSERT_GE(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  EXPECT_NE(prompts->messages[0].text.Find("Results saved in " + path), wxNOT_FOUND) << prompts->messages[0].text;
  EXPECT_EQ(ShownRows(1), 1);
  EXPECT_EQ(Cell(1, 0, kColCPM), "38");
  EXPECT_EQ(Cell(1, 0, kColSumPT), "158");
  // With no better bound given, the upper bound is the sum of all processing times, 158, the
  // length of a schedule that runs the jobs one after another. Its reference field names that
  // source instead of a record set.
  EXPECT_EQ(Cell(1, 0, kColUBValue), "158");
  EXPECT_EQ(Cell(1, 0, kColUBRef), "Sum PT");
  EXPECT_NE(Cell(1, 0, kColModes), "-1");
  // The cells above come from the window's table; this checks that the same result also reached
  // the file.
  EXPECT_NE(ReadAll(path).find(";Sum PT;"), std::string::npos);
  EXPECT_EQ(busyDialog, nullptr);
  // Reset: recomputed from the file, record sets dropped, shown again.
  prompts->messages.clear();
  prompts->Answer("yesno", "yes");
  Menu(ID_RESET);
  ASSERT_GE(prompts->messages.size(), 1u);
  EXPECT_NE(prompts->messages[0].text.Find("\n 1 record sets removed\nResults saved in"), wxNOT_FOUND);
  // The marker line is now the last header row, so nothing of the record set is left after it.
  EXPECT_EQ(Cell(0, ShownRows(0) - 1, 0), "# Record sets:");
  EXPECT_EQ(Cell(1, 0, kColOPTValue), "0");
  EXPECT_EQ(Cell(1, 0, kColCPM), "38");
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(DatasetCommandsTest, OpeningCompletesRowsOfFewerThanFourFieldsAndShowsThemAsInstances) {
  SetDatasetResetRunner(nullptr);  // the real InitiateLBUB
  std::string instance = folder.File("j301_1.sm");
  WriteAll(instance, ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/j301_1.sm"));
  std::string path = folder.File("short.csv");
  // The first row has two fields and the second three, fewer than the four of the column header
  // row.
  WriteAll(path, "Title;short\nFormat;sm\nID;Ref1;Ref2;Ref3\n1;" + instance + "\n2;" + instance +
                          ";0\n# Record sets:\n");
  OpenDataset(path);
  ASSERT_EQ(ShownRows(1), 2);
  EXPECT_EQ(Cell(1, 1, kColID), "2");
  EXPECT_EQ(Cell(1, 1, kColRef2), "0");
  EXPECT_EQ(Cell(1, 1, kColRef3), "0");
  // The short rows must count as instances only; a row taken for a header line would show up in
  // this list.
  EXPECT_EQ(HeaderFields(), (std::vector<std::string>{"Title", "Format", "# Record sets:"}));
  // The row came with a single 0, for Ref2. Ref3 is filled with 0 as well, while the fields after
  // it are filled with -1.
  EXPECT_NE(ReadAll(path).find("\n2;" + instance + ";0;0;-1;-1;"), std::string::npos);
}

// The question guards work that cannot be recomputed from the instance files, so a "no" must stop
// the command before the runner is called, leaving only a line in the log.
TEST_F(DatasetCommandsTest, ResetAsksBeforeRemovingRecordSets) {
  std::string path = Copy("dataset.csv");
  OpenDataset(path);
  resetCalls.clear();
  prompts->messages.clear();
  prompts->Answer("yesno", "no");
  Menu(ID_RESET);
  // The open dialog and the question.
  ASSERT_EQ(prompts->asked.size(), 2u);
  EXPECT_EQ(prompts->asked[1].kind, "yesno");
  EXPECT_EQ(prompts->asked[1].parent, frame);
  EXPECT_EQ(prompts->asked[1].caption, "Command Reset Dataset.");
  EXPECT_EQ(prompts->asked[1].message, "Resetting the dataset " + path + " removes 3 record sets and their bounds. "
                                       "Continue?");
  EXPECT_TRUE(resetCalls.empty());
  EXPECT_NE(LogText().find("Reset cancelled: " + path), std::string::npos);
  prompts->Answer("yesno", "yes");
  Button(ID_RESET);
  EXPECT_EQ(resetCalls.size(), 1u);

  // Without record sets, no question.
  std::string plain = folder.File("plain.csv");
  // The marker line alone, with nothing below it, does not count as a record set.
  WriteAll(plain, "Title;plain\nID;Ref1;Ref2;Ref3\n1;a.rcp;0;0\n# Record sets:\n");
  OpenDataset(plain);
  resetCalls.clear();
  // Taken after the open dialog has been recorded, so an unchanged count means the reset itself
  // asked nothing.
  const size_t asked = prompts->asked.size();
  Menu(ID_RESET);
  EXPECT_EQ(prompts->asked.size(), asked);
  EXPECT_EQ(resetCalls.size(), 1u);
}

// One unreadable instance must not stop the completion: the other row is still computed, and the
// reason is reported both in the log pane and in the message box.
TEST_F(DatasetCommandsTest, ARefusedInstanceFileShowsItsReasonInTheLogPane) {
  SetDatasetResetRunner(nullptr);  // the real InitiateLBUB
  const std::string good = folder.File("j301_1.sm"), bad = folder.File("cycle.sm"), path = folder.File("two.csv");
  WriteAll(good, ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/j301_1.sm"));
  WriteAll(bad, ReadAll(FixturePath("engines/rcpsp/fixtures/malformed/cycle.sm")));
  WriteAll(path, "Title;two\nFormat;sm\nID;Ref1;Ref2;Ref3\n1;" + good + ";0;0;0;0;0;0;0;0;0;0;0\n2;" + bad +
                          ";0;0;0;0;0;0;0;0;0;0;0\n# Record sets:\nID;4\n# Author(s);someone\n");
  OpenDataset(path);
  // The good row is completed, the refused one left as it was, and the
  // reader's reason is in the log pane.
  EXPECT_EQ(Cell(1, 0, kColCPM), "38");
  // The reason is the reader's own text, with file and line, put after the ID of the row that
  // names the file.
  EXPECT_NE(LogText().find("Instance 2 not loaded: " + bad +
                           ":23: arc 5 -> 2 does not run from a lower to a higher number"),
            std::string::npos)
      << LogText();
  // The completion's box says how many rows could not be computed, and why.
  ASSERT_GE(prompts->messages.size(), 1u);
  EXPECT_NE(prompts->messages[0].text.utf8_string().find(
                "\n indicators calculated\n 1 instance rows could not be computed and are left as they were:\n  "
                "instance 2: " + bad + ":23: arc 5 -> 2 does not run"),
            std::string::npos)
      << prompts->messages[0].text;
  EXPECT_EQ(busyDialog, nullptr);
}
