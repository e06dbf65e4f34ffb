#include "CommandFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "Commands.h"
#include "DatasetFile.h"

bool SameFile(const std::string& path, const std::string& input) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists(path, error) && fs::exists(input, error)) return fs::equivalent(path, input, error);
  const fs::path a = fs::absolute(path, error).lexically_normal();
  const fs::path b = fs::absolute(input, error).lexically_normal();
  return a == b;
}

bool Protected(const std::string& path, bool force) {
  if (force || access(path.c_str(), F_OK) != 0) return false;
  std::fprintf(stderr, "%s exists; use --force to replace it\n", path.c_str());
  return true;
}

bool OutputIsInput(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (SameFile(output, input)) {
      std::fprintf(stderr, "%s is an input of the command (%s); choose another output file\n", output.c_str(),
                   input.c_str());
      commandExit = kExitUsage;
      return true;
    }
  }
  return false;
}

bool ReadDatasetForCommand(const std::string& path, TCSVTable& table) {
  TRowSplit split;
  TFileCheck check = ReadDatasetPath(path, table, split);
  if (check == kFileUnreadable) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    commandExit = kExitUsage;
    return false;
  }
  if (check == kFileRefused) {
    std::fprintf(stderr, "%s: the column header at row %d is not ID;Ref1;Ref2;Ref3\n", path.c_str(),
                 split.refusedRow + 1);
    commandExit = kExitFailed;
    return false;
  }
  return true;
}
