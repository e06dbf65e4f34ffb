// InitiateLBUB on small fixtures: completion and reset modes, every
// column and its text form, the record sets, the progress rule, the
// message and its log record, saving without loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DatasetFile.h"
#include "DatasetReset.h"
#include "FakeHost.h"
#include "FaultyFileSystem.h"
#include "InstanceTestSupport.h"
#include "Reports.h"

namespace {
const std::string kHeader34 =
    "ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time;CPM;Sum PT;"
    "# Act;CNC;OS;SP/I2;AD/I3;LA/I4;I5;TF/I6;# RR;RF/RR;RU/RR;RS/RR;RC/RR;# NR;RF/NR;RU/NR;RS/NR;RC/NR;# Modes";
const std::string kNoResources = "0;0,000;0,000;0,000;0,000;0;0,000;0,000;0,000;0,000;1,000";
// Rows of the small instances after a reset with simplification (fields 4 on).
const std::string kChain3 = "9;CPM;0;9;CPM;0;0;0;0;9;9;3;0,667;1,000;1,000;0,000;1,000;1,000;0,000;" + kNoResources;
const std::string kCapacity =
    "3;Capacity LB;0;4;Sum PT;0;0;0;0;2;4;2;0,000;0,000;0,000;0,000;1,000;1,000;0,000;"
    "1;1,000;1,000;0,333;0,750;0;0,000;0,000;0,000;0,000;1,000";
const std::string kNoResourcesRow =
    "8;CPM;0;8;CPM;0;0;0;0;8;8;2;0,500;1,000;1,000;0,000;1,000;1,000;0,000;" + kNoResources;

std::string Repeat(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; i++) all += text;
  return all;
}

class DatasetReset : public ::testing::Test {
 protected:
  FakeHost host;
  FaultyFileSystem files;
  TSession session{&host, &files};
  ScratchFolder scratch;
  FixtureCopy fixtures;
  WorkingFolder cwd{fixtures.path};

  // A copy of a fixture dataset in the scratch folder.
  std::string Copy(const std::string& fixture, const std::string& name = "dataset.csv") {
    std::string path = scratch / name;
    WriteText(path, ReadText("reset/" + fixture));
    return path;
  }
  // The box texts other than the statistics.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : host.boxes)
      if (box.text.rfind("Set statistics:", 0) != 0) texts.push_back(box.text);
    return texts;
  }
  bool StatisticsShown() const {
    for (const auto& box : host.boxes)
      if (box.text.rfind("Set statistics:", 0) == 0) return true;
    return false;
  }
  std::string Listing() const {
    std::string names;
    FILE* ls = popen(("ls -A '" + scratch.path + "'").c_str(), "r");
    char line[512];
    while (std::fgets(line, sizeof line, ls) != nullptr) names += line;
    pclose(ls);
    return names;
  }
};
}  // namespace

TEST_F(DatasetReset, CompletionOfANewTemplateOnlyFills) {
  std::string path = Copy("template.csv");
  TResetOutcome outcome = InitiateLBUB(session, path, false);
  EXPECT_EQ(outcome.newLowerBounds, 0);
  EXPECT_EQ(outcome.newUpperBounds, 0);
  EXPECT_EQ(outcome.changes, 1 + 3 * 30);
  EXPECT_EQ(outcome.instancesComputed, 0);
  EXPECT_TRUE(outcome.saved);
  const std::string fill = Repeat(";-1", 30);
  EXPECT_EQ(ReadText(path), "Title;unknown\nDescription;unknown\nNumber;3\nFormat;rcp\n" + kHeader34 + "\n" +
                                "1;instances/chain3.rcp;0;0" + fill + "\n2;instances/capacity.rcp;0;0" + fill +
                                "\n3;instances/noresources.rcp;0;0" + fill + "\n# Record sets:\n");
  std::string text = "\nNew results:\n indicators calculated\nResults saved in " + path;
  ASSERT_EQ(Messages(), std::vector<std::string>{text});
  EXPECT_EQ(host.boxes[0].caption, "Message");
  ASSERT_GE(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "InitiateLBUB");
  EXPECT_EQ(host.records[0].text, text);
  EXPECT_TRUE(StatisticsShown());
  EXPECT_TRUE(host.prompts.empty()) << "no instance is loaded";
}

