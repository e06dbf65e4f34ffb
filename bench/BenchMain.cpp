// The benchmark program's main: the console report, then the registered
// ratios of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Ratio.h"

namespace {
// A function-local static, because other bench files register their ratios while their own statics
// are initialized, in no fixed order and before main; the first call builds the list.
std::vector<std::pair<std::string, std::string>>& Pairs() {
  static std::vector<std::pair<std::string, std::string>> pairs;
  return pairs;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregate rows are left out. The stored value is seconds per iteration whatever display unit
    // a benchmark chose, so any two can be divided.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};
}  // namespace

bool RegisterRatio(const std::string& name, const std::string& baseline) {
  Pairs().push_back({name, baseline});
  return true;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool header = false;
  for (const auto& [name, baseline] : Pairs()) {
    auto a = reporter.seconds.find(name), b = reporter.seconds.find(baseline);
    // A benchmark that did not run, for instance because a filter excluded it, has no entry and
    // its pair is skipped. Names must match the reported ones exactly, suffixes such as
    // "/iterations:480" included.
    if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) continue;
    if (!header) std::printf("\nRatios measured in this run:\n");
    header = true;
    std::printf("  %s / %s = %.2f\n", name.c_str(), baseline.c_str(), a->second / b->second);
  }
  return 0;
}
