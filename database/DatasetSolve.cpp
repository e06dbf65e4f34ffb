// SolveDataset: a schedule for every instance of a shard, on worker
// threads; the rows and header of its results file.
#include "DatasetSolve.h"

#include <atomic>
#include <chrono>
#include <fstream>

#include "DatasetFile.h"
#include "EnginePool.h"
#include "Host.h"
#include "InstanceFiles.h"
#include "rcpsp/CRCPSP.h"
#include "solve/Solver.h"

namespace {
// Wall time by the steady clock, so a change of the system time cannot upset the progress figures.
// The budget per instance does not come from here; it goes to the solver in TSolveOptions.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs on a worker thread and writes only to its own entry, so the results need no lock. The stop
// flag is handed on by address, which lets a cancel reach a solve already under way.
void Solve(CRCPSP& engine, TInstanceSolution& entry, double seconds, const std::atomic<bool>& stop) {
  TSolveOptions options;
  options.seconds = seconds;
  options.stop = &stop;
  TSolveResult result = SolveInstance(engine, options);
  // Set ahead of the solved test, so an entry without a schedule also says whether its instance is
  // multi-mode.
  entry.multiMode = engine.multiMode != 0;
  if (!result.solved) {
    entry.reason = result.reason;
    return;
  }
  entry.solved = true;
  entry.makespan = result.makespan;
  entry.lowerBound = result.lowerBound;
  entry.optimal = result.optimal;
  entry.cpuMs = result.foundMs;
  entry.starts.swap(result.starts);
  entry.modes.swap(result.modes);
}
}  // namespace

TDatasetSolve SolveDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                           const TSolveDatasetOptions& options) {
  TDatasetSolve run;
  std::vector<TInstanceSolution>& results = run.instances;
  const int shards = options.shards < 1 ? 1 : options.shards;
  int position = 0;
  for (int r = 0; r < dataset.count; r++) {
    if (!IsInstanceRow(dataset, r)) continue;
    position++;
    // Both sides are reduced, so shard N matches remainder 0. With 3 shards, shard 1 takes
    // positions 1, 4, 7 and shard 3 takes 3, 6, 9; with one shard every remainder is 0 and each
    // row is taken.
    if (position % shards != options.shard % shards) continue;
    TInstanceSolution entry;
    entry.row = r;
    entry.position = position;
    entry.id = ReadDecimal(CSVField(dataset, r, kColID));
    entry.file = CSVField(dataset, r, kColRef1);
    results.push_back(entry);
  }
  const int total = static_cast<int>(results.size());
  // Declared before the pool, and so destroyed after it: the workers read this flag until the
  // pool's destructor has joined them. The results list is also complete by now, because growing
  // it later would move entries the workers refer to.
  std::atomic<bool> stop(false);
  const double seconds = options.seconds;
  TEnginePool pool(options.jobs,
                   [&results, &stop, seconds](CRCPSP& engine, int index) { Solve(engine, results[index], seconds, stop); });

  const auto start = std::chrono::steady_clock::now();
  int unloaded = 0;
  // Set one second back so that the first report is not held up by the 0.2 second limit.
  auto lastReport = start - std::chrono::seconds(1);
  // Runs on the calling thread only, from Take, Drain and the loop below. It asks for a cancel as
  // well as showing progress, so both are limited to about five times a second.
  auto report = [&] {
    if (Seconds(lastReport) < 0.2) return;
    lastReport = std::chrono::steady_clock::now();
    if (options.cancelled && !stop && options.cancelled()) stop = true;
    if (!options.progress) return;
    const int done = pool.Done() + unloaded;
    // The average time per finished instance times those left: 10 of 40 done after 20 seconds
    // gives 20 / 10 * 30 = 60 seconds.
    const double left = done > 0 ? Seconds(start) / done * (total - done) : -1;
    options.progress(done, total, left);
  };

  for (int i = 0; i < total && !stop; i++) {
    TInstanceSolution& entry = results[i];
    CRCPSP* engine = pool.Take(report);
    // Take may have waited and called report, which can set stop, so the flag is looked at again
    // before an instance is loaded.
    if (stop) {
      pool.Give(engine);
      break;
    }
    bool loaded = false;
    std::string path;
    LoadInstance(session, datasetFile, *engine, entry.row, nullptr, &path, &dataset, &loaded);
    if (!loaded) {
      entry.reason = engine->LoadError().empty() ? "the instance " + path + " did not load"
                                                 : "the instance did not load: " + engine->LoadError();
    } else if (engine->satEngine.Variables() > 0) {
      entry.reason =
          "the instance has a satisfiability part (the combined layout): its activities are optional, not solved";
    } else {
      // From here the engine and the entry belong to a worker, which puts the engine back itself.
      // The continue therefore skips the Give below.
      pool.Submit(engine, i);
      report();
      continue;
    }
    // Counts each entry that never reaches a worker, including one that loaded but has a
    // satisfiability part. Without it the progress would not arrive at the total.
    unloaded++;
    pool.Give(engine);
    report();
  }
  // Waits for the submitted work, after a cancel too, since workers still write into the entries
  // that are about to be returned.
  pool.Drain(report);
  run.cancelled = stop;
  if (!run.cancelled && options.progress) options.progress(total, total, 0);
  return run;
}

std::vector<TResultLine> SolutionLines(const std::vector<TInstanceSolution>& solutions,
                                       std::vector<std::vector<int>>& fields) {
  std::vector<TResultLine> lines;
  fields.clear();
  for (const TInstanceSolution& s : solutions) {
    if (!s.solved) continue;
    TResultLine line;
    line.id = s.id;
    line.type = s.optimal ? kTypeOptimal : kTypeHeuristic;
    line.value = s.makespan;
    line.timeMs = s.cpuMs;
    std::vector<int> solution;
    // The starts run from activity 0 to N+1, so last is N+1 and the loop covers the modes of 1 to
    // N. With N = 3, a multi-mode row gets 3 modes and then 5 starts, 8 fields in all.
    const int last = static_cast<int>(s.starts.size()) - 1;
    if (s.multiMode)
      for (int a = 1; a < last; a++) solution.push_back(s.modes[a]);
    solution.insert(solution.end(), s.starts.begin(), s.starts.end());
    lines.push_back(line);
    fields.push_back(solution);
  }
  return lines;
}

// Takes the first "model name" line and returns what follows the colon and its blanks. Where the
// file cannot be opened the loop never runs and the answer is empty.
std::string ProcessorName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 10, "model name") == 0) {
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
    }
  return "";
}

TResultsHeader SolveHeader(const std::string& program, const std::string& processor, double seconds, int jobs,
                           int shard, int shards) {
  TResultsHeader header;
  header.authors = program;
  header.reference = program + " solve: " + kSolveMethodText;
  header.date = TodayText();
  // An empty processor drops its comma too, and the shard is named only when there are several: 4
  // jobs on shard 2 of 3 end in "4 threads, shard 2 of 3".
  header.hardware = (processor.empty() ? std::string() : processor + ", ") + program + ", " + std::to_string(jobs) +
                    (jobs == 1 ? " thread" : " threads") +
                    (shards > 1 ? ", shard " + std::to_string(shard) + " of " + std::to_string(shards) : "");
  header.stopCriteria = Format("%g CPU seconds per instance, or the schedule proved optimal", seconds);
  header.submissionDate = TodayText();
  return header;
}
