// orvanel import-table DATASET TABLE -o RESULTS [--reference TEXT]
//   [--author TEXT] [--date TEXT] [--set NAME] [--columns LIST]
//   [--makespans optimal|heuristic] [--force]
// turns a published table of bounds into a results file for DATASET (see
// TableImport.h for the layouts, the matching and the conversion), to be
// recorded with "orvanel upload DATASET RESULTS --no-solutions".
//
// The layout: --columns LIST names the columns of a plain CSV ("file,lb,ub";
// names file, lb, ub, opt, seconds, ms, - for a column to ignore); without
// it, a table whose first line is "problem,optimum" is an optimum CSV, any
// other a solution list.  --makespans says what the makespans of a
// solution list are (default: optima, or best known upper bounds for the
// date/author variant).  The date/author variant writes one results file
// per author: RESULTS itself for one author, RESULTS with "-1", "-2", ...
// before its extension for several.
//
// Output: a summary on stdout; the rows the table marks infeasible; the
// instances no row names; every row not used as "TABLE:LINE: reason" on
// stderr.  An existing results file is replaced only with --force; an
// output that is DATASET or TABLE is refused.
// Exit 0 every row was used; 1 some row could not be used (what could be
// used is written), the dataset was refused or a file could not be
// written; 2 bad usage or an unreadable input.
#include <cstdio>
#include <memory>
#include <string>

#include "BoundTables.h"
#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetFile.h"
#include "InputFiles.h"
#include "OutputFiles.h"
#include "SafeFile.h"
#include "TableImport.h"
#include "TerminalHost.h"

