// orvanel sat: answers in the SAT competition form, exit codes, and a
// cross-check against minisat on random 3-SAT near the threshold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CommandRun.h"
#include "TestPaths.h"

namespace {
using Clauses = std::vector<std::vector<int>>;

class SatCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-sat-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }

  Outcome Run(const std::string& program, const std::string& arguments) {
    return RunShell(folder, program + " " + arguments);
  }
  Outcome Sat(const std::string& path, const std::string& options = "") {
    return Run(Program(), "sat " + Quote(path) + (options.empty() ? "" : " " + options));
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string folder;
};

// The literals of the "v" lines; checks their form on the way.
std::set<int> ModelOf(const std::string& out, int variables) {
  std::set<int> model;
  std::istringstream lines(out);
  std::string line;
  bool ended = false;
  while (std::getline(lines, line)) {
    if (line.rfind("v ", 0) != 0) continue;
    EXPECT_FALSE(ended) << "a v line after the closing 0";
    EXPECT_LE(line.size(), 80u);
    std::istringstream items(line.substr(2));
    int literal;
    while (items >> literal) {
      if (literal == 0) {
        ended = true;
        continue;
      }
      model.insert(literal);
    }
  }
  EXPECT_TRUE(ended) << out;
  for (int v = 1; v <= variables; v++) EXPECT_NE(model.count(v), model.count(-v)) << "variable " << v;
  EXPECT_EQ(static_cast<int>(model.size()), variables);
  return model;
}

bool Satisfies(const std::set<int>& model, const Clauses& clauses) {
  for (const auto& clause : clauses) {
    bool holds = false;
    for (int l : clause) holds = holds || model.count(l) > 0;
    if (!holds) return false;
  }
  return true;
}

std::string Dimacs(int variables, const Clauses& clauses) {
  std::string text = "c random 3-SAT\np cnf " + std::to_string(variables) + " " + std::to_string(clauses.size()) + "\n";
  for (const auto& clause : clauses) {
    for (int l : clause) text += std::to_string(l) + " ";
    text += "0\n";
  }
  return text;
}

bool HaveMinisat() { return std::system("command -v minisat >/dev/null 2>&1") == 0; }
}  // namespace

TEST_F(SatCommand, SatisfiableDimacsFile) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/three.cnf"));
  EXPECT_EQ(run.code, 10);
  EXPECT_EQ(run.out.rfind("s SATISFIABLE\n", 0), 0u) << run.out;
  std::set<int> model = ModelOf(run.out, 3);
  EXPECT_TRUE(Satisfies(model, {{1, -2}, {2, 3}, {-1, -3}}));
  EXPECT_EQ(run.err, "");
}

TEST_F(SatCommand, UnsatisfiableDimacsFile) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/unsat.cnf"));
  EXPECT_EQ(run.code, 20);
  EXPECT_EQ(run.out, "s UNSATISFIABLE\n");
}

TEST_F(SatCommand, SatlibTrailerAndSatkText) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/satlib.cnf"));
  EXPECT_EQ(run.code, 10) << run.out;
  EXPECT_TRUE(Satisfies(ModelOf(run.out, 3), {{1, -2, 3}, {-1, 2}}));

  run = Sat(FixturePath("engines/sat/fixtures/small.satk"));
  EXPECT_EQ(run.code, 10) << run.out;
  std::set<int> model = ModelOf(run.out, 6);
  // exactly one of x1 x2 x3, exactly one of x4 x5, the budget, 2 of 6 1 4 -5
  EXPECT_EQ(model.count(1) + model.count(2) + model.count(3), 1u);
  EXPECT_EQ(model.count(4) + model.count(5), 1u);
  int budget = 5 * model.count(1) + 3 * model.count(2) + 9 * model.count(3) + 4 * model.count(4) + 7 * model.count(5);
  EXPECT_LE(budget, 10);
  EXPECT_GE(model.count(6) + model.count(1) + model.count(4) + model.count(-5), 2u);
}

