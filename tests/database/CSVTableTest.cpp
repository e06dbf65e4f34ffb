#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CSVTable.h"
#include "FakeHost.h"
#include "SafeFile.h"
#include "TestPaths.h"

namespace {
typedef std::vector<std::vector<std::string>> Rows;

Rows ReadText(TSession& session, const std::string& text, const char* separators = ";") {
  FILE* file = tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  TCSVTable table;
  LoadCSVFile(session, table, file, separators);
  std::fclose(file);
  Rows rows;
  for (int r = 0; r < table.count; r++) {
    rows.emplace_back();
    for (int k = 0; k < table[r].count; k++) rows.back().push_back(table[r][k]);
  }
  return rows;
}

std::string SaveText(TSession& session, TCSVTable& table) {
  FILE* file = tmpfile();
  EXPECT_TRUE(SaveCSVFile(session, table, file));
  std::string text;
  std::rewind(file);
  int c;
  while ((c = std::fgetc(file)) != EOF) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}
}  // namespace

TEST(LoadCSVFile, LineCases) {
  TSession session;
  const std::string longLine(5000, 'x');
  const std::string exact(4095, 'y');
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  } cases[] = {
      {"template title", "Title;unknown\n", {{"Title", "unknown"}}},
      {"trailing separator", "Number;\n", {{"Number"}}},
      {"empty cell collapses", "a;;b\n", {{"a", "b"}}},
      {"leading separator", ";a\n", {{"a"}}},
      {"dataset template row", "1;filename1.rcp;0;0\n", {{"1", "filename1.rcp", "0", "0"}}},
      {"quoted span protects semicolons", "\"x;y;z\";2\n", {{"\"x,y,z\"", "2"}}},
      {"only the first quoted span", "\"a;b\";\"c;d\"\n", {{"\"a,b\"", "\"c", "d\""}}},
      {"unclosed quote", "\"a;b\n", {{"\"a", "b"}}},
      {"windows line ends", "a;b\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"no final line end", "a;b", {{"a", "b"}}},
      {"blank line in the middle", "a\n\nb\n", {{"a"}, {}, {"b"}}},
      {"separator-only line in the middle", "a\n;;\nb\n", {{"a"}, {}, {"b"}}},
      {"blank lines at the end", "a\n\n\r\n;\n", {{"a"}}},
      {"empty file", "", {}},
      // A UTF-8 byte-order mark at the start of the file is no data; one
      // later in the file is.
      {"byte-order mark", "\xEF\xBB\xBFID;Ref1\n\xEF\xBB\xBFx\n", {{"ID", "Ref1"}, {"\xEF\xBB\xBFx"}}},
      {"byte-order mark alone", "\xEF\xBB\xBF", {}},
      {"half a byte-order mark", "\xEF\xBB" "a\n", {{"\xEF\xBB" "a"}}},
      // A line is one row, whatever its length.
      {"long line", longLine + "\n", {{longLine}}},
      {"line of exactly 4095", exact + "\nz\n", {{exact}, {"z"}}},
      {"long fields", longLine + ";" + exact + "\r\nz", {{longLine, exact}, {"z"}}},
      {"long quoted span", "\"" + longLine + ";" + exact + "\";z\n", {{"\"" + longLine + "," + exact + "\"", "z"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadText(session, c.text), c.rows) << c.name;
}

// Only a line beyond kMaxLineLength (64 MB) is refused: the table is
// emptied and the reason names the line.
TEST(LoadCSVFile, LineBeyondTheLimitIsRefused) {
  TSession session;
  std::string text = "a;b\n" + std::string(kMaxLineLength, 'x') + "\n";
  FILE* file = fmemopen(&text[0], text.size(), "r");
  TCSVTable table;
  std::string refusal;
  EXPECT_TRUE(LoadCSVFile(session, table, file, ";", &refusal));
  EXPECT_EQ(refusal, "");
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(std::strlen(table[1][0]), static_cast<size_t>(kMaxLineLength));
  ClearCSVTable(table);
  std::fclose(file);

  text.insert(text.size() - 1, "y");
  file = fmemopen(&text[0], text.size(), "r");
  EXPECT_FALSE(LoadCSVFile(session, table, file, ";", &refusal));
  EXPECT_EQ(refusal, "line 2: longer than 67108864 characters (64 MB)");
  EXPECT_EQ(table.count, 0);
  std::fclose(file);
}

// A control character that no text table holds refuses the file as binary
// data, naming line and column, where fields are read as data (a NUL
// anywhere); tab, vertical tab, form feed, carriage return and 0x1A (a DOS
// end-of-file mark) are text, and so is any control character in a header
// row's free text.
TEST(LoadCSVFile, BinaryDataIsRefused) {
  TSession session;
  const struct {
    std::string text;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {"a;b\n\tc\v;\fd\r\n\x1A", ""},
      {std::string("a;b\nc\0d\n", 8), "line 2: byte 0x00 at column 2: binary data, not a text table"},
      {"1;x;y;\x7f" "ELF\x02\x01", "line 1: byte 0x02 at column 11: binary data, not a text table"},
      {"x\ny\nz;a;b;\x1b[0m", "line 3: byte 0x1B at column 7: binary data, not a text table"},
      {"\xEF\xBB\xBF" "1;2;3;\x01", "line 1: byte 0x01 at column 7: binary data, not a text table"},
      // Free text: a header row ("#") or a row of fewer than four fields.
      {"# Hardware / software;Intel\x02 Core;2 GB;a;b\nTitle;x\x01\nDescription;a\x1b;b\n1;a;b;c\n", ""},
      {std::string("# Hardware\0;x\n", 14), "line 1: byte 0x00 at column 11: binary data, not a text table"},
      {"Title;x\n\x01;a;b;c\n", "line 2: byte 0x01 at column 1: binary data, not a text table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    std::string text = c.text;
    FILE* file = fmemopen(&text[0], text.size(), "r");
    TCSVTable table;
    std::string refusal = "stale";
    EXPECT_EQ(LoadCSVFile(session, table, file, ";", &refusal), c.refusal.empty());
    EXPECT_EQ(refusal, c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(table.count, 0);
    }
    ClearCSVTable(table);
    std::fclose(file);
  }
}

// A folder opened as a file reads nothing but a read error: refused, not
// read as an empty table.
TEST(LoadCSVFile, FolderIsRefused) {
  TSession session;
  const std::string folder = FixturePath("database/fixtures/datasets");
  TCSVTable table;
  std::string refusal;
  EXPECT_FALSE(LoadCSVPath(session, table, folder, ";", &refusal));
  EXPECT_EQ(refusal, folder + ":1: a folder, not a file");
}

TEST(LoadCSVFile, OtherSeparatorsAndAppending) {
  TSession session;
  EXPECT_EQ(ReadText(session, "Resource  1\t2 \n", " \t"), (Rows{{"Resource", "1", "2"}}));
  // A table that still holds rows receives the new fields after the old.
  TCSVTable table;
  SetCSVField(table, 0, 0, "old");
  FILE* file = tmpfile();
  std::fputs("new;x\n", file);
  std::rewind(file);
  LoadCSVFile(session, table, file, ";");
  std::fclose(file);
  ASSERT_EQ(table[0].count, 3);
  EXPECT_STREQ(table[0][2], "x");
  ClearCSVTable(table);
  EXPECT_EQ(table.count, 0);
}

TEST(LoadCSVFile, ProgressOncePerLine) {
  FakeHost host;
  TSession session{&host};
  session.OpenBusyDialog();
  ReadText(session, "a\nb\n\nc\n");
  EXPECT_EQ(host.pulses, (std::vector<std::string>{"Loading file, 0 steps done.", "Loading file, 1 steps done.",
                                                   "Loading file, 2 steps done.", "Loading file, 3 steps done."}));
  session.CloseBusyDialog();
  host.pulses.clear();
  ReadText(session, "a\n");  // no busy dialog: no pulse
  EXPECT_TRUE(host.pulses.empty());
}

TEST(SaveCSVFile, WritesSemicolonsAndFixesFields) {
  TSession session;
  TCSVTable table;
  SetCSVField(table, 0, 0, "a;b");
  SetCSVField(table, 0, 1, "c");
  table[1];  // a row without fields
  SetCSVField(table, 2, 0, "d");
  EXPECT_EQ(SaveText(session, table), "a,b;c\n\nd\n");
  EXPECT_STREQ(table[0][0], "a,b");
}

// Reading a file and saving the table gives the same fields, one line per
// row, with no doubled or trailing separators.
TEST(SaveCSVFile, RoundTripOfMessyText) {
  TSession session;
  std::string text = ";a;;b;\r\n\n\"q;r\";s\nt\n\n";
  TCSVTable table;
  FILE* file = tmpfile();
  std::fputs(text.c_str(), file);
  std::rewind(file);
  LoadCSVFile(session, table, file, ";");
  std::fclose(file);
  std::string saved = SaveText(session, table);
  EXPECT_EQ(saved, "a;b\n\n\"q,r\";s\nt\n");
  EXPECT_EQ(ReadText(session, saved), ReadText(session, text));
}

TEST(SaveCSVFile, RoundTripOfRealFile) {
  TSession session;
  const std::string path = SharedDataPath("psplib-sm/j30-optimum.csv");
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  TCSVTable table;
  ASSERT_TRUE(LoadCSVPath(session, table, path, ";,"));
  ASSERT_GT(table.count, 400);
  std::string saved = SaveText(session, table);
  // Same fields, row by row, once written with ";".
  Rows again = ReadText(session, saved);
  ASSERT_EQ(static_cast<int>(again.size()), table.count);
  for (int r = 0; r < table.count; r++) {
    ASSERT_EQ(static_cast<int>(again[r].size()), table[r].count);
    for (int k = 0; k < table[r].count; k++) EXPECT_EQ(again[r][k], table[r][k]);
  }
  EXPECT_EQ(saved.find(";;"), std::string::npos);
  EXPECT_EQ(saved.find(";\n"), std::string::npos);
}

TEST(SetCSVField, FillsGapsAndReplaces) {
  TCSVTable table;
  SetCSVField(table, 1, 2, "z");
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(table[0].count, 0);
  EXPECT_STREQ(CSVField(table, 1, 0), "-1");
  EXPECT_STREQ(CSVField(table, 1, 2), "z");
  SetCSVField(table, 1, 2, "longer text");
  EXPECT_STREQ(CSVField(table, 1, 2), "longer text");
  EXPECT_STREQ(CSVField(table, 9, 9), "");
  EXPECT_EQ(CSVFieldCount(table, 1), 3);
  EXPECT_EQ(table.count, 2);  // the lookups did not grow it
}
