// The command line on large datasets, run as a user runs it: the real
// orvanel binary in a process of its own, its wall time and its peak
// memory (the child's maximum resident set, from wait4) measured from
// outside.  Datasets of 100,000 and 1,000,000 instance rows
// (GeneratedDataset: about 17 MB and 167 MB).  Baseline: a plain read loop
// over the same file (64 KB blocks, in this process, the file in the page
// cache as it is for the commands), and cat run as a process as the
// commands are (so it counts a process's start, as theirs do; the binary's
// own start, --version, is measured beside).  Two floors say what this
// machine makes any such command cost, whatever its code: holding the
// file's bytes in fresh memory (a read into a buffer of the file's size,
// as a table of the whole file must at least do) and writing the JSON
// export's number of bytes to a file and syncing it.  Goals:
//  - orvanel stats within 10 times reading the file, its peak memory at most
//    2.5 times the file's size (counter "peak_per_file");
//  - orvanel export --json within 20 times reading the file;
//  - orvanel upload of 1,000 results ("lower bound" and "heuristic",
//    --no-solutions: the table's work, not the schedules') into the
//    1,000,000-row dataset within 3 times its stats.
// The binary is the one built with the benchmarks; ORVANEL_BENCH_BINARY
// names another (an older build, to measure before and after with the
// same harness).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchDatasets.h"
#include "Ratio.h"

namespace {
const int kResults = 1000;

std::string Binary() {
  const char* other = std::getenv("ORVANEL_BENCH_BINARY");
  return other != nullptr && *other != '\0' ? other : ORVANEL_BINARY;
}

double FileMegabytes(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 ? static_cast<double>(s.st_size) / (1024.0 * 1024.0) : 0;
}

struct TChildRun {
  double seconds = 0;
  double peakMegabytes = 0;
  int status = -1;
};

// Runs the binary (or program) with args, its output thrown away.
TChildRun RunChild(const std::vector<std::string>& args, const std::string& program = Binary()) {
  TChildRun run;
  std::vector<char*> argv;
  std::string binary = program;
  argv.push_back(&binary[0]);
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void CopyFile(const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  FILE* out = std::fopen(to.c_str(), "wb");
  std::vector<char> buffer(1 << 20);
  std::size_t n;
  while (in != nullptr && out != nullptr && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
    std::fwrite(buffer.data(), 1, n, out);
  if (in != nullptr) std::fclose(in);
  if (out != nullptr) std::fclose(out);
}

// The baseline: every byte of the file read in 64 KB blocks.
void CommandReadLoop(benchmark::State& state) {
  const std::string& path = GeneratedDataset(static_cast<int>(state.range(0)));
  std::vector<char> buffer(1 << 16);
  long long total = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY);
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) total += n;
    close(fd);
  }
  benchmark::DoNotOptimize(total);
  state.counters["file_MB"] = FileMegabytes(path);
}

// The least a command that holds the whole table does: the file read into
// fresh memory of its size (on large pages, as the table's blocks are).
void CommandHoldFile(benchmark::State& state) {
  const std::string& path = GeneratedDataset(static_cast<int>(state.range(0)));
  struct stat s {};
  stat(path.c_str(), &s);
  const std::size_t size = static_cast<std::size_t>(s.st_size);
  long long total = 0;
  for (auto _ : state) {
    void* block = nullptr;
    if (posix_memalign(&block, 2 << 20, size) != 0) {
      state.SkipWithError("out of memory");
      return;
    }
    madvise(block, size - size % (2 << 20), MADV_HUGEPAGE);
    const int fd = open(path.c_str(), O_RDONLY);
    std::size_t at = 0;
    ssize_t n;
    while (at < size && (n = read(fd, static_cast<char*>(block) + at, size - at)) > 0) at += static_cast<std::size_t>(n);
    close(fd);
    total += static_cast<char*>(block)[size / 2];
    std::free(block);
  }
  benchmark::DoNotOptimize(total);
}

