// Acceptance and split of results files.
#include "ResultsFile.h"

// Ties the shared table reader and splitter to the column names and refusal texts of results
// files; the path variant opens the file, passes it to the stream variant and closes it whatever
// the answer.
const char* const kResultsFormatCaption = "Results file format";
const char* const kResultsFormatText =
    "Results file is not in the correct format. \nYou can initiate a new results file with the New command.";

namespace {
const char* const kResultsNames[3] = {"Type", "Value", "Time"};
}  // namespace

bool SplitResultsRows(const TCSVTable& table, TRowSplit& split) { return SplitTableRows(table, kResultsNames, split); }

bool ReadResults(TSession& session, FILE* file, TCSVTable& table, TRowSplit& split, const std::string& name) {
  return ReadSplitTable(session, file, table, split, kResultsNames, kResultsFormatCaption, kResultsFormatText,
                        name);
}

TFileCheck ReadResultsPath(TSession& session, const std::string& path, TCSVTable& table, TRowSplit& split) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    // No reader runs for a file that cannot be opened, so rows from an earlier file are cleared
    // here.
    ClearCSVTable(table);
    split.Clear();
    return kFileUnreadable;
  }
  bool accepted = ReadResults(session, file, table, split, path);
  std::fclose(file);
  return accepted ? kFileAccepted : kFileRefused;
}
