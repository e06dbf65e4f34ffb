// Cancelling a long operation: the session's scope and latch, and the
// reset, the completion, the audit and the generation stopped half-way
// with every file as it was and a message that says so; the staged files
// under them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "Audit.h"
#include "DatasetReset.h"
#include "FakeHost.h"
#include "Generation.h"
#include "InstanceTestSupport.h"
#include "StagedFiles.h"

namespace {
namespace fs = std::filesystem;

// Three instances of the fixtures (paths relative to the fixtures folder).
const char* const kDataset =
    "Title;cancel\nFormat;rcp\nID;Ref1;Ref2;Ref3\n1;instances/chain3.rcp;0;0;0;0;0;0;0;0;0;0;0\n"
    "2;instances/capacity.rcp;0;0;0;0;0;0;0;0;0;0;0\n3;instances/noresources.rcp;0;0;0;0;0;0;0;0;0;0;0\n"
    "# Record sets:\nID;1\n# Author(s);someone\n";

class Cancel : public ::testing::Test {
 protected:
  FakeHost host;
  TSession session{&host};
  ScratchFolder scratch;
  WorkingFolder cwd{FixtureFolder()};

  std::string Dataset() {
    const std::string path = scratch / "set.csv";
    WriteText(path, kDataset);
    return path;
  }
  std::string Listing() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(scratch.path)) names += entry.path().filename().string() + " ";
    return names;
  }
};
}  // namespace

TEST_F(Cancel, OfferedOnlyInsideAScopeAndLatchedUntilItEnds) {
  host.cancelAtPoll = 0;  // pressed at once
  EXPECT_FALSE(session.CancelRequested()) << "no scope: the host is not asked";
  EXPECT_EQ(host.polls, 0);
  session.OpenBusyDialog();
  EXPECT_EQ(host.openedCancellable, 0);
  {
    TCancelScope scope(session);
    EXPECT_TRUE(session.CancelOffered());
    session.OpenBusyDialog();  // with a Cancel button, also when opened again
    session.ShowMessageAndGoOn("Operation", "a message in the middle");
    EXPECT_EQ(host.openedCancellable, 2);
    EXPECT_TRUE(session.CancelRequested());
    host.cancelAtPoll = -1;
    EXPECT_TRUE(session.CancelRequested()) << "latched";
    EXPECT_TRUE(session.Cancelled());
    {
      TCancelScope inner(session);  // nested: the latch stays
      EXPECT_TRUE(session.Cancelled());
    }
    EXPECT_TRUE(session.Cancelled());
  }
  EXPECT_FALSE(session.Cancelled()) << "the outermost scope ends the request";
  EXPECT_FALSE(session.CancelRequested());
  session.CloseBusyDialog();

  // A request from another thread (a worker, a watchdog) is seen by the
  // session's own thread.
  TCancelScope scope(session);
  std::thread other([this] { session.RequestCancel(); });
  other.join();
  EXPECT_TRUE(session.CancelRequested());
}

TEST_F(Cancel, AResetOrCompletionStoppedHalfWaySavesNothing) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "completion");
    const std::string path = Dataset();
    host.boxes.clear();
    host.records.clear();
    host.polls = 0;
    host.cancelAtPoll = 5;  // within the instance rows
    TCSVTable table;
    TableFromText(table, kDataset);
    TResetOutcome outcome;
    {
      TCancelScope scope(session);
      session.OpenBusyDialog();
      outcome = InitiateLBUB(session, path, reset, 0, 1, reset ? nullptr : &table);
      EXPECT_TRUE(session.Cancelled());
    }
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.saveAttempted);
    EXPECT_EQ(ReadText(path), kDataset) << "byte for byte";
    EXPECT_EQ(Listing().find(".tmp"), std::string::npos);
    const std::string text = std::string(reset ? "\nReset" : "\nCompletion") + " cancelled: " + path +
                             " is as it was, nothing changed.";
    ASSERT_EQ(host.boxes.size(), 1u) << "no statistics after a cancel";
    EXPECT_EQ(host.boxes[0].text, text);
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_EQ(host.records[0].function, "InitiateLBUB");
    EXPECT_EQ(host.records[0].text, text);
  }
  // Without a scope the same host changes nothing: the run goes to its end.
  host.boxes.clear();
  host.polls = 0;
  const std::string path = Dataset();
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(host.polls, 0);
}

