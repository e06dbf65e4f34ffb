// TVANTIK against a brute-force enumeration on small random models (up to
// 12 variables): clauses, cardinality constraints, and pseudo-boolean
// budgets over groups of alternatives of which exactly one is chosen.
// Every SAT answer's model must satisfy everything, every UNSAT answer
// must have no model; root assignments that end in a contradiction must
// leave no model; a saved and re-read problem must get the same answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SatTestSupport.h"

namespace {

using Constraint = std::vector<int>;  // the engine's shapes

struct Model {
  int variables = 0;
  std::vector<Constraint> constraints;
};

bool Holds(const Constraint& c, unsigned assignment) {
  auto value = [&](int v) { return ((assignment >> (v - 1)) & 1u) != 0; };
  if (c[0] > 0) {
    int holding = 0;
    for (size_t i = 1; i < c.size(); i++) holding += value(c[i] < 0 ? -c[i] : c[i]) == (c[i] > 0);
    return holding >= c[0];
  }
  int m = static_cast<int>(c.size() - 2) / 3;
  long long sum = 0;
  for (int j = 0; j < m; j++)
    if (value(c[2 + j])) sum += c[2 + m + j];
  return sum <= c[1];
}

bool HoldsAll(const Model& model, unsigned assignment) {
  for (const Constraint& c : model.constraints)
    if (!Holds(c, assignment)) return false;
  return true;
}

// Whether some assignment extending the fixed literals satisfies all.
bool HasModel(const Model& model, const std::vector<int>& fixed = {}) {
  unsigned mask = 0, bits = 0;
  for (int l : fixed) {
    int v = l < 0 ? -l : l;
    mask |= 1u << (v - 1);
    if (l > 0) bits |= 1u << (v - 1);
  }
  for (unsigned a = 0; a < (1u << model.variables); a++)
    if ((a & mask) == bits && HoldsAll(model, a)) return true;
  return false;
}

Model RandomModel(std::mt19937& random) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Model model;
  model.variables = pick(2, 12);
  const int V = model.variables;
  // Groups of alternatives over the first variables, exactly one of each.
  std::vector<std::vector<int>> groups;
  int next = 1;
  int grouped = pick(0, V);
  while (next <= grouped) {
    int size = std::min(pick(1, 3), grouped - next + 1);
    std::vector<int> group;
    for (int i = 0; i < size; i++) group.push_back(next++);
    groups.push_back(group);
    Constraint atLeast{1}, atMost{size - 1};
    for (int v : group) {
      atLeast.push_back(v);
      atMost.push_back(-v);
    }
    model.constraints.push_back(atLeast);
    if (size > 1) model.constraints.push_back(atMost);  // at least size-1 of the negations
  }
  // Budgets over some of the groups.
  int budgets = groups.empty() ? 0 : pick(0, 3);
  for (int b = 0; b < budgets; b++) {
    std::vector<int> us, ws, gs;
    long long low = 0, high = 0;
    for (size_t g = 0; g < groups.size(); g++) {
      if (pick(0, 2) == 0) continue;
      int lowest = 100, highest = 0;
      for (int v : groups[g]) {
        int w = pick(1, 9);
        us.push_back(v);
        ws.push_back(w);
        gs.push_back(static_cast<int>(g) + 1);
        lowest = std::min(lowest, w);
        highest = std::max(highest, w);
      }
      low += lowest;
      high += highest;
    }
    if (us.empty()) continue;
    Constraint pb{-1, static_cast<int>(pick(static_cast<int>(low) - 1, static_cast<int>(high)))};
    if (pb[1] < 1) pb[1] = 1;
    pb.insert(pb.end(), us.begin(), us.end());
    pb.insert(pb.end(), ws.begin(), ws.end());
    pb.insert(pb.end(), gs.begin(), gs.end());
    model.constraints.push_back(pb);
  }
  // Clauses and cardinality constraints over all variables.
  int clauses = pick(0, 3 * V);
  for (int i = 0; i < clauses; i++) {
    int length = pick(1, std::min(4, V));
    bool cardinality = length >= 3 && pick(0, 3) == 0;
    Constraint c{cardinality ? pick(2, length - 1) : 1};
    std::vector<int> vars(V);
    for (int v = 0; v < V; v++) vars[v] = v + 1;
    std::shuffle(vars.begin(), vars.end(), random);
    for (int k = 0; k < length; k++) c.push_back(pick(0, 1) ? vars[k] : -vars[k]);
    model.constraints.push_back(c);
  }
  std::shuffle(model.constraints.begin(), model.constraints.end(), random);
  return model;
}

std::string SatkText(const Model& model) {
  std::string text = "c random model\np satk " + std::to_string(model.variables) + " " +
                     std::to_string(model.constraints.size()) + "\n";
  for (const Constraint& c : model.constraints) {
    for (int e : c) text += std::to_string(e) + " ";
    text += "0\n";
  }
  return text;
}

// The engine's assignment after ModelComplete, as a bit mask.
unsigned EngineAssignment(const TVANTIK& engine, int V) {
  unsigned a = 0;
  for (int v = 1; v <= V; v++)
    if (engine.IsTrue(v)) a |= 1u << (v - 1);
  return a;
}

}  // namespace

