// The Generate and Subset commands, driven through the menu and the
// buttons with scripted dialog answers.  A screenshot of the main window
// after a subset is written beside the test program as an artifact.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <wx/utils.h>

#include "CSVTable.h"
#include "DatasetFile.h"
#include "EightBit.h"
#include "GuiTest.h"
#include "WxHost.h"

namespace {
// The order matters: ExampleDataset pairs entry i with bounds[i] and gives it the ID i + 1, so the
// IDs, bounds and row counts expected in the tests follow this list.
const char* const kExampleInstances[] = {"j301_1.sm", "j305_3.sm", "j3013_2.sm", "j3025_1.sm"};

// Every test follows one pattern: build a dataset in the temporary folder, open it, queue the
// dialog answers, and only then trigger the command with Menu or Button. The checks afterwards
// read prompts->asked for what was asked, prompts->messages for what was shown, and the files on
// disk. Both lists keep growing until a test clears them, so a count covers everything since the
// last clear.
class SetCommandsTest : public GuiTest {
 protected:
  TempFolder folder;
  // The example dataset with its instance files copied beside it, the
  // instance paths absolute (the test program runs in another folder).
  std::string ExampleDataset(int instances) {
    std::string text =
        "Title;sample\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT "
        "ref;OPT time\n";
    // Each entry holds value, reference and time for LB, UB and OPT. In the first two rows LB
    // equals UB (43 and 76), so those instances are closed. The last two have a gap (62 to 64, 50
    // to 55) and no optimum, so they are open. The "closed" selection below relies on this split.
    const char* const bounds[] = {"43;1;0;43;1;0;43;1;0", "76;1;0;76;1;0;76;1;0", "62;1;0;64;2;0;0;0;0",
                                  "50;1;0;55;2;0;0;0;0"};
    // There are four names and four rows of bounds, so instances must not be above 4.
    for (int i = 0; i < instances; i++) {
      std::string instance = folder.File(kExampleInstances[i]);
      WriteAll(instance,
                    ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/" + kExampleInstances[i]));
      text += std::to_string(i + 1) + ";" + instance + ";0;0;" + bounds[i] + "\n";
    }
    // These closing lines are not instances, though one of them begins with "ID;1". InstanceRows
    // therefore asks IsInstanceRow about each row instead of using table.count.
    text += "# Record sets:\nID;1\n# Author(s);someone\n";
    std::string path = folder.File("set.csv");
    WriteAll(path, text);
    return path;
  }
  // True for a folder as well as a file, and false whenever stat fails for whatever reason.
  static bool Exists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
  }
  // Loads the file from disk into a table and session of its own, so the count shows what was
  // written and not what the window holds.
  int InstanceRows(const std::string& path) {
    TCSVTable table;
    TSession session;
    LoadCSVPath(session, table, path, ";");
    int rows = 0;
    for (int r = 0; r < table.count; r++) rows += IsInstanceRow(table, r) ? 1 : 0;
    return rows;
  }
};
}  // namespace

TEST_F(SetCommandsTest, WithoutADatasetBothCommandsSaySoAndWriteNothing) {
  // Menu and button take turns so that each command is reached by both routes. Generate ends up at
  // messages 0 and 2, Subset at 1 and 3, which the two loops below depend on.
  Menu(ID_GENERATE);
  Button(ID_SUBSET);
  Button(ID_GENERATE);
  Menu(ID_SUBSET);
  EXPECT_TRUE(prompts->asked.empty());
  ASSERT_EQ(prompts->messages.size(), 4u);
  for (int i : {0, 2}) {
    EXPECT_EQ(prompts->messages[i].caption, "Command Generate instances.");
    EXPECT_EQ(prompts->messages[i].text, "It is required to open a dataset first before generate instances.");
    EXPECT_EQ(prompts->messages[i].icon, "generateIcon");
    EXPECT_EQ(prompts->messages[i].parent, frame);
  }
  for (int i : {1, 3}) {
    EXPECT_EQ(prompts->messages[i].caption, "Command Subset.");
    EXPECT_EQ(prompts->messages[i].text, "It is required to open a dataset first before generate a subset.");
    EXPECT_EQ(prompts->messages[i].icon, "subsetIcon");
  }
  EXPECT_EQ(DatasetStatus(), "No dataset file open yet.");
  EXPECT_EQ(busyDialog, nullptr);
  EXPECT_EQ(LogText().find("not available"), std::string::npos);
}

