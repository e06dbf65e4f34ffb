// orvanel export DATASET [--json FILE | --csv FILE]: writes the dataset for
// other programs (DatasetExport.h): JSON, or CSV; without an option, JSON
// on standard output ("-" as FILE is standard output too).  FILE is
// written through a temporary file and replaces an earlier export; it may
// not be the dataset itself.  Fields that are no number (written as null)
// are counted on stderr with the first of them.  The JSON gives each
// instance its history when the dataset has one (HistoryFile.h); a history
// that does not read is refused (exit 1, "FILE:LINE: ..." on stderr).
// Exit 0 written; 1 the dataset was refused or FILE cannot be written;
// 2 bad usage or an unreadable dataset.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetChecks.h"
#include "DatasetExport.h"
#include "DatasetFile.h"
#include "InputFiles.h"
#include "OutputFiles.h"
#include "HistoryFile.h"
#include "SafeFile.h"
#include "TerminalHost.h"

namespace {
struct TExportOptions {
  std::string dataset, json, csv;
};

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Run(const TExportOptions& o) {
  const bool csv = !o.csv.empty();
  const std::string output = csv ? o.csv : o.json.empty() ? "-" : o.json;
  if (output != "-" && OutputIsInput(output, o.dataset, "dataset")) return kExitUsage;
  TTerminalSession terminal;
  TSession& session = terminal.session;
  TCSVTable dataset;
  if (int refused = ReadDatasetShared(session, o.dataset, dataset, "ReadDataset")) {
    return refused;
  }
  // The JSON carries each instance's history when the dataset has one.
  TResultHistory history;
  std::string why;
  const THistoryRead historyRead = csv ? kHistoryAbsent : ReadHistory(HistoryFileName(o.dataset), history, why);
  if (historyRead == kHistoryRefused) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return kExitFailed;
  }
  TExportOutcome outcome;
  auto write = [&](FILE* file) {
    outcome = csv ? ExportCsv(dataset, file)
                  : ExportJson(dataset, BaseName(o.dataset), file, historyRead == kHistoryRead ? &history : nullptr);
    return outcome.written;
  };
  bool written;
  if (output == "-") {
    written = write(stdout) && std::fflush(stdout) == 0;
  } else {
    written = WriteFileSafely(session, output, write);
    if (written)
      std::fprintf(stderr, "%d instances%s written to %s\n", outcome.instances,
                   csv ? "" : (" and " + std::to_string(outcome.recordSets) + " record sets").c_str(),
                   output.c_str());
  }
  if (outcome.notNumbers > 0)
    std::fprintf(stderr, "%d fields are no number and are written as %s; the first: row %d, column %s (\"%s\")\n",
                 outcome.notNumbers, csv ? "empty fields" : "null", outcome.firstNotNumberRow + 1,
                 kDatasetColumnNames[outcome.firstNotNumberColumn < kDatasetColumns ? outcome.firstNotNumberColumn : 0],
                 CSVField(dataset, outcome.firstNotNumberRow, outcome.firstNotNumberColumn));
  // Rows the export cannot write as instances are named, not dropped.
  const std::string leftOut = LeftOutRowsText(LeftOutRows(dataset));
  if (!leftOut.empty()) std::fprintf(stderr, "%s\n", leftOut.c_str());
  if (!written)
    std::fprintf(stderr, "%s\n",
                 output == "-" ? "standard output cannot be written"
                               : SaveFailureText(session, "", output + " cannot be written").c_str());
  return written ? kExitDone : kExitFailed;
}
}  // namespace

void AddExportCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TExportOptions>();
  auto* command = app.add_subcommand("export", "Write a dataset as JSON or CSV for other programs");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  auto* json = command->add_option("--json", o->json, "JSON file to write (default: JSON on standard output)")
                   ->check(OutputFileCheck());
  auto* csv = command->add_option("--csv", o->csv, "CSV file to write")->check(OutputFileCheck());
  json->excludes(csv);
  csv->excludes(json);
  commands.Add(command, [o] { return Run(*o); });
}
