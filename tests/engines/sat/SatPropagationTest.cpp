// TVANTIK: assignment, propagation through both constraint shapes,
// conflicts and their trace output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SatTestSupport.h"

using Ints = std::vector<int>;

TEST(SatPropagation, RootAssignmentImpliesAndDeletesTheClause) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 2 1\n1 2 0\n"));
  engine.Assign(-1, -1);
  EXPECT_FALSE(engine.contradiction);
  EXPECT_TRUE(engine.IsFalse(1));
  EXPECT_TRUE(engine.IsTrue(2));
  EXPECT_EQ(engine.reason.Get(2), 0);
  EXPECT_EQ(engine.reason.Get(1), -1);
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{0}));
  EXPECT_EQ(Entries(&engine.freeSlots), (Ints{0}));
  EXPECT_EQ(OccurrencesOf(engine, 1), (Ints{}));
  EXPECT_EQ(OccurrencesOf(engine, 2), (Ints{}));
  EXPECT_EQ(Entries(&engine.trail), (Ints{-1, 2}));
}

TEST(SatPropagation, SameValueChangesNothingOppositeValueIsAStickyConflict) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 3 1\n1 2 3 0\n"));
  engine.Assign(1, -1);
  engine.Assign(1, -1);
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.trail.count, 1);
  engine.level = 2;  // as inside a search
  engine.Assign(-1, -1);
  EXPECT_TRUE(engine.contradiction);
  EXPECT_EQ(engine.conflictLevel, 2);
  EXPECT_TRUE(engine.IsTrue(1));
  engine.level = 0;
  engine.Assign(2, -1);
  EXPECT_TRUE(engine.contradiction);
  EXPECT_EQ(engine.Indicator(0), -1);
}

TEST(SatPropagation, LiteralsOutsideTheVariablesAreIgnored) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 2 1\n1 2 0\n"));
  for (TLong x : {0, 3, -3, 2000000000, -2147483647 - 1}) engine.Assign(x, -1);
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.trail.count, 0);
  EXPECT_FALSE(engine.assigned.Get(3));
}

struct ReadCase {
  const char* name;
  const char* text;
  Ints trueVariables, falseVariables, openVariables;
  int stored;
  bool contradiction;
};

// 4 x5 + 8 x6 + 3 x7 <= 10 with groups {x5, x6} and {x7}, and the
// cardinality constraint 2 1 2 3, read after other constraints.
TEST(SatPropagation, ConstraintsEvaluatedAsTheyAreRead) {
#define PB "-1 10 5 6 7 4 8 3 1 1 2 0\n"
  const ReadCase cases[] = {
      {"pb alone: 8 + 3 > 10 forces x6 off", "p satk 7 1\n" PB, {}, {6}, {5, 7}, 1, false},
      {"pb with x7 false: nothing forced, satisfied", "p satk 7 2\n1 -7 0\n" PB, {}, {7}, {5, 6}, 0, false},
      {"pb with x6 and x7 true: 11 > 10", "p satk 7 3\n1 6 0\n1 7 0\n" PB, {6, 7}, {}, {5}, 1, true},
      {"at least 2 of x1 x2 x3 with x1 false", "p satk 3 2\n1 -1 0\n2 1 2 3 0\n", {2, 3}, {1}, {}, 0, false},
      {"at least 2 of x1 x2 x3 with x1 x2 false", "p satk 3 3\n1 -1 0\n1 -2 0\n2 1 2 3 0\n", {}, {1, 2}, {3}, 1, true},
      // the unit rule's literals are fixed before the first is assigned: x2
      // makes x3 true on the way, and not x3 is then a conflict
      {"unit literal set the other way meanwhile", "p satk 3 2\n1 -2 3 0\n2 2 -3 0\n", {2, 3}, {}, {}, 1, true},
      {"both polarities needed", "p satk 2 1\n2 2 -2 0\n", {2}, {}, {}, 1, true},
      // a group whose choice was made at the root: the choice stays in the
      // budget, so x2 is not counted as a choice still to come
      {"group chosen before the budget is read", "p satk 2 2\n1 1 0\n-1 6 1 2 6 9 1 1 0\n", {1}, {}, {2}, 0, false},
      {"group chosen after the budget is stored", "p satk 4 2\n-1 8 1 2 3 4 2 3 5 6 1 1 2 2 0\n1 1 0\n", {1}, {}, {2, 3, 4}, 0, false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TVANTIK engine;
    ASSERT_TRUE(ParseText(engine, c.text));
    for (int v : c.trueVariables) EXPECT_TRUE(engine.IsTrue(v)) << v;
    for (int v : c.falseVariables) EXPECT_TRUE(engine.IsFalse(v)) << v;
    for (int v : c.openVariables) EXPECT_FALSE(engine.IsAssigned(v)) << v;
    EXPECT_EQ(engine.Indicator(2), c.stored);
    EXPECT_EQ(engine.contradiction, c.contradiction);
  }
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 7 1\n" PB));
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{-1, 10, 5, 7, 4, 3, 1, 2}));
#undef PB
}

