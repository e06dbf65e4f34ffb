// The dataset lock: flock on the companion "<dataset>.lock" file.
#include "DatasetLock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include "Session.h"

namespace {
const int kPollMilliseconds = 50;
const std::size_t kLongestCommand = 160;  // characters of a holder's command line shown

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::string();
  std::string text(real);
  std::free(real);
  return text;
}

// The dataset's real path; for one not there yet, its folder's real path
// and its name; as given when the folder is not there either.
std::string RealDatasetPath(const std::string& path) {
  std::string real = RealPath(path);
  if (!real.empty()) return real;
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  real = RealPath(folder);
  if (real.empty() || name.empty()) return path;
  return (real == "/" ? real : real + "/") + name;
}

bool FolderWritable(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  return access(folder.c_str(), W_OK) == 0;
}

// The command line of process pid, its arguments joined by blanks; "" when
// not known.
std::string CommandLine(long pid) {
  std::string text;
  FILE* file = std::fopen(Format("/proc/%ld/cmdline", pid).c_str(), "rb");
  if (file == nullptr) return text;
  int c;
  while ((c = std::fgetc(file)) != EOF && text.size() <= kLongestCommand)
    text += c == '\0' ? ' ' : (c < 32 || c == 127) ? '?' : static_cast<char>(c);
  std::fclose(file);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > kLongestCommand) text = text.substr(0, kLongestCommand) + "...";
  return text;
}

// Answers whether the lock was taken; unlocked is set when the file system
// has no flock (the operation goes on without it).
bool TryLock(int descriptor, TLockMode mode, bool& unlocked) {
  const int operation = (mode == TLockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  for (;;) {
    if (flock(descriptor, operation) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    unlocked = true;
    return true;
  }
}

std::string Seconds(double seconds) { return Format("%g", seconds); }

// The first four fields of a line as the table reader splits them: ";"
// inside the first double-quoted span is no separator, runs of separators
// give no empty field, the line ends at a carriage return.
bool IsColumnHeaderLine(const std::string& line) {
  static const char* const names[4] = {"ID", "Ref1", "Ref2", "Ref3"};
  std::string fields[4];
  int count = 0, quotes = 0;
  std::string field;
  for (std::size_t i = 0; i <= line.size() && count < 4; i++) {
    const char c = i < line.size() ? line[i] : ';';
    if (c == '\r') break;
    if (c == '"') quotes++;
    if (c == ';' && quotes != 1) {
      if (!field.empty()) fields[count++] = field;
      field.clear();
    } else {
      field += c;
    }
  }
  if (count < 4 && !field.empty()) fields[count++] = field;
  if (count < 4) return false;
  for (int k = 0; k < 4; k++)
    if (strcasecmp(fields[k].c_str(), names[k]) != 0) return false;
  return true;
}

// Whether the file holds a dataset's column header row (DatasetFile.h);
// what has none is refused by every operation, and gets no lock file.
bool HoldsColumnHeader(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool found = false;
  char* line = nullptr;
  std::size_t capacity = 0;
  ssize_t length;
  bool first = true;
  while (!found && (length = getline(&line, &capacity, file)) >= 0) {
    std::string text(line, static_cast<std::size_t>(length));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (first && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    first = false;
    found = IsColumnHeaderLine(text);
  }
  std::free(line);
  std::fclose(file);
  return found;
}
}  // namespace

std::string DatasetLockName(const std::string& datasetFile) { return RealDatasetPath(datasetFile) + ".lock"; }

std::string LockHolder(int descriptor) {
  struct stat st {};
  if (fstat(descriptor, &st) != 0) return std::string();
  FILE* locks = std::fopen("/proc/locks", "r");
  if (locks == nullptr) return std::string();
  // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:10952883 0 EOF"; lines with "->"
  // are processes waiting, not holding.  The device of an overlay file
  // system may read otherwise than stat says: the inode decides when no
  // line matches both.
  long exact = 0, byInode = 0;
  int holders = 0;
  char line[512];
  while (std::fgets(line, sizeof line, locks) != nullptr) {
    if (std::strstr(line, "->") != nullptr) continue;
    char kind[16] = "";
    long pid = 0;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &pid, &deviceMajor, &deviceMinor, &inode) != 5) continue;
    if (std::strcmp(kind, "FLOCK") != 0 || inode != st.st_ino || pid <= 0) continue;
    holders++;
    if (byInode == 0) byInode = pid;
    if (exact == 0 && deviceMajor == major(st.st_dev) && deviceMinor == minor(st.st_dev)) exact = pid;
  }
  std::fclose(locks);
  const long pid = exact != 0 ? exact : byInode;
  if (pid == 0) return std::string();
  std::string text = Format("process %ld", pid);
  const std::string command = CommandLine(pid);
  if (!command.empty()) text += " (" + command + ")";
  if (holders > 1) text += Format(" and %d other processes", holders - 1);
  return text;
}

