// Reading a result row's type, value and time: a table of rows and what
// the upload makes of each.
#include <gtest/gtest.h>

#include <string>

#include "ResultRow.h"

namespace {
// The three input texts come first, then what ParseResultRow must return for them. readValue,
// readTime and rounded are compared only for rows that are read, so the numbers in those columns
// of the other rows are not asserted.
struct TCase {
  const char* type;
  const char* value;
  const char* time;
  TRowVerdict verdict;
  TResultType readType;
  int readValue;
  int readTime;
  bool rounded;
  const char* why;
  // Separate from why: it can be empty while why is not (value "-4"), and for "43,5" it leaves out
  // the kind of solution that why names.
  const char* checkReason;
};

const TRowVerdict kRead = TRowVerdict::kRead;
const TRowVerdict kSkip = TRowVerdict::kNotApplied;
// Only a value that is no number gives kVoid; an unknown type, a negative, oversized or fractional
// value, and a bad time give kSkip.
const TRowVerdict kVoid = TRowVerdict::kInvalid;

// A lower bound loses its fraction unless it lies just under the next whole number: "1,99999"
// gives 1, "1,999999" gives 2. The 32-bit limit holds after that step, so "2147483646,9999999"
// still fits and "2147483647,9999999" does not. A time of "0,5" becomes 0 without setting rounded,
// which speaks of the value alone.
const TCase kCases[] = {
    {"optimal", "43", "1200", kRead, kTypeOptimal, 43, 1200, false, "", ""},
    {"heuristic", "87.0", "5", kRead, kTypeHeuristic, 87, 5, false, "", ""},
    {"upper bound", "50", "0", kRead, kTypeHeuristic, 50, 0, false, "", ""},
    {"lower bound", "41", "0,5", kRead, kTypeLowerBound, 41, 0, false, "", ""},
    {"lower bound", "19,5", "3", kRead, kTypeLowerBound, 19, 3, true, "", ""},
    {"lower bound", "22,9999999", "3", kRead, kTypeLowerBound, 23, 3, true, "", ""},
    {"lower bound", "1,999999", "3", kRead, kTypeLowerBound, 2, 3, true, "", ""},
    {"lower bound", "1,99999", "3", kRead, kTypeLowerBound, 1, 3, true, "", ""},
    {"best", "43", "1", kSkip, kTypeUnknown, 0, 0, false,
     "type \"best\" is not optimal, heuristic, upper bound or lower bound", ""},
    {"optimal", "x43", "1", kVoid, kTypeOptimal, 0, 0, false, "value \"x43\" is not a number",
     "value \"x43\" is not a number"},
    {"lower bound", "abc", "1", kVoid, kTypeLowerBound, 0, 0, false, "value \"abc\" is not a number", ""},
    {"heuristic", "-4", "1", kSkip, kTypeHeuristic, 0, 0, false, "value \"-4\" is negative", ""},
    {"heuristic", "99999999999", "1", kSkip, kTypeHeuristic, 0, 0, false, "value \"99999999999\" is beyond 32 bits",
     ""},
    {"optimal", "43,5", "1", kSkip, kTypeOptimal, 43, 0, false,
     "value \"43,5\" of an optimal solution is not a whole number", "value \"43,5\" is not a whole number"},
    {"heuristic", "43.2", "1", kSkip, kTypeHeuristic, 43, 0, false,
     "value \"43.2\" of a heuristic solution is not a whole number", "value \"43.2\" is not a whole number"},
    {"lower bound", "2147483646,9999999", "1", kRead, kTypeLowerBound, 2147483647, 1, true, "", ""},
    {"lower bound", "2147483647,9999999", "1", kSkip, kTypeLowerBound, 2147483647, 0, false,
     "value \"2147483647,9999999\" is beyond 32 bits", ""},
    {"optimal", "43", "soon", kSkip, kTypeOptimal, 43, 0, false, "time \"soon\" is not a number", ""},
    {"optimal", "43", "-3", kSkip, kTypeOptimal, 43, -1, false, "time \"-3\" is negative", ""},
    {"optimal", "43", "-0,5", kSkip, kTypeOptimal, 43, -1, false, "time \"-0,5\" is negative", ""},
    {"optimal", "43", "99999999999", kSkip, kTypeOptimal, 43, 0, false, "time \"99999999999\" is beyond 32 bits", ""},
};
}  // namespace

TEST(ResultRow, TableOfRows) {
  for (const TCase& c : kCases) {
    // Names the row in a failure message, as all rows share the same checks.
    SCOPED_TRACE(std::string(c.type) + " | " + c.value + " | " + c.time);
    const TParsedResult parsed = ParseResultRow(c.type, c.value, c.time);
    EXPECT_EQ(parsed.verdict, c.verdict);
    EXPECT_EQ(parsed.type, c.readType);
    EXPECT_EQ(parsed.why, c.why);
    EXPECT_EQ(parsed.checkReason, c.checkReason);
    // EXPECT rather than ASSERT above lets the loop go on to the remaining rows after a mismatch.
    if (parsed.verdict == TRowVerdict::kRead) {
      EXPECT_EQ(parsed.value, c.readValue);
      EXPECT_EQ(parsed.time, c.readTime);
      EXPECT_EQ(parsed.rounded, c.rounded);
    }
  }
}
