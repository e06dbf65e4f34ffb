// TVANTIK: branching, the systematic search, learning, the backtrack limit
// and the run's listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SatTestSupport.h"

using Ints = std::vector<int>;

namespace {
// x1 -> x2, x1 -> not x2, x1 or x3, not x3 or x1 or x2: deciding x1 first
// fails at level 1, and x1 false then settles everything.
const char kRefutedAtLevelOne[] = "p sat 3 4\n-1 2 0\n-1 -2 0\n1 3 0\n-3 1 2 0\n";

bool ModelHolds(const TVANTIK& engine, const TSetOfSetsSAT& original) {
  for (int i = 0; i < original.Count(); i++)
    if (original.Get(i) != nullptr && !engine.Satisfies(*original.Get(i))) return false;
  return true;
}
}  // namespace

TEST(SatSearch, NoVariableInBothPolaritiesMeansNoDecision) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 3 2\n1 2 0\n1 3 0\n"));
  EXPECT_EQ(engine.Branch(), 0);
  EXPECT_EQ(engine.Run(), 1);
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.decisions.count, 0);
  EXPECT_EQ(engine.States(), 0);
  EXPECT_EQ(Printed([&] { engine.Show(stdout); }), "");
}

TEST(SatSearch, BranchScoreWeightAndTies) {
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(4));
  engine.StoreConstraint(MakeConstraint({1, 1, 2, 3}));
  engine.StoreConstraint(MakeConstraint({1, 1, -2, -3}));
  engine.StoreConstraint(MakeConstraint({1, -1, 4}));
  // x1: P 2, N 1 -> 50; x2 and x3: P 1, N 1 -> 30; x4: one polarity.
  EXPECT_EQ(engine.Branch(), 1);
  engine.branchWeight[1] = 1;  // 50 / 2 = 25 < 30: x2, the lower of the tie
  EXPECT_EQ(engine.Branch(), 2);
  engine.assigned.Set(2);
  EXPECT_EQ(engine.Branch(), 3);
}

TEST(SatSearch, SatisfiableWithOneDecision) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 2 2\n1 2 0\n-1 -2 0\n"));
  EXPECT_EQ(engine.Run(), 1);
  EXPECT_EQ(engine.Indicator(0), 1);
  EXPECT_EQ(engine.States(), 1);
  EXPECT_EQ(engine.HighWaterMark(), 1);
  EXPECT_EQ(Printed([&] { engine.Show(stdout); }), "\nSearch variables: 1 \nAssignments: 1 -2 ");
  EXPECT_EQ(engine.level, 0);
}

TEST(SatSearch, UnsatisfiableIsProvedAndStaysProved) {
  std::string text = "p sat 3 8\n";
  for (int mask = 0; mask < 8; mask++)
    for (int v = 1; v <= 3; v++) text += std::to_string((mask >> (v - 1)) & 1 ? v : -v) + (v == 3 ? " 0\n" : " ");
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, text));
  EXPECT_EQ(engine.Run(), -1);
  EXPECT_TRUE(engine.contradiction);
  EXPECT_FALSE(engine.stoppedAtLimit);
  EXPECT_EQ(engine.Indicator(0), -1);
  EXPECT_EQ(Printed([&] { engine.Show(stdout); }).rfind("\nContradiction! ", 0), 0u);
  // A proved contradiction is not cleared by a later run.
  EXPECT_EQ(engine.Run(), -1);
  EXPECT_TRUE(engine.contradiction);
}

TEST(SatSearch, ContradictionAtLoadIsNotUndoneByARun) {
  TVANTIK engine;
  engine.backtracks = engine.backtrackLimit;  // as a stopped run leaves it
  ASSERT_TRUE(ParseText(engine, "p sat 3 3\n1 2 3 0\n1 0\n-1 0\n"));
  ASSERT_TRUE(engine.contradiction);
  EXPECT_EQ(engine.Run(), -1);
  EXPECT_TRUE(engine.contradiction);
}

