// The history file: its rows read back as written, every malformed line
// refused with FILE:LINE, blocks put in reference order and dropped when
// their record set is gone.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "HistoryFile.h"
#include "InstanceTestSupport.h"
#include "Session.h"

namespace {
// The parsed fields and the submitted texts are set independently, so a test can give a value that
// differs in form from the text it came from, such as 62 beside "61,9999999".
THistoryRow Row(int instance, int value, int time, THistoryCheck check, std::vector<std::string> submitted) {
  THistoryRow row;
  row.instance = instance;
  row.value = value;
  row.time = time;
  row.check = check;
  row.submitted = std::move(submitted);
  return row;
}

// First line of a written file; ReadHistory refuses a file that starts with anything else.
const char* const kHead = "# Orvanel bound history;1\n";
}  // namespace

TEST(HistoryFile, RoundTrip) {
  ScratchFolder scratch;
  TResultHistory history;
  // Block 2 is put before block 1 so that the expected text below, with Reference;1 first, shows
  // that Put orders the blocks. The decimal comma in "61,9999999" must survive, as submitted
  // fields are stored as text.
  history.Put({2, {Row(3, 62, 5, kCheckNone, {"lower bound", "61,9999999", "5.5"})}});
  history.Put({1,
               {Row(1, 43, 0, kCheckVerified, {"optimal", "43", "0", "0", "8", "43"}),
                Row(2, 87, 12, kCheckUnverified, {"Heuristic", "87.0", "12", "0", "87"})}});
  const std::string path = scratch.path + "/set.history.csv";
  FakeHost host;
  TSession session(&host);
  ASSERT_TRUE(WriteHistory(session, path, history));
  // A row is written as instance, value, time and check, then the submitted fields: Row(1, 43, 0,
  // kCheckVerified, ...) becomes 1;43;0;verified; followed by optimal;43;0;0;8;43.
  EXPECT_EQ(ReadText(path),
            std::string(kHead) +
                "Reference;1\n1;43;0;verified;optimal;43;0;0;8;43\n2;87;12;unverified;Heuristic;87.0;12;0;87\n"
                "Reference;2\n3;62;5;none;lower bound;61,9999999;5.5\n");
  TResultHistory back;
  std::string why;
  ASSERT_EQ(ReadHistory(path, back, why), kHistoryRead) << why;
  EXPECT_EQ(HistoryText(back), HistoryText(history));
  // An assertion that stops the test, because the lines below dereference the pointer; Block gives
  // null for a reference without a block, as 3 shows.
  ASSERT_NE(back.Block(1), nullptr);
  EXPECT_TRUE(back.Block(1)->rows[0].Gives(kOptimum));
  // The type is recognised from "Heuristic" despite its capital letter, and it counts as an upper
  // bound only.
  EXPECT_TRUE(back.Block(1)->rows[1].Gives(kUpperBound));
  EXPECT_FALSE(back.Block(1)->rows[1].Gives(kLowerBound));
  EXPECT_TRUE(back.Block(2)->rows[0].Gives(kLowerBound));
  EXPECT_FALSE(back.Block(2)->rows[0].HasSchedule());
  EXPECT_EQ(back.Block(3), nullptr);
}

TEST(HistoryFile, PutReplacesAndKeepReferencesDrops) {
  TResultHistory history;
  history.Put({3, {Row(1, 5, 0, kCheckNone, {"lower bound", "5", "0"})}});
  history.Put({1, {}});
  history.Put({3, {}});  // an upload that took number 3 again after a reset
  ASSERT_EQ(history.blocks.size(), 2u);
  EXPECT_EQ(history.blocks[0].reference, 1);
  // Index 1 is reference 3 after ordering. Its earlier row is gone, so Put replaces a block
  // instead of adding to it, and a block without rows still stays in the list.
  EXPECT_TRUE(history.blocks[1].rows.empty());
  // Reference 1 is not in the list and is dropped; 4 is in the list but has no block, and none is
  // created for it.
  history.KeepReferences({3, 4});
  ASSERT_EQ(history.blocks.size(), 1u);
  EXPECT_EQ(history.blocks[0].reference, 3);
}

TEST(HistoryFile, NamesTheCompanionFile) {
  EXPECT_EQ(HistoryFileName("data/j30.csv"), "data/j30.history.csv");
  // Without a .csv ending to replace, the new ending is simply added.
  EXPECT_EQ(HistoryFileName("set"), "set.history.csv");
}

TEST(HistoryFile, AbsentIsNoRefusal) {
  ScratchFolder scratch;
  TResultHistory history;
  std::string why;
  EXPECT_EQ(ReadHistory(scratch.path + "/none.history.csv", history, why), kHistoryAbsent);
  // The reason stays empty, so a missing file can be told apart from a refused one by both result
  // and text.
  EXPECT_EQ(why, "");
}

TEST(HistoryFile, MalformedLinesAreRefusedWithFileAndLine) {
  struct TCase {
    const char* text;
    int line;
    const char* expected;
  };
  // The lines before the named one are well formed, so the refusal can only come from that line. A
  // new case should keep this.
  const TCase cases[] = {
      {"", 1, "the file is empty"},
      {"ID;Ref1\n", 1, "expected the first line"},
      {"# Orvanel bound history;1\n1;43;0;none;lower bound;43;0\n", 2, "before the first row"},
      {"# Orvanel bound history;1\nReference;0\n", 2, "record set number above 0"},
      {"# Orvanel bound history;1\nReference;x\n", 2, "record set number above 0"},
      {"# Orvanel bound history;1\nReference;2\nReference;1\n", 3, "increasing order"},
      {"# Orvanel bound history;1\nReference;1\n1;43;0;none\n", 3, "4 fields found"},
      {"# Orvanel bound history;1\nReference;1\n0;43;0;none;lower bound;43;0\n", 3, "instance ID above 0"},
      {"# Orvanel bound history;1\nReference;1\n1;-4;0;none;lower bound;-4;0\n", 3, "value of 0 or above"},
      {"# Orvanel bound history;1\nReference;1\n1;4;1.5;none;lower bound;4;1.5\n", 3, "time of 0 or above"},
      {"# Orvanel bound history;1\nReference;1\n1;4;1;maybe;lower bound;4;1\n", 3, "verified, unverified or none"},
      {"# Orvanel bound history;1\nReference;1\n1;4;1;none;guess;4;1\n", 3, "expected a type"},
  };
  ScratchFolder scratch;
  const std::string path = scratch.path + "/h.history.csv";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(path, c.text);
    TResultHistory history;
    std::string why;
    EXPECT_EQ(ReadHistory(path, history, why), kHistoryRefused);
    // rfind with start position 0 can match only at the beginning, so this checks that the reason
    // starts with the path and line, as in "h.history.csv:3: " after the folder.
    EXPECT_EQ(why.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << why;
    EXPECT_NE(why.find(c.expected), std::string::npos) << why;
    // Blocks accepted before the bad line must not remain: in the increasing order case
    // Reference;2 was valid, yet nothing is handed back.
    EXPECT_TRUE(history.blocks.empty());
  }
}
