// orvanel audit DATASET [--instances-dir DIR] [--resources-dir DIR]
//   [--not-simplify] [--no-instances]
// checks a dataset for contradictions without changing it (Audit.h) and
// lists each finding, one per line, after a summary by kind.
// Instance files are looked for as by open and reset: relative to the
// working folder, then in the folder given or, without one, in the
// dataset file's own folder.  --not-simplify compares with a reset made
// with that option; --no-instances leaves out every check that needs the
// instance files.
// Exit 0 nothing found; 1 something found (usable as a check in a
// benchmark repository's CI), the dataset has no instance rows, or it was
// refused; 2 bad usage or an unreadable dataset.
#include <cstdio>
#include <string>

#include "Audit.h"
#include "CommandFiles.h"
#include "Commands.h"
#include "TerminalHost.h"

namespace {
struct TAuditCommandOptions {
  std::string dataset, instancesDir, resourcesDir;
  bool notSimplify = false, noInstances = false;
};

void Run(const TAuditCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseInstanceFolders(terminal, o.dataset, o.instancesDir, o.resourcesDir,
                     " Give the folder of its file with --instances-dir.",
                     " Give the folder of its resource file with --resources-dir.");
  session.simplifyNetwork = !o.notSimplify;
  TCSVTable dataset;
  if (ReadDatasetForCommand(session, o.dataset, dataset)) {
    TAuditOptions options;
    options.loadInstances = !o.noInstances;
    session.OpenBusyDialog();
    TAuditReport report = AuditDataset(session, o.dataset, dataset, options);
    session.CloseBusyDialog();
    std::string text = report.Text(o.dataset);
    std::fputs(text.c_str() + 1, stdout);  // without the leading line feed
    std::fputc('\n', stdout);
    commandExit = report.Clean() ? kExitDone : kExitFailed;
    if (report.instances == 0) {
      // Nothing audited is no clean bill: a CI check must not pass on it.
      std::fprintf(stderr, "%s has no instance rows (13 or more fields, an ID above 0): nothing to audit\n",
                   o.dataset.c_str());
      commandExit = kExitFailed;
    }
  }
  ClearCSVTable(dataset);
}
}  // namespace

void AddAuditCommand(CLI::App& app) {
  static TAuditCommandOptions o;
  auto* command = app.add_subcommand("audit", "Check a dataset for contradictions without changing it");
  command->add_option("DATASET", o.dataset, "Dataset file")->required();
  command->add_option("--instances-dir", o.instancesDir, "Folder of the instance files")
      ->check(CLI::ExistingDirectory);
  command->add_option("--resources-dir", o.resourcesDir, "Folder of the resource files")
      ->check(CLI::ExistingDirectory);
  command->add_flag("--not-simplify", o.notSimplify,
                    "Compare with a reset made with --not-simplify (instances not simplified first)");
  command->add_flag("--no-instances", o.noInstances, "Leave out the checks that need the instance files");
  command->callback([]() { Run(o); });
}