TEST(SatSearch, RefutedDecisionIsLearnedAndStoredByTheNextRun) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, kRefutedAtLevelOne));
  TLong learnedBefore = engine.learnedCount;
  engine.SetTraceLevel(3);
  std::string out = Printed([&] { EXPECT_EQ(engine.Run(), 1); });
  EXPECT_NE(out.find("@(1,-1) "), std::string::npos) << out;
  EXPECT_EQ(engine.backtracks, 1);
  EXPECT_EQ(engine.learnedCount, learnedBefore + 1);
  EXPECT_EQ(engine.lastLearnLevel, 1);
  ASSERT_EQ(engine.learnedConstraints.Count(), 1);
  EXPECT_EQ(Entries(engine.learnedConstraints.Get(0)), (Ints{1, -1}));
  EXPECT_EQ(engine.reason.Get(1), -2);  // the refuted decision
  engine.SetTraceLevel(0);
  EXPECT_EQ(Printed([&] { engine.Show(stdout); }), "\nAssignments: -1 3 2 ");

  // The next run starts from the root with the learned clause: x1 false,
  // and everything else follows without a decision.
  EXPECT_EQ(engine.Run(), 1);
  EXPECT_EQ(engine.learnedConstraints.Count(), 0);
  EXPECT_EQ(engine.States(), 0);
  EXPECT_TRUE(engine.rootAssigned.Get(1));
  EXPECT_FALSE(engine.rootValues.Get(1));
  EXPECT_TRUE(engine.IsTrue(2));
  EXPECT_TRUE(engine.IsTrue(3));
}

struct LearnCase {
  int mode, limit, level, lastLevel, learned, positions, backtrackCount;
  bool allowed;
};

TEST(SatSearch, LearningRules) {
  const LearnCase cases[] = {
      // mode 0: level test only
      {0, 3, 3, 0, 0, 0, 0, true},
      {0, 3, 4, 0, 0, 0, 0, false},
      {0, -1, 50, 0, 0, 0, 0, true},
      // mode 1: recency test only
      {1, 0, 7, 0, 5, 0, 0, true},
      {1, 0, 7, 6, 5, 0, 0, false},
      {1, 0, 5, 6, 5, 0, 0, true},
      // mode 2: both
      {2, 3, 2, 1, 0, 0, 0, false},
      {2, 3, 2, 2, 0, 0, 0, true},
      // mode 3: either
      {3, 3, 9, 9, 0, 0, 0, true},
      {3, 3, 9, 8, 0, 0, 0, false},
      // mode 4: level, or recency and volume
      {4, 3, 2, 1, 99, 0, 0, true},
      {4, 3, 5, 0, 0, 0, 0, true},
      {4, 3, 5, 0, 10, 21, 0, true},
      {4, 3, 5, 0, 10, 20, 0, false},
      {4, 3, 5, 0, 10, 0, 50001, true},
      {4, 3, 5, 6, 10, 0, 50000, false},
      // any other mode: never
      {5, -1, 1, 0, 0, 0, 0, false},
      {-1, -1, 1, 0, 0, 0, 0, false},
  };
  for (const LearnCase& c : cases) {
    TVANTIK engine;
    ASSERT_TRUE(engine.InitVariables(1));
    for (int i = 0; i < c.positions; i++) engine.constraints.AddEmpty();
    engine.learnMode = c.mode;
    engine.learnLevelLimit = c.limit;
    engine.lastLearnLevel = c.lastLevel;
    engine.learnedCount = c.learned;
    engine.backtracks = c.backtrackCount;
    EXPECT_EQ(engine.LearningAllowed(c.level), c.allowed)
        << "mode " << c.mode << " limit " << c.limit << " level " << c.level << " last " << c.lastLevel << " learned "
        << c.learned;
  }
}

TEST(SatSearch, DefaultsLearnTheRefutationsOfLevelsOneToThree) {
  // Pigeonhole 6 into 5: unsatisfiable, with refutations at many levels.
  const int P = 6, H = 5;
  auto var = [&](int p, int h) { return p * H + h + 1; };
  std::string text = "p sat 30 81\n";
  for (int p = 0; p < P; p++) {
    for (int h = 0; h < H; h++) text += std::to_string(var(p, h)) + " ";
    text += "0\n";
  }
  for (int h = 0; h < H; h++)
    for (int a = 0; a < P; a++)
      for (int b = a + 1; b < P; b++) text += std::to_string(-var(a, h)) + " " + std::to_string(-var(b, h)) + " 0\n";
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, text));
  EXPECT_EQ(engine.Run(), -1);
  EXPECT_GT(engine.HighWaterMark(), 3);
  ASSERT_GT(engine.learnedConstraints.Count(), 0);
  bool levels[4] = {false, false, false, false};
  for (int i = 0; i < engine.learnedConstraints.Count(); i++) {
    std::vector<int> clause = Entries(engine.learnedConstraints.Get(i));
    ASSERT_GE(clause.size(), 2u);
    ASSERT_LE(clause.size(), 4u);  // k and at most three literals
    EXPECT_EQ(clause[0], 1);
    levels[clause.size() - 1] = true;
  }
  EXPECT_TRUE(levels[1] && levels[2] && levels[3]);

  TVANTIK never;
  never.learnMode = 5;
  ASSERT_TRUE(ParseText(never, text));
  EXPECT_EQ(never.Run(), -1);
  EXPECT_EQ(never.learnedConstraints.Count(), 0);
}

