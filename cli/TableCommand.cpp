// orvanel table FILE [--output OUT]: reads a semicolon-separated table and
// writes it back in the tool's own form (one line per row, ";" between
// fields, no empty or trailing fields), to OUT or over FILE.  Over FILE,
// the read and the write hold FILE's exclusive lock as a dataset's writers
// do (DatasetLock.h; --wait SECONDS, default 300; exit 1 when it gives
// up, nothing written).
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "CSVTable.h"
#include "Commands.h"
#include "OptionChecks.h"
#include "DatasetOptions.h"
#include "DatasetLock.h"
#include "SafeFile.h"
#include "TerminalHost.h"

namespace {
struct TTableOptions {
  std::string input, output;
  double wait = 0;  // seconds (--wait)
};

int Run(const TTableOptions& o) {
  TTerminalSession terminal;
  TSession& session = terminal.session;
  session.lockWaitSeconds = o.wait;
  const std::string target = o.output.empty() ? o.input : o.output;
  // Written over itself, the file is read and written back: as a
  // dataset's writers do, under its exclusive lock.
  std::unique_ptr<TDatasetLock> lock;
  if (access(o.input.c_str(), F_OK) == 0 && (o.output.empty() || IsSameFile(o.output, o.input))) {
    lock.reset(new TDatasetLock(session, o.input, TLockMode::kExclusive, "table"));
    if (!lock->Granted()) return kExitFailed;
  }
  TCSVTable table;
  std::string refusal;
  if (!LoadCSVPath(session, table, o.input, ";", &refusal)) {
    if (refusal.empty()) {
      std::fprintf(stderr, "cannot read %s\n", o.input.c_str());
      return kExitUsage;
    }
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return kExitFailed;
  }
  int fields = 0;
  for (int r = 0; r < table.count; r++) fields += table[r].count;
  bool saved = WriteFileSafely(session, target, [&](FILE* f) { return SaveCSVFile(session, table, f); });
  std::printf("%s: %d rows, %d fields\n", o.input.c_str(), table.count, fields);
  if (!saved) {
    std::printf("%s.\n", SaveFailureText(session, "\nFile ", target + " cannot be saved").c_str());
    return kExitFailed;
  }
  std::printf("written to %s\n", target.c_str());
  return kExitDone;
}
}  // namespace

void AddTableCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TTableOptions>();
  auto* command = app.add_subcommand("table", "Read a semicolon-separated table and write it back normalised");
  command->add_option("FILE", o->input, "Table to read")->required();
  command->add_option("-o,--output", o->output, "Where to write it (default: over FILE)")->check(OutputFileCheck());
  AddWaitOption(command, o->wait);
  commands.Add(command, [o] { return Run(*o); });
}
