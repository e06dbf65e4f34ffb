// Acceptance and split of dataset files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "DatasetFile.h"
#include "FakeHost.h"
#include "TestPaths.h"

namespace {
std::vector<std::string> FirstFields(const TCSVTable& table, const TVector<int>& rows) {
  std::vector<std::string> fields;
  for (int i = 0; i < rows.count; i++) fields.push_back(CSVField(table, rows.items[i], 0));
  return fields;
}

struct DatasetCase {
  const char* file;
  TFileCheck result;
  std::vector<std::string> headerView;  // field 0 of each header-view row
  std::vector<std::string> recordView;  // field 0 of each records-view row
  int refusedRow;
  const char* reason;  // of a refusal, after "<path>"
};
}  // namespace

TEST(DatasetFile, AcceptanceAndSplit) {
  const std::vector<DatasetCase> cases = {
      // Column header in lower case: accepted, not shown; a decimal comma is kept.
      {"lowercase-header.csv", kFileAccepted, {"Title", "# Record sets:"}, {"1", "2"}, -1, ""},
      // Ref4 in place of Ref3: refused at its row; rows before it are gone too.
      {"ref4-header.csv", kFileRefused, {}, {}, 3,
       ":4: the column header row begins \"ID;Ref1;Ref2;Ref4\", not ID;Ref1;Ref2;Ref3"},
      // "ID" with three fields is a header row: without a column header
      // row the file is no dataset (any text file reads as header rows).
      {"id-three-fields.csv", kFileRefused, {}, {}, -1,
       ": no column header row ID;Ref1;Ref2;Ref3: not a dataset (an instance or results file?)"},
      {"only-headers.csv", kFileRefused, {}, {}, -1,
       ": no column header row ID;Ref1;Ref2;Ref3: not a dataset (an instance or results file?)"},
      // An empty line gives a row without fields, a header row of the view.
      {"decimal-comma.csv", kFileAccepted, {"Title", ""}, {"7"}, -1, ""},
      // An empty file is no dataset (it was once accepted and showed nothing).
      {"empty.csv", kFileRefused, {}, {}, -1, ": the file is empty: no dataset rows"},
      // Every column header row is checked, the third one refuses.
      {"second-header-refused.csv", kFileRefused, {}, {}, 5,
       ":6: the column header row begins \"ID;Ref1;Ref2;Ref3x\", not ID;Ref1;Ref2;Ref3"},
      {"no-such-file.csv", kFileUnreadable, {}, {}, -1, ""},
  };
  for (const DatasetCase& c : cases) {
    SCOPED_TRACE(c.file);
    FakeHost host;
    TSession session{&host};
    TCSVTable table;
    TRowSplit split;
    split.headerRows.Add(99);  // stale content is dropped
    EXPECT_EQ(ReadDatasetPath(session, FixturePath(std::string("database/fixtures/datasets/") + c.file), table, split), c.result);
    EXPECT_EQ(FirstFields(table, split.headerRows), c.headerView);
    EXPECT_EQ(FirstFields(table, split.recordRows), c.recordView);
    EXPECT_EQ(split.refusedRow, c.refusedRow);
    if (c.result == kFileRefused) {
      EXPECT_EQ(table.count, 0);
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].caption, "Dataset file format");
      const std::string format =
          "Dataset file is not in the correct format. \nYou can initiate a new dataset file with the New command.";
      EXPECT_EQ(split.refusal, FixturePath(std::string("database/fixtures/datasets/") + c.file) + c.reason);
      EXPECT_EQ(host.boxes[0].text, split.refusal + "\n" + format);
      EXPECT_TRUE(host.records.empty());
    } else {
      EXPECT_TRUE(host.boxes.empty());
    }
  }
}

