// Writing a file through a temporary file and a rename.
#include "SafeFile.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<bool(const std::string&)> safeWriteHook;

bool WriteFileSafely(TSession&, const std::string& path, const std::function<bool(FILE*)>& writer) {
  std::string pattern = path + ".tmpXXXXXX";
  std::string temp(pattern);
  int fd = mkstemp(&temp[0]);
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced, or the usual ones.
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = writer(file);
  ok = std::fflush(file) == 0 && ok;
  ok = std::ferror(file) == 0 && ok;
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok && safeWriteHook) ok = safeWriteHook(temp);
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}