TEST_F(DatasetReset, ResetOfANewTemplateFillsEveryColumn) {
  std::string path = Copy("template.csv");
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(outcome.newLowerBounds, 3);
  EXPECT_EQ(outcome.newUpperBounds, 3);
  EXPECT_EQ(outcome.instancesComputed, 3);
  EXPECT_EQ(ReadText(path), "Title;unknown\nDescription;unknown\nNumber;3\nFormat;rcp\n" + kHeader34 + "\n" +
                                "1;instances/chain3.rcp;0;0;" + kChain3 + "\n2;instances/capacity.rcp;0;0;" +
                                kCapacity + "\n3;instances/noresources.rcp;0;0;" + kNoResourcesRow +
                                "\n# Record sets:\n");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "\nNew results:\n 3 new lower bounds\n 3 new upper bounds\n indicators calculated"
                           "\nResults saved in " + path);
  EXPECT_TRUE(StatisticsShown());
}

TEST_F(DatasetReset, ResetReplacesTheRecordSetsByOneRow) {
  std::string path = Copy("record-sets.csv");
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, path, ";"));
  EXPECT_EQ(RecordSetsRemovedByReset(table), 2);
  ClearCSVTable(table);
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  // The message says how many record sets went.
  EXPECT_EQ(outcome.recordSetsRemoved, 2);
  EXPECT_EQ(Messages(), std::vector<std::string>{"\nNew results:\n 2 new lower bounds\n 2 new upper bounds\n indicators "
                                                 "calculated\n 2 record sets removed\nResults saved in " + path});
  EXPECT_EQ(ReadText(path), "Title;Two instances with two uploads\nFormat;rcp\n" + kHeader34 + "\n" +
                                "1;instances/chain3.rcp;0;0;" + kChain3 +
                                "\nNote;a row of three fields;stays\n2;instances/capacity.rcp;0;0;" + kCapacity +
                                "\n# Record sets:\n");
}

