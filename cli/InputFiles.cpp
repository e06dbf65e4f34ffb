// The input files of the commands: read, checked, and the exit code told.
#include "InputFiles.h"

#include <cstdio>

#include "Commands.h"
#include "DatasetLock.h"
#include "ResultsFile.h"

namespace {
// Turns the outcome of a read or scan into an exit code and, on refusal, one line on standard
// error. The header text serves only that message; the column check itself has been done by the
// time this runs.
int Accepted(TFileCheck check, const std::string& path, const TRowSplit& split, const char* header) {
  if (check == kFileAccepted) return kExitDone;
  if (check == kFileUnreadable) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return kExitUsage;
  }
  // refusedRow counts from 0 and is printed from 1, so 0 reads as row 1. A negative value means no
  // row was singled out, and the refusal text is printed instead.
  if (split.refusedRow >= 0)
    std::fprintf(stderr, "%s: the column header at row %d is not %s\n", path.c_str(), split.refusedRow + 1, header);
  else
    std::fprintf(stderr, "%s\n", split.refusal.c_str());
  return kExitFailed;
}
}  // namespace

// A caller that passes no split still gets the full message, because own then holds the refusal
// details that Accepted reads.
int ReadDatasetArgument(TSession& session, const std::string& path, TCSVTable& table, TRowSplit* split) {
  TRowSplit own;
  TRowSplit& rows = split != nullptr ? *split : own;
  return Accepted(ReadDatasetPath(session, path, table, rows), path, rows, "ID;Ref1;Ref2;Ref3");
}

int ReadResultsArgument(TSession& session, const std::string& path, TCSVTable& table) {
  TRowSplit split;
  return Accepted(ReadResultsPath(session, path, table, split), path, split, "ID;Type;Value;Time");
}

int ReadDatasetShared(TSession& session, const std::string& path, TCSVTable& table, const char* operation) {
  TDatasetLock lock(session, path, TLockMode::kShared, operation);
  if (!lock.Granted()) return kExitFailed;
  return ReadDatasetArgument(session, path, table);
}

int ScanDatasetArgument(TSession& session, const std::string& path,
                        const std::function<void(const TCSVTable& slice, int firstRow)>& each) {
  TRowSplit split;
  return Accepted(ScanDatasetPath(session, path, split, each), path, split, "ID;Ref1;Ref2;Ref3");
}

int ScanDatasetShared(TSession& session, const std::string& path, const char* operation,
                      const std::function<void(const TCSVTable& slice, int firstRow)>& each) {
  // The lock object stays in scope until the scan returns, so it spans every call of each. When
  // the lock is not granted, each is never called.
  TDatasetLock lock(session, path, TLockMode::kShared, operation);
  if (!lock.Granted()) return kExitFailed;
  return ScanDatasetArgument(session, path, each);
}
