// orvanel upload DATASET RESULTS: uploads a results file into a dataset as
// the desktop's Open results command does (new bounds verified, recorded
// under a new reference number, the best-known-solutions file and the
// performance report).  Options: --no-solutions (new upper bounds are not
// verified), --psplib or --quarx (solution reports), --not-simplify
// (accepted like the other dataset commands; an upload never simplifies),
// --instances-dir, --resources-dir.
// Exit 0 when every result was applied or found not better; 1 when it was
// refused (no results, no instances), voided by invalid data, a result was
// not applied (each is named in the summary), or a file could not be
// saved.
//
// orvanel check DATASET RESULTS ID: checks the solution of one instance with
// its full listing and records its result as the desktop's Check solution
// does, then ends with a verdict line: "instance N: feasible, makespan M",
// "instance N: infeasible: REASON" or "instance N: not checked: REASON".
// Exit 0 the solution verified; 1 it did not, or the results file holds no
// solution of that instance.  --svg FILE also writes the picture of the
// schedule, --violations prints every violation instead of the listing
// (CheckPicture.h; the listing and the verdict then go to standard error).
//
// orvanel generate DATASET FOLDER [--prefix PREFIX] [--force]: writes every
// instance to FOLDER/<prefix><ID>.rcp (.mm multi-mode, .rcs copied);
// --not-simplify keeps the instances as read.  A file that exists is
// replaced only with --force, an instance or resource file of the dataset
// never.  Exit 0 every instance written; 1 some file could not be written
// (or was not replaced) or some instance did not load.
//
// orvanel subset DATASET SUBSET SELECTION [--force]: writes the subset
// dataset (a list such as "1-4;10-20:2;7", or "open", or "closed") and
// prints its message.  A SELECTION with an item that is none of n, a-b,
// a-b:s (CheckInstanceSelection) is a usage error naming the item (exit
// 2, nothing written).  SUBSET is never DATASET itself (however named: exit
// 2); an existing SUBSET is replaced only with --force.  Exit 0 written; 1
// not.
//
// All four lock the dataset (DatasetLock.h: upload and check exclusively,
// generate and subset's read shared, subset's write of SUBSET
// exclusively) and wait --wait SECONDS (default 300) for another process
// that holds it; giving up they change nothing, say so and exit 1.
//
// All four: exit 2 for bad usage or an input file that cannot be read; a
// dataset or results file whose column header is wrong is refused (1).
// Instance files are looked for as by open and reset: relative to the
// working folder, then (one answer per kind of prompt) in the folder given
// or, without one, in the dataset file's own folder.
#include <cstdio>
#include <string>

#include "CheckPicture.h"
#include "Commands.h"
#include "DatasetFile.h"
#include "Generation.h"
#include "InputFiles.h"
#include "InstanceFiles.h"
#include "OutputFiles.h"
#include "ResultsFile.h"
#include "TerminalHost.h"
#include "Upload.h"