TEST_F(DatasetReset, CompletionKeepsTheRecordSetsAndTheBoundsItHas) {
  std::string path = Copy("record-sets.csv");
  TResetOutcome outcome = InitiateLBUB(session, path, false);
  EXPECT_EQ(outcome.instancesComputed, 0);
  std::string text = ReadText(path);
  EXPECT_NE(text.find(kHeader34 + "\n1;instances/chain3.rcp;0;0;9;1;5;9;1;5;9;1;5" + Repeat(";-1", 21) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n# Record sets:\nID;1\n# Author(s);Someone\n"), std::string::npos);
  EXPECT_NE(text.find("\nID;2\n# Author(s);Someone else\n"), std::string::npos);
}

TEST_F(DatasetReset, CompletionComputesWhatIsMissing) {
  std::string path = Copy("bounds.csv");
  TResetOutcome outcome = InitiateLBUB(session, path, false);
  EXPECT_EQ(outcome.newLowerBounds, 4);
  EXPECT_EQ(outcome.newUpperBounds, 4);
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
  auto row = [&](int r) {
    std::string text;
    for (int k = 0; k < CSVFieldCount(table, r); k++) text += (k ? ";" : "") + std::string(CSVField(table, r, k));
    return text;
  };
  // All missing: the lower bound is the capacity bound.
  EXPECT_EQ(row(2), "1;instances/capacity.rcp;0;0;" + kCapacity);
  // LB value 0 with a reference number is a bound: kept.  CPM equals the
  // capacity bound (3).
  EXPECT_EQ(row(3),
            "2;instances/equal.rcp;0;0;0;3;7;4;Sum PT;0;0;0;0;3;4;2;0,000;0,000;0,000;0,000;1,000;1,000;0,000;"
            "1;1,000;1,000;0,000;0,750;0;0,000;0,000;0,000;0,000;1,000");
  // No resources: the upper bound is the critical path, LB = UB.
  EXPECT_EQ(row(4), "3;instances/noresources.rcp;0;0;" + kNoResourcesRow);
  // The zero-duration activity is simplified away, and with it the
  // resource that can never be exceeded.
  EXPECT_EQ(row(5), "4;instances/zero.rcp;0;0;6;CPM;0;6;CPM;0;0;0;0;6;6;2;0,500;1,000;1,000;0,000;1,000;1,000;0,000;" +
                        kNoResources);
  // "CPM" reads 0, so LB value 0 with ref "CPM" is missing; the upper
  // bound of reference 2 stays; of the indicators only "# Act" was missing.
  EXPECT_EQ(row(6),
            "5;instances/chain3.rcp;0;0;9;CPM;0;12;2;0;0;0;0;9;9;3;0,667;1,000;1,000;0,000;1,000;1,000;0,000;1;1,000;"
            "1,000;1,000;0,500;0;0,000;0,000;0,000;0,000;1,000");
}

TEST_F(DatasetReset, CompletionOfACompleteDatasetWritesNothing) {
  std::string path = Copy("complete.csv");
  std::string before = ReadText(path);
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
  TResetOutcome outcome = InitiateLBUB(session, path, false, 0, 1, &table);
  EXPECT_EQ(outcome.changes + outcome.newLowerBounds + outcome.newUpperBounds, 0);
  EXPECT_FALSE(outcome.saveAttempted);
  EXPECT_EQ(files.calls[FaultyFileSystem::kCreate], 0);
  EXPECT_EQ(ReadText(path), before);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(StatisticsShown()) << "the statistics run all the same";
}

namespace {
// Single fields of a dataset after a reset: the fixture, whether the
// network is simplified, the instances computed (-1: not checked) and the
// fields (row, column, text) it must then hold.
struct TResetField {
  int row;
  int column;
  const char* text;
};
struct TResetFieldsCase {
  const char* name;
  const char* fixture;
  bool simplify;
  int instancesComputed;
  std::vector<TResetField> fields;
};

const TResetFieldsCase kResetFieldsCases[] = {
    {"NotSimplifyKeepsZeroDurationsAndResources",
     "bounds.csv",
     false,
     -1,
     {{5, kColActivities, "3"},
      {5, kColUBValue, "6"},
      {5, kColUBRef, "Sum PT"},
      {5, kColRenewable, "1"},
      {5, kColCNC, "0,667"},
      {5, kColRSRenewable, "1,000"},
      {5, kColRCRenewable, "0,200"},
      // chain3 keeps its resource: the upper bound is the sum of durations.
      {6, kColUBRef, "Sum PT"},
      {6, kColRenewable, "1"},
      // Reset mode clears the optimum columns and recomputes the bounds.
      {3, kColLBRef, "CPM"},
      {3, kColLBValue, "3"},
      {3, kColLBTime, "0"}}},
    // small.mm has one renewable and one non-renewable resource: "# RR" 1
    // and "# NR" 1 (the two columns once read 2 and 0).
    {"MultiModeCountsRenewableAndNonRenewableResources",
     "multimode.csv",
     false,
     -1,
     {{2, kColRenewable, "1"},
      {2, kColNonRenewable, "1"},
      {2, kColModes, "2,000"},
      {2, kColRFNonRenewable, "1,000"},
      {2, kColActivities, "3"},
      // Shortest modes: 1 -> 3 takes 2 + 5, the path through 2 takes 3.
      {2, kColCPM, "7"}}},
    {"SatisfiabilityPartHasNoCriticalPath",
     "satisfiability.csv",
     true,
     1,
     {{2, kColLBValue, "0"}, {2, kColLBRef, "CPM"}, {2, kColCPM, "0"}, {2, kColUBRef, "Sum PT"}, {2, kColSumPT, "9"}}},
};
}  // namespace

TEST_F(DatasetReset, FieldsAfterAReset) {
  for (const TResetFieldsCase& c : kResetFieldsCases) {
    SCOPED_TRACE(c.name);
    session.simplifyNetwork = c.simplify;
    std::string path = Copy(c.fixture, c.fixture);  // a dataset of its own name for each case
    TResetOutcome outcome = InitiateLBUB(session, path, true);
    if (c.instancesComputed >= 0) {
      EXPECT_EQ(outcome.instancesComputed, c.instancesComputed);
    }
    TCSVTable table;
    TRowSplit split;
    ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
    for (const TResetField& field : c.fields)
      EXPECT_STREQ(CSVField(table, field.row, field.column), field.text)
          << "row " << field.row << ", column " << field.column;
  }
}

TEST_F(DatasetReset, ProgressFrom100Rows) {
  for (int rows : {99, 100, 2000}) {
    std::string path = scratch / "rows.csv";
    WriteText(path, Repeat("Note;nothing here\n", rows));
    host.values.clear();
    session.OpenBusyDialog();
    TResetOutcome outcome = InitiateLBUB(session, path, true);
    session.CloseBusyDialog();
    EXPECT_FALSE(outcome.saveAttempted);
    if (rows == 99) {
      EXPECT_TRUE(host.values.empty());
      continue;
    }
    ASSERT_FALSE(host.values.empty()) << rows;
    EXPECT_LE(host.values.size(), 1000u);
    EXPECT_EQ(host.values.front().first, 1);
    if (rows == 100) {
      EXPECT_EQ(host.values.front().second, "Processing line 1 of 100");
      EXPECT_EQ(host.values.size(), 99u);
      EXPECT_EQ(host.values.back(), std::make_pair(99, std::string("Processing line 99 of 100")));
    } else {
      EXPECT_EQ(host.values.front().second, "Processing line 2 of 2000");
      EXPECT_EQ(host.values.back().first, 999);
    }
  }
}

TEST_F(DatasetReset, OffsetAndStepComputeEveryOtherRow) {
  std::string path = Copy("template.csv");
  std::string before = ReadText(path);
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
  // Rows 5, 6, 7 hold the instances: with step 2 and offset 1, 5 and 7.
  TResetOutcome outcome = InitiateLBUB(session, path, true, 1, 2, &table);
  EXPECT_EQ(outcome.instancesComputed, 2);
  EXPECT_STREQ(CSVField(table, 5, kColLBValue), "9");
  EXPECT_EQ(CSVFieldCount(table, 6), 4);
  EXPECT_STREQ(CSVField(table, 7, kColLBValue), "8");
  // Only offset 0 reports, saves and runs the statistics.
  EXPECT_FALSE(outcome.saveAttempted);
  EXPECT_EQ(ReadText(path), before);
  EXPECT_TRUE(host.boxes.empty());
  // A step of 0 counts as 1.
  outcome = InitiateLBUB(session, path, true, 0, 0, &table);
  EXPECT_EQ(outcome.instancesComputed, 3);
}

TEST_F(DatasetReset, FailedSaveLeavesTheOldFileByteForByte) {
  std::string path = Copy("template.csv", "50%s%d.csv");
  std::string before = ReadText(path);
  files.Arm(FaultyFileSystem::kRename, 1);  // fails after the text was written
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_TRUE(outcome.saveAttempted);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(ReadText(path), before);
  // The dataset's lock file stays by design (DatasetLock.h); no temporary
  // file is left.
  EXPECT_EQ(Listing(), "50%s%d.csv\n50%s%d.csv.lock\n") << "no temporary file is left";
  std::string text = "\nNew results:\n 3 new lower bounds\n 3 new upper bounds\n indicators calculated"
                     "\nResults cannot be saved in " + path + ": Input/output error";
  ASSERT_EQ(Messages(), std::vector<std::string>{text});
  EXPECT_EQ(host.records[0].text, text) << "the path is data, not a format";

  if (geteuid() != 0) {  // root writes into any folder
    host.boxes.clear();
    chmod(scratch.path.c_str(), 0500);
    outcome = InitiateLBUB(session, path, true);
    chmod(scratch.path.c_str(), 0700);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(ReadText(path), before);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("\nResults cannot be saved in "), std::string::npos);
  }
}

TEST_F(DatasetReset, CancelledInstancesAreLeftAsTheyAre) {
  std::string path = scratch / "missing.csv";
  WriteText(path, "Format;rcp\nID;Ref1;Ref2;Ref3\n1;nowhere.rcp;0;0\n2;instances/chain3.rcp;0;0\n# Record sets:\n");
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(outcome.instancesNotLoaded, 1);
  EXPECT_EQ(outcome.instancesComputed, 1);
  EXPECT_EQ(ReadText(path), "Format;rcp\n" + kHeader34 + "\n1;nowhere.rcp;0;0" + Repeat(";-1", 30) +
                                "\n2;instances/chain3.rcp;0;0;" + kChain3 + "\n# Record sets:\n");
  // The message says which rows could not be computed, and why.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("\n indicators calculated\n 1 instance rows could not be computed and are left as "
                               "they were:\n  instance 1: ./nowhere.rcp: the file does not open\nResults saved in "),
            std::string::npos)
      << Messages()[0];
}

