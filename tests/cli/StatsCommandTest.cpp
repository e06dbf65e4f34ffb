// orvanel stats, on fixtures and on the bundled example.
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
// Runs "orvanel stats" as a child process and checks its exit code and both output streams. The
// fixture makes a new temp folder before a test body and removes it afterwards. Stats copies a
// dataset into that folder, runs the program on the copy, compares the copy with its source and
// hands back the Outcome. The tests then go from a dataset with numbers to print, through one
// without instance rows, to a refused one and a missing one.
class StatsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orvanel-cli-stats-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }

  // Copies source into the temp folder and runs "orvanel stats" on the copy.
  Outcome Stats(const std::string& source) {
    // The copy has the same name whatever the source is called, which is why the refusal expected
    // below starts with dataset.csv and not ref4-header.csv.
    std::string copy = folder + "/dataset.csv";
    std::system(("cp " + Quote(source) + " " + Quote(copy)).c_str());
    Outcome run = RunShell(folder, Program() + " stats " + Quote(copy));
    // Nothing is written: the dataset stays as it was.
    EXPECT_EQ(ReadAll(copy), ReadAll(source));
    return run;
  }
  std::string folder;
};
}  // namespace

TEST_F(StatsCommand, PrintsTheBoxText) {
  Outcome run = Stats(FixturePath("database/fixtures/datasets/statistics-10.csv"));
  EXPECT_EQ(run.code, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(run.out.rfind("Set statistics:\nNumber of instances:\t10\n- 3 rows left out (no instance rows): line 15", 0),
            0u);
  // 4 solved of 10 instances gives 40.00%.
  EXPECT_NE(run.out.find("\n- Solved (exact proc.):\t4 (40.00%)\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nReference 3:\n- Lower bounds:\t\t1 (10.00%)"), std::string::npos);
  EXPECT_FALSE(Contains(run.out, "%%")) << "one percent sign on the terminal";
  EXPECT_EQ(run.err, "");
}

TEST_F(StatsCommand, BundledExample) {
  Outcome run = Stats(std::string(ORVANEL_SOURCE_DIR) + "/examples/dataset.csv");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("Number of instances:\t6\n- Solved (exact proc.):\t6 (100.00%)"), std::string::npos);
  EXPECT_NE(run.out.find("\nReference 1:\n- Lower bounds:\t\t6 (100.00%)"), std::string::npos);
}

TEST_F(StatsCommand, NothingToReportRefusedUnreadable) {
  WriteAll(folder + "/no-instances.csv", "Title;only header rows\nID;Ref1;Ref2;Ref3\n# Record sets:\nID;1\n");
  Outcome run = Stats(folder + "/no-instances.csv");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("no instance rows"), std::string::npos);

  run = Stats(FixturePath("database/fixtures/datasets/ref4-header.csv"));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, folder + "/dataset.csv:4: the column header row begins \"ID;Ref1;Ref2;Ref4\", not ID;Ref1;Ref2;Ref3\n"
                     "Dataset file is not in the correct format. \nYou can write a new dataset file with: orvanel new-dataset FILE\n");

  // This run bypasses Stats, whose cp needs a source file that exists.
  std::string command = Quote(ORVANEL_BINARY) + " stats " + Quote(folder + "/missing.csv") + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code; a shell ended by a signal becomes -1 and
  // cannot pass for 2.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}
