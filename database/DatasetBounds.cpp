// BoundDataset: the root bound of every instance, on worker threads.
#include "DatasetBounds.h"

#include <chrono>
#include <ctime>

#include "DatasetFile.h"
#include "EnginePool.h"
#include "InstanceFiles.h"
#include "rcpsp/CRCPSP.h"

namespace {
// CPU time of the calling thread alone, so a difference means something only when both readings
// come from the same thread, as in the worker below.
long long ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
}  // namespace

std::vector<TInstanceBound> BoundDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                                         const TBoundOptions& options) {
  std::vector<TInstanceBound> results;
  const int shards = options.shards < 1 ? 1 : options.shards;
  int position = 0;
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    // Position counts instance rows only, since other rows were passed over above. Both sides are
    // reduced modulo shards, so shard 3 of 3 compares 0 with 0 and takes positions 3, 6, 9.
    if (++position % shards != options.shard % shards) continue;
    TInstanceBound entry;
    entry.row = r;
    entry.id = record.ID();
    entry.file = record.File().Text();
    results.push_back(entry);
  }
  // From here on results must not grow or shrink: workers write into its elements by index while
  // the loop below holds references to them.
  const int total = static_cast<int>(results.size());
  const int type = options.type;
  const double seconds = options.seconds;  // the budget per instance; 0 the root bound
  TEnginePool pool(options.jobs, [&results, type, seconds](CRCPSP& engine, int index) {
    const long long start = ThreadCpuMicroseconds();
    int value = 0;
    long long ms = 0;
    if (seconds > 0) {
      const TBudgetedBound budgeted = engine.BoundWithinBudget(type, seconds);
      value = budgeted.bound;
      ms = budgeted.boundTimeMs;
    } else {
      value = engine.RootBound(type);
      // Microseconds rounded to the nearest millisecond: 1499 gives 1, 1500 gives 2.
      ms = (ThreadCpuMicroseconds() - start + 500) / 1000;
    }
    TInstanceBound& result = results[index];  // this worker's alone
    result.value = value;
    result.cpuMs = ms;
    result.bounded = true;
  });

  const auto start = std::chrono::steady_clock::now();
  int unloaded = 0;  // rows finished without a bound
  // Set a second back so that the first report passes the 0.2 second limit.
  auto lastReport = start - std::chrono::seconds(1);
  auto report = [&] {
    if (!options.progress || Seconds(lastReport) < 0.2) return;
    lastReport = std::chrono::steady_clock::now();
    const int done = pool.Done() + unloaded;
    // Wall time per finished row times the rows still open: 4 of 20 done after 10 seconds gives 40
    // seconds left.
    const double left = done > 0 ? Seconds(start) / done * (total - done) : -1;
    options.progress(done, total, left);
  };

  for (int i = 0; i < total; i++) {
    TInstanceBound& entry = results[i];
    CRCPSP* engine = pool.Take(report);
    bool loaded = false;
    std::string path;
    LoadInstance(session, datasetFile, *engine, entry.row, nullptr, &path, &dataset, &loaded);
    if (!loaded) {
      // The reader's reason ("FILE:LINE: ...") when the file opened.
      entry.reason = engine->LoadError().empty() ? "the instance " + path + " did not load"
                                                 : "the instance did not load: " + engine->LoadError();
    } else if (engine->satEngine.Variables() > 0) {
      entry.reason = "the instance has a satisfiability part: its activities are optional, no bound over all of "
                     "them holds";
    } else {
      pool.Submit(engine, i);
      report();
      continue;
    }
    // Such a row never goes through Submit, so it is counted here for done to reach total; its
    // engine goes straight back to the pool.
    unloaded++;
    pool.Give(engine);
    report();
  }
  // Has to come before the return, as submitted workers still write to results.
  pool.Drain(report);
  // Bypasses the time limit in report, so the final count is announced even for a dataset without
  // instances.
  if (options.progress) options.progress(total, total, 0);
  return results;
}
