// A dataset read in slices (ScanDataset) answers as the whole reading
// (ReadDataset) does: the same refusal, box and refused row, and, when
// accepted, the same statistics and left-out rows; random datasets of
// header rows, column header rows, instance rows, cut-short rows, empty
// lines, numbers beyond 32 bits and binary bytes, read in slices of 1 to
// 7 rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "DatasetChecks.h"
#include "DatasetFile.h"
#include "FakeHost.h"
#include "Reports.h"
#include "Session.h"

namespace {
std::string RandomRow(std::mt19937& random, int id) {
  auto number = [&]() { return std::to_string(random() % 60); };
  switch (random() % 24) {
    case 0: return "";
    case 1: return "Title;a set";
    case 2: return "# Record sets:";
    case 3: return "ID;Ref1;Ref2;Ref3;LB value";
    case 4: return "ID;Ref1;Ref2;Ref4";                    // refuses the file
    case 5: return "x2;f;0;0;40;1;0;45;2;0;0;0;0";         // left out: no ID
    case 6: return std::to_string(id) + ";f;0;0;40";       // left out: cut short
    case 7: return std::to_string(id) + ";f;0;0;40;1;0;12345678901;2;0;0;0;0";  // beyond 32 bits
    case 8: return std::to_string(id) + ";f;0;\x01;40;1;0;45;2;0;0;0;0";        // binary data
    case 9: return "   ;  ";
    default: break;
  }
  std::string row = std::to_string(id) + ";j" + std::to_string(id) + ".sm;0;0";
  for (int k = 0; k < 9; k++) row += ";" + (k % 3 == 1 && random() % 3 == 0 ? std::string("CPM") : number());
  if (random() % 2 == 0) row += ";" + number() + ";" + number();
  return row;
}

struct TReading {
  bool accepted = false;
  TRowSplit split;
  std::vector<FakeHost::Box> boxes;
  std::string statistics;
};

TReading Whole(std::string text) {
  TReading reading;
  FakeHost host;
  TSession session{&host};
  FILE* file = fmemopen(&text[0], text.size(), "r");
  TCSVTable table;
  reading.accepted = ReadDataset(session, file, table, reading.split, "set.csv");
  std::fclose(file);
  if (reading.accepted) reading.statistics = SetStatisticsText(table);
  reading.boxes = host.boxes;
  return reading;
}

TReading Sliced(std::string text, int sliceRows) {
  TReading reading;
  FakeHost host;
  TSession session{&host};
  FILE* file = fmemopen(&text[0], text.size(), "r");
  TSetStatistics statistics;
  std::vector<TRowProblem> leftOut;
  reading.accepted = ScanDataset(
      session, file, reading.split, "set.csv",
      [&](const TCSVTable& slice, int firstRow) {
        AddSetStatistics(statistics, slice);
        for (const TRowProblem& row : LeftOutRows(slice, firstRow)) leftOut.push_back(row);
      },
      sliceRows);
  std::fclose(file);
  if (reading.accepted) reading.statistics = SetStatisticsText(statistics, leftOut);
  reading.boxes = host.boxes;
  return reading;
}
}  // namespace

TEST(DatasetScan, AnswersAsTheWholeReadingOnRandomDatasets) {
  std::mt19937 random(7);
  int accepted = 0, refused = 0;
  for (int round = 0; round < 2000; round++) {
    std::string text;
    const int rows = static_cast<int>(random() % 30);
    const int columnHeader = rows > 0 ? static_cast<int>(random() % rows) : -1;
    for (int r = 0; r < rows; r++) {
      // A dataset's column header row at one place; refusals are rare.
      std::string row = r == columnHeader && random() % 4 != 0 ? "ID;Ref1;Ref2;Ref3;LB value" : RandomRow(random, r + 1);
      if (random() % 3 != 0 && (row.find("Ref4") != std::string::npos || row.find('\x01') != std::string::npos ||
                                row.find("12345678901") != std::string::npos))
        row = "Note;kept";
      text += row + "\n";
    }
    const int sliceRows = 1 + static_cast<int>(random() % 7);
    SCOPED_TRACE(::testing::PrintToString(text) + " in slices of " + std::to_string(sliceRows));
    const TReading whole = Whole(text), sliced = Sliced(text, sliceRows);
    ASSERT_EQ(sliced.accepted, whole.accepted) << whole.split.refusal;
    EXPECT_EQ(sliced.split.refusal, whole.split.refusal);
    EXPECT_EQ(sliced.split.refusedRow, whole.split.refusedRow);
    ASSERT_EQ(sliced.boxes.size(), whole.boxes.size());
    for (std::size_t b = 0; b < whole.boxes.size(); b++) {
      EXPECT_EQ(sliced.boxes[b].caption, whole.boxes[b].caption);
      EXPECT_EQ(sliced.boxes[b].text, whole.boxes[b].text);
    }
    EXPECT_EQ(sliced.statistics, whole.statistics);
    (whole.accepted ? accepted : refused)++;
  }
  // Both kinds of dataset were made.
  EXPECT_GT(accepted, 300);
  EXPECT_GT(refused, 300);
}

// A line that does not read after a refusing column header row is what the
// whole reading names; slices read on after the first refusal.
TEST(DatasetScan, ALaterUnreadableLineIsNamed) {
  const std::string text = "Title;t\nID;Ref1;Ref2;Ref4\n1;f;0;0;40;1;0;45;2;0;0;0;0\n2;f;\x01;0;40;1;0;45;2;0;0;0;0\n";
  const TReading whole = Whole(text), sliced = Sliced(text, 1);
  EXPECT_FALSE(sliced.accepted);
  EXPECT_EQ(whole.split.refusal, "set.csv:4: byte 0x01 at column 5: binary data, not a text table");
  EXPECT_EQ(sliced.split.refusal, whole.split.refusal);
}