namespace {

struct TOptions {
  std::string dataset, results, folder, subset, selection;
  std::string prefix = "Instance";
  std::string instancesDir, resourcesDir;
  int id = 0;
  double wait = 0;  // seconds (--wait)
  bool noSolutions = false, psplib = false, quarx = false, notSimplify = false, force = false;
  TPictureOptions picture;  // check only
};

// Reads and checks the dataset (and the results file when results is
// given); false with the exit code set when a file is unreadable or
// refused.
bool ReadInputs(TSession& session, const TOptions& options, TCSVTable& dataset, TCSVTable* results) {
  if (!ReadDatasetArgument(session, options.dataset, dataset)) return false;
  return results == nullptr || ReadResultsArgument(session, options.results, *results);
}

// The session of a command that loads instances.
void UseFolders(TTerminalSession& terminal, const TOptions& options) {
  UseInstanceFolders(terminal, options.dataset, options.instancesDir, options.resourcesDir,
                     " Give the folder of its file with --instances-dir.",
                     " Give the folder of its resource file with --resources-dir.");
  terminal.session.simplifyNetwork = !options.notSimplify;
  terminal.session.lockWaitSeconds = options.wait;
}

void RunUpload(const TOptions& options, bool check) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, options);
  if (check && !PictureOutputAllowed(options.picture, {options.dataset, options.results})) {
    commandExit = kExitUsage;
    return;
  }
  TCSVTable dataset, results;
  if (ReadInputs(session, options, dataset, &results)) {
    TUploadOutcome outcome;
    bool done = false;
    // With a picture: built first, so that an SVG path naming the instance
    // file is refused before the check records anything.
    TSchedulePicture picture;
    int pictured = 0;
    auto upload = [&]() {
      if (check && options.picture.Wanted())
        pictured = PrepareCheckPicture(session, options.dataset, dataset, results, options.results, options.id,
                                       options.picture, picture);
      if (pictured == kExitUsage) return;
      session.OpenBusyDialog();
      done = UploadResults(session, options.dataset, options.results, check || !options.noSolutions,
                           check ? options.id : kUploadAll, !check && options.psplib, !check && options.quarx,
                           &dataset, &results, &outcome);
      session.CloseBusyDialog();
    };
    if (check && options.picture.violations)
      WithOutputOnStandardError([](void* run) { (*static_cast<decltype(upload)*>(run))(); }, &upload);
    else
      upload();
    if (pictured == kExitUsage) {
      commandExit = kExitUsage;
      ClearCSVTable(dataset);
      ClearCSVTable(results);
      return;
    }
    if (outcome.datasetBusy) {
      // Another process held the dataset past --wait: the message said so,
      // nothing changed.
      commandExit = kExitFailed;
    } else if (!check) {
      const int notApplied = static_cast<int>(outcome.notApplied.size());
      if (notApplied > 0) std::fprintf(stderr, "%d results not applied (named above)\n", notApplied);
      commandExit = done && notApplied == 0 && session.savesFailed == 0 ? kExitDone : kExitFailed;
    } else {
      // The verdict, after the listing.
      const int id = options.id;
      std::string verdict;
      if (!outcome.checkFound) {
        std::fprintf(stderr, "%s holds no result of instance %d\n", options.results.c_str(), id);
        verdict = Format("instance %d: not checked: %s holds no result of it", id, options.results.c_str());
      } else if (!outcome.checkLoaded) {
        verdict = Format("instance %d: not checked: ", id) + outcome.checkReason;
      } else if (outcome.checkVerified < 0 && !outcome.notApplied.empty()) {
        verdict = Format("instance %d: not checked: ", id) + outcome.notApplied.back();
      } else if (outcome.checkVerified < 0) {
        std::fprintf(stderr, "%s holds no solution of instance %d to verify\n", options.results.c_str(), id);
        verdict = Format("instance %d: not checked: %s holds no solution of it", id, options.results.c_str());
      } else if (outcome.checkVerified == 0) {
        verdict = Format("instance %d: infeasible: ", id) + outcome.checkReason;
      } else {
        verdict = Format("instance %d: feasible, makespan %d", id, outcome.checkMakespan);
      }
      // With --violations standard output keeps the violation lines only.
      std::fputs((verdict + "\n").c_str(), options.picture.violations ? stderr : stdout);
      commandExit = outcome.checkVerified == 1 ? kExitDone : kExitFailed;
      if (options.picture.Wanted()) {
        if (pictured == 0) pictured = EmitCheckPicture(session, picture, options.picture);
        if (pictured > commandExit) commandExit = pictured;
      }
    }
  }
  ClearCSVTable(dataset);
  ClearCSVTable(results);
}

void RunGenerate(const TOptions& options) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, options);
  TCSVTable dataset;
  if (ReadInputs(session, options, dataset, nullptr)) {
    std::string target = options.folder;
    if (target.empty() || target.back() != '/') target += "/";
    target += options.prefix;
    session.OpenBusyDialog();
    TGenerationOutcome outcome = GenerateInstanceSet(session, options.dataset, target, 1, 1, &dataset, options.force);
    session.CloseBusyDialog();
    if (outcome.datasetBusy) {
      commandExit = kExitFailed;
      ClearCSVTable(dataset);
      return;
    }
    std::printf("%d instance files written to %s", outcome.written, options.folder.c_str());
    if (outcome.failed > 0) std::printf(", %d could not be written", outcome.failed);
    if (outcome.notLoaded > 0) std::printf(", %d instances did not load", outcome.notLoaded);
    std::printf("\n");
    commandExit = outcome.failed == 0 && outcome.notLoaded == 0 ? kExitDone : kExitFailed;
  }
  ClearCSVTable(dataset);
}

