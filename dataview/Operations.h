// The database operations the command handlers start, each behind one
// replaceable function so that the handlers do not depend on how (or
// whether yet) the operation is built, and tests can watch the calls.
//
// By default the dataset reset and completion run InitiateLBUB
// (DatasetReset.h), the upload and the single-solution check UploadResults
// (Upload.h).
#ifndef ORVANEL_OPERATIONS_H
#define ORVANEL_OPERATIONS_H

#include <string>

#include "CSVTable.h"

class TSession;
struct TUploadOutcome;

// Reset mode (reset true) recomputes every derived column of the dataset
// at path and reads the file itself (table null); completion mode fills in
// what the main window's table lacks, in place.  Both save the file when
// they changed it and report what they did.  Rows: every row (offset 0,
// step 1).  Answers false when it gave up waiting for the dataset that
// another process holds (DatasetLock.h): nothing was read or changed, and
// the window keeps what it shows.
typedef bool (*TDatasetResetRunner)(TSession& session, const std::string& path, bool reset, TCSVTable* table);
bool ResetDataset(TSession& session, const std::string& path, bool reset, TCSVTable* table);
// Installs runner (null: the default) and returns the one replaced.
TDatasetResetRunner SetDatasetResetRunner(TDatasetResetRunner runner);

// Uploads (instance -1) or checks one instance of the results file into
// the dataset; true when the run came to its end without invalid data, and
// the dataset file is then read again.
struct TUploadRequest {
  std::string datasetPath, resultsPath;
  bool verify = true;
  int instance = -1;
  bool psplibReport = false, quarxReport = false;
  TCSVTable* dataset = nullptr;
  TCSVTable* results = nullptr;
  TUploadOutcome* outcome = nullptr;  // what the run did (the check's pictures), when given
};
typedef bool (*TUploadRunner)(TSession& session, const TUploadRequest& request);
bool UploadResultsFile(TSession& session, const TUploadRequest& request);
TUploadRunner SetUploadRunner(TUploadRunner runner);

#endif