TEST_F(SatCommand, VariablesNoClauseNeedsStillGetAValueAndLinesStayShort) {
  std::string path = Write("wide.cnf", "p cnf 300 2\n1 2 0\n-299 300 0\n");
  Outcome run = Sat(path);
  EXPECT_EQ(run.code, 10);
  std::set<int> model = ModelOf(run.out, 300);
  EXPECT_TRUE(Satisfies(model, {{1, 2}, {-299, 300}}));
}

TEST_F(SatCommand, StoppedAtTheLimitIsUnknown) {
  // Pigeonhole 9 into 8 needs far more than 10000 backtracks here.
  Outcome run = Sat(FixturePath("engines/sat/fixtures/php-9-8.cnf"));
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("s UNKNOWN\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("v "), std::string::npos);
}

TEST_F(SatCommand, TraceGoesToStandardOutput) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/three.cnf"), "--trace 1");
  EXPECT_EQ(run.code, 10);
  EXPECT_EQ(run.out.rfind("Loading time (miliseconds): ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\ns SATISFIABLE\n"), std::string::npos) << run.out;
}

TEST_F(SatCommand, UnreadableInputAndBadUsage) {
  Outcome run = Sat(folder + "/missing.cnf");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("cannot open"), std::string::npos);

  run = Sat(Write("nothing.cnf", "c no problem line\n1 2 0\n"));
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("no \"p cnf\", \"p sat\" or \"p satk\" line"), std::string::npos) << run.err;

  run = Sat(Write("huge.cnf", "p cnf 4000000000 1\n1 2 0\n"));
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("too many variables"), std::string::npos) << run.err;

  run = Sat(Write("bad.satk", "p satk 3 2\n-1 10 1 2 0\n1 2 3 0\n"));
  EXPECT_EQ(run.code, 10);
  EXPECT_EQ(run.out.rfind("c 1 malformed constraints ignored\ns SATISFIABLE\n", 0), 0u) << run.out;

  run = Run(Program(), "sat");
  EXPECT_EQ(run.code, 2);
  run = Run(Program(), "sat " + Quote(FixturePath("engines/sat/fixtures/three.cnf")) + " --trace x");
  EXPECT_EQ(run.code, 2);
}

TEST_F(SatCommand, AgreesWithMinisatOnRandom3Sat) {
  if (!HaveMinisat()) GTEST_SKIP() << "minisat is not installed";
  std::mt19937 random(4260);
  int agreed = 0, unknown = 0, satisfiable = 0;
#if defined(__SANITIZE_ADDRESS__)
  const int formulas = 40;  // a sanitized process starts slowly; the normal build checks 200
#else
  const int formulas = 200;
#endif
  for (int round = 0; round < formulas; round++) {
    int n = std::uniform_int_distribution<int>(20, 50)(random);
    int m = static_cast<int>(n * 4.26 + 0.5);
    Clauses clauses;
    std::vector<int> vars(n);
    for (int v = 0; v < n; v++) vars[v] = v + 1;
    for (int i = 0; i < m; i++) {
      std::shuffle(vars.begin(), vars.end(), random);
      std::vector<int> clause;
      for (int k = 0; k < 3; k++) clause.push_back(std::uniform_int_distribution<int>(0, 1)(random) ? vars[k] : -vars[k]);
      clauses.push_back(clause);
    }
    std::string path = Write("random.cnf", Dimacs(n, clauses));
    Outcome ours = Sat(path);
    Outcome theirs = Run("minisat", "-verb=0 " + Quote(path));
    ASSERT_TRUE(theirs.code == 10 || theirs.code == 20) << theirs.out << theirs.err;
    if (ours.code == 0) {
      unknown++;
      continue;
    }
    ASSERT_EQ(ours.code, theirs.code) << Dimacs(n, clauses);
    if (ours.code == 10) {
      ASSERT_TRUE(Satisfies(ModelOf(ours.out, n), clauses)) << Dimacs(n, clauses);
      satisfiable++;
    }
    agreed++;
  }
  EXPECT_GE(agreed, formulas * 9 / 10);
  EXPECT_GT(satisfiable, formulas / 5);
  EXPECT_LT(satisfiable, formulas * 4 / 5);
  RecordProperty("unknown", unknown);
}
