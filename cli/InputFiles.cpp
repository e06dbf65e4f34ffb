// The input files of the commands: read, checked, and the exit code set.
#include "InputFiles.h"

#include <cstdio>

#include "Commands.h"
#include "DatasetFile.h"
#include "ResultsFile.h"

namespace {
bool Accepted(TFileCheck check, const std::string& path, const TRowSplit& split, const char* header) {
  if (check == kFileAccepted) return true;
  if (check == kFileUnreadable) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    commandExit = kExitUsage;
    return false;
  }
  if (split.refusedRow >= 0)
    std::fprintf(stderr, "%s: the column header at row %d is not %s\n", path.c_str(), split.refusedRow + 1, header);
  else
    std::fprintf(stderr, "%s\n", split.refusal.c_str());
  commandExit = kExitFailed;
  return false;
}
}  // namespace

bool ReadDatasetArgument(TSession& session, const std::string& path, TCSVTable& table) {
  TRowSplit split;
  return Accepted(ReadDatasetPath(session, path, table, split), path, split, "ID;Ref1;Ref2;Ref3");
}

bool ReadResultsArgument(TSession& session, const std::string& path, TCSVTable& table) {
  TRowSplit split;
  return Accepted(ReadResultsPath(session, path, table, split), path, split, "ID;Type;Value;Time");
}