// What is no dataset at all is refused with a reason naming the file (and
// the line): blank lines only, binary data, a folder.  Through a FILE* (as
// the desktop reads) the name is the one given.
TEST(DatasetFile, NoDatasetIsRefusedWithItsReason) {
  static const char kBinary[] = "Title;x\nID;Ref1;Ref2;Ref3\n1;a\0b.rcp;0;0\n";
  char pattern[] = "/tmp/orvanel-dataset-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"blank.csv", "\n \n;;\r\n", folder + "/blank.csv: the file is empty: no dataset rows"},
      {"binary.csv", std::string(kBinary, sizeof kBinary - 1),
       folder + "/binary.csv:3: byte 0x00 at column 4: binary data, not a text table"},
      {"folder", "", folder + "/folder:1: a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    if (c.reason.find("folder,") != std::string::npos) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    } else {
      FILE* out = std::fopen(path.c_str(), "wb");
      std::fwrite(c.text.data(), 1, c.text.size(), out);
      std::fclose(out);
    }
    FakeHost host;
    TSession session{&host};
    TCSVTable table;
    TRowSplit split;
    EXPECT_EQ(ReadDatasetPath(session, path, table, split), kFileRefused);
    EXPECT_EQ(split.refusal, c.reason);
    EXPECT_EQ(table.count, 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "Dataset file format");
    EXPECT_EQ(host.boxes[0].text.rfind(c.reason + "\nDataset file is not in the correct format.", 0), 0u);
  }
  std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(DatasetFile, ViewsShowTheTableTexts) {
  TSession session;
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, FixturePath("database/fixtures/datasets/lowercase-header.csv"), table, split), kFileAccepted);
  ASSERT_EQ(split.columnHeaderRows.count, 1);
  EXPECT_EQ(split.columnHeaderRows.items[0], 1);
  // Row "2;b.rcp;0;0;2,5;CPM": six fields, the indicator text unchanged.
  int row = split.recordRows.items[1];
  EXPECT_EQ(CSVFieldCount(table, row), 6);
  EXPECT_STREQ(CSVField(table, row, 4), "2,5");

  TCSVTable view;
  CopyCSVRows(table, split.recordRows, view);
  ASSERT_EQ(view.count, 2);
  EXPECT_EQ(CSVFieldCount(view, 0), 4);
  EXPECT_STREQ(CSVField(view, 1, 5), "CPM");
  EXPECT_NE(CSVField(view, 1, 5), CSVField(table, row, 5));  // a copy, owned by the view
  ClearCSVTable(table);
  EXPECT_STREQ(CSVField(view, 1, 4), "2,5");
}

TEST(DatasetFile, RefusalClosesTheBusyDialog) {
  FakeHost host;
  TSession session{&host};
  session.OpenBusyDialog();
  TCSVTable table;
  TRowSplit split;
  EXPECT_EQ(ReadDatasetPath(session, FixturePath("database/fixtures/datasets/ref4-header.csv"), table, split), kFileRefused);
  EXPECT_FALSE(session.BusyDialogOpen());
  EXPECT_EQ(host.closed, 1);
}

