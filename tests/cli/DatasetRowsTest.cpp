// Rows and numbers of a dataset that no command passes over in silence:
// rows that are no instance rows are named by stats, export, upload and
// audit; IDs that several rows carry refuse an upload before any work;
// a number beyond 32 bits refuses the dataset, naming its line and column,
// instead of being read as 2147483647.
#include <gtest/gtest.h>

#include <string>

#include "CommandFolder.h"
#include "TestPaths.h"

namespace {
class DatasetRows : public ::testing::Test {
 protected:
  CommandFolder folder;
  std::string dataset;
  void SetUp() override {
    ASSERT_TRUE(folder.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples/.") + " " +
                             Quote(folder.Path("work"))));
    dataset = ReadAll(folder.Path("work/dataset.csv"));
  }
  // The example with text in place of its first "# Record sets:" line.
  void WithRows(const std::string& rows) {
    std::string text = dataset;
    text.insert(text.find("# Record sets:"), rows);
    WriteAll(folder.Path("work/dataset.csv"), text);
  }
};
}  // namespace

TEST_F(DatasetRows, RowsThatAreNoInstancesAreNamed) {
  // The first row has all 13 fields, so only its ID is wrong. The second is short as well but is
  // named for its ID, which shows that the ID is judged first. The third has a good ID, so its
  // length is the reason given and audit can call it instance 7.
  WithRows("-2;instances/j301_1.sm;0;0;43;1;0;43;1;0;43;1;0\nx2;instances/j301_1.sm;0;0\n7;instances/j301_1.sm;0;0;43\n");
  const std::string named =
      "3 rows left out (no instance rows): line 12 (the ID \"-2\" is no whole number above 0), line 13 (the ID \"x2\" "
      "is no whole number above 0), line 14 (cut short: 5 fields, where an instance row has at least 13)";
  Outcome run = folder.Orvanel("stats dataset.csv");
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Contains(run.out, "Number of instances:\t6\n- " + named + "\n")) << run.out;
  run = folder.Orvanel("export dataset.csv --csv out.csv");
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Contains(run.err, named + "\n")) << run.err;
  run = folder.Orvanel("upload dataset.csv results.csv");
  EXPECT_TRUE(Contains(run.out, "\n " + named + "\n")) << run.out;
  run = folder.Orvanel("audit dataset.csv");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.out, "\nline 12: the ID \"-2\" is no whole number above 0")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\ninstance 7 (line 14): cut short: 5 fields")) << run.out;
}

TEST_F(DatasetRows, SharedIDsRefuseAnUploadBeforeAnyWork) {
  WithRows("3;instances/j301_1.sm;0;0;43;1;0;43;1;0;43;1;0\n");
  const std::string before = ReadAll(folder.Path("work/dataset.csv"));
  Outcome run = folder.Orvanel("upload dataset.csv results.csv");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.out, "gives several instance rows the same ID: ID 3 on lines 8 and 12.\n"
                                "Invalid data found, nothing changed."))
      << run.out;
  EXPECT_FALSE(Contains(run.out, "violat")) << "no schedule was checked against the other row's instance";
  EXPECT_EQ(ReadAll(folder.Path("work/dataset.csv")), before);
  EXPECT_EQ(folder.Orvanel("check dataset.csv results.csv 3").code, 1);
  EXPECT_EQ(ReadAll(folder.Path("work/dataset.csv")), before);
}

TEST_F(DatasetRows, NumbersBeyond32BitsAreRefusedNotClamped) {
  const struct {
    const char* row;
    const char* reason;
  } cases[] = {
      {"99999999999;instances/j301_1.sm;0;0;43;1;0;43;1;0;43;1;0\n",
       "dataset.csv:12: column \"ID\" holds 99999999999, beyond the 32-bit range (at most 2147483647)"},
      {"7;instances/j301_1.sm;0;0;99999999999;1;0;43;1;0;43;1;0\n",
       "dataset.csv:12: column \"LB value\" holds 99999999999, beyond the 32-bit range (at most 2147483647)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    WithRows(c.row);
    const std::string before = ReadAll(folder.Path("work/dataset.csv"));
    for (const char* command : {"stats dataset.csv", "upload dataset.csv results.csv", "generate dataset.csv ."}) {
      Outcome run = folder.Orvanel(command);
      EXPECT_EQ(run.code, 1) << command;
      EXPECT_TRUE(Contains(run.out, std::string(c.reason) + "\n")) << command << ": " << run.out;
      // An ID clamped to the largest 32-bit value would show up as this file name.
      EXPECT_FALSE(Contains(run.out + run.err, "2147483647.rcp")) << command;
    }
    EXPECT_EQ(ReadAll(folder.Path("work/dataset.csv")), before);
    WriteAll(folder.Path("work/dataset.csv"), dataset);
  }
}
