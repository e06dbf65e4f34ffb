// The dataset lock, the writers' use of the file as it is when they hold
// it, and the instance-file caches that notice a file saved again.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DatasetFile.h"
#include "DatasetLock.h"
#include "DatasetReset.h"
#include "FakeHost.h"
#include "FileText.h"
#include "InstanceTestSupport.h"
#include "Upload.h"
#include "WaitFor.h"
#include "rcpsp/CRCPSP.h"

namespace {
// Two sessions in one process stand in for two processes. `other` takes a lock or saves first, and
// `session`, or a waiter with its own host, then tries the same dataset. The lock tests check who
// is admitted, how long a refused caller waits and what it is told. The later tests go through the
// writers `UploadResults` and `InitiateLBUB`, which must leave the files alone when refused and
// otherwise work on the file as it stands, not on the table handed to them. The last test loads an
// instance repeatedly through `LoadInstance` while the files under its caches change.
class DatasetLock : public ::testing::Test {
 protected:
  // Declared before `here`, which `TearDown` resets while this folder still exists.
  ScratchFolder scratch;
  std::unique_ptr<WorkingFolder> here;
  FakeHost host;
  // Holds a pointer to `host`, so `host` has to stay declared above it: built first, destroyed
  // last.
  TSession session{&host};
  // Another process, as far as the lock can tell: a session of its own.
  TSession other;

  void SetUp() override {
    CopyFixtures(scratch.path, "upload");
    here.reset(new WorkingFolder(scratch.path));
    // Keeps the refused attempts short. The refusal text quotes this figure, so the "0.2 seconds"
    // expected below has to change with it.
    session.lockWaitSeconds = 0.2;
  }
  void TearDown() override { here.reset(); }
  std::string File(const std::string& name) const { return scratch / name; }
  // Puts "|" after each text, so comparing with one message plus "|" also fails when a second box
  // was shown. No boxes give an empty string.
  std::string Boxes() const {
    std::string all;
    for (const FakeHost::Box& box : host.boxes) all += box.text + "|";
    return all;
  }
  // A results file of the upload fixtures' header and rows.
  std::string Results(const std::string& name, const std::string& rows) {
    // The name is relative to the scratch folder, and an existing file of that name is replaced.
    // The path returned is the full one.
    WriteText(File(name), ReadText(File("results-header.csv")) + rows);
    return File(name);
  }
  // Both sessions live in this process, so the holder that a refusal names is this process's own
  // id.
  std::string Held() const { return "is in use by process " + std::to_string(getpid()); }
};

// Field by field.
bool SameTable(const TCSVTable& a, const TCSVTable& b) {
  if (a.count != b.count) return false;
  for (int r = 0; r < a.count; r++) {
    // Rows may differ in length. Comparing the field counts first keeps the loop below from
    // reading a field that one of the tables lacks.
    if (CSVFieldCount(a, r) != CSVFieldCount(b, r)) return false;
    for (int k = 0; k < CSVFieldCount(a, r); k++)
      if (std::strcmp(CSVField(a, r, k), CSVField(b, r, k)) != 0) return false;
  }
  return true;
}

// A host that tells another thread when the lock is seen waiting.
struct WaitingHost : FakeHost {
  // Atomic because the thread that waits for the lock sets it while the releasing thread polls it.
  std::atomic<bool> waiting{false};
  void BusyValue(int value, const std::string& message) override {
    // The base class records the value first, so the message is already stored when the flag goes
    // up.
    FakeHost::BusyValue(value, message);
    waiting = true;
  }
};
}  // namespace

