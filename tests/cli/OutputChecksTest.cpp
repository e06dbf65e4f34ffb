// What the command line refuses before it does any work: option values
// that are no usable value (an empty file name, a number of seconds that
// is "nan" or negative, an instance ID below 1) are usage errors that
// write nothing, not even a lock file; an output that cannot be written
// stops a command before it saves anything or spends hours; a device
// that refuses the text is a failure, not "written".
#include <gtest/gtest.h>

#include <string>

#include "CommandFolder.h"
#include "TestPaths.h"

namespace {
class OutputChecks : public ::testing::Test {
 protected:
  CommandFolder folder;
  void SetUp() override {
    ASSERT_TRUE(folder.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples/.") + " " +
                             Quote(folder.Path("work"))));
  }
  std::string Listing() const {
    Outcome run = RunShell(folder.Path("work"), "cd " + Quote(folder.Path("work")) + " && ls -AR | sort");
    return run.out;
  }
};
}  // namespace

TEST_F(OutputChecks, UnusableValuesAreUsageErrorsThatWriteNothing) {
  const struct {
    const char* arguments;
    const char* reason;
  } cases[] = {
      {"check dataset.csv results.csv -1", "ID: \"-1\" is no instance ID"},
      {"check dataset.csv results.csv 0", "ID: \"0\" is no instance ID"},
      {"check dataset.csv results.csv 1 --svg ''", "--svg: an empty file name"},
      {"subset dataset.csv '' 1-2", "SUBSET: an empty file name"},
      {"export dataset.csv --csv ''", "--csv: an empty file name"},
      {"export dataset.csv --json ''", "--json: an empty file name"},
      {"bound dataset.csv -o ''", "--output: an empty file name"},
      {"convert instances/j301_1.sm '' --to patterson", "OUT: an empty file name"},
      {"stats dataset.csv --wait nan", "--wait: \"nan\" is not a number of seconds"},
      {"upload dataset.csv results.csv --wait -1", "--wait: \"-1\" is not a number of seconds"},
      {"bound dataset.csv -o b.csv --time-limit inf", "--time-limit: \"inf\" is not a number of seconds"},
      {"info instances/j301_1.sm --bound-type 9 --time-limit nan", "--time-limit: \"nan\" is not a number of seconds"},
  };
  const std::string dataset = ReadAll(folder.Path("work/dataset.csv"));
  const std::string before = Listing();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome run = folder.Orvanel(c.arguments);
    EXPECT_EQ(run.code, 2) << run.out << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Listing(), before);
  }
  EXPECT_EQ(ReadAll(folder.Path("work/dataset.csv")), dataset);
}

TEST_F(OutputChecks, AnOutputThatCannotBeWrittenStopsTheCommandFirst) {
  // Without bounds the check of instance 2 records its upper bound.
  ASSERT_EQ(folder.Orvanel("reset dataset.csv").code, 0);
  ASSERT_TRUE(folder.Shell("cp " + Quote(folder.Path("work/dataset.csv")) + " " + Quote(folder.Path("reset.csv"))));
  const std::string reset = ReadAll(folder.Path("reset.csv"));

  Outcome run = folder.Orvanel("check dataset.csv results.csv 2 --svg missing/two.svg");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "missing/two.svg cannot be written: No such file or directory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadAll(folder.Path("work/dataset.csv")), reset) << "the check saved the dataset";

  run = folder.Orvanel("bound dataset.csv -o missing/bounds.csv --time-limit 100");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "missing/bounds.csv cannot be written: No such file or directory\n");
  EXPECT_EQ(run.out, "") << "nothing bounded before the output was found missing";

  run = folder.Orvanel("import-table dataset.csv results.csv -o missing/table.csv --columns file,lb");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, "missing/table.csv cannot be written: No such file or directory")) << run.err;

  // The same check with an output it can write does record the bound.
  run = folder.Orvanel("check dataset.csv results.csv 2 --svg two.svg");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(ReadAll(folder.Path("work/dataset.csv")), reset);
}

TEST_F(OutputChecks, ADeviceThatRefusesTheTextIsAFailure) {
  Outcome run = folder.Orvanel("export dataset.csv --json /dev/full");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "/dev/full cannot be written: No space left on device\n");
  run = RunShell(folder.Path("work"), "cd " + Quote(folder.Path("work")) + " && " + Program() +
                                          " export dataset.csv >/dev/full");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "standard output cannot be written\n");
  // Standard output given by name is written in place, not replaced.
  run = folder.Orvanel("export dataset.csv --csv /dev/stdout");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "ID,File,")) << run.out;
}
