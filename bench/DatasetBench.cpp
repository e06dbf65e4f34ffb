// The dataset reset and completion, against the time to read what they
// read:
//  - the reset of a dataset of every PSPLIB single-mode instance in the
//    public data (j30, j60, j120: 1,560 files), against reading the bytes
//    of those files and against loading them into the engine (parse and
//    prepare); goal: within 3 times the reading;
//  - the completion run of an already complete dataset of 100,000 rows
//    (it loads no instance), against reading the file into a table and
//    against reading its bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchDatasets.h"
#include "CSVTable.h"
#include "DatasetReset.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "Ratio.h"
#include "rcpsp/CRCPSP.h"

namespace {

// The PSPLIB single-mode files of the public data (empty without it).
const std::vector<std::string>& PsplibFiles() {
  static std::vector<std::string> files;
  static bool listed = false;
  if (listed) return files;
  listed = true;
  const std::string root = std::string(ORVANEL_SHARED_DATA) + "/psplib-sm/";
  struct Set {
    const char* name;
    int parameters;
  } sets[] = {{"j30", 48}, {"j60", 48}, {"j120", 60}};
  for (const Set& set : sets)
    for (int p = 1; p <= set.parameters; p++)
      for (int i = 1; i <= 10; i++) {
        std::string path = root + set.name + "/" + set.name + std::to_string(p) + "_" + std::to_string(i) + ".sm";
        if (access(path.c_str(), R_OK) == 0) files.push_back(path);
      }
  return files;
}

std::string PsplibDatasetText() {
  std::string text = "Title;PSPLIB single-mode\nFormat;sm\nID;Ref1;Ref2;Ref3\n";
  const auto& files = PsplibFiles();
  for (size_t i = 0; i < files.size(); i++) text += std::to_string(i + 1) + ";" + files[i] + ";0;0\n";
  return text + "# Record sets:\n";
}

void WriteText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

size_t ReadBytes(const std::string& path) {
  static char buffer[1 << 16];
  size_t total = 0, n;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) total += n;
  std::fclose(f);
  return total;
}

void DatasetReadPsplibSmBytes(benchmark::State& state) {
  if (PsplibFiles().empty()) return state.SkipWithError("no PSPLIB data");
  size_t total = 0;
  for (auto _ : state)
    for (const std::string& file : PsplibFiles()) total += ReadBytes(file);
  benchmark::DoNotOptimize(total);
  state.counters["files"] = static_cast<double>(PsplibFiles().size());
}

void DatasetLoadPsplibSmInstances(benchmark::State& state) {
  if (PsplibFiles().empty()) return state.SkipWithError("no PSPLIB data");
  CRCPSP engine;
  engine.SetParameter(0, 0);
  long long activities = 0;
  for (auto _ : state)
    for (const std::string& file : PsplibFiles()) {
      FILE* f = std::fopen(file.c_str(), "r");
      engine.Load(f);
      std::fclose(f);
      activities += engine.Activities();
    }
  benchmark::DoNotOptimize(activities);
}

void DatasetResetPsplibSm(benchmark::State& state) {
  if (PsplibFiles().empty()) return state.SkipWithError("no PSPLIB data");
  const std::string text = PsplibDatasetText();
  const std::string path = TempFile();
  int computed = 0;
  TSession session;
  for (auto _ : state) {
    state.PauseTiming();
    WriteText(path, text);
    session.instanceFiles.Forget();
    state.ResumeTiming();
    computed = InitiateLBUB(session, path, true).instancesComputed;
  }
  state.counters["instances"] = computed;
  std::remove(path.c_str());
}

void DatasetRead100kBytes(benchmark::State& state) {
  size_t total = 0;
  for (auto _ : state) total += ReadBytes(CompleteDataset());
  benchmark::DoNotOptimize(total);
}

void DatasetLoad100kTable(benchmark::State& state) {
  TSession session;
  TCSVTable table;
  for (auto _ : state) LoadCSVPath(session, table, CompleteDataset(), ";");
  state.counters["rows"] = table.count;
}

void DatasetCompletion100k(benchmark::State& state) {
  TSession session;
  TResetOutcome outcome;
  for (auto _ : state) outcome = InitiateLBUB(session, CompleteDataset(), false);
  // A complete dataset loads no instance and writes nothing.
  if (outcome.instancesComputed != 0 || outcome.saveAttempted) state.SkipWithError("the dataset was not complete");
}
}  // namespace

BENCHMARK(DatasetReadPsplibSmBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DatasetLoadPsplibSmInstances)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DatasetResetPsplibSm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DatasetRead100kBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DatasetLoad100kTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DatasetCompletion100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Names as the library reports them with the minimum time.
#define DATASET_BENCH(name) #name "/min_time:2.000"
static bool ratios = RegisterRatio(DATASET_BENCH(DatasetResetPsplibSm), DATASET_BENCH(DatasetReadPsplibSmBytes)) &&
                     RegisterRatio(DATASET_BENCH(DatasetResetPsplibSm), DATASET_BENCH(DatasetLoadPsplibSmInstances)) &&
                     RegisterRatio(DATASET_BENCH(DatasetCompletion100k), DATASET_BENCH(DatasetLoad100kTable)) &&
                     RegisterRatio(DATASET_BENCH(DatasetCompletion100k), DATASET_BENCH(DatasetRead100kBytes));
