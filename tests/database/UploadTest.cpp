// UploadResults on small datasets: the acceptance rules for lower bounds,
// upper bounds and optima, the contradictions that void a run (files and
// the caller's table left exactly as they were), the record set and its
// reference number, the best-known-solutions file, the research report,
// the single-instance check and the messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FaultyFileSystem.h"
#include "InstanceTestSupport.h"
#include "Upload.h"

namespace {
// four.rcp schedules of makespan 6 and 7; a schedule that breaks a
// precedence (activity 4 starts before activity 1 ends).
const char* const kSix = "0;0;3;0;2;6";
const char* const kSeven = "0;0;4;0;2;7";
const char* const kBroken = "0;0;4;0;1;7";

std::string TableText(const TCSVTable& table) {
  std::string text;
  for (int r = 0; r < table.count; r++) {
    for (int k = 0; k < table.items[r].count; k++) text += (k > 0 ? ";" : "") + std::string(table.items[r][k]);
    text += "\n";
  }
  return text;
}

class Upload : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<WorkingFolder> here;
  FakeHost host;
  FaultyFileSystem files;
  TSession session{&host, &files};
  TCSVTable dataset, results;
  TUploadOutcome outcome;

  void SetUp() override {
    CopyFixtures(scratch.path, "upload");
    here.reset(new WorkingFolder(scratch.path));
  }
  // Back to the fixtures alone, for the next case of a table.
  void Refresh() {
    ClearCSVTable(dataset);
    ClearCSVTable(results);
    host.boxes.clear();
    host.records.clear();
    session.instanceFiles.Forget();
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) std::filesystem::remove_all(entry);
    CopyFixtures(scratch.path, "upload");
  }
  void TearDown() override {
    ClearCSVTable(dataset);
    ClearCSVTable(results);
    here.reset();
  }
  std::string File(const std::string& name) const { return scratch / name; }

  // Uploads the result rows (after the fixture's results header) into the
  // dataset file named, both read into the tables a caller holds.
  bool Run(const std::string& rows, bool verify = true, int instance = kUploadAll, bool psplib = false,
           bool quarx = false, const std::string& datasetName = "four.csv") {
    WriteText(File("results.csv"), ReadText(File("results-header.csv")) + rows);
    EXPECT_TRUE(LoadCSVPath(session, dataset, File(datasetName), ";"));
    EXPECT_TRUE(LoadCSVPath(session, results, File("results.csv"), ";"));
    return UploadResults(session, File(datasetName), File("results.csv"), verify, instance, psplib, quarx, &dataset, &results,
                         &outcome);
  }
  // The row of the dataset file whose first field is id.
  std::string FileRow(const std::string& name, const std::string& id) const {
    std::string text = ReadText(File(name));
    std::size_t at = text.find("\n" + id + ";");
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }
  std::string Boxes() const {
    std::string all;
    for (const FakeHost::Box& box : host.boxes) all += box.text + "|";
    return all;
  }
  bool Logged(const std::string& function) const {
    for (const FakeHost::Record& record : host.records)
      if (record.function == function) return true;
    return false;
  }
};

struct AcceptanceCase {
  const char* name;
  std::string rows;
  bool verify;
  bool done;
  int lowerBounds, upperBounds, optima, closedAnalysed, newClosed, openUpdates, verified;
  std::vector<std::string> rowsAfter;  // expected rows of the dataset file (when saved)
  std::vector<std::string> messages;   // texts that must be among the boxes
};
}  // namespace