namespace {
// Rows about instances the dataset does not hold named in the summary.
const int kRowsNamed = 5;

struct TImportTableOptions {
  std::string dataset, table, output, reference, author, date, set, columns, makespans;
  bool force = false;
};

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The table read in its layout: kExitDone, or the exit code of a table
// that cannot be read.
int ReadTable(const TImportTableOptions& o, TBoundTable& table) {
  std::string text;
  if (!ReadWholeFile(o.table, text)) {
    std::fprintf(stderr, "cannot read %s\n", o.table.c_str());
    return kExitUsage;
  }
  if (!o.columns.empty()) {
    std::vector<TColumn> columns;
    std::string reason;
    if (!ParseColumns(o.columns, columns, reason)) {
      std::fprintf(stderr, "--columns: %s\n", reason.c_str());
      return kExitUsage;
    }
    ReadColumnCsv(text, columns, table);
  } else if (GuessTableLayout(text) == kOptimumCsv) {
    ReadOptimumCsv(text, table);
  } else {
    ReadSolutionList(text, table);
  }
  return kExitDone;
}

const char* LayoutName(const TBoundTable& table) {
  switch (table.layout) {
    case kOptimumCsv: return "optimum CSV (problem,optimum)";
    case kColumnCsv: return "CSV with the named columns";
    default:
      return table.authorsPerRow ? "solution list (parameter, instance, makespan, date, author)"
                                 : "solution list (parameter, instance, makespan, cpu-time)";
  }
}

int Run(const TImportTableOptions& o) {
  if (OutputIsInput(o.output, o.dataset, "dataset") || OutputIsInput(o.output, o.table, "table")) return kExitUsage;
  if (OutputNotWritable(o.output)) return kExitFailed;
  TTerminalSession terminal;
  TSession& session = terminal.session;
  TCSVTable dataset;
  TBoundTable table;
  int refused = ReadDatasetShared(session, o.dataset, dataset, "ReadDataset");
  if (refused == kExitDone) refused = ReadTable(o, table);
  if (refused != kExitDone) {
    return refused;
  }
  if (table.rows.empty() && table.problems.empty()) {
    std::fprintf(stderr,
                 "%s holds no table rows: expected a solution list (rows \"parameter, instance, makespan, ...\"), a "
                 "\"problem,optimum\" CSV, or a CSV whose columns --columns names\n",
                 o.table.c_str());
    return kExitFailed;
  }
  TImportOptions options;
  options.set = o.set;
  options.authors = o.author;
  options.reference = o.reference;
  options.date = o.date;
  options.tableName = BaseName(o.table);
  if (o.makespans == "optimal") options.listType = kTypeOptimal;
  if (o.makespans == "heuristic") options.listType = kTypeHeuristic;
  TImportOutcome outcome;
  const bool started = ImportTable(dataset, table, options, outcome);
  if (!started) {
    std::fprintf(stderr, "%s: %s\n", o.table.c_str(), outcome.reason.c_str());
    return kExitFailed;
  }
  if (table.layout != kSolutionList && !o.makespans.empty())
    std::fprintf(stderr, "--makespans applies to solution lists only; %s is not one\n", o.table.c_str());
  if (table.authorsPerRow && !o.author.empty())
    std::fprintf(stderr, "--author is not used: the table names the author of every row\n");

  const int rows = static_cast<int>(table.rows.size() + table.problems.size());
  std::printf("%s: %s, %d rows\n", o.table.c_str(), LayoutName(table), rows);
  if (table.layout == kSolutionList)
    std::printf("Instances named by the rule %s<parameter>_<instance>%s\n", outcome.setName.c_str(),
                outcome.extension.c_str());
  std::printf("%d rows used, %d not used, %d marked infeasible\n", outcome.rowsUsed,
              static_cast<int>(outcome.unused.size()), static_cast<int>(outcome.infeasible.size()));
  if (!outcome.notInDataset.empty()) {
    // A table of a whole set read for a dataset of part of it.
    const int n = static_cast<int>(outcome.notInDataset.size());
    std::printf("%d rows name instances the dataset does not hold, such as", n);
    for (int i = 0; i < n && i < kRowsNamed; i++)
      std::printf("%s %s (line %d)", i > 0 ? "," : "", outcome.notInDataset[i].text.c_str(),
                  outcome.notInDataset[i].line);
    std::printf("%s\n", n > kRowsNamed ? ", ..." : "");
  }
  if (!outcome.infeasible.empty()) {
    std::printf("Infeasible by the table (makespan %d: no feasible schedule exists), no result written:\n",
                kInfeasibleMarker);
    for (const TInfeasibleRow& row : outcome.infeasible) {
      std::printf("  line %d: %s", row.line, row.name.c_str());
      if (row.id > 0) std::printf(" (instance %d of the dataset)", row.id);
      std::printf("\n");
    }
  }
  if (!outcome.instancesWithoutRow.empty()) {
    std::printf("Instances of the dataset that no row names:\n");
    for (const TUnnamedInstance& instance : outcome.instancesWithoutRow)
      std::printf("  instance %d: %s\n", instance.id, instance.file.c_str());
  }
  for (const TTableProblem& problem : outcome.unused)
    std::fprintf(stderr, "%s:%d: %s\n", o.table.c_str(), problem.line, problem.text.c_str());

  bool written = true, usage = false;
  int files = 0;
  for (const TImportFile& file : outcome.files)
    if (!file.lines.empty()) files++;
  int k = 0;
  for (const TImportFile& file : outcome.files) {
    if (file.lines.empty()) continue;
    const std::string path = NumberedResultsName(o.output, ++k, files);
    if (path != o.output && (OutputIsInput(path, o.dataset, "dataset") || OutputIsInput(path, o.table, "table"))) {
      usage = true;
      written = false;
      continue;
    }
    if (ExistsWithoutForce(path, o.force)) {
      written = false;
      continue;
    }
    if (!WriteResultsFile(session, path, file.header, file.lines)) {
      std::fprintf(stderr, "%s\n", SaveFailureText(session, "", path + " cannot be written").c_str());
      written = false;
      continue;
    }
    std::printf("Written %s: %d results", path.c_str(), static_cast<int>(file.lines.size()));
    if (!file.author.empty()) std::printf(" of %s", file.author.c_str());
    std::printf(" (Time: the table's CPU time in ms, 0 where it gives none)\n");
    std::printf("Record it with: orvanel upload %s %s --no-solutions\n", o.dataset.c_str(), path.c_str());
  }
  if (files == 0) std::printf("No results file written: no row could be used\n");
  if (outcome.rowsUsed == 0 && !outcome.instancesWithoutRow.empty())
    std::printf("No row names an instance of the dataset (its first is %s): is the table about this set?\n",
                outcome.instancesWithoutRow[0].file.c_str());
  if (usage) return kExitUsage;
  // Rows about instances the dataset does not hold are no failure; a row
  // that does not parse, an ambiguous or repeated one, or a table of which
  // no row is about the dataset is.
  return written && outcome.unused.empty() && outcome.rowsUsed > 0 && files > 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddImportTableCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TImportTableOptions>();
  auto* command = app.add_subcommand("import-table", "Turn a published table of bounds into a results file");
  command->add_option("DATASET", o->dataset, "Dataset whose instances the table is about")->required();
  command->add_option("TABLE", o->table, "Published table: a solution list, problem,optimum CSV, or a CSV")
      ->required();
  command->add_option("-o,--output", o->output, "Results file to write")->required()->check(OutputFileCheck());
  command->add_option("--reference", o->reference, "Reference of the results (default: the table's)");
  command->add_option("--author", o->author, "Authors of the results (default: the table's)");
  command->add_option("--date", o->date, "Date of the results (default: the table's)");
  command->add_option("--set", o->set, "Set name of a solution list's naming rule (default: the table's head)");
  command->add_option("--columns", o->columns, "Columns of a plain CSV, e.g. file,lb,ub (file lb ub opt seconds ms -)");
  command->add_option("--makespans", o->makespans, "What a solution list's makespans are: optimal or heuristic")
      ->check(CLI::IsMember({"optimal", "heuristic"}));
  command->add_flag("-f,--force", o->force, "Replace the results file when it exists");
  commands.Add(command, [o] { return Run(*o); });
}
