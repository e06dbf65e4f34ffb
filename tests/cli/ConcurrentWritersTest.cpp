// Two orvanel processes changing one dataset at the same moment lose
// nothing: the dataset lock (DatasetLock.h) makes the second wait, and it
// works on the file as the first saved it.  The two are seen waiting for
// the dataset at once (each holds its lock file open) before either may
// run, so they do overlap.  A writer kept waiting past
// --wait gives up, changes nothing and says so; a lock left by a process
// that died is no obstacle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CommandRun.h"
#include "DatasetLock.h"
#include "Session.h"
#include "TempFolder.h"
#include "TestPaths.h"
#include "TwoWriters.h"
#include "WaitFor.h"

namespace {
#if defined(__SANITIZE_ADDRESS__)
const int kRepetitions = 6;  // each process runs several times slower
#else
const int kRepetitions = 30;
#endif
const int kCopies = 10;  // 60 rows: each upload verifies 60 schedules

class ConcurrentWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    instances = std::string(ORVANEL_SOURCE_DIR) + "/examples/instances";
    WriteAll(Path("upper.csv"), two_writers::UpperBounds(kCopies));
    WriteAll(Path("lower.csv"), two_writers::LowerBounds(kCopies));
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }
  // A fresh dataset named name (its best-known-solutions file removed).
  void Fresh(const std::string& name) {
    WriteAll(Path(name + ".csv"), two_writers::Dataset(instances, kCopies));
    std::remove(Path(name + "_BKS.csv").c_str());
  }
  Outcome Orvanel(const std::string& arguments) { return RunShell(folder, Program() + " " + arguments); }
  std::string Upload(const std::string& dataset, const std::string& results) {
    return Program() + " upload " + Quote(Path(dataset)) + " " + Quote(Path(results));
  }

  TempFolder temp{"cli-writers"};
  const std::string folder = temp.path;
  std::string instances;
};
}  // namespace

TEST_F(ConcurrentWriters, TwoUploadsAtOnceHoldEveryBoundOfBoth) {
  // The references: the two uploads one after the other, in either order.
  struct TOrder {
    std::string dataset, bks;
  } orders[2];
  const char* first[2] = {"upper.csv", "lower.csv"};
  const char* second[2] = {"lower.csv", "upper.csv"};
  for (int o = 0; o < 2; o++) {
    Fresh("sequential");
    ASSERT_EQ(RunShell(folder, Upload("sequential.csv", first[o])).code, 0);
    ASSERT_EQ(RunShell(folder, Upload("sequential.csv", second[o])).code, 0);
    orders[o] = {ReadAll(Path("sequential.csv")), ReadAll(Path("sequential_BKS.csv"))};
  }
  ASSERT_NE(orders[0].dataset, orders[1].dataset) << "the reference numbers tell the orders apart";
  // Every schedule is in the best-known-solutions file, and every bound of
  // both files in the dataset.
  for (int i = 0; i < 6 * kCopies; i++) {
    const two_writers::TInstance& instance = two_writers::kInstances[i % 6];
    const std::string id = std::to_string(i + 1);
    EXPECT_TRUE(Contains(orders[0].bks, "\n" + id + ";heuristic;" + std::to_string(instance.makespan) + ";5;" +
                                            instance.schedule + "\n"));
    EXPECT_TRUE(Contains(orders[0].dataset, "\n" + id + ";" + instances + "/" + instance.file + ";0;0;" +
                                                std::to_string(instance.optimum) + ";2;7;" +
                                                std::to_string(instance.makespan) + ";1;5;"));
  }

  int orderSeen[2] = {0, 0};
  for (int repetition = 0; repetition < kRepetitions; repetition++) {
    SCOPED_TRACE(repetition);
    Fresh("together");
    for (const char* name : {"a.code", "b.code"}) std::remove(Path(name).c_str());
    {
      // Both started while this process holds the dataset: both wait for
      // it at once, then run one after the other.  Each exit code is kept.
      TSession holder;
      TDatasetLock lock(holder, Path("together.csv"), TLockMode::kExclusive, nullptr);
      ASSERT_TRUE(lock.Granted());
      const std::string start = "(" + Upload("together.csv", "upper.csv") + " >" + Quote(Path("a.out")) +
                                "; echo $? >" + Quote(Path("a.code")) + ") & (" + Upload("together.csv", "lower.csv") +
                                " >" + Quote(Path("b.out")) + "; echo $? >" + Quote(Path("b.code")) + ") &";
      ASSERT_EQ(std::system(("bash -c " + Quote(start) + " </dev/null 2>/dev/null").c_str()), 0);
      const std::string lockFile = DatasetLockName(Path("together.csv"));
      ASSERT_TRUE(WaitUntil([&] { return OtherProcessesWithOpen(lockFile) >= 2; }))
          << "the two uploads were not seen waiting for the dataset at once";
    }
    ASSERT_TRUE(WaitUntil([&] { return PathExists(Path("a.code")) && PathExists(Path("b.code")) &&
                                       !ReadAll(Path("a.code")).empty() && !ReadAll(Path("b.code")).empty(); }))
        << "the uploads did not end";
    ASSERT_EQ(ReadAll(Path("a.code")) + ReadAll(Path("b.code")), "0\n0\n")
        << ReadAll(Path("a.out")) << ReadAll(Path("b.out"));
    EXPECT_TRUE(Contains(ReadAll(Path("a.out")), "\nResults saved in "));
    EXPECT_TRUE(Contains(ReadAll(Path("b.out")), "\nResults saved in "));
    const std::string dataset = ReadAll(Path("together.csv"));
    const std::string bks = ReadAll(Path("together_BKS.csv"));
    const int order = dataset == orders[0].dataset ? 0 : dataset == orders[1].dataset ? 1 : -1;
    ASSERT_GE(order, 0) << "the dataset is neither upload after the other:\n" << dataset;
    EXPECT_EQ(bks, orders[order].bks);
    orderSeen[order]++;
  }
  std::printf("upper bounds first %d times, lower bounds first %d times\n", orderSeen[0], orderSeen[1]);
}

