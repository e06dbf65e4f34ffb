// orvanel new-dataset FILE [--instances N]: writes the template of a new
// dataset for N instances (default 100) and prints the creation message.
// orvanel new-results DATASET FILE: writes the results template for the
// record rows of DATASET and prints the creation message.
// An existing FILE is replaced only with --force (the desktop's save dialog
// asks first; a terminal command must not lose a dataset to a typing slip).
// Exit 0 written; 1 the dataset was refused, FILE exists without --force or
// cannot be written; 2 bad usage or DATASET unreadable.
#include <climits>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "DatasetFile.h"
#include "OutputFiles.h"
#include "Templates.h"
#include "TerminalHost.h"

void AddTemplateCommands(CLI::App& app) {
  auto* newDataset = app.add_subcommand("new-dataset", "Write the template of a new dataset");
  static std::string datasetFile;
  static int instances = 100;
  static bool forceDataset = false;
  newDataset->add_option("FILE", datasetFile, "Dataset file to create")->required();
  newDataset->add_option("-n,--instances", instances, "Number of instance lines (default 100)")
      ->check(CLI::Range(0, INT_MAX));
  newDataset->add_flag("-f,--force", forceDataset, "Replace FILE when it exists");
  newDataset->callback([]() {
    if (ExistsWithoutForce(datasetFile, forceDataset)) {
      commandExit = kExitFailed;
      return;
    }
    TTerminalSession terminal;
    commandExit = NewDatasetFile(terminal.session, datasetFile, instances) ? kExitDone : kExitFailed;
  });

  auto* newResults = app.add_subcommand("new-results", "Write a results template for the instances of a dataset");
  static std::string dataset, resultsFile;
  static bool forceResults = false;
  newResults->add_option("DATASET", dataset, "Dataset whose instances the results are for")->required();
  newResults->add_option("FILE", resultsFile, "Results file to create")->required();
  newResults->add_flag("-f,--force", forceResults, "Replace FILE when it exists");
  newResults->callback([]() {
    if (OutputIsInput(resultsFile, dataset, "dataset")) {
      commandExit = kExitUsage;
      return;
    }
    if (ExistsWithoutForce(resultsFile, forceResults)) {
      commandExit = kExitFailed;
      return;
    }
    TTerminalSession terminal;
    TCSVTable table;
    TRowSplit split;
    TFileCheck check = ReadDatasetPath(terminal.session, dataset, table, split);
    if (check == kFileUnreadable) {
      std::fprintf(stderr, "cannot read %s\n", dataset.c_str());
      commandExit = kExitUsage;
    } else if (check == kFileRefused) {
      std::fprintf(stderr, "%s: the column header at row %d is not ID;Ref1;Ref2;Ref3\n", dataset.c_str(),
                   split.refusedRow + 1);
      commandExit = kExitFailed;
    } else {
      commandExit = NewResultsFile(terminal.session, resultsFile, table, split.recordRows) ? kExitDone : kExitFailed;
    }
    ClearCSVTable(table);
  });
}
