// The system's file operations behind the seam of a save.
#include "FileSystem.h"

#include <cstdio>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileSystem::~TFileSystem() = default;

FILE* TFileSystem::CreateTemporary(const std::string& path, mode_t mode, std::string& temporary) {
  // The process ID in the name lets a later save tell a temporary file
  // left by a process that died from one still being written.
  temporary = path + ".tmp" + std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return nullptr;
  fchmod(fd, mode);
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    unlink(temporary.c_str());
  }
  return file;
}

std::size_t TFileSystem::Write(FILE* file, const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, file);
}

int TFileSystem::Flush(FILE* file) { return std::fflush(file) == 0 && std::ferror(file) == 0 ? 0 : -1; }

int TFileSystem::Sync(FILE* file) { return fsync(fileno(file)); }

void TFileSystem::StartWriteback(FILE* file) {
  // The stream's buffer first (an error stays in its error flag for the
  // checked Flush); the pages then go out while the writer goes on.
  if (std::fflush(file) == 0) sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
}

int TFileSystem::Close(FILE* file) { return std::fclose(file) == 0 ? 0 : -1; }

int TFileSystem::Rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

int TFileSystem::Remove(const std::string& path) { return unlink(path.c_str()); }

TFileSystem& SystemFileSystem() {
  static TFileSystem system;
  return system;
}
