// orvanel open DATASET: checks the dataset as the desktop's Open command
// does and fills in what it lacks (completion mode of InitiateLBUB); the
// file is saved only when something changed.
// orvanel reset DATASET: recomputes every derived column of every instance
// row from the instance files, clears the optima and the record sets.
//
// Options of both: --not-simplify (instances are not simplified first),
// --instances-dir DIR, --resources-dir DIR, --wait SECONDS (how long to
// wait for another process that has the dataset locked, default 300;
// DatasetOptions.h).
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
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetOptions.h"
#include "DatasetReset.h"
#include "InputFiles.h"
#include "TerminalHost.h"

namespace {

struct TDatasetOptions {
  std::string dataset;
  TFolderOptions folders;
  double wait = 0;  // seconds (--wait)
  bool notSimplify = false;
};

int Run(const TDatasetOptions& options, bool reset) {
  const std::string& path = options.dataset;
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, path, options.folders, TMissingInstance::kLeftAsItIs);
  session.simplifyNetwork = !options.notSimplify;
  session.lockWaitSeconds = options.wait;

  TCSVTable table;
  if (int refused = ReadDatasetArgument(session, path, table)) {
    if (refused == kExitFailed) session.LogMessage("OnDataset", "Dataset file NOT loaded: " + path);
    return refused;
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
  if (outcome.instancesNotLoaded > 0)
    std::fprintf(stderr, "%d instance rows were not loaded and are left as they are\n", outcome.instancesNotLoaded);
  return outcome.datasetBusy || (outcome.saveAttempted && !outcome.saved) ? kExitFailed : kExitDone;
}

void AddDatasetCommand(CLI::App& app, TCommandList& commands, const char* name, const char* description,
                       bool reset) {
  auto options = std::make_shared<TDatasetOptions>();
  auto* command = app.add_subcommand(name, description);
  command->add_option("DATASET", options->dataset, "Dataset file")->required();
  command->add_flag("--not-simplify", options->notSimplify,
                    "Do not simplify the instances (zero durations, redundant resources, useless modes) first");
  AddFolderOptions(command, options->folders);
  AddWaitOption(command, options->wait);
  commands.Add(command, [options, reset] { return Run(*options, reset); });
}
}  // namespace

void AddOpenResetCommands(CLI::App& app, TCommandList& commands) {
  AddDatasetCommand(app, commands, "open", "Check a dataset and fill in the columns it lacks", false);
  AddDatasetCommand(app, commands, "reset", "Recompute every derived column of a dataset from its instance files",
                    true);
}
