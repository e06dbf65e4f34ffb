// Loading and saving a dataset-shaped table of 100,000 rows, against the
// time to just read the same bytes.  The counters report the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "CSVTable.h"
#include "Session.h"
#include "Ratio.h"

namespace {
const int kRows = 100000;

// A dataset-like file: a few header rows, then one row of 34 fields per
// instance, as the dataset reset writes them.
const std::string& DatasetFile() {
  static std::string path;
  if (!path.empty()) return path;
  char name[] = "/tmp/orvanel-bench-XXXXXX";
  int fd = mkstemp(name);
  FILE* f = fdopen(fd, "w");
  std::fputs("Title;Bench set\nFormat;0\nNumber;Reference\n", f);
  for (int i = 1; i <= kRows; i++) {
    // These 15 fields and the 19 decimals of the loop below make up the 34 of a row.
    std::fprintf(f, "%d;j30%d_%d.sm;%d;1;0;%d;1;0;-1;0;0;%d;%d;%d;%d", i, i / 10 + 1, i % 10 + 1, 40 + i % 17, 50 + i % 23,
                 30 + i % 11, 40 + i % 13, 120 + i % 50, 4);
    // The decimal comma does not clash with the ";" separator. Row 1 with k = 2 gives 7 + 26 = 33,
    // written "0,033".
    for (int k = 0; k < 19; k++) std::fprintf(f, ";0,%03d", (i * 7 + k * 13) % 1000);
    std::fputc('\n', f);
  }
  std::fclose(f);
  path = name;
  return path;
}

void ReadBytes(benchmark::State& state) {
  // Fetched before the timed loop, so that writing the file on first use does not count as reading
  // time.
  const std::string& path = DatasetFile();
  char buffer[1 << 16];
  // Summed over all iterations, as SetBytesProcessed expects the bytes of the whole run and not of
  // one pass.
  size_t total = 0;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "r");
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) total += n;
    std::fclose(f);
  }
  benchmark::DoNotOptimize(total);
  state.SetBytesProcessed(static_cast<int64_t>(total));
}

void LoadTable(benchmark::State& state) {
  const std::string& path = DatasetFile();
  TSession session;
  TCSVTable table;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "r");
    // Clearing is part of the timed loop, so each pass after the first also pays for emptying the
    // table the previous one filled.
    ClearCSVTable(table);
    LoadCSVFile(session, table, f, ";");
    std::fclose(f);
  }
  state.counters["rows"] = table.count;
}

void LoadAndSaveTable(benchmark::State& state) {
  const std::string& path = DatasetFile();
  const std::string out = path + ".out";
  TSession session;
  TCSVTable table;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "r");
    ClearCSVTable(table);
    LoadCSVFile(session, table, f, ";");
    std::fclose(f);
    FILE* g = std::fopen(out.c_str(), "w");
    SaveCSVFile(session, table, g);
    // Closing inside the loop flushes the buffered output, so the time covers handing over all
    // bytes of the saved file.
    std::fclose(g);
  }
  ClearCSVTable(table);
  std::remove(out.c_str());
}
}  // namespace

BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTable)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSaveTable)->Unit(benchmark::kMillisecond);

// These names carry no suffix because the benchmarks above fix neither iterations nor a minimum
// time. RegisterRatio returns true, so the && goes on to the second pair.
static bool ratios = RegisterRatio("LoadTable", "ReadBytes") && RegisterRatio("LoadAndSaveTable", "ReadBytes");