// The size of the JSON export of the generated dataset of rows, learnt
// once by exporting it.
long long JsonExportBytes(int rows) {
  static std::map<int, long long> sizes;
  auto known = sizes.find(rows);
  if (known != sizes.end()) return known->second;
  const std::string out = TempFile();
  std::string binary = Binary(), command = "export", dataset = GeneratedDataset(rows), option = "--json", target = out;
  char* args[] = {&binary[0], &command[0], &dataset[0], &option[0], &target[0], nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(args[0], args);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  struct stat s {};
  const long long bytes = stat(out.c_str(), &s) == 0 ? static_cast<long long>(s.st_size) : 0;
  std::remove(out.c_str());
  return sizes[rows] = bytes;
}

// The least export --json does: its number of bytes written in 64 KB
// blocks to a new file, synced and closed.
void CommandWriteJsonBytes(benchmark::State& state) {
  const long long bytes = JsonExportBytes(static_cast<int>(state.range(0)));
  if (bytes == 0) {
    state.SkipWithError("no export to measure");
    return;
  }
  std::vector<char> block(1 << 16, 'x');
  const std::string out = TempFile();
  for (auto _ : state) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (long long left = bytes; left > 0;) {
      const ssize_t n = write(fd, block.data(), static_cast<std::size_t>(std::min<long long>(left, 1 << 16)));
      if (n <= 0) break;
      left -= n;
    }
    fsync(fd);
    close(fd);
    std::remove(out.c_str());
  }
  state.counters["output_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// One command per iteration; its time is the child's wall time.
void RunCommand(benchmark::State& state, const std::vector<std::string>& args, int expectedExit,
                const std::string& measured, const std::function<void()>& before = nullptr) {
  double peak = 0;
  for (auto _ : state) {
    if (before) before();
    const TChildRun run = RunChild(args);
    if (run.status != expectedExit) {
      state.SkipWithError(("exit " + std::to_string(run.status) + " from " + Binary()).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    if (run.peakMegabytes > peak) peak = run.peakMegabytes;
  }
  state.counters["peak_MB"] = peak;
  state.counters["peak_per_file"] = peak / FileMegabytes(measured);
}

// The other baseline the goals name: cat reading the file, run as the
// commands are (a process of its own, its output thrown away).
void CommandCat(benchmark::State& state) {
  const std::string& path = GeneratedDataset(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const TChildRun run = RunChild({path}, "/bin/cat");
    if (run.status != 0) {
      state.SkipWithError("cat failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
}

// What any command of the binary costs before its work: the process
// started, its commands set up, its version printed.
void CommandStart(benchmark::State& state) {
  for (auto _ : state) {
    const TChildRun run = RunChild({"--version"});
    if (run.status != 0) {
      state.SkipWithError("--version failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
}

void CommandStats(benchmark::State& state) {
  const std::string& path = GeneratedDataset(static_cast<int>(state.range(0)));
  RunCommand(state, {"stats", path}, 0, path);
}

void CommandExportJson(benchmark::State& state) {
  const std::string& path = GeneratedDataset(static_cast<int>(state.range(0)));
  const std::string out = TempFile();
  RunCommand(state, {"export", path, "--json", out}, 0, path);
  std::remove(out.c_str());
}

// Each run starts from the generated dataset as it was, without a
// best-known-solutions file.
void CommandUpload(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& original = GeneratedDataset(rows);
  const std::string& results = GeneratedResults(rows, kResults);
  char pattern[] = "/tmp/orvanel-bench-upload-XXXXXX";
  const std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  const std::string dataset = folder + "/set.csv", bks = folder + "/set_BKS.csv";
  RunCommand(state, {"upload", dataset, results, "--no-solutions"}, 0, original, [&] {
    CopyFile(original, dataset);
    std::remove(bks.c_str());
  });
  for (const std::string& file : {dataset, bks, dataset + ".lock"}) std::remove(file.c_str());
  rmdir(folder.c_str());
}
}  // namespace

BENCHMARK(CommandReadLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CommandCat)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(CommandStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(CommandHoldFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CommandWriteJsonBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(CommandStats)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(CommandExportJson)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(CommandUpload)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Names as the library reports them.
static bool commandRatios =
    RegisterRatio("CommandStats/100000/iterations:3/manual_time", "CommandReadLoop/100000/min_time:1.000") &&
    RegisterRatio("CommandStats/1000000/iterations:3/manual_time", "CommandReadLoop/1000000/min_time:1.000") &&
    RegisterRatio("CommandExportJson/100000/iterations:3/manual_time", "CommandReadLoop/100000/min_time:1.000") &&
    RegisterRatio("CommandExportJson/1000000/iterations:3/manual_time", "CommandReadLoop/1000000/min_time:1.000") &&
    RegisterRatio("CommandUpload/1000000/iterations:3/manual_time", "CommandStats/1000000/iterations:3/manual_time") &&
    // Against cat, run as a process as the commands are.
    RegisterRatio("CommandStats/100000/iterations:3/manual_time", "CommandCat/100000/iterations:20/manual_time") &&
    RegisterRatio("CommandStats/1000000/iterations:3/manual_time", "CommandCat/1000000/iterations:20/manual_time") &&
    RegisterRatio("CommandExportJson/1000000/iterations:3/manual_time",
                  "CommandCat/1000000/iterations:20/manual_time") &&
    // The floors against the read loop, and the commands against them.
    RegisterRatio("CommandHoldFile/1000000/min_time:1.000", "CommandReadLoop/1000000/min_time:1.000") &&
    RegisterRatio("CommandWriteJsonBytes/1000000/iterations:3/real_time", "CommandReadLoop/1000000/min_time:1.000") &&
    RegisterRatio("CommandStats/1000000/iterations:3/manual_time", "CommandHoldFile/1000000/min_time:1.000") &&
    RegisterRatio("CommandExportJson/1000000/iterations:3/manual_time",
                  "CommandWriteJsonBytes/1000000/iterations:3/real_time");
