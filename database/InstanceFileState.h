// The state LoadInstance keeps between calls (InstanceFiles.h): the
// dataset and resource tables last read, with the stamps of their files.
// Each session owns one (Session.h).
#ifndef ORVANEL_INSTANCEFILESTATE_H
#define ORVANEL_INSTANCEFILESTATE_H

#include <string>

#include "CSVTable.h"
#include "FileStamp.h"

struct TInstanceFileState {
  TCSVTable dataset;  // read by LoadInstance when the caller passes none
  std::string datasetName;
  TFileStamp datasetStamp;  // of the file when dataset was read
  std::string morphologyPrefix = "./";
  std::string resourcePrefix = "./";
  TCSVTable resources;  // the last resource file read
  std::string resourceName;
  TFileStamp resourceStamp;  // of the file when resources was read
  bool resourceMissing = false;  // resourceName was asked for and cancelled
  // The session's fallback folders (TSession) already tried for the
  // current dataset.
  bool instanceFallbackTried = false;
  bool resourceFallbackTried = false;
  int format = 1;  // the LoadFormat of the last Format row seen

  TInstanceFileState() = default;
  TInstanceFileState(const TInstanceFileState&) = delete;
  TInstanceFileState& operator=(const TInstanceFileState&) = delete;
  ~TInstanceFileState();
  // Empties the resource table and forgets its name.
  void ForgetResources();
  // Back to the state of a fresh session.
  void Forget();
};

#endif