TDatasetLock::TDatasetLock(TSession& session, const std::string& datasetFile, TLockMode mode, const char* function) {
  if (mode == TLockMode::kShared && access(datasetFile.c_str(), F_OK) != 0) {
    granted = true;  // nothing to read: no lock file is made for it
    return;
  }
  const std::string name = DatasetLockName(datasetFile);
  struct stat existing {};
  if (stat(name.c_str(), &existing) != 0 && access(datasetFile.c_str(), F_OK) == 0 &&
      !HoldsColumnHeader(datasetFile)) {
    granted = true;  // no dataset (an instance file, say): the operation refuses it, and no lock file is made
    return;
  }
  descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // flock needs no write access
  if (descriptor < 0) {
    const int error = errno;
    if (mode == TLockMode::kShared || !FolderWritable(name)) {
      granted = true;  // see the header: this process can lose no one's work
      return;
    }
    refusal = "\nThe dataset " + datasetFile + " cannot be locked (" + name + ": " + std::strerror(error) +
              "): nothing changed.";
    if (function != nullptr) session.ShowMessage(function, refusal);
    return;
  }

  bool unlocked = false;
  if (TryLock(descriptor, mode, unlocked)) {
    granted = true;
    return;
  }
  const double limit = session.lockWaitSeconds > 0 ? session.lockWaitSeconds : 0;
  std::string holder = LockHolder(descriptor);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (waited >= limit) break;
    session.UpdateProgress(static_cast<int>(1000 * waited / limit),
                           "Waiting for " + datasetFile + ": in use by " + (holder.empty() ? "another process" : holder));
    const double rest = limit - waited;
    std::this_thread::sleep_for(
        std::chrono::milliseconds(rest * 1000 < kPollMilliseconds ? static_cast<int>(rest * 1000) + 1 : kPollMilliseconds));
    if (TryLock(descriptor, mode, unlocked)) {
      granted = true;
      return;
    }
  }
  const std::string last = LockHolder(descriptor);
  if (!last.empty()) holder = last;
  refusal = "\nThe dataset " + datasetFile + " is in use by " + (holder.empty() ? "another process" : holder) +
            ": gave up after waiting " + Seconds(limit) + " seconds; " +
            (mode == TLockMode::kExclusive ? "nothing changed." : "it was not read.");
  close(descriptor);
  descriptor = -1;
  if (function != nullptr) session.ShowMessage(function, refusal);
}

TDatasetLock::~TDatasetLock() { Release(); }

void TDatasetLock::Release() {
  if (descriptor >= 0) close(descriptor);  // closing the only descriptor releases the flock
  descriptor = -1;
}

bool DatasetChangedSince(TSession& session, const std::string& datasetFile, const TCSVTable& table,
                         TCSVTable& current) {
  ClearCSVTable(current);
  // A table read whole from the file, unchanged since, whose file keeps the
  // stamp it had then, holds what the file holds: no need to read it.
  if (table.Source().exists && StampOf(datasetFile) == table.Source()) return false;
  if (!LoadCSVPath(session, current, datasetFile, ";")) {
    ClearCSVTable(current);
    return false;
  }
  bool same = current.count == table.count;
  for (int r = 0; same && r < table.count; r++) {
    same = CSVFieldCount(current, r) == CSVFieldCount(table, r);
    for (int k = 0; same && k < CSVFieldCount(table, r); k++)
      same = std::strcmp(CSVField(current, r, k), CSVField(table, r, k)) == 0;
  }
  if (same) ClearCSVTable(current);
  return !same;
}
