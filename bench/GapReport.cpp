// The mean gap of the type-9 root bound (and of the critical path /
// capacity bound) to the optimum on j30, j60 and j120.  Instances whose
// optimum is open count against the best known makespan (the upper end of
// their range) in the "all" figure only.  A report, run only when asked:
//   ORVANEL_BENCH_REPORTS=1 orvanel_bench --benchmark_filter=GapReport
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TestPaths.h"
#include "rcpsp/CRCPSP.h"

namespace {

bool LoadSm(CRCPSP& e, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  e.SetParameter(0, 0);
  const bool loaded = e.Load(f);
  std::fclose(f);
  return loaded;
}

void Report(const std::string& set) {
  std::ifstream in(SharedDataPath("psplib-sm/" + set + "-optimum.csv"));
  std::string line;
  double knownGap = 0, knownTrivial = 0, allGap = 0;
  int known = 0, all = 0, reached = 0;
  while (std::getline(in, line)) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || line.compare(0, 7, "problem") == 0) continue;
    const std::string name = line.substr(0, comma), value = line.substr(comma + 1);
    const std::size_t range = value.find("..");
    const int best = std::stoi(range == std::string::npos ? value : value.substr(range + 2));
    CRCPSP e;
    if (!LoadSm(e, SharedDataPath("psplib-sm/" + set + "/" + name)) || best <= 0) continue;
    const int trivial = std::max(e.criticalPathLength, e.capacityLowerBound);
    const int bound = e.RootBound(9);
    allGap += static_cast<double>(best - bound) / best;
    all++;
    if (range != std::string::npos) continue;
    knownGap += static_cast<double>(best - bound) / best;
    knownTrivial += static_cast<double>(best - trivial) / best;
    known++;
    if (bound == best) reached++;
  }
  if (known == 0) return;
  std::printf("%s: type-9 root bound %.2f%% below the optimum on %d instances with a known optimum (%d reached; "
              "critical path or capacity bound %.2f%%); %.2f%% below the best known makespan on all %d\n",
              set.c_str(), 100 * knownGap / known, known, reached, 100 * knownTrivial / known, 100 * allGap / all,
              all);
  std::fflush(stdout);
}

void GapReport(benchmark::State& state) {
  if (!PathExists(SharedDataPath("psplib-sm"))) {
    state.SkipWithError("no public data");
    return;
  }
  for (auto _ : state)
    for (const char* set : {"j30", "j60", "j120"}) Report(set);
}

const bool registered =
    std::getenv("ORVANEL_BENCH_REPORTS") != nullptr &&
    benchmark::RegisterBenchmark("GapReport", GapReport)->Iterations(1)->Unit(benchmark::kSecond) != nullptr;

}  // namespace
