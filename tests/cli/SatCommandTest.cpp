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
#include "Tools.h"

namespace {
using Clauses = std::vector<std::vector<int>>;

// Fixture for the command runs: SetUp makes a temporary folder, Write fills it, Sat and Run start
// programs through RunShell with that folder, and TearDown deletes it with its contents.
class SatCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array and not a
    // string literal; folder copies the result before the array goes out of scope.
    char pattern[] = "/tmp/orvanel-cli-sat-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }

  // Both parts are joined as shell text, so a path inside arguments must already have gone through
  // Quote.
  Outcome Run(const std::string& program, const std::string& arguments) {
    return RunShell(folder, program + " " + arguments);
  }
  // The path is quoted here but options goes in raw, so that "--trace 1" reaches the program as
  // two words.
  Outcome Sat(const std::string& path, const std::string& options = "") {
    return Run(Program(), "sat " + Quote(path) + (options.empty() ? "" : " " + options));
  }
  // Reusing a name replaces the earlier file, which the loops below rely on. Binary mode keeps CR
  // and NUL bytes as given, and the temporary stream closes at the end of its statement, so the
  // text is on disk before a command reads it.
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
    // Status and trace lines are skipped, so the whole standard output can be passed in.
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
  // Each count is 0 or 1, so unequal counts mean exactly one sign of v was printed. A variable
  // left out gives 0 and 0, one printed with both signs gives 1 and 1, and both fail.
  for (int v = 1; v <= variables; v++) EXPECT_NE(model.count(v), model.count(-v)) << "variable " << v;
  // Catches literals outside the range: if variables 1 to 3 each have one sign and a 4 was printed
  // too, the size is 4 and not 3.
  EXPECT_EQ(static_cast<int>(model.size()), variables);
  return model;
}

// An empty clause has no literal to hold and makes the answer false; an empty list of clauses is
// satisfied.
bool Satisfies(const std::set<int>& model, const Clauses& clauses) {
  for (const auto& clause : clauses) {
    bool holds = false;
    // A negative literal holds when it was itself printed, so the model must state false variables
    // as -v and not merely omit them.
    for (int l : clause) holds = holds || model.count(l) > 0;
    if (!holds) return false;
  }
  return true;
}

// Three variables and the clause {1, -2} give "p cnf 3 1" and then "1 -2 0", after the comment
// line.
std::string Dimacs(int variables, const Clauses& clauses) {
  std::string text = "c random 3-SAT\np cnf " + std::to_string(variables) + " " + std::to_string(clauses.size()) + "\n";
  for (const auto& clause : clauses) {
    for (int l : clause) text += std::to_string(l) + " ";
    text += "0\n";
  }
  return text;
}

}  // namespace

TEST_F(SatCommand, SatisfiableDimacsFile) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/three.cnf"));
  // By the SAT competition's convention 10 means satisfiable and 20 unsatisfiable, whatever the
  // usual meaning of a nonzero exit code.
  EXPECT_EQ(run.code, 10);
  // rfind with position 0 tests the start alone: without --trace the status line comes first.
  EXPECT_EQ(run.out.rfind("s SATISFIABLE\n", 0), 0u) << run.out;
  std::set<int> model = ModelOf(run.out, 3);
  // Several models are right, for example 1 2 -3 and -1 -2 3, so the clauses are checked instead
  // of one fixed answer.
  EXPECT_TRUE(Satisfies(model, {{1, -2}, {2, 3}, {-1, -3}}));
  EXPECT_EQ(run.err, "");
}

TEST_F(SatCommand, UnsatisfiableDimacsFile) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/unsat.cnf"));
  EXPECT_EQ(run.code, 20);
  // Comparing the whole output also rules out a v line after the status.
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
  // The weighted sum must stay within 10: x1 with x4 costs 9 and x2 with x5 exactly 10, but x1
  // with x5 costs 12 and x3 is too dear with either partner.
  int budget = 5 * model.count(1) + 3 * model.count(2) + 9 * model.count(3) + 4 * model.count(4) + 7 * model.count(5);
  EXPECT_LE(budget, 10);
  // -5 counts when x5 is false. With x4 chosen, 4 and -5 already make two; x2 with x5 fits the
  // budget but leaves 6 as the one literal that can hold, so x4 is forced.
  EXPECT_GE(model.count(6) + model.count(1) + model.count(4) + model.count(-5), 2u);
}

