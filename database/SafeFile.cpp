// Writing a file through a temporary file and a rename.
#include "SafeFile.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "FileSystem.h"
#include "Session.h"

namespace {
// The text goes to the file in pieces of this size (one Write each).
const std::size_t kPiece = 1 << 16;

mode_t ModeFor(const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Every step up to the rename; a failed one removes the temporary file.
bool WriteTemporary(TSession& session, const std::string& path, const char* data, std::size_t size,
                    std::string& temporary) {
  TFileSystem& files = session.Files();
  FILE* file = files.CreateTemporary(path, ModeFor(path), temporary);
  if (file == nullptr) return false;
  bool ok = true;
  for (std::size_t at = 0; ok && at < size; at += kPiece) {
    const std::size_t n = size - at < kPiece ? size - at : kPiece;
    ok = files.Write(file, data + at, n) == n;
  }
  ok = ok && files.Flush(file) == 0;
  ok = ok && files.Sync(file) == 0;
  ok = files.Close(file) == 0 && ok;  // closed on every path
  if (!ok) files.Remove(temporary);
  return ok;
}

bool PutInPlace(TSession& session, const std::string& temporary, const std::string& path) {
  if (session.Files().Rename(temporary, path) == 0) return true;
  session.Files().Remove(temporary);
  return false;
}

bool WriteBytes(TSession& session, const std::string& path, const char* data, std::size_t size) {
  std::string temporary;
  return WriteTemporary(session, path, data, size, temporary) && PutInPlace(session, temporary, path);
}

// The writer's whole text in memory; false when it gave up.
bool WholeText(const std::function<bool(FILE*)>& writer, std::string& text) {
  char* data = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) return false;
  bool ok = writer(memory);
  ok = std::fflush(memory) == 0 && std::ferror(memory) == 0 && ok;
  std::fclose(memory);
  if (ok) text.assign(data, size);
  std::free(data);
  return ok;
}

bool Counted(TSession& session, bool saved) {
  if (!saved) session.savesFailed++;
  return saved;
}
}  // namespace

bool WriteFileSafely(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer) {
  // The whole text first: a writer that gives up half-way leaves no trace.
  std::string text;
  const bool ok = WholeText(writer, text) && WriteBytes(session, path, text.data(), text.size());
  return Counted(session, ok);
}

bool WriteFileAside(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer,
                    std::string& temporary) {
  std::string text;
  const bool ok = WholeText(writer, text) && WriteTemporary(session, path, text.data(), text.size(), temporary);
  if (!ok) temporary.clear();
  return Counted(session, ok);
}

bool PutFileInPlace(TSession& session, const std::string& temporary, const std::string& path) {
  return Counted(session, PutInPlace(session, temporary, path));
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool WriteTextSafely(TSession& session, const std::string& path, const std::string& text) {
  return Counted(session, WriteBytes(session, path, text.data(), text.size()));
}

bool AppendTextSafely(TSession& session, const std::string& path, const std::string& text) {
  std::string all;
  if (FILE* old = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 15];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, old)) > 0) all.append(buffer, n);
    const bool read = std::ferror(old) == 0;
    std::fclose(old);
    if (!read) return Counted(session, false);
  } else if (errno != ENOENT) {
    return Counted(session, false);  // there, but unreadable: its text must not be lost
  }
  all += text;
  return Counted(session, WriteBytes(session, path, all.data(), all.size()));
}
