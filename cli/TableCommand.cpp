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
#include "DatasetLock.h"
#include "SafeFile.h"
#include "TerminalHost.h"

void AddTableCommand(CLI::App& app) {
  auto* command = app.add_subcommand("table", "Read a semicolon-separated table and write it back normalised");
  static std::string input, output;
  command->add_option("FILE", input, "Table to read")->required();
  command->add_option("-o,--output", output, "Where to write it (default: over FILE)");
  static double wait;
  AddWaitOption(command, wait);
  command->callback([]() {
    TTerminalSession terminal;
    TSession& session = terminal.session;
    session.lockWaitSeconds = wait;
    const std::string target = output.empty() ? input : output;
    // Written over itself, the file is read and written back: as a
    // dataset's writers do, under its exclusive lock.
    std::unique_ptr<TDatasetLock> lock;
    if (access(input.c_str(), F_OK) == 0 && (output.empty() || IsSameFile(output, input))) {
      lock.reset(new TDatasetLock(session, input, TLockMode::kExclusive, "table"));
      if (!lock->Granted()) {
        commandExit = kExitFailed;
        return;
      }
    }
    TCSVTable table;
    std::string refusal;
    if (!LoadCSVPath(session, table, input, ";", &refusal)) {
      if (refusal.empty()) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        commandExit = kExitUsage;
      } else {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        commandExit = kExitFailed;
      }
      return;
    }
    int fields = 0;
    for (int r = 0; r < table.count; r++) fields += table[r].count;
    bool saved = WriteFileSafely(session, target, [&](FILE* f) { return SaveCSVFile(session, table, f); });
    std::printf("%s: %d rows, %d fields\n", input.c_str(), table.count, fields);
    if (!saved) {
      std::printf("\nFile %s cannot be saved.\n", target.c_str());
      commandExit = kExitFailed;
    } else {
      std::printf("written to %s\n", target.c_str());
    }
    ClearCSVTable(table);
  });
}
