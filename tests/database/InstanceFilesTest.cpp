// LoadInstance: rows, the Format row, the caches, folder prompts, resource
// files and their blocks, long paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FakeHost.h"
#include "InstanceFiles.h"
#include "InstanceTestSupport.h"
#include "rcpsp/CRCPSP.h"

namespace {
const char* const kRowTail = ";0;0;0;0;0;0;0;0;0";  // fields 4 to 12

class LoadInstanceTest : public ::testing::Test {
 protected:
  FakeHost host;
  TSession session{&host};
  ScratchFolder scratch;
  FixtureCopy fixtures;
  WorkingFolder cwd{fixtures.path};
  CRCPSP engine;
};

int Load(TSession& session, const std::string& dataset, CRCPSP& engine, int row, bool* loaded = nullptr) {
  return LoadInstance(session, dataset, engine, row, nullptr, nullptr, nullptr, loaded);
}
}  // namespace

TEST(InstanceFormat, FormatRowTexts) {
  struct Case {
    const char* text;
    int current, expected;
  } cases[] = {
      {"sm", 1, 0},     {"mm", 1, 0},       {"rcp", 0, 1},    {"j30.rcp", 0, 1}, {"prb", 1, 6},
      {"rcs", 1, 7},    {"rcs.prb", 1, 7},  {"prb.rcp", 0, 6}, {"SM", 1, 1},    {"smm", 6, 6},
      {"psplib", 7, 7}, {"rcp sm", 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(InstanceFormatCode(c.text, c.current), c.expected) << c.text;
}

TEST(InstanceFormat, WhereTheFormatRowIsSeen) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"Format;sm\n", 0},
      {"Title;t\nFormat;sm\nFormat;rcp\n", 1},  // a later row overrides
      {"a\nb\nc\nd\ne\nf\ng\nh\ni\nFormat;sm\n", 0},  // the tenth row
      {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nFormat;sm\n", 5},  // the eleventh is not seen
      {"1;2;3;4;5;6;7;8;9;10;11;12;13\nFormat;sm\n", 5},  // after a row of 13 fields
      {"1;2;3;4;5;6;7;8;9;10;11;12\nFormat;sm\n", 0},  // 12 fields do not stop the search
      {"format;sm\n", 5},                          // the key is compared as written
      {"Format\n", 5},                             // no value
      {"Format;unknown\n", 5},
  };
  for (const Case& c : cases) {
    TCSVTable table;
    TableFromText(table, c.text);
    EXPECT_EQ(DatasetInstanceFormat(table, 5), c.expected) << c.text;
  }
}

TEST_F(LoadInstanceTest, RowsThatAreNoInstances) {
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, std::string("Format;rcp\nID;Ref1;Ref2;Ref3\n") +
                         "0;instances/chain3.rcp;0;0" + kRowTail + "\n" +   // row 2: ID 0
                         "x;instances/chain3.rcp;0;0" + kRowTail + "\n" +   // row 3: not a number
                         "4;instances/chain3.rcp;0;0;0;0;0;0;0;0;0;0\n" +  // row 4: 12 fields
                         "5;instances/chain3.rcp;0;0" + kRowTail + "\n");   // row 5
  std::string file, path;
  bool loaded = false;
  EXPECT_EQ(LoadInstance(session, dataset, engine, 5, &file, &path, nullptr, &loaded), 5);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(file, "instances/chain3.rcp");
  EXPECT_EQ(path, "./instances/chain3.rcp");
  EXPECT_EQ(engine.Activities(), 3);
  EXPECT_EQ(engine.criticalPathLength, 9);
  EXPECT_EQ(session.instanceFiles.format, 1);
  for (int row : {-1, 0, 1, 2, 3, 4, 6}) {
    EXPECT_EQ(LoadInstance(session, dataset, engine, row, &file, &path, nullptr, &loaded), 0) << row;
    EXPECT_EQ(engine.Activities(), 3) << "the engine is not touched";
  }
  EXPECT_EQ(Load(session, dataset, engine, 7), -1);
  EXPECT_TRUE(host.prompts.empty());
}

