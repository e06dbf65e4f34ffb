// The engine's own bound test (TestType 0: one bound evaluated again and
// again for at least 100 ms) on j301_1: the rate it reports, in executions
// per second, as a counter.  Its target is more than 10 per second; below
// that the run ends in error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "rcpsp/CRCPSP.h"

namespace {

void BoundTestRate(benchmark::State& state) {
  const std::string path = std::string(ORVANEL_SHARED_DATA) + "/psplib-sm/j30/j301_1.sm";
  CRCPSP e;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) {
    state.SkipWithError("no public data");
    return;
  }
  e.SetParameter(0, 0);
  const bool loaded = e.Load(f);
  std::fclose(f);
  if (!loaded) {
    state.SkipWithError("j301_1.sm does not load");
    return;
  }
  e.SetParameter(2, 0);  // TestType: the bound test
  e.SetParameter(3, 1);  // one simulation asked for
  e.SetParameter(4, 1);  // bound 1: the sink's earliest start
  int rate = 0;
  for (auto _ : state) {
    e.Run();
    rate = e.Indicator(4);
  }
  state.counters["executions/s"] = rate;
  if (rate <= 10) state.SkipWithError("the bound test runs 10 executions per second or fewer");
}

}  // namespace

BENCHMARK(BoundTestRate)->Unit(benchmark::kMillisecond)->Iterations(3);
