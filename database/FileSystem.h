// The file operations of a save, behind one seam.
//
// Every file the database writes goes through WriteFileSafely (SafeFile.h),
// and WriteFileSafely does each step of it through the TFileSystem of the
// session: creating the temporary file, each write, the flush, the fsync,
// the close, the rename over the old file and the removal of a temporary
// file after a failure.  The system's own functions answer by default
// (SystemFileSystem); a test installs its own to make any one step fail.
//
// Contract of an implementation:
//  - CreateTemporary(path, mode): a new file beside path, named path
//    followed by ".tmp", the process ID, "-" and six characters, opened
//    for writing, with the permissions mode; null (errno set) when it
//    cannot be created.  The name it took
//    goes to temporary.
//  - Write answers the number of bytes written (all of them, or fewer on a
//    failure); Flush, Sync, Close, Rename and Remove answer 0 on success.
//    A failing step leaves the system's reason in errno.
//  - Close releases the file whatever it answers.
//  - StartWriteback: a hint that asks the system to begin writing what the
//    file holds so far to the disk, so that a large file's final Sync
//    waits for less; it answers nothing (a failed write shows at the
//    Flush or Sync that follow).
#ifndef ORVANEL_FILESYSTEM_H
#define ORVANEL_FILESYSTEM_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

class TFileSystem {
 public:
  virtual ~TFileSystem();
  virtual FILE* CreateTemporary(const std::string& path, mode_t mode, std::string& temporary);
  virtual std::size_t Write(FILE* file, const void* data, std::size_t size);
  virtual int Flush(FILE* file);
  virtual int Sync(FILE* file);
  virtual void StartWriteback(FILE* file);
  virtual int Close(FILE* file);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Remove(const std::string& path);
};

// The system's own file operations (stateless; shared by every session).
TFileSystem& SystemFileSystem();

#endif
