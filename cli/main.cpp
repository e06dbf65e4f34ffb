// orvanel: the command-line tool over the benchmark database operations.
// Exit codes: 0 done, 1 the operation refused or failed, 2 bad usage (no
// subcommand included: the usage goes to standard error) or an input file
// that does not open.  sat has its own: 10 satisfiable, 20 unsatisfiable.
#include <CLI/CLI.hpp>

#include "Commands.h"
#include "OrvanelVersion.h"

int main(int argc, char** argv) {
  CLI::App app{"orvanel: maintain benchmark datasets of resource-constrained project scheduling instances"};
  app.set_version_flag("--version", std::string("orvanel ") + ORVANEL_VERSION_TEXT);
  app.require_subcommand(0, 1);
  TCommandList commands;
  AddTableCommand(app, commands);
  AddTemplateCommands(app, commands);
  AddStatsCommand(app, commands);
  AddInfoCommand(app, commands);
  AddConvertCommand(app, commands);
  AddSatCommand(app, commands);
  AddOpenResetCommands(app, commands);
  AddUploadCommand(app, commands);
  AddCheckCommand(app, commands);
  AddGenerateCommand(app, commands);
  AddSubsetCommand(app, commands);
  AddBenchBoundsCommand(app, commands);
  AddImportTableCommand(app, commands);
  AddExportCommand(app, commands);
  AddAuditCommand(app, commands);
  AddBoundCommand(app, commands);
  AddSolveCommand(app, commands);
  AddReportCommand(app, commands);
  AddWithdrawCommand(app, commands);
  AddHistoryCommand(app, commands);
  AddRebuildHistoryCommand(app, commands);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? kExitDone : kExitUsage;
  }
  int exitCode = kExitDone;
  if (!commands.RunParsed(exitCode)) {
    // Nothing asked for: a usage error, with the usage.
    std::fputs(app.help().c_str(), stderr);
    return kExitUsage;
  }
  return exitCode;
}
