// The audit: a fixture with one contradiction of each kind reports each
// once and changes nothing; the bundled example is clean; the checks that
// need no instance file work without them.
#include <gtest/gtest.h>

#include <string>

#include "Audit.h"
#include "DatasetFile.h"
#include "DatasetReset.h"
#include "FakeHost.h"
#include "InstanceTestSupport.h"
#include "Upload.h"

namespace {
// Loads a dataset file into a table, hands path and table to AuditDataset and compares the
// returned counts, totals and finding texts with literals. The session writes to the FakeHost,
// whose boxes, prompts and records a test then reads back. The dataset names are relative, so a
// test enters its copied or scratch folder before the first audit. AuditFile reads the file anew
// at every call, so an audit after a reset or upload sees what these left on disk.
class Audit : public ::testing::Test {
 protected:
  // Must stay above session, which is built with its address and destroyed before it.
  FakeHost host;
  TSession session{&host};

  // A failed load is recorded but does not stop the test: gtest's ASSERT macros need a function
  // returning void, and this one returns the report.
  TAuditReport AuditFile(const std::string& path, const TAuditOptions& options = TAuditOptions()) {
    TCSVTable table;
    EXPECT_TRUE(LoadCSVPath(session, table, path, ";"));
    TAuditReport report = AuditDataset(session, path, table, options);
    return report;
  }
};
}  // namespace

TEST_F(Audit, OneContradictionOfEachKind) {
  FixtureCopy fixtures;
  WorkingFolder here(fixtures.path);
  const std::string path = "audit/contradictions.csv";
  const std::string before = ReadText(path);
  TAuditReport report = AuditFile(path);
  // The fixture has no history file: the history's kinds are the audit's
  // history test's (WithdrawTest).
  for (int k = 0; k < kHistoryMissing; k++) EXPECT_EQ(report.count[k], 1) << kAuditKindNames[k];
  // The kinds double as indices into count, and kHistoryMissing is the border: a kind added below
  // it needs its own contradiction in the fixture, one added from it on must stay at 0 here.
  for (int k = kHistoryMissing; k < kAuditKinds; k++) EXPECT_EQ(report.count[k], 0) << kAuditKindNames[k];
  // Stops the test on a wrong size, since the loop below indexes expected by the position of the
  // finding.
  ASSERT_EQ(report.findings.size(), static_cast<std::size_t>(kHistoryMissing)) << report.Text(path);
  EXPECT_EQ(report.instances, 10);
  // Ten less instance 8, whose file does not open, and instance 9, whose file does not load.
  EXPECT_EQ(report.loaded, 8);
  EXPECT_EQ(report.recordSets, 2);
  const char* const expected[] = {
      "instance 1 (line 4): lower bound 50 (reference 1) above upper bound 45 (reference 1)",
      "instance 2 (line 5): optimum 47 (reference 1) above upper bound 45 (reference 1)",
      "instance 3 (line 6): upper bound 30 (reference 1) below the critical path 38",
      "instance 4 (line 7): lower bound 35 (reference 1) below the critical path 38, weaker than the trivial bound",
      "instance 5 (line 8): lower bound 43 (reference 7): the dataset has no record set 7",
      "instance 7 (line 11): column CNC holds 9,999, a fresh computation gives 1,400",
      "instance 8 (line 12): the instance file ./upload/absent.sm does not open",
      "instance 9 (line 13): the instance file does not load as a PSPLIB instance, the dataset's format: "
      "./instances/chain3.rcp:7: the file ends without a header line giving the number of renewable resources",
      "instance 6 (line 10): 2 instance rows carry this ID, on lines 9 and 10",
      "record set 2 (line 19): no bound of the dataset refers to it",
      "line 14: the ID \"x10\" is no whole number above 0",
      "instance 2 (line 5): column \"LB time\" holds \"0.5\", which is no whole number (read as 0)",
      "instance 3 (line 6): upper bound 30 (reference 1): audit/contradictions_BKS.csv holds no row of the instance"};
  for (std::size_t i = 0; i < report.findings.size(); i++) EXPECT_EQ(report.findings[i].text, expected[i]);
  EXPECT_EQ(ReadText(path), before);  // nothing written

  // The box shows the summary and the findings; the log holds the same.
  ShowAudit(session, path, report);
  ASSERT_EQ(host.boxes.size(), 1u);
  // rfind from position 0 gives 0 just when the box starts with this text, so the lines after the
  // first count stay free.
  EXPECT_EQ(host.boxes[0].text.rfind("\nAudit of contradictions.csv: 10 instances (8 loaded from their files), 2 "
                                     "record sets: 13 findings\n 1 lower bound above upper bound\n",
                                     0),
            0u)
      << host.boxes[0].text;
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "AuditDataset");
}

TEST_F(Audit, WithoutInstanceFilesOnlyTheTableIsChecked) {
  FixtureCopy fixtures;
  WorkingFolder here(fixtures.path);
  TAuditOptions options;
  options.loadInstances = false;
  TAuditReport report = AuditFile("audit/contradictions.csv", options);
  EXPECT_EQ(report.loaded, 0);
  EXPECT_TRUE(host.prompts.empty());
  // The CPM column stands in for the trivial bound.
  for (TAuditKind kind : {kLowerAboveUpper, kOptimumOutsideBounds, kImpossibleBound, kWeakerThanTrivial,
                          kUnknownReference, kUnusedRecordSet, kDuplicateID, kRowLeftOut, kNotWholeNumber,
                          kScheduleMissing})
    EXPECT_EQ(report.count[kind], 1) << kAuditKindNames[kind];
  // These three depend on reading an instance file; with the ten kinds above they make up the 13
  // of the full audit.
  for (TAuditKind kind : {kInstanceMissing, kInstanceNotLoading, kDerivedColumn})
    EXPECT_EQ(report.count[kind], 0) << kAuditKindNames[kind];
}

TEST_F(Audit, TheExampleIsCleanAsShippedAndAfterResetAndUpload) {
  ScratchFolder scratch;
  ASSERT_EQ(std::system(("cp -r '" + std::string(ORVANEL_SOURCE_DIR) + "/examples/.' '" + scratch.path + "'").c_str()),
            0);
  WorkingFolder here(scratch.path);
  TAuditReport report = AuditFile("dataset.csv");
  EXPECT_TRUE(report.Clean()) << report.Text("dataset.csv");
  EXPECT_EQ(report.loaded, 6);
  EXPECT_EQ(report.Text("dataset.csv"),
            "\nAudit of dataset.csv: 6 instances (6 loaded from their files), 1 record sets: no contradiction found.");

  InitiateLBUB(session, "dataset.csv", true);
  // Without the uploaded results the clean audit below would say nothing about them, so a failure
  // ends the test.
  ASSERT_TRUE(UploadResults(session, "dataset.csv", "results.csv", true, kUploadAll, false, false));
  report = AuditFile("dataset.csv");
  EXPECT_TRUE(report.Clean()) << report.Text("dataset.csv");

  // Reset without simplifying: the audit agrees when told the same.
  session.simplifyNetwork = false;
  // Reset and audit both take the flag from the session, so it has to be set before this call and
  // kept until the audit is done.
  InitiateLBUB(session, "dataset.csv", true);
  report = AuditFile("dataset.csv");
  EXPECT_TRUE(report.Clean()) << report.Text("dataset.csv");
}
