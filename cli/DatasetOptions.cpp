// The option blocks that several dataset commands share.
#include "DatasetOptions.h"

#include "OptionChecks.h"
#include "Session.h"

void AddFolderOptions(CLI::App* command, TFolderOptions& folders) {
  // The options are bound by reference, so folders must outlive the parse that fills it.
  command->add_option("--instances-dir", folders.instancesDir, "Folder of the instance files")
      ->check(CLI::ExistingDirectory);
  command->add_option("--resources-dir", folders.resourcesDir, "Folder of the resource files")
      ->check(CLI::ExistingDirectory);
}

void UseFolders(TTerminalSession& terminal, const std::string& dataset, const TFolderOptions& folders,
                TMissingInstance missing) {
  // Each fallback is chosen on its own: for dataset data/set.csv with only --instances-dir inst,
  // instances fall back to inst and resources to data.
  const std::string home = FolderOf(dataset);
  terminal.session.fallbackInstanceFolder = folders.instancesDir.empty() ? home : folders.instancesDir;
  terminal.session.fallbackResourceFolder = folders.resourcesDir.empty() ? home : folders.resourcesDir;
  if (missing == TMissingInstance::kLeftAsItIs) {
    terminal.host.instancesHint = " The instance is left as it is (give the folder of its file with --instances-dir).";
    terminal.host.resourcesHint =
        " The instance is left as it is (give the folder of its resource file with --resources-dir).";
  } else {
    terminal.host.instancesHint = " Give the folder of its file with --instances-dir.";
    terminal.host.resourcesHint = " Give the folder of its resource file with --resources-dir.";
  }
}

void AddWaitOption(CLI::App* command, double& seconds) {
  // Set before the option is bound, so the default holds when --wait is not given, whatever value
  // the caller's field started with.
  seconds = kDefaultLockWaitSeconds;
  command
      ->add_option("--wait", seconds,
                   "Seconds to wait for a dataset that another process is changing before giving up (default 300)")
      ->check(SecondsCheck(1e9));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/set.csv" the slash is at 0 and the substring would be empty, hence the explicit "/";
  // "a/b/set.csv" gives "a/b".
  return slash == 0 ? "/" : path.substr(0, slash);
}