TEST_F(DatasetLock, ReadersShareWritersExcludeAndTheRefusalNamesDatasetAndHolder) {
  const std::string dataset = File("four.csv");
  struct TCase {
    TLockMode held, wanted;
    bool granted;
  } cases[] = {
      {TLockMode::kShared, TLockMode::kShared, true},
      {TLockMode::kShared, TLockMode::kExclusive, false},
      {TLockMode::kExclusive, TLockMode::kShared, false},
      {TLockMode::kExclusive, TLockMode::kExclusive, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.held) * 2 + static_cast<int>(c.wanted));
    // The host outlives the passes of the loop. Without clearing it, the checks for no box or for
    // exactly one would count what earlier rows left.
    host.boxes.clear();
    host.records.clear();
    host.values.clear();
    // Lives until the end of this pass, so the next row starts with the dataset free. The null
    // operation name keeps the holder itself from reporting.
    TDatasetLock holder(other, dataset, c.held, nullptr);
    ASSERT_TRUE(holder.Granted());
    session.OpenBusyDialog();  // shows the wait
    TDatasetLock lock(session, dataset, c.wanted, "Operation");
    EXPECT_EQ(lock.Granted(), c.granted);
    if (c.granted) {
      session.CloseBusyDialog();
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_TRUE(host.values.empty()) << "no wait";
      continue;
    }
    // It waited its limit, saying for whom, before it gave up.
    ASSERT_FALSE(host.values.empty());
    // `rfind` with position 0 can match only at the start, which makes this a prefix test. The
    // process id and what follows it are left open.
    EXPECT_EQ(host.values.front().second.rfind("Waiting for " + dataset + ": in use by process ", 0), 0u);
    // The ending follows what was asked for, not what is held: a refused writer is told that
    // nothing changed, a refused reader that the file was not read.
    const std::string ending = c.wanted == TLockMode::kExclusive ? "nothing changed." : "it was not read.";
    EXPECT_EQ(lock.Refusal().find("\nThe dataset " + dataset + " " + Held()), 0u) << lock.Refusal();
    EXPECT_NE(lock.Refusal().find(": gave up after waiting 0.2 seconds; " + ending), std::string::npos)
        << lock.Refusal();
    // One box and one record per refusal, however many times the lock was tried during the wait.
    // They appear because this lock was given an operation name.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, lock.Refusal());
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_EQ(host.records[0].function, "Operation");
  }
  // Released, a writer has it at once.
  TDatasetLock writer(session, dataset, TLockMode::kExclusive, "Operation");
  EXPECT_TRUE(writer.Granted());
}

TEST_F(DatasetLock, AWriterWaitsForTheHolderAndSaysForWhomWhileItWaits) {
  const std::string dataset = File("four.csv");
  WaitingHost waitingHost;
  TSession waiter{&waitingHost};
  // An upper limit, not the time the test takes: the wait ends soon after the holder lets go. It
  // is long so that a slow machine does not run into it.
  waiter.lockWaitSeconds = 20;
  waiter.OpenBusyDialog();
  // On the heap so that the other thread can end the lock at a moment it chooses, by resetting the
  // pointer.
  std::unique_ptr<TDatasetLock> holder(new TDatasetLock(other, dataset, TLockMode::kExclusive, nullptr));
  ASSERT_TRUE(holder->Granted());
  // The holder lets go once the writer is seen waiting (it says so through
  // the busy dialog), not after a guessed time.
  std::atomic<bool> released{false};
  std::thread release([&] {
    WaitUntil([&] { return waitingHost.waiting.load(); });
    // Set before the lock is let go. In the other order the writer could be granted and read the
    // flag while it is still false, and the test would fail now and then.
    released = true;
    holder.reset();
  });
  TDatasetLock lock(waiter, dataset, TLockMode::kExclusive, "Operation");
  // Read as soon as the constructor returns. After the join the flag would be true even if the
  // writer had been let in beside the holder.
  const bool releasedBeforeGranted = released.load();
  // Joined before any assertion that can leave the test early, because destroying a thread that is
  // still joinable ends the whole program.
  release.join();
  EXPECT_TRUE(lock.Granted()) << "within its limit of 20 s";
  EXPECT_TRUE(releasedBeforeGranted) << "it waited for the holder";
  const std::vector<std::pair<int, std::string>>& values = waitingHost.values;
  ASSERT_FALSE(values.empty());
  // Stops at the opening parenthesis, since the command line after it depends on how the tests
  // were started.
  const std::string waiting = "Waiting for " + dataset + ": in use by process " + std::to_string(getpid()) + " (";
  EXPECT_EQ(values.front().second.substr(0, waiting.size()), waiting) << "the holder and its command line";
}

TEST_F(DatasetLock, EveryNameOfADatasetLeadsToOneLockFile) {
  std::filesystem::create_directory(File("links"));
  std::filesystem::create_symlink(File("four.csv"), File("links/alias.csv"));
  // The lock belongs to the file a name resolves to, so the symlink gives four.csv.lock beside the
  // target and not links/alias.csv.lock. With two lock files, two writers could each hold one and
  // save over the other.
  const std::string lock = File("four.csv") + ".lock";
  EXPECT_EQ(DatasetLockName(File("four.csv")), lock);
  EXPECT_EQ(DatasetLockName("four.csv"), lock);  // relative to the working folder
  EXPECT_EQ(DatasetLockName(File("sub/../four.csv")), lock);
  EXPECT_EQ(DatasetLockName(File("links/alias.csv")), lock);
  EXPECT_EQ(DatasetLockName(File("sub/../new.csv")), File("new.csv.lock")) << "a dataset not there yet";
  // Takes real locks under two of the names, to show that the names meet in the lock as well as in
  // the text of `DatasetLockName`.
  TDatasetLock holder(other, File("links/alias.csv"), TLockMode::kExclusive, nullptr);
  TDatasetLock lock2(session, "./four.csv", TLockMode::kExclusive, nullptr);
  EXPECT_FALSE(lock2.Granted());
  EXPECT_TRUE(host.boxes.empty()) << "no operation name: the caller reports";
}