TEST_F(Upload, AcceptanceRules) {
  const std::string saved = "\nResults saved in " + File("four.csv") + "\nBKS saved in " + File("four_BKS.csv");
  const AcceptanceCase cases[] = {
      {"a heuristic equal to the known upper bound changes nothing and is not verified",
       std::string("1;heuristic;8;0;") + kBroken + "\n", true, true, 0, 0, 0, 0, 0, 0, 0, {}, {kNothingChangedText}},
      {"a lower bound equal to the upper bound closes the instance", "2;lower bound;6;12,5\n", true, true, 1, 0, 0, 0, 1,
       0, 0, {"2;four.rcp;0;0;6;2;12;6;1;0;0;0;0;5"},
       {"\nNew results:\n 1 new lower bounds\n 1 new closed instances" + saved}},
      {"an optimum between the bounds writes all three and closes the instance",
       std::string("3;optimal;6;3;") + kSix + "\n", true, true, 1, 1, 1, 0, 1, 0, 1,
       {"3;four.rcp;0;0;6;2;3;6;2;3;6;2;3;5"},
       {"\nNew results:\n 1 new lower bounds\n 1 new upper bounds\n 1 new optimal solutions\n 1 new closed "
        "instances" +
        saved}},
      {"an optimum above the upper bound voids the run", std::string("4;optimal;6;0;") + kSix + "\n", true, false, 1,
       0, 1, 0, 0, 1, 0, {}, {"\nNew lower bound invalid in instance 4.", kInvalidDataText}},
      {"an ID given as the instance file name", std::string("five.rcp;heuristic;7;9;") + kSeven + "\n", true, true, 0,
       1, 0, 0, 0, 1, 1, {"5;five.rcp;0;0;5;CPM;0;7;2;9;0;0;0;5"}, {}},
      {"the second result of an instance meets the bound the first wrote", "2;lower bound;5;0\n2;lower bound;6;0\n",
       true, true, 2, 0, 0, 0, 1, 1, 0, {"2;four.rcp;0;0;6;2;0;6;1;0;0;0;0;5"}, {}},
      {"a closed instance is analysed again", std::string("2;lower bound;6;0\n2;heuristic;6;0;") + kSix + "\n", true,
       true, 1, 0, 0, 1, 1, 0, 0, {"2;four.rcp;0;0;6;2;0;6;1;0;0;0;0;5"},
       {"\nNew results:\n 1 new lower bounds\n 1 previous closed instances analysed\n 1 new closed instances" + saved}},
      {"no Solutions accepts an upper bound unverified", "3;heuristic;7;0;0\n", false, true, 0, 1, 0, 0, 0, 1, 0,
       {"3;four.rcp;0;0;4;1;0;7;2;0;0;0;0;5"}, {}},
      {"an upper bound below the known lower bound voids the run", "3;heuristic;3;0;0\n", false, false, 0, 1, 0, 0, 0,
       1, 0, {},
       {"\nOld lower bound invalid in instance 3.\nResults from reference 1 should be removed before continue.",
        kInvalidDataText}},
      {"a solution that fails verification voids the run",
       std::string("3;lower bound;5;0\n5;heuristic;7;0;") + kBroken + "\n3;lower bound;6;0\n", true, false, 1, 0, 0, 0,
       0, 1, 0, {}, {kInvalidDataText}},
      {"a result on an instance not in the set is reported and skipped", "9;lower bound;3;0\n3;lower bound;5;0\n", true,
       true, 1, 0, 0, 0, 0, 1, 0, {"3;four.rcp;0;0;5;2;0;8;1;0;0;0;0;5"},
       {"\n 1 results not applied:\n - line 5 (9): instance 9 is not in the set\nResults saved"}},
      {"an instance that cannot be loaded is not applied, the rows after it are",
       "3;lower bound;5;0\n6;heuristic;7;0;0;0;0;0;0;7\n3;lower bound;6;0\n", true, true, 2, 0, 0, 0, 0, 2, 0,
       {"3;four.rcp;0;0;6;2;0;8;1;0;0;0;0;5"},
       {"\n - line 6 (6): Instance 6 from set " + File("four.csv") + " cannot be open.\nResults saved"}},
      {"other types and short rows are not applied", "3;best;6;0;0\n3;lower bound;6\n", true, true, 0, 0, 0, 0, 0,
       0, 0, {}, {std::string(kNothingChangedText) + "\n 2 results not applied:"}},
  };
  for (const AcceptanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Refresh();
    const std::string before = ReadText(File("four.csv"));
    EXPECT_EQ(Run(c.rows, c.verify), c.done) << Boxes();
    EXPECT_EQ(outcome.reference, 2);
    EXPECT_EQ(outcome.newLowerBounds, c.lowerBounds);
    EXPECT_EQ(outcome.newUpperBounds, c.upperBounds);
    EXPECT_EQ(outcome.newOptima, c.optima);
    EXPECT_EQ(outcome.closedAnalysed, c.closedAnalysed);
    EXPECT_EQ(outcome.newClosed, c.newClosed);
    EXPECT_EQ(outcome.openUpdates, c.openUpdates);
    EXPECT_EQ(outcome.verified, c.verified);
    EXPECT_EQ(outcome.invalidData, !c.done);
    for (const std::string& message : c.messages) EXPECT_NE(Boxes().find(message), std::string::npos) << Boxes();
    const bool written = c.done && c.lowerBounds + c.upperBounds + c.optima > 0;
    EXPECT_EQ(outcome.datasetSaved, written);
    if (!written) {
      EXPECT_EQ(ReadText(File("four.csv")), before);
      EXPECT_EQ(TableText(dataset), before);
      EXPECT_FALSE(PathExists(File("four_BKS.csv")));
    } else {
      // The caller's table holds what the file now holds.
      EXPECT_EQ(TableText(dataset), ReadText(File("four.csv")));
      for (const std::string& row : c.rowsAfter) EXPECT_EQ(FileRow("four.csv", row.substr(0, 1)), row);
      const std::string recordSet = "\n# Author(s);an earlier submission\nID;2\n# Author(s);A. Author\n# "
                                    "Reference;Test reference\n# Date;2024\n";
      const std::string after = ReadText(File("four.csv"));
      EXPECT_EQ(after.substr(after.size() - recordSet.size()), recordSet);
    }
  }
}

TEST_F(Upload, ReferenceNumbers) {
  struct Case {
    const char* refs;  // LB ref;UB ref;OPT ref of the two rows
    const char* other;
    int reference;
  } cases[] = {{"CPM;Sum PT;0", "Capacity LB;CPM;0", 1}, {"4;2;0", "1;3;2", 5}, {"-1;-1;-1", "x;-7;0", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refs);
    std::string refs = c.refs, other = c.other;
    auto part = [](const std::string& r, int k) {
      std::size_t a = 0;
      for (int i = 0; i < k; i++) a = r.find(';', a) + 1;
      return r.substr(a, r.find(';', a) - a);
    };
    WriteText(File("refs.csv"), "Format;rcp\n1;four.rcp;0;0;4;" + part(refs, 0) + ";0;8;" + part(refs, 1) + ";0;0;" +
                                    part(refs, 2) + ";0;5\n2;four.rcp;0;0;4;" + part(other, 0) + ";0;8;" +
                                    part(other, 1) + ";0;0;" + part(other, 2) + ";0;5\n");
    EXPECT_TRUE(Run("1;lower bound;5;7\n", true, kUploadAll, false, false, "refs.csv")) << Boxes();
    EXPECT_EQ(outcome.reference, c.reference);
    std::string reference = std::to_string(c.reference);
    EXPECT_EQ(FileRow("refs.csv", "1"), "1;four.rcp;0;0;5;" + reference + ";7;8;" + part(refs, 1) + ";0;0;" +
                                            part(refs, 2) + ";0;5");
    EXPECT_NE(ReadText(File("refs.csv")).find("\nID;" + reference + "\n# Author(s);A. Author\n"), std::string::npos);
    ClearCSVTable(dataset);
    ClearCSVTable(results);
  }
}

