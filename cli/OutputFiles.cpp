// Guards of the commands that write a file.
#include "OutputFiles.h"

#include <cstdio>
#include <unistd.h>

#include "SafeFile.h"

bool OutputIsInput(const std::string& output, const std::string& input, const char* what) {
  // False lets the caller go on; true means the message is already printed.
  if (!IsSameFile(output, input)) return false;
  std::fprintf(stderr, "%s is the %s %s itself; choose another file\n", output.c_str(), what, input.c_str());
  return true;
}

bool OutputNotWritable(const std::string& path) {
  const std::string why = WhyNotWritable(path);
  // An empty reason means the path can be written.
  if (why.empty()) return false;
  std::fprintf(stderr, "%s cannot be written: %s\n", path.c_str(), why.c_str());
  return true;
}

bool ExistsWithoutForce(const std::string& path, bool force) {
  // With force the file system is not asked. Otherwise a path that access cannot reach counts as
  // not existing.
  if (force || access(path.c_str(), F_OK) != 0) return false;
  std::fprintf(stderr, "%s exists; use --force to replace it\n", path.c_str());
  return true;
}
