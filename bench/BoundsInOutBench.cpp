// Bounds in and out:
//  - the lower bounds of every PSPLIB j60 instance (orvanel bound: loading
//    and the type-9 root bound) with two threads against one; the ratio
//    BoundJ60Jobs1 / BoundJ60Jobs2 is the speed-up, goal at least 1.8 on
//    two free cores;
//  - the export of the complete 100,000-row dataset as JSON and as CSV
//    (read the file, write the text to a file), against reading the file
//    into a table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchDatasets.h"
#include "CSVTable.h"
#include "DatasetBounds.h"
#include "DatasetExport.h"
#include "InstanceFiles.h"
#include "Ratio.h"
#include "SafeFile.h"
#include "Session.h"

namespace {
// A dataset of the j60 files (empty without the public data).
const std::string& J60Dataset() {
  static std::string text;
  if (!text.empty()) return text;
  std::string rows;
  int id = 0;
  for (int p = 1; p <= 48; p++)
    for (int i = 1; i <= 10; i++) {
      const std::string path = std::string(ORVANEL_SHARED_DATA) + "/psplib-sm/j60/j60" + std::to_string(p) + "_" +
                               std::to_string(i) + ".sm";
      if (FILE* f = std::fopen(path.c_str(), "r")) {
        std::fclose(f);
        rows += std::to_string(++id) + ";" + path + ";0;0;0;0;0;0;0;0;0;0;0\n";
      }
    }
  if (id > 0) text = "Format;sm\nID;Ref1;Ref2;Ref3\n" + rows;
  return text;
}

void BoundJ60(benchmark::State& state, int jobs) {
  if (J60Dataset().empty()) return state.SkipWithError("no PSPLIB j60 data");
  const std::string path = TempFile();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(J60Dataset().c_str(), f);
  std::fclose(f);
  TSession session;
  TCSVTable table;
  LoadCSVPath(session, table, path, ";");
  TBoundOptions options;
  options.jobs = jobs;
  long long sum = 0;
  for (auto _ : state)
    for (const TInstanceBound& b : BoundDataset(session, path, table, options)) sum += b.value;
  benchmark::DoNotOptimize(sum);
  state.counters["instances"] = static_cast<double>(table.count - 2);
  ClearCSVTable(table);
  std::remove(path.c_str());
}
void BoundJ60Jobs1(benchmark::State& state) { BoundJ60(state, 1); }
void BoundJ60Jobs2(benchmark::State& state) { BoundJ60(state, 2); }

void Export100k(benchmark::State& state, bool json) {
  const std::string out = TempFile();
  std::size_t bytes = 0;
  TSession session;
  for (auto _ : state) {
    TCSVTable table;
    LoadCSVPath(session, table, CompleteDataset(), ";");
    WriteFileSafely(session, out, [&](FILE* file) {
      return (json ? ExportJson(table, "complete.csv", file) : ExportCsv(table, file)).written;
    });
  }
  if (FILE* f = std::fopen(out.c_str(), "r")) {
    std::fseek(f, 0, SEEK_END);
    bytes = static_cast<std::size_t>(std::ftell(f));
    std::fclose(f);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  std::remove(out.c_str());
}
void ExportJson100k(benchmark::State& state) { Export100k(state, true); }
void ExportCsv100k(benchmark::State& state) { Export100k(state, false); }

void ExportRead100kTable(benchmark::State& state) {
  TSession session;
  TCSVTable table;
  for (auto _ : state) LoadCSVPath(session, table, CompleteDataset(), ";");
  state.counters["rows"] = table.count;
}
}  // namespace

BENCHMARK(BoundJ60Jobs1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BoundJ60Jobs2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ExportRead100kTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ExportJson100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ExportCsv100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static bool ratios = RegisterRatio("BoundJ60Jobs1/iterations:3/real_time", "BoundJ60Jobs2/iterations:3/real_time") &&
                     RegisterRatio("ExportJson100k/min_time:2.000", "ExportRead100kTable/min_time:2.000") &&
                     RegisterRatio("ExportCsv100k/min_time:2.000", "ExportRead100kTable/min_time:2.000");
