// The table's own storage: fields replaced, added, copied and dropped in
// any order read back as a plain list of strings says they should; files
// read and written again come out as a plain reading of them says.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CSVTable.h"
#include "DatasetLock.h"
#include "FileText.h"
#include "Session.h"
#include "TempFolder.h"
#include "TestPaths.h"

namespace {
typedef std::vector<std::vector<std::string>> Rows;

void ExpectSame(const TCSVTable& table, const Rows& model, const std::string& step) {
  ASSERT_EQ(table.count, static_cast<int>(model.size())) << step;
  for (int r = 0; r < table.count; r++) {
    ASSERT_EQ(CSVFieldCount(table, r), static_cast<int>(model[r].size())) << step << " row " << r;
    for (int k = 0; k < CSVFieldCount(table, r); k++) ASSERT_EQ(CSVField(table, r, k), model[r][k]) << step;
  }
}

std::string RandomText(std::mt19937& random) {
  static const int kLengths[] = {1, 2, 3, 5, 8, 40, 300};
  const int n = kLengths[random() % 7];
  std::string text;
  for (int i = 0; i < n; i++) text += static_cast<char>('a' + random() % 26);
  return text;
}

// The table as a plain reading of its text gives it: lines cut at the
// first carriage return, ";" in the first quoted span made ",", fields
// split at ";" with empty ones left out, empty lines at the end dropped.
Rows PlainReading(const std::string& text) {
  Rows rows;
  std::size_t at = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    line = line.substr(0, line.find('\r'));
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos)
      for (std::size_t i = open; i < close; i++)
        if (line[i] == ';') line[i] = ',';
    std::vector<std::string> fields;
    std::string field;
    for (char c : line + ";") {
      if (c != ';') {
        field += c;
      } else if (!field.empty()) {
        fields.push_back(field);
        field.clear();
      }
    }
    rows.push_back(fields);
    at = end + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

void CollectCsvFiles(const std::string& folder, std::vector<std::string>& files) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      CollectCsvFiles(path, files);
    else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0)
      files.push_back(path);
  }
  closedir(dir);
}

std::string Saved(TCSVTable& table) {
  TNoProgress quiet;
  FILE* file = tmpfile();
  EXPECT_TRUE(SaveCSVFile(quiet, table, file));
  std::string text;
  std::rewind(file);
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}
}  // namespace

// Random changes against a list of strings: replacing a field by a
// shorter, an equal or a longer text, adding fields, copying rows from a
// table that is gone before the copy is read, emptying and dropping rows,
// swapping tables.
TEST(CSVTableStorage, RandomChangesAgainstAPlainList) {
  std::mt19937 random(20261214);
  for (int trial = 0; trial < 40; trial++) {
    TCSVTable table;
    Rows model;
    for (int step = 0; step < 400; step++) {
      const int r = static_cast<int>(random() % 12);
      const std::string text = RandomText(random);
      std::string what;
      switch (random() % 7) {
        case 0:
        case 1: {
          const int k = static_cast<int>(random() % 10);
          SetCSVField(table, r, k, text.c_str());
          if (static_cast<int>(model.size()) <= r) model.resize(r + 1);
          while (static_cast<int>(model[r].size()) < k) model[r].push_back("-1");
          if (static_cast<int>(model[r].size()) == k) model[r].push_back(text);
          else model[r][k] = text;
          what = "set";
          break;
        }
        case 2:
          AddCSVField(table, r, text.c_str());
          if (static_cast<int>(model.size()) <= r) model.resize(r + 1);
          model[r].push_back(text);
          what = "add";
          break;
        case 3: {
          std::vector<std::string> fields;
          {
            TCSVTable other;
            const int n = static_cast<int>(random() % 5);
            for (int k = 0; k < n; k++) {
              fields.push_back(RandomText(random));
              AddCSVField(other, 3, fields.back().c_str());
            }
            CopyCSVRow(table, r, other[3]);
          }
          if (static_cast<int>(model.size()) <= r) model.resize(r + 1);
          model[r].insert(model[r].end(), fields.begin(), fields.end());
          what = "copy";
          break;
        }
        case 4:
          if (r < table.count) {
            table.EmptyRow(r);
            model[r].clear();
          }
          what = "empty";
          break;
        case 5:
          if (random() % 8 == 0) {
            table.DropRows(r);
            if (static_cast<int>(model.size()) > r) model.resize(r);
          }
          what = "drop";
          break;
        case 6: {
          TCSVTable copy;
          CopyCSVTable(table, copy);
          table.Clear();
          table.Swap(copy);
          what = "copy and swap";
          break;
        }
      }
      ExpectSame(table, model, what + " at step " + std::to_string(step));
      if (HasFatalFailure()) return;
    }
    // Saved, every field as it is (no ";" in these texts).
    std::string expected;
    for (const auto& row : model) {
      for (std::size_t k = 0; k < row.size(); k++) expected += (k > 0 ? ";" : "") + row[k];
      expected += "\n";
    }
    EXPECT_EQ(Saved(table), expected);
  }
}