TEST_F(ConcurrentWriters, AWriterKeptWaitingPastItsLimitChangesNothingAndSaysSo) {
  Fresh("held");
  const std::string before = ReadAll(Path("held.csv"));
  TSession holder;
  {
    TDatasetLock lock(holder, Path("held.csv"), TLockMode::kExclusive, nullptr);
    ASSERT_TRUE(lock.Granted());
    const std::string process = "is in use by process " + std::to_string(getpid());
    Outcome run = Orvanel("upload --wait 1 " + Quote(Path("held.csv")) + " " + Quote(Path("upper.csv")));
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "\nThe dataset " + Path("held.csv") + " " + process)) << run.out;
    EXPECT_TRUE(Contains(run.out, ": gave up after waiting 1 seconds; nothing changed.\n")) << run.out;
    EXPECT_FALSE(Contains(run.out, "Results saved")) << run.out;
    const std::string held = Quote(Path("held.csv"));
    for (const std::string& command : {"reset --wait 0 " + held, "open --wait 0 " + held,
                                       "check --wait 0 " + held + " " + Quote(Path("upper.csv")) + " 1"}) {
      SCOPED_TRACE(command);
      run = Orvanel(command);
      EXPECT_EQ(run.code, 1) << run.out << run.err;
      EXPECT_TRUE(Contains(run.out, process)) << run.out;
      EXPECT_TRUE(Contains(run.out, "; nothing changed.")) << run.out;
    }
    // A reader waits for a writer too.
    run = Orvanel("stats --wait 0 " + Quote(Path("held.csv")));
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(Contains(run.out, ": gave up after waiting 0 seconds; it was not read.")) << run.out;
    EXPECT_FALSE(Contains(run.out, "Set statistics")) << run.out;
  }
  EXPECT_EQ(ReadAll(Path("held.csv")), before);
  EXPECT_FALSE(PathExists(Path("held_BKS.csv")));

  // Readers share: the statistics run while another reader holds the lock.
  {
    TDatasetLock reader(holder, Path("held.csv"), TLockMode::kShared, nullptr);
    ASSERT_TRUE(reader.Granted());
    Outcome run = Orvanel("stats --wait 0 " + Quote(Path("held.csv")));
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "Set statistics:")) << run.out;
  }
  // Released, the upload runs.
  EXPECT_EQ(Orvanel("upload --wait 0 " + Quote(Path("held.csv")) + " " + Quote(Path("upper.csv"))).code, 0);
}

