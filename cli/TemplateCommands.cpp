// orvanel new-dataset FILE [--instances N]: writes the template of a new
// dataset for N instances (default 100) and prints the creation message.
// orvanel new-results DATASET FILE: writes the results template for the
// record rows of DATASET and prints the creation message.
// Exit 0 written; 1 the dataset was refused or FILE cannot be written;
// 2 bad usage or DATASET unreadable.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "DatasetFile.h"
#include "Templates.h"

namespace {
// True when both names lead to the same existing file.
bool SameFile(const std::string& a, const std::string& b) {
  char* ra = realpath(a.c_str(), nullptr);
  char* rb = realpath(b.c_str(), nullptr);
  bool same = ra != nullptr && rb != nullptr && std::string(ra) == rb;
  std::free(ra);
  std::free(rb);
  return same;
}
}  // namespace

void AddTemplateCommands(CLI::App& app) {
  auto* newDataset = app.add_subcommand("new-dataset", "Write the template of a new dataset");
  static std::string datasetFile;
  static int instances = 100;
  newDataset->add_option("FILE", datasetFile, "Dataset file to create")->required();
  newDataset->add_option("-n,--instances", instances, "Number of instance lines (default 100)")
      ->check(CLI::Range(0, INT_MAX));
  newDataset->callback([]() { commandExit = NewDatasetFile(datasetFile, instances) ? kExitDone : kExitFailed; });

  auto* newResults = app.add_subcommand("new-results", "Write a results template for the instances of a dataset");
  static std::string dataset, resultsFile;
  newResults->add_option("DATASET", dataset, "Dataset whose instances the results are for")->required();
  newResults->add_option("FILE", resultsFile, "Results file to create")->required();
  newResults->callback([]() {
    if (SameFile(dataset, resultsFile)) {
      std::fprintf(stderr, "%s is the dataset itself; choose another results file\n", resultsFile.c_str());
      commandExit = kExitUsage;
      return;
    }
    TCSVTable table;
    TRowSplit split;
    TFileCheck check = ReadDatasetPath(dataset, table, split);
    if (check == kFileUnreadable) {
      std::fprintf(stderr, "cannot read %s\n", dataset.c_str());
      commandExit = kExitUsage;
    } else if (check == kFileRefused) {
      std::fprintf(stderr, "%s: the column header at row %d is not ID;Ref1;Ref2;Ref3\n", dataset.c_str(),
                   split.refusedRow + 1);
      commandExit = kExitFailed;
    } else {
      commandExit = NewResultsFile(resultsFile, table, split.recordRows) ? kExitDone : kExitFailed;
    }
    ClearCSVTable(table);
  });
}
