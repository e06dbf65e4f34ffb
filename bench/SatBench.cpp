// The satisfiability engine: solve time of random 3-SAT at 50 and 75
// variables (ratio ~4.26) against minisat on the same files, and the
// throughput of root assignments as the solution verification makes them
// (one literal per activity of a 300-activity model), against reading the
// model alone.  Counters and the ratio list report the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Ratio.h"
#include "sat/TVANTIK.h"

namespace {
const int kFiles = 20;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// kFiles random 3-SAT files over n variables, the same for every run.
const std::vector<std::string>& RandomFiles(int n) {
  static std::vector<std::string> files[2];
  std::vector<std::string>& list = files[n == 50 ? 0 : 1];
  if (!list.empty()) return list;
  char pattern[] = "/tmp/orvanel-bench-sat-XXXXXX";
  std::string folder = mkdtemp(pattern);
  std::mt19937 random(1000 + n);
  int m = static_cast<int>(n * 4.26 + 0.5);
  for (int f = 0; f < kFiles; f++) {
    std::string path = folder + "/r" + std::to_string(n) + "-" + std::to_string(f) + ".cnf";
    FILE* file = std::fopen(path.c_str(), "w");
    std::fprintf(file, "p cnf %d %d\n", n, m);
    std::vector<int> vars(n);
    for (int v = 0; v < n; v++) vars[v] = v + 1;
    for (int i = 0; i < m; i++) {
      std::shuffle(vars.begin(), vars.end(), random);
      for (int k = 0; k < 3; k++) std::fprintf(file, "%d ", random() % 2 ? vars[k] : -vars[k]);
      std::fputs("0\n", file);
    }
    std::fclose(file);
    list.push_back(path);
  }
  return list;
}

bool HaveMinisat() {
  static int have = std::system("command -v minisat >/dev/null 2>&1") == 0 ? 1 : 0;
  return have == 1;
}

// The orvanel tool beside this program in the build tree, if there is one.
std::string OrvanelBinary() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string path(self);
  path = path.substr(0, path.rfind('/'));
  path = path.substr(0, path.rfind('/')) + "/cli/orvanel";
  return access(path.c_str(), X_OK) == 0 ? path : "";
}

void ReadRandomFiles(benchmark::State& state) {
  const auto& files = RandomFiles(static_cast<int>(state.range(0)));
  char buffer[1 << 16];
  size_t total = 0;
  for (auto _ : state) {
    for (const std::string& path : files) {
      FILE* f = std::fopen(path.c_str(), "r");
      size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) total += got;
      std::fclose(f);
    }
  }
  benchmark::DoNotOptimize(total);
}

// Load and Run of the engine in this process, per set of kFiles files.
void SatSolve(benchmark::State& state) {
  const auto& files = RandomFiles(static_cast<int>(state.range(0)));
  int satisfiable = 0, unsatisfiable = 0, unknown = 0;
  for (auto _ : state) {
    satisfiable = unsatisfiable = unknown = 0;
    for (const std::string& path : files) {
      TVANTIK engine;
      engine.acceptCnf = true;
      FILE* f = std::fopen(path.c_str(), "r");
      engine.Load(f);
      std::fclose(f);
      int result = engine.Run();
      (result > 0 ? satisfiable : result < 0 ? unsatisfiable : unknown)++;
    }
  }
  state.counters["sat"] = satisfiable;
  state.counters["unsat"] = unsatisfiable;
  state.counters["unknown"] = unknown;
}

// One process per file: "orvanel sat" or minisat.
void SolveByProcess(benchmark::State& state, const std::string& program) {
  const auto& files = RandomFiles(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& path : files) {
      int status = std::system((program + " " + Quote(path) + " >/dev/null 2>&1").c_str());
      benchmark::DoNotOptimize(status);
    }
}

void OrvanelSatProcess(benchmark::State& state) {
  std::string binary = OrvanelBinary();
  if (binary.empty()) {
    state.SkipWithError("orvanel binary not found beside the benchmarks");
    return;
  }
  SolveByProcess(state, Quote(binary) + " sat");
}

void MinisatProcess(benchmark::State& state) {
  if (!HaveMinisat()) {
    state.SkipWithError("minisat is not installed");
    return;
  }
  SolveByProcess(state, "minisat -verb=0");
}

