// Writing a file through a temporary file and a rename.
#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileSystem.h"
#include "Session.h"

namespace {
// The text goes to the file in pieces of this size (one Write each).
const std::size_t kPiece = 1 << 16;
const std::size_t kWritebackStep = 8 << 20;
// More links than this in a chain is a loop (the kernel's own limit).
const int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Records why a save failed: the system's reason when the step set errno,
// else the step that failed.
bool Fail(TSession& session, int error, const char* step) {
  session.saveFailure = error != 0 ? std::strerror(error) : std::string(step) + " failed";
  return false;
}

// One step of a save: errno cleared before, read right after a failure.
template <typename Step>
bool Try(TSession& session, const char* name, Step step) {
  errno = 0;
  if (step()) return true;
  return Fail(session, errno, name);
}

bool WriteAll(TSession& session, FILE* file, const char* data, std::size_t size) {
  TFileSystem& files = session.Files();
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t n = size - at < kPiece ? size - at : kPiece;
    if (!Try(session, "a write", [&] { return files.Write(file, data + at, n) == n; })) return false;
  }
  return Try(session, "the flush", [&] { return files.Flush(file) == 0; });
}

// A device or a pipe (standard output as /dev/stdout, say) cannot be
// replaced by a rename: it is written in place, every step checked.
bool WriteInPlace(TSession& session, const std::string& target, const char* data, std::size_t size) {
  errno = 0;
  FILE* file = std::fopen(target.c_str(), "w");
  if (file == nullptr) return Fail(session, errno, "opening the file");
  bool ok = WriteAll(session, file, data, size);
  ok = Try(session, "the close", [&] { return session.Files().Close(file) == 0; }) && ok;
  return ok;
}

// The writer's whole text in memory; false when it gave up.
bool WholeText(TSession& session, const std::function<bool(FILE*)>& writer, std::string& text) {
  char* data = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) return Fail(session, errno, "making the text");
  bool ok = writer(memory);
  ok = std::fflush(memory) == 0 && std::ferror(memory) == 0 && ok;
  std::fclose(memory);
  if (ok) text.assign(data, size);
  else session.saveFailure = "the text could not be made";
  std::free(data);
  return ok;
}


// Opens the temporary file beside the file path leads to, with the old
// file's permissions, owner and group: the file, or null when a step
// failed (the reason in the session) or when path is a device or a pipe,
// which cannot be replaced by a rename (inPlace then true).
FILE* OpenAside(TSession& session, const std::string& path, std::string& temporary, bool& inPlace) {
  temporary.clear();
  inPlace = false;
  TFileSystem& files = session.Files();
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  // Opened by its own name: links of /proc such as /dev/stdout lead to no
  // name a program could follow by hand.
  if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) {
    inPlace = true;
    return nullptr;
  }
  const std::string target = SaveTarget(path);
  mode_t mode;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      Fail(session, EISDIR, "");
      return nullptr;
    }
    // A file its owner made read-only stays as it is, even for root.
    if (access(target.c_str(), W_OK) != 0) {
      Fail(session, errno, "checking the permissions");
      return nullptr;
    }
    if ((old.st_mode & 0222) == 0) {
      session.saveFailure = "the file is read-only";
      return nullptr;
    }
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  RemoveStaleTemporaries(target);
  FILE* file = nullptr;
  if (!Try(session, "creating the temporary file",
           [&] { return (file = files.CreateTemporary(target, mode, temporary)) != nullptr; }))
    return nullptr;
  // Owner and group as before where the process may set them (root, or
  // the owner keeping a group of its own); otherwise the process's own.
  if (exists && fchown(fileno(file), old.st_uid, old.st_gid) != 0)
    (void)!fchown(fileno(file), static_cast<uid_t>(-1), old.st_gid);
  return file;
}