TEST(SatPropagation, CardinalityStoredThenAssignedAtTheRoot) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 3 1\n2 1 2 3 0\n"));
  engine.Assign(-1, -1);
  EXPECT_TRUE(engine.IsTrue(2));
  EXPECT_TRUE(engine.IsTrue(3));
  EXPECT_EQ(engine.reason.Get(3), 0);
  EXPECT_EQ(engine.Indicator(2), 0);

  TVANTIK other;
  ASSERT_TRUE(ParseText(other, "p satk 3 1\n2 1 2 3 0\n"));
  other.Assign(-1, -1);
  other.Assign(-2, -1);
  EXPECT_TRUE(other.contradiction);  // x2 was forced true by the first
}

TEST(SatPropagation, AboveTheRootConstraintsStayAndAreDeactivated) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 7 2\n2 1 2 3 0\n-1 10 5 6 7 4 8 3 1 1 2 0\n"));
  engine.level = 1;
  engine.Assign(-1, -1);
  EXPECT_TRUE(engine.IsTrue(2));
  EXPECT_TRUE(engine.IsTrue(3));
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{2, 1, 2, 3}));
  EXPECT_EQ(engine.activeMark.Get(0), 0);
  engine.Assign(5, -1);  // x5 taken: 4 + 3 <= 10 whatever x7 is
  EXPECT_EQ(ConstraintAt(engine, 1), (Ints{-1, 10, 5, 7, 4, 3, 1, 2}));
  EXPECT_EQ(engine.activeMark.Get(1), 0);
  EXPECT_EQ(Entries(&engine.deactivationLog), (Ints{0, 1}));
  EXPECT_EQ(engine.variableLevel.Get(3), 1);
}

TEST(SatPropagation, PseudoBooleanStoredThenAssignedAtTheRoot) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 7 1\n-1 10 5 6 7 4 8 3 1 1 2 0\n"));
  engine.Assign(7, -1);  // 3 taken; 4 more fits in the 7 left
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.Indicator(2), 0);

  TVANTIK other;
  ASSERT_TRUE(ParseText(other, "p satk 7 1\n-1 10 5 6 7 4 8 3 1 1 2 0\n"));
  other.Assign(6, -1);  // forced off at the root: a conflict
  EXPECT_TRUE(other.contradiction);
}

TEST(SatPropagation, ANewConstraintIsSettledWhenItsImplicationsReachedIt) {
  // Forcing x2 off makes x1 true through the clause before the budget is
  // registered under x1; the budget is then looked at again and, with x1
  // taken and only x3 left, satisfied.
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 3 2\n1 1 2 0\n-1 10 1 2 3 4 8 3 1 1 2 0\n"));
  EXPECT_TRUE(engine.IsFalse(2));
  EXPECT_TRUE(engine.IsTrue(1));
  EXPECT_FALSE(engine.IsAssigned(3));
  EXPECT_EQ(engine.Indicator(2), 0);
}