TEST_F(Cancel, AnAuditStoppedHalfWaySaysSo) {
  const std::string path = Dataset();
  TCSVTable table;
  TableFromText(table, kDataset);
  host.cancelAtPoll = 4;
  TCancelScope scope(session);
  TAuditReport report = AuditDataset(session, path, table, TAuditOptions());
  EXPECT_TRUE(report.cancelled);
  EXPECT_LT(report.instances, 3);
  ShowAudit(session, path, report);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "\nAudit of set.csv cancelled after " + std::to_string(report.instances) +
                                    " instances: nothing found is listed, nothing changed.");
  EXPECT_EQ(ReadText(path), kDataset);
}

TEST_F(Cancel, AGenerationStoppedHalfWayLeavesEveryFileAsItWas) {
  const std::string path = Dataset();
  const std::string out = scratch / "out";
  fs::create_directory(out);
  // A file of the same name as the second instance's output: it stays.
  WriteText(out + "/I2.rcp", "an older file\n");
  host.cancelAtPoll = 2;  // after the first two instances were written aside
  TGenerationOutcome outcome;
  {
    TCancelScope scope(session);
    outcome = GenerateInstanceSet(session, path, out + "/I", 1, 1, nullptr, true);
  }
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.written, 0);
  EXPECT_TRUE(outcome.files.empty());
  std::string names;
  for (const auto& entry : fs::directory_iterator(out)) names += entry.path().filename().string() + " ";
  EXPECT_EQ(names, "I2.rcp ") << "no new file, no temporary file";
  EXPECT_EQ(ReadText(out + "/I2.rcp"), "an older file\n");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, kGenerationCancelledText);

  // Run to its end, the files are put in place together.
  host.boxes.clear();
  host.cancelAtPoll = -1;
  {
    TCancelScope scope(session);
    outcome = GenerateInstanceSet(session, path, out + "/I", 1, 1, nullptr, true);
  }
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(outcome.written, 3);
  EXPECT_NE(ReadText(out + "/I2.rcp"), "an older file\n");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Cancel, StagedFilesArePutInPlaceTogetherOrNotAtAll) {
  const std::string a = scratch / "a.txt", b = scratch / "b.txt";
  WriteText(a, "old a\n");
  auto text = [](const char* t) { return [t](FILE* f) { return std::fputs(t, f) >= 0; }; };
  {
    TStagedFiles staged(session);
    ASSERT_TRUE(staged.Write(a, text("new a\n")));
    ASSERT_TRUE(staged.Write(b, text("new b\n")));
    EXPECT_EQ(staged.Count(), 2);
    EXPECT_EQ(ReadText(a), "old a\n") << "nothing in place before the commit";
    EXPECT_FALSE(PathExists(b));
  }  // neither committed nor discarded: the temporary files go
  EXPECT_EQ(Listing(), "a.txt ");
  TStagedFiles staged(session);
  ASSERT_TRUE(staged.Write(a, text("new a\n")));
  ASSERT_TRUE(staged.Write(b, text("new b\n")));
  EXPECT_TRUE(staged.Commit().empty());
  EXPECT_EQ(ReadText(a), "new a\n");
  EXPECT_EQ(ReadText(b), "new b\n");
  // A writer that gives up stages nothing.
  EXPECT_FALSE(staged.Write(a, [](FILE*) { return false; }));
  EXPECT_EQ(staged.Count(), 0);
  EXPECT_EQ(session.savesFailed, 1);
}
