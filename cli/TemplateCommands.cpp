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
#include <memory>
#include <string>

#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetFile.h"
#include "InputFiles.h"
#include "OutputFiles.h"
#include "Templates.h"
#include "TerminalHost.h"

namespace {
struct TNewDatasetOptions {
  std::string file;
  int instances = 100;
  bool force = false;
};

struct TNewResultsOptions {
  std::string dataset, file;
  bool force = false;
};

int RunNewDataset(const TNewDatasetOptions& o) {
  if (ExistsWithoutForce(o.file, o.force)) return kExitFailed;
  TTerminalSession terminal;
  return NewDatasetFile(terminal.session, o.file, o.instances) ? kExitDone : kExitFailed;
}

int RunNewResults(const TNewResultsOptions& o) {
  if (OutputIsInput(o.file, o.dataset, "dataset")) return kExitUsage;
  if (ExistsWithoutForce(o.file, o.force)) return kExitFailed;
  TTerminalSession terminal;
  TCSVTable table;
  TRowSplit split;
  int exit = ReadDatasetArgument(terminal.session, o.dataset, table, &split);
  if (exit == kExitDone)
    exit = NewResultsFile(terminal.session, o.file, table, split.recordRows) ? kExitDone : kExitFailed;
  return exit;
}
}  // namespace

void AddTemplateCommands(CLI::App& app, TCommandList& commands) {
  auto dataset = std::make_shared<TNewDatasetOptions>();
  auto* newDataset = app.add_subcommand("new-dataset", "Write the template of a new dataset");
  newDataset->add_option("FILE", dataset->file, "Dataset file to create")->required()->check(OutputFileCheck());
  newDataset->add_option("-n,--instances", dataset->instances, "Number of instance lines (default 100)")
      ->check(CLI::Range(0, INT_MAX));
  newDataset->add_flag("-f,--force", dataset->force, "Replace FILE when it exists");
  commands.Add(newDataset, [dataset] { return RunNewDataset(*dataset); });

  auto results = std::make_shared<TNewResultsOptions>();
  auto* newResults = app.add_subcommand("new-results", "Write a results template for the instances of a dataset");
  newResults->add_option("DATASET", results->dataset, "Dataset whose instances the results are for")->required();
  newResults->add_option("FILE", results->file, "Results file to create")->required()->check(OutputFileCheck());
  newResults->add_flag("-f,--force", results->force, "Replace FILE when it exists");
  commands.Add(newResults, [results] { return RunNewResults(*results); });
}
