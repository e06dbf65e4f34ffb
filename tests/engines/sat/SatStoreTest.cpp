// TVANTIK: the constraint store, the sat/satk texts, Save, indicators and
// the information record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SatTestSupport.h"
#include "TestPaths.h"

using Ints = std::vector<int>;

// Puts constraints into a TVANTIK engine, as text through ParseText or by hand through
// InitVariables and then StoreConstraint, and compares what the engine holds and writes
// afterwards. A stored constraint starts with k, the number of literals that must hold, or with -1
// for a pseudo-Boolean one, which goes on with the bound, the variables, the weights and the
// groups. What loading can already decide becomes part of the root assignment instead of being
// stored, and Save writes that assignment as one leading constraint. The tests share no state,
// since each builds its own objects.
TEST(SatStore, SatTextStoresClausesWithTheirOccurrences) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 3 2\n1 -2 0\n2 3 0\n"));
  EXPECT_EQ(engine.Variables(), 3);
  EXPECT_EQ(engine.constraints.Count(), 2);
  // A clause of a sat text has no k of its own, so 1 is put in front: "1 -2 0" becomes 1, 1, -2.
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{1, 1, -2}));
  EXPECT_EQ(ConstraintAt(engine, 1), (Ints{1, 2, 3}));
  EXPECT_EQ(OccurrencesOf(engine, 1), (Ints{0}));
  EXPECT_EQ(OccurrencesOf(engine, -2), (Ints{0}));
  EXPECT_EQ(OccurrencesOf(engine, 2), (Ints{1}));
  EXPECT_EQ(OccurrencesOf(engine, 3), (Ints{1}));
  EXPECT_EQ(OccurrencesOf(engine, -1), (Ints{}));
  EXPECT_EQ(engine.Indicator(0), 1);
  EXPECT_EQ(engine.Indicator(1), 3);
  EXPECT_EQ(engine.Indicator(2), 2);
  EXPECT_EQ(engine.loadedCount, 2);
  EXPECT_TRUE(engine.headerFound);
}

TEST(SatStore, CommentsCommasTabsAndLineEndsSeparateLikeBlanks) {
  TVANTIK engine;
  // The 7 and 0 inside the comment line must neither add a literal nor close a constraint, and the
  // second clause runs over a line end before its 0.
  ASSERT_TRUE(ParseText(engine, "c heading\np sat 3 2\n1,-2,0\nc between the clauses 7 0\n2\t3\r\n0\n"));
  EXPECT_EQ(engine.constraints.Count(), 2);
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{1, 1, -2}));
  EXPECT_EQ(ConstraintAt(engine, 1), (Ints{1, 2, 3}));
}

TEST(SatStore, PreprocessBlanksCommentLinesAndCollapsesBlanks) {
  std::string text = "c first\np sat 2 1\r\n1,\t-2  0\nc last";
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  TVANTIK::Preprocess(buffer.data());
  // The comment line leaves one blank in front, a run such as CR LF or comma and tab shrinks to
  // one blank, and the last comment is removed although no line end follows it.
  EXPECT_STREQ(buffer.data(), " p sat 2 1 1 -2 0 ");
}

TEST(SatStore, UnitConstraintAssignsAtLoadAndIsNotStored) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 2 1\n1 1 0\n"));
  EXPECT_TRUE(engine.IsTrue(1));
  EXPECT_FALSE(engine.IsAssigned(2));
  EXPECT_EQ(engine.Indicator(2), 0);
  EXPECT_TRUE(engine.rootAssigned.Get(1));
  // The root assignment is written as a constraint whose k equals its number of literals, so
  // reading it back forces them all. With x1 alone that gives "1 1 0".
  EXPECT_EQ(SavedText(engine),
            "c satk format is like cnf format, but the first number in clauses\n"
            "c is the k value (number of literals that need to be satisfied)\n"
            "p satk 2 1\n"
            "1 1 0\n");
}

TEST(SatStore, SaveWithNothingAssignedWritesTheEmptyUnitConstraint) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p satk 3 1\n2 1 -2 3 0\n"));
  std::string saved = SavedText(engine);
  // The header count is the stored constraints plus one for the root line, here 1 + 1 = 2. The
  // root line is written even when empty, as "0 0".
  EXPECT_NE(saved.find("p satk 3 2\n0 0\n2 1 -2 3 0\n"), std::string::npos) << saved;
}

