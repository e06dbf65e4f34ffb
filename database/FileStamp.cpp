// File stamps from stat.
#include "FileStamp.h"

#include <sys/stat.h>

// Two stamps of a file that could not be examined are equal, because their other fields stay at
// zero: a file missing both times counts as unchanged.
bool TFileStamp::operator==(const TFileStamp& o) const {
  return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
         modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds &&
         changedSeconds == o.changedSeconds && changedNanoseconds == o.changedNanoseconds;
}

namespace {
TFileStamp StampOfStat(const struct stat& st) {
  TFileStamp stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedSeconds = st.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
  stamp.changedSeconds = st.st_ctim.tv_sec;
  stamp.changedNanoseconds = st.st_ctim.tv_nsec;
  return stamp;
}
}  // namespace

TFileStamp StampOf(const std::string& path) {
  // stat follows a symbolic link, so the stamp is that of the file it points to.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? StampOfStat(st) : TFileStamp();
}

// Examines the file the descriptor holds open, even when another has since been renamed over its
// path; StampOf would then see the new one.
TFileStamp StampOfDescriptor(int descriptor) {
  struct stat st {};
  return fstat(descriptor, &st) == 0 ? StampOfStat(st) : TFileStamp();
}