TEST_F(Upload, InvalidDataLeavesTheFilesAndTheCallersTableByteForByte) {
  // A dataset written by hand: separators doubled, a quoted ";", a
  // trailing separator.  The table read from it and the file stay as they
  // were, although the run had appended and written rows before the
  // contradiction.
  const std::string text =
      "Title;\"hand; written\"\nFormat;rcp;\n3;four.rcp;0;0;4;1;0;8;;1;0;0;0;0;5\n4;four.rcp;0;0;4;1;0;5;1;0;0;0;0;5\n";
  WriteText(File("hand.csv"), text);
  WriteText(File("hand_BKS.csv"), "ID;Type;Value;Time;Solution\n3;heuristic;8;0;x\n");
  EXPECT_FALSE(Run(std::string("3;optimal;6;0;") + kSix + "\n4;optimal;6;0;" + kSix + "\n", true, kUploadAll, true,
                   false, "hand.csv"));
  EXPECT_TRUE(outcome.invalidData);
  EXPECT_EQ(ReadText(File("hand.csv")), text);
  EXPECT_EQ(ReadText(File("hand_BKS.csv")), "ID;Type;Value;Time;Solution\n3;heuristic;8;0;x\n");
  TCSVTable fresh;
  ASSERT_TRUE(LoadCSVPath(session, fresh, File("hand.csv"), ";"));
  EXPECT_EQ(TableText(dataset), TableText(fresh));
  ClearCSVTable(fresh);
  // The research report is still closed with its line.
  std::string report = ReadText(File("hand_results_LB.txt"));
  EXPECT_EQ(report.size() - report.rfind(std::string(66, '=') + "\n"), 67u);
}

// A table the caller gives up is changed where it lies: a voided run
// still leaves the file as it was, a saved one leaves the table holding
// what the file holds.
TEST_F(Upload, AGivenUpTableIsChangedInPlace) {
  const std::string before = ReadText(File("four.csv"));
  WriteText(File("results.csv"), ReadText(File("results-header.csv")) + "2;lower bound;5;0\n4;optimal;6;0;" + kSix + "\n");
  ASSERT_TRUE(LoadCSVPath(session, dataset, File("four.csv"), ";"));
  EXPECT_FALSE(UploadResults(session, File("four.csv"), File("results.csv"), true, kUploadAll, false, false, &dataset,
                             nullptr, &outcome, TCallerDataset::kGivenUp));
  EXPECT_TRUE(outcome.invalidData);
  EXPECT_EQ(ReadText(File("four.csv")), before);

  WriteText(File("results.csv"), ReadText(File("results-header.csv")) + "2;lower bound;5;0\n");
  ASSERT_TRUE(LoadCSVPath(session, dataset, File("four.csv"), ";"));
  EXPECT_TRUE(UploadResults(session, File("four.csv"), File("results.csv"), true, kUploadAll, false, false, &dataset,
                            nullptr, &outcome, TCallerDataset::kGivenUp));
  EXPECT_TRUE(outcome.datasetSaved);
  EXPECT_EQ(FileRow("four.csv", "2"), "2;four.rcp;0;0;5;2;0;6;1;0;0;0;0;5");
  EXPECT_EQ(TableText(dataset), ReadText(File("four.csv")));
}

TEST_F(Upload, BestKnownSolutions) {
  // A new file starts with its seven rows; a row given by file name is
  // recorded under its ID.
  EXPECT_TRUE(Run(std::string("five.rcp;heuristic;7;9;") + kSeven + "\n3;heuristic;7;1;" + kSeven + "\n"));
  EXPECT_EQ(ReadText(File("four_BKS.csv")),
            "# Author(s);check dataset file\n# Reference;check dataset file\n# Date;check dataset file\n"
            "# Hardware / software;check dataset file\n# Stop criteria;check dataset file\n"
            "# Submission date;check dataset file\nID;Type;Value;Time;Solution\n"
            "5;heuristic;7;9;" +
                std::string(kSeven) + "\n3;heuristic;7;1;" + kSeven + "\n");
  EXPECT_EQ(outcome.bksFile, File("four_BKS.csv"));
  EXPECT_TRUE(outcome.bksSaved);
  EXPECT_TRUE(Logged("ReportPerformance"));
  // An existing file: the instance's row is replaced where it stands.
  ClearCSVTable(dataset);
  ClearCSVTable(results);
  EXPECT_TRUE(Run(std::string("3;optimal;6;2;") + kSix + "\n"));
  EXPECT_NE(ReadText(File("four_BKS.csv")).find("\n5;heuristic;7;9;" + std::string(kSeven) + "\n3;optimal;6;2;" + kSix +
                                                "\n"),
            std::string::npos)
      << ReadText(File("four_BKS.csv"));
  EXPECT_EQ(outcome.reference, 3);
}

TEST_F(Upload, NoBestKnownSolutionsWithoutCsvInTheName) {
  WriteText(File("plain.set"), ReadText(File("four.csv")));
  EXPECT_TRUE(Run(std::string("3;heuristic;7;1;") + kSeven + "\n", true, kUploadAll, false, false, "plain.set"));
  EXPECT_TRUE(outcome.datasetSaved);
  EXPECT_EQ(outcome.bksFile, "");
  EXPECT_EQ(BestKnownSolutionsName("/a/b.csv"), "/a/b_BKS.csv");
  EXPECT_EQ(BestKnownSolutionsName("/a/b.set"), "");
  EXPECT_EQ(Boxes().find("BKS"), std::string::npos);
}

