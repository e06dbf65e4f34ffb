// orvanel solve DATASET -o RESULTS [--time-limit S] [--jobs N]
//   [--shard K/N] [--force] [--instances-dir DIR] [--resources-dir DIR]
// finds a schedule for every instance of DATASET within S CPU seconds
// each (default 1) and writes a results file with one row per solved
// instance: type "optimal" when the same run proved a lower bound equal
// to the makespan, else "heuristic"; the makespan; the CPU ms at which
// the schedule was found; the schedule (modes, then start times, as the
// upload reads them).  The header names the program, its version, the
// methods, the processor and the stop criterion (DatasetSolve.h).
// --jobs N solves N instances at once, on threads with an engine each.
// --shard K/N takes only the instances whose position in the dataset is
// K modulo N (K from 1 to N), so that N processes cover the dataset; their
// results files upload one after the other.  A progress line on standard
// error shows the instances done and the time left, when it is a
// terminal.  Instances that do not load, instances of the combined
// satisfiability layout and instances without a schedule are listed with
// the reason and get no row.  Record the file with
// "orvanel upload DATASET RESULTS".
//
// Exit 0 every instance of the shard solved and the file written; 1 some
// instance without a schedule (listed; the others are written), the
// dataset refused or the file not written (an existing one needs
// --force); 2 bad usage (a malformed --shard among it), RESULTS is the
// dataset, or the dataset does not open.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetFile.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "OptionChecks.h"
#include "DatasetSolve.h"
#include "OrvanelVersion.h"
#include "OutputFiles.h"
#include "ResultsWriter.h"
#include "SafeFile.h"
#include "ShardOption.h"
#include "TerminalHost.h"

namespace {
struct TSolveCommandOptions {
  std::string dataset, output, shard;
  TFolderOptions folders;
  int jobs = 1;
  double timeLimit = 1;
  bool force = false;
};

std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  return s >= 3600 ? Format("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60) : Format("%ld:%02ld", s / 60, s % 60);
}

int Run(const TSolveCommandOptions& o) {
  int shard = 1, shards = 1;
  if (!o.shard.empty() && !ReadShard(o.shard, shard, shards)) {
    RefuseShard(o.shard);
    return kExitUsage;
  }
  if (OutputIsInput(o.output, o.dataset, "dataset")) return kExitUsage;
  if (ExistsWithoutForce(o.output, o.force)) return kExitFailed;
  // Hours of solving must not end in a folder that is not there.
  if (OutputNotWritable(o.output)) return kExitFailed;
  // One session for the command, used from this thread only: the workers
  // get loaded engines, never the session.
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  TCSVTable dataset;
  if (int refused = ReadDatasetShared(session, o.dataset, dataset, "ReadDataset")) {
    return refused;
  }
  TSolveDatasetOptions options;
  options.seconds = o.timeLimit;
  options.jobs = o.jobs;
  options.shard = shard;
  options.shards = shards;
  options.progress = [&session](int done, int total, double left) {
    std::string message = Format("Solving: %d of %d instances done", done, total);
    if (left >= 0 && done < total) message += ", " + Clock(left) + " left";
    session.UpdateProgress(total > 0 ? static_cast<int>(1000LL * done / total) : 1000, message);
  };
  session.OpenBusyDialog();
  const auto start = std::chrono::steady_clock::now();
  TDatasetSolve run = SolveDataset(session, o.dataset, dataset, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  session.CloseBusyDialog();

  const std::vector<TInstanceSolution>& solutions = run.instances;
  std::vector<std::vector<int>> fields;
  const std::vector<TResultLine> lines = SolutionLines(solutions, fields);
  int optimal = 0;
  for (const TInstanceSolution& s : solutions) optimal += s.solved && s.optimal ? 1 : 0;
  const std::string program = std::string("orvanel ") + ORVANEL_VERSION_TEXT;
  const TResultsHeader header = SolveHeader(program, ProcessorName(), o.timeLimit, o.jobs, shard, shards);

  std::printf("%d of %d instances solved (%g CPU s each, %d %s%s) in %s\n", static_cast<int>(lines.size()),
              static_cast<int>(solutions.size()), o.timeLimit, o.jobs, o.jobs == 1 ? "thread" : "threads",
              shards > 1 ? Format(", shard %d of %d", shard, shards).c_str() : "", Clock(seconds).c_str());
  std::printf("%d proved optimal\n", optimal);
  int missing = 0;
  for (const TInstanceSolution& s : solutions) {
    if (s.solved) continue;
    if (missing++ == 0) std::printf("Instances without a schedule:\n");
    std::printf("  instance %d (%s): %s\n", s.id, s.file.c_str(), s.reason.c_str());
  }
  if (lines.empty()) {
    std::printf("No results file written: no instance was solved\n");
    return kExitFailed;
  }
  if (!WriteResultsFile(session, o.output, header, lines, &fields)) {
    std::fprintf(stderr, "%s\n", SaveFailureText(session, "", o.output + " cannot be written").c_str());
    return kExitFailed;
  }
  std::printf("Written %s: %d schedules\nRecord them with: orvanel upload %s %s\n", o.output.c_str(),
              static_cast<int>(lines.size()), o.dataset.c_str(), o.output.c_str());
  return missing == 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddSolveCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TSolveCommandOptions>();
  auto* command = app.add_subcommand("solve", "Find a schedule for every instance of a dataset");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("-o,--output", o->output, "Results file to write")->required()->check(OutputFileCheck());
  command->add_option("--time-limit", o->timeLimit, "CPU seconds per instance (default 1)")->check(SecondsCheck(1e6));
  command->add_option("--jobs", o->jobs, "Instances solved at once, one thread each (default 1)")
      ->check(CLI::Range(1, 256));
  command->add_option("--shard", o->shard,
                      "K/N: only the instances whose position in the dataset is K modulo N (K from 1 to N)");
  command->add_flag("-f,--force", o->force, "Replace the results file when it exists");
  AddFolderOptions(command, o->folders);
  commands.Add(command, [o] { return Run(*o); });
}
