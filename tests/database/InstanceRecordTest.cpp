// The instance record: typed reading of dataset rows, and writing that
// changes only the fields it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CSVTable.h"
#include "DatasetFile.h"
#include "Session.h"

namespace {
// The table of one text, as LoadCSVFile reads it with ";".
void ReadText(const std::string& text, TCSVTable& table) {
  TSession session;
  FILE* file = tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  // The same stream turns from writing to reading here. C demands a repositioning call between the
  // two, and without it reading would begin at the end of the text.
  std::rewind(file);
  ClearCSVTable(table);
  // ASSERT_TRUE returns from the enclosing function and so compiles only where that function
  // returns void; the table therefore comes back through the parameter.
  ASSERT_TRUE(LoadCSVFile(session, table, file, ";"));
  std::fclose(file);
}

// Returns what SaveCSVFile writes, byte for byte, so that a test can compare separators, line ends
// and untouched rows as well as field values. The check inside is an EXPECT because ASSERT cannot
// be used in a function that returns a string.
std::string SavedText(TCSVTable& table) {
  TSession session;
  FILE* file = tmpfile();
  EXPECT_TRUE(SaveCSVFile(session, table, file));
  std::rewind(file);
  std::string text;
  // c is an int so that EOF stays distinct from each byte value; a char could take byte 0xFF for
  // the end.
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// Begins with ";" because it is appended directly to a row that ends with its fifteenth field. The
// commas are decimal commas and stay inside their fields, as only ";" separates.
const char* const kIndicators = ";30;0,500;1,020;0,033;1,046;0,059;1,072;0,085;4;0,003;0,020;0,037;0,054;0;0,000;0,000;0,000;0,000;1,000";

// What one bound of a row must give. Known and missing are not opposites: a value of 43 is known,
// 0 or an absent field is missing, and -1 is neither.
struct TBoundExpected {
  bool present;
  int value;
  // The text as it stands in the row. Its number is 0 when the text is not wholly a number, so
  // "x2" gives 0 and not 2.
  const char* reference;
  int number;  // ReferenceNumber
  int time;
  // computed is true for the words "CPM", "Sum PT" and "Capacity LB" only; "paper" is no number
  // either, yet counts as a known bound that was not computed.
  bool known, missing, computed;
};

struct TRowCase {
  const char* name;
  std::string line;
  // Needs both a nonzero ID and enough fields: thirteen fields with ID 5 pass, six fields with ID
  // 8 do not, and thirteen fields with ID 0 do not.
  bool instance;
  int id;
  const char* file;
  bool singleFile;
  // In the order of the row and of TBoundKind: lower bound, upper bound, optimum.
  TBoundExpected bounds[kBoundKinds];
  bool cpmPresent;
  int cpm;
  bool modesNotComputed;  // "# Modes"
};

// A bound whose fields the row does not reach. It reads like a written "0;0;0" except that it is
// not present and its reference is "" instead of "0".
const TBoundExpected kAbsent = {false, 0, "", 0, 0, false, true, false};

// Rows as datasets hold them: computed words, record set numbers, "-1",
// missing bounds, short rows.
const std::vector<TRowCase>& Cases() {
  static const std::vector<TRowCase> cases = {
      {"record set numbers",
       std::string("3;j30/j301_3.sm;0;0;43;2;1003;43;4;2003;43;2;3003;41;123") + kIndicators,
       true, 3, "j30/j301_3.sm", true,
       {{true, 43, "2", 2, 1003, true, false, false},
        {true, 43, "4", 4, 2003, true, false, false},
        {true, 43, "2", 2, 3003, true, false, false}},
       true, 41, false},
      {"computed words after a reset",
       std::string("1;j301_1.sm;0;0;43;CPM;0;158;Sum PT;0;0;0;0;43;158") + kIndicators,
       true, 1, "j301_1.sm", true,
       {{true, 43, "CPM", 0, 0, true, false, true},
        {true, 158, "Sum PT", 0, 0, true, false, true},
        {true, 0, "0", 0, 0, false, true, false}},
       true, 43, false},
      {"capacity bound",
       "2;b.rcp;0;0;61;Capacity LB;0;70;CPM;0;0;0;0;55;140;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1",
       true, 2, "b.rcp", true,
       {{true, 61, "Capacity LB", 0, 0, true, false, true},
        {true, 70, "CPM", 0, 0, true, false, true},
        {true, 0, "0", 0, 0, false, true, false}},
       true, 55, true},
      {"not computed yet (the reset's padding)",
       "4;c.rcp;0;0;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1",
       true, 4, "c.rcp", true,
       {{true, -1, "-1", 0, -1, false, false, false},
        {true, -1, "-1", 0, -1, false, false, false},
        {true, -1, "-1", 0, -1, false, false, false}},
       true, -1, true},
      {"resource file and block",
       "5;m/x5.txt;r/res.txt;B7;10;1;5;12;1;7;0;0;0",
       true, 5, "m/x5.txt", false,
       {{true, 10, "1", 1, 5, true, false, false},
        {true, 12, "1", 1, 7, true, false, false},
        {true, 0, "0", 0, 0, false, true, false}},
       false, 0, true},
      {"a template row (four fields)",
       "7;filename7.rcp;0;0",
       false, 7, "filename7.rcp", true,
       {kAbsent, kAbsent, kAbsent},
       false, 0, true},
      {"a bound cut short",
       "8;d.sm;0;0;50;3",
       false, 8, "d.sm", true,
       {{true, 50, "3", 3, 0, true, false, false}, kAbsent, kAbsent},
       false, 0, true},
      {"a reference that is no number and no word",
       "9;e.sm;0;0;50;paper;12;60;x2;0;0;0;0;30",
       true, 9, "e.sm", true,
       {{true, 50, "paper", 0, 12, true, false, false},
        {true, 60, "x2", 0, 0, true, false, false},
        {true, 0, "0", 0, 0, false, true, false}},
       true, 30, true},
      {"ID 0 is no instance",
       "0;f.sm;0;0;50;1;0;60;1;0;0;0;0",
       false, 0, "f.sm", true,
       {{true, 50, "1", 1, 0, true, false, false},
        {true, 60, "1", 1, 0, true, false, false},
        {true, 0, "0", 0, 0, false, true, false}},
       false, 0, true},
  };
  return cases;
}
}  // namespace

TEST(InstanceRecord, ReadsTypedFields) {
  for (const TRowCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TCSVTable table;
    ReadText("Title;x\n" + c.line + "\n", table);
    // Row 0 is the title line, so the case's row has index 1.
    const TInstanceRecord record(table, 1);
    EXPECT_EQ(record.IsInstance(), c.instance);
    EXPECT_EQ(record.ID(), c.id);
    EXPECT_STREQ(record.File().Text(), c.file);
    EXPECT_EQ(record.SingleFile(), c.singleFile);
    for (int k = 0; k < kBoundKinds; k++) {
      SCOPED_TRACE(k);
      const TBoundFields bound = record.Bound(static_cast<TBoundKind>(k));
      const TBoundExpected& e = c.bounds[k];
      // Presence is checked apart from the value, since an absent field and a written 0 both give
      // the value 0.
      EXPECT_EQ(bound.value.Present(), e.present);
      EXPECT_EQ(bound.Value(), e.value);
      EXPECT_STREQ(bound.reference.Text(), e.reference);
      EXPECT_EQ(bound.ReferenceNumber(), e.number);
      EXPECT_EQ(bound.Time(), e.time);
      EXPECT_EQ(bound.Known(), e.known);
      EXPECT_EQ(bound.Missing(), e.missing);
      EXPECT_EQ(bound.Computed(), e.computed);
    }
    EXPECT_EQ(record.CriticalPath().Present(), c.cpmPresent);
    EXPECT_EQ(record.CriticalPath().Integer(), c.cpm);
    EXPECT_EQ(record.Column(kColModes).NotComputed(), c.modesNotComputed);
  }
}

// Every field read and written back through the record leaves the row as
// it was; so does the same copied into an empty table, field by typed
// field.
TEST(InstanceRecord, WrittenBackUnchanged) {
  for (const TRowCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TCSVTable table;
    ReadText(c.line + "\n", table);
    TInstanceRecord record(table, 0);
    for (int k = 0; k < kBoundKinds; k++) {
      const TBoundKind kind = static_cast<TBoundKind>(k);
      const TBoundFields bound = record.Bound(kind);
      // Time is the last of the three fields, so its presence means the whole bound is there.
      // Without the condition, "8;d.sm;0;0;50;3" would be given fields it never had. The reference
      // goes back as text because ReferenceNumber would turn "paper" into 0.
      if (bound.time.Present()) record.SetBound(kind, bound.Value(), bound.reference.Text(), bound.Time());
    }
    for (int k = kColCPM; k < record.Fields(); k++) record.SetColumn(k, record.Column(k).Text());
    EXPECT_EQ(SavedText(table), c.line + "\n");

    TCSVTable copy;
    // The table has no rows yet; the writes through this record must create row 0.
    TInstanceRecord to(copy, 0);
    for (int k = kColID; k <= kColRef3 && k < record.Fields(); k++) to.SetColumn(k, record.Column(k).Text());
    for (int k = 0; k < kBoundKinds; k++) {
      const TBoundKind kind = static_cast<TBoundKind>(k);
      // Called for absent bounds too, unlike the loop above: a copied bound has to keep its
      // absence, or the four-field row would come out longer.
      to.SetBound(kind, record.Bound(kind).Copy());
    }
    for (int k = kColCPM; k < record.Fields(); k++) to.SetColumn(k, record.Column(k).Text());
    EXPECT_EQ(SavedText(copy), c.line + "\n");
  }
}

// Writing a bound changes its three fields and nothing else; Complete
// pads a short row with "-1", which reads as not computed.
TEST(InstanceRecord, WritesOnlyWhatItNames) {
  TCSVTable table;
  ReadText("Title;x\n1;j301_1.sm;0;0;43;CPM;0;158;Sum PT;0;0;0;0;43;158\n5;x.rcp;0;0\n", table);
  TInstanceRecord first(table, 1);
  first.SetBound(kUpperBound, 50, 3, 1234);
  EXPECT_TRUE(first.Bound(kUpperBound).Known());
  EXPECT_EQ(first.Bound(kUpperBound).ReferenceNumber(), 3);
  first.SetBound(kLowerBound, 44, "Capacity LB", 0);
  // The result tells whether the text changed: the column already holds "43", while the next call
  // replaces "158".
  EXPECT_FALSE(first.SetColumnIfDifferent(kColCPM, "43"));
  EXPECT_TRUE(first.SetColumnIfDifferent(kColSumPT, "159"));

  TInstanceRecord second(table, 2);
  // Complete returns the number of fields it added. The row has four, so the second call finds
  // nothing left to add.
  EXPECT_EQ(second.Complete(), kDatasetColumns - 4);
  EXPECT_EQ(second.Complete(), 0);
  // The padding alone makes this an instance; the same kind of row with four fields is none in the
  // cases above.
  EXPECT_TRUE(second.IsInstance());
  EXPECT_FALSE(second.Bound(kLowerBound).Known());
  EXPECT_TRUE(second.CriticalPath().NotComputed());
  double real = 0;
  // "-1" is still a valid number to Real, although NotComputed holds for it; callers must ask for
  // the latter before using the value.
  EXPECT_TRUE(second.Column(kColModes).Real(real));
  EXPECT_EQ(real, -1);
  std::string padding;
  for (int k = 4; k < kDatasetColumns; k++) padding += ";-1";
  // Comparing the whole text also shows that completing the second row left the first at its
  // fifteen fields.
  EXPECT_EQ(SavedText(table),
            "Title;x\n1;j301_1.sm;0;0;44;Capacity LB;0;50;3;1234;0;0;0;43;159\n5;x.rcp;0;0" + padding + "\n");

  // A record of a table it may not change reads and writes nothing.
  const TCSVTable& fixed = table;
  TInstanceRecord view(fixed, 1);
  // The row's optimum is 0, so reading 0 afterwards shows that the 44 was not stored.
  view.SetBound(kOptimum, 44, 3, 1);
  EXPECT_EQ(view.Bound(kOptimum).Value(), 0);
}

// Real accepts a decimal comma or point and must use up the whole text: "2,5x" is refused rather
// than read as 2.5.
TEST(InstanceRecord, RealTexts) {
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {{"0,250", true, 0.25}, {"1.5", true, 1.5}, {"12", true, 12}, {"-1", true, -1},
               {"CPM", false, 0},     {"2,5x", false, 0}, {"", false, 0}};
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(TRecordField(c.text).Real(value), c.number) << c.text;
    // For a refused text only the result is checked; what value then holds is left open.
    if (c.number) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  double value = 0;
  // A field made without a text counts as not computed, as "-1" does, but gives no number.
  EXPECT_FALSE(TRecordField().Real(value));
  EXPECT_TRUE(TRecordField().NotComputed());
}