TEST_F(ConcurrentWriters, ALockLeftByAProcessThatDiedIsNoObstacle) {
  Fresh("stale");
  const std::string lock = DatasetLockName(Path("stale.csv"));
  EXPECT_EQ(lock, Path("stale.csv.lock"));
  // A shell takes the lock and is killed holding it: the lock file stays.
  RunShell(folder, "exec 9>>" + Quote(lock) + "; flock 9; kill -9 $BASHPID");
  ASSERT_TRUE(PathExists(lock));
  Outcome run = Orvanel("upload --wait 0 " + Quote(Path("stale.csv")) + " " + Quote(Path("lower.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "\nResults saved in ")) << run.out;
}

TEST_F(ConcurrentWriters, AnUploadAndAWithdrawalAtOnceLoseNothing) {
  // The upper bounds recorded, then their reference taken back while the
  // lower bounds are uploaded: in either order the end is the same, but
  // for the minute the withdrawal was written.
  auto state = [&](const std::string& name) {
    std::string dataset = ReadAll(Path(name + ".csv"));
    const std::size_t at = dataset.find("\n# Withdrawn;");
    if (at != std::string::npos) dataset.replace(at, dataset.find(';', at + 14) - at, "\n# Withdrawn;<when>");
    return dataset + "|" + ReadAll(Path(name + "_BKS.csv")) + "|" + ReadAll(Path(name + ".history.csv"));
  };
  const std::string withdraw = " withdraw --reason copied ";
  Fresh("sequential");
  std::remove(Path("sequential.history.csv").c_str());
  ASSERT_EQ(RunShell(folder, Upload("sequential.csv", "upper.csv")).code, 0);
  ASSERT_EQ(RunShell(folder, Program() + withdraw + Quote(Path("sequential.csv")) + " 1").code, 0);
  ASSERT_EQ(RunShell(folder, Upload("sequential.csv", "lower.csv")).code, 0);
  const std::string expected = state("sequential");
  ASSERT_TRUE(Contains(expected, "\nID;2\n# Author(s);lower\n")) << expected;
  for (int repetition = 0; repetition < kRepetitions / 3; repetition++) {
    SCOPED_TRACE(repetition);
    Fresh("together");
    std::remove(Path("together.history.csv").c_str());
    ASSERT_EQ(RunShell(folder, Upload("together.csv", "upper.csv")).code, 0);
    for (const char* name : {"a.code", "b.code"}) std::remove(Path(name).c_str());
    {
      TSession holder;
      TDatasetLock lock(holder, Path("together.csv"), TLockMode::kExclusive, nullptr);
      ASSERT_TRUE(lock.Granted());
      const std::string start = "(" + Program() + withdraw + Quote(Path("together.csv")) + " 1 >" +
                                Quote(Path("a.out")) + "; echo $? >" + Quote(Path("a.code")) + ") & (" +
                                Upload("together.csv", "lower.csv") + " >" + Quote(Path("b.out")) + "; echo $? >" +
                                Quote(Path("b.code")) + ") &";
      ASSERT_EQ(std::system(("bash -c " + Quote(start) + " </dev/null 2>/dev/null").c_str()), 0);
      const std::string lockFile = DatasetLockName(Path("together.csv"));
      ASSERT_TRUE(WaitUntil([&] { return OtherProcessesWithOpen(lockFile) >= 2; }))
          << "the withdrawal and the upload were not seen waiting for the dataset at once";
    }
    ASSERT_TRUE(WaitUntil([&] { return PathExists(Path("a.code")) && PathExists(Path("b.code")) &&
                                       !ReadAll(Path("a.code")).empty() && !ReadAll(Path("b.code")).empty(); }))
        << "the two did not end";
    ASSERT_EQ(ReadAll(Path("a.code")) + ReadAll(Path("b.code")), "0\n0\n")
        << ReadAll(Path("a.out")) << ReadAll(Path("b.out"));
    EXPECT_EQ(state("together"), expected);
  }
}

TEST_F(ConcurrentWriters, WaitIsAnOptionOfEveryDatasetCommand) {
  for (const char* command :
       {"open", "reset", "upload", "check", "generate", "subset", "stats", "table", "withdraw", "history",
        "rebuild-history"}) {
    Outcome run = Orvanel(std::string(command) + " --help");
    EXPECT_TRUE(Contains(run.out, "--wait")) << command;
  }
  Fresh("usage");
  EXPECT_EQ(Orvanel("upload --wait -1 " + Quote(Path("usage.csv")) + " " + Quote(Path("upper.csv"))).code, 2);
}