TEST_F(Upload, PsplibOptionWritesSolutionReportsAndTheResearchReport) {
  std::rename(File("psplib.csv").c_str(), File("J30set.csv").c_str());
  WriteText(File("results.csv"), ReadText(File("psplib-results.csv")));
  ASSERT_TRUE(LoadCSVPath(session, dataset, File("J30set.csv"), ";"));
  ASSERT_TRUE(LoadCSVPath(session, results, File("results.csv"), ";"));
  EXPECT_TRUE(UploadResults(session, File("J30set.csv"), File("results.csv"), true, kUploadAll, true, false, &dataset, &results,
                            &outcome))
      << Boxes();
  EXPECT_EQ(outcome.verified, 3);
  EXPECT_EQ(outcome.newLowerBounds, 3);
  for (const char* report : {"J30set_UB_j301_1.sm.txt", "J30set_UB_sub_j301_1.sm.txt", "J30set_UB_j12010_5.sm.txt"})
    EXPECT_TRUE(PathExists(File(report))) << report;
  EXPECT_NE(ReadText(File("J30set_UB_j12010_5.sm.txt"))
                .find("Instance Set    :j120\nType            :sm\nParameter Number:10\nInstance Number :5\n"),
            std::string::npos);
  const std::string equals(66, '='), dashes(66, '-');
  EXPECT_EQ(outcome.researchReport, File("J30set_results_LB.txt"));
  EXPECT_EQ(ReadText(File("J30set_results_LB.txt")),
            equals + "\nInstance Set    :j30set\nType            :sm\n" + equals +
                "\nResearch Report: A. Author | Test reference | 2024\n" + equals +
                "\n   Parameter  Instance  Lower Bound\n" + dashes + "\n   1          1         43\n" +
                "  10          5         43\n" + equals + "\n");
  EXPECT_EQ(FileRow("J30set.csv", "3"), "3;j12010_5.sm;0;0;43;1;3;43;1;3;43;1;3;38");
}

TEST_F(Upload, NoSolutionsWritesNoSolutionReportButTheResearchReport) {
  EXPECT_TRUE(Run("3;optimal;6;0;0\n", false, kUploadAll, true, false));
  EXPECT_EQ(outcome.verified, 0);
  EXPECT_FALSE(PathExists(File("four_UB_four.rcp.txt")));
  EXPECT_TRUE(PathExists(File("four_results_LB.txt")));
}

TEST_F(Upload, QuarxOptionAppendsOneBlockPerVerifiedSolution) {
  EXPECT_TRUE(Run(std::string("3;heuristic;7;0;") + kSeven + "\n5;heuristic;6;0;" + kSix + "\n", true, kUploadAll,
                  false, true));
  std::string report = ReadText(File("four_QUARXreport.txt"));
  EXPECT_EQ(report.rfind("\nQUARX UB report for instance 3 (four.rcp)\n1 0 1\n1 0 1\n", 0), 0u) << report;
  EXPECT_NE(report.find("6 7 1\n\nQUARX UB report for instance 5 (five.rcp)\n"), std::string::npos) << report;
}

TEST_F(Upload, CheckingAnInstanceWithOnlyALowerBound) {
  const std::string before = ReadText(File("four.csv"));
  EXPECT_TRUE(Run("3;lower bound;5;0\n2;lower bound;6;0\n", true, 3));
  EXPECT_TRUE(outcome.checkFound);
  EXPECT_EQ(outcome.checkVerified, -1);
  EXPECT_EQ(outcome.newLowerBounds, 1);
  EXPECT_EQ(FileRow("four.csv", "3"), "3;four.rcp;0;0;5;2;0;8;1;0;0;0;0;5");
  EXPECT_EQ(FileRow("four.csv", "2"), "2;four.rcp;0;0;4;1;0;6;1;0;0;0;0;5");
  // A check writes no best-known solutions and no performance report.
  EXPECT_FALSE(PathExists(File("four_BKS.csv")));
  EXPECT_FALSE(Logged("ReportPerformance"));
  EXPECT_NE(before, ReadText(File("four.csv")));
}

TEST_F(Upload, CheckingASolutionShowsItsListingOnce) {
  EXPECT_TRUE(Run(std::string("3;heuristic;7;0;") + kSeven + "\n5;heuristic;6;0;" + kBroken + "\n", true, 3));
  EXPECT_EQ(outcome.checkVerified, 1);
  EXPECT_EQ(outcome.newUpperBounds, 1);
  int listings = 0;
  for (const FakeHost::Record& record : host.records)
    if (record.function == "VerifyUpperBound") listings++;
  EXPECT_EQ(listings, 1);
  EXPECT_EQ(FileRow("four.csv", "3"), "3;four.rcp;0;0;4;1;0;7;2;0;0;0;0;5");
}

TEST_F(Upload, CheckThatChangesNothingLeavesTheCallersTableAsTheFile) {
  const std::string before = ReadText(File("four.csv"));
  EXPECT_TRUE(Run(std::string("1;heuristic;8;0;") + "0;0;5;0;2;8" + "\n", true, 1));
  EXPECT_EQ(outcome.checkVerified, 1);
  EXPECT_EQ(outcome.message, kNothingChangedText);
  EXPECT_EQ(TableText(dataset), before);
  EXPECT_EQ(ReadText(File("four.csv")), before);
}