TEST(SatRandom, AnswersAgreeWithEnumeration) {
  std::mt19937 random(20071219);
  int satisfiable = 0, unsatisfiable = 0, contradictions = 0;
  for (int round = 0; round < 600; round++) {
    Model model = RandomModel(random);
    const std::string text = SatkText(model);
    SCOPED_TRACE(text);
    bool expected = HasModel(model);

    TVANTIK engine;
    ASSERT_TRUE(ParseText(engine, text));
    int result = engine.Run();
    ASSERT_NE(result, 0);  // 12 variables never reach the limit
    if (result == 1) {
      engine.ModelComplete();
      ASSERT_TRUE(HoldsAll(model, EngineAssignment(engine, model.variables)));
      satisfiable++;
    } else {
      ASSERT_FALSE(expected);
      unsatisfiable++;
    }
    // Scanning every variable for each decision makes the same search as
    // the ordered candidates.
    TLong backtracksOrdered = engine.backtracks;
    TVANTIK scanning;
    scanning.orderedBranching = false;
    ASSERT_TRUE(ParseText(scanning, text));
    ASSERT_EQ(scanning.Run(), result);
    ASSERT_EQ(scanning.States(), engine.States());
    ASSERT_EQ(scanning.backtracks, backtracksOrdered);
    ASSERT_EQ(Entries(&scanning.trail), Entries(&engine.trail));
    ASSERT_EQ(Entries(&scanning.decisions), Entries(&engine.decisions));

    // A second run (with what the first learned) answers the same.
    TVANTIK again;
    ASSERT_TRUE(ParseText(again, text));
    again.Run();
    ASSERT_EQ(again.Run(), result);

    // The saved problem reads back to the same answer (unless reading
    // stopped at a contradiction: the store then holds only what came
    // before it).
    TVANTIK saved;
    ASSERT_TRUE(ParseText(saved, text));
    if (!saved.contradiction) {
      TVANTIK reread;
      ASSERT_TRUE(ParseText(reread, SavedText(saved)));
      ASSERT_EQ(reread.Run(), result);
    }

    // Root assignments one literal at a time, as the verification does: a
    // contradiction means no model has the literals assigned so far; a full
    // assignment without one is a model.
    TVANTIK root;
    ASSERT_TRUE(ParseText(root, text));
    std::vector<int> order(model.variables);
    for (int v = 0; v < model.variables; v++) order[v] = v + 1;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<int> fixed;
    for (int v : order) {
      int literal = std::uniform_int_distribution<int>(0, 1)(random) ? v : -v;
      fixed.push_back(literal);
      root.Assign(literal, -1);
      if (root.contradiction) break;
    }
    if (root.contradiction) {
      ASSERT_FALSE(HasModel(model, fixed));
      contradictions++;
    } else {
      ASSERT_TRUE(HasModel(model, fixed));
      ASSERT_TRUE(HoldsAll(model, EngineAssignment(root, model.variables)));
    }
  }
  // The generator gives a real mix.
  EXPECT_GT(satisfiable, 100);
  EXPECT_GT(unsatisfiable, 100);
  EXPECT_GT(contradictions, 100);
}

TEST(SatRandom, HostileTextsNeverBreakTheEngine) {
  std::mt19937 random(666);
  const char* words[] = {"p sat", "p satk", "p cnf", "c", "0", "0", "1", "-1", "2", "-2", "3", "-3", "7", "-7",
                         "12", "40", "-40", "2147483647", "-2147483648", "99999999999", "x", "%", "1.5", "--3",
                         "+4", ",", "\t", "\r\n", "\n", "\nc comment 1 2 0\n", " ", "  "};
  const int count = sizeof words / sizeof words[0];
  for (int round = 0; round < 400; round++) {
    std::string text = round % 3 == 0 ? "" : (round % 3 == 1 ? "p satk " : "p sat ");
    text += std::to_string(std::uniform_int_distribution<int>(0, 12)(random)) + " 5\n";
    int length = std::uniform_int_distribution<int>(0, 120)(random);
    for (int i = 0; i < length; i++) {
      text += words[std::uniform_int_distribution<int>(0, count - 1)(random)];
      text += ' ';
    }
    SCOPED_TRACE(text);
    TVANTIK engine;
    engine.backtrackLimit = 200;
    engine.acceptCnf = round % 2 == 0;
    TSetOfSetsSAT original;
    engine.originalConstraints = &original;
    bool parsed = ParseText(engine, text);
    ASSERT_LE(engine.Variables(), TVANTIK::kMaxVariables);
    ASSERT_EQ(parsed, !engine.loadFailed);
    for (int i = 0; i < engine.Indicators() + 2; i++) engine.Indicator(i);
    std::string saved = SavedText(engine);
    int result = engine.Run();
    if (parsed && result == 1 && !engine.stoppedAtLimit) {
      engine.ModelComplete();
      for (int i = 0; i < original.Count(); i++) EXPECT_TRUE(engine.Satisfies(*original.Get(i))) << i;
    }
    engine.Run();
    TVANTIK reread;
    ParseText(reread, saved);
    for (int i = 0; i < 20; i++) reread.Assign(std::uniform_int_distribution<int>(-45, 45)(random), -1);
    engine.SetTraceLevel(6);
    Printed([&] {
      engine.Show(stdout);
      engine.Conflict(0);
      engine.LocalSearch();
    });
  }
}
