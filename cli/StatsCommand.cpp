// orvanel stats DATASET: checks the dataset as opening it does and prints
// its set statistics (the text the desktop shows in its box).
// Exit 0 shown (also for a dataset without instance rows, which has no
// statistics: a line on stderr says so); 1 refused (InputFiles.h: also an
// empty file, binary data, a folder), or another process held the dataset
// past --wait SECONDS (default 300); 2 a file that does not open.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "DatasetFile.h"
#include "DatasetLock.h"
#include "InputFiles.h"
#include "Reports.h"
#include "TerminalHost.h"

void AddStatsCommand(CLI::App& app) {
  auto* command = app.add_subcommand("stats", "Print the statistics of a dataset");
  static std::string dataset;
  static double wait;
  command->add_option("DATASET", dataset, "Dataset file")->required();
  AddWaitOption(command, wait);
  command->callback([]() {
    TTerminalSession terminal;
    terminal.session.lockWaitSeconds = wait;
    TCSVTable table;
    {
      // Read under the dataset's shared lock: the statistics of one saved version.
      TDatasetLock lock(terminal.session, dataset, TLockMode::kShared, "SetStatistics");
      if (!lock.Granted()) {
        commandExit = kExitFailed;
        return;
      }
      if (!ReadDatasetArgument(terminal.session, dataset, table)) return;
    }
    int instances = 0;
    for (int r = 0; r < table.count; r++)
      if (IsInstanceRow(table, r)) instances++;
    if (instances == 0) std::fprintf(stderr, "%s has no instance rows: no statistics\n", dataset.c_str());
    SetStatistics(terminal.session, table);
    commandExit = kExitDone;
    ClearCSVTable(table);
  });
}