TEST_F(Upload, CheckOfAFailingSolution) {
  EXPECT_FALSE(Run(std::string("3;heuristic;7;0;") + kBroken + "\n", true, 3));
  EXPECT_EQ(outcome.checkVerified, 0);
  EXPECT_TRUE(outcome.invalidData);
  // A number that names no result row is a check of nothing, not an
  // upload of every row.
  ClearCSVTable(dataset);
  ClearCSVTable(results);
  EXPECT_TRUE(Run("3;lower bound;5;0\n", true, 0));
  EXPECT_FALSE(outcome.checkFound);
  EXPECT_EQ(outcome.newLowerBounds, 0);
}

TEST_F(Upload, RefusedFiles) {
  struct Case {
    std::string dataset, results, message;
  } cases[] = {
      {"four.csv", "1;heuristic;8;0;0\n", "\nNo results found in " + File("in.csv") + ". Check the format by comparing "
                                                                                  "with other results files."},
      {"four.csv", "# Author(s);x\nID;Type;Value\n", "\nNo results found in " + File("in.csv") +
                                                         ". Check the format by comparing with other results files."},
      {"empty.csv", "# Author(s);x\n1;heuristic;8;0;0\n", "\nNo set data was found in " + File("empty.csv") + "."},
  };
  WriteText(File("empty.csv"), "Title;x\nID;Ref1;Ref2;Ref3\n0;four.rcp;0;0;4;1;0;8;1;0;0;0;0;5\n");
  for (const Case& c : cases) {
    host.boxes.clear();
    WriteText(File("in.csv"), c.results);
    const std::string before = ReadText(File(c.dataset));
    EXPECT_FALSE(UploadResults(session, File(c.dataset), File("in.csv"), true, kUploadAll, true, false, nullptr, nullptr,
                               &outcome));
    ASSERT_EQ(host.boxes.size(), 1u) << Boxes();
    EXPECT_EQ(host.boxes[0].text, c.message);
    EXPECT_EQ(ReadText(File(c.dataset)), before);
    EXPECT_FALSE(PathExists(File("four_in_LB.txt")));
  }
}

TEST_F(Upload, FilesReadByTheOperation) {
  WriteText(File("results.csv"), ReadText(File("results-header.csv")) + "3;lower bound;5;0\n");
  EXPECT_TRUE(UploadResults(session, File("four.csv"), File("results.csv"), true, kUploadAll, false, false, nullptr, nullptr,
                            &outcome));
  EXPECT_EQ(FileRow("four.csv", "3"), "3;four.rcp;0;0;5;2;0;8;1;0;0;0;0;5");

  testing::internal::CaptureStdout();
  EXPECT_FALSE(UploadResults(session, File("nothing.csv"), File("results.csv"), true, kUploadAll, false, false, nullptr, nullptr,
                             &outcome));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nCannot open " + File("nothing.csv") + " file.");
  EXPECT_EQ(host.boxes.back().text, "\nNo set data was found in " + File("nothing.csv") + ".");
}

// The dataset and its best-known solutions stay a pair: the schedules are
// saved first, a dataset is never saved with new upper bounds whose
// schedules could not be, and schedules of a dataset that could not be
// saved are taken back.
TEST_F(Upload, ADatasetThatCannotBeSaved) {
  const std::string before = ReadText(File("four.csv"));
  const std::string bks = "ID;Type;Value;Time;Solution\n";
  WriteText(File("four_BKS.csv"), bks);

  files.Arm(FaultyFileSystem::kRename, 2);  // the dataset's, after the BKS file's
  EXPECT_TRUE(Run(std::string("3;heuristic;7;0;") + kSeven + "\n"));
  EXPECT_FALSE(outcome.datasetSaved);
  EXPECT_FALSE(outcome.bksSaved);
  EXPECT_NE(outcome.message.find("\nResults cannot be saved in " + File("four.csv") +
                                 ": Input/output error\nBKS saved in " + File("four_BKS.csv") + "\nBKS restored in " +
                                 File("four_BKS.csv")),
            std::string::npos)
      << outcome.message;
  EXPECT_EQ(ReadText(File("four.csv")), before);
  EXPECT_EQ(ReadText(File("four_BKS.csv")), bks);
  EXPECT_EQ(TableText(dataset), before);
  EXPECT_EQ(session.savesFailed, 1);

  // The schedules cannot be saved: the new upper bound is not recorded.
  ClearCSVTable(dataset);
  ClearCSVTable(results);
  files.Arm(FaultyFileSystem::kRename, 1);
  EXPECT_TRUE(Run(std::string("3;heuristic;7;0;") + kSeven + "\n"));
  EXPECT_FALSE(outcome.datasetSaved);
  EXPECT_NE(outcome.message.find("\nResults are not saved in " + File("four.csv") +
                                 ": its new upper bounds would have no schedule. Nothing changed.\nBKS cannot be "
                                 "saved in " + File("four_BKS.csv") + ": Input/output error"),
            std::string::npos)
      << outcome.message;
  EXPECT_EQ(ReadText(File("four.csv")), before);
  EXPECT_EQ(ReadText(File("four_BKS.csv")), bks);

  // A lower bound needs no schedule: the dataset is saved, the failed
  // BKS save is named.
  ClearCSVTable(dataset);
  ClearCSVTable(results);
  files.Arm(FaultyFileSystem::kRename, 1);
  EXPECT_TRUE(Run("3;lower bound;5;0\n"));
  EXPECT_TRUE(outcome.datasetSaved);
  EXPECT_NE(outcome.message.find("\nResults saved in " + File("four.csv") + "\nBKS cannot be saved in " +
                                 File("four_BKS.csv") + ": Input/output error"),
            std::string::npos)
      << outcome.message;
}