TEST_F(DatasetLock, ALockFileLeftByAProcessThatDiedIsNoObstacle) {
  // Worked out before the fork, so that the child has little more to do than open the file and
  // lock it.
  const std::string lock = DatasetLockName(File("four.csv"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int descriptor = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    // SIGKILL runs no destructors or exit handlers, so the lock file stays behind. `_exit` is
    // reached only if opening or locking failed, and the parent then sees a normal exit instead of
    // a signal.
    if (descriptor >= 0 && flock(descriptor, LOCK_EX) == 0) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  // Once the child is reaped its descriptors are closed, and the kernel has dropped the `flock`
  // with them.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child died holding the lock";
  ASSERT_TRUE(PathExists(lock));
  // No time to wait: the leftover file must not hold up even the first try.
  session.lockWaitSeconds = 0;
  TDatasetLock writer(session, File("four.csv"), TLockMode::kExclusive, "Operation");
  EXPECT_TRUE(writer.Granted());
}

TEST_F(DatasetLock, WritersKeptWaitingChangeNothing) {
  const std::string dataset = File("four.csv");
  const std::string before = ReadText(dataset);
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, dataset, ";"));
  // Bounds for instances 2 and 1, so an upload that went ahead would have something to write.
  const std::string results = Results("r.csv", "2;heuristic;5;0;0;0;1;3;5\n1;lower bound;6;0\n");
  // A reader's lock is enough to keep out both writers, and it is held to the end of the test.
  TDatasetLock holder(other, dataset, TLockMode::kShared, nullptr);

  TUploadOutcome outcome;
  EXPECT_FALSE(UploadResults(session, dataset, results, true, kUploadAll, true, true, &table, nullptr, &outcome));
  EXPECT_TRUE(outcome.datasetBusy);
  EXPECT_NE(outcome.message.find(Held()), std::string::npos) << outcome.message;
  EXPECT_EQ(Boxes(), outcome.message + "|");
  EXPECT_EQ(host.records.back().function, "UploadResults");

  TResetOutcome reset = InitiateLBUB(session, dataset, false, 0, 1, &table);
  EXPECT_TRUE(reset.datasetBusy);
  reset = InitiateLBUB(session, dataset, true);
  EXPECT_TRUE(reset.datasetBusy);
  EXPECT_NE(reset.message.find("; nothing changed."), std::string::npos) << reset.message;
  EXPECT_EQ(host.records.back().function, "InitiateLBUB");

  EXPECT_EQ(ReadText(dataset), before);
  EXPECT_FALSE(PathExists(File("four_BKS.csv")));
  EXPECT_FALSE(PathExists(File("four_r_LB.txt")));
  // The file is unchanged, so a fresh load gives what `table` held at the start. Equal tables mean
  // the refused writers left the caller's copy alone too.
  TCSVTable again;
  ASSERT_TRUE(LoadCSVPath(session, again, dataset, ";"));
  EXPECT_TRUE(SameTable(table, again)) << "the caller's table as it was";
}

