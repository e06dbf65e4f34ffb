/*
 * Reads a dataset for a command and turns each way it can fail into a false return with
 * commandExit set; on success commandExit is left untouched.
 */
#include "CommandFiles.h"

#include <cstdio>

#include "Commands.h"
#include "DatasetFile.h"
#include "DatasetLock.h"

bool ReadDatasetForCommand(TSession& session, const std::string& path, TCSVTable& table) {
  TRowSplit split;
  TFileCheck check;
  {
    // One saved version: read under the dataset's shared lock.
    TDatasetLock lock(session, path, TLockMode::kShared, "ReadDataset");
    if (!lock.Granted()) {
      commandExit = kExitFailed;
      return false;
    }
    // The block ends here, so the lock is not held while messages are printed.
    check = ReadDatasetPath(session, path, table, split);
  }
  if (check == kFileUnreadable) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    commandExit = kExitUsage;
    return false;
  }
  if (check == kFileRefused) {
    // refusedRow counts from 0, so row 0 is printed as row 1; a negative value means the reason is
    // in split.refusal.
    if (split.refusedRow >= 0)
      std::fprintf(stderr, "%s: the column header at row %d is not ID;Ref1;Ref2;Ref3\n", path.c_str(),
                   split.refusedRow + 1);
    else
      std::fprintf(stderr, "%s\n", split.refusal.c_str());
    commandExit = kExitFailed;
    return false;
  }
  return true;
}