TEST_F(Upload, ProgressAdvancesInThousandthsOverLongResultsFiles) {
  std::string rows;
  for (int i = 0; i < 150; i++) rows += "3;lower bound;" + std::to_string(5 + i % 2) + ";0\n";
  session.OpenBusyDialog();
  EXPECT_TRUE(Run(rows));
  session.CloseBusyDialog();
  ASSERT_FALSE(host.values.empty());
  EXPECT_EQ(host.values.front().second, "Processing line 1 of 154");
  EXPECT_LE(host.values.size(), 1000u);
}

// A line is one row whatever its length: the schedule of a 1,200-activity
// instance (a results line of about 6,000 characters) verifies, and a long
// header line of the results file is copied into the record set whole.
TEST_F(Upload, LongLinesAreOneRowEach) {
  std::string chain = "1202 1\n1\n0 0 1 2\n";
  for (int a = 1; a <= 1200; a++) chain += "1 1 1 " + std::to_string(a + 2) + "\n";
  chain += "0 0 0\n";
  WriteText(File("chain1200.rcp"), chain);
  WriteText(File("long.csv"), "Format;rcp\nID;Ref1;Ref2;Ref3\n1;chain1200.rcp;0;0;1200;CPM;0;2400;Sum PT;0;0;0;0;1200\n");
  std::string starts = "0";
  for (int a = 1; a <= 1201; a++) starts += ";" + std::to_string(a - 1);
  ASSERT_GT(starts.size(), 4095u);
  const std::string hardware = "# Hardware / software;" + std::string(5000, 'h');
  WriteText(File("results.csv"), "# Author(s);A. Author\n# Reference;R\n# Date;2024\n" + hardware +
                                     "\nID;Type;Value;Time;Solution\n1;heuristic;1200;5;" + starts + "\n");
  EXPECT_TRUE(UploadResults(session, File("long.csv"), File("results.csv"), true, kUploadAll, false, false, nullptr,
                            nullptr, &outcome))
      << Boxes();
  EXPECT_EQ(outcome.verified, 1);
  EXPECT_EQ(outcome.newUpperBounds, 1);
  EXPECT_EQ(FileRow("long.csv", "1"), "1;chain1200.rcp;0;0;1200;CPM;0;1200;1;5;0;0;0;1200");
  const std::string after = ReadText(File("long.csv"));
  EXPECT_NE(after.find("\n" + hardware + "\n"), std::string::npos);
  EXPECT_EQ(ReadText(File("long_BKS.csv")).find("\n1;heuristic;1200;5;" + starts + "\n") != std::string::npos, true);
}

// A byte-order mark in front of a results file (as spreadsheets write
// them) and of a dataset is not copied into the record sets.
TEST_F(Upload, ByteOrderMarksAreNoData) {
  const std::string bom = "\xEF\xBB\xBF";
  WriteText(File("bom.csv"), bom + ReadText(File("four.csv")));
  WriteText(File("results.csv"), bom + ReadText(File("results-header.csv")) + "3;lower bound;5;0\n");
  EXPECT_TRUE(UploadResults(session, File("bom.csv"), File("results.csv"), true, kUploadAll, false, false, nullptr,
                            nullptr, &outcome))
      << Boxes();
  const std::string after = ReadText(File("bom.csv"));
  EXPECT_EQ(after.find(bom), std::string::npos) << after;
  EXPECT_NE(after.find("\nID;2\n# Author(s);A. Author\n"), std::string::npos) << after;
  EXPECT_EQ(after.rfind("Title;upload cases\n", 0), 0u);
}

// Result types are read without regard to case and surrounding blanks;
// "upper bound" is a heuristic (a bound with its schedule).  Any other
// type is a result not applied, named in the summary.
TEST_F(Upload, ResultTypesAsResearchersWriteThem) {
  EXPECT_TRUE(Run(std::string("3;Heuristic;7;0;") + kSeven + "\n2;lower bound ;5;0\n5; Upper Bound;7;0;" + kSeven +
                  "\n1;OPTIMAL;6;0;" + kSix + "\n4;upper bounds;5;0;" + kSix + "\n"))
      << Boxes();
  EXPECT_EQ(outcome.newUpperBounds, 3);
  EXPECT_EQ(outcome.newLowerBounds, 2);
  EXPECT_EQ(outcome.verified, 3);
  EXPECT_EQ(FileRow("four.csv", "5"), "5;five.rcp;0;0;5;CPM;0;7;2;0;0;0;0;5");
  ASSERT_EQ(outcome.notApplied.size(), 1u);
  EXPECT_EQ(outcome.notApplied[0], "line 9 (4): type \"upper bounds\" is not optimal, heuristic, upper bound or lower bound");
  EXPECT_NE(outcome.message.find("\n 1 results not applied:\n - line 9 (4): type \"upper bounds\""), std::string::npos)
      << outcome.message;
}