TEST(SatSearch, LimitStopsTheSearchAndHandsOverToTheLocalSearchOnce) {
  TVANTIK engine;
  engine.backtrackLimit = 0;
  ASSERT_TRUE(ParseText(engine, kRefutedAtLevelOne));
  engine.SetTraceLevel(1);
  std::string out = Printed([&] { EXPECT_EQ(engine.Run(), 0); });
  // The search gave up with x1 and x2 true: not x1 or not x2 is false,
  // so the local search cannot call it solved.
  EXPECT_EQ(out, "\nGSAT: Initial: 0. Final: 0 ");
  EXPECT_TRUE(engine.stoppedAtLimit);
  EXPECT_TRUE(engine.contradiction);
  EXPECT_EQ(engine.localSearchResult, 1);
  EXPECT_EQ(engine.Indicator(0), -1);

  // The next run continues with a fresh backtrack count.
  engine.backtrackLimit = 10000;
  engine.SetTraceLevel(0);
  EXPECT_EQ(engine.Run(), 1);
  EXPECT_FALSE(engine.stoppedAtLimit);
  EXPECT_EQ(engine.backtracks, 1);
}

TEST(SatSearch, LimitStopOnAHardProblemThenMoreRunsKeepGoing) {
  const int P = 7, H = 6;
  auto var = [&](int p, int h) { return p * H + h + 1; };
  std::string text = "p sat 42 0\n";
  for (int p = 0; p < P; p++) {
    for (int h = 0; h < H; h++) text += std::to_string(var(p, h)) + " ";
    text += "0\n";
  }
  for (int h = 0; h < H; h++)
    for (int a = 0; a < P; a++)
      for (int b = a + 1; b < P; b++) text += std::to_string(-var(a, h)) + " " + std::to_string(-var(b, h)) + " 0\n";
  TVANTIK engine;
  engine.backtrackLimit = 50;
  ASSERT_TRUE(ParseText(engine, text));
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(engine.backtracks, 50);
  EXPECT_TRUE(engine.stoppedAtLimit);
  EXPECT_GT(engine.learnedConstraints.Count(), 0);
  // The next run stores what was learned and searches again from 0.
  EXPECT_NE(engine.Run(), 1);
  EXPECT_LE(engine.backtracks, 50);
}

TEST(SatSearch, DeepSearchUnwindsWithoutRecursion) {
  // 3000 independent pairs "exactly one of a, b": 3000 levels of decisions.
  const int pairs = 3000;
  std::string text = "p sat " + std::to_string(2 * pairs) + " 0\n";
  for (int i = 0; i < pairs; i++) {
    int a = 2 * i + 1, b = 2 * i + 2;
    text += std::to_string(a) + " " + std::to_string(b) + " 0\n-" + std::to_string(a) + " -" + std::to_string(b) + " 0\n";
  }
  TVANTIK engine;
  TSetOfSetsSAT original;
  engine.originalConstraints = &original;
  ASSERT_TRUE(ParseText(engine, text));
  EXPECT_EQ(engine.Run(), 1);
  EXPECT_EQ(engine.HighWaterMark(), pairs);
  engine.ModelComplete();
  EXPECT_TRUE(ModelHolds(engine, original));
}

TEST(SatSearch, TraceMarksOfTheLevels) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, kRefutedAtLevelOne));
  engine.SetTraceLevel(3);
  std::string out = Printed([&] { engine.Run(); });
  // Level 1 opens and closes at trace levels above 2, with the refutation.
  EXPECT_EQ(out.rfind("[1: ", 0), 0u) << out;
  EXPECT_NE(out.find("|1| "), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 3), " 1]") << out;
}