TEST_F(SatCommand, VariablesNoClauseNeedsStillGetAValueAndLinesStayShort) {
  // Four of the 300 variables occur in a clause, yet ModelOf asks for 300 literals. They cannot
  // fit in 80 characters, so the model has to be split over several v lines.
  std::string path = Write("wide.cnf", "p cnf 300 2\n1 2 0\n-299 300 0\n");
  Outcome run = Sat(path);
  EXPECT_EQ(run.code, 10);
  std::set<int> model = ModelOf(run.out, 300);
  EXPECT_TRUE(Satisfies(model, {{1, 2}, {-299, 300}}));
}

TEST_F(SatCommand, StoppedAtTheLimitIsUnknown) {
  // Pigeonhole 9 into 8 needs far more than 10000 backtracks here.
  Outcome run = Sat(FixturePath("engines/sat/fixtures/php-9-8.cnf"));
  // Exit code 0 stands for "no answer"; the comparisons with minisat below count it as unknown.
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("s UNKNOWN\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("v "), std::string::npos);
}

TEST_F(SatCommand, TraceGoesToStandardOutput) {
  Outcome run = Sat(FixturePath("engines/sat/fixtures/three.cnf"), "--trace 1");
  EXPECT_EQ(run.code, 10);
  EXPECT_EQ(run.out.rfind("Loading time (miliseconds): ", 0), 0u) << run.out;
  // The trace takes the start of the output here, so the status is searched for with a line end
  // before it to show that it begins its own line.
  EXPECT_NE(run.out.find("\ns SATISFIABLE\n"), std::string::npos) << run.out;
}

TEST_F(SatCommand, UnreadableInputAndBadUsage) {
  Outcome run = Sat(folder + "/missing.cnf");
  // Code 2 covers a file that cannot be opened and a wrong command line; a file that opens but is
  // malformed gives 1, as the next test checks.
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("cannot open"), std::string::npos);

  run = Run(Program(), "sat");
  EXPECT_EQ(run.code, 2);
  run = Run(Program(), "sat " + Quote(FixturePath("engines/sat/fixtures/three.cnf")) + " --trace x");
  EXPECT_EQ(run.code, 2);
}

// A malformed file is refused with exit 1 and "FILE:LINE: reason" after
// "cannot read FILE"; nothing is answered.
TEST_F(SatCommand, MalformedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* phrase;
  };
  const Case cases[] = {
      {"c no problem line\n1 2 0\n", 2, "expected the problem line (\"p cnf VARIABLES CLAUSES\")"},
      {"c nothing at all\n", 1, "no problem line"},
      {"p cnf 4000000000 1\n1 2 0\n", 1, "too many variables"},
      {"p cnf 3 2\n1 2 0\np cnf 3 2\n-1 0\n", 3, "a second problem line (the first is line 1)"},
      {"p cnf 3 2\n2 x 3 0\n1 0\n", 2, "expected an integer, found \"x\""},
      {"p cnf 3 1\n1 2.5 0\n", 2, "expected an integer, found \"2.5\""},
      {"p cnf 3 1\n1 99999999999 0\n", 2, "beyond the 32-bit range"},
      {"p cnf 3 1\n1 -2147483648 0\n", 2, "beyond the 32-bit range"},
      {"p cnf 2 1\n1 5 0\n", 2, "literal 5 names variable 5, beyond the 2 variables the problem line declares"},
      {"p cnf 2 1\n1\n-7 0\n", 3, "literal -7 names variable 7"},
      {"p cnf x 1\n", 1, "expected the number of variables, found \"x\""},
      {"p cnf 2\n", 1, "expected the number of clauses at the end of the problem line"},
      {"p cnf 2 1 7\n", 1, "unexpected \"7\" at the end of the problem line"},
      {"p dnf 2 1\n", 1, "expected the format \"cnf\", \"sat\" or \"satk\" after \"p\", found \"dnf\""},
      {"p satk 3 2\n-1 10 1 2 0\n1 2 3 0\n", 2, "three entries per term"},
      {"p satk 3 1\n-3 1 2 0\n", 2, "begins with k (at least 1) or the pseudo-boolean mark -1, found -3"},
      {"p satk 3 1\n-1 10\n4 3 1 0\n", 2, "names variable 4, outside 1..3"},
      {"p satk 3 1\n-1 10 1 -3 1 0\n", 2, "weight -3 and group 1"},
      {"p satk 3 1\n2 1 -4 0\n", 2, "literal -4 names variable 4"},
  };
  // The length is given because a NUL would end a C string early: 10 characters of header and 7 of
  // clause make 17. For the same reason this case cannot sit in the table, whose text is a const
  // char*.
  const std::string nul("p cnf 2 1\n1 2\0 0\n", 17);
  Outcome run = Sat(Write("nul.cnf", nul));
  EXPECT_EQ(run.code, 1);
  // The NUL does not separate tokens: it stays attached to the 2 and is shown as a question mark.
  EXPECT_NE(run.err.find(":2: expected an integer, found \"2?\""), std::string::npos) << run.err;
  for (const Case& c : cases) {
    const std::string path = Write("bad.cnf", c.text);
    Outcome run = Sat(path);
    EXPECT_EQ(run.code, 1) << c.text << run.out;
    EXPECT_EQ(run.out, "") << c.text;
    const std::string reason = path + ":" + std::to_string(c.line) + ": ";
    // The start of stderr must match exactly, file and line included, while the phrase may stand
    // anywhere after it.
    EXPECT_EQ(run.err.rfind("cannot read " + path + "\n" + reason, 0), 0u) << c.text << run.err;
    EXPECT_NE(run.err.find(c.phrase), std::string::npos) << c.text << run.err;
  }
}