TEST(SatPropagation, GroupAlreadyChosenForcesItsOtherTermsOff) {
  // 6 a + 6 b + 5 c + 6 d <= 11, a and b in group 1, c and d in group 2.
  // With a true above the root, 6 + 5 fits only with c: b (6 on top of a)
  // and d (1 more than c) are forced off.
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(4));
  engine.StoreConstraint(MakeConstraint({-1, 11, 1, 2, 3, 4, 6, 6, 5, 6, 1, 1, 2, 2}));
  engine.level = 1;
  engine.Assign(1, -1);
  EXPECT_TRUE(engine.IsFalse(2));
  EXPECT_TRUE(engine.IsFalse(4));
  EXPECT_FALSE(engine.IsAssigned(3));
  EXPECT_FALSE(engine.contradiction);
  EXPECT_EQ(engine.reason.Get(4), 0);
}

TEST(SatPropagation, PrintForms) {
  TVANTIK engine;
  TVector<TLong> clause = MakeConstraint({2, 1, -3, 4});
  TVector<TLong> pb = MakeConstraint({-1, 10, 5, 6, 7, 4, 8, 3, 1, 1, 2});
  TVector<TLong> removed = MakeConstraint({0});
  struct Case {
    int trace, detail;
    const TVector<TLong>* c;
    const char* expected;
  };
  const Case cases[] = {
      {3, 1, &clause, "~(2,1 -3 4) "},
      {3, 1, &pb, "~(10 >= 4 x v5(1) + 8 x v6(1) + 3 x v7(2)) "},
      {3, 1, &removed, ""},
      {2, 1, &clause, "~#3 "},
      {2, 1, &pb, "~#3 "},
      {1, 1, &clause, "~"},
      {0, 1, &clause, ""},
      {5, 4, &clause, "~#3 "},
  };
  for (const Case& c : cases) {
    engine.SetTraceLevel(c.trace);
    EXPECT_EQ(Printed([&] { engine.Print(c.detail, *c.c, "~"); }), c.expected) << c.trace << " " << c.detail;
  }
}

TEST(SatPropagation, ConflictPrintsTheConstraintBelowLevelFour) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 3 1\n1 2 3 0\n"));
  engine.SetTraceLevel(3);
  EXPECT_EQ(Printed([&] { engine.Conflict(0); }), "!");
  EXPECT_TRUE(engine.contradiction);
  engine.SetTraceLevel(0);
  EXPECT_EQ(Printed([&] { engine.Conflict(-1); }), "");
}

TEST(SatPropagation, ConflictExplanationAtLevelFour) {
  // c0 = -1 v 2, c1 = -1 v 3, c2 = -2 v -3 v 4, with x4 false from the root
  // (set by hand, so that it stays in c2).  Deciding x1 at level 1: c1
  // (the larger number first) gives x3, c2 then gives not x2, and c0 fails.
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(4));
  engine.StoreConstraint(MakeConstraint({1, -1, 2}));
  engine.StoreConstraint(MakeConstraint({1, -1, 3}));
  engine.StoreConstraint(MakeConstraint({1, -2, -3, 4}));
  engine.assigned.Set(4);
  engine.SetTraceLevel(4);
  engine.level = 1;
  engine.decisions.Add(1);
  std::string out = Printed([&] { engine.Assign(1, -1); });
  EXPECT_TRUE(engine.contradiction);
  EXPECT_NE(out.find("\nConflict: !(1,-1 2) \nVariables at level 1:"
                     "\nv1=1@1 (1) "
                     "\nv2=0@1 (1) since#3 "
                     "\nv3=1@1 (1) since#2 "
                     "\nv4=0@0 (0) "),
            std::string::npos)
      << out;
  EXPECT_EQ(out.rfind("<1:{1:", 0), 0u) << out;
  EXPECT_NE(out.find("}:1>"), std::string::npos) << out;
}

TEST(SatPropagation, ScatteredGroupIsBroughtTogether) {
  // The example budget with x6 (group 1) written after x7 (group 2).
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 7 1\n-1 10 5 7 6 4 3 8 1 2 1 0\n"));
  EXPECT_TRUE(engine.IsFalse(6));
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{-1, 10, 5, 7, 4, 3, 1, 2}));
}
