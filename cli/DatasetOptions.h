// The option blocks that several dataset commands share.
//
//  - --instances-dir DIR, --resources-dir DIR (open, reset, upload, check,
//    generate, audit, bound): instance files are looked for relative to the
//    working folder, then once in the folder given, or without one in the
//    dataset file's own folder; a file found in neither is named with a
//    hint, and its row is left out (TMissingInstance says how the hint
//    puts it).
//  - --wait SECONDS (the commands that lock a dataset: the session's
//    lockWaitSeconds, DatasetLock.h): how long a command waits for another
//    process before it gives up, changing nothing (exit 1).  Default 300.
#ifndef ORVANEL_DATASETOPTIONS_H
#define ORVANEL_DATASETOPTIONS_H

#include <CLI/CLI.hpp>
#include <string>

#include "TerminalHost.h"

struct TFolderOptions {
  std::string instancesDir, resourcesDir;
};

// What the line naming a missing instance file goes on to say.
enum class TMissingInstance {
  kGiveFolder,  // " Give the folder of its file with --instances-dir."
  kLeftAsItIs   // " The instance is left as it is (give the folder of its file with --instances-dir)."
};

void AddFolderOptions(CLI::App* command, TFolderOptions& folders);

// The session of a command that loads the instances of dataset: its
// folders and the host's hints.
void UseFolders(TTerminalSession& terminal, const std::string& dataset, const TFolderOptions& folders,
                TMissingInstance missing);

void AddWaitOption(CLI::App* command, double& seconds);

// The folder part of a path: "." without a slash, "/" for the root.
std::string FolderOf(const std::string& path);

#endif
