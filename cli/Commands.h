// The subcommands of the orvanel tool.
//
// Each Add...Command registers one subcommand on the application and hands
// its run to the command list: a function that does the work and answers
// the exit code.  main parses the command line and runs the one subcommand
// parsed; nothing else decides the exit code.  A command file looks like:
//
//   void AddStatsCommand(CLI::App& app, TCommandList& commands) {
//     auto o = std::make_shared<TStatsOptions>();  // filled by the parse
//     CLI::App* command = app.add_subcommand("stats", "...");
//     command->add_option("DATASET", o->dataset, "Dataset file")->required();
//     commands.Add(command, [o] { return Run(*o); });
//   }
//
// The options shared by several commands (--instances-dir,
// --resources-dir, --wait) are in DatasetOptions.h; reading the input
// files a command names, with the exit codes of a refusal, in
// InputFiles.h; the guards of the files it writes in OutputFiles.h.
#ifndef ORVANEL_COMMANDS_H
#define ORVANEL_COMMANDS_H

#include <CLI/CLI.hpp>
#include <functional>
#include <utility>
#include <vector>

// Exit codes of every command.
enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

// What runs one subcommand, once its options are parsed: its exit code.
using TCommandRun = std::function<int()>;

// The subcommands registered and their runs.
class TCommandList {
 public:
  void Add(CLI::App* command, TCommandRun run) { runs.emplace_back(command, std::move(run)); }
  // Runs the subcommand the parse chose; false when it chose none.
  bool RunParsed(int& exitCode) const {
    for (const auto& entry : runs)
      if (entry.first->parsed()) {
        exitCode = entry.second();
        return true;
      }
    return false;
  }

 private:
  std::vector<std::pair<CLI::App*, TCommandRun>> runs;
};

void AddTableCommand(CLI::App& app, TCommandList& commands);
void AddTemplateCommands(CLI::App& app, TCommandList& commands);  // new-dataset, new-results
void AddStatsCommand(CLI::App& app, TCommandList& commands);
void AddInfoCommand(CLI::App& app, TCommandList& commands);
void AddConvertCommand(CLI::App& app, TCommandList& commands);
void AddSatCommand(CLI::App& app, TCommandList& commands);
void AddOpenResetCommands(CLI::App& app, TCommandList& commands);  // open, reset
void AddUploadCommand(CLI::App& app, TCommandList& commands);
void AddCheckCommand(CLI::App& app, TCommandList& commands);
void AddGenerateCommand(CLI::App& app, TCommandList& commands);
void AddSubsetCommand(CLI::App& app, TCommandList& commands);
void AddBenchBoundsCommand(CLI::App& app, TCommandList& commands);
void AddImportTableCommand(CLI::App& app, TCommandList& commands);
void AddExportCommand(CLI::App& app, TCommandList& commands);
void AddAuditCommand(CLI::App& app, TCommandList& commands);
void AddBoundCommand(CLI::App& app, TCommandList& commands);
void AddSolveCommand(CLI::App& app, TCommandList& commands);
void AddReportCommand(CLI::App& app, TCommandList& commands);
void AddWithdrawCommand(CLI::App& app, TCommandList& commands);
void AddHistoryCommand(CLI::App& app, TCommandList& commands);
void AddRebuildHistoryCommand(CLI::App& app, TCommandList& commands);

#endif