// Completion with nothing to fill in but rows whose instance does not
// load: nothing is saved, and the message names the rows (the first five,
// then how many more), as the log does each one.
TEST_F(DatasetReset, RowsThatCouldNotBeComputedAreNamed) {
  std::string path = scratch / "missing.csv";
  std::string text = "Format;rcp\n" + kHeader34 + "\n";
  for (int id = 1; id <= 7; id++)
    text += std::to_string(id) + ";gone" + std::to_string(id) + ".rcp;0;0;0;0;0;0;0;0;0;0;0" + Repeat(";-1", 21) + "\n";
  WriteText(path, text);
  TResetOutcome outcome = InitiateLBUB(session, path, false);
  EXPECT_EQ(outcome.instancesNotLoaded, 7);
  EXPECT_FALSE(outcome.saveAttempted);
  EXPECT_EQ(ReadText(path), text);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "\nNothing changed.\n 7 instance rows could not be computed and are left as they were:"
                           "\n  instance 1: ./gone1.rcp: the file does not open\n  instance 2: ./gone2.rcp: the file "
                           "does not open\n  instance 3: ./gone3.rcp: the file does not open\n  instance 4: "
                           "./gone4.rcp: the file does not open\n  instance 5: ./gone5.rcp: the file does not open"
                           "\n  and 2 more (all of them in the log)");
  int logged = 0;
  for (const FakeHost::Record& record : host.records)
    logged += record.text.rfind("\nInstance ", 0) == 0 && record.text.find(" not loaded: ./gone") != std::string::npos;
  EXPECT_EQ(logged, 7);
}

