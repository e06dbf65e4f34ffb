// orvanel report DATASET [-o FOLDER] [--markdown FILE] [--group-by KEY]
//   [--title TEXT] [--force] [--schedules] [--instances-dir DIR]
//   [--resources-dir DIR]
// publishes a dataset (DatasetReport.h): FOLDER/index.html, a
// self-contained page of its statistics, classes, open instances and
// references with plots; with --schedules a page per best known solution
// (from "<dataset cut at .csv>_BKS.csv"); with --markdown the summary,
// class and open-instance tables as Markdown.  At least one of -o and
// --markdown.  --group-by: parameter (default), RS, RF, NC, CNC, OS, none,
// or an indicator column's name.  An existing report or Markdown file is
// replaced only with --force.  Instance files (for --schedules) are looked
// for as by open and reset.
// Exit 0 written; 1 the dataset was refused, the report exists (without
// --force) or cannot be written, or a schedule could not be drawn (each
// named; the rest is written); 2 bad usage (no output, an unknown key), an
// output that holds or is an input, or an unreadable dataset.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetOptions.h"
#include "DatasetReport.h"
#include "InputFiles.h"
#include "OrvanelVersion.h"
#include "TerminalHost.h"

namespace {
struct TReportCommandOptions {
  std::string dataset, folder, markdown, groupBy = "parameter", title;
  TFolderOptions folders;
  bool force = false, schedules = false;
};

int Run(const TReportCommandOptions& o) {
  TReportRequest request;
  request.dataset = o.dataset;
  request.folder = o.folder;
  request.markdown = o.markdown;
  request.title = o.title;
  request.force = o.force;
  request.schedules = o.schedules;
  request.generator = std::string("orvanel ") + ORVANEL_VERSION_TEXT;
  if (o.folder.empty() && o.markdown.empty()) {
    std::fprintf(stderr,
                 "report: give the folder of the page (-o FOLDER), a Markdown file (--markdown FILE), or both\n");
    return kExitUsage;
  }
  if (o.schedules && o.folder.empty()) {
    std::fprintf(stderr, "report: --schedules writes pages beside the report: give -o FOLDER\n");
    return kExitUsage;
  }
  if (!ReadGrouping(o.groupBy, request.grouping)) {
    std::fprintf(stderr, "report: --group-by %s: expected %s\n", o.groupBy.c_str(), kGroupingKeys);
    return kExitUsage;
  }
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  TCSVTable dataset;
  if (int refused = ReadDatasetShared(session, o.dataset, dataset, "ReadDataset")) {
    return refused;
  }
  const TReportOutcome outcome = WriteDatasetReport(session, dataset, request);
  switch (outcome.verdict) {
    case TReportOutcome::kInputInOutput:
      std::fprintf(stderr, "refused: %s\n", outcome.message.c_str());
      return kExitUsage;
    case TReportOutcome::kExists:
      std::fprintf(stderr, "%s\n", outcome.message.c_str());
      return kExitFailed;
    case TReportOutcome::kNotWritten:
    case TReportOutcome::kWritten:
      break;
  }
  for (const std::string& problem : outcome.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  if (!outcome.page.empty()) {
    std::printf("Report written to %s", outcome.page.c_str());
    if (o.schedules) std::printf(" with %d schedule pages", outcome.schedulePages);
    std::printf("\n");
  }
  if (outcome.verdict == TReportOutcome::kNotWritten) {
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return kExitFailed;
  }
  if (!o.markdown.empty()) std::printf("Markdown tables written to %s\n", o.markdown.c_str());
  return outcome.problems.empty() ? kExitDone : kExitFailed;
}
}  // namespace

void AddReportCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TReportCommandOptions>();
  auto* command = app.add_subcommand("report", "Publish a dataset as a self-contained web page (and Markdown tables)");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("-o,--output", o->folder, "Folder of the report: FOLDER/index.html");
  command->add_option("--markdown", o->markdown, "Markdown file of the summary, class and open-instance tables");
  command->add_option("--group-by", o->groupBy,
                      "Classes: parameter (default), RS, RF, NC, CNC, OS, none, or an indicator column");
  command->add_option("--title", o->title, "Title of the page (default: the dataset's Title)");
  command->add_flag("--force", o->force, "Replace an existing report or Markdown file");
  command->add_flag("--schedules", o->schedules, "A page with the picture of each best known solution");
  AddFolderOptions(command, o->folders);
  commands.Add(command, [o] { return Run(*o); });
}
