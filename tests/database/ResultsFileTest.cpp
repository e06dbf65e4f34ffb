// Acceptance and split of results files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "ResultsFile.h"
#include "TestPaths.h"

namespace {
std::vector<std::string> Fields(const TCSVTable& table, const TVector<int>& rows, int column) {
  std::vector<std::string> fields;
  for (int i = 0; i < rows.count; i++) fields.push_back(CSVField(table, rows.items[i], column));
  return fields;
}

struct ResultsCase {
  const char* file;
  TFileCheck result;
  int headerRows;
  std::vector<std::string> ids;    // field 0 of the records view
  std::vector<std::string> types;  // field 1 of the records view
  int refusedRow;
};
}  // namespace

TEST(ResultsFile, AcceptanceAndSplit) {
  const std::vector<ResultsCase> cases = {
      {"only-headers.csv", kFileAccepted, 6, {}, {}, -1},
      // Lower-case column header; an ID that is a file name and a type with
      // a capital letter are shown as written.
      {"lowercase-header.csv", kFileAccepted, 2, {"1", "j301_2.sm", "2"}, {"heuristic", "optimal", "Heuristic"}, -1},
      {"third-field-not-value.csv", kFileRefused, 0, {}, {}, 2},
      // "ID;Type;Value" has three fields: a header row; a header row of one field.
      {"short-rows.csv", kFileAccepted, 3, {"1"}, {"lower bound"}, -1},
      {"missing.csv", kFileUnreadable, 0, {}, {}, -1},
  };
  for (const ResultsCase& c : cases) {
    SCOPED_TRACE(c.file);
    FakeHost host;
    TSession session{&host};
    session.OpenBusyDialog();
    TCSVTable table;
    TRowSplit split;
    EXPECT_EQ(ReadResultsPath(session, FixturePath(std::string("database/fixtures/results/") + c.file), table, split), c.result);
    EXPECT_EQ(split.headerRows.count, c.headerRows);
    EXPECT_EQ(Fields(table, split.recordRows, 0), c.ids);
    EXPECT_EQ(Fields(table, split.recordRows, 1), c.types);
    EXPECT_EQ(split.refusedRow, c.refusedRow);
    if (c.result == kFileRefused) {
      EXPECT_EQ(table.count, 0);
      EXPECT_FALSE(session.BusyDialogOpen());
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].caption, "Results file format");
      // The refusing row is named with what it holds and what it must.
      const std::string path = FixturePath(std::string("database/fixtures/results/") + c.file);
      EXPECT_EQ(split.refusal, path + ":3: the column header row begins \"ID;Type;Cost;Time\", not ID;Type;Value;Time");
      EXPECT_EQ(host.boxes[0].text, split.refusal +
                "\nResults file is not in the correct format. \nYou can initiate a new results file with the New command.");
      EXPECT_TRUE(host.records.empty());
    } else {
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_TRUE(session.BusyDialogOpen());  // nothing to tell: the caller's dialog stays
    }
  }
}

TEST(ResultsFile, SolutionFieldsStayInTheRow) {
  TSession session;
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadResultsPath(session, FixturePath("database/fixtures/results/lowercase-header.csv"), table, split), kFileAccepted);
  int row = split.recordRows.items[0];
  ASSERT_EQ(CSVFieldCount(table, row), 7);
  EXPECT_STREQ(CSVField(table, row, kResSolution), "0");
  EXPECT_STREQ(CSVField(table, row, kResSolution + 2), "8");
  EXPECT_STREQ(CSVField(table, split.recordRows.items[2], kResTime), "1,5");
}

// A dataset column header is not a results column header, and the reverse.
TEST(ResultsFile, HeadersOfTheOtherKindRefuse) {
  TCSVTable table;
  const char* datasetHeader[] = {"ID", "Ref1", "Ref2", "Ref3"};
  for (const char* f : datasetHeader) AddCSVField(table, 0, f);
  TRowSplit split;
  EXPECT_TRUE(SplitDatasetRows(table, split));
  EXPECT_FALSE(SplitResultsRows(table, split));
  EXPECT_EQ(split.refusedRow, 0);
  ClearCSVTable(table);
  const char* resultsHeader[] = {"ID", "Type", "Value", "Time", "Solution"};
  for (const char* f : resultsHeader) AddCSVField(table, 0, f);
  EXPECT_TRUE(SplitResultsRows(table, split));
  EXPECT_FALSE(SplitDatasetRows(table, split));
}
