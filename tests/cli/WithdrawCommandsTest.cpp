// orvanel withdraw, history, rebuild-history and export --json on copies of
// the bundled example, run as the user runs them: the exit codes, the
// listing of an instance's bounds, a dry run that writes nothing, and a
// dataset whose older record set has no history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CommandRun.h"
#include "TestPaths.h"

namespace {
// Exercises the commands that deal with the origin of a bound: listing it, withdrawing a record
// set, exporting it and rebuilding a lost history. SetUp weakens instance 2 of the copied example
// and uploads the example results, so every test starts with an upper bound of 87 from record set
// 2 that has a history, beside an older record set 1 that has none. The tests then read the
// dataset, its BKS file and its history file to see what a command changed. Commands run in an
// otherwise unused "work" folder, with absolute paths to the data.
class WithdrawCommands : public ::testing::Test {
 protected:
  // A failed step here ends the preparation and skips the test body, because the tests rely on
  // record set 2 being there.
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-withdraw-XXXXXX";
    folder = mkdtemp(pattern);
    ASSERT_EQ(std::system(("mkdir " + Quote(folder + "/work") + " && cp -r " +
                           Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " + Quote(folder + "/example"))
                              .c_str()),
              0);
    // Instance 2 without its optimum: the example results improve its
    // upper bound under reference 2.
    ASSERT_EQ(std::system(("sed -i " +
                           Quote("s/^2;instances\\/j305_3.sm;0;0;76;1;0;76;1;0;76;1;0;/"
                                 "2;instances\\/j305_3.sm;0;0;76;1;0;100;1;0;0;0;0;/") +
                           " " + Quote(Dataset()))
                              .c_str()),
              0);
    // Has to follow the sed edit: against the original upper bound of 76, the 87 in the results
    // would not be recorded. The upload also writes the BKS and history files that the tests read.
    const Outcome upload = Orvanel("upload " + Quote(Dataset()) + " " + Quote(Path("example/results.csv")));
    ASSERT_EQ(upload.code, 0) << upload.out << upload.err;
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf " + Quote(folder)).c_str()), 0); }

  Outcome Orvanel(const std::string& arguments) {
    return RunShell(folder, "cd " + Quote(folder + "/work") + " && " + Program() + " " + arguments);
  }
  std::string Path(const std::string& relative) const { return folder + "/" + relative; }
  std::string Dataset() const { return Path("example/dataset.csv"); }
  // Joins the three files that belong to a dataset, so that one comparison shows whether any of
  // them changed.
  std::string Files() const {
    return ReadAll(Dataset()) + "|" + ReadAll(Path("example/dataset_BKS.csv")) + "|" +
           ReadAll(Path("example/dataset.history.csv"));
  }
  std::string folder;
};
}  // namespace

TEST_F(WithdrawCommands, HistoryListsTheBoundsOfAnInstance) {
  const Outcome text = Orvanel("history " + Quote(Dataset()) + " 2");
  EXPECT_EQ(text.code, 0) << text.err;
  // "verified" is the mark given by the upload; after a rebuild from the results file the same row
  // reads "unverified".
  EXPECT_TRUE(Contains(text.out, "reference 2  heuristic 87  time 0  verified  | Orvanel example | Serial schedule"))
      << text.out;
  EXPECT_TRUE(Contains(text.out, "<- stands as upper bound")) << text.out;
  EXPECT_TRUE(Contains(text.out, "now: lower bound 76 (reference 1, time 0); upper bound 87 (reference 2, time 0)"))
      << text.out;
  // Record set 1 came with the example and was not uploaded here, so nothing is known about the
  // values it replaced.
  EXPECT_TRUE(Contains(text.out, "record sets without history (no earlier value recorded): 1")) << text.out;
  // The file name, as in a results file, and JSON.
  const Outcome json = Orvanel("history " + Quote(Dataset()) + " instances/j305_3.sm --json");
  EXPECT_EQ(json.code, 0) << json.err;
  // The instance was asked for by file name, but the answer carries its number 2.
  EXPECT_TRUE(Contains(json.out, "\"instance\": 2,")) << json.out;
  EXPECT_TRUE(Contains(json.out, "\"value\": 87, \"time\": 0, \"check\": \"verified\", \"withdrawn\": false"))
      << json.out;
  EXPECT_TRUE(Contains(json.out, "\"stands_as\": [\"upper bound\"]")) << json.out;
  EXPECT_TRUE(Contains(json.out, "\"record_sets_without_history\": [1]")) << json.out;
  // 9 is a well-formed number that names no instance of the set, hence 1; leaving the argument out
  // is a usage error, hence 2.
  EXPECT_EQ(Orvanel("history " + Quote(Dataset()) + " 9").code, 1);
  EXPECT_EQ(Orvanel("history " + Quote(Dataset())).code, 2);
}

TEST_F(WithdrawCommands, WithdrawExitCodesAndDryRun) {
  const std::string before = Files();
  // One row holds the arguments after the dataset, the expected exit code and a piece of the
  // message. The message is searched in both streams together, so a row need not say which one
  // carries it.
  struct TCase {
    std::string arguments;
    int code;
    const char* says;
  };
  // The cases share one folder and run in order, which works only because none of them may write.
  // Reference 9 is a valid number without a record set and gives 1; a missing reason or a
  // reference that is no number gives 2.
  const TCase cases[] = {
      {"2 --reason wrong --dry-run", 0, "Reference 2 withdrawn (dry run, nothing written): 1 instances changed"},
      {"9 --reason wrong", 1, "Reference 9 is not a record set"},
      {"2", 2, "--reason"},
      {"x --reason wrong", 2, "REF"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = Orvanel("withdraw " + Quote(Dataset()) + " " + c.arguments);
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out + run.err, c.says)) << run.out << run.err;
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(WithdrawCommands, WithdrawWithoutEarlierHistoryFallsBackAndSaysSo) {
  const Outcome run = Orvanel("withdraw " + Quote(Dataset()) + " 2 --reason 'schedules copied'");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  // The upper bound of 100 that stood before the upload is recorded nowhere, so it cannot come
  // back. The value falls to 176 with "Sum PT" in the place of a reference number.
  EXPECT_TRUE(Contains(run.out, "instance 2: upper bound 87 (2) -> 176 (Sum PT)")) << run.out;
  EXPECT_TRUE(Contains(run.out, "no earlier value recorded")) << run.out;
  EXPECT_TRUE(Contains(ReadAll(Dataset()), "\n2;instances/j305_3.sm;0;0;76;1;0;176;Sum PT;0;0;0;0;"))
      << ReadAll(Dataset());
  EXPECT_TRUE(Contains(ReadAll(Dataset()), "\n# Withdrawn;")) << ReadAll(Dataset());
  // The schedule has to leave the BKS file along with its bound, or the file would hold a solution
  // that the dataset no longer records.
  EXPECT_FALSE(Contains(ReadAll(Path("example/dataset_BKS.csv")), "\n2;heuristic;87;"));
  // The withdrawn row stays listed with its mark, but it no longer stands as a bound.
  const Outcome listed = Orvanel("history " + Quote(Dataset()) + " 2");
  EXPECT_TRUE(Contains(listed.out, "| WITHDRAWN ")) << listed.out;
  EXPECT_FALSE(Contains(listed.out, "stands as")) << listed.out;
  // Depends on the withdrawal above having been written; a second one is refused with 1, not
  // silently accepted.
  const Outcome again = Orvanel("withdraw " + Quote(Dataset()) + " 2 --reason again");
  EXPECT_EQ(again.code, 1) << again.out;
  EXPECT_TRUE(Contains(again.out, "was withdrawn already")) << again.out;
  const Outcome json = Orvanel("export " + Quote(Dataset()));
  EXPECT_EQ(json.code, 0) << json.err;
  // The export keeps the withdrawn result in the history and flags it, so a reader of the JSON can
  // tell it from a valid one.
  EXPECT_TRUE(Contains(json.out,
                       "\"history\": [{\"reference\": 2, \"type\": \"heuristic\", \"value\": 87, \"time\": "
                       "0, \"check\": \"verified\", \"withdrawn\": true}]"))
      << json.out;
}

TEST_F(WithdrawCommands, RebuildHistoryFromTheKeptResultsFile) {
  // The history lost: the results file of reference 2 brings it back, and
  // the dataset is not changed.
  ASSERT_EQ(std::remove(Path("example/dataset.history.csv").c_str()), 0);
  // Read after the history file is gone and before the rebuild, so the comparison below covers
  // exactly what rebuild-history does.
  const std::string dataset = ReadAll(Dataset());
  const Outcome run = Orvanel("rebuild-history " + Quote(Dataset()) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  // The results file is matched to record set 2 without the command line naming a reference.
  EXPECT_TRUE(Contains(run.out, "results.csv: reference 2, 7 rows")) << run.out;
  EXPECT_EQ(ReadAll(Dataset()), dataset);
  const Outcome listed = Orvanel("history " + Quote(Dataset()) + " 2");
  // Value, time and reference return, but the check mark does not: the row is "unverified" where
  // the upload had made it "verified".
  EXPECT_TRUE(Contains(listed.out, "reference 2  heuristic 87  time 0  unverified")) << listed.out;
  // The dataset still records 87 under reference 2, so the rebuilt row is again recognised as the
  // standing upper bound.
  EXPECT_TRUE(Contains(listed.out, "<- stands as upper bound")) << listed.out;
}
