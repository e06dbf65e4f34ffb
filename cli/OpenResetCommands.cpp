// orvanel open DATASET: checks the dataset as the desktop's Open command
// does and fills in what it lacks (completion mode of InitiateLBUB); the
// file is saved only when something changed.
// orvanel reset DATASET: recomputes every derived column of every instance
// row from the instance files, clears the optima and the record sets.
//
// Options of both: --not-simplify (instances are not simplified first),
// --instances-dir DIR, --resources-dir DIR, --wait SECONDS (how long to
// wait for another process that has the dataset locked, default 300).
//
// Instance files are looked for relative to the working folder.  A folder
// prompt of the database is answered once per kind (morphology, resource)
// with the folder given, or without it with the dataset file's own folder;
// a prompt after that is cancelled with a line naming the missing file, and
// that instance row is left as it is.
//
// Output: the message texts on stdout as they stand; progress on stderr
// only when it is a terminal.  Exit 0 the operation ran (also when nothing
// changed); 1 the dataset was refused (InputFiles.h: also an empty file,
// binary data, a folder) or could not be saved, or another process held it
// past --wait (nothing changed); 2 bad usage or a dataset that does not
// open.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "DatasetFile.h"
#include "DatasetReset.h"
#include "InputFiles.h"
#include "InstanceFiles.h"
#include "TerminalHost.h"

namespace {

struct TDatasetOptions {
  std::string dataset, instancesDir, resourcesDir;
  double wait = 0;  // seconds (--wait)
  bool notSimplify = false;
};

void Run(const TDatasetOptions& options, bool reset) {
  const std::string& path = options.dataset;
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseInstanceFolders(terminal, path, options.instancesDir, options.resourcesDir,
                     " The instance is left as it is (give the folder of its file with --instances-dir).",
                     " The instance is left as it is (give the folder of its resource file with --resources-dir).");
  session.simplifyNetwork = !options.notSimplify;
  session.lockWaitSeconds = options.wait;

  TCSVTable table;
  if (!ReadDatasetArgument(session, path, table)) {
    if (commandExit == kExitFailed) session.LogMessage("OnDataset", "Dataset file NOT loaded: " + path);
    return;
  }

  session.OpenBusyDialog();
  TResetOutcome outcome;
  if (reset) {
    // As the desktop's Reset: the operation reads the file itself.
    ClearCSVTable(table);
    outcome = InitiateLBUB(session, path, true);
  } else {
    session.LogMessage("OnDataset", "Dataset file loaded: " + path);
    outcome = InitiateLBUB(session, path, false, 0, 1, &table);
  }
  session.CloseBusyDialog();
  ClearCSVTable(table);
  if (outcome.instancesNotLoaded > 0)
    std::fprintf(stderr, "%d instance rows were not loaded and are left as they are\n", outcome.instancesNotLoaded);
  commandExit = outcome.datasetBusy || (outcome.saveAttempted && !outcome.saved) ? kExitFailed : kExitDone;
}

void AddDatasetCommand(CLI::App& app, const char* name, const char* description, bool reset) {
  static TDatasetOptions both[2];  // the options live as long as the program
  auto* command = app.add_subcommand(name, description);
  TDatasetOptions* options = &both[reset ? 1 : 0];
  command->add_option("DATASET", options->dataset, "Dataset file")->required();
  command->add_flag("--not-simplify", options->notSimplify,
                    "Do not simplify the instances (zero durations, redundant resources, useless modes) first");
  command->add_option("--instances-dir", options->instancesDir, "Folder of the instance files")
      ->check(CLI::ExistingDirectory);
  command->add_option("--resources-dir", options->resourcesDir, "Folder of the resource files")
      ->check(CLI::ExistingDirectory);
  AddWaitOption(command, options->wait);
  command->callback([options, reset]() { Run(*options, reset); });
}
}  // namespace

void AddOpenResetCommands(CLI::App& app) {
  AddDatasetCommand(app, "open", "Check a dataset and fill in the columns it lacks", false);
  AddDatasetCommand(app, "reset", "Recompute every derived column of a dataset from its instance files", true);
}
