// The budgeted bound (CRCPSP::BoundWithinBudget, type 9) per public set
// (j30, j60, j120, Patterson, multi-mode j10 .. j20) at the budgets 0
// (the root bound), 0.1 s and 1 s, on a sample of eight instances spread
// over each set, each bounded once per budget on a freshly loaded engine
// (the load is not timed).  The ratios read as "x times the root bound's
// time" on the same instances.  Counters: "raised", the share of the
// sample whose bound is above the root bound, and "gain", the mean rise
// over the root bound in percent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "Ratio.h"
#include "rcpsp/CRCPSP.h"

namespace {
const std::string kData = std::string(ORVANEL_SHARED_DATA) + "/";
const int kSample = 8;

struct TSet {
  const char* name;
  std::vector<std::string> folders;  // below the data folder
  const char* suffix;
  int format;  // load format
};

const std::vector<TSet>& Sets() {
  static const std::vector<TSet> sets = {
      {"J30", {"psplib-sm/j30"}, ".sm", 0},
      {"J60", {"psplib-sm/j60"}, ".sm", 0},
      {"J120", {"psplib-sm/j120"}, ".sm", 0},
      {"Patterson", {"patterson"}, ".rcp", 1},
      {"MultiMode",
       {"psplib-mm/j10", "psplib-mm/j12", "psplib-mm/j14", "psplib-mm/j16", "psplib-mm/j18", "psplib-mm/j20"},
       ".mm",
       0},
  };
  return sets;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// kSample files spread evenly over the set's files in name order; empty
// without the public data.
std::vector<std::string> Sample(const TSet& set) {
  std::vector<std::string> files;
  for (const std::string& folder : set.folders) {
    DIR* dir = opendir((kData + folder).c_str());
    if (dir == nullptr) continue;
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (EndsWith(name, set.suffix)) files.push_back(kData + folder + "/" + name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> sample;
  for (int k = 0; k < kSample && !files.empty(); k++)
    sample.push_back(files[static_cast<std::size_t>(k) * files.size() / kSample]);
  return sample;
}

bool LoadInto(CRCPSP& engine, const std::string& path, int format) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  engine.SetParameter(0, format);
  const bool loaded = engine.Load(f);
  std::fclose(f);
  return loaded;
}

void Bound(benchmark::State& state, const TSet& set, double seconds) {
  const std::vector<std::string> files = Sample(set);
  if (files.empty()) {
    state.SkipWithError("no public data");
    return;
  }
  std::size_t next = 0;
  int bounded = 0, raised = 0;
  double gain = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CRCPSP engine;
    const bool loaded = LoadInto(engine, files[next], set.format);
    next = (next + 1) % files.size();
    state.ResumeTiming();
    if (!loaded) continue;
    const TBudgetedBound result = engine.BoundWithinBudget(9, seconds);
    bounded++;
    if (result.bound > result.rootBound) raised++;
    if (result.rootBound > 0) gain += 100.0 * (result.bound - result.rootBound) / result.rootBound;
  }
  if (bounded > 0) {
    state.counters["raised"] = static_cast<double>(raised) / bounded;
    state.counters["gain"] = gain / bounded;
  }
}

std::string Name(const TSet& set, const char* budget) { return std::string("BudgetedBound") + set.name + "/" + budget; }

// Each budget's benchmark bounds every sampled instance once.
bool Register() {
  const char* budgets[] = {"0", "0.1", "1"};
  const std::string iterations = "/iterations:" + std::to_string(kSample);
  for (const TSet& set : Sets()) {
    for (const char* budget : budgets) {
      const double seconds = std::atof(budget);
      benchmark::RegisterBenchmark(Name(set, budget).c_str(),
                                   [&set, seconds](benchmark::State& state) { Bound(state, set, seconds); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(kSample);
    }
    RegisterRatio(Name(set, "0.1") + iterations, Name(set, "0") + iterations);
    RegisterRatio(Name(set, "1") + iterations, Name(set, "0") + iterations);
  }
  return true;
}
}  // namespace

static bool registered = Register();