// A field of 40 MB, replaced by a longer one, and rows beside it.
TEST(CSVTableStorage, LongFields) {
  TCSVTable table;
  const std::string big(40 << 20, 'x');
  SetCSVField(table, 0, 0, "a");
  SetCSVField(table, 0, 1, big.c_str());
  SetCSVField(table, 1, 0, "b");
  SetCSVField(table, 0, 1, (big + "y").c_str());
  EXPECT_EQ(std::string(CSVField(table, 0, 1)).size(), big.size() + 1);
  EXPECT_STREQ(CSVField(table, 0, 0), "a");
  EXPECT_STREQ(CSVField(table, 1, 0), "b");

  // Texts longer than the table's first blocks but kept among them (up to
  // 4 MB), first in a fresh table, then beside short ones.
  for (std::size_t length : {std::size_t(100) << 10, std::size_t(1) << 20, std::size_t(3) << 20}) {
    TCSVTable fresh;
    const std::string text(length, 'z');
    SetCSVField(fresh, 0, 0, text.c_str());
    SetCSVField(fresh, 0, 1, "c");
    AddCSVField(fresh, 1, text.c_str());
    EXPECT_EQ(std::string(CSVField(fresh, 0, 0)), text);
    EXPECT_STREQ(CSVField(fresh, 0, 1), "c");
    EXPECT_EQ(std::string(CSVField(fresh, 1, 0)), text);
  }
}

// Every table of the public data and of the fixtures, read and saved,
// gives what a plain reading of the file gives; a file already written as
// the program writes comes back byte for byte.
TEST(CSVTableStorage, EveryFileReadAndSavedAsAPlainReadingSays) {
  std::vector<std::string> files;
  CollectCsvFiles(FixturePath(""), files);
  const std::size_t fixtures = files.size();
  CollectCsvFiles(SharedDataPath(""), files);
  ASSERT_GT(fixtures, 20u) << "the fixtures folder did not list";
  int canonical = 0;
  TNoProgress quiet;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string text = ReadAll(path);
    TCSVTable table;
    std::string refusal;
    if (!LoadCSVPath(quiet, table, path, ";", &refusal)) continue;  // the refusals have their own tests
    const Rows plain = PlainReading(text);
    ExpectSame(table, plain, "read");
    std::string expected;
    for (const auto& row : plain) {
      for (std::size_t k = 0; k < row.size(); k++) expected += (k > 0 ? ";" : "") + row[k];
      expected += "\n";
    }
    const std::string saved = Saved(table);
    EXPECT_EQ(saved, expected);
    if (text == expected) {
      canonical++;
      EXPECT_EQ(saved, text);
    }
  }
  EXPECT_GT(canonical, 10);
}

