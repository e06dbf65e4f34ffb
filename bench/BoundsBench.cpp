// The root lower bound per PSPLIB j60 instance: the cascade of types 6, 7
// and 9 on every instance in turn (its bound data, kept by the instance
// between calls, built beforehand), and loading an instance followed by
// its first type-9 root bound (what orvanel info --bound-type 9 does),
// against the time to load the same instance (read, prepare).  The ratios
// read as "x times the load".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "bounds/CascadeStatistics.h"
#include "rcpsp/CRCPSP.h"

namespace {
const std::string kFolder = std::string(ORVANEL_SHARED_DATA) + "/psplib-sm/j60/";

// The j60 file names; empty without the public data.
const std::vector<std::string>& Files() {
  static std::vector<std::string> files;
  if (!files.empty()) return files;
  for (int parameter = 1; parameter <= 48; parameter++)
    for (int instance = 1; instance <= 10; instance++) {
      const std::string path = kFolder + "j60" + std::to_string(parameter) + "_" + std::to_string(instance) + ".sm";
      if (FILE* f = std::fopen(path.c_str(), "r")) {
        std::fclose(f);
        files.push_back(path);
      }
    }
  return files;
}

bool LoadInto(CRCPSP& engine, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  engine.SetParameter(0, 0);
  const bool loaded = engine.Load(f);
  std::fclose(f);
  return loaded;
}

// Every j60 instance loaded once, for the bound benchmarks.
std::vector<std::unique_ptr<CRCPSP>>& Loaded() {
  static std::vector<std::unique_ptr<CRCPSP>> engines;
  if (!engines.empty()) return engines;
  for (const std::string& path : Files()) {
    std::unique_ptr<CRCPSP> engine(new CRCPSP);
    if (!LoadInto(*engine, path)) continue;
    engine->R3(engine->earliestStarts, engine->latestStarts, 4);  // builds the kept bound data
    engines.push_back(std::move(engine));
  }
  return engines;
}

void LoadJ60(benchmark::State& state) {
  const std::vector<std::string>& files = Files();
  if (files.empty()) {
    state.SkipWithError("no public data");
    return;
  }
  CRCPSP engine;
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadInto(engine, files[next]));
    next = (next + 1) % files.size();
  }
}

void LoadAndRootBoundJ60(benchmark::State& state) {
  const std::vector<std::string>& files = Files();
  if (files.empty()) {
    state.SkipWithError("no public data");
    return;
  }
  CRCPSP engine;
  std::size_t next = 0;
  long long sum = 0;
  for (auto _ : state) {
    if (LoadInto(engine, files[next])) sum += engine.RootBound(9);
    next = (next + 1) % files.size();
  }
  benchmark::DoNotOptimize(sum);
}

void RootBound(benchmark::State& state, int type) {
  std::vector<std::unique_ptr<CRCPSP>>& engines = Loaded();
  if (engines.empty()) {
    state.SkipWithError("no public data");
    return;
  }
  std::size_t next = 0;
  long long sum = 0;
  for (auto _ : state) {
    CRCPSP& engine = *engines[next];
    // As on a freshly loaded instance: every step has its credit.
    engine.cascadeStatistics.Seed();
    sum += engine.RootBound(type);
    next = (next + 1) % engines.size();
  }
  benchmark::DoNotOptimize(sum);
}

void RootBoundType6(benchmark::State& state) { RootBound(state, 6); }
void RootBoundType7(benchmark::State& state) { RootBound(state, 7); }
void RootBoundType9(benchmark::State& state) { RootBound(state, 9); }
}  // namespace

BENCHMARK(LoadJ60)->Unit(benchmark::kMicrosecond);
BENCHMARK(RootBoundType6)->Unit(benchmark::kMicrosecond);
BENCHMARK(RootBoundType7)->Unit(benchmark::kMicrosecond);
// Each of the 480 instances once.
BENCHMARK(RootBoundType9)->Unit(benchmark::kMicrosecond)->Iterations(480);
BENCHMARK(LoadAndRootBoundJ60)->Unit(benchmark::kMicrosecond)->Iterations(480);

static bool ratios = RegisterRatio("RootBoundType6", "LoadJ60") && RegisterRatio("RootBoundType7", "LoadJ60") &&
                     RegisterRatio("RootBoundType9/iterations:480", "LoadJ60") &&
                     RegisterRatio("LoadAndRootBoundJ60/iterations:480", "LoadJ60");
