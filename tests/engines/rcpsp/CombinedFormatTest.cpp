// The combined satisfiability + Patterson file and the windows of an
// instance with a satisfiability part.
#include <gtest/gtest.h>

#include <string>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

namespace {
std::string Fixture(const char* name) { return FixturePath(std::string("engines/rcpsp/fixtures/") + name); }

std::vector<std::string> Names(const CRCPSP& e) {
  std::vector<std::string> names;
  for (int k = 0; k < e.constraintNames.count; k++) names.push_back(e.constraintNames.items[k]);
  return names;
}
}  // namespace

TEST(RcpspCombined, ReadsTheCommentsTheModelAndTheProject) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 7, Fixture("small.rcs")));
  EXPECT_EQ(e.Parameter(0), 7);
  EXPECT_EQ(Names(e), (std::vector<std::string>{"0|0", "start|a", "finish|b", "g1", "0|0"}));
  EXPECT_EQ(e.multiplyFactor, 10);
  // Each numbered line appends the integer of its second piece.
  EXPECT_EQ(Values(e.constraintGroups), (V{1, 2}));
  // One variable per activity: activity a is variable a + 1.
  EXPECT_EQ(e.satEngine.Variables(), 5);
  EXPECT_TRUE(e.satEngine.IsTrue(2));
  EXPECT_FALSE(e.satEngine.IsTrue(3));
  EXPECT_TRUE(e.satEngine.IsTrue(4));
  EXPECT_TRUE(e.Realized(1));
  EXPECT_TRUE(e.Realized(3));
  EXPECT_EQ(e.Activities(), 3);
  EXPECT_EQ(e.Availability(1), 4);
  EXPECT_EQ(e.Request(2, 1), 2);
  EXPECT_EQ(SuccessorsOf(e, 2), (V{3}));
  // Activity 2 is not realized: it takes no time in the windows.
  EXPECT_FALSE(e.Realized(2));
  EXPECT_EQ(Values(e.cpmEarliestStarts), (V{0, 0, 0, 0, 4}));
  EXPECT_EQ(e.criticalPathLength, 4);
  EXPECT_EQ(e.totalDuration, 9);  // the sum counts every activity
}

TEST(RcpspCombined, CommentConventions) {
  CRCPSP e;
  const std::string tail = "</satk>\n<rcpsp>\n3 0\n0 1 2\n1 1 3\n0 0\n";
  // A factor not preceded by "(" is 1; one that ends the line reads 0,
  // which cannot divide times: 1.
  ASSERT_TRUE(LoadText(e, 7, "<satk>\nc multiply factor 5\np sat 1 0\n" + tail));
  EXPECT_EQ(e.multiplyFactor, 1);
  ASSERT_TRUE(LoadText(e, 7, "<satk>\nc (multiply factor\n" + tail));
  EXPECT_EQ(e.multiplyFactor, 1);
  ASSERT_TRUE(LoadText(e, 7, "<satk>\nc (multiply factor 0\n" + tail));
  EXPECT_EQ(e.multiplyFactor, 1);
  ASSERT_TRUE(LoadText(e, 7, "<satk>\nc (multiply factor=25)\n" + tail));
  EXPECT_EQ(e.multiplyFactor, 25);
  // Group lines count only in order; an unclosed bracket names nothing.
  ASSERT_TRUE(LoadText(e, 7, "<satk>\nc #2 skipped\nc #1|7\nc #3 skipped\nc #2 [x\n" + tail));
  EXPECT_EQ(Values(e.constraintGroups), (V{1, 2}));
  EXPECT_EQ(Names(e), (std::vector<std::string>{"0|0", "0|0"}));
  // Without a satisfiability model the instance is an ordinary one.
  EXPECT_EQ(e.satEngine.Variables(), 0);
  EXPECT_TRUE(e.Realized(1));
}

TEST(RcpspCombined, LongModelLinesReachTheSatisfiabilityEngineWhole) {
  // One clause over 300 variables on a single line of more than 1000
  // characters, then units that make variable 250 the only true one.
  std::string clause;
  for (int v = 1; v <= 300; v++) clause += std::to_string(v) + " ";
  std::string text = "<satk>\np sat 300 301\n" + clause + "0\n";
  for (int v = 1; v <= 300; v++)
    if (v != 250) text += "-" + std::to_string(v) + " 0\n";
  text += "</satk>\n<rcpsp>\n3 0\n0 1 2\n1 1 3\n0 0\n";
  CRCPSP e;
  ASSERT_TRUE(LoadText(e, 7, text));
  EXPECT_EQ(e.satEngine.Variables(), 300);
  EXPECT_FALSE(e.satEngine.contradiction);
  EXPECT_TRUE(e.satEngine.IsTrue(250));
}

TEST(RcpspCombined, AnInstanceLoadedAfterwardsHasNoSatisfiabilityPart) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 7, Fixture("small.rcs")));
  ASSERT_GT(e.satEngine.Variables(), 0);
  ASSERT_TRUE(LoadPath(e, 1, Fixture("small.rcp")));
  EXPECT_EQ(e.satEngine.Variables(), 0);
  EXPECT_EQ(e.criticalPathLength, 7);
  EXPECT_EQ(e.multiplyFactor, 1);
  EXPECT_EQ(e.constraintNames.count, 1);
}

TEST(RcpspCombined, TheSatisfiabilityEngineGetsTheHostsTraceLevelMinusOne) {
  CRCPSP e;
  e.SetTraceLevel(1);
  e.satEngine.SetTraceLevel(1);
  ASSERT_TRUE(LoadPath(e, 7, Fixture("small.rcs")));
  EXPECT_EQ(e.satEngine.TraceLevel(), 1) << "below level 2 the embedded engine keeps its own level";
  e.SetTraceLevel(3);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(LoadPath(e, 7, Fixture("small.rcs")));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e.satEngine.TraceLevel(), 2);
  for (int k : {3, 4, 5, 6, 7, 9}) EXPECT_EQ(e.satEngine.Parameter(k), 0);
}