TEST_F(DatasetLock, AnUploadWithAStaleTableKeepsWhatAnotherProcessSavedMeanwhile) {
  const std::string dataset = File("four.csv");
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, dataset, ";"));  // the desktop's table, read at opening
  // Another process uploads a lower bound meanwhile.
  ASSERT_TRUE(UploadResults(other, dataset, Results("lower.csv", "1;lower bound;6;3\n"), true, kUploadAll, false, false));
  ASSERT_NE(ReadText(dataset).find("\n1;four.rcp;0;0;6;2;3;8;1;0;"), std::string::npos);
  // The stale table uploads an upper bound: both are in the file, under
  // references 2 and 3, and the table is the file.
  TUploadOutcome outcome;
  ASSERT_TRUE(UploadResults(session, dataset, Results("upper.csv", "3;heuristic;7;4\n"), false, kUploadAll, false,
                            false, &table, nullptr, &outcome));
  // The stale table knows nothing of reference 2. Numbering from it would give 2 a second time,
  // and saving it would lose the lower bound 6 of instance 1.
  EXPECT_EQ(outcome.reference, 3);
  // In these rows the lower bound's value, reference and time come before the upper bound's:
  // "6;2;3" is bound 6 by reference 2 in time 3, and "7;3;4" is bound 7 by reference 3 in time 4.
  const std::string saved = ReadText(dataset);
  EXPECT_NE(saved.find("\n1;four.rcp;0;0;6;2;3;8;1;0;"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\n3;four.rcp;0;0;4;1;0;7;3;4;"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nID;2\n"), std::string::npos);
  EXPECT_NE(saved.find("\nID;3\n"), std::string::npos);
  TCSVTable file;
  ASSERT_TRUE(LoadCSVPath(session, file, dataset, ";"));
  EXPECT_TRUE(SameTable(table, file));
}

TEST_F(DatasetLock, ACompletionWithAStaleTableWorksOnTheFileAsItIsNow) {
  const std::string dataset = File("four.csv");
  // The completion fills in the missing optimum-less rows' "-1" columns;
  // meanwhile another process added a row to the header.
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, dataset, ";"));
  // Put at the very top, so that the rows below move down by one and row positions taken from the
  // stale table no longer fit the file.
  WriteText(dataset, "Note;added by another process\n" + ReadText(dataset));
  TResetOutcome outcome = InitiateLBUB(session, dataset, false, 0, 1, &table);
  EXPECT_TRUE(outcome.saved);
  EXPECT_STREQ(CSVField(table, 0, 0), "Note");
  EXPECT_EQ(ReadText(dataset).find("Note;added by another process\n"), 0u);
}

TEST_F(DatasetLock, CachedTablesAreReadAgainWhenTheirFileWasSavedAgain) {
  // The dataset cache of LoadInstance (no table given).
  const std::string dataset = File("cache.csv");
  // The fields after the instance file. Further down the first two of them name a resource file
  // and the block in it.
  const std::string row = ";0;0;0;0;0;0;0;0;0;0;0\n";
  WriteText(dataset, "Format;rcp\n1;four.rcp" + row);
  std::string longer = ReadText(File("four.rcp"));
  // One duration goes from 2 to 7, which lifts the total from 10 to 15. If the row were not found,
  // `replace` would throw.
  longer.replace(longer.find("\n2 2 1 5\n"), 9, "\n7 2 1 5\n");
  // As long a name as four.rcp, so the dataset that points here keeps its size and the size cannot
  // give the change away.
  WriteText(File("othr.rcp"), longer);
  CRCPSP engine;
  ASSERT_EQ(LoadInstance(session, dataset, engine, 1), 1);
  EXPECT_EQ(engine.totalDuration, 10);
  // Saved again as a save does (a new file renamed over it), same size.
  WriteText(File("cache.tmp"), "Format;rcp\n1;othr.rcp" + row);
  ASSERT_EQ(std::rename(File("cache.tmp").c_str(), dataset.c_str()), 0);
  ASSERT_EQ(LoadInstance(session, dataset, engine, 1), 1);
  EXPECT_EQ(engine.totalDuration, 15) << "the row as the file holds it now";

  // The resource table cache: a block changed in place.
  const std::string resources = File("res.txt");
  // Both capacities used are a single digit, so the two versions of the file have the same size.
  // The "k" in the first line is the block name that the dataset row asks for.
  auto block = [](int capacity) {
    return "File x k\nNumber of resources 1\nResource R1\n" + std::to_string(capacity) + "\nskipped\n1\n1\n1\n1\n";
  };
  WriteText(resources, block(7));
  WriteText(dataset, "Format;rcp\n1;four.rcp;res.txt;k;0;0;0;0;0;0;0;0;0\n");
  ASSERT_EQ(LoadInstance(session, dataset, engine, 1), 1);
  EXPECT_EQ(engine.Availability(1), 7);
  WriteText(resources, block(9));
  // Same file and same size, so the time is what is left to tell the versions apart. Two writes
  // this close together could otherwise get the same time stamp.
  ASSERT_TRUE(SetModifiedLater(resources, 1)) << "a later modification time, as a later save gives";
  ASSERT_EQ(LoadInstance(session, dataset, engine, 1), 1);
  EXPECT_EQ(engine.Availability(1), 9);
}
