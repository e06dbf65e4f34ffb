// orvanel new-dataset and new-results, run as the user runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "CommandRun.h"
#include "TestPaths.h"

namespace {
// Runs the two commands that write template files and compares the files and messages with the
// expected text. Orvanel changes into the test's temp folder first, so the tests can use short
// relative names, and those names come back unchanged in the messages. new-results reads a
// dataset, so the tests create or copy one before calling it. Files left by one step are used by
// the next within a test, which makes the order of the calls matter.
class TemplateCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-templates-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }

  // Runs orvanel with the arguments (already quoted) in the temp folder.
  Outcome Orvanel(const std::string& arguments) {
    // The && keeps the program from running in the caller's folder, and writing files there, when
    // cd fails.
    return RunShell(folder, "cd " + Quote(folder) + " && " + Program() + " " + arguments);
  }
  std::string folder;
};

int Lines(const std::string& text) {
  int n = 0;
  // The comparison adds 1 for a newline and 0 otherwise, so a last line without a newline is not
  // counted.
  for (char c : text) n += c == '\n';
  return n;
}
}  // namespace

TEST_F(TemplateCommands, NewDatasetWithTheDefaultCount) {
  Outcome run = Orvanel("new-dataset set.csv");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "The dataset file set.csv is created, you need to open the file with Excel or with a plain text editor, "
            "to correct the data, and then open and reset the dataset in Orvanel, to calculate the rest of the "
            "columns.\n");
  std::string text = ReadAll(folder + "/set.csv");
  // Four title rows, the ID row, 100 instance rows and the "# Record sets:" row make 106.
  EXPECT_EQ(Lines(text), 106);
  EXPECT_EQ(text.rfind("Title;unknown\nDescription;unknown\nNumber;100\nFormat;rcp\nID;Ref1;Ref2;Ref3;\n1;filename1.rcp;0;0\n", 0), 0u);
  // The record set row follows instance 100 directly, so there is no row 101.
  EXPECT_NE(text.find("\n100;filename100.rcp;0;0\n# Record sets:\n"), std::string::npos);
}

TEST_F(TemplateCommands, NewDatasetAndResultsForThreeInstances) {
  // The name holds a space and a "%s": it must reach the file system as one argument and appear in
  // the message as plain text, not as a format.
  Outcome run = Orvanel("new-dataset 'a 100%s.csv' --instances 3");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("The dataset file a 100%s.csv is created,", 0), 0u);
  EXPECT_EQ(ReadAll(folder + "/a 100%s.csv"),
            "Title;unknown\nDescription;unknown\nNumber;3\nFormat;rcp\nID;Ref1;Ref2;Ref3;\n"
            "1;filename1.rcp;0;0\n2;filename2.rcp;0;0\n3;filename3.rcp;0;0\n# Record sets:\n");

  // Reads the dataset written just above; its three instances become the three result rows
  // expected below.
  run = Orvanel("new-results 'a 100%s.csv' results.csv");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("The results file results.csv is created, you need to open the file with Excel", 0), 0u);
  EXPECT_NE(run.out.find("preceded by activity modes of the non-dummy activities.\n"), std::string::npos);
  EXPECT_EQ(ReadAll(folder + "/results.csv"),
            "# Author(s);unknown\n# Reference;unknown\n# Date;unknown\n# Hardware / software;unknown\n"
            "# Stop criteria;unknown\n# Submission date;unknown\nID;Type;Value;Time;Solution\n"
            "1;heuristic;0;0;0\n2;heuristic;0;0;0\n3;heuristic;0;0;0\n");
}

TEST_F(TemplateCommands, RefusalsAndBadUsage) {
  // The dataset is refused: its message, exit 1, no results file.
  std::system(("cp " + Quote(FixturePath("database/fixtures/datasets/ref4-header.csv")) + " " + Quote(folder + "/bad.csv")).c_str());
  Outcome run = Orvanel("new-results bad.csv results.csv");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "bad.csv:4: the column header row begins \"ID;Ref1;Ref2;Ref4\", not ID;Ref1;Ref2;Ref3\n"
                     "Dataset file is not in the correct format. \nYou can write a new dataset file with: orvanel new-dataset FILE\n");
  EXPECT_NE(run.err.find("row 4"), std::string::npos);
  // The refusal has to come before the output file is created, or an unusable results.csv would
  // stay behind.
  EXPECT_FALSE(PathExists(folder + "/results.csv"));

  // Unreadable dataset, missing arguments, a count that is no number or negative: exit 2.
  EXPECT_EQ(Orvanel("new-results missing.csv results.csv").code, 2);
  // bad.csv exists here, but the results file argument is missing, so this is a usage error (2)
  // and not a refused dataset (1).
  EXPECT_EQ(Orvanel("new-results bad.csv").code, 2);
  EXPECT_EQ(Orvanel("new-dataset x.csv --instances many").code, 2);
  EXPECT_EQ(Orvanel("new-dataset x.csv --instances -3").code, 2);
  EXPECT_EQ(Orvanel("new-dataset").code, 2);
  // Both runs with a bad count named x.csv; the count has to be checked before the file is opened
  // for writing.
  EXPECT_FALSE(PathExists(folder + "/x.csv"));

  // The results file may not replace its own dataset.
  Orvanel("new-dataset set.csv --instances 2");
  // This snapshot of the two-instance dataset serves twice: for the refused self-overwrite and for
  // the refused replacement without --force.
  std::string before = ReadAll(folder + "/set.csv");
  // The spelling differs from set.csv but the file is the same, so comparing the two names as text
  // would not be enough.
  EXPECT_EQ(Orvanel("new-results set.csv ./set.csv").code, 2);
  EXPECT_EQ(ReadAll(folder + "/set.csv"), before);

  // An existing file is replaced only with --force.
  run = Orvanel("new-dataset set.csv --instances 5");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("--force"), std::string::npos);
  EXPECT_EQ(ReadAll(folder + "/set.csv"), before);
  EXPECT_EQ(Orvanel("new-dataset set.csv --instances 5 --force").code, 0);
  // Row 5 proves the replacement, since the earlier dataset ended at instance 2.
  EXPECT_NE(ReadAll(folder + "/set.csv").find("\n5;filename5.rcp;0;0\n"), std::string::npos);
  // Puts results.csv in place so that the next call meets an existing file; -f then works as the
  // short form of --force.
  Orvanel("new-results set.csv results.csv");
  EXPECT_EQ(Orvanel("new-results set.csv results.csv").code, 1);
  EXPECT_EQ(Orvanel("new-results set.csv results.csv -f").code, 0);

  // A folder that does not exist: the message says so, exit 1.
  run = Orvanel("new-dataset no/such/folder.csv");
  EXPECT_EQ(run.code, 1);
  // This message is expected on standard output, with the system's reason in it, while the --force
  // hint above is looked for on standard error.
  EXPECT_EQ(run.out, "\nThe dataset file no/such/folder.csv cannot be created: No such file or directory.\n");
  // set.csv is readable by now, so only the output path can cause the failure.
  run = Orvanel("new-results set.csv no/such/results.csv");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "\nThe results file no/such/results.csv cannot be created: No such file or directory.\n");
}
