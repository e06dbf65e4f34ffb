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
#include <memory>
#include <string>

#include "Audit.h"
#include "Commands.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "TerminalHost.h"

namespace {
struct TAuditCommandOptions {
  std::string dataset;
  TFolderOptions folders;
  bool notSimplify = false, noInstances = false;
};

int Run(const TAuditCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  session.simplifyNetwork = !o.notSimplify;
  TCSVTable dataset;
  if (int refused = ReadDatasetShared(session, o.dataset, dataset, "ReadDataset")) {
    return refused;
  }
  TAuditOptions options;
  options.loadInstances = !o.noInstances;
  session.OpenBusyDialog();
  TAuditReport report = AuditDataset(session, o.dataset, dataset, options);
  session.CloseBusyDialog();
  std::string text = report.Text(o.dataset);
  std::fputs(text.c_str() + 1, stdout);  // without the leading line feed
  std::fputc('\n', stdout);
  if (report.instances == 0) {
    // Nothing audited is no clean bill: a CI check must not pass on it.
    std::fprintf(stderr, "%s has no instance rows (13 or more fields, an ID above 0): nothing to audit\n",
                 o.dataset.c_str());
    return kExitFailed;
  }
  return report.Clean() ? kExitDone : kExitFailed;
}
}  // namespace

void AddAuditCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TAuditCommandOptions>();
  auto* command = app.add_subcommand("audit", "Check a dataset for contradictions without changing it");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  AddFolderOptions(command, o->folders);
  command->add_flag("--not-simplify", o->notSimplify,
                    "Compare with a reset made with --not-simplify (instances not simplified first)");
  command->add_flag("--no-instances", o->noInstances, "Leave out the checks that need the instance files");
  commands.Add(command, [o] { return Run(*o); });
}