// The end of a text written aside: synced and closed when written is
// true, and in every case closed; a failed step removes the temporary
// file.
bool CloseAside(TSession& session, FILE* file, bool written, std::string& temporary) {
  TFileSystem& files = session.Files();
  bool ok = written && Try(session, "the sync", [&] { return files.Sync(file) == 0; });
  // Closed on every path; a failed close fails the save.
  const int closeError = [&] {
    errno = 0;
    return files.Close(file) == 0 ? -1 : errno;
  }();
  if (ok && closeError != -1) ok = Fail(session, closeError, "the close");
  if (!ok) {
    files.Remove(temporary);
    temporary.clear();
  }
  return ok;
}

// Every step of a save up to the rename: the text in temporary, beside the
// file path leads to; a failed step removes it.  A device or a pipe is
// written in place (temporary stays empty).
bool WriteAside(TSession& session, const std::string& path, const char* data, std::size_t size,
                std::string& temporary) {
  session.saveFailure.clear();
  bool inPlace = false;
  FILE* file = OpenAside(session, path, temporary, inPlace);
  if (inPlace) return WriteInPlace(session, path, data, size);
  if (file == nullptr) return false;
  return CloseAside(session, file, WriteAll(session, file, data, size), temporary);
}

// A stream whose writes go on to file through the session's file system
// in whole pieces (as a text made in memory would), so that a failed
// write is seen as the writer goes.
struct TStreamTarget {
  TSession* session;
  FILE* file;
  std::string pending;  // less than a piece
  bool failed = false;
  int error = 0;

  std::size_t unsent = 0;  // written since the last writeback began

  bool Put(const char* data, std::size_t n) {
    errno = 0;
    if (session->Files().Write(file, data, n) != n) {
      failed = true;
      error = errno;
      return false;
    }
    // A large text's pages go to the disk while it is made, not all at
    // the final sync.
    unsent += n;
    if (unsent >= kWritebackStep) {
      session->Files().StartWriteback(file);
      unsent = 0;
    }
    return true;
  }
  // The rest, at the end.
  bool Finish() { return failed || pending.empty() || Put(pending.data(), pending.size()); }
};

ssize_t StreamWrite(void* cookie, const char* data, std::size_t size) {
  auto* target = static_cast<TStreamTarget*>(cookie);
  if (target->failed) return -1;
  std::size_t at = 0;
  if (!target->pending.empty()) {
    const std::size_t n = std::min(size, kPiece - target->pending.size());
    target->pending.append(data, n);
    at = n;
    if (target->pending.size() < kPiece) return static_cast<ssize_t>(size);
    if (!target->Put(target->pending.data(), kPiece)) return -1;
    target->pending.clear();
  }
  for (; size - at >= kPiece; at += kPiece)
    if (!target->Put(data + at, kPiece)) return -1;
  target->pending.append(data + at, size - at);
  return static_cast<ssize_t>(size);
}

// The writer's text straight into file (a temporary file): false when the
// writer gave up or a write failed (the reason in the session).
bool StreamInto(TSession& session, FILE* file, const std::function<bool(FILE*)>& writer) {
  TStreamTarget target{&session, file, {}};
  cookie_io_functions_t functions{};
  functions.write = StreamWrite;
  FILE* stream = fopencookie(&target, "w", functions);
  if (stream == nullptr) return Fail(session, errno, "making the text");
  std::setvbuf(stream, nullptr, _IOFBF, 1 << 20);
  bool ok = writer(stream);
  ok = std::fflush(stream) == 0 && std::ferror(stream) == 0 && ok;
  std::fclose(stream);
  if (ok) target.Finish();
  if (target.failed) return Fail(session, target.error, "a write");
  if (!ok) {
    session.saveFailure = "the text could not be made";
    return false;
  }
  return Try(session, "the flush", [&] { return session.Files().Flush(file) == 0; });
}

