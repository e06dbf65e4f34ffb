// Taking a reference back: three results files uploaded in turn (A upper
// bounds, B better upper bounds and lower bounds, C lower bounds), then B
// withdrawn, give the bounds and best-known solutions of a dataset into
// which only A and C were uploaded; the audit agrees with the history
// before and after and names a bound edited by hand; refusals and dry runs
// write nothing; a dataset without history falls back to the computed
// bounds and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Audit.h"
#include "BoundHistory.h"
#include "DatasetReport.h"
#include "ExampleSchedules.h"
#include "DatasetReset.h"
#include "FakeHost.h"
#include "HistoryBounds.h"
#include "HistoryFile.h"
#include "InstanceTestSupport.h"
#include "RecordSets.h"
#include "Upload.h"
#include "Withdraw.h"

namespace {
namespace fs = std::filesystem;

// Shorthand for a results row carrying a schedule. A larger delay gives a worse upper bound: for
// instance 2, a delay of 0 gives 87 and a delay of 10 gives 97, which is how the files below rank
// against each other.
std::string Upper(int id, int delay, int time) { return ExampleUpper(id, delay, time); }

// Builds the opening of a results file: four reference lines and the column line. Rows are
// appended straight after it, so it must end with a newline.
std::string Header(const std::string& who, const std::string& year) {
  return "# Author(s);" + who + "\n# Reference;paper of " + who + "\n# Date;" + year +
         "\n# Submission date;unknown\nID;Type;Value;Time;Solution\n";
}

// Upper bounds only, for instances 1 to 4, each with a delay of 10 so that a later file has room
// to improve on them. Instances 5 and 6 are left to the computed bounds.
const std::string kResultsA =
    Header("A", "2001") + Upper(1, 10, 5) + Upper(2, 10, 5) + Upper(3, 10, 5) + Upper(4, 10, 5);
// Covers the different ways a withdrawal can end: the upper bounds of 2 and 3 replace A's, the
// lower bound 80 for instance 5 hides C's weaker 75, and the lower bound 90 for instance 4 is
// equalled by C. Instance 6 is left out on purpose, as the counts below rely on it.
const std::string kResultsB = Header("B", "2002") + Upper(2, 0, 7) + Upper(3, 0, 7) + "1;lower bound;42;7\n" +
                              "5;lower bound;80;7\n4;lower bound;90;7\n";
// Not better than B when uploaded: 75 and 90 stand once B is gone.
const std::string kResultsC = Header("C", "2003") + "5;lower bound;75;9\n1;lower bound;41;9\n6;lower bound;57;9\n" +
                              "2;lower bound;70;9\n4;lower bound;90;9\n" + Upper(4, 10, 9);

// Each test works in its own scratch folder, made the working folder, so the tests can name
// datasets, histories and reports by relative paths.
class Withdraw : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<WorkingFolder> here;
  FakeHost host;
  // Declared after host, so it is destroyed first and the pointer it was given outlives it.
  TSession session{&host};

