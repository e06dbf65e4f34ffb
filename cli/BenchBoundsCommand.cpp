// orvanel bench-bounds [FOLDER]: runs the project engine's all-bounds
// bench (Run with TestType 4) over its five benchmark files, found by name
// in FOLDER (default the working folder) or in a folder below it, and
// prints what the bench prints.  A file found nowhere is named on
// standard error and its part of the bench stays empty.
// Exit 0 when the bench ran over at least one file; 1 when none was
// found; 2 when FOLDER is not a folder.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Commands.h"
#include "rcpsp/CRCPSP.h"

namespace {
namespace fs = std::filesystem;

// The first regular file called name in folder or below it (at most
// three levels down); empty when there is none.
std::string FindBelow(const fs::path& folder, const std::string& name) {
  std::error_code error;
  const fs::path direct = folder / name;
  if (fs::is_regular_file(direct, error)) return direct.string();
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
  for (; !error && it != end; it.increment(error)) {
    if (it.depth() > 3) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->path().filename() == name && it->is_regular_file(error)) return it->path().string();
  }
  return "";
}

int Run(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    std::fprintf(stderr, "not a folder: %s\n", folder.c_str());
    return kExitUsage;
  }
  CRCPSP engine;
  engine.SetParameter(0, 0);  // PSPLIB
  engine.SetParameter(2, 4);  // the all-bounds test
  engine.SetTraceLevel(1);
  int found = 0;
  for (std::string& file : engine.benchFiles) {
    const std::string path = FindBelow(folder, file);
    if (path.empty()) {
      std::fprintf(stderr, "not found in %s: %s\n", folder.c_str(), file.c_str());
      file = (fs::path(folder) / file).string();
    } else {
      file = path;
      found++;
    }
  }
  engine.Run();
  std::printf("\n");
  std::fflush(stdout);
  return found > 0 ? kExitDone : kExitFailed;
}
}  // namespace

void AddBenchBoundsCommand(CLI::App& app, TCommandList& commands) {
  auto folder = std::make_shared<std::string>(".");
  auto* command = app.add_subcommand(
      "bench-bounds", "Run the lower-bound bench over j309_1.sm, j6029_8.sm, j9025_9.sm, j12013_10.sm and j301_1.sm");
  command->add_option("FOLDER", *folder, "Folder holding the files, directly or below (default: the working folder)");
  commands.Add(command, [folder] { return Run(*folder); });
}