namespace {
// Whether a plain reading refuses line (as read, carriage return and all)
// as binary: a NUL anywhere, or another control byte than tab, vertical
// tab, form feed, carriage return and 0x1A in a line that is no free text
// (free text: "#" first after blanks, or fewer than four fields).
bool PlainRefuses(const std::string& line) {
  bool nul = false, control = false;
  for (unsigned char c : line) {
    nul |= c == 0;
    control |= c < 0x20 && c != '\t' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A;
  }
  if (nul) return true;
  if (!control) return false;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos && line[first] == '#') return false;
  return PlainReading(line)[0].size() >= 4;
}
}  // namespace

// Random lines of separators, quotes, blanks, letters and control bytes,
// of every length around the split's 16-byte steps: read at ";" they give
// what a plain reading gives, and are refused as binary on the line a
// plain reading refuses.
TEST(CSVTableStorage, RandomLinesSplitAsAPlainReadingSays) {
  static const char kBytes[] = {';', ';', ';', 'a', 'b', '7', '"', ' ', '\t', '\r', '#', '\x01', '\x1F', '\x1A', '\0',
                                '\xC3', ','};
  std::mt19937 random(25);
  TNoProgress quiet;
  int refused = 0, accepted = 0;
  for (int round = 0; round < 3000; round++) {
    std::string text;
    int refusing = 0;  // the first line a plain reading refuses, 1-based
    const int lines = 1 + static_cast<int>(random() % 4);
    for (int l = 0; l < lines; l++) {
      std::string line;
      const int length = static_cast<int>(random() % 70);
      // Mostly printable: a control byte in one line of three.
      const bool controls = random() % 3 == 0;
      for (int i = 0; i < length; i++) {
        char c = kBytes[random() % sizeof kBytes];
        if (!controls && static_cast<unsigned char>(c) < 0x20 && c != '\t') c = 'x';
        line += c;
      }
      if (refusing == 0 && PlainRefuses(line)) refusing = l + 1;
      text += line + "\n";
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    FILE* file = fmemopen(&text[0], text.size(), "r");
    ASSERT_NE(file, nullptr);
    TCSVTable table;
    std::string refusal;
    const bool read = LoadCSVFile(quiet, table, file, ";", &refusal);
    std::fclose(file);
    if (refusing > 0) {
      EXPECT_FALSE(read);
      EXPECT_EQ(refusal.compare(0, 7 + std::to_string(refusing).size(), "line " + std::to_string(refusing) + ": "), 0)
          << refusal;
      refused++;
    } else {
      ASSERT_TRUE(read) << refusal;
      ExpectSame(table, PlainReading(text), "read");
      accepted++;
    }
  }
  // Both kinds of file were made.
  EXPECT_GT(refused, 100);
  EXPECT_GT(accepted, 1000);
}

// A ";" inside a field is written as ",": whether it came in by a copied
// row, into an empty row or after other fields, or a whole copied table.
TEST(CSVTableStorage, ASemicolonCopiedInIsWrittenAsAComma) {
  TCSVTable source;
  AddCSVField(source, 0, "a;b");
  AddCSVField(source, 0, "c");
  for (int start = 0; start < 2; start++) {
    TCSVTable table;
    if (start == 1) AddCSVField(table, 0, "x");
    CopyCSVRow(table, 0, source.items[0]);
    EXPECT_EQ(Saved(table), start == 0 ? "a,b;c\n" : "x;a,b;c\n");
  }
  TCSVTable copy;
  CopyCSVTable(source, copy);
  EXPECT_EQ(Saved(copy), "a,b;c\n");
}

// Whether the dataset changed since a table of it was read: the file's
// stamp answers for a table read whole and left as it was, the contents
// for any other.
TEST(CSVTableStorage, ChangedSinceReadByStampOrContents) {
  TempFolder folder;
  const std::string path = folder.path + "/set.csv";
  WriteAll(path, "Title;x\nID;Ref1;Ref2;Ref3\n1;a.sm;0;0\n");
  TSession session;
  TCSVTable table, current;
  ASSERT_TRUE(LoadCSVPath(session, table, path, ";"));
  EXPECT_TRUE(table.Source().exists);
  EXPECT_FALSE(DatasetChangedSince(session, path, table, current));
  EXPECT_EQ(current.count, 0);

  // Another save (a new file renamed over it) of the same length.
  WriteAll(path + ".new", "Title;y\nID;Ref1;Ref2;Ref3\n1;a.sm;0;0\n");
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  EXPECT_TRUE(DatasetChangedSince(session, path, table, current));
  EXPECT_STREQ(CSVField(current, 0, 1), "y");

  // A table changed in memory is compared by its contents.
  ASSERT_TRUE(LoadCSVPath(session, table, path, ";"));
  SetCSVField(table, 0, 1, "z");
  EXPECT_FALSE(table.Source().exists);
  EXPECT_TRUE(DatasetChangedSince(session, path, table, current));
  SetCSVField(table, 0, 1, "y");
  EXPECT_FALSE(DatasetChangedSince(session, path, table, current));
}

// Read in slices of 1 to 5 lines, a file gives the rows and the refusal
// that reading it whole gives, row r of a slice being line FirstLine() + r.
TEST(CSVTableStorage, SlicesReadAsTheWholeFile) {
  static const char kBytes[] = {';', ';', 'a', '7', '"', ' ', '\r', '#', '\x01', '\0', '\n', '\n', '\n'};
  std::mt19937 random(11);
  TNoProgress quiet;
  int refused = 0;
  for (int round = 0; round < 2000; round++) {
    std::string text;
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; i++) {
      char c = kBytes[random() % sizeof kBytes];
      if ((c == '\x01' || c == '\0') && random() % 4 != 0) c = 'b';
      text += c;
    }
    if (text.empty()) text = "\n";  // fmemopen wants a byte
    const int lines = 1 + static_cast<int>(random() % 5);
    SCOPED_TRACE(::testing::PrintToString(text) + " in slices of " + std::to_string(lines));
    FILE* file = fmemopen(&text[0], text.size(), "r");
    TCSVTable whole;
    std::string refusal;
    ASSERT_NE(file, nullptr);
    const bool read = LoadCSVFile(quiet, whole, file, ";", &refusal);
    std::fclose(file);
    Rows sliced;
    file = fmemopen(&text[0], text.size(), "r");
    ASSERT_NE(file, nullptr);
    TCSVSlices slices(file, ";");
    TCSVTable slice;
    while (slices.Next(quiet, slice, lines)) {
      ASSERT_LE(slice.count, lines);
      for (int r = 0; r < slice.count; r++) {
        const std::size_t row = static_cast<std::size_t>(slices.FirstLine() + r);
        if (sliced.size() <= row) sliced.resize(row + 1);
        for (int k = 0; k < CSVFieldCount(slice, r); k++) sliced[row].push_back(CSVField(slice, r, k));
      }
    }
    std::fclose(file);
    EXPECT_EQ(slice.count, 0);
    EXPECT_EQ(slices.Refusal(), refusal);
    if (!read) {
      refused++;
      continue;
    }
    Rows expected;
    for (int r = 0; r < whole.count; r++) {
      expected.emplace_back();
      for (int k = 0; k < CSVFieldCount(whole, r); k++) expected.back().push_back(CSVField(whole, r, k));
    }
    EXPECT_EQ(sliced, expected);
  }
  EXPECT_GT(refused, 100);
}