TEST(SatStore, ContradictionAtLoadStopsReading) {
  TVANTIK engine;
  // The first constraint makes x1 true and the second needs it false. The third would force x2, so
  // x2 shows whether reading went on.
  ASSERT_TRUE(ParseText(engine, "p satk 2 3\n1 1 0\n1 -1 0\n1 2 0\n"));
  EXPECT_TRUE(engine.contradiction);
  EXPECT_EQ(engine.Indicator(0), -1);
  EXPECT_FALSE(engine.IsAssigned(2));  // the third constraint was not read
}

TEST(SatStore, DeletedPositionIsReusedByTheNextConstraint) {
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(4));
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({1, 1, 2})), 0);
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({1, -3, 4})), 1);
  engine.DeleteConstraint(0);
  engine.DeleteConstraint(0);  // a second delete must not free the position twice
  // A deleted position stays in the list with the single entry 0, so the positions of the other
  // constraints, which the occurrence lists refer to, do not move.
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{0}));
  EXPECT_EQ(OccurrencesOf(engine, 1), (Ints{}));
  EXPECT_EQ(engine.freeSlots.count, 1);
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({2, 1, 3, 4})), 0);
  // The one free position went to the constraint before, so this one is appended at 2.
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({1, 2, 3})), 2);
  EXPECT_EQ(OccurrencesOf(engine, 3), (Ints{0, 2}));
  // Occurrences are appended in the order of storing and not sorted: position 1 was stored before
  // position 0 was reused.
  EXPECT_EQ(OccurrencesOf(engine, 4), (Ints{1, 0}));
  // An empty constraint and one whose first entry is 0 are refused with -1 and take no position.
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({})), -1);
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({0, 1})), -1);
}

TEST(SatStore, PseudoBooleanRegistersItsVariablesUnderThePositiveLiteral) {
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(7));
  // Eleven entries less the marker and the bound leave 9, hence three terms: variables 5, 6, 7
  // with weights 4, 8, 3 in groups 1, 1, 2, under the bound 10.
  EXPECT_EQ(engine.StoreConstraint(MakeConstraint({-1, 10, 5, 6, 7, 4, 8, 3, 1, 1, 2})), 0);
  EXPECT_EQ(OccurrencesOf(engine, 5), (Ints{0}));
  EXPECT_EQ(OccurrencesOf(engine, 7), (Ints{0}));
  EXPECT_EQ(OccurrencesOf(engine, -6), (Ints{}));
  engine.DeleteConstraint(0);
  EXPECT_EQ(OccurrencesOf(engine, 6), (Ints{}));
}

TEST(SatStore, BranchWeightFromPseudoBooleanTerms) {
  // 3 x1 + 9 x2 + 10 x3 <= 12 with x1 alone in group 1 and x2, x3 in group
  // 2: x3 is forced false (12 - 9 < 10 - 9 fails), the rest is stored.
  TVANTIK engine;
  // Counting the smallest weight of each group, 3 + 9 uses up the bound of 12, and taking 10 in
  // place of 9 would need 13. The variable, weight and group of x3 are all dropped from the stored
  // entries.
  ASSERT_TRUE(ParseText(engine, "p satk 3 1\n-1 12 1 2 3 3 9 10 1 2 2 0\n"));
  EXPECT_TRUE(engine.IsFalse(3));
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{-1, 12, 1, 2, 3, 9, 1, 2}));
  // The division is on integers: 90 / 12 gives 7, and 30 / 12 below gives 2.
  EXPECT_EQ(engine.branchWeight.Get(1), 7);  // (12 - 3) * 10 / 12
  EXPECT_EQ(engine.branchWeight.Get(2), 2);  // (12 - 9) * 10 / 12
  EXPECT_EQ(engine.branchWeight.Get(3), 0);
  // The weights are indexed by the variable itself, so three variables need four entries, 0 to 3.
  EXPECT_EQ(engine.branchWeight.count, 4);
}

TEST(SatStore, BranchWeightIgnoresBoundZeroAndWeightsAboveTheBound) {
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(3));
  // A bound of 0 would be the divisor of the weight formula, so this constraint has to be passed
  // over.
  engine.StoreConstraint(MakeConstraint({-1, 0, 1, 5, 1}));
  engine.StoreConstraint(MakeConstraint({-1, 4, 2, 3, 3, 9, 1, 1}));
  // Parsing computes the weights by itself, but constraints stored by hand need this call.
  engine.ComputeBranchWeights();
  EXPECT_EQ(engine.branchWeight.Get(1), 0);
  EXPECT_EQ(engine.branchWeight.Get(2), 2);  // (4 - 3) * 10 / 4
  EXPECT_EQ(engine.branchWeight.Get(3), 0);  // 9 > 4 adds nothing
}