  void SetUp() override {
    fs::copy(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances", scratch.path + "/instances");
    here.reset(new WorkingFolder(scratch.path));
    // A fixed clock lets the tests compare the withdrawal stamp as exact text.
    session.recordTime = 1800000000;  // 2027-01-15 08:00 UTC
  }
  // Lets go of the working folder while the scratch folder still exists; the members are destroyed
  // only after this.
  void TearDown() override { here.reset(); }

  // A fresh dataset of the six example instances, reset to the computed
  // bounds, then each results file uploaded in turn.
  void Make(const std::string& name, const std::vector<std::string>& uploads) {
    // The rows are in ID order without gaps, so the bounds of instance n are at index n - 1 in
    // what Bounds returns.
    const std::string text =
        "Title;withdraw\nFormat;sm\nID;Ref1;Ref2;Ref3\n1;instances/j301_1.sm;0;0\n2;instances/j305_3.sm;0;0\n"
        "3;instances/j3013_2.sm;0;0\n4;instances/j3025_1.sm;0;0\n5;instances/j3037_4.sm;0;0\n"
        "6;instances/j3046_5.sm;0;0\n";
    WriteText(name + ".csv", text);
    InitiateLBUB(session, name + ".csv", true);
    // Uploads are numbered in the order given, from 1: B is reference 2 in {A, B, C}, while C is
    // reference 2 in {A, C}. A failed assertion here returns from Make only, and the calling test
    // goes on.
    for (std::size_t i = 0; i < uploads.size(); i++) {
      const std::string results = name + "-results" + std::to_string(i) + ".csv";
      WriteText(results, uploads[i]);
      TUploadOutcome outcome;
      ASSERT_TRUE(
          UploadResults(session, name + ".csv", results, true, kUploadAll, false, false, nullptr, nullptr, &outcome))
          << outcome.message;
      // A true result is not enough, because an upload that changes nothing also returns true. The
      // tests rely on every file having become a numbered record set.
      ASSERT_GT(outcome.reference, 0) << outcome.message;
    }
  }

  // The bounds of every instance row, "ID: value;ref;time ..." with the
  // references renamed by rename.
  std::vector<std::string> Bounds(const std::string& name, const std::map<std::string, std::string>& rename = {}) {
    TCSVTable table;
    EXPECT_TRUE(LoadCSVPath(session, table, name + ".csv", ";"));
    std::vector<std::string> rows;
    for (int r = 0; r < table.count; r++) {
      const TInstanceRecord record(table, r);
      // The table also has rows that are not instances, such as the record sets; they differ
      // between datasets with different uploads and are left out of the comparison.
      if (!record.IsInstance()) continue;
      std::string row = std::to_string(record.ID()) + ":";
      for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
        TBound bound = record.Bound(kind).Copy();
        // Each reference is looked up once, so renames do not chain. With {"2", "3"}, C's bound 75
        // in the dataset of A and C is listed under reference 3, as it is in the dataset of all
        // three.
        const auto renamed = rename.find(bound.reference);
        if (renamed != rename.end()) bound.reference = renamed->second;
        row += " " + bound.value + ";" + bound.reference + ";" + bound.time;
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Loads the dataset from disk each time, so the audit judges what was saved and not a table left
  // over from an earlier step.
  TAuditReport Audit(const std::string& name) {
    TCSVTable table;
    EXPECT_TRUE(LoadCSVPath(session, table, name + ".csv", ";"));
    TAuditReport report = AuditDataset(session, name + ".csv", table, TAuditOptions());
    return report;
  }

  // Maps the name of each file directly in the scratch folder to its content. Comparing two such
  // maps shows a file that was added, removed or changed; subfolders are not entered.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(scratch.path))
      if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadText(entry.path().string());
    return files;
  }
};
}  // namespace

TEST_F(Withdraw, TakingBackBGivesTheDatasetOfAAndC) {
  Make("abc", {kResultsA, kResultsB, kResultsC});
  Make("ac", {kResultsA, kResultsC});
  const TAuditReport before = Audit("abc");
  EXPECT_TRUE(before.Clean()) << before.Text("abc");
  // The two datasets must differ before the withdrawal, or their equality afterwards would prove
  // nothing.
  ASSERT_NE(Bounds("abc"), Bounds("ac", {{"2", "3"}}));

  // The reason holds a line break and a semicolon, both of which have a meaning in the dataset's
  // file. The stored text further down has a space for the first and a comma for the second, hence
  // the double space in "were  copied, wrong".
  const TWithdrawOutcome outcome = WithdrawReference(session, "abc.csv", 2, "its schedules were \ncopied; wrong", {});
  ASSERT_FALSE(outcome.refused) << outcome.message;
  EXPECT_TRUE(outcome.datasetSaved);
  EXPECT_TRUE(outcome.bksSaved);
  EXPECT_TRUE(outcome.historySaved);
  EXPECT_TRUE(outcome.noEarlierValue.empty());
  // Instance 4 counts although its lower bound stays at 90: the reference behind it changes from B
  // to C.
  EXPECT_EQ(outcome.instancesChanged, 5) << outcome.message;  // 1, 2, 3, 4 and 5; B never touched 6

  // C is reference 3 here and 2 there.
  EXPECT_EQ(Bounds("abc"), Bounds("ac", {{"2", "3"}}));
  // Compared as raw text with no renaming, so the best-known solutions must match whatever number
  // C has.
  EXPECT_EQ(ReadText("abc_BKS.csv"), ReadText("ac_BKS.csv"));
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, "abc.csv", ";"));
  // The withdrawn record set is marked and stays in its place, so there are still three and
  // reference n is at index n - 1.
  const std::vector<TRecordSet> sets = ReadRecordSets(table);
  ClearCSVTable(table);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_FALSE(RecordSetWithdrawn(sets[0]));
  ASSERT_TRUE(RecordSetWithdrawn(sets[1]));
  EXPECT_EQ(*sets[1].Field(kRecordWithdrawnKey), "2027-01-15 08:00 UTC;its schedules were  copied, wrong");
  EXPECT_FALSE(RecordSetWithdrawn(sets[2]));
  // B's 87 goes and the best remaining upper bound is A's 97, so the message gives both values,
  // each with its reference in brackets.
  EXPECT_NE(outcome.message.find("instance 2: upper bound 87 (2) -> 97 (1)"), std::string::npos) << outcome.message;

  const TAuditReport after = Audit("abc");
  EXPECT_TRUE(after.Clean()) << after.Text("abc");
}

