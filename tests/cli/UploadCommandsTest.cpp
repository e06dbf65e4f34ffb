// orvanel upload, check, generate and subset, run as the user runs them on
// copies of the bundled example, from a folder that holds no instance file.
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
class UploadCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-upload-XXXXXX";
    folder = mkdtemp(pattern);
    ASSERT_EQ(std::system(("mkdir " + Quote(folder + "/work") + " " + Quote(folder + "/out") + " && cp -r " +
                           Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " + Quote(folder + "/example"))
                              .c_str()),
              0);
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf " + Quote(folder)).c_str()), 0); }

  Outcome Orvanel(const std::string& arguments) {
    return RunShell(folder, "cd " + Quote(folder + "/work") + " && " + Program() + " " + arguments);
  }
  std::string Path(const std::string& relative) const { return folder + "/" + relative; }
  // The example dataset with one bound changed: sed expression applied.
  void Edit(const std::string& expression) {
    ASSERT_EQ(std::system(("sed -i " + Quote(expression) + " " + Quote(Path("example/dataset.csv"))).c_str()), 0);
  }
  std::string folder;
};
}  // namespace

TEST_F(UploadCommands, UploadTheExampleResultsChangesNothing) {
  const std::string before = ReadAll(Path("example/dataset.csv"));
  Outcome run = Orvanel("upload " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "Nothing changed since there are no new lower bounds, upper bounds nor optimal "
                                "solutions.\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "\nInstances: 6\n")) << run.out;  // the performance report
  EXPECT_EQ(ReadAll(Path("example/dataset.csv")), before);
}

TEST_F(UploadCommands, UploadRecordsANewUpperBound) {
  Edit("s/^2;instances\\/j305_3.sm;0;0;76;1;0;76;1;0;76;1;0;/2;instances\\/j305_3.sm;0;0;76;1;0;100;1;0;0;0;0;/");
  Outcome run = Orvanel("upload " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "\nNew results:\n 1 new upper bounds\n")) << run.out;
  EXPECT_TRUE(Contains(ReadAll(Path("example/dataset.csv")), "\n2;instances/j305_3.sm;0;0;76;1;0;87;2;0;0;0;0;"));
  EXPECT_TRUE(Contains(ReadAll(Path("example/dataset.csv")), "\nID;2\n# Author(s);Orvanel example\n"));
  EXPECT_TRUE(Contains(ReadAll(Path("example/dataset_BKS.csv")), "\n2;heuristic;87;0;0;0;10;"));
}

TEST_F(UploadCommands, AVoidedUploadExitsOneAndChangesNothing) {
  WriteAll(Path("bad.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n1;lower bound;50;0\n");
  const std::string before = ReadAll(Path("example/dataset.csv"));
  Outcome run = Orvanel("upload --psplib " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")));
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.out, "New lower bound invalid in instance 1.\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Invalid data found, nothing changed.\n")) << run.out;
  EXPECT_EQ(ReadAll(Path("example/dataset.csv")), before);
}

TEST_F(UploadCommands, UsageErrors) {
  EXPECT_EQ(Orvanel("upload --psplib --quarx " + Quote(Path("example/dataset.csv")) + " " +
                    Quote(Path("example/results.csv")))
                .code,
            2);
  Outcome run = Orvanel("upload " + Quote(Path("none.csv")) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(Contains(run.err, "cannot read")) << run.err;
  EXPECT_EQ(Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")) + " x").code,
            2);
  EXPECT_EQ(Orvanel("generate " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("nowhere"))).code, 2);
}

TEST_F(UploadCommands, CheckListsTheSolution) {
  Outcome run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")) + " 3");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "job:\tES\tST")) << run.out;
  EXPECT_TRUE(Contains(run.out, "| activities on progress")) << run.out;

  WriteAll(Path("bad.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n1;lower bound;40;0\n"
                            "2;heuristic;80;0;0;0;0;0;0\n");
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")) + " 1");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, "holds no solution of instance 1")) << run.err;
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")) + " 2");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.out, "does not have 32 start times (have 5)")) << run.out;
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")) + " 4");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, "holds no result of instance 4")) << run.err;
}

TEST_F(UploadCommands, GenerateWritesEveryInstance) {
  Outcome run = Orvanel("generate " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("out")) + " --prefix J");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "6 instance files written to")) << run.out;
  for (int id = 1; id <= 6; id++) EXPECT_TRUE(PathExists(Path("out/J" + std::to_string(id) + ".rcp"))) << id;
  // Patterson format: activity count (dummies included) and resources first.
  EXPECT_EQ(ReadAll(Path("out/J1.rcp")).rfind("32 ", 0), 0u) << ReadAll(Path("out/J1.rcp"));
  run = Orvanel("generate " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("out")));
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(PathExists(Path("out/Instance6.rcp")));
}

TEST_F(UploadCommands, SubsetPrintsItsMessage) {
  Outcome run = Orvanel("subset " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("sub.csv")) + " '5;3;5;1-3'");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "\nSet file " + Path("sub.csv") + " created with 4 instances from " + Path("example/dataset.csv") +
                         " set. \nOpen the file and update the necessary data. Keep the ID of instances, to allow\nto "
                         "use the same result file for updating both, the set and the subset.\n");
  run = Orvanel("subset " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("open.csv")) + " open");
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Contains(run.out, "created with 0 instances")) << run.out;
  run = Orvanel("subset " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("none/sub.csv")) + " open");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "\nFile " + Path("none/sub.csv") + " cannot be open.\n");
}

// No output overwrites an input: a subset written over its own dataset
// (however the name is written) is a usage error; an existing subset file
// is replaced only with --force.
TEST_F(UploadCommands, SubsetNeverOverwritesItsDatasetAndReplacesOnlyWithForce) {
  const std::string dataset = Path("example/dataset.csv");
  const std::string before = ReadAll(dataset);
  ASSERT_EQ(std::system(("ln -s " + Quote(dataset) + " " + Quote(Path("link.csv"))).c_str()), 0);
  for (const std::string& same : {dataset, Path("example/../example/dataset.csv"), Path("link.csv")}) {
    SCOPED_TRACE(same);
    for (const char* force : {"", " --force"}) {
      Outcome run = Orvanel("subset " + Quote(dataset) + " " + Quote(same) + " 1-3" + force);
      EXPECT_EQ(run.code, 2) << run.out << run.err;
      EXPECT_TRUE(Contains(run.err, same + " is the dataset " + dataset + " itself")) << run.err;
      EXPECT_EQ(ReadAll(dataset), before);
    }
  }
  WriteAll(Path("sub.csv"), "keep me\n");
  Outcome run = Orvanel("subset " + Quote(dataset) + " " + Quote(Path("sub.csv")) + " 1-3");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, Path("sub.csv") + " exists; use --force to replace it")) << run.err;
  EXPECT_EQ(ReadAll(Path("sub.csv")), "keep me\n");
  run = Orvanel("subset " + Quote(dataset) + " " + Quote(Path("sub.csv")) + " 1-3 --force");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Contains(ReadAll(Path("sub.csv")), "\n3;"));
}