// The writer's text in temporary beside the file path leads to, written
// as it comes (no copy of a large text in memory); a device or a pipe
// gets the whole text at once, after the writer finished, so that a
// writer that gives up writes nothing there either.
bool WriteAsideFrom(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer,
                    std::string& temporary) {
  bool inPlace = false;
  FILE* file = OpenAside(session, path, temporary, inPlace);
  if (inPlace) {
    std::string text;
    return WholeText(session, writer, text) && WriteInPlace(session, path, text.data(), text.size());
  }
  if (file == nullptr) return false;
  return CloseAside(session, file, StreamInto(session, file, writer), temporary);
}

// The rename of a text written aside over the file path leads to.
bool PutInPlace(TSession& session, const std::string& temporary, const std::string& path) {
  if (temporary.empty()) return true;  // written in place
  if (Try(session, "the rename", [&] { return session.Files().Rename(temporary, SaveTarget(path)) == 0; }))
    return true;
  session.Files().Remove(temporary);
  return false;
}

bool WriteBytes(TSession& session, const std::string& path, const char* data, std::size_t size) {
  std::string temporary;
  return WriteAside(session, path, data, size, temporary) && PutInPlace(session, temporary, path);
}

bool Counted(TSession& session, bool saved) {
  if (!saved) session.savesFailed++;
  return saved;
}
}  // namespace

std::string SaveTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < kMostLinks; hop++) {
    struct stat link {};
    if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return at;
    std::string to(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4095) + 1, '\0');
    const ssize_t n = readlink(at.c_str(), &to[0], to.size());
    if (n < 0 || static_cast<std::size_t>(n) >= to.size()) return at;
    to.resize(static_cast<std::size_t>(n));
    at = to[0] == '/' ? to : FolderOf(at) + "/" + to;
  }
  return at;  // a loop: the save then fails on it with the system's reason
}

std::string WhyNotWritable(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);  // written in place
  const std::string target = SaveTarget(path);
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (access(target.c_str(), W_OK) != 0) return std::strerror(errno);
    if ((st.st_mode & 0222) == 0) return "the file is read-only";
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  // The temporary file is made in the folder.
  const std::string folder = FolderOf(target);
  if (stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

std::string SaveFailureText(const TSession& session, const std::string& what, const std::string& path) {
  return session.saveFailure.empty() ? what + path : what + path + ": " + session.saveFailure;
}

int RemoveStaleTemporaries(const std::string& path) {
  const std::string prefix = NameOf(path) + ".tmp";
  const std::string folder = FolderOf(path);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // <prefix><pid>-XXXXXX and nothing else.
    std::size_t at = prefix.size(), digits = 0;
    long pid = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 10) {
      pid = pid * 10 + (name[at++] - '0');
      digits++;
    }
    if (digits == 0 || at >= name.size() || name[at] != '-' || name.size() - at - 1 != 6) continue;
    if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    const std::string file = folder + "/" + name;
    struct stat st {};
    if (lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(file.c_str()) == 0) removed++;
  }
  closedir(dir);
  return removed;
}

bool WriteFileSafely(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer) {
  // A writer that gives up half-way leaves no trace: its text goes to the
  // temporary file, which is removed.
  session.saveFailure.clear();
  std::string temporary;
  const bool ok = WriteAsideFrom(session, path, writer, temporary) && PutInPlace(session, temporary, path);
  return Counted(session, ok);
}

bool WriteFileAside(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer,
                    std::string& temporary) {
  session.saveFailure.clear();
  const bool ok = WriteAsideFrom(session, path, writer, temporary);
  if (!ok) temporary.clear();
  return Counted(session, ok);
}

bool PutFileInPlace(TSession& session, const std::string& temporary, const std::string& path) {
  session.saveFailure.clear();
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
  errno = 0;
  if (FILE* old = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 15];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, old)) > 0) all.append(buffer, n);
    const int error = std::ferror(old) != 0 ? errno : 0;
    std::fclose(old);
    if (error != 0) return Counted(session, Fail(session, error, "reading the old file"));
  } else if (errno != ENOENT) {
    // There, but unreadable: its text must not be lost.
    return Counted(session, Fail(session, errno, "reading the old file"));
  }
  all += text;
  return Counted(session, WriteBytes(session, path, all.data(), all.size()));
}