TEST(SatStore, LongConstraintIsWrittenWithALineFeedAfterEvery100thEntry) {
  std::string text = "p satk 200 1\n150";
  // The 249 literals go beyond the 200 variables of the header, and 150 of 249 forces nothing, so
  // the constraint is stored whole.
  for (int v = 1; v <= 249; v++) text += " " + std::to_string(v);
  text += " 0\n";
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, text));
  ASSERT_EQ(engine.constraints.Count(), 1);
  std::string saved = SavedText(engine);
  // The header names the variables the constraint brought in.
  EXPECT_NE(saved.find("p satk 249 2\n0 0\n"), std::string::npos);
  std::string expected = "150 ";
  for (int v = 1; v <= 249; v++) {
    expected += std::to_string(v) + " ";
    // The k counts as the first entry, so literal v is entry v + 1 and the line feeds come after
    // 99 and 199. Each follows the blank that ends the entry.
    if ((v + 1) % 100 == 0) expected += "\n";
  }
  expected += "0\n";
  EXPECT_NE(saved.find(expected), std::string::npos) << saved;
}

TEST(SatStore, SaveGoesBackToTheRootAssignment) {
  TVANTIK engine;
  ASSERT_TRUE(ParseText(engine, "p sat 3 2\n-2 0\n1 3 0\n"));
  // With x1 false, the clause "1 3" leaves only x3 to satisfy it.
  engine.Assign(-1, -1);  // x3 follows; both are later than the root
  EXPECT_TRUE(engine.IsTrue(3));
  // This indicator counts the variables that are not false at the root. Asking for it already
  // undoes the later assignments, as the next check shows, so the order of these lines matters.
  EXPECT_EQ(engine.Indicator(3), 2);  // x1 and x3 unassigned again, x2 false
  EXPECT_FALSE(engine.IsAssigned(3));
  EXPECT_NE(SavedText(engine).find("p satk 3 2\n1 -2 0\n"), std::string::npos);
}

TEST(SatStore, SmallModelFixture) {
  FILE* file = std::fopen(FixturePath("engines/sat/fixtures/small.satk").c_str(), "r");
  ASSERT_NE(file, nullptr);
  TVANTIK engine;
  EXPECT_TRUE(engine.Load(file));
  std::fclose(file);
  // The budget forces x3 off (9 - 3 > 10 - 3 - 4); the constraints that x3
  // satisfied are deleted and their positions taken by the two last ones.
  EXPECT_TRUE(engine.IsFalse(3));
  EXPECT_EQ(engine.Indicator(2), 6);
  EXPECT_EQ(engine.constraints.Count(), 6);
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{1, 1, 2}));
  // Without x3 four terms remain: variables 1, 2, 4, 5, weights 5, 3, 4, 7, groups 1, 1, 2, 2. The
  // smallest weights 3 and 4 are the ones subtracted in the budget check above.
  EXPECT_EQ(ConstraintAt(engine, 2), (Ints{-1, 10, 1, 2, 4, 5, 5, 3, 4, 7, 1, 1, 2, 2}));
  EXPECT_EQ(ConstraintAt(engine, 3), (Ints{2, 6, 1, 4, -5}));
  EXPECT_EQ(engine.freeSlots.count, 0);
  // Saving and reading the saved text again gives the same text.
  std::string saved = SavedText(engine);
  EXPECT_NE(saved.find("p satk 6 7\n1 -3 0\n"), std::string::npos) << saved;
  TVANTIK again;
  ASSERT_TRUE(ParseText(again, saved));
  // The root line is assigned again on reading and not stored, so the second save counts 6 + 1
  // constraints too instead of gaining one.
  EXPECT_EQ(SavedText(again), saved);
}

TEST(SatStore, LoadTracesAtLevelsAboveTwoAndZero) {
  FILE* file = std::tmpfile();
  std::fputs("p sat 2 1\n1 -2 0\n", file);  // 17 bytes
  std::rewind(file);
  TVANTIK engine;
  engine.SetTraceLevel(3);
  std::string out = Printed([&] { EXPECT_TRUE(engine.Load(file)); });
  std::fclose(file);
  // Only the beginning is compared, because the measured time that follows differs from run to
  // run.
  EXPECT_EQ(out.rfind("Loading file of 17 bytes...17 bytes loaded.\nLoading time (miliseconds): ", 0), 0u) << out;
  EXPECT_EQ(engine.constraints.Count(), 1);
}

