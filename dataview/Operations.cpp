// The runners of the database operations, and their defaults until the
// operations exist.
#include "Operations.h"

#include <wx/log.h>

namespace {
void UnavailableReset(const std::string&, bool reset, TCSVTable*) {
  // Completion runs on every Open: stay quiet there.
  if (reset) wxLogMessage("%s", "The dataset reset is not available in this version.");
}

bool UnavailableUpload(const TUploadRequest& request) {
  wxLogMessage("%s", request.instance < 0 ? "The upload of results is not available in this version."
                                          : "The solution check is not available in this version.");
  return false;
}

TDatasetResetRunner resetRunner = UnavailableReset;
TUploadRunner uploadRunner = UnavailableUpload;
}  // namespace

void ResetDataset(const std::string& path, bool reset, TCSVTable* table) { resetRunner(path, reset, table); }

TDatasetResetRunner SetDatasetResetRunner(TDatasetResetRunner runner) {
  TDatasetResetRunner previous = resetRunner;
  resetRunner = runner != nullptr ? runner : UnavailableReset;
  return previous;
}

bool UploadResultsFile(const TUploadRequest& request) { return uploadRunner(request); }

TUploadRunner SetUploadRunner(TUploadRunner runner) {
  TUploadRunner previous = uploadRunner;
  uploadRunner = runner != nullptr ? runner : UnavailableUpload;
  return previous;
}
