// orvanel history DATASET ID [--json] lists every bound ever recorded for
// one instance (InstanceHistory.h), oldest first, with its record set and
// whether it stands now.  ID is the instance's number or its file name,
// as in a results file.  Reads under the dataset's shared lock (--wait).
// Exit 0 listed; 1 no such instance, a history that does not read, or the
// dataset busy; 2 bad usage or an unreadable dataset.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "DatasetOptions.h"
#include "InputFiles.h"
#include "InstanceHistory.h"
#include "TerminalHost.h"
#include "Upload.h"

namespace {
struct THistoryCommandOptions {
  std::string dataset, instance;
  double wait = 0;
  bool json = false;
};

int Run(const THistoryCommandOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  session.lockWaitSeconds = o.wait;
  TCSVTable dataset;
  if (int refused = ReadDatasetShared(session, o.dataset, dataset, "ReadDataset")) {
    return refused;
  }
  std::string why;
  const int id = ResultInstanceID(dataset, o.instance.c_str(), &why);
  TInstanceHistory history;
  const bool read = id > 0 && ReadInstanceHistory(dataset, o.dataset, id, history, why);
  if (!read) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return kExitFailed;
  }
  const std::string text = o.json ? InstanceHistoryJson(history) : InstanceHistoryText(history);
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitFailed;
}
}  // namespace

void AddHistoryCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<THistoryCommandOptions>();
  auto* command = app.add_subcommand("history", "List every bound ever recorded for an instance");
  command->add_option("DATASET", o->dataset, "Dataset file")->required();
  command->add_option("ID", o->instance, "Instance number or file name")->required();
  command->add_flag("--json", o->json, "Write JSON");
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
