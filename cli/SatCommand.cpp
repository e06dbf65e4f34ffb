// orvanel sat FILE [--trace N]: solves a satisfiability problem given as a
// DIMACS CNF file ("p cnf V M") or in the engine's own "p sat" / "p satk"
// texts, and answers in the SAT competition form:
//   s SATISFIABLE    + "v ..." lines naming every variable 1..V, ending in 0
//   s UNSATISFIABLE
//   s UNKNOWN        the search stopped at its backtrack limit and the local
//                    search did not repair it
// Exit codes 10, 20 and 0 for the three answers; 1 when the file is
// malformed ("FILE:LINE: reason" on stderr: see TVANTIK::ReadChecked; a
// literal beyond the declared variables is one of them, the count is not
// extended); 2 when the file cannot be opened or the usage is wrong.  A
// clause count other than the problem line's is a warning on stderr.  The
// model printed is checked against every constraint of the file as read,
// so a model that fails the check is never printed.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "sat/TVANTIK.h"

namespace {

const int kExitSatisfiable = 10;
const int kExitUnsatisfiable = 20;

void PrintModel(const TVANTIK& engine) {
  const TLong V = engine.Variables();
  std::string line = "v";
  for (TLong v = 1; v <= V; v++) {
    std::string literal = std::to_string(engine.IsTrue(v) ? v : -v);
    if (line.size() + 1 + literal.size() > 78) {
      std::printf("%s\n", line.c_str());
      line = "v";
    }
    line += " " + literal;
  }
  if (line.size() + 2 > 78) {
    std::printf("%s\n", line.c_str());
    line = "v";
  }
  std::printf("%s 0\n", line.c_str());
}

int Solve(const std::string& path, int trace) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return kExitUsage;
  }
  TVANTIK engine;
  TSetOfSetsSAT original;
  engine.SetTraceLevel(trace);
  engine.acceptCnf = true;
  engine.checkedReading = true;
  engine.SetSourceName(path);
  engine.originalConstraints = &original;
  bool loaded = engine.Load(file);
  std::fclose(file);
  for (const std::string& warning : engine.loadWarnings) std::fprintf(stderr, "%s\n", warning.c_str());
  if (!loaded) {
    std::fprintf(stderr, "cannot read %s\n%s\n", path.c_str(), engine.LoadError().c_str());
    return kExitFailed;
  }
  int result = engine.Run();
  std::fflush(stdout);
  if (trace > 0) std::printf("\n");
  if (result == 1) {
    engine.ModelComplete();
    int failed = 0;
    for (int i = 0; i < original.Count(); i++) {
      const TVector<TLong>* c = original.Get(i);
      if (c != nullptr && !engine.Satisfies(*c)) failed++;
    }
    if (failed == 0) {
      std::printf("s SATISFIABLE\n");
      PrintModel(engine);
      return kExitSatisfiable;
    }
    std::printf("c the assignment found leaves %d constraints false\n", failed);
  } else if (result < 0) {
    std::printf("s UNSATISFIABLE\n");
    return kExitUnsatisfiable;
  }
  std::printf("s UNKNOWN\n");
  return kExitDone;
}

}  // namespace

void AddSatCommand(CLI::App& app, TCommandList& commands) {
  struct TSatOptions {
    std::string input;
    int trace = 0;
  };
  auto o = std::make_shared<TSatOptions>();
  auto* command = app.add_subcommand("sat", "Solve a satisfiability problem (DIMACS CNF, \"p sat\" or \"p satk\")");
  command->add_option("FILE", o->input, "Problem file")->required();
  command->add_option("--trace", o->trace, "Trace level of the engine (0 none ... 4 conflicts explained)")
      ->check(CLI::Range(0, 10));
  commands.Add(command, [o] { return Solve(o->input, o->trace); });
}