// The three shapes that gave wrong SATISFIABLE answers, and the tolerances
// that stay.
TEST_F(SatCommand, EmptyClauseLastClauseWithoutZeroAndClauseCounts) {
  struct Case {
    const char* text;
    int code;
    const char* warning;  // a phrase of stderr, or "" for none
  };
  // The expected codes depend on the detail under test. In "1 2 0, -1 0, -2" the first two clauses
  // are satisfied by x2 alone, so 20 appears only if the unterminated -2 is counted. In the
  // trailer case the 0 after % must not be read as an empty clause, or 10 would become 20.
  const Case cases[] = {
      // an empty clause: a 0 alone, first, in the middle or last
      {"p cnf 2 3\n0\n1 2 0\n-1 0\n", 20, ""},
      {"p cnf 2 3\n1 2 0\n0\n-1 0\n", 20, ""},
      {"p cnf 2 2\n1 2 0 0\n", 20, ""},
      {"p sat 2 2\n1 2 0\n0\n", 20, ""},
      // a last clause without its 0 still counts: x1 and not x1
      {"p cnf 1 2\n1 0\n-1", 20, ""},
      {"p cnf 2 3\n1 2 0\n-1 0\n-2", 20, ""},
      // a clause count other than the header's is a warning only
      {"p cnf 2 5\n1 2 0\n", 10, ":1: warning: the problem line announces 5 clauses, the file has 1"},
      {"p cnf 2 1\n1 2 0\n-1 0\n", 10, "announces 1 clauses, the file has 2"},
      // CRLF, tabs, commas, a missing final line end, SATLIB's trailer
      {"p cnf 2 2\r\n1\t-2 0\r\n2,0", 10, ""},
      {"c x\np cnf 2 1\n 1 2 0\n%\n0\n", 10, ""},
      // satk: a lone 0 states nothing, and its count is not checked
      {"p satk 2 9\n0 0\n1 1 0\n", 10, ""},
  };
  for (const Case& c : cases) {
    Outcome run = Sat(Write("shape.cnf", c.text));
    EXPECT_EQ(run.code, c.code) << c.text << run.out << run.err;
    // Without an expected warning stderr has to be empty, so an unexpected warning fails the case
    // too.
    if (*c.warning == 0)
      EXPECT_EQ(run.err, "") << c.text;
    else
      EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.text << run.err;
  }
}