// An ID given as a file name matches the instance whose Ref1 has that
// file name in another folder, when exactly one instance has it.
TEST_F(Upload, FileNamesMatchWhateverTheirFolder) {
  std::filesystem::create_directory(File("other"));
  std::filesystem::copy_file(File("four.rcp"), File("other/four.rcp"));
  WriteText(File("paths.csv"), "Format;rcp\nID;Ref1;Ref2;Ref3\n1;" + File("five.rcp") +
                                   ";0;0;5;CPM;0;10;Sum PT;0;0;0;0;5\n2;" + File("four.rcp") +
                                   ";0;0;4;1;0;8;1;0;0;0;0;5\n3;" + File("other/four.rcp") +
                                   ";0;0;4;1;0;8;1;0;0;0;0;5\n");
  EXPECT_TRUE(Run(std::string("five.rcp;heuristic;7;0;") + kSeven + "\nfour.rcp;lower bound;5;0\nelse/five.rcp;lower "
                  "bound;6;0\nsix.rcp;lower bound;6;0\n",
                  true, kUploadAll, false, false, "paths.csv"))
      << Boxes();
  EXPECT_EQ(outcome.newUpperBounds, 1);
  EXPECT_EQ(outcome.newLowerBounds, 1);
  EXPECT_EQ(FileRow("paths.csv", "1"), "1;" + File("five.rcp") + ";0;0;6;2;0;7;2;0;0;0;0;5");
  EXPECT_EQ(outcome.notApplied,
            (std::vector<std::string>{"line 6 (four.rcp): the file name four.rcp is the file of 2 instances",
                                      "line 8 (six.rcp): no instance of the set has the file name six.rcp"}));
}

// Results that cannot be applied are each named with the reason, the run
// goes on with the rows after them (also after an instance whose file is
// missing), the summary lists the first five and the log all of them.
TEST_F(Upload, EveryResultNotAppliedIsNamedAndTheRunGoesOn) {
  EXPECT_TRUE(Run(std::string("0;lower bound;5;0\n-2;lower bound;5;0\n9;lower bound;5;0\n6;heuristic;7;0;") + kSeven +
                  "\n3;lower bound;5;-4\n3;lower bound;99999999999;0\n3;lower bound;5;99999999999\n3;lower bound;5;x\n"
                  "2;lower bound\n3;heuristic;7;0;" +
                  kSeven + "\n"))
      << Boxes();
  EXPECT_EQ(outcome.newUpperBounds, 1) << "the row after the missing instance file is applied";
  EXPECT_EQ(outcome.newLowerBounds, 0);
  const std::vector<std::string> expected = {
      "line 5 (0): ID 0 is not an instance number (they start at 1)",
      "line 6 (-2): ID -2 is not an instance number (they start at 1)",
      "line 7 (9): instance 9 is not in the set",
      "line 8 (6): Instance 6 from set " + File("four.csv") + " cannot be open.",
      "line 9 (3): time \"-4\" is negative",
      "line 10 (3): value \"99999999999\" is beyond 32 bits",
      "line 11 (3): time \"99999999999\" is beyond 32 bits",
      "line 12 (3): time \"x\" is not a number",
      "line 13 (2): 2 fields: a result has ID, type, value and time",
  };
  EXPECT_EQ(outcome.notApplied, expected);
  const std::string summary = "\n 9 results not applied:\n - " + expected[0] + "\n - " + expected[1] + "\n - " +
                              expected[2] + "\n - " + expected[3] + "\n - " + expected[4] +
                              "\n - and 4 more (all in the log)";
  EXPECT_NE(outcome.message.find(summary + "\nResults saved in "), std::string::npos) << outcome.message;
  for (const std::string& line : expected) {
    bool logged = false;
    for (const FakeHost::Record& record : host.records)
      logged = logged || (record.function == "UploadResults" && record.text == "Result not applied: " + line);
    EXPECT_TRUE(logged) << line;
  }
}

// Closing is counted with the bounds after the update: an optimum between
// the bounds closes the instance.
TEST_F(Upload, AnOptimumBetweenTheBoundsClosesTheInstance) {
  EXPECT_TRUE(Run(std::string("3;optimal;6;3;") + kSix + "\n"));
  EXPECT_EQ(outcome.newClosed, 1);
  EXPECT_EQ(outcome.openUpdates, 0);
  EXPECT_NE(outcome.message.find("\n 1 new optimal solutions\n 1 new closed instances\nResults saved"),
            std::string::npos)
      << outcome.message;
}