TEST(SatStore, ProgressMarkEveryThousandPositions) {
  TVANTIK engine;
  engine.SetTraceLevel(2);
  // The first constraint is satisfied (0 positions: a mark), the second is
  // stored (1 position: none).
  std::string out = Printed([&] { ParseText(engine, "p sat 3 2\n1 0\n2 3 0\n"); });
  // The mark depends on the number of stored positions after a constraint: 0 is a multiple of
  // 1000, 1 is not.
  EXPECT_EQ(out, "#");
}

TEST(SatStore, LoadOfAnEmptyFileGivesAnEmptyProblem) {
  TVANTIK engine;
  // A problem is read first so that anything left over from it would show after the empty file is
  // loaded.
  ASSERT_TRUE(ParseText(engine, "p sat 2 1\n1 2 0\n"));
  FILE* file = std::tmpfile();
  EXPECT_TRUE(engine.Load(file));
  std::fclose(file);
  EXPECT_EQ(engine.Variables(), 0);
  EXPECT_EQ(engine.constraints.Count(), 0);
  EXPECT_FALSE(engine.headerFound);
  // An empty file is a valid, empty problem, whereas a missing file is a failure.
  EXPECT_FALSE(engine.Load(nullptr));
}

// One text and the state expected after parsing it. A row with parsed false also expects
// loadFailed to be set and a load error to be given.
struct MalformedCase {
  const char* name;
  const char* text;
  bool parsed;
  int variables;
  // Compared with Indicator(2), so a constraint that became an assignment is not counted.
  int stored;
  // Counts constraints refused for their shape. Odd tokens do not count here, which is why the
  // "word" row expects 0.
  int malformed;
  bool contradiction;
};

TEST(SatStore, MalformedTextsReadAsTheRulesSay) {
  // In "word", x closes the clause after 1, leaving units that are assigned and not stored. In
  // "bad layout", the two entries after marker and bound cannot be split into variables, weights
  // and groups, so that constraint is refused and the next one is still stored. A constraint
  // without its closing 0 is dropped, and zeros on their own add nothing.
  const MalformedCase cases[] = {
      // a token that is no number reads as 0 and closes the constraint
      {"word", "p sat 3 1\n1 x 2 0\n", true, 3, 0, 0, false},
      {"fraction", "p sat 3 1\n1.5 2 3 0\n", true, 3, 1, 0, false},
      {"out of 32 bits", "p sat 3 1\n99999999999 2 3 0\n", true, 3, 1, 0, false},
      {"most negative", "p sat 3 1\n-2147483648 2 3 0\n", true, 3, 1, 0, false},
      {"no header", "1 2 0\n", true, 0, 0, 0, false},
      {"no count", "p sat 3", true, 3, 0, 0, false},
      {"no closing zero", "p sat 3 1\n1 2", true, 3, 0, 0, false},
      {"lone zeros", "p sat 3 1\n0 0 1 2 0 0\n", true, 3, 1, 0, false},
      {"percent line", "p sat 3 1\n1 -2 0\n%\n0\n", true, 3, 1, 0, false},
      {"negative count", "p sat -4 1\n", true, 0, 0, 0, false},
      {"variable beyond the header", "p sat 2 1\n1 5 0\n", true, 5, 1, 0, false},
      {"bad layout", "p satk 3 2\n-1 10 1 2 0\n1 2 3 0\n", true, 3, 1, 1, false},
      {"bad marker", "p satk 3 1\n-3 1 2 0\n", true, 3, 0, 1, false},
      {"pb variable below 1", "p satk 3 1\n-1 10 -2 3 1 0\n", true, 3, 0, 1, false},
      // never satisfiable: a contradiction at once (still stored, as read)
      {"k above n", "p satk 2 1\n3 1 2 0\n", true, 2, 1, 0, true},
      {"negative bound", "p satk 2 1\n-1 -5 1 2 1 0\n", true, 2, 1, 0, true},
      {"header beyond 64 bits", "p sat 999999999999999999999999 1\n", false, 0, 0, 0, false},
      {"too many variables", "p sat 99999999999 1\n1 2 0\n", false, 0, 0, 0, false},
      {"above the limit", "p sat 10000001 1\n1 2 0\n", false, 0, 0, 0, false},
      {"literal above the limit", "p sat 2 1\n1 50000000 0\n", false, 0, 0, 0, false},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TVANTIK engine;
    EXPECT_EQ(ParseText(engine, c.text), c.parsed);
    EXPECT_EQ(engine.Variables(), c.variables);
    EXPECT_EQ(engine.Indicator(2), c.stored);
    EXPECT_EQ(engine.malformedCount, c.malformed);
    EXPECT_EQ(engine.contradiction, c.contradiction);
    EXPECT_EQ(engine.loadFailed, !c.parsed);
    if (!c.parsed) {
      EXPECT_NE(engine.LoadError(), "");
    }
    engine.Assign(3, -1);  // whatever was read, assigning must be safe
    // The literal lies far outside the range of the variables in every row, and some rows have no
    // variables at all.
    engine.Assign(-2000000000, -1);
  }
}