TEST_F(SatCommand, AgreesWithMinisatOnRandom3Sat) {
  REQUIRE_TOOL("minisat", "minisat");
  // A fixed seed makes a failing formula come back on the next run with the same standard library.
  std::mt19937 random(4260);
  int agreed = 0, unknown = 0, satisfiable = 0;
#if defined(__SANITIZE_ADDRESS__)
  const int formulas = 40;  // a sanitized process starts slowly; the normal build checks 200
#else
  const int formulas = 200;
#endif
  for (int round = 0; round < formulas; round++) {
    int n = std::uniform_int_distribution<int>(20, 50)(random);
    // About 4.26 clauses per variable is where random 3-SAT turns from mostly satisfiable to
    // mostly unsatisfiable, so both answers occur. Rounded, 20 variables give 85 clauses and 50
    // give 213.
    int m = static_cast<int>(n * 4.26 + 0.5);
    Clauses clauses;
    std::vector<int> vars(n);
    for (int v = 0; v < n; v++) vars[v] = v + 1;
    for (int i = 0; i < m; i++) {
      // Taking the first three of a shuffled list gives three different variables, so no clause
      // repeats a literal or holds both signs of one.
      std::shuffle(vars.begin(), vars.end(), random);
      std::vector<int> clause;
      for (int k = 0; k < 3; k++) clause.push_back(std::uniform_int_distribution<int>(0, 1)(random) ? vars[k] : -vars[k]);
      clauses.push_back(clause);
    }
    std::string path = Write("random.cnf", Dimacs(n, clauses));
    Outcome ours = Sat(path);
    Outcome theirs = Run("minisat", "-verb=0 " + Quote(path));
    // minisat is the reference here, so a round in which it gives no verdict stops the test.
    ASSERT_TRUE(theirs.code == 10 || theirs.code == 20) << theirs.out << theirs.err;
    // Stopping at the limit is no contradiction; the lower bound on agreed below keeps such rounds
    // few.
    if (ours.code == 0) {
      unknown++;
      continue;
    }
    ASSERT_EQ(ours.code, theirs.code) << Dimacs(n, clauses);
    if (ours.code == 10) {
      // Equal exit codes do not show that the printed assignment is right, so our model is checked
      // against the clauses directly.
      ASSERT_TRUE(Satisfies(ModelOf(ours.out, n), clauses)) << Dimacs(n, clauses);
      satisfiable++;
    }
    agreed++;
  }
  // With 200 formulas, at least 180 must be decided and the satisfiable ones must lie strictly
  // between 40 and 160; a one-sided sample would test just one of the two answers.
  EXPECT_GE(agreed, formulas * 9 / 10);
  EXPECT_GT(satisfiable, formulas / 5);
  EXPECT_LT(satisfiable, formulas * 4 / 5);
  RecordProperty("unknown", unknown);
}

