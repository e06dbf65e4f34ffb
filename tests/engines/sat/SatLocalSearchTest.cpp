// TVANTIK: the local search fallback (LocalCheck, Penalty, LocalPropagate,
// LocalSearch).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SatTestSupport.h"
#include "TestPaths.h"

namespace {
// n budgets "5 a + 1 b <= 1" with a and b in one group, a taken and b not:
// each is exceeded by 4 (penalty 5), and exchanging a for b repairs it.
void ExceededBudgets(TVANTIK& engine, int n) {
  ASSERT_TRUE(engine.InitVariables(2 * n));
  for (int i = 0; i < n; i++) {
    int a = 2 * i + 1, b = 2 * i + 2;
    engine.StoreConstraint(MakeConstraint({-1, 1, a, b, 5, 1, 1, 1}));
    engine.assigned.Set(a);
    engine.values.Set(a);
    engine.assigned.Set(b);
  }
}
}  // namespace

TEST(SatLocalSearch, LocalCheckAnswers) {
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(5));
  TVector<TLong> clause = MakeConstraint({1, 1, 2});
  TVector<TLong> pb = MakeConstraint({-1, 6, 1, 2, 3, 4, 1, 1});
  TVector<TLong> removed = MakeConstraint({0});
  TVector<TLong> empty;
  EXPECT_EQ(engine.LocalCheck(clause), 1);  // can still be satisfied
  EXPECT_EQ(engine.LocalCheck(pb), 1);
  EXPECT_EQ(engine.LocalCheck(removed), 1);
  EXPECT_EQ(engine.LocalCheck(empty), 1);
  engine.assigned.Set(1);
  engine.assigned.Set(2);
  EXPECT_EQ(engine.LocalCheck(clause), 0);  // falsified
  engine.values.Set(1);
  engine.values.Set(2);
  EXPECT_EQ(engine.LocalCheck(clause), 1);
  EXPECT_EQ(engine.LocalCheck(pb), -1);  // 3 + 4 exceeds 6 by 1
}

TEST(SatLocalSearch, LocalCheckCompletesWhatACardinalityForcesAndPropagates) {
  // At least 2 of x1 x2 x3 with x1 false forces x2 and x3; x3 -> x4 -> x5
  // follow through the occurrence lists.
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(5));
  engine.StoreConstraint(MakeConstraint({2, 1, 2, 3}));
  engine.StoreConstraint(MakeConstraint({1, -3, 4}));
  engine.StoreConstraint(MakeConstraint({1, -4, 5}));
  engine.assigned.Set(1);
  EXPECT_EQ(engine.LocalCheck(*engine.constraints.Get(0)), 1);
  for (int v = 2; v <= 5; v++) EXPECT_TRUE(engine.IsTrue(v)) << v;
  EXPECT_EQ(engine.Penalty(false), 0);
}

TEST(SatLocalSearch, LongChainOfForcedLiteralsIsWorkedOffWithoutRecursion) {
  const int n = 100000;
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(n));
  for (int v = 1; v < n; v++) engine.StoreConstraint(MakeConstraint({1, -v, v + 1}));
  engine.assigned.Set(1);
  engine.values.Set(1);
  engine.LocalPropagate(1);
  EXPECT_TRUE(engine.IsTrue(n));
  EXPECT_EQ(engine.localQueue.count, 0);
}

TEST(SatLocalSearch, RootThatSatisfiesEveryBudgetNeedsNoPass) {
  FILE* file = std::fopen(FixturePath("engines/sat/fixtures/small.satk").c_str(), "r");
  ASSERT_NE(file, nullptr);
  TVANTIK engine;
  ASSERT_TRUE(engine.Load(file));
  std::fclose(file);
  engine.SetTraceLevel(2);
  EXPECT_EQ(Printed([&] { engine.LocalSearch(); }), "\nGSAT: Initial: 0. Final: 0 ");
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.localSearchResult, 0);
}

TEST(SatLocalSearch, MoveThatDoesNotImproveIsNeverApplied) {
  // 5 a + 5 b <= 1 in one group: exchanging a for b leaves the excess.
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(2));
  engine.StoreConstraint(MakeConstraint({-1, 1, 1, 2, 5, 5, 1, 1}));
  engine.assigned.Set(1);
  engine.values.Set(1);
  engine.assigned.Set(2);
  engine.SetTraceLevel(2);
  EXPECT_EQ(Printed([&] { engine.LocalSearch(); }), "\nGSAT: Initial: 5. Final: 5 ");
  EXPECT_TRUE(engine.IsTrue(1));
  EXPECT_TRUE(engine.IsFalse(2));
  EXPECT_TRUE(engine.contradiction);
  EXPECT_EQ(engine.localSearchResult, 5);
}

TEST(SatLocalSearch, FourMovesAtMostThenTheContradictionStays) {
  TVANTIK engine;
  ExceededBudgets(engine, 5);
  engine.SetTraceLevel(2);
  EXPECT_EQ(Printed([&] { engine.LocalSearch(); }), "\nGSAT: Initial: 25. 20 15 10 5 Final: 5 ");
  EXPECT_TRUE(engine.contradiction);
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(engine.IsFalse(2 * i + 1));
    EXPECT_TRUE(engine.IsTrue(2 * i + 2));
  }
  EXPECT_TRUE(engine.IsTrue(9));  // the fifth was left as it was
}

TEST(SatLocalSearch, RepairedBudgetsClearTheContradiction) {
  TVANTIK engine;
  ExceededBudgets(engine, 3);
  engine.contradiction = true;
  engine.SetTraceLevel(1);
  EXPECT_EQ(Printed([&] { engine.LocalSearch(); }), "\nGSAT: Initial: 15. Final: 0 ");
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.localSearchResult, 0);
  EXPECT_EQ(engine.Indicator(0), 1);
}

TEST(SatLocalSearch, FalsifiedCardinalityKeepsTheContradiction) {
  // No budget is exceeded, but the clause x1 or x2 is false: not solved.
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(2));
  engine.StoreConstraint(MakeConstraint({1, 1, 2}));
  engine.assigned.Set(1);
  engine.assigned.Set(2);
  EXPECT_EQ(engine.Penalty(true), 0);
  EXPECT_EQ(engine.Penalty(false), 1);
  engine.LocalSearch();
  EXPECT_EQ(engine.localSearchResult, 1);
  EXPECT_TRUE(engine.contradiction);
}
