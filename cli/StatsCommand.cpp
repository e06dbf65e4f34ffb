// orvanel stats DATASET: checks the dataset as opening it does and prints
// its set statistics (the text the desktop shows in its box).
// Exit 0 shown (also for a dataset without instance rows, which has no
// statistics: a line on stderr says so); 1 refused (InputFiles.h: also an
// empty file, binary data, a folder), or another process held the dataset
// past --wait SECONDS (default 300); 2 a file that does not open.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "DatasetFile.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "Reports.h"
#include "TerminalHost.h"

namespace {
struct TStatsOptions {
  std::string dataset;
  double wait = 0;  // seconds (--wait)
};

int Run(const TStatsOptions& o) {
  TTerminalSession terminal;
  terminal.session.lockWaitSeconds = o.wait;
  // Read under the dataset's shared lock: the statistics of one saved
  // version, gathered a slice at a time (a large dataset is never held).
  TSetStatistics statistics;
  std::vector<TRowProblem> leftOut;
  const int refused =
      ScanDatasetShared(terminal.session, o.dataset, "SetStatistics", [&](const TCSVTable& slice, int firstRow) {
        AddSetStatistics(statistics, slice);
        const std::vector<TRowProblem> rows = LeftOutRows(slice, firstRow);
        leftOut.insert(leftOut.end(), rows.begin(), rows.end());
      });
  if (refused != kExitDone) return refused;
  if (statistics.instances == 0) std::fprintf(stderr, "%s has no instance rows: no statistics\n", o.dataset.c_str());
  SetStatistics(terminal.session, statistics, leftOut);
  return kExitDone;
}
}  // namespace

void AddStatsCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TStatsOptions>();
  auto* command = app.add_subcommand("stats", "Print the statistics of a dataset");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