void RunSubset(const TOptions& options) {
  std::string problem;
  if (!CheckInstanceSelection(options.selection, problem)) {
    std::fprintf(stderr, "invalid SELECTION %s: %s\n", options.selection.c_str(), problem.c_str());
    commandExit = kExitUsage;
    return;
  }
  if (OutputIsInput(options.subset, options.dataset, "dataset")) {
    commandExit = kExitUsage;
    return;
  }
  if (ExistsWithoutForce(options.subset, options.force)) {
    commandExit = kExitFailed;
    return;
  }
  TTerminalSession terminal;
  terminal.session.lockWaitSeconds = options.wait;
  TCSVTable dataset;
  if (ReadInputs(terminal.session, options, dataset, nullptr)) {
    TSubsetOutcome outcome = CreateSubset(terminal.session, options.dataset, options.subset, options.selection);
    std::fputs(outcome.message.c_str(), stdout);
    std::fputc('\n', stdout);
    commandExit = outcome.written ? kExitDone : kExitFailed;
  }
  ClearCSVTable(dataset);
}

void AddFolderOptions(CLI::App* command, TOptions* options) {
  command->add_option("--instances-dir", options->instancesDir, "Folder of the instance files")
      ->check(CLI::ExistingDirectory);
  command->add_option("--resources-dir", options->resourcesDir, "Folder of the resource files")
      ->check(CLI::ExistingDirectory);
}
}  // namespace

void AddUploadCommands(CLI::App& app) {
  static TOptions upload, check, generate, subset;  // live as long as the program

  auto* command = app.add_subcommand("upload", "Upload a results file into a dataset");
  command->add_option("DATASET", upload.dataset, "Dataset file")->required();
  command->add_option("RESULTS", upload.results, "Results file")->required();
  command->add_flag("--no-solutions", upload.noSolutions, "Accept new upper bounds without verifying their schedules");
  auto* psplib = command->add_flag("--psplib", upload.psplib,
                                   "Write each verified solution as a PSPLIB report, and the research report");
  auto* quarx = command->add_flag("--quarx", upload.quarx, "Append each verified solution to the QUARX report");
  psplib->excludes(quarx);
  quarx->excludes(psplib);
  command->add_flag("--not-simplify", upload.notSimplify, "Accepted as by the other dataset commands (no effect here)");
  AddFolderOptions(command, &upload);
  AddWaitOption(command, upload.wait);
  command->callback([]() { RunUpload(upload, false); });

  command = app.add_subcommand("check", "Check the solution of one instance with its full listing");
  command->add_option("DATASET", check.dataset, "Dataset file")->required();
  command->add_option("RESULTS", check.results, "Results file")->required();
  command->add_option("ID", check.id, "Instance ID")->required();
  command->add_option("--svg", check.picture.svg, "Also write the picture of the schedule to this SVG file");
  command->add_flag("--violations", check.picture.violations,
                    "Print every violation of the schedule, one per line (the listing goes to standard error)");
  AddFolderOptions(command, &check);
  AddWaitOption(command, check.wait);
  command->callback([]() { RunUpload(check, true); });

  command = app.add_subcommand("generate", "Write every instance of a dataset to a file of its own");
  command->add_option("DATASET", generate.dataset, "Dataset file")->required();
  command->add_option("FOLDER", generate.folder, "Folder of the instance files written")
      ->required()
      ->check(CLI::ExistingDirectory);
  command->add_option("--prefix", generate.prefix, "Prefix of the file names (default Instance)");
  command->add_flag("--not-simplify", generate.notSimplify, "Write the instances without simplifying them");
  command->add_flag("--force", generate.force, "Replace files that exist (never the dataset's own instance files)");
  AddFolderOptions(command, &generate);
  AddWaitOption(command, generate.wait);
  command->callback([]() { RunGenerate(generate); });

  command = app.add_subcommand("subset", "Write a dataset that keeps only some instances");
  command->add_option("DATASET", subset.dataset, "Dataset file")->required();
  command->add_option("SUBSET", subset.subset, "Subset dataset file to write")->required();
  command->add_option("SELECTION", subset.selection, "Instances: a list such as 1-4;10-20:2;7, or open, or closed")
      ->required();
  command->add_flag("-f,--force", subset.force, "Replace SUBSET when it exists");
  AddWaitOption(command, subset.wait);
  command->callback([]() { RunSubset(subset); });
}