// A file copied through a row at a time, some lines replaced, gives what
// reading it whole, replacing those rows and saving gives (or its refusal):
// lines with a byte-order mark, carriage returns, quotes, empty fields,
// empty lines in the middle and at the end, no final line feed, lines
// longer than a read block.
TEST(CSVTableStorage, CopyWritesWhatReadingAndSavingWrite) {
  static const char kBytes[] = {';', ';', 'a', '7', '"', ' ', '\r', '\t', '#', '\x01', '\0', '\n', '\n', '\n'};
  std::mt19937 random(5);
  TNoProgress quiet;
  int refused = 0, replacedRows = 0;
  for (int round = 0; round < 3000; round++) {
    std::string text = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    const int length = static_cast<int>(random() % 160);
    for (int i = 0; i < length; i++) {
      char c = kBytes[random() % sizeof kBytes];
      if ((c == '\x01' || c == '\0' || c == '\r' || c == '"') && random() % 3 != 0) c = 'b';
      text += c;
    }
    // Now and then a line longer than the reader's block of 1 MB.
    if (round % 500 == 7) text += std::string((1 << 20) + 77, 'x') + ";y\n";
    if (text.empty()) text = "\n";  // fmemopen wants a byte
    SCOPED_TRACE(::testing::PrintToString(text.size() < 400 ? text : text.substr(0, 400)));
    FILE* file = fmemopen(&text[0], text.size(), "r");
    ASSERT_NE(file, nullptr);
    TCSVTable whole;
    std::string refusal;
    const bool read = LoadCSVFile(quiet, whole, file, ";", &refusal);
    std::fclose(file);
    std::vector<bool> replace(static_cast<std::size_t>(whole.count), false);
    for (int r = 0; r < whole.count; r++)
      if (random() % 3 == 0) {
        replace[static_cast<std::size_t>(r)] = true;
        whole.EmptyRow(r);
        AddCSVField(whole, r, ("R" + std::to_string(r)).c_str());
        AddCSVField(whole, r, "x;y");
        replacedRows++;
      }
    const std::string expected = read ? Saved(whole) : "";

    file = fmemopen(&text[0], text.size(), "r");
    ASSERT_NE(file, nullptr);
    char* data = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    ASSERT_NE(out, nullptr);
    std::string copyRefusal;
    const bool copied = CopyCSVFile(
        quiet, file, ";", out,
        [&](int line, std::string& row) {
          if (line >= static_cast<int>(replace.size()) || !replace[static_cast<std::size_t>(line)]) return false;
          row += "R" + std::to_string(line) + ";x,y\n";
          return true;
        },
        &copyRefusal);
    std::fclose(file);
    std::fclose(out);
    const std::string written(data, size);
    std::free(data);
    EXPECT_EQ(copied, read);
    EXPECT_EQ(copyRefusal, refusal);
    if (!read) {
      refused++;
      continue;
    }
    EXPECT_EQ(written, expected);
  }
  EXPECT_GT(refused, 100);
  EXPECT_GT(replacedRows, 1000);
}

