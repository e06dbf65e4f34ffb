// The project engine on the PSPLIB j120 set: loading with preparation
// (windows, bounds, parallel and incompatible sets) and every indicator of
// the dataset reset, against the time to just read the same files.
// Goal: within 3 times the reading.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Ratio.h"
#include "rcpsp/CRCPSP.h"

namespace {
const std::vector<std::string>& J120Files() {
  static std::vector<std::string> files = [] {
    std::vector<std::string> found;
    const std::string folder = std::string(ORVANEL_SHARED_DATA) + "/psplib-sm/j120";
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".sm") == 0) found.push_back(folder + "/" + name);
      }
      closedir(dir);
    }
    std::sort(found.begin(), found.end());
    return found;
  }();
  return files;
}

bool HaveFiles(benchmark::State& state) {
  if (!J120Files().empty()) return true;
  state.SkipWithError("no j120 files in the shared data folder");
  return false;
}

// Reading every file whole with the same buffered file functions.
void RcpspReadFiles(benchmark::State& state) {
  if (!HaveFiles(state)) return;
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    long long bytes = 0;
    for (const std::string& path : J120Files()) {
      FILE* f = std::fopen(path.c_str(), "r");
      if (f == nullptr) continue;
      std::size_t n;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) bytes += static_cast<long long>(n);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(J120Files().size());
}

// Load (read and Prepare) only.
void RcpspLoad(benchmark::State& state) {
  if (!HaveFiles(state)) return;
  CRCPSP engine;
  engine.SetParameter(0, 0);
  for (auto _ : state) {
    long long sum = 0;
    for (const std::string& path : J120Files()) {
      FILE* f = std::fopen(path.c_str(), "r");
      if (f == nullptr) continue;
      engine.Load(f);
      std::fclose(f);
      sum += engine.criticalPathLength + engine.capacityLowerBound;
    }
    benchmark::DoNotOptimize(sum);
  }
}

// Load, then every indicator the dataset reset computes.
void RcpspLoadIndicators(benchmark::State& state) {
  if (!HaveFiles(state)) return;
  CRCPSP engine;
  engine.SetParameter(0, 0);
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& path : J120Files()) {
      FILE* f = std::fopen(path.c_str(), "r");
      if (f == nullptr) continue;
      engine.Load(f);
      std::fclose(f);
      engine.OrderStrength();
      engine.NetworkIndicators();
      sum += engine.networkIndicators[0] + engine.networkIndicators[6] + engine.AverageModes();
      for (bool renewable : {true, false})
        sum += engine.ResourceFactor(renewable) + engine.ResourceUse(renewable) + engine.ResourceStrength(renewable) +
               engine.ResourceConstrainedness(renewable);
    }
    benchmark::DoNotOptimize(sum);
  }
}
}  // namespace

BENCHMARK(RcpspReadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(RcpspLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(RcpspLoadIndicators)->Unit(benchmark::kMillisecond);

static bool rcpspRatios =
    RegisterRatio("RcpspLoad", "RcpspReadFiles") && RegisterRatio("RcpspLoadIndicators", "RcpspReadFiles");
