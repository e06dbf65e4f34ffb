// orvanel generate DATASET FOLDER [--prefix PREFIX] [--force]: writes every
// instance to FOLDER/<prefix><ID>.rcp (.mm multi-mode, .rcs copied);
// --not-simplify keeps the instances as read.  A file that exists is
// replaced only with --force, an instance or resource file of the dataset
// never.  Reads the dataset under its shared lock
// (--wait, --instances-dir, --resources-dir: DatasetOptions.h).
// Exit 0 every instance written; 1 some file could not be written (or was
// not replaced) or some
// instance did not load, the dataset was refused, or another process held
// it past --wait; 2 bad usage or a dataset that cannot be read.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetOptions.h"
#include "Generation.h"
#include "InputFiles.h"
#include "TerminalHost.h"

namespace {

struct TGenerateOptions {
  std::string dataset, folder;
  std::string prefix = "Instance";
  TFolderOptions folders;
  double wait = 0;  // seconds (--wait)
  bool notSimplify = false, force = false;
};

int Run(const TGenerateOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  session.simplifyNetwork = !o.notSimplify;
  session.lockWaitSeconds = o.wait;
  TCSVTable dataset;
  if (int refused = ReadDatasetArgument(session, o.dataset, dataset)) {
    return refused;
  }
  std::string target = o.folder;
  if (target.empty() || target.back() != '/') target += "/";
  target += o.prefix;
  session.OpenBusyDialog();
  TGenerationOutcome outcome = GenerateInstanceSet(session, o.dataset, target, 1, 1, &dataset, o.force);
  session.CloseBusyDialog();
  if (outcome.datasetBusy) return kExitFailed;
  std::printf("%d instance files written to %s", outcome.written, o.folder.c_str());
  if (outcome.failed > 0) std::printf(", %d could not be written", outcome.failed);
  if (outcome.notLoaded > 0) std::printf(", %d instances did not load", outcome.notLoaded);
  std::printf("\n");
  return outcome.failed == 0 && outcome.notLoaded == 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddGenerateCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TGenerateOptions>();
  auto* command = app.add_subcommand("generate", "Write every instance of a dataset to a file of its own");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("FOLDER", o->folder, "Folder of the instance files written")
      ->required()
      ->check(CLI::ExistingDirectory);
  command->add_option("--prefix", o->prefix, "Prefix of the file names (default Instance)");
  command->add_flag("--not-simplify", o->notSimplify, "Write the instances without simplifying them");
  command->add_flag("--force", o->force, "Replace files that exist (never the dataset's own instance files)");
  AddFolderOptions(command, o->folders);
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
