// orvanel rebuild-history DATASET RESULTS... makes the history of a
// dataset written before the history was kept again from the results
// files its keeper kept (RebuildHistory.h): each file goes to the record
// set whose authors, reference and date its header rows give.  The
// dataset is not changed.  --wait as by every command that locks a
// dataset.  Exit 0 done (also when nothing matched: each file is named);
// 1 refused (a history that does not read, the dataset busy) or the
// history not saved; 2 bad usage or an unreadable dataset.
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "RebuildHistory.h"
#include "TerminalHost.h"

namespace {
struct TRebuildCommandOptions {
  std::string dataset;
  std::vector<std::string> results;
  double wait = 0;
};

int Run(const TRebuildCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  session.lockWaitSeconds = o.wait;
  TCSVTable dataset;
  const int refused = ReadDatasetArgument(session, o.dataset, dataset);
  ClearCSVTable(dataset);
  if (refused != kExitDone) return refused;
  const TRebuildOutcome outcome = RebuildHistory(session, o.dataset, o.results);
  if (outcome.refused) return kExitFailed;
  return session.savesFailed == 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddRebuildHistoryCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TRebuildCommandOptions>();
  auto* command = app.add_subcommand("rebuild-history",
                                     "Make the history of a dataset again from the results files uploaded into it");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("RESULTS", o->results, "Results files")->required();
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
