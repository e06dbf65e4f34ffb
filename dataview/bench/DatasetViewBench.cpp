// Desktop benchmark: time from a new main window to the dataset views
// drawn, for datasets of 1,000 and 100,000 rows, printed as ratios to just
// reading the same file into a table and to the small dataset.  The views
// are virtual: beyond reading the file, the time should hardly grow with
// the row count.
//
// Needs an X display (run it under xvfb-run); without one it says so and
// ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "CSVTable.h"
#include "MyFrame.h"
#include "Operations.h"

namespace {
class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

std::string DatasetOf(int rows) {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/orvanel-gui-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder = made != nullptr ? made : "/tmp";
  }
  std::string path = folder + "/dataset-" + std::to_string(rows) + ".csv";
  if (access(path.c_str(), R_OK) == 0) return path;
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return path;
  std::fprintf(file, "Title;bench\nDescription;rows\nNumber;%d\nFormat;sm\n", rows);
  std::fprintf(file, "ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time\n");
  for (int i = 1; i <= rows; i++)
    std::fprintf(file,
                 "%d;j30%d_1.sm;0;0;%d;%d;0;%d;CPM;0;0;0;0;38;96;30;1,500;0,250;0,333;0,500;0,143;0,600;0,125;4;"
                 "1,000;1,000;0,400;0,350;0;0,000;0,000;0,000;0,000;1,000\n",
                 i, i, 40 + i % 7, 1 + i % 70, 50 + i % 9);
  std::fprintf(file, "# Record sets:\n");
  std::fclose(file);
  return path;
}

void Settle() {
  for (int i = 0; i < 3; i++) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
}

bool NoCompletion(TSession&, const std::string&, bool, TCSVTable*) { return true; }

void ReadOnly(benchmark::State& state) {
  std::string path = DatasetOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TSession session;
    TCSVTable table;
    LoadCSVPath(session, table, path, ";");
    benchmark::DoNotOptimize(table.Count());
    state.PauseTiming();
    ClearCSVTable(table);
    state.ResumeTiming();
  }
}

void StartAndShowDataset(benchmark::State& state) {
  std::string path = DatasetOf(static_cast<int>(state.range(0)));
  SetDatasetResetRunner(NoCompletion);
  for (auto _ : state) {
    MyFrame* frame = new MyFrame(nullptr, "Orvanel", wxPoint(40, 40), wxSize(800, 600));
    frame->Show();
    frame->OpenDatasetFile(path);
    Settle();  // the views draw what is in sight
    benchmark::DoNotOptimize(frame->Model(1)->RowCount());
    state.PauseTiming();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    state.ResumeTiming();
  }
  SetDatasetResetRunner(nullptr);
}
}  // namespace

BENCHMARK(ReadOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(StartAndShowDataset)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {
// Keeps the real time per iteration of every run, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  void Ratio(const std::string& name, const std::string& baseline) {
    auto a = seconds.find(name), b = seconds.find(baseline);
    if (a == seconds.end() || b == seconds.end() || b->second <= 0) return;
    std::printf("  %s / %s = %.2f\n", name.c_str(), baseline.c_str(), a->second / b->second);
  }
};
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::printf("No X display: run under xvfb-run.\n");
    return 0;
  }
  setenv("GSETTINGS_BACKEND", "memory", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GDK_BACKEND", "x11", 0);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  delete wxLog::SetActiveTarget(new wxLogStderr);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nRatios measured in this run:\n");
  reporter.Ratio("StartAndShowDataset/100000", "ReadOnly/100000");
  reporter.Ratio("StartAndShowDataset/1000", "ReadOnly/1000");
  reporter.Ratio("StartAndShowDataset/100000", "StartAndShowDataset/1000");
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
