// The upload on every PSPLIB single-mode file of the shared data (j30, j60,
// j120: 1,560 instances): a dataset naming them all and a results file
// with one feasible schedule each (a serial schedule generation scheme,
// built before the timing), every schedule an improvement and therefore
// verified.  Baselines: loading every instance of the dataset (what any
// verification must do) and just reading the files' bytes.
// Goal: the upload within 3 times the loading.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/SerialScheduleSupport.h"
#include "CSVTable.h"
#include "InstanceFiles.h"
#include "Session.h"
#include "Ratio.h"
#include "Upload.h"
#include "rcpsp/CRCPSP.h"

namespace {
struct TUploadData {
  std::vector<std::string> files;
  std::string folder, dataset, results;
  bool ready = false;
};

std::vector<std::string> SingleModeFiles() {
  std::vector<std::string> found;
  for (const char* set : {"j30", "j60", "j120"}) {
    const std::string folder = std::string(ORVANEL_SHARED_DATA) + "/psplib-sm/" + set;
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".sm") == 0) found.push_back(folder + "/" + name);
      }
      closedir(dir);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

void WriteAll(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

const TUploadData& Data() {
  static TUploadData data = [] {
    TUploadData d;
    d.files = SingleModeFiles();
    if (d.files.empty()) return d;
    char pattern[] = "/tmp/orvanel-upload-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return d;
    d.folder = pattern;
    static std::string removal = "rm -rf '" + d.folder + "'";
    std::atexit([] {
      if (std::system(removal.c_str()) != 0) std::fputs("cannot remove the benchmark's folder\n", stderr);
    });
    d.dataset = d.folder + "/set.csv";
    d.results = d.folder + "/results.csv";
    std::string dataset = "Title;PSPLIB single-mode\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;"
                          "UB ref;UB time;OPT value;OPT ref;OPT time;CPM\n";
    std::string results = "# Author(s);serial scheme\n# Reference;benchmark\n# Date;today\nID;Type;Value;Time;Solution\n";
    CRCPSP engine;
    engine.SetParameter(0, 0);
    int id = 0;
    for (const std::string& path : d.files) {
      FILE* f = std::fopen(path.c_str(), "r");
      if (f == nullptr) continue;
      bool loaded = engine.Load(f);
      std::fclose(f);
      if (!loaded) continue;
      TBuiltSchedule built = SerialSchedule(engine);
      if (!built.ok) continue;
      const std::string number = std::to_string(++id);
      dataset += number + ";" + path + ";0;0;" + std::to_string(engine.criticalPathLength) + ";CPM;0;" +
                 std::to_string(engine.totalDuration + 1) + ";Sum PT;0;0;0;0;" +
                 std::to_string(engine.criticalPathLength) + "\n";
      results += ResultRow(number, "heuristic", built) + "\n";
    }
    WriteAll(d.dataset, dataset);
    WriteAll(d.results, results);
    d.ready = id > 0;
    return d;
  }();
  return data;
}

bool Ready(benchmark::State& state) {
  if (Data().ready) return true;
  state.SkipWithError("no PSPLIB single-mode files in the shared data folder");
  return false;
}

// Reading every instance file's bytes.
void UploadReadFiles(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    long long bytes = 0;
    for (const std::string& path : Data().files) {
      FILE* f = std::fopen(path.c_str(), "r");
      if (f == nullptr) continue;
      std::size_t n;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) bytes += static_cast<long long>(n);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(bytes);
  }
}

// Loading every instance of the dataset as the verification does
// (LoadInstance: read and prepare).
void UploadLoadInstances(benchmark::State& state) {
  if (!Ready(state)) return;
  TSession session;
  TCSVTable dataset;
  LoadCSVPath(session, dataset, Data().dataset, ";");
  CRCPSP engine;
  for (auto _ : state) {
    long long sum = 0;
    for (int row = 0; row < dataset.count; row++)
      if (LoadInstance(session, Data().dataset, engine, row, nullptr, nullptr, &dataset) > 0) sum += engine.criticalPathLength;
    benchmark::DoNotOptimize(sum);
  }
}

// The whole upload: every schedule verified, the dataset and the
// best-known solutions written.  Each run starts from the dataset as it was.
void UploadVerifyAll(benchmark::State& state) {
  if (!Ready(state)) return;
  TSession session;
  TCSVTable original, dataset, results;
  LoadCSVPath(session, original, Data().dataset, ";");
  LoadCSVPath(session, results, Data().results, ";");
  int verified = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoadCSVPath(session, dataset, Data().dataset, ";");
    state.ResumeTiming();
    TUploadOutcome outcome;
    UploadResults(session, Data().dataset, Data().results, true, kUploadAll, false, false, &dataset, &results, &outcome);
    verified = outcome.verified;
    state.PauseTiming();
    // The next run meets the same bounds again.
    if (FILE* f = std::fopen(Data().dataset.c_str(), "w")) {
      SaveCSVFile(session, original, f);
      std::fclose(f);
    }
    state.ResumeTiming();
  }
  state.counters["verified"] = verified;
}
}  // namespace

BENCHMARK(UploadReadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadLoadInstances)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadVerifyAll)->Unit(benchmark::kMillisecond);

static bool uploadRatios =
    RegisterRatio("UploadVerifyAll", "UploadLoadInstances") && RegisterRatio("UploadVerifyAll", "UploadReadFiles");