TEST_F(DatasetReset, ARefusedInstanceIsLoggedWithItsReason) {
  // Record 2 of bad.rcp lists itself as its successor.
  const std::string bad = scratch / "bad.rcp", path = scratch / "refused.csv";
  WriteText(bad, "4 0\n0 1 2\n3 1 2\n2 0\n0 0\n");
  WriteText(path, "Format;rcp\nID;Ref1;Ref2;Ref3\n1;" + bad + ";0;0\n2;instances/chain3.rcp;0;0\n# Record sets:\n");
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(outcome.instancesNotLoaded, 1);
  EXPECT_EQ(outcome.instancesComputed, 1);
  EXPECT_TRUE(host.prompts.empty()) << "the file opened: no folder to ask for";
  const std::string expected = "\nInstance 1 not loaded: " + bad +
                               ":3: arc 2 -> 2 does not run from a lower to a higher number (activities must be "
                               "numbered in precedence order)";
  int found = 0;
  for (const FakeHost::Record& record : host.records)
    if (record.text == expected) found += record.function == "InitiateLBUB";
  EXPECT_EQ(found, 1);
}

TEST_F(DatasetReset, DatasetsWithoutInstanceRows) {
  // Only header rows: nothing is dropped, nothing saved.
  std::string path = scratch / "headers.csv";
  WriteText(path, "Title;x\nDescription;y\n# Record sets:\nID;1\n");
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_FALSE(outcome.saveAttempted);
  EXPECT_EQ(ReadText(path), "Title;x\nDescription;y\n# Record sets:\nID;1\n");
  EXPECT_TRUE(host.boxes.empty());
  // A file that does not open gives an empty table.
  outcome = InitiateLBUB(session, scratch / "absent.csv", true);
  EXPECT_FALSE(outcome.datasetRead);
  EXPECT_FALSE(outcome.saveAttempted);
  EXPECT_FALSE(PathExists(scratch / "absent.csv"));
}

