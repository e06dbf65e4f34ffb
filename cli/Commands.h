// The subcommands of the orvanel tool.  Each Add...Command registers one
// subcommand on the application; its callback sets the exit code.
#ifndef ORVANEL_COMMANDS_H
#define ORVANEL_COMMANDS_H

#include <CLI/CLI.hpp>

// Exit codes of every command.
enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

// The exit code the command that ran asks for.
extern int commandExit;

void AddTableCommand(CLI::App& app);
void AddTemplateCommands(CLI::App& app);  // new-dataset, new-results
void AddStatsCommand(CLI::App& app);
void AddInfoCommand(CLI::App& app);
void AddConvertCommand(CLI::App& app);
void AddSatCommand(CLI::App& app);
void AddOpenResetCommands(CLI::App& app);  // open, reset
void AddUploadCommands(CLI::App& app);  // upload, check, generate, subset
void AddBenchBoundsCommand(CLI::App& app);
void AddImportTableCommand(CLI::App& app);
void AddExportCommand(CLI::App& app);
void AddAuditCommand(CLI::App& app);
void AddBoundCommand(CLI::App& app);
void AddReportCommand(CLI::App& app);

// --wait SECONDS on a command that locks a dataset (the session's
// lockWaitSeconds; DatasetLock.h): how long it waits for another process
// before it gives up, changing nothing (exit 1).
void AddWaitOption(CLI::App* command, double& seconds);

#endif