// Whether a field is surely shorter than n characters is told from where
// the next one begins: never wrongly, whatever was replaced in the row
// (in place, by a longer text elsewhere, a row moved beyond 64 KB), and
// for most fields of a row as read.
TEST(CSVTableStorage, SurelyShorterNeverMisleads) {
  std::mt19937 random(3);
  TNoProgress quiet;
  std::string text;
  for (int r = 0; r < 200; r++) {
    for (int k = 0; k < 8; k++) text += (k > 0 ? ";" : "") + RandomText(random);
    text += "\n";
  }
  FILE* file = fmemopen(&text[0], text.size(), "r");
  TCSVTable table;
  ASSERT_TRUE(LoadCSVFile(quiet, table, file, ";"));
  std::fclose(file);
  auto check = [&](const char* step) {
    int told = 0;
    for (int r = 0; r < table.count; r++)
      for (int k = 0; k < CSVFieldCount(table, r); k++)
        for (int n = 1; n <= 12; n++)
          if (table.items[r].SurelyShorter(k, n)) {
            EXPECT_LT(std::strlen(CSVField(table, r, k)), static_cast<std::size_t>(n)) << step << " " << r << "," << k;
            told++;
          }
    return told;
  };
  EXPECT_GT(check("read"), 200 * 7);
  for (int change = 0; change < 3000; change++) {
    const int r = static_cast<int>(random() % table.count), k = static_cast<int>(random() % 10);
    std::string value = RandomText(random);
    if (random() % 50 == 0) value.assign(70000, 'z');
    SetCSVField(table, r, k, value.c_str());
  }
  check("changed");
}
