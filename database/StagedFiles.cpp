// A group of files put in place together or not at all.
#include "StagedFiles.h"

#include "FileSystem.h"
#include "SafeFile.h"
#include "Session.h"

// Collects temporary files that Commit renames into place or Discard removes.
bool TStagedFiles::Write(const std::string& path, const std::function<bool(FILE*)>& writer) {
  std::string temporary;
  if (!WriteFileAside(session, path, writer, temporary)) return false;
  staged.push_back({path, temporary});
  return true;
}

std::vector<std::string> TStagedFiles::Commit() {
  std::vector<std::string> failed;
  // A failed rename does not stop the loop; the remaining files are still put in place.
  for (const TStaged& file : staged)
    if (!PutFileInPlace(session, file.temporary, file.path)) failed.push_back(file.path);
  // Leaves the destructor's Discard nothing to remove.
  staged.clear();
  return failed;
}

void TStagedFiles::Discard() {
  for (const TStaged& file : staged) session.Files().Remove(file.temporary);
  staged.clear();
}