namespace {
// A CNF text mutated as files get broken: lines deleted, duplicated or
// cut, literals flipped, lone zeros inserted, the text truncated.
std::string MutateCnf(const std::string& text, std::mt19937& random) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  // Draws from 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the largest
  // size_t.
  auto below = [&random](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const std::size_t pick = below(lines.size());
  switch (below(6)) {
    case 0: lines.erase(lines.begin() + pick); break;
    case 1: lines.insert(lines.begin() + pick, lines[pick]); break;
    // The + 1 lets the cut fall anywhere from an empty line to the unchanged one.
    case 2: lines[pick] = lines[pick].substr(0, below(lines[pick].size() + 1)); break;
    case 3: {  // a literal's sign flipped
      std::istringstream items(lines[pick]);
      std::vector<std::string> tokens;
      std::string token;
      while (items >> token) tokens.push_back(token);
      // Header and comment lines stay as they are; this round then changes nothing.
      if (tokens.empty() || tokens[0] == "p" || tokens[0] == "c") break;
      std::string& t = tokens[below(tokens.size())];
      // "3" becomes "-3" and "-3" becomes "3"; a 0 is left alone because it ends the clause.
      if (t != "0") t = t[0] == '-' ? t.substr(1) : "-" + t;
      lines[pick].clear();
      for (const std::string& t2 : tokens) lines[pick] += t2 + " ";
      break;
    }
    // Between two finished clauses the lone 0 reads as an empty clause; inside an unfinished one
    // it ends it early.
    case 4: lines.insert(lines.begin() + pick, "0"); break;
    default: {
      std::string all;
      for (const std::string& l : lines) all += l + "\n";
      // Returns at once, because joining the lines below would put back a final line end. This is
      // how texts arise that stop in the middle of a line or a number.
      return all.substr(0, below(all.size() + 1));
    }
  }
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// minisat reads a last clause only with its 0: the same formula, said so.
std::string ForMinisat(const std::string& text) {
  // For "p cnf 1 2\n1 0\n-1" the last token is "-1" on a line starting with '-', so " 0" is
  // appended and minisat sees the clause.
  std::size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return text;
  std::size_t start = text.find_last_of(" \t\r\n", end);
  start = start == std::string::npos ? 0 : start + 1;
  std::size_t lineStart = text.rfind('\n', end);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  const std::string last = text.substr(start, end - start + 1);
  const char first = text[text.find_first_not_of(" \t", lineStart)];
  // The text stays unchanged if the last clause is already closed, if the last line is a comment
  // or header, or if the last token is not made of digits and signs; a 0 there would alter the
  // formula or the header.
  if (last != "0" && first != 'c' && first != 'p' && last.find_first_not_of("-0123456789") == std::string::npos)
    return text + " 0\n";
  return text;
}
}  // namespace

TEST_F(SatCommand, MutatedFilesNeverGetAnAnswerMinisatContradicts) {
  REQUIRE_TOOL("minisat", "minisat");
  std::mt19937 random(1212);
#if defined(__SANITIZE_ADDRESS__)
  const int files = 60;  // a sanitized process starts slowly; the normal build checks 300
#else
  const int files = 300;
#endif
  int compared = 0, refused = 0, unknown = 0, unsatisfiable = 0;
  for (int round = 0; round < files; round++) {
    // A random 3-SAT formula near the threshold, or one of the fixtures.
    std::string text;
    // Every fifth round takes a fixture: round 4 is even and reads three.cnf, round 9 is odd and
    // reads unsat.cnf, and so on in turn.
    if (round % 5 == 4) {
      const char* fixtures[] = {"three.cnf", "unsat.cnf"};
      text = ReadAll(FixturePath(std::string("engines/sat/fixtures/") + fixtures[round % 2]));
    } else {
      int n = std::uniform_int_distribution<int>(8, 30)(random);
      int m = static_cast<int>(n * 4.26 + 0.5);
      Clauses clauses;
      for (int i = 0; i < m; i++) {
        std::vector<int> clause;
        for (int k = 0; k < 3; k++) {
          // Variables are drawn independently here, so a clause may repeat a literal or hold both
          // signs of a variable.
          int v = std::uniform_int_distribution<int>(1, n)(random);
          clause.push_back(std::uniform_int_distribution<int>(0, 1)(random) ? v : -v);
        }
        clauses.push_back(clause);
      }
      text = Dimacs(n, clauses);
    }
    // One to three mutations are stacked, each working on the result of the one before.
    for (int k = std::uniform_int_distribution<int>(1, 3)(random); k > 0; k--) text = MutateCnf(text, random);
    // Our program reads the mutant untouched; the copy for minisat differs at most by the closing
    // 0.
    const std::string path = Write("mutant.cnf", text), theirs = Write("minisat.cnf", ForMinisat(text));
    Outcome ours = Sat(path);
    if (ours.code == 1) {
      refused++;
      EXPECT_EQ(ours.err.rfind("cannot read " + path + "\n" + path + ":", 0), 0u) << ours.err;
      continue;
    }
    if (ours.code == 0) {
      unknown++;
      continue;
    }
    // Refusals and unknowns have left the loop by now, so another exit code, such as that of a
    // crash, fails here.
    ASSERT_TRUE(ours.code == 10 || ours.code == 20) << text << ours.out << ours.err;
    Outcome reference = Run("minisat", "-verb=0 " + Quote(theirs));
    if (reference.code != 10 && reference.code != 20) continue;  // minisat refused what we read
    ASSERT_EQ(ours.code, reference.code) << text << "\nminisat read:\n" << ForMinisat(text);
    unsatisfiable += ours.code == 20;
    compared++;
  }
  // Rounds that end in a refusal or unknown compare nothing, so a third of the files must get
  // through: 100 of 300. The next two checks make sure that refusals and unsatisfiable answers
  // both occurred.
  EXPECT_GE(compared, files / 3);
  EXPECT_GT(refused, 0);
  EXPECT_GT(unsatisfiable, 0);
  RecordProperty("compared", compared);
  RecordProperty("refused", refused);
  RecordProperty("unknown", unknown);
}
