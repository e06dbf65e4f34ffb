// orvanel check DATASET RESULTS ID: checks the solution of one instance with
// its full listing and records its result as the desktop's Check solution
// does, then ends with a verdict line: "instance N: feasible, makespan M",
// "instance N: infeasible: REASON" or "instance N: not checked: REASON".
// Exit 0 the solution verified; 1 it did not, or the results file holds no
// solution of that instance, or another process held the dataset past
// --wait (nothing changed); 2 bad usage or an input file that cannot be
// read.  --svg FILE also writes the picture of the schedule, --violations
// prints every violation instead of the listing (CheckPicture.h; the
// listing and the verdict then go to standard error).  The instance is
// loaded once: the check gives the verdict, the listing and the picture.  Options
// --instances-dir, --resources-dir, --wait: DatasetOptions.h.
#include <cstdio>
#include <memory>
#include <string>

#include "CheckPicture.h"
#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "OutputFiles.h"
#include "TerminalHost.h"
#include "Upload.h"

namespace {

struct TCheckCommandOptions {
  std::string dataset, results;
  int id = 0;
  TFolderOptions folders;
  double wait = 0;  // seconds (--wait)
  TPictureOptions picture;
};

// The verdict line, after the listing.
std::string Verdict(const TCheckCommandOptions& o, const TUploadOutcome& outcome) {
  const int id = o.id;
  if (!outcome.checkFound) {
    std::fprintf(stderr, "%s holds no result of instance %d\n", o.results.c_str(), id);
    return Format("instance %d: not checked: %s holds no result of it", id, o.results.c_str());
  }
  if (!outcome.checkLoaded) return Format("instance %d: not checked: ", id) + outcome.checkReason;
  if (outcome.checkVerified < 0 && !outcome.notApplied.empty())
    return Format("instance %d: not checked: ", id) + outcome.notApplied.back();
  if (outcome.checkVerified < 0) {
    std::fprintf(stderr, "%s holds no solution of instance %d to verify\n", o.results.c_str(), id);
    return Format("instance %d: not checked: %s holds no solution of it", id, o.results.c_str());
  }
  if (outcome.checkVerified == 0) return Format("instance %d: infeasible: ", id) + outcome.checkReason;
  return Format("instance %d: feasible, makespan %d", id, outcome.checkMakespan);
}

int Run(const TCheckCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  UseFolders(terminal, o.dataset, o.folders, TMissingInstance::kGiveFolder);
  session.lockWaitSeconds = o.wait;
  // With --violations standard output keeps the violation lines only: the
  // listing, the boxes and the verdict go to standard error.
  if (o.picture.violations) terminal.host.out = stderr;
  if (!PictureOutputAllowed(o.picture, {o.dataset, o.results})) return kExitUsage;
  // The picture is written after the check saved the dataset: a picture
  // that cannot be written must stop the check before it.
  if (!o.picture.svg.empty() && OutputNotWritable(o.picture.svg)) return kExitFailed;
  TCSVTable dataset, results;
  int exit = ReadDatasetArgument(session, o.dataset, dataset);
  if (exit == kExitDone) exit = ReadResultsArgument(session, o.results, results);
  // Before the check records anything: an SVG path that names a file the
  // check may read as the instance's is refused.
  int pictureRow = -1;
  if (exit == kExitDone && o.picture.Wanted() &&
      !PrepareCheckPicture(session, o.dataset, dataset, results, o.results, o.id, o.picture, pictureRow))
    exit = kExitUsage;
  if (exit != kExitDone) {
    return exit;
  }
  TUploadOutcome outcome;
  session.OpenBusyDialog();
  UploadResults(session, o.dataset, o.results, true, o.id, false, false, &dataset, &results, &outcome);
  session.CloseBusyDialog();
  // Another process held the dataset past --wait: the message said so,
  // nothing changed.
  if (outcome.datasetBusy) {
    return kExitFailed;
  }
  std::fputs((Verdict(o, outcome) + "\n").c_str(), terminal.host.out);
  exit = outcome.checkVerified == 1 ? kExitDone : kExitFailed;
  if (o.picture.Wanted()) {
    const int pictured = EmitCheckPicture(session, o.dataset, dataset, results, pictureRow, outcome, o.picture);
    if (pictured > exit) exit = pictured;
  }
  return exit;
}
}  // namespace

void AddCheckCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TCheckCommandOptions>();
  auto* command = app.add_subcommand("check", "Check the solution of one instance with its full listing");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("RESULTS", o->results, "Results file")->required();
  command->add_option("ID", o->id, "Instance ID")->required()->check(InstanceIdCheck());
  command->add_option("--svg", o->picture.svg, "Also write the picture of the schedule to this SVG file")
      ->check(OutputFileCheck());
  command->add_flag("--violations", o->picture.violations,
                    "Print every violation of the schedule, one per line (the listing goes to standard error)");
  AddFolderOptions(command, o->folders);
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
