// Reading the dataset or results file a command names.
//
// A file that does not open is a usage error: "cannot read <path>" on
// standard error, exit code 2.  A file the database refuses (a wrong
// column header, an empty dataset, binary data, a folder, a line beyond
// 64 MB) is a failure, exit code 1: the refusal box goes to standard
// output as every box does, and standard error gets one line naming the
// file and the reason.  Each answers kExitDone when the file was read and
// accepted, else the exit code of the refusal:
//
//   if (int refused = ReadDatasetArgument(session, path, table)) return refused;
#ifndef ORVANEL_INPUTFILES_H
#define ORVANEL_INPUTFILES_H

#include <string>

#include "CSVTable.h"
#include "DatasetFile.h"

class TSession;

// split (optional) receives the rows the dataset reading told apart.
int ReadDatasetArgument(TSession& session, const std::string& path, TCSVTable& table, TRowSplit* split = nullptr);
int ReadResultsArgument(TSession& session, const std::string& path, TCSVTable& table);

// ReadDatasetArgument for a command that goes once through a large dataset
// (ScanDataset of DatasetFile.h): each sees its slices.
int ScanDatasetArgument(TSession& session, const std::string& path,
                        const std::function<void(const TCSVTable& slice, int firstRow)>& each);

// ReadDatasetArgument under the dataset's shared lock (DatasetLock.h), for a
// command that only reads the dataset: one saved version.  Another process
// that held the dataset past the session's wait gives 1, with the lock's
// message; operation names the reading in it.
int ReadDatasetShared(TSession& session, const std::string& path, TCSVTable& table, const char* operation);
// The same for a command that goes once through the dataset without holding
// it: ScanDatasetArgument under the shared lock.
int ScanDatasetShared(TSession& session, const std::string& path, const char* operation,
                      const std::function<void(const TCSVTable& slice, int firstRow)>& each);

#endif
