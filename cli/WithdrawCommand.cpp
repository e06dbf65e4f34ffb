// orvanel withdraw DATASET REF --reason TEXT [--dry-run] [--no-solutions]
// takes a reference back (Withdraw.h): every instance whose bounds REF
// holds gets the best bounds the history holds without it, or the bounds
// the tool computes; the record set stays, marked withdrawn with the time
// and the reason.  --dry-run lists the changes and writes nothing;
// --no-solutions takes schedules never verified without verifying them.
// Instance files are looked for as by upload (--instances-dir,
// --resources-dir); --wait as by every command that locks a dataset.
// Exit 0 done; 1 refused (unknown or withdrawn reference, a history that
// does not read, the dataset busy) or a file not saved; 2 bad usage or an
// unreadable dataset.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "TerminalHost.h"
#include "Withdraw.h"

namespace {
struct TWithdrawCommandOptions {
  std::string dataset, reason;
  int reference = 0;
  TFolderOptions folders;
  double wait = 0;
  bool dryRun = false, noSolutions = false;
};

int Run(const TWithdrawCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  session.lockWaitSeconds = o.wait;
  TCSVTable dataset;
  const int refused = ReadDatasetArgument(session, o.dataset, dataset);
  ClearCSVTable(dataset);
  if (refused != kExitDone) return refused;
  TWithdrawOptions options;
  options.dryRun = o.dryRun;
  options.verify = !o.noSolutions;
  const TWithdrawOutcome outcome = WithdrawReference(session, o.dataset, o.reference, o.reason, options);
  if (outcome.refused) return kExitFailed;
  return session.savesFailed == 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddWithdrawCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TWithdrawCommandOptions>();
  auto* command = app.add_subcommand("withdraw",
                                     "Take a reference back: its instances get the bounds they had "
                                     "without it");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("REF", o->reference, "Reference number (record set) to withdraw")
      ->required()
      ->check(CLI::PositiveNumber);
  command->add_option("--reason", o->reason, "Why it is withdrawn (kept in the record set)")->required();
  command->add_flag("--dry-run", o->dryRun, "List what would change, write nothing");
  command->add_flag("--no-solutions", o->noSolutions, "Take schedules never verified without verifying them");
  AddFolderOptions(command, o->folders);
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