TEST(DatasetFile, RowKinds) {
  TCSVTable table;
  const char* rows[][14] = {
      {"Title", "x"},
      {"iD", "Ref1", "Ref2", "Ref3"},
      {"5", "a", "0", "0"},
      {"5", "a", "0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
      {"0", "a", "0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
      {"x7", "a", "0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
      {"+3", "a", "0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
  };
  for (int r = 0; r < 7; r++)
    for (int k = 0; k < 14 && rows[r][k] != nullptr; k++) AddCSVField(table, r, rows[r][k]);
  const bool header[] = {true, false, false, false, false, false, false};
  const bool column[] = {false, true, false, false, false, false, false};
  const bool instance[] = {false, false, false, true, false, false, true};
  for (int r = 0; r < 7; r++) {
    SCOPED_TRACE(r);
    EXPECT_EQ(IsHeaderRow(table, r), header[r]);
    EXPECT_EQ(IsColumnHeaderRow(table, r), column[r]);
    EXPECT_EQ(IsInstanceRow(table, r), instance[r]);
  }
  EXPECT_FALSE(IsInstanceRow(table, 7));  // beyond the table: nothing, no growth
  EXPECT_EQ(table.count, 7);
}

// ReadDecimal reads as strtol does, clamped to 32 bits, on random texts of
// digits, signs, blanks and letters (short digit runs take a quick path).
TEST(DatasetFile, ReadDecimalAsStrtolOnRandomTexts) {
  std::mt19937 random(7);
  const char alphabet[] = "0123456789000099 -+a,.";
  for (int i = 0; i < 20000; i++) {
    std::string text;
    const int n = static_cast<int>(random() % 14);
    for (int k = 0; k < n; k++) text += alphabet[random() % (sizeof alphabet - 1)];
    long long expected = std::strtoll(text.c_str(), nullptr, 10);
    if (expected > 2147483647LL) expected = 2147483647LL;
    if (expected < -2147483648LL) expected = -2147483648LL;
    ASSERT_EQ(ReadDecimal(text.c_str()), expected) << "\"" << text << "\"";
  }
}

TEST(DatasetFile, TextForms) {
  const std::pair<const char*, int> decimals[] = {
      {"42", 42}, {"-1", -1}, {"  7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"CPM", 0},
      {"2,5", 2}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"+8", 8}};
  for (const auto& d : decimals) EXPECT_EQ(ReadDecimal(d.first), d.second) << d.first;
  EXPECT_EQ(ReadDecimal(nullptr), 0);
  EXPECT_EQ(RealText(0.25), "0,250");
  EXPECT_EQ(RealText(1.0), "1,000");
  EXPECT_EQ(RealText(-0.5), "-0,500");
  EXPECT_EQ(RealText(12.3456), "12,346");
  EXPECT_STREQ(kDatasetColumnNames[kColModes], "# Modes");
  EXPECT_STREQ(kDatasetColumnNames[kColSP], "SP/I2");
  EXPECT_STREQ(kDatasetColumnTitles[kColSP], "SP / I2");
  EXPECT_STREQ(kDatasetColumnTitles[kColRCNonRenewable], "RC / NR");
  for (int c = 0; c < kDatasetColumns; c++) {
    std::string name = kDatasetColumnNames[c], title = kDatasetColumnTitles[c];
    std::string spaced;
    for (char ch : name) spaced += ch == '/' ? std::string(" / ") : std::string(1, ch);
    EXPECT_EQ(title, spaced) << c;
  }
}

// The split against a plain reading of the rule on random tables.
TEST(DatasetFile, SplitMatchesTheRuleOnRandomTables) {
  const char* firsts[] = {"ID", "id", "Id", "IDs", "1", "Title", "# Record sets:"};
  const char* names[] = {"Ref1", "REF1", "ref2", "Ref2", "Ref3", "rEf3", "Ref4", "x"};
  std::mt19937 random(12345);
  for (int trial = 0; trial < 400; trial++) {
    TCSVTable table;
    int rows = random() % 8;
    for (int r = 0; r < rows; r++) {
      int fields = random() % 7;
      table[r];
      for (int k = 0; k < fields; k++)
        AddCSVField(table, r, k == 0 ? firsts[random() % 7] : names[random() % 8]);
    }
    // The rule, read plainly.
    std::vector<int> header, record;
    int refused = -1;
    for (int r = 0; r < table.count && refused < 0; r++) {
      int n = table[r].count;
      if (n < 4) {
        header.push_back(r);
      } else if (strcasecmp(table[r][0], "id") != 0) {
        record.push_back(r);
      } else if (strcasecmp(table[r][1], "ref1") != 0 || strcasecmp(table[r][2], "ref2") != 0 ||
                 strcasecmp(table[r][3], "ref3") != 0) {
        refused = r;
      }
    }
    TRowSplit split;
    bool accepted = SplitDatasetRows(table, split);
    ASSERT_EQ(accepted, refused < 0) << trial;
    EXPECT_EQ(split.refusedRow, refused);
    if (accepted) {
      EXPECT_EQ(std::vector<int>(split.headerRows.items, split.headerRows.items + split.headerRows.count), header);
      EXPECT_EQ(std::vector<int>(split.recordRows.items, split.recordRows.items + split.recordRows.count), record);
    } else {
      EXPECT_EQ(split.headerRows.count + split.recordRows.count + split.columnHeaderRows.count, 0);
    }
  }
}