TEST_F(LoadInstanceTest, TheDatasetIsReadOnceWhileItsFileIsUnchanged) {
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, std::string("Format;rcp\n1;instances/chain3.rcp;0;0") + kRowTail + "\n");
  session.OpenBusyDialog();  // each line read pulses it
  EXPECT_EQ(Load(session, dataset, engine, 1), 1);
  EXPECT_EQ(engine.criticalPathLength, 9);
  const std::size_t reads = host.pulses.size();
  EXPECT_EQ(Load(session, dataset, engine, 1), 1);
  EXPECT_EQ(host.pulses.size(), reads) << "the cached table serves";
  // The file changed (another process saved it): read again.
  WriteText(dataset, std::string("Format;rcp\n1;instances/capacity.rcp;0;0") + kRowTail + "\n");
  EXPECT_EQ(Load(session, dataset, engine, 1), 1);
  EXPECT_EQ(engine.criticalPathLength, 2);
  EXPECT_EQ(Load(session, dataset, engine, 2), 0);   // the row count
  EXPECT_EQ(Load(session, dataset, engine, 3), -1);  // beyond: caches emptied
  EXPECT_EQ(Load(session, dataset, engine, 1), 1);   // read again
  EXPECT_EQ(engine.criticalPathLength, 2);
}

TEST_F(LoadInstanceTest, ACallersTableIsUsedAsItStands) {
  TCSVTable table;
  TableFromText(table, std::string("Format;rcp\n7;instances/capacity.rcp;0;0") + kRowTail + "\n");
  EXPECT_EQ(LoadInstance(session, "not-read.csv", engine, 1, nullptr, nullptr, &table), 7);
  EXPECT_EQ(engine.capacityLowerBound, 3);
  EXPECT_EQ(LoadInstance(session, "not-read.csv", engine, 3, nullptr, nullptr, &table), -1);
  EXPECT_EQ(table.count, 2) << "the caller's table is the caller's";
}

TEST_F(LoadInstanceTest, FormatCarriedOverToTheNextDataset) {
  std::string example = std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/j301_1.sm";
  std::string first = scratch / "first.csv", second = scratch / "second.csv";
  WriteText(first, "Format;sm\n1;" + example + ";0;0" + kRowTail + "\n");
  WriteText(second, "Title;no format row\n1;" + example + ";0;0" + kRowTail + "\n");
  bool loaded = false;
  // Opened first in the program's run, the dataset without a Format row
  // uses format 1 (Patterson), which cannot read a PSPLIB file.
  EXPECT_EQ(Load(session, second, engine, 1, &loaded), 1);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(engine.Activities(), 0);
  EXPECT_EQ(Load(session, first, engine, 1, &loaded), 1);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(session.instanceFiles.format, 0);
  EXPECT_EQ(engine.Activities(), 30);
  EXPECT_EQ(Load(session, second, engine, 1, &loaded), 1);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(engine.criticalPathLength, 38);
}

TEST_F(LoadInstanceTest, FolderPromptOnceForTheWholeDataset) {
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, std::string("Format;rcp\n") + "1;chain3.rcp;0;0" + kRowTail + "\n" + "2;capacity.rcp;0;0" +
                         kRowTail + "\n" + "3;equal.rcp;0;0" + kRowTail + "\n");
  host.folderAnswers = {"instances"};
  session.OpenBusyDialog();
  std::string path;
  bool loaded = false;
  EXPECT_EQ(LoadInstance(session, dataset, engine, 1, nullptr, &path, nullptr, &loaded), 1);
  ASSERT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(host.prompts[0], "Instance 1, file ./chain3.rcp does not open.\nSelect a path to morphology instances: ");
  EXPECT_TRUE(loaded);
  EXPECT_EQ(path, "instances/chain3.rcp");
  EXPECT_EQ(session.instanceFiles.morphologyPrefix, "instances/");
  EXPECT_EQ(session.instanceFiles.resourcePrefix, "./");
  // Closed for the prompt, opened again after it.
  EXPECT_EQ(host.closed, 1);
  EXPECT_EQ(host.opened, 2);
  EXPECT_TRUE(session.BusyDialogOpen());
  for (int row : {2, 3}) EXPECT_EQ(Load(session, dataset, engine, row, &loaded), row);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(host.prompts.size(), 1u) << "later rows use the chosen folder";
  // A different dataset starts again from the working folder.
  std::string other = scratch / "other.csv";
  WriteText(other, std::string("1;chain3.rcp;0;0") + kRowTail + "\n");
  EXPECT_EQ(Load(session, other, engine, 0, &loaded), 1);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(host.prompts.size(), 2u);
  session.CloseBusyDialog();
}