TEST(SatStore, ParseOfNothingAndCnfOnlyWhenAsked) {
  TVANTIK engine;
  EXPECT_TRUE(engine.Parse(nullptr, false));
  EXPECT_EQ(engine.Variables(), 0);
  ASSERT_TRUE(ParseText(engine, "p cnf 2 1\n1 2 0\n"));
  // Without acceptCnf a cnf header is not recognised. The parse still succeeds, but headerFound
  // stays false.
  EXPECT_FALSE(engine.headerFound);
  engine.acceptCnf = true;
  ASSERT_TRUE(ParseText(engine, "p cnf 2 1\n1 2 0\n"));
  EXPECT_TRUE(engine.headerFound);
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{1, 1, 2}));
  // An already preprocessed text is read as it is.
  ASSERT_TRUE(ParseText(engine, "p sat 2 1 -1 2 0", true));
  EXPECT_EQ(ConstraintAt(engine, 0), (Ints{1, -1, 2}));
}

TEST(SatStore, OriginalConstraintsAreKeptAsReadWhenAsked) {
  TVANTIK engine;
  TSetOfSetsSAT original;
  engine.originalConstraints = &original;
  ASSERT_TRUE(ParseText(engine, "p satk 3 3\n1 1 0\n1 -1 2 0\n-1 4 1 3 2 2 1 2 0\n"));
  ASSERT_EQ(original.Count(), 3);
  // The load has x1 true by then, which makes -1 false and forces x2, yet the kept copy still has
  // both literals.
  EXPECT_EQ(Entries(original.Get(1)), (Ints{1, -1, 2}));
  EXPECT_EQ(Entries(original.Get(2)), (Ints{-1, 4, 1, 3, 2, 2, 1, 2}));
  engine.ModelComplete();
  // The model is checked against the constraints as read, not the reduced ones. For the last one,
  // x1 and x3 together weigh 2 + 2 = 4, which still keeps the bound of 4.
  for (int i = 0; i < original.Count(); i++) EXPECT_TRUE(engine.Satisfies(*original.Get(i)));
}

TEST(SatStore, InfoIndicatorsAndTraceLevels) {
  TVANTIK engine;
  EXPECT_STREQ(engine.Info(1), "VANTIK");
  EXPECT_STREQ(engine.Info(2), "1.0");
  EXPECT_STREQ(engine.Info(3), "2007/12/19");
  EXPECT_EQ(std::string(engine.Info(6)).rfind("DPLL SAT algorthm that acepts cardinality constraints", 0), 0u);
  EXPECT_STREQ(engine.Info(7), "Information not available");
  EXPECT_STREQ(engine.Info(0), "Information not available");
  EXPECT_STREQ(engine.TraceLevelName(0), "None");
  EXPECT_STREQ(engine.TraceLevelName(3), "Show detailed information");
  EXPECT_STREQ(engine.TraceLevelName(4), "none");
  EXPECT_STREQ(engine.IndicatorName(0), "Value");
  EXPECT_STREQ(engine.IndicatorDescription(0), "State of the instance: -1 UNSAT; 0 unknown; 1 SAT.");
  EXPECT_STREQ(engine.IndicatorName(2), "Clauses");
  // This is the highest indicator number, not the count, since 0 to 3 can all be asked for.
  // Numbers outside that range give 0.
  EXPECT_EQ(engine.Indicators(), 3);
  EXPECT_EQ(engine.Parameters(), 0);
  EXPECT_EQ(engine.Indicator(4), 0);
  EXPECT_EQ(engine.Indicator(-1), 0);

  ASSERT_TRUE(ParseText(engine, "p sat 4 2\n-1 0\n2 0\n"));
  EXPECT_EQ(engine.Indicator(3), 3);  // x2 true, x3 and x4 unassigned

  // Reset keeps the trace level, parameters a host set, and the names.
  engine.SetTraceLevel(2);
  // Setting number 3 extends the empty parameter list to the four entries 0 to 3, which Reset then
  // keeps.
  engine.SetParameter(3, 0);
  engine.Reset();
  EXPECT_EQ(engine.TraceLevel(), 2);
  EXPECT_EQ(engine.Parameters(), 4);
  EXPECT_EQ(engine.TraceLevels(), 4);
  EXPECT_EQ(engine.Variables(), 0);
  EXPECT_FALSE(engine.values.Present());
}

