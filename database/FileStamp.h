// What tells whether a file changed since it was read: its device and
// inode, size, modification time and status-change time (to the
// nanosecond where the file system keeps them).
//
// A save replaces a file by renaming a new one over it (SafeFile.h), which
// gives it another inode (or, when the number is reused, a new status-change
// time); an edit in place changes its modification time.  Two versions
// with one stamp would need the same inode, size and both times to the
// file system's clock tick: not a case the caches below guard against
// further.
//
// The instance-file caches of a session (TInstanceFileState, Session.h)
// keep the stamp of each table they hold and read the file again when its
// stamp is no longer the one they read.
#ifndef ORVANEL_FILESTAMP_H
#define ORVANEL_FILESTAMP_H

#include <string>

struct TFileStamp {
  bool exists = false;  // false: the file could not be examined
  unsigned long long device = 0, inode = 0;
  long long size = 0;
  long long modifiedSeconds = 0, modifiedNanoseconds = 0;
  long long changedSeconds = 0, changedNanoseconds = 0;

  bool operator==(const TFileStamp& other) const;
  bool operator!=(const TFileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at path now (exists false when stat fails).
TFileStamp StampOf(const std::string& path);
// The stamp of an open file.
TFileStamp StampOfDescriptor(int descriptor);

#endif