TEST_F(Withdraw, AWithdrawnNumberIsNeverGivenAgain) {
  Make("ab", {kResultsA, kResultsB});
  ASSERT_FALSE(WithdrawReference(session, "ab.csv", 2, "wrong", {}).refused);
  // A delay of 5 lies between B's 0 and A's 10, so D is an improvement only because B is gone. It
  // must be one, since an upload that changes nothing gets no record set and would leave the
  // numbering untested.
  WriteText("d.csv", Header("D", "2004") + Upper(2, 5, 1));
  TUploadOutcome next;
  ASSERT_TRUE(UploadResults(session, "ab.csv", "d.csv", true, kUploadAll, false, false, nullptr, nullptr, &next));
  // Giving 2 again would leave two blocks with the same number in the history, and D's rows could
  // not be told from the withdrawn ones.
  EXPECT_EQ(next.reference, 3) << next.message;
  TResultHistory history;
  std::string why;
  ASSERT_EQ(ReadHistory("ab.history.csv", history, why), kHistoryRead) << why;
  ASSERT_EQ(history.blocks.size(), 3u);  // the withdrawn block stays as evidence
  EXPECT_TRUE(Audit("ab").Clean()) << Audit("ab").Text("ab");
}

TEST_F(Withdraw, TheAuditNamesABoundEditedByHand) {
  Make("abc", {kResultsA, kResultsB});
  std::string text = ReadText("abc.csv");
  // The leading line break ties the match to the start of instance 3's row, and the search for the
  // bound then starts from there.
  const std::size_t at = text.find("\n3;instances/j3013_2.sm;0;0;");
  ASSERT_NE(at, std::string::npos);
  const std::size_t ub = text.find(";69;2;7;", at);
  ASSERT_NE(ub, std::string::npos) << text;
  // Both strings are 8 characters long, so just the value changes, from 69 to 68; the reference
  // and the time stay as the history has them.
  text.replace(ub, 8, ";68;2;7;");
  WriteText("abc.csv", text);
  const TAuditReport report = Audit("abc");
  // Exactly one finding: the edit must not cast doubt on the bounds of other instances.
  EXPECT_EQ(report.count[kHistoryMismatch], 1) << report.Text("abc");
  EXPECT_NE(report.Text("abc").find("upper bound 68 (reference 2): the history's best is 69 (reference 2, time 7)"),
            std::string::npos)
      << report.Text("abc");
}

