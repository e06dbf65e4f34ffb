// orvanel bound DATASET -o RESULTS [--type T] [--jobs N] [--time-limit S]
//   [--shard K/N] [--force] [--instances-dir DIR] [--resources-dir DIR]
// proves a lower bound for every instance of DATASET with the lower-bound
// cascade's root bound of type T (default 9), or with --time-limit the
// bound raised within S CPU seconds per instance, and writes a results file
// with one "lower bound" row per instance, its CPU time (ms) in the Time
// field, under a reference naming the program, its version and the type
// (DatasetBounds.h).  --jobs N bounds N instances at once, on threads with
// an engine each; the bounds are the same for every N.  --shard K/N bounds
// only the instances whose position is K modulo N (ShardOption.h).  A progress line
// on standard error shows the instances done and the time left, when it
// is a terminal.  Record the file with "orvanel upload DATASET RESULTS".
//
// Instance files are looked for as by open and reset.  An existing
// RESULTS is replaced only with --force; RESULTS may not be DATASET.
// Exit 0 every instance was bounded and the file written; 1 some instance
// has no bound (listed; the others are written), the dataset was refused
// or the file cannot be written; 2 bad usage or an unreadable dataset.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetBounds.h"
#include "DatasetFile.h"
#include "DatasetSolve.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "OrvanelVersion.h"
#include "OutputFiles.h"
#include "SafeFile.h"
#include "ResultsWriter.h"
#include "ShardOption.h"
#include "TerminalHost.h"

namespace {
struct TBoundCommandOptions {
  std::string dataset, output, shard;
  TFolderOptions folders;
  int type = 9;
  int jobs = 1;
  double timeLimit = 0;
  bool force = false;
};

std::string Duration(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  return s >= 3600 ? Format("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60) : Format("%ld:%02ld", s / 60, s % 60);
}

int Run(const TBoundCommandOptions& o) {
  TBoundOptions options;
  if (!o.shard.empty() && !ReadShard(o.shard, options.shard, options.shards)) {
    RefuseShard(o.shard);
    return kExitUsage;
  }
  if (OutputIsInput(o.output, o.dataset, "dataset")) return kExitUsage;
  if (ExistsWithoutForce(o.output, o.force)) return kExitFailed;
  // Hours of bounding must not end in a folder that is not there.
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
  options.type = o.type;
  options.jobs = o.jobs;
  options.seconds = o.timeLimit;
  options.progress = [&session](int done, int total, double left) {
    std::string message = Format("Bounding: %d of %d instances done", done, total);
    if (left >= 0 && done < total) message += ", " + Duration(left) + " left";
    session.UpdateProgress(total > 0 ? static_cast<int>(1000LL * done / total) : 1000, message);
  };
  session.OpenBusyDialog();
  const auto start = std::chrono::steady_clock::now();
  std::vector<TInstanceBound> bounds = BoundDataset(session, o.dataset, dataset, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  session.CloseBusyDialog();

  std::vector<TResultLine> lines;
  int above = 0;
  for (const TInstanceBound& b : bounds) {
    if (!b.bounded) continue;
    lines.push_back({b.id, kTypeLowerBound, b.value, b.cpuMs});
    if (b.value > TInstanceRecord(dataset, b.row).Bound(kLowerBound).Value()) above++;
  }

  const std::string program = std::string("orvanel ") + ORVANEL_VERSION_TEXT;
  TResultsHeader header;
  header.authors = program;
  const std::string method = o.timeLimit > 0 ? "lower-bound cascade, type " + std::to_string(o.type) + ", raised within " +
                                                  Format("%g", o.timeLimit) + " CPU seconds per instance"
                                            : "root bound of the lower-bound cascade, type " + std::to_string(o.type);
  header.reference = program + " bound: " + method;
  header.date = TodayText();
  const std::string processor = ProcessorName();
  header.hardware = (processor.empty() ? std::string() : processor + ", ") + program + ", " +
                    std::to_string(o.jobs) + (o.jobs == 1 ? " thread" : " threads");
  header.stopCriteria = o.timeLimit > 0 ? Format("%g CPU seconds per instance, or the bound proved optimal", o.timeLimit)
                                        : "the root bound of the cascade, type " + std::to_string(o.type) + ", no time limit";
  header.submissionDate = TodayText();

  std::printf("%d of %d instances bounded (cascade type %d, %d %s) in %s\n", static_cast<int>(lines.size()),
              static_cast<int>(bounds.size()), o.type, o.jobs, o.jobs == 1 ? "thread" : "threads",
              Duration(seconds).c_str());
  std::printf("%d bounds above the dataset's lower bound\n", above);
  int missing = 0;
  for (const TInstanceBound& b : bounds) {
    if (b.bounded) continue;
    if (missing++ == 0) std::printf("Instances without a bound:\n");
    std::printf("  instance %d (%s): %s\n", b.id, b.file.c_str(), b.reason.c_str());
  }
  if (lines.empty()) {
    std::printf("No results file written: no instance was bounded\n");
    return kExitFailed;
  }
  if (!WriteResultsFile(session, o.output, header, lines)) {
    std::fprintf(stderr, "%s\n", SaveFailureText(session, "", o.output + " cannot be written").c_str());
    return kExitFailed;
  }
  std::printf("Written %s: %d lower bounds\nRecord them with: orvanel upload %s %s\n", o.output.c_str(),
              static_cast<int>(lines.size()), o.dataset.c_str(), o.output.c_str());
  return missing == 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddBoundCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TBoundCommandOptions>();
  auto* command = app.add_subcommand("bound", "Prove a lower bound for every instance of a dataset");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("-o,--output", o->output, "Results file to write")->required()->check(OutputFileCheck());
  command->add_option("--type", o->type, "Cascade type 0 to 9 (default 9)")->check(CLI::Range(0, 9));
  command->add_option("--jobs", o->jobs, "Instances bounded at once, one thread each (default 1)")
      ->check(CLI::Range(1, 256));
  command->add_option("--time-limit", o->timeLimit,
                      "CPU seconds per instance to raise the root bound (default 0: the root bound alone)")
      ->check(SecondsCheck(1e6));
  command->add_option("--shard", o->shard,
                      "K/N: only the instances whose position in the dataset is K modulo N (K from 1 to N)");
  command->add_flag("-f,--force", o->force, "Replace the results file when it exists");
  AddFolderOptions(command, o->folders);
  commands.Add(command, [o] { return Run(*o); });
}
