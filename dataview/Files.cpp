// File access of the command handlers.
#include "Files.h"

#include <sys/stat.h>

FILE* OpenForReading(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return nullptr;
  return std::fopen(path.c_str(), "r");
}