TEST(SatStore, ImportReadsTheRestOfTheFile) {
  FILE* file = std::tmpfile();
  std::fputs("first\nsecond\n", file);
  // Writing leaves the file position at the end, so without this Import would have nothing to read
  // and the check for EOF would prove nothing.
  std::rewind(file);
  TVANTIK engine;
  EXPECT_TRUE(engine.Import(file));
  EXPECT_EQ(std::fgetc(file), EOF);
  std::fclose(file);
}

TEST(SatContainers, SetOfSetsCopyAndBitSets) {
  TSetOfSetsSAT a;
  a.AddEmpty()->Add(4);
  // A null set is a legal entry, and CopyFrom must keep its place so that later positions still
  // match.
  a.sets.Add(nullptr);
  a.AddEmpty()->Add(-2);
  TSetOfSetsSAT b;
  b.AddEmpty()->Add(9);
  b.CopyFrom(a);
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(Entries(b.Get(0)), (Ints{4}));
  EXPECT_EQ(b.Get(1), nullptr);
  // The copy owns sets of its own, and the 9 that b held before is gone.
  EXPECT_NE(b.Get(2), a.Get(2));
  EXPECT_EQ(b.Get(5), nullptr);
  b.DeleteAll();
  EXPECT_EQ(b.Count(), 0);

  TBitSet bits;
  EXPECT_FALSE(bits.Present());
  EXPECT_FALSE(bits.Get(0));
  ASSERT_TRUE(bits.Create(40));
  // Words hold 32 bits, so 40 bits need two, and bit 33 below falls into the second.
  EXPECT_EQ(bits.Words(), 2);
  bits.Set(33);
  bits.Set(40);  // out of range: ignored
  bits.Set(-1);
  EXPECT_TRUE(bits.Get(33));
  EXPECT_FALSE(bits.Get(40));
  // Copied before the growth, so that the last checks can show that the two sets share no storage.
  TBitSet copy = bits;
  ASSERT_TRUE(bits.Grow(100));
  EXPECT_TRUE(bits.Get(33));
  // Growing keeps the bits already set and leaves the new ones clear.
  EXPECT_FALSE(bits.Get(99));
  EXPECT_TRUE(copy.Get(33));
  copy.Clear(33);
  EXPECT_FALSE(copy.Get(33));
  EXPECT_TRUE(bits.Get(33));
}

TEST(SatStore, BoundsThatCannotBeWrittenAreSavedAsUnits) {
  // A bound of 0 (what the root leaves of a budget it used up) cannot be
  // written, 0 closing a constraint: no term of positive weight may be
  // taken.  A negative bound holds for nothing.
  TVANTIK engine;
  ASSERT_TRUE(engine.InitVariables(3));
  // Variables 1 and 2 have weights 5 and 0. Only x1 costs anything, so only it is saved as the
  // unit "1 -1 0".
  engine.StoreConstraint(MakeConstraint({-1, 0, 1, 2, 5, 0, 1, 2}));
  engine.StoreConstraint(MakeConstraint({-1, -2, 3, 1, 1}));
  std::string saved = SavedText(engine);
  // The negative bound is saved as "1 0", one literal required out of none, which reads back as a
  // contradiction. The header counts the empty root line and these two.
  EXPECT_NE(saved.find("p satk 3 3\n0 0\n1 -1 0\n1 0\n"), std::string::npos) << saved;
  TVANTIK reread;
  ASSERT_TRUE(ParseText(reread, saved));
  EXPECT_TRUE(reread.IsFalse(1));
  EXPECT_TRUE(reread.contradiction);
}