TEST_F(Withdraw, RefusalsAndDryRunsWriteNothing) {
  Make("abc", {kResultsA, kResultsB});
  // B is withdrawn for real first, so that one case below can ask for it a second time. The
  // snapshot of the files is taken after this.
  ASSERT_FALSE(WithdrawReference(session, "abc.csv", 2, "wrong", {}).refused);
  const std::map<std::string, std::string> before = Files();
  struct TCase {
    int reference;
    const char* reason;
    bool dryRun;
    bool refused;
    const char* says;
  };
  // An unknown number, a reference already withdrawn and a blank reason are refused. The dry run
  // is accepted and counts 4 instances, those whose upper bounds come from A once B is gone, yet
  // it must leave the files alone just as the refusals do.
  const TCase cases[] = {
      {9, "wrong", false, true, "Reference 9 is not a record set of abc.csv."},
      {2, "again", false, true, "Reference 2 was withdrawn already (2027-01-15 08:00 UTC;wrong)."},
      {1, " ", false, true, "needs its reason"},
      {1, "a look", true, false, "Reference 1 withdrawn (dry run, nothing written): 4 instances changed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.says);
    TWithdrawOptions options;
    options.dryRun = c.dryRun;
    const TWithdrawOutcome outcome = WithdrawReference(session, "abc.csv", c.reference, c.reason, options);
    EXPECT_EQ(outcome.refused, c.refused);
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
    EXPECT_EQ(Files(), before);
  }
  // A history that does not read is never written over.
  WriteText("abc.history.csv", "# Orvanel bound history;1\nReference;1\n1;x\n");
  const std::map<std::string, std::string> broken = Files();
  const TWithdrawOutcome outcome = WithdrawReference(session, "abc.csv", 1, "wrong", {});
  EXPECT_TRUE(outcome.refused);
  EXPECT_NE(outcome.message.find("abc.history.csv:3: expected"), std::string::npos) << outcome.message;
  EXPECT_EQ(Files(), broken);
}

TEST_F(Withdraw, WithoutHistoryTheComputedBoundsComeBackNamed) {
  Make("abc", {kResultsA, kResultsB});
  fs::remove("abc.history.csv");  // a dataset from before the history
  // A second dataset without uploads shows what the computed bounds look like, so no values need
  // to be written into the test.
  const std::vector<std::string> computed = [&] {
    Make("fresh", {});
    return Bounds("fresh");
  }();
  const TWithdrawOutcome outcome = WithdrawReference(session, "abc.csv", 2, "wrong", {});
  ASSERT_FALSE(outcome.refused) << outcome.message;
  // Instances 2 and 3 had A's upper bounds before B: unknown now.
  const std::vector<int>& named = outcome.noEarlierValue;
  EXPECT_NE(std::find(named.begin(), named.end(), 2), named.end()) << outcome.message;
  EXPECT_NE(std::find(named.begin(), named.end(), 3), named.end()) << outcome.message;
  EXPECT_NE(outcome.message.find("no earlier value recorded"), std::string::npos);
  const std::vector<std::string> bounds = Bounds("abc");
  // Indexes 1 and 2 are instances 2 and 3. The whole row is compared, so the reference and the
  // time must be the computed ones too.
  EXPECT_EQ(bounds[1], computed[1]);
  EXPECT_EQ(bounds[2], computed[2]);
  // The withdrawal must not start a history of its own, which would lack the blocks of the earlier
  // uploads.
  EXPECT_FALSE(fs::exists("abc.history.csv"));
  EXPECT_TRUE(Audit("abc").count[kHistoryMismatch] == 0);
}

TEST_F(Withdraw, TheUploadsRefusalNamesWhatTakesTheBoundBack) {
  Make("r", {kResultsA, kResultsB});
  // The row is the single result uploaded, says must appear in the message boxes and never must
  // not. The last one catches advice meant for the other kind of bound, from a reference or
  // computed.
  struct TCase {
    const char* row;
    const char* says;
    const char* never;
  };
  // For instance 4, 85 is below B's lower bound of 90, and for instance 2 a lower bound of 90 is
  // above B's upper bound of 87, so both name reference 2. Neither A nor B gives anything for
  // instance 6, so its limits are computed and there is no reference to withdraw.
  const TCase cases[] = {
      {"4;heuristic;85;0;0\n",
       "\nOld lower bound invalid in instance 4.\nResults from reference 2 should be removed before continue.\nTake it "
       "back with: orvanel withdraw r.csv 2 --reason \"...\"",
       "a bound every schedule must respect"},
      {"6;heuristic;20;0;0\n", "\nOld lower bound invalid in instance 6.\nThe submitted upper bound 20 is below the ",
       "should be removed"},
      // A lower bound above an upper bound: the upper bound's reference
      // and its command, or that the tool computed it.
      {"2;lower bound;90;0\n",
       "\nNew lower bound invalid in instance 2.\nThe upper bound 87 is from reference 2; if it is wrong, take it back "
       "with: orvanel withdraw r.csv 2 --reason \"...\"",
       "computed from the instance"},
      {"6;lower bound;9999;0\n", "(Sum PT) is computed from the instance, not taken from a reference.", "withdraw"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.row);
    // The dataset and its history are compared as one text, so a refused upload may change
    // neither.
    const std::string before = ReadText("r.csv") + ReadText("r.history.csv");
    WriteText("e.csv", Header("E", "2005") + c.row);
    // The host is shared by all cases and collects boxes, so an earlier case's text could
    // otherwise satisfy or break this one.
    host.boxes.clear();
    TUploadOutcome outcome;
    EXPECT_FALSE(UploadResults(session, "r.csv", "e.csv", false, kUploadAll, false, false, nullptr, nullptr, &outcome));
    std::string boxes;
    for (const FakeHost::Box& box : host.boxes) boxes += box.text + "|";
    EXPECT_NE(boxes.find(c.says), std::string::npos) << boxes;
    EXPECT_EQ(boxes.find(c.never), std::string::npos) << boxes;
    EXPECT_EQ(ReadText("r.csv") + ReadText("r.history.csv"), before);
  }
}

TEST_F(Withdraw, UploadKeepsEveryUsableRowInTheHistory) {
  Make("h", {kResultsA, kResultsC});
  TResultHistory history;
  std::string why;
  ASSERT_EQ(ReadHistory("h.history.csv", history, why), kHistoryRead) << why;
  ASSERT_EQ(history.blocks.size(), 2u);
  EXPECT_EQ(history.blocks[0].reference, 1);
  ASSERT_EQ(history.blocks[0].rows.size(), 4u);
  // Rows keep the order of the results file, so this is A's row for instance 1: value 53 at time
  // 5, with its schedule checked.
  EXPECT_EQ(history.blocks[0].rows[0].check, kCheckVerified);
  EXPECT_EQ(history.blocks[0].rows[0].value, 53);
  EXPECT_EQ(history.blocks[0].rows[0].time, 5);
  // C: five lower bounds and an upper bound equal to A's, not better, kept
  // unverified.
  ASSERT_EQ(history.blocks[1].rows.size(), 6u);
  EXPECT_EQ(history.blocks[1].rows[0].check, kCheckNone);
  EXPECT_EQ(history.blocks[1].rows[5].check, kCheckUnverified);
  EXPECT_EQ(history.blocks[1].rows[5].submitted[0], "heuristic");
  // The ID is not part of the submitted fields: 3 are Type, Value and Time, and the other 32 are
  // the solution. Even a row that won nothing is kept in full.
  EXPECT_EQ(history.blocks[1].rows[5].submitted.size(), 3u + 32u);
  // An upload that changes nothing makes no record set and keeps no rows.
  const std::string text = ReadText("h.history.csv");
  // C already gave 57 for instance 6 at time 9. The same value at time 1 is no improvement, so a
  // shorter time alone does not make a record set.
  WriteText("same.csv", Header("Same", "2006") + "6;lower bound;57;1\n");
  TUploadOutcome outcome;
  EXPECT_TRUE(UploadResults(session, "h.csv", "same.csv", true, kUploadAll, false, false, nullptr, nullptr, &outcome));
  EXPECT_EQ(ReadText("h.history.csv"), text);
}

TEST_F(Withdraw, TheAuditNamesAMissingBlockAndAnUnreadableHistory) {
  Make("m", {kResultsA, kResultsB});
  // A crash between the dataset's save and the history's: block 2 lost.
  TResultHistory history;
  std::string why;
  ASSERT_EQ(ReadHistory("m.history.csv", history, why), kHistoryRead) << why;
  // Drops B's block from the history while the dataset keeps record set 2 and B's bounds.
  history.KeepReferences({1});
  WriteText("m.history.csv", HistoryText(history));
  TAuditReport report = Audit("m");
  EXPECT_EQ(report.count[kHistoryMissing], 1) << report.Text("m");
  // The gap is reported once as a missing block; B's bounds are not listed as mismatches on top of
  // it.
  EXPECT_EQ(report.count[kHistoryMismatch], 0) << report.Text("m");
  EXPECT_NE(report.Text("m").find("record set 2 (line "), std::string::npos) << report.Text("m");
  WriteText("m.history.csv", "# Orvanel bound history;1\nReference;1\n1;53;5;maybe;heuristic;53;5\n");
  // The word "maybe" stands where a row says how it was checked, and it is none of the three
  // accepted words. The finding names the file and line so that the row can be found.
  report = Audit("m");
  EXPECT_EQ(report.count[kHistoryUnreadable], 1) << report.Text("m");
  EXPECT_NE(report.Text("m").find("m.history.csv:3: expected verified, unverified or none"), std::string::npos)
      << report.Text("m");
}

// The report's plots read the history: a bound that a later reference
// improved on still counts for its own reference, a withdrawn reference
// counts for nothing, and the references table says it was withdrawn.
TEST_F(Withdraw, TheReportReadsTheHistory) {
  Make("abc", {kResultsA, kResultsB, kResultsC});
  // Looks for one exact bound and ignores the others, so the checks do not depend on the order or
  // number of bounds a reference has.
  auto has = [](const std::vector<TRecordedBound>& bounds, int instance, TBoundKind kind, int value) {
    return std::any_of(bounds.begin(), bounds.end(), [&](const TRecordedBound& b) {
      return b.instance == instance && b.kind == kind && b.value == value;
    });
  };
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, "abc.csv", ";"));
  TResultHistory history;
  std::string why;
  ASSERT_EQ(ReadHistory(HistoryFileName("abc.csv"), history, why), kHistoryRead) << why;
  // The plots may rely on the history only if it has a block for each record set, so this is
  // settled before any bound is read from it.
  ASSERT_TRUE(HistoryCoversRecordSets(table, history));
  const THistoryBounds kept(table, history);
  const TCurrentBounds current(table);
  // A's 97 for instance 2 was improved on by B's 87: gone from the dataset,
  // kept in the history.
  EXPECT_TRUE(has(kept.BoundsOf(1), 2, kUpperBound, 97));
  EXPECT_FALSE(has(current.BoundsOf(1), 2, kUpperBound, 97));
  EXPECT_TRUE(has(kept.BoundsOf(2), 2, kUpperBound, 87));
  // The critical path and the sum of the durations come first.
  EXPECT_TRUE(has(kept.Computed(), 1, kLowerBound, 38));

  ASSERT_FALSE(WithdrawReference(session, "abc.csv", 2, "wrong", {}).refused);
  // A new table is loaded because the first one still holds the dataset from before the
  // withdrawal.
  TCSVTable after;
  ASSERT_TRUE(LoadCSVPath(session, after, "abc.csv", ";"));
  ASSERT_EQ(ReadHistory(HistoryFileName("abc.csv"), history, why), kHistoryRead) << why;
  // Withdrawing B keeps its block, so the history still covers all three record sets, while B's
  // bounds no longer count.
  EXPECT_TRUE(HistoryCoversRecordSets(after, history));
  EXPECT_TRUE(THistoryBounds(after, history).BoundsOf(2).empty());

  TReportRequest request;
  request.dataset = "abc.csv";
  request.folder = "site";
  request.date = "2027-01-15";
  const TReportOutcome outcome = WriteDatasetReport(session, after, request);
  ASSERT_EQ(outcome.verdict, TReportOutcome::kWritten) << outcome.message;
  EXPECT_TRUE(outcome.problems.empty());
  const std::string page = ReadText("site/index.html");
  EXPECT_NE(page.find("From the dataset's bound history"), std::string::npos);
  // The reference stays in the table with the stamp and the reason, so a reader can see why its
  // bounds are gone.
  EXPECT_NE(page.find("paper of B (withdrawn 2027-01-15 08:00 UTC: wrong)"), std::string::npos);

  // A history that does not read is named, and the plots fall back.
  WriteText("abc.history.csv", "# Orvanel bound history;1\nnot a block\n");
  // The second report goes into the same folder as the first, which already holds a page.
  request.force = true;
  const TReportOutcome fallback = WriteDatasetReport(session, after, request);
  ASSERT_EQ(fallback.problems.size(), 1u);
  EXPECT_NE(fallback.problems[0].find("abc.history.csv:2:"), std::string::npos) << fallback.problems[0];
  EXPECT_NE(ReadText("site/index.html").find("Built from what each reference holds now"), std::string::npos);
}
