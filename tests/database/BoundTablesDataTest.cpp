// The published tables of ../shared/data against their sets (skipped
// without them): every row of the multi-mode solution lists j10 ... j20
// and of the single-mode optimum CSVs j30, j60, j120 (ranges included)
// finds its instance or is marked infeasible, every instance has a row,
// and after the upload of the imported results the dataset's bounds are
// the table's.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BoundTables.h"
#include "DatasetFile.h"
#include "FakeHost.h"
#include "InstanceTestSupport.h"
#include "PublishedBounds.h"
#include "TableImport.h"
#include "Upload.h"

namespace {
// The files of a folder whose names end in extension, sorted.
std::vector<std::string> FilesOf(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct TExpected {
  int lower = 0, upper = 0, optimum = 0;  // 0: the dataset keeps none
};

// Rows of the published tables written out: an optimum, a range, an upper
// bound only.
struct TSpot {
  const char* file;
  int lower, upper, optimum;
};

class PublishedTables : public ::testing::Test {
 protected:
  FakeHost host;
  TSession session{&host};
  ScratchFolder scratch;

  // Imports table for the set in folder, uploads it into a dataset of the
  // set's files and compares every instance's bounds with what the table
  // says (by file name; publishedSet names the set for the plain reader),
  // whose spots are written out.
  void Check(const std::string& folder, const std::string& extension, const std::string& tablePath, int infeasibleRows,
             const std::string& publishedSet, const std::vector<TSpot>& spots) {
    const std::vector<std::string> files = FilesOf(SharedDataPath(folder), extension);
    ASSERT_FALSE(files.empty());
    std::string datasetText = "Title;" + folder + "\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;"
                              "UB time;OPT value;OPT ref;OPT time\n";
    for (std::size_t i = 0; i < files.size(); i++)
      datasetText += std::to_string(i + 1) + ";" + SharedDataPath(folder) + "/" + files[i] + ";0;0;0;0;0;0;0;0;0;0;0\n";
    datasetText += "# Record sets:\n";
    const std::string datasetPath = scratch / "set.csv";
    WriteText(datasetPath, datasetText);
    TCSVTable dataset;
    TableFromText(dataset, datasetText);

    std::string text;
    ASSERT_TRUE(ReadWholeFile(SharedDataPath(tablePath), text));
    TBoundTable table;
    if (GuessTableLayout(text) == kOptimumCsv)
      ReadOptimumCsv(text, table);
    else
      ReadSolutionList(text, table);
    EXPECT_TRUE(table.problems.empty()) << tablePath << ":" << table.problems[0].line << ": " << table.problems[0].text;

    TImportOptions options;
    options.tableName = tablePath;
    TImportOutcome outcome;
    ASSERT_TRUE(ImportTable(dataset, table, options, outcome)) << outcome.reason;
    EXPECT_TRUE(outcome.unused.empty()) << outcome.unused[0].line << ": " << outcome.unused[0].text;
    EXPECT_TRUE(outcome.instancesWithoutRow.empty()) << outcome.instancesWithoutRow[0].file;
    EXPECT_EQ(static_cast<int>(outcome.infeasible.size()), infeasibleRows);
    for (const TInfeasibleRow& row : outcome.infeasible)
      EXPECT_EQ(row.id, 0) << row.name << ": the set has no file for an instance without a feasible schedule";
    EXPECT_EQ(outcome.rowsUsed, static_cast<int>(files.size()));

    // What the table says per file name, read by the plain reader the
    // bound tests use (PublishedBounds.h), not by the parser under test; a
    // range is no optimum.
    std::map<std::string, TExpected> expected;
    for (const boundstest::TPublished& p : boundstest::PublishedSet(publishedSet)) {
      TExpected& e = expected[p.name];
      e.lower = p.lower > 0 ? p.lower : 0;
      e.upper = p.upper > 0 ? p.upper : 0;
      e.optimum = p.lower > 0 && p.lower == p.upper ? p.lower : 0;
    }
    EXPECT_EQ(expected.size(), files.size());
    for (const TSpot& spot : spots) {
      SCOPED_TRACE(spot.file);
      ASSERT_EQ(expected.count(spot.file), 1u);
      EXPECT_EQ(expected[spot.file].lower, spot.lower);
      EXPECT_EQ(expected[spot.file].upper, spot.upper);
      EXPECT_EQ(expected[spot.file].optimum, spot.optimum);
    }

    ASSERT_EQ(outcome.files.size(), 1u);
    const std::string resultsPath = scratch / "results.csv";
    ASSERT_TRUE(WriteResultsFile(session, resultsPath, outcome.files[0].header, outcome.files[0].lines));
    ClearCSVTable(dataset);
    ASSERT_TRUE(UploadResults(session, datasetPath, resultsPath, false, kUploadAll, false, false));

    TCSVTable uploaded;
    ASSERT_TRUE(LoadCSVPath(session, uploaded, datasetPath, ";"));
    int compared = 0;
    for (int r = 0; r < uploaded.count; r++) {
      if (!IsInstanceRow(uploaded, r)) continue;
      std::string file = CSVField(uploaded, r, kColRef1);
      file = file.substr(file.rfind('/') + 1);
      const TExpected& e = expected[file];
      EXPECT_EQ(ReadDecimal(CSVField(uploaded, r, kColLBValue)), e.lower) << file;
      EXPECT_EQ(ReadDecimal(CSVField(uploaded, r, kColUBValue)), e.upper) << file;
      EXPECT_EQ(ReadDecimal(CSVField(uploaded, r, kColOPTValue)), e.optimum) << file;
      compared++;
    }
    EXPECT_EQ(compared, static_cast<int>(files.size()));
  }
};
}  // namespace

TEST_F(PublishedTables, MultiModeSolutionLists) {
  struct Set {
    const char* name;
    int infeasible;
    std::vector<TSpot> spots;
  } sets[] = {{"j10", 104, {{"j102_2.mm", 20, 20, 20}, {"j102_5.mm", 16, 16, 16}}},
              {"j12", 93, {}},
              {"j14", 89, {}},
              {"j16", 90, {}},
              {"j18", 88, {}},
              {"j20", 86, {{"j2064_10.mm", 22, 22, 22}}}};
  for (const Set& set : sets) {
    const std::string folder = std::string("psplib-mm/") + set.name;
    const std::string table = std::string("psplib-mm/") + set.name + "opt.mm";
    if (!PathExists(SharedDataPath(table))) GTEST_SKIP() << "no shared data: " << table;
    SCOPED_TRACE(table);
    Check(folder, ".mm", table, set.infeasible, std::string("mm-") + set.name, set.spots);
  }
}

TEST_F(PublishedTables, SingleModeOptimaAndRanges) {
  struct Set {
    const char* name;
    std::vector<TSpot> spots;
  } sets[] = {{"j30", {{"j301_1.sm", 43, 43, 43}}},
              {"j60", {{"j601_1.sm", 77, 77, 77}, {"j609_1.sm", 82, 87, 0}}},
              {"j120", {{"j12019_5.sm", 0, 103, 0}}}};
  for (const Set& set : sets) {
    const std::string table = std::string("psplib-sm/") + set.name + "-optimum.csv";
    if (!PathExists(SharedDataPath(table))) GTEST_SKIP() << "no shared data: " << table;
    SCOPED_TRACE(table);
    Check(std::string("psplib-sm/") + set.name, ".sm", table, 0, set.name, set.spots);
  }
}
