// The runners of the database operations: by default the database's own.
#include "Operations.h"

#include "DatasetReset.h"
#include "Upload.h"

namespace {
// Sends each database operation through a function pointer that starts at a default runner and can
// be swapped. The defaults adapt the arguments and result of the database's own functions: a reset
// succeeds unless the dataset was busy.
bool RunInitiateLBUB(TSession& session, const std::string& path, bool reset, TCSVTable* table) {
  return !InitiateLBUB(session, path, reset, 0, 1, table).datasetBusy;
}

bool RunUploadResults(TSession& session, const TUploadRequest& r) {
  return UploadResults(session, r.datasetPath, r.resultsPath, r.verify, r.instance, r.psplibReport, r.quarxReport, r.dataset,
                       r.results, r.outcome);
}

TDatasetResetRunner resetRunner = RunInitiateLBUB;
TUploadRunner uploadRunner = RunUploadResults;
}  // namespace

bool ResetDataset(TSession& session, const std::string& path, bool reset, TCSVTable* table) {
  return resetRunner(session, path, reset, table);
}

TDatasetResetRunner SetDatasetResetRunner(TDatasetResetRunner runner) {
  TDatasetResetRunner previous = resetRunner;
  // The pointer is never left null, so ResetDataset calls it unchecked. Passing the returned
  // runner back in restores the earlier state.
  resetRunner = runner != nullptr ? runner : RunInitiateLBUB;
  return previous;
}

bool UploadResultsFile(TSession& session, const TUploadRequest& request) { return uploadRunner(session, request); }

TUploadRunner SetUploadRunner(TUploadRunner runner) {
  TUploadRunner previous = uploadRunner;
  uploadRunner = runner != nullptr ? runner : RunUploadResults;
  return previous;
}