TEST_F(LoadInstanceTest, CancelledPromptLeavesTheRowNotLoaded) {
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, std::string("Format;rcp\n") + "1;instances/chain3.rcp;0;0" + kRowTail + "\n" +
                         "2;missing%s.rcp;0;0" + kRowTail + "\n");
  bool loaded = false;
  EXPECT_EQ(Load(session, dataset, engine, 1, &loaded), 1);
  EXPECT_EQ(engine.Activities(), 3);
  host.folderAnswers = {""};  // cancel
  EXPECT_EQ(Load(session, dataset, engine, 2, &loaded), 2);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(engine.Activities(), 0) << "no trace of the instance before";
  ASSERT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(host.prompts[0], "Instance 2, file ./missing%s.rcp does not open.\nSelect a path to morphology instances: ");
  // A row after a cancel is asked for again (another file may be elsewhere).
  EXPECT_EQ(Load(session, dataset, engine, 2, &loaded), 2);
  EXPECT_EQ(host.prompts.size(), 2u);
}

TEST_F(LoadInstanceTest, ResourceBlocks) {
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, std::string("Format;rcp\n") +
                         "1;instances/morph3.rcp;resources/blocks.txt;k1" + kRowTail + "\n" +
                         "2;instances/morph32.rcp;resources/blocks.txt;k1" + kRowTail + "\n" +
                         "3;instances/morph3.rcp;resources/blocks.txt;k2" + kRowTail + "\n" +
                         "4;instances/morph3.rcp;resources/blocks.txt;none" + kRowTail + "\n");
  bool loaded = false;
  EXPECT_EQ(Load(session, dataset, engine, 1, &loaded), 1);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(engine.Resources(), 2);
  EXPECT_EQ(engine.Availability(1), 5);
  EXPECT_EQ(engine.Availability(2), 6);
  EXPECT_EQ(engine.Request(1, 1), 1);
  EXPECT_EQ(engine.Request(1, 2), 101);
  EXPECT_EQ(engine.Request(2, 2), 102);
  // Activity 3's row holds one token: its second request stays as read.
  EXPECT_EQ(engine.Request(3, 1), 3);
  EXPECT_EQ(engine.Request(3, 2), 7);
  // Prepare ran on the new data: the capacity bound follows it.
  EXPECT_EQ(engine.capacityLowerBound, (101 + 102 + 7 - 1) / 6 + 1);

  // More than 30 activities: 1 .. 30 from the block, the rest unchanged.
  EXPECT_EQ(Load(session, dataset, engine, 2, &loaded), 2);
  EXPECT_EQ(engine.Activities(), 32);
  EXPECT_EQ(engine.Request(30, 1), 30);
  EXPECT_EQ(engine.Request(30, 2), 130);
  EXPECT_EQ(engine.Request(31, 1), 7);
  EXPECT_EQ(engine.Request(32, 2), 7);

  // A "Resource" row followed by three tokens is passed over.
  EXPECT_EQ(Load(session, dataset, engine, 3, &loaded), 3);
  EXPECT_EQ(engine.Availability(1), 11);
  EXPECT_EQ(engine.Availability(2), 12);
  EXPECT_EQ(engine.Request(1, 1), 201);
  EXPECT_EQ(engine.Request(3, 2), 303);

  // No block for the key: the morphology's own resources.
  EXPECT_EQ(Load(session, dataset, engine, 4, &loaded), 4);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(engine.Availability(1), 9);
  EXPECT_EQ(engine.Request(1, 2), 7);
  EXPECT_TRUE(host.prompts.empty());
}

TEST_F(LoadInstanceTest, AResourceFileIsReadOnceForConsecutiveRows) {
  std::string copy = scratch / "blocks.txt";
  WriteText(copy, ReadText("resources/blocks.txt"));
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, "Format;rcp\n1;instances/morph3.rcp;" + copy + ";k1" + kRowTail + "\n" +
                         "2;instances/morph3.rcp;" + copy + ";k2" + kRowTail + "\n");
  bool loaded = false;
  session.OpenBusyDialog();  // each line read pulses it
  EXPECT_EQ(Load(session, dataset, engine, 1, &loaded), 1);
  const std::size_t reads = host.pulses.size();
  EXPECT_EQ(Load(session, dataset, engine, 2, &loaded), 2);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(host.pulses.size(), reads) << "the table read for row 1 serves row 2";
  EXPECT_EQ(engine.Availability(1), 11);
  EXPECT_TRUE(host.prompts.empty());
  // The end of the dataset forgets it: the file is read again.
  EXPECT_EQ(Load(session, dataset, engine, 4), -1);
  EXPECT_EQ(Load(session, dataset, engine, 1, &loaded), 1);
  EXPECT_TRUE(loaded);
  EXPECT_GT(host.pulses.size(), reads);
  // A file removed since it was read no longer serves.
  ASSERT_EQ(std::remove(copy.c_str()), 0);
  host.folderAnswers = {""};
  EXPECT_EQ(Load(session, dataset, engine, 2, &loaded), 2);
  EXPECT_EQ(host.prompts.size(), 1u);
  EXPECT_FALSE(loaded) << "its table is of a file that is gone";
}

