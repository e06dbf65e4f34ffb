// The runners of the database operations: the database's own, or a
// notice while an operation is not built.
#include "Operations.h"

#include <wx/log.h>

#include "DatasetReset.h"

namespace {
void RunInitiateLBUB(const std::string& path, bool reset, TCSVTable* table) {
  InitiateLBUB(path, reset, 0, 1, table);
}

bool UnavailableUpload(const TUploadRequest& request) {
  wxLogMessage("%s", request.instance < 0 ? "The upload of results is not available in this version."
                                          : "The solution check is not available in this version.");
  return false;
}

TDatasetResetRunner resetRunner = RunInitiateLBUB;
TUploadRunner uploadRunner = UnavailableUpload;
}  // namespace

void ResetDataset(const std::string& path, bool reset, TCSVTable* table) { resetRunner(path, reset, table); }

TDatasetResetRunner SetDatasetResetRunner(TDatasetResetRunner runner) {
  TDatasetResetRunner previous = resetRunner;
  resetRunner = runner != nullptr ? runner : RunInitiateLBUB;
  return previous;
}

bool UploadResultsFile(const TUploadRequest& request) { return uploadRunner(request); }

TUploadRunner SetUploadRunner(TUploadRunner runner) {
  TUploadRunner previous = uploadRunner;
  uploadRunner = runner != nullptr ? runner : UnavailableUpload;
  return previous;
}