// minisat's time on the files less its time on as many trivial files: the
// solving without the process start, to set against SatSolve.
void MinisatSolveOnly(benchmark::State& state) {
  if (!HaveMinisat()) {
    state.SkipWithError("minisat is not installed");
    return;
  }
  const auto& files = RandomFiles(static_cast<int>(state.range(0)));
  std::string trivial = files[0] + ".trivial.cnf";
  FILE* f = std::fopen(trivial.c_str(), "w");
  std::fputs("p cnf 1 1\n1 0\n", f);
  std::fclose(f);
  auto runAll = [&](bool real) {
    auto start = std::chrono::steady_clock::now();
    for (const std::string& path : files) {
      int status = std::system(("minisat -verb=0 " + Quote(real ? path : trivial) + " >/dev/null 2>&1").c_str());
      benchmark::DoNotOptimize(status);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    double spent = runAll(true) - runAll(false);
    state.SetIterationTime(spent > 1e-6 ? spent : 1e-6);
  }
}

// A satisfiability part the way a 300-activity project model has one:
// variables 1..302 (activity a is variable a + 1, dummies always
// realized), 100 groups of three alternative activities with exactly one
// realized, implications and wider clauses between activities, and budgets
// over some groups.  The model realizes the first alternative of each
// group; the realization string assigns exactly that.
struct ProjectModel {
  std::string text;
  std::vector<TLong> literals;
};

const ProjectModel& Model300() {
  static ProjectModel model;
  if (!model.text.empty()) return model;
  const int activities = 302;
  std::mt19937 random(300);
  std::vector<bool> realized(activities + 1, false);
  realized[1] = realized[activities] = true;
  std::string body;
  int count = 0;
  auto add = [&](const std::vector<int>& entries) {
    for (int e : entries) body += std::to_string(e) + " ";
    body += "0\n";
    count++;
  };
  add({1, 1});
  add({1, activities});
  for (int g = 0; g < 100; g++) {
    int a = 2 + 3 * g, b = a + 1, c = a + 2;
    realized[a] = true;
    add({1, a, b, c});
    add({2, -a, -b, -c});
  }
  auto value = [&](int l) { return l > 0 ? realized[l] : !realized[-l]; };
  for (int i = 0; i < 600; i++) {
    int length = 2 + static_cast<int>(random() % 2);
    std::vector<int> clause{1};
    bool holds = false;
    for (int k = 0; k < length; k++) {
      int v = 2 + static_cast<int>(random() % 300);
      int l = random() % 2 ? v : -v;
      clause.push_back(l);
      holds = holds || value(l);
    }
    if (!holds) clause[1] = -clause[1];  // now it holds in the model
    add(clause);
  }
  for (int budget = 0; budget < 20; budget++) {
    std::vector<int> us, ws, gs;
    int taken = 0;
    for (int k = 0; k < 10; k++) {
      int g = static_cast<int>(random() % 100);
      bool seen = false;
      for (int x : gs) seen = seen || x == g + 1;
      if (seen) continue;
      for (int t = 0; t < 3; t++) {
        int w = 1 + static_cast<int>(random() % 9);
        us.push_back(2 + 3 * g + t);
        ws.push_back(w);
        gs.push_back(g + 1);
        if (t == 0) taken += w;
      }
    }
    std::vector<int> pb{-1, taken + static_cast<int>(random() % 5)};
    pb.insert(pb.end(), us.begin(), us.end());
    pb.insert(pb.end(), ws.begin(), ws.end());
    pb.insert(pb.end(), gs.begin(), gs.end());
    add(pb);
  }
  model.text = "c a 300-activity model\np satk " + std::to_string(activities) + " " + std::to_string(count) + "\n" + body;
  for (int a = 0; a < activities; a++) model.literals.push_back(realized[a + 1] ? a + 1 : -(a + 1));
  return model;
}

void SatReadModel(benchmark::State& state) {
  const ProjectModel& model = Model300();
  std::vector<char> text;
  for (auto _ : state) {
    TVANTIK engine;
    text.assign(model.text.begin(), model.text.end());
    text.push_back(0);
    engine.Parse(text.data(), false);
    benchmark::DoNotOptimize(engine.constraints.Count());
  }
}

void SatReadModelAndAssign(benchmark::State& state) {
  const ProjectModel& model = Model300();
  std::vector<char> text;
  bool contradiction = false;
  for (auto _ : state) {
    TVANTIK engine;
    text.assign(model.text.begin(), model.text.end());
    text.push_back(0);
    engine.Parse(text.data(), false);
    for (TLong literal : model.literals) {
      engine.Assign(literal, -1);
      if (engine.contradiction) break;
    }
    contradiction = contradiction || engine.contradiction;
  }
  if (contradiction) state.SkipWithError("the model's own realization was refused");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(model.literals.size()));
}
}  // namespace

BENCHMARK(ReadRandomFiles)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SatSolve)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OrvanelSatProcess)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MinisatProcess)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MinisatSolveOnly)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SatReadModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(SatReadModelAndAssign)->Unit(benchmark::kMicrosecond);

static bool satRatios = RegisterRatio("SatSolve/50/real_time", "ReadRandomFiles/50/real_time") &&
                        RegisterRatio("SatSolve/50/real_time", "MinisatSolveOnly/50/manual_time") &&
                        RegisterRatio("SatSolve/75/real_time", "MinisatSolveOnly/75/manual_time") &&
                        RegisterRatio("OrvanelSatProcess/50/real_time", "MinisatProcess/50/real_time") &&
                        RegisterRatio("OrvanelSatProcess/75/real_time", "MinisatProcess/75/real_time") &&
                        RegisterRatio("SatReadModelAndAssign", "SatReadModel");
