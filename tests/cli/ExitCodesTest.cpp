// The exit codes of the command line where the input is no dataset at all:
// open, reset and stats on an empty file, binary garbage or a folder
// refuse it (exit 1, the refusal box on standard output, the reason on
// standard error) and change nothing; orvanel without a subcommand is a
// usage error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CommandRun.h"
#include "TestPaths.h"

namespace {
class ExitCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-exit-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }
  std::string folder;
};

const char* const kRefusal =
    "Dataset file is not in the correct format. \nYou can write a new dataset file with: orvanel new-dataset FILE\n";
}  // namespace

TEST_F(ExitCodes, NoDatasetIsRefused) {
  // The head of an executable, then bytes of every kind.
  std::string garbage("\x7f" "ELF\x02\x01\x01\x00", 8);
  for (int i = 0; i < 600; i++) garbage += static_cast<char>((i * 7919 + 13) % 256);
  WriteAll(folder + "/empty.csv", "");
  WriteAll(folder + "/blank.csv", "\n\n\r\n");
  WriteAll(folder + "/garbage.csv", garbage);
  ASSERT_EQ(mkdir((folder + "/folder.csv").c_str(), 0700), 0);
  // Any text file reads as rows: an instance file has no column header row.
  WriteAll(folder + "/j301_1.sm", ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/j301_1.sm"));
  const struct {
    const char* name;
    const char* reason;
  } inputs[] = {
      {"empty.csv", "empty.csv: the file is empty: no dataset rows"},
      {"blank.csv", "blank.csv: the file is empty: no dataset rows"},
      {"garbage.csv", "garbage.csv:1: byte 0x00 at column 8: binary data, not a text table"},
      {"folder.csv", "folder.csv:1: a folder, not a file"},
      {"j301_1.sm", "j301_1.sm: no column header row ID;Ref1;Ref2;Ref3: not a dataset (an instance or results file?)"},
  };
  for (const auto& input : inputs) {
    for (const char* command : {"open", "reset", "stats"}) {
      SCOPED_TRACE(std::string(command) + " " + input.name);
      const std::string path = folder + "/" + input.name;
      const std::string before = ReadAll(path);
      Outcome run = RunShell(folder, "cd " + Quote(folder) + " && " + Program() + " " + command + " " + input.name);
      EXPECT_EQ(run.code, 1);
      EXPECT_EQ(run.out, std::string(input.reason) + "\n" + kRefusal);
      EXPECT_EQ(run.err, std::string(input.reason) + "\n");
      EXPECT_EQ(ReadAll(path), before);
      EXPECT_FALSE(PathExists(path + ".lock")) << "a lock file beside a file that is no dataset";
    }
  }
}

TEST_F(ExitCodes, NoSubcommandIsAUsageError) {
  Outcome run = RunShell(folder, Program());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(Contains(run.err, "Subcommands:")) << run.err;
  EXPECT_TRUE(Contains(run.err, "stats")) << run.err;
  // Asking for the help is no error.
  run = RunShell(folder, Program() + " --help");
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Contains(run.out, "Subcommands:")) << run.out;
}
