// BoundDataset: the root bound of every instance, on worker threads.
#include "DatasetBounds.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "DatasetFile.h"
#include "InstanceFiles.h"
#include "rcpsp/CRCPSP.h"

namespace {
long long ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Engines on loan between the loading thread and the workers.
class TBoundPool {
 public:
  TBoundPool(int engines, std::vector<TInstanceBound>& results, int type, double seconds)
      : results(results), type(type), seconds(seconds) {
    for (int k = 0; k < engines; k++) {
      owned.emplace_back(new CRCPSP);
      free.push_back(owned.back().get());
    }
  }

  // A free engine; waits for one (and reports progress while waiting).
  CRCPSP* Take(const std::function<void()>& report) {
    std::unique_lock<std::mutex> lock(mutex);
    while (free.empty()) {
      changed.wait_for(lock, std::chrono::milliseconds(200));
      lock.unlock();
      report();
      lock.lock();
    }
    CRCPSP* engine = free.front();
    free.pop_front();
    return engine;
  }

  void Give(CRCPSP* engine) {
    std::lock_guard<std::mutex> lock(mutex);
    free.push_back(engine);
    changed.notify_all();
  }

  // Hands a loaded engine to the workers for result index.
  void Submit(CRCPSP* engine, int index) {
    std::lock_guard<std::mutex> lock(mutex);
    jobs.push_back({engine, index});
    changed.notify_all();
  }

  void Finish() {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    changed.notify_all();
  }

  void Work() {
    for (;;) {
      TJob job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return !jobs.empty() || finished; });
        if (jobs.empty()) return;
        job = jobs.front();
        jobs.pop_front();
      }
      const long long start = ThreadCpuMicroseconds();
      int value = 0;
      long long ms = 0;
      if (seconds > 0) {
        const TBudgetedBound budgeted = job.engine->BoundWithinBudget(type, seconds);
        value = budgeted.bound;
        ms = budgeted.boundTimeMs;
      } else {
        value = job.engine->RootBound(type);
        ms = (ThreadCpuMicroseconds() - start + 500) / 1000;
      }
      TInstanceBound& result = results[job.index];  // this worker's alone
      result.value = value;
      result.cpuMs = ms;
      result.bounded = true;
      {
        std::lock_guard<std::mutex> lock(mutex);
        done++;
        free.push_back(job.engine);
        changed.notify_all();
      }
    }
  }

  int Done() {
    std::lock_guard<std::mutex> lock(mutex);
    return done;
  }

  // Waits until every submitted job is done (reporting progress).
  void Drain(int submitted, const std::function<void()>& report) {
    std::unique_lock<std::mutex> lock(mutex);
    while (done < submitted) {
      changed.wait_for(lock, std::chrono::milliseconds(200));
      lock.unlock();
      report();
      lock.lock();
    }
  }

 private:
  struct TJob {
    CRCPSP* engine = nullptr;
    int index = 0;
  };
  std::vector<TInstanceBound>& results;
  const int type;
  const double seconds;  // the budget per instance; 0 the root bound
  std::vector<std::unique_ptr<CRCPSP>> owned;
  std::deque<CRCPSP*> free;
  std::deque<TJob> jobs;
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  int done = 0;
};
}  // namespace

std::vector<TInstanceBound> BoundDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                                         const TBoundOptions& options) {
  std::vector<TInstanceBound> results;
  const int shards = options.shards < 1 ? 1 : options.shards;
  int position = 0;
  for (int r = 0; r < dataset.count; r++) {
    if (!IsInstanceRow(dataset, r)) continue;
    if (++position % shards != options.shard % shards) continue;
    TInstanceBound entry;
    entry.row = r;
    entry.id = ReadDecimal(CSVField(dataset, r, kColID));
    entry.file = CSVField(dataset, r, kColRef1);
    results.push_back(entry);
  }
  const int total = static_cast<int>(results.size());
  const int jobs = options.jobs < 1 ? 1 : options.jobs;
  // Two engines per worker: one bounded while the next one is loaded.
  TBoundPool pool(2 * jobs, results, options.type, options.seconds);
  std::vector<std::thread> workers;
  for (int k = 0; k < jobs; k++) workers.emplace_back([&pool] { pool.Work(); });

  const auto start = std::chrono::steady_clock::now();
  int unloaded = 0;  // rows finished without a bound
  auto lastReport = start - std::chrono::seconds(1);
  auto report = [&] {
    if (!options.progress || Seconds(lastReport) < 0.2) return;
    lastReport = std::chrono::steady_clock::now();
    const int done = pool.Done() + unloaded;
    const double left = done > 0 ? Seconds(start) / done * (total - done) : -1;
    options.progress(done, total, left);
  };

  int submitted = 0;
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
      submitted++;
      report();
      continue;
    }
    unloaded++;
    pool.Give(engine);
    report();
  }
  pool.Drain(submitted, report);
  pool.Finish();
  for (std::thread& worker : workers) worker.join();
  if (options.progress) options.progress(total, total, 0);
  return results;
}
