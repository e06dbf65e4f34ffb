// The figures of the budgeted bound (CRCPSP::BoundWithinBudget with the
// type-9 cascade at the root) on the public sets, as a table per set and
// budget: instances whose bound equals the best published lower bound,
// those above it (named), the mean gap to the published lower bound and to
// the best known upper bound, and the mean CPU time.  A bound above a
// published upper bound is a fault: the run names it and ends in error
// (the test command checks the same on a sample, BudgetedPublicDataTest).
// The 1 s sweep takes over an hour, so the report runs only when asked:
//   ORVANEL_BENCH_REPORTS=1 nice -n 19 orvanel_bench
//     --benchmark_filter=FiguresReport
// Environment (all optional):
//   ORVANEL_FIGURES_SETS     j30,j60,j120,patterson,mm (default: all;
//                            mm stands for the multi-mode j10 .. j20)
//   ORVANEL_FIGURES_BUDGETS  seconds, comma-separated (default 0,0.1,1)
//   ORVANEL_FIGURES_STRIDE   every k-th instance only (default 1)
//   ORVANEL_FIGURES_ROWS     a file that gets one line per instance and
//                            budget (set, file, budget, root, bound, lb,
//                            ub, ms, bound ms)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "PublishedBounds.h"
#include "bounds/CpuBudget.h"
#include "rcpsp/CRCPSP.h"

namespace {

std::vector<std::string> Split(const char* text, const std::string& fallback) {
  std::vector<std::string> out;
  std::stringstream in(text != nullptr && *text != '\0' ? std::string(text) : fallback);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

bool LoadFile(CRCPSP& e, const std::string& path, int format) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  e.SetParameter(0, format);
  const bool loaded = e.Load(f);
  std::fclose(f);
  return loaded;
}

struct TFigures {
  int instances = 0, withLower = 0, equal = 0, above = 0, withUpper = 0, aboveUpper = 0, optimal = 0;
  double gapLower = 0, gapUpper = 0, ms = 0, boundMs = 0;
  std::vector<std::string> aboveNames;
};

// The whole table; answers the bounds found above a published upper bound.
std::vector<std::string> BudgetedBoundTable() {
  std::vector<std::string> unsound;
  const std::vector<std::string> sets = Split(std::getenv("ORVANEL_FIGURES_SETS"), "j30,j60,j120,patterson,mm");
  const std::vector<std::string> budgets = Split(std::getenv("ORVANEL_FIGURES_BUDGETS"), "0,0.1,1");
  const char* strideText = std::getenv("ORVANEL_FIGURES_STRIDE");
  const int stride = strideText != nullptr && std::atoi(strideText) > 0 ? std::atoi(strideText) : 1;
  const char* rowsPath = std::getenv("ORVANEL_FIGURES_ROWS");
  FILE* rows = rowsPath != nullptr ? std::fopen(rowsPath, "a") : nullptr;

  std::printf("| set | budget | instances | with published LB | bound = LB | bound > LB | mean gap to LB | "
              "mean gap to best UB | optimal shown | mean time (ms) | mean time of the bound (ms) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const std::string& set : sets) {
    std::vector<boundstest::TPublished> instances;
    if (set == "mm") {
      for (const char* part : {"mm-j10", "mm-j12", "mm-j14", "mm-j16", "mm-j18", "mm-j20"})
        for (const boundstest::TPublished& p : boundstest::PublishedSet(part)) instances.push_back(p);
    } else {
      instances = boundstest::PublishedSet(set);
    }
    for (const std::string& budgetText : budgets) {
      const double seconds = std::atof(budgetText.c_str());
      TFigures f;
      for (std::size_t k = 0; k < instances.size(); k += stride) {
        const boundstest::TPublished& p = instances[k];
        CRCPSP e;
        if (!LoadFile(e, p.path, p.format)) continue;
        const long long before = TCpuBudget::NowNs();
        const TBudgetedBound result = e.BoundWithinBudget(9, seconds);
        const double ms = (TCpuBudget::NowNs() - before) / 1e6;
        f.instances++;
        f.ms += ms;
        f.boundMs += static_cast<double>(result.boundTimeMs);
        if (p.lower > 0) {
          f.withLower++;
          f.gapLower += 100.0 * (p.lower - result.bound) / p.lower;
          if (result.bound == p.lower) f.equal++;
          if (result.bound > p.lower) {
            f.above++;
            f.aboveNames.push_back(p.name + " (" + std::to_string(result.bound) + " > " + std::to_string(p.lower) + ")");
          }
        }
        if (p.upper > 0) {
          f.withUpper++;
          f.gapUpper += 100.0 * (p.upper - result.bound) / p.upper;
          if (result.bound > p.upper) {
            f.aboveUpper++;
            unsound.push_back(p.name + " budget " + budgetText + ": bound " + std::to_string(result.bound) +
                              " above the published upper bound " + std::to_string(p.upper));
          }
        }
        if (result.optimal) f.optimal++;
        if (rows != nullptr) {
          std::fprintf(rows, "%s %s %g %d %d %d %d %.3f %lld\n", set.c_str(), p.name.c_str(), seconds,
                       result.rootBound, result.bound, p.lower, p.upper, ms,
                       static_cast<long long>(result.boundTimeMs));
          std::fflush(rows);
        }
      }
      if (f.instances == 0) continue;
      std::string names;
      for (const std::string& n : f.aboveNames) names += (names.empty() ? " " : ", ") + n;
      std::printf("| %s | %g s | %d | %d | %d (%.1f%%) | %d%s | %.2f%% | %.2f%% | %d | %.1f | %.1f |\n", set.c_str(),
                  seconds, f.instances, f.withLower, f.equal, f.withLower > 0 ? 100.0 * f.equal / f.withLower : 0.0,
                  f.above, names.c_str(), f.withLower > 0 ? f.gapLower / f.withLower : 0.0,
                  f.withUpper > 0 ? f.gapUpper / f.withUpper : 0.0, f.optimal, f.ms / f.instances,
                  f.boundMs / f.instances);
      std::fflush(stdout);
    }
  }
  if (rows != nullptr) std::fclose(rows);
  for (const std::string& line : unsound) std::printf("UNSOUND: %s\n", line.c_str());
  return unsound;
}

void FiguresReport(benchmark::State& state) {
  if (!PathExists(SharedDataPath("psplib-sm"))) {
    state.SkipWithError("no public data");
    return;
  }
  for (auto _ : state) {
    const std::vector<std::string> unsound = BudgetedBoundTable();
    if (!unsound.empty()) state.SkipWithError("a bound above a published upper bound");
  }
}

const bool registered =
    std::getenv("ORVANEL_BENCH_REPORTS") != nullptr &&
    benchmark::RegisterBenchmark("FiguresReport", FiguresReport)->Iterations(1)->Unit(benchmark::kSecond) != nullptr;

}  // namespace
