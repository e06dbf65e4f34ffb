// The instance-file state of a session.
#include "InstanceFileState.h"

// Clears the cached dataset and resource tables when the state is destroyed or reset, together
// with the names and stamps that say which files they came from.
TInstanceFileState::~TInstanceFileState() {
  ClearCSVTable(dataset);
  ClearCSVTable(resources);
}

// The resource folder and its fallback flag stay as they are; only Forget resets those.
void TInstanceFileState::ForgetResources() {
  ClearCSVTable(resources);
  resourceName.clear();
  resourceStamp = TFileStamp();
  resourceMissing = false;
}

void TInstanceFileState::Forget() {
  ClearCSVTable(dataset);
  datasetName.clear();
  datasetStamp = TFileStamp();
  morphologyPrefix = resourcePrefix = "./";
  ForgetResources();
  instanceFallbackTried = resourceFallbackTried = false;
  format = 1;
}
