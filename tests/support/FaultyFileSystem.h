// A file system for tests that makes one step of a save fail: the N-th
// call of one kind (creating the temporary file, a write, the flush, the
// fsync, the close or the rename), and with `repeat` every later call of
// that kind too.  It counts every call and remembers which file the failing
// step was saving, so that a test can check that the message names it.
// A failing step leaves the reason the system would give in errno: a full
// disk (ENOSPC) for the create, the writes and the flush, an I/O error
// (EIO) for the fsync, the close and the rename.
#ifndef ORVANEL_FAULTYFILESYSTEM_H
#define ORVANEL_FAULTYFILESYSTEM_H

#include <cerrno>
#include <map>
#include <string>

#include "FileSystem.h"

class FaultyFileSystem : public TFileSystem {
 public:
  enum TStep { kCreate, kWrite, kFlush, kSync, kClose, kRename, kSteps };
  static const char* Name(TStep step) {
    static const char* const names[kSteps] = {"create", "write", "flush", "fsync", "close", "rename"};
    return names[step];
  }

  // Arms the failure: the n-th call of step fails (n = 0: none fails).
  void Arm(TStep what, int n, bool every = false) {
    step = what;
    failAt = n;
    repeat = every;
    failed = false;
    failedFile.clear();
    for (int& c : calls) c = 0;
  }
  int calls[kSteps] = {};
  bool failed = false;     // a step was made to fail since Arm
  std::string failedFile;  // the file that step was saving (the target)

  FILE* CreateTemporary(const std::string& path, mode_t mode, std::string& temporary) override {
    if (Fails(kCreate, path)) return nullptr;
    FILE* file = TFileSystem::CreateTemporary(path, mode, temporary);
    if (file != nullptr) targets[file] = path;
    return file;
  }
  std::size_t Write(FILE* file, const void* data, std::size_t size) override {
    // A failing write gets half of its bytes out, as a full disk does.
    if (Fails(kWrite, targets[file])) {
      TFileSystem::Write(file, data, size / 2);
      errno = ENOSPC;
      return size / 2;
    }
    return TFileSystem::Write(file, data, size);
  }
  int Flush(FILE* file) override { return Fails(kFlush, targets[file]) ? -1 : TFileSystem::Flush(file); }
  int Sync(FILE* file) override { return Fails(kSync, targets[file]) ? -1 : TFileSystem::Sync(file); }
  int Close(FILE* file) override {
    const std::string target = targets[file];
    targets.erase(file);
    const int closed = TFileSystem::Close(file);  // released whatever is answered
    return Fails(kClose, target) ? -1 : closed;  // Fails sets errno after the close
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(kRename, to) ? -1 : TFileSystem::Rename(from, to);
  }

 private:
  TStep step = kWrite;
  int failAt = 0;
  bool repeat = false;
  std::map<FILE*, std::string> targets;

  bool Fails(TStep what, const std::string& target) {
    const int n = ++calls[what];
    if (what != step || failAt <= 0 || (repeat ? n < failAt : n != failAt)) return false;
    failed = true;
    failedFile = target;
    errno = what == kCreate || what == kWrite || what == kFlush ? ENOSPC : EIO;
    return true;
  }
};

#endif