TEST_F(DatasetReset, StatisticsAfterTheMessage) {
  std::string path = scratch / "ten.csv";
  WriteText(path, ReadText("datasets/statistics-10.csv"));
  TResetOutcome outcome = InitiateLBUB(session, path, false);
  EXPECT_EQ(outcome.instancesComputed, 0) << "every row has its bounds";
  TCSVTable after;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, after, split), kFileAccepted);
  std::string expected = SetStatisticsText(after);
  ClearCSVTable(after);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text.rfind("\nNew results:\n indicators calculated\nResults saved in ", 0), 0u);
  EXPECT_EQ(host.boxes[1].text, expected);
  // The row of twelve fields is padded to 34 and is an instance from now
  // on: eleven instances, five of them solved.
  EXPECT_EQ(expected.rfind("Set statistics:\nNumber of instances:\t11\n", 0), 0u);
  EXPECT_NE(expected.find("\n- Solved (exact proc.):\t5 (45.45%)\n"), std::string::npos);
  ASSERT_EQ(host.records.size(), 2u);
  EXPECT_EQ(host.records[0].function, "InitiateLBUB");
  EXPECT_EQ(host.records[1].function, "SetStatistics");
}

// A row longer than 4,095 characters (a file name of 4,093 characters and
// its columns) is one row: the reset computes it and keeps it.
TEST_F(DatasetReset, LongRowIsComputedAndKept) {
  const size_t folderLength = 4093 - std::string("/chain3.rcp").size();
  std::string folder = scratch.path;
  while (folder.size() < folderLength)
    folder += "/" + std::string(std::min<size_t>(200, folderLength - folder.size() - 1), 'd');
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  const std::string instance = folder + "/chain3.rcp";
  ASSERT_EQ(instance.size(), 4093u);
  std::filesystem::copy_file(FixtureFolder() + "/instances/chain3.rcp", instance);
  const std::string path = scratch / "dataset.csv";
  const std::string row = "1;" + instance + ";0;0" + Repeat(";-1", 30);
  ASSERT_GT(row.size(), 4095u);
  WriteText(path, "Title;long\nFormat;rcp\n" + row + "\n# Record sets:\n");
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(outcome.instancesComputed, 1);
  EXPECT_EQ(ReadText(path), "Title;long\nFormat;rcp\n1;" + instance + ";0;0;" + kChain3 + "\n# Record sets:\n");
}

// Rows of two or three fields whose first field is an instance number are
// instance rows without Ref2 / Ref3: both modes complete them ("0": no
// resource file) instead of dropping them with the record sets.
TEST_F(DatasetReset, InstanceRowsOfFewerThanFourFieldsAreCompleted) {
  const std::string text = "Title;short rows\nNumber;2\nFormat;rcp\nID;Ref1;Ref2;Ref3;\n1;instances/chain3.rcp\n"
                           "2;instances/capacity.rcp;0\n# Record sets:\nID;1\n# Author(s);someone\n";
  std::string path = scratch / "short.csv";
  WriteText(path, text);
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(outcome.instancesComputed, 2);
  EXPECT_EQ(ReadText(path), "Title;short rows\nNumber;2\nFormat;rcp\n" + kHeader34 + "\n1;instances/chain3.rcp;0;0;" +
                                kChain3 + "\n2;instances/capacity.rcp;0;0;" + kCapacity + "\n# Record sets:\n");

  WriteText(path, text);
  outcome = InitiateLBUB(session, path, false);
  const std::string fill = Repeat(";-1", 30);
  EXPECT_EQ(ReadText(path), "Title;short rows\nNumber;2\nFormat;rcp\n" + kHeader34 + "\n1;instances/chain3.rcp;0;0" +
                                fill + "\n2;instances/capacity.rcp;0;0" + fill +
                                "\n# Record sets:\nID;1\n# Author(s);someone\n");
}
