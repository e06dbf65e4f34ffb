// orvanel subset DATASET SUBSET SELECTION [--force]: writes the subset
// dataset (a list such as "1-4;10-20:2;7", or "open", or "closed") and
// prints its message.  A SELECTION with an item that is none of n, a-b,
// a-b:s (CheckInstanceSelection) is a usage error naming the item (exit
// 2, nothing written).  SUBSET is never DATASET itself (however named: exit
// 2); an existing SUBSET is replaced only with --force.  DATASET is read
// under its shared lock, SUBSET written under its exclusive one (--wait:
// DatasetOptions.h; giving up changes nothing, exit 1).
// Exit 0 written; 1 not (SUBSET exists, cannot be written, DATASET
// refused); 2 bad usage or a dataset that cannot be read.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetOptions.h"
#include "Generation.h"
#include "InputFiles.h"
#include "OutputFiles.h"
#include "TerminalHost.h"

namespace {

struct TSubsetOptions {
  std::string dataset, subset, selection;
  double wait = 0;  // seconds (--wait)
  bool force = false;
};

int Run(const TSubsetOptions& o) {
  std::string problem;
  if (!CheckInstanceSelection(o.selection, problem)) {
    std::fprintf(stderr, "invalid SELECTION %s: %s\n", o.selection.c_str(), problem.c_str());
    return kExitUsage;
  }
  if (OutputIsInput(o.subset, o.dataset, "dataset")) return kExitUsage;
  if (ExistsWithoutForce(o.subset, o.force)) return kExitFailed;
  TTerminalSession terminal;
  terminal.session.lockWaitSeconds = o.wait;
  TCSVTable dataset;
  const int refused = ReadDatasetArgument(terminal.session, o.dataset, dataset);
  ClearCSVTable(dataset);
  if (refused != kExitDone) return refused;
  TSubsetOutcome outcome = CreateSubset(terminal.session, o.dataset, o.subset, o.selection);
  std::fputs(outcome.message.c_str(), stdout);
  std::fputc('\n', stdout);
  return outcome.written ? kExitDone : kExitFailed;
}
}  // namespace

void AddSubsetCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TSubsetOptions>();
  auto* command = app.add_subcommand("subset", "Write a dataset that keeps only some instances");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("SUBSET", o->subset, "Subset dataset file to write")->required()->check(OutputFileCheck());
  command->add_option("SELECTION", o->selection, "Instances: a list such as 1-4;10-20:2;7, or open, or closed")
      ->required();
  command->add_flag("-f,--force", o->force, "Replace SUBSET when it exists");
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