// A refusal names the instance and the reason before "Invalid data found,
// nothing changed."; what the schedule check finds goes through the host.
TEST_F(Upload, RefusalsNameTheInstanceAndTheReason) {
  struct Case {
    std::string rows, reason;
  } cases[] = {
      {std::string("3;heuristic;6;0;") + kSeven + "\n", "Instance 3: value 6 is not the makespan 7 of its schedule."},
      {"3;lower bound;8 7;0\n", "Instance 3: value \"8 7\" is not a number."},
      {"3;heuristic;7e0;0;" + std::string(kSeven) + "\n", "Instance 3: value \"7e0\" is not a number."},
      {std::string("3;heuristic;7;0;") + kBroken + "\n",
       "Instance 3: activity 5 cannot start at 1: Time window error."},
      {"4;lower bound;6;0\n", "Instance 4: lower bound 6 is above the upper bound 5 of the dataset."},
      {"3;heuristic;3;0;0\n", "Instance 3: upper bound 3 is below the lower bound 4 of the dataset (reference 1)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Refresh();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Run(c.rows, c.rows.find(";0;0\n") == std::string::npos));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "") << "the check's reasons go through the host";
    EXPECT_EQ(outcome.message, "\n" + c.reason + kInvalidDataText);
    // The placement's own reason is in the verification's box and log.
    if (c.rows.find(kBroken) != std::string::npos) {
      EXPECT_NE(Boxes().find("Error in setting activity 5 to start in 1.\n\nTime window error.\nPartial solution:"),
                std::string::npos)
          << Boxes();
    }
  }
}

// Values with a decimal part: a whole one ("7.0") is that number; a lower
// bound with a fraction is rounded down (up within 1e-6 of the next whole
// number) and named; a solution's value with a fraction is not applied and
// the rows after it are.
TEST_F(Upload, FractionalValues) {
  struct Case {
    std::string rows;
    std::string row3;                  // instance 3's row of the file afterwards
    std::vector<std::string> rounded;  // outcome.rounded
    std::string notApplied;            // outcome.notApplied[0], or ""
  } cases[] = {
      {"3;heuristic;7.0;0;" + std::string(kSeven) + "\n", "3;four.rcp;0;0;4;1;0;7;2;0;0;0;0;5", {}, ""},
      {"3;lower bound;5.0;0\n", "3;four.rcp;0;0;5;2;0;8;1;0;0;0;0;5", {}, ""},
      {"3;lower bound;5,5;0\n", "3;four.rcp;0;0;5;2;0;8;1;0;0;0;0;5",
       {"line 5 (3): lower bound \"5,5\" read as 5"}, ""},
      {"3;lower bound;4,9999991;0\n", "3;four.rcp;0;0;5;2;0;8;1;0;0;0;0;5",
       {"line 5 (3): lower bound \"4,9999991\" read as 5"}, ""},
      {"3;lower bound;4.999998;0\n2;lower bound;5;0\n", "3;four.rcp;0;0;4;1;0;8;1;0;0;0;0;5",
       {"line 5 (3): lower bound \"4.999998\" read as 4"}, ""},
      {"3;heuristic;6,5;0;" + std::string(kSix) + "\n2;lower bound;5;0\n", "3;four.rcp;0;0;4;1;0;8;1;0;0;0;0;5", {},
       "line 5 (3): value \"6,5\" of a heuristic solution is not a whole number"},
      {"3;optimal;6.25;0;" + std::string(kSix) + "\n2;lower bound;5;0\n", "3;four.rcp;0;0;4;1;0;8;1;0;0;0;0;5", {},
       "line 5 (3): value \"6.25\" of an optimal solution is not a whole number"},
      {"3;lower bound;-0,5;0\n2;lower bound;5;0\n", "3;four.rcp;0;0;4;1;0;8;1;0;0;0;0;5", {},
       "line 5 (3): value \"-0,5\" is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Refresh();
    EXPECT_TRUE(Run(c.rows)) << Boxes();
    EXPECT_EQ(FileRow("four.csv", "3"), c.row3);
    EXPECT_EQ(outcome.rounded, c.rounded);
    for (const std::string& line : c.rounded) EXPECT_NE(outcome.message.find("\n - " + line), std::string::npos);
    if (c.notApplied.empty()) {
      EXPECT_TRUE(outcome.notApplied.empty()) << outcome.notApplied[0];
    } else {
      ASSERT_EQ(outcome.notApplied.size(), 1u);
      EXPECT_EQ(outcome.notApplied[0], c.notApplied);
    }
    // The row after a value not applied is.
    if (c.rows.find("\n2;") != std::string::npos) {
      EXPECT_EQ(FileRow("four.csv", "2").rfind("2;four.rcp;0;0;5;2;0;6;1;0;", 0), 0u) << FileRow("four.csv", "2");
    }
  }
}

// An instance whose file opens but is refused by its reader: the result is
// not applied, with the reader's reason (FILE:LINE), and the rows after it
// are.
TEST_F(Upload, AResultOnARefusedInstanceFileSaysWhy) {
  // Record 2 of bad.rcp lists itself as its successor.
  WriteText(File("bad.rcp"), "4 0\n0 1 2\n3 1 2\n2 0\n0 0\n");
  std::string text = ReadText(File("four.csv"));
  text.replace(text.find("6;absent.rcp"), 12, "6;" + File("bad.rcp"));
  WriteText(File("four.csv"), text);
  EXPECT_TRUE(Run(std::string("6;heuristic;7;0;") + kSeven + "\n3;lower bound;5;0\n")) << Boxes();
  EXPECT_EQ(outcome.newLowerBounds, 1) << "the row after it is applied";
  ASSERT_EQ(outcome.notApplied.size(), 1u);
  EXPECT_EQ(outcome.notApplied[0], "line 5 (6): Instance 6 from set " + File("four.csv") + " cannot be open. " +
                                       File("bad.rcp") +
                                       ":3: arc 2 -> 2 does not run from a lower to a higher number (activities must "
                                       "be numbered in precedence order)");
  EXPECT_NE(outcome.message.find("\n 1 results not applied:\n - " + outcome.notApplied[0]), std::string::npos)
      << outcome.message;
}

// A row that open completed with "-1" (no reset since) has no bounds yet:
// a verified schedule gives its upper bound and optimum, as on a row with
// no upper bound at all, instead of being dropped without a word.
TEST_F(Upload, BoundsNotYetComputedAreNoBounds) {
  std::string text = ReadText(File("four.csv"));
  const std::string row = "5;five.rcp;0;0;5;CPM;0;10;Sum PT;0;0;0;0;5";
  ASSERT_NE(text.find(row), std::string::npos);
  text.replace(text.find(row), row.size(), "5;five.rcp;0;0;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1");
  WriteText(File("padded.csv"), text);
  ASSERT_TRUE(Run(std::string("5;optimal;7;9;") + kSeven + "\n", true, kUploadAll, false, false, "padded.csv"))
      << Boxes();
  EXPECT_EQ(outcome.newLowerBounds, 1);
  EXPECT_EQ(outcome.newUpperBounds, 1);
  EXPECT_EQ(outcome.newOptima, 1);
  EXPECT_EQ(outcome.verified, 1);
  EXPECT_EQ(FileRow("padded.csv", "5"), "5;five.rcp;0;0;7;2;9;7;2;9;7;2;9;-1");
  EXPECT_NE(ReadText(File("padded_BKS.csv")).find(std::string("5;optimal;7;9;") + kSeven), std::string::npos);
}
