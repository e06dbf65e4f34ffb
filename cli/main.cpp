// orvanel: the command-line tool over the benchmark database operations.
// Exit codes: 0 done, 1 the operation refused or failed, 2 bad usage (no
// subcommand included: the usage goes to standard error) or an input file
// that does not open.  sat has its own: 10 satisfiable, 20 unsatisfiable.
#include <CLI/CLI.hpp>

#include "Commands.h"
#include "OrvanelVersion.h"

int commandExit = kExitDone;

int main(int argc, char** argv) {
  CLI::App app{"orvanel: maintain benchmark datasets of resource-constrained project scheduling instances"};
  app.set_version_flag("--version", std::string("orvanel ") + ORVANEL_VERSION_TEXT);
  app.require_subcommand(0, 1);
  AddTableCommand(app);
  AddTemplateCommands(app);
  AddStatsCommand(app);
  AddInfoCommand(app);
  AddConvertCommand(app);
  AddSatCommand(app);
  AddOpenResetCommands(app);
  AddUploadCommands(app);
  AddBenchBoundsCommand(app);
  AddImportTableCommand(app);
  AddExportCommand(app);
  AddAuditCommand(app);
  AddBoundCommand(app);
  AddReportCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? kExitDone : kExitUsage;
  }
  if (app.get_subcommands().empty()) {
    // Nothing asked for: a usage error, with the usage.
    std::fputs(app.help().c_str(), stderr);
    return kExitUsage;
  }
  return commandExit;
}
