// orvanel upload DATASET RESULTS: uploads a results file into a dataset as
// the desktop's Open results command does (new bounds verified, recorded
// under a new reference number, the best-known-solutions file and the
// performance report).  Options: --no-solutions (new upper bounds are not
// verified), --psplib or --quarx (solution reports), --not-simplify
// (accepted like the other dataset commands; an upload never simplifies),
// --instances-dir, --resources-dir, --wait (DatasetOptions.h).
// Exit 0 when every result was applied or found not better; 1 when it was
// refused (no results, no instances), voided by invalid data, a result was
// not applied (each is named in the summary), a file could not be saved,
// or another process held the dataset past --wait (nothing changed); 2 bad
// usage or an input file that cannot be read.  A dataset or results file
// whose column header is wrong is refused (1).
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetExtract.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "TerminalHost.h"
#include "Upload.h"

namespace {

struct TUploadCommandOptions {
  std::string dataset, results;
  TFolderOptions folders;
  double wait = 0;  // seconds (--wait)
  bool noSolutions = false, psplib = false, quarx = false, notSimplify = false;
};

int Run(const TUploadCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  session.simplifyNetwork = !o.notSimplify;
  session.lockWaitSeconds = o.wait;
  // The dataset is gone through once with its checks, keeping only the rows
  // the results name (read first for that, then again with their own
  // checks): memory of a few slices whatever the dataset's size.
  TCSVTable results;
  TDatasetExtract extract;
  if (LoadCSVPath(session, results, o.results, ";")) extract.Want(results);
  extract.Begin(StampOf(o.dataset));
  int exit =
      ScanDatasetArgument(session, o.dataset, [&](const TCSVTable& slice, int first) { extract.Add(slice, first); });
  if (exit == kExitDone) exit = ReadResultsArgument(session, o.results, results);
  if (exit != kExitDone) {
    return exit;
  }
  TUploadOutcome outcome;
  session.OpenBusyDialog();
  const bool done = UploadResults(session, o.dataset, o.results, !o.noSolutions, kUploadAll, o.psplib, o.quarx,
                                  nullptr, &results, &outcome, TCallerDataset::kKept, &extract);
  session.CloseBusyDialog();
  // Another process held the dataset past --wait: the message said so,
  // nothing changed.
  if (outcome.datasetBusy) return kExitFailed;
  const int notApplied = static_cast<int>(outcome.notApplied.size());
  if (notApplied > 0) std::fprintf(stderr, "%d results not applied (named above)\n", notApplied);
  return done && notApplied == 0 && session.savesFailed == 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddUploadCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TUploadCommandOptions>();
  auto* command = app.add_subcommand("upload", "Upload a results file into a dataset");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("RESULTS", o->results, "Results file")->required();
  command->add_flag("--no-solutions", o->noSolutions, "Accept new upper bounds without verifying their schedules");
  auto* psplib = command->add_flag("--psplib", o->psplib,
                                   "Write each verified solution as a PSPLIB report, and the research report");
  auto* quarx = command->add_flag("--quarx", o->quarx, "Append each verified solution to the QUARX report");
  psplib->excludes(quarx);
  quarx->excludes(psplib);
  command->add_flag("--not-simplify", o->notSimplify, "Accepted as by the other dataset commands (no effect here)");
  AddFolderOptions(command, o->folders);
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