TEST_F(SetCommandsTest, GenerateWritesEveryInstanceIntoTheChosenFolderWithThePrefix) {
  const std::string dataset = ExampleDataset(3);
  OpenDataset(dataset);
  const std::string before = ReadAll(dataset);
  const std::string out = folder.File("out");
  ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  // Drops whatever opening the dataset asked, so that asked[0] is the command's first prompt.
  prompts->asked.clear();
  prompts->Answer("folder", NameOfPath(out));
  prompts->Answer("text", "j30-");
  Button(ID_GENERATE);

  // ASSERT and not EXPECT, because the lines below index the list and a shorter one would be read
  // past its end.
  ASSERT_EQ(prompts->asked.size(), 2u);
  EXPECT_EQ(prompts->asked[0].kind, "folder");
  EXPECT_EQ(prompts->asked[0].message, "Select path to save files");
  EXPECT_EQ(prompts->asked[0].folder, NameOfPath(folder.path));  // the dataset's folder
  EXPECT_EQ(prompts->asked[0].icon, "generateIcon");
  EXPECT_EQ(prompts->asked[1].message, "Specify the prefix of the instances:");
  EXPECT_EQ(prompts->asked[1].caption, "Prefix");
  EXPECT_EQ(prompts->asked[1].defaultText, "Instance");
  EXPECT_EQ(prompts->asked[1].icon, "generateIcon");
  // What was written, in a box and in the log.
  const std::string written = "3 instance files written in " + out + " (j30-1.rcp ... j30-3.rcp).";
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Generate instances.");
  EXPECT_EQ(prompts->messages[0].text, written);
  EXPECT_EQ(prompts->messages[0].parent, frame);
  // Single-mode instances in Patterson format: "<activities> <resources>"
  // first (30 activities and the two dummies, 4 resources).
  for (int id = 1; id <= 3; id++) {
    const std::string file = out + "/j30-" + std::to_string(id) + ".rcp";
    ASSERT_TRUE(Exists(file)) << file;
    int activities = 0, resources = 0;
    // sscanf returns 2 only when both numbers were read. For an empty file at(0) throws, which
    // fails the test instead of reading a missing line.
    EXPECT_EQ(std::sscanf(ReadLines(file).at(0).c_str(), "%d %d", &activities, &resources), 2) << file;
    EXPECT_EQ(activities, 32) << file;
    EXPECT_EQ(resources, 4) << file;
  }
  // One past the last ID: a dataset of three instances must not yield a fourth file.
  EXPECT_FALSE(Exists(out + "/j30-4.rcp"));
  EXPECT_NE(LogText().find(written), std::string::npos) << LogText();
  // The dataset and the views are as they were.
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_EQ(frame->DatasetName(), dataset);
  EXPECT_EQ(ShownRows(1), 3);
  EXPECT_EQ(busyDialog, nullptr);

  // A prefix with a folder in it is asked for again; cancelling any
  // prompt ends the command without a word.
  prompts->asked.clear();
  prompts->messages.clear();
  prompts->Answer("folder", NameOfPath(out));
  prompts->Answer("text", "../escape");
  prompts->Cancel("text");
  Menu(ID_GENERATE);
  // Folder, prefix, and the prefix again after the refusal. The third prompt offers the refused
  // text as its default, so the user can correct it.
  ASSERT_EQ(prompts->asked.size(), 3u);
  EXPECT_EQ(prompts->asked[2].defaultText, "../escape");
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Generate instances.");
  // From the chosen folder "out", "../escape" with ID 1 would lead to escape1.rcp one level up, so
  // that is where a stray file is looked for.
  EXPECT_FALSE(Exists(folder.path + "/escape1.rcp"));
  prompts->Cancel("folder");
  Menu(ID_GENERATE);
  // The messages were not cleared, so the one counted here is still the earlier refusal:
  // cancelling the folder prompt added none.
  EXPECT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(SetCommandsTest, ASubsetBecomesTheOpenDataset) {
  const std::string dataset = ExampleDataset(4);
  OpenDataset(dataset);
  const std::string before = ReadAll(dataset);
  const std::string subset = folder.File("first three.csv");
  prompts->asked.clear();
  prompts->Answer("text", "1-3");
  prompts->Answer("save", NameOfPath(subset));
  Menu(ID_SUBSET);

  ASSERT_EQ(prompts->asked.size(), 2u);
  EXPECT_EQ(prompts->asked[0].kind, "text");
  EXPECT_EQ(prompts->asked[0].message, kSubsetPromptText);
  EXPECT_EQ(std::count(kSubsetPromptText, kSubsetPromptText + std::strlen(kSubsetPromptText), '\n'), 5);
  EXPECT_EQ(prompts->asked[0].caption, "Specify instances on subset");
  EXPECT_EQ(prompts->asked[0].defaultText, "open");
  EXPECT_EQ(prompts->asked[0].icon, "subsetIcon");
  EXPECT_EQ(prompts->asked[1].kind, "save");
  EXPECT_EQ(prompts->asked[1].message, "Save subset dataset file");
  EXPECT_EQ(prompts->asked[1].wildcard, "CSV files (*.csv)|*.csv|Dataset files (*.csv)|*.csv");
  // Filters count from 0, so 1 selects the second entry of the wildcard, "Dataset files".
  EXPECT_EQ(prompts->asked[1].filter, 1);
  EXPECT_EQ(prompts->asked[1].folder, NameOfPath(folder.path));
  EXPECT_EQ(prompts->asked[1].icon, "subsetIcon");

  // The result in a box and in the log.
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  const std::string created = "Set file " + subset + " created with 3 instances from " + dataset + " set.";
  // A search and not a comparison, so the box may hold other text around this sentence.
  EXPECT_NE(prompts->messages[0].text.utf8_string().find(created), std::string::npos)
      << prompts->messages[0].text.utf8_string();
  EXPECT_NE(LogText().find(created), std::string::npos) << LogText();

  EXPECT_EQ(InstanceRows(subset), 3);
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_EQ(frame->DatasetName(), subset);
  EXPECT_EQ(DatasetStatus(), "Dataset " + subset + " loaded.");
  ASSERT_EQ(ShownRows(1), 3);
  // Rows count from 0: row 2 is the third and last instance of the selection 1-3.
  EXPECT_EQ(Cell(1, 2, kColID), "3");
  EXPECT_EQ(busyDialog, nullptr);
  Screenshot(frame, "orvanel-main-window-subset.png");

  // "closed" taken from the subset: instances 1 and 2; the save dialog now
  // starts in the subset's folder and may replace another file (the real
  // dialog asks first).
  const std::string closed = folder.File("closed.csv");
  // The target exists beforehand. Its single line is no instance, so the two rows counted below
  // can come only from the new subset.
  WriteAll(closed, "an older file\n");
  prompts->Answer("text", "closed");
  prompts->Answer("save", NameOfPath(closed));
  Button(ID_SUBSET);
  EXPECT_EQ(InstanceRows(closed), 2);
  EXPECT_EQ(frame->DatasetName(), closed);
  EXPECT_EQ(ShownRows(1), 2);
}

TEST_F(SetCommandsTest, AnInvalidSelectionIsAskedForAgainAndWritesNothing) {
  const std::string dataset = ExampleDataset(4);
  OpenDataset(dataset);
  const std::string subset = folder.File("subset.csv");
  // A reversed range, a step of 0, an empty text, a word, IDs beyond the four in the dataset, a
  // range without an end, one with letters for numbers, and one without a start.
  for (const char* selection : {"3-1", "1-10:0", "", "abc", "7;9-20", "2-", "a-b", "-5"}) {
    SCOPED_TRACE(selection);
    prompts->asked.clear();
    prompts->messages.clear();
    prompts->Answer("text", selection);
    // The command asks again after a refusal, so each round needs a second answer, and Cancel ends
    // it.
    prompts->Cancel("text");
    Menu(ID_SUBSET);
    ASSERT_EQ(prompts->asked.size(), 2u);  // no save dialog
    EXPECT_EQ(prompts->asked[1].defaultText, selection);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].caption, "Command Subset.");
    const std::string text = prompts->messages[0].text.utf8_string();
    // For the empty selection this looks for two spaces in a row after "selection".
    EXPECT_NE(text.find(std::string("The selection ") + selection + " "), std::string::npos) << text;
    EXPECT_NE(text.find("No subset is written."), std::string::npos) << text;
    // The bad item is named (a list of valid items that selects nothing is
    // refused as such).
    if (std::string(selection) != "7;9-20" && *selection != '\0') {
      EXPECT_NE(text.find(std::string("item \"") + selection + "\""), std::string::npos) << text;
    }
    EXPECT_FALSE(Exists(subset));
    EXPECT_EQ(frame->DatasetName(), dataset);
  }
  // Corrected at the second prompt.
  prompts->messages.clear();
  prompts->Answer("text", "3-1");
  prompts->Answer("text", "1-3:2");
  prompts->Answer("save", NameOfPath(subset));
  Menu(ID_SUBSET);
  // 1-3:2 starts at 1 and moves in steps of 2, which selects instances 1 and 3.
  EXPECT_EQ(InstanceRows(subset), 2);
  // The refusal of 3-1 and the report of the created subset.
  EXPECT_EQ(prompts->messages.size(), 2u);
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(SetCommandsTest, TheSaveDialogRefusesTheOpenDataset) {
  const std::string dataset = ExampleDataset(2);
  OpenDataset(dataset);
  const std::string before = ReadAll(dataset);
  prompts->messages.clear();
  prompts->asked.clear();
  prompts->Answer("text", "1");
  prompts->Answer("save", NameOfPath(dataset));
  // The last part of the folder's path. It lets the next answer leave the folder and come back, so
  // the two paths differ as text but name one file, and comparing strings alone would not catch
  // it.
  const std::string base = folder.path.substr(folder.path.rfind('/') + 1);
  prompts->Answer("save", NameOfPath(folder.path + "/./../" + base + "/set.csv"));  // the same file, named otherwise
  prompts->Cancel("save");
  Menu(ID_SUBSET);
  // One selection and three save dialogs: two refused and the third cancelled. Only the refusals
  // show a message, hence two below.
  ASSERT_EQ(prompts->asked.size(), 4u);
  ASSERT_EQ(prompts->messages.size(), 2u);
  for (const auto& shown : prompts->messages) {
    EXPECT_EQ(shown.caption, "Command Subset.");
    EXPECT_EQ(shown.text, FromEightBit("The subset cannot replace the open dataset " + dataset +
                                       ", from which it is taken. Choose another file."));
  }
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_EQ(frame->DatasetName(), dataset);
  EXPECT_EQ(ShownRows(1), 2);
  EXPECT_EQ(busyDialog, nullptr);
}
