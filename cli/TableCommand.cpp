// orvanel table FILE [--output OUT]: reads a semicolon-separated table and
// writes it back in the tool's own form (one line per row, ";" between
// fields, no empty or trailing fields), to OUT or over FILE.
#include <cstdio>
#include <string>

#include "CSVTable.h"
#include "Commands.h"
#include "SafeFile.h"
#include "TerminalHost.h"

void AddTableCommand(CLI::App& app) {
  auto* command = app.add_subcommand("table", "Read a semicolon-separated table and write it back normalised");
  static std::string input, output;
  command->add_option("FILE", input, "Table to read")->required();
  command->add_option("-o,--output", output, "Where to write it (default: over FILE)");
  command->callback([]() {
    TTerminalSession terminal;
    TSession& session = terminal.session;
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
    const std::string target = output.empty() ? input : output;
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