TEST_F(LoadInstanceTest, ResourceFolderPromptAndCancel) {
  std::string dataset = scratch / "set.csv";
  WriteText(dataset, std::string("Format;rcp\n") + "1;instances/morph3.rcp;blocks.txt;k1" + kRowTail + "\n" +
                         "2;instances/morph3.rcp;gone.txt;k1" + kRowTail + "\n" +
                         "3;instances/morph3.rcp;gone.txt;k1" + kRowTail + "\n" +
                         "4;instances/morph3.rcp;blocks.txt;k2" + kRowTail + "\n");
  host.folderAnswers = {"resources", ""};
  bool loaded = false;
  EXPECT_EQ(Load(session, dataset, engine, 1, &loaded), 1);
  EXPECT_TRUE(loaded);
  ASSERT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(host.prompts[0], "Instance 1, file ./blocks.txt does not open.\nSelect a path to resource instances: ");
  EXPECT_EQ(session.instanceFiles.resourcePrefix, "resources/");
  EXPECT_EQ(session.instanceFiles.morphologyPrefix, "./");
  // A cancelled resource prompt: not loaded, and not asked again for the
  // same file; the table of blocks.txt does not stand in for it.
  EXPECT_EQ(Load(session, dataset, engine, 2, &loaded), 2);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(engine.Activities(), 0);
  EXPECT_EQ(Load(session, dataset, engine, 3, &loaded), 3);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(host.prompts.size(), 2u);
  // Another resource file is read again.
  EXPECT_EQ(Load(session, dataset, engine, 4, &loaded), 4);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(engine.Availability(1), 11);
}

TEST_F(LoadInstanceTest, PathsLongerThan4095CharactersAreRefused) {
  // Lines of a dataset file hold at most 4095 characters: the long names
  // come in a table built here, as a caller's table.
  std::string longName(kMaxPathLength, 'a');  // with "./" in front: too long
  const std::string rows[4][4] = {{"1", longName, "0", "0"},
                                  {"2", "instances/chain3.rcp", longName, "k"},
                                  {"3", "instances/chain3.rcp", "0", "0"},
                                  {"4", std::string(kMaxPathLength - 2, 'b'), "0", "0"}};
  TCSVTable table;
  SetCSVField(table, 0, 0, "Format");
  SetCSVField(table, 0, 1, "rcp");
  for (int r = 0; r < 4; r++) {
    for (int k = 0; k < 4; k++) SetCSVField(table, r + 1, k, rows[r][k].c_str());
    for (int k = 4; k < 13; k++) SetCSVField(table, r + 1, k, "0");
  }
  session.OpenBusyDialog();
  bool loaded = true;
  EXPECT_EQ(LoadInstance(session, "set.csv", engine, 1, nullptr, nullptr, &table, &loaded), 1);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(host.prompts.empty());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "\nThe path ./" + longName + " is longer than 4095 characters: the file is not opened.");
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "LoadInstance");
  EXPECT_TRUE(session.BusyDialogOpen()) << "the dialog comes back after the message";
  EXPECT_EQ(LoadInstance(session, "set.csv", engine, 2, nullptr, nullptr, &table, &loaded), 2);
  EXPECT_FALSE(loaded) << "its resource file cannot be read";
  EXPECT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(LoadInstance(session, "set.csv", engine, 3, nullptr, nullptr, &table, &loaded), 3);
  EXPECT_TRUE(loaded);
  // A path of exactly 4095 characters is tried (it does not open here).
  EXPECT_EQ(LoadInstance(session, "set.csv", engine, 4, nullptr, nullptr, &table, &loaded), 4);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.prompts.size(), 1u);
  // A chosen folder that makes the path too long is refused as well.
  host.folderAnswers = {std::string(kMaxPathLength, 'c')};
  EXPECT_EQ(LoadInstance(session, "set.csv", engine, 4, nullptr, nullptr, &table, &loaded), 4);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(host.boxes.size(), 3u);
  session.CloseBusyDialog();
}
