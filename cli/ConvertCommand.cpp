// orvanel convert IN OUT --to psplib|patterson|dimacs [--from FORMAT]:
// loads one instance and writes it in another layout (OUT is replaced only
// when written completely, and never when it is IN itself, however named).
// Exit 0 written; 1 IN does not load in its format (its reason "IN:LINE: ..."
// on stderr), or OUT cannot be written; 2 bad usage, OUT is IN, or IN does
// not open.
#include <cctype>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "OutputFiles.h"
#include "SafeFile.h"
#include "TerminalHost.h"
#include "rcpsp/CRCPSP.h"

// Format helpers shared with orvanel info (InfoCommand.cpp).
int ChooseInstanceFormat(const std::string& file, const std::string& given, const char* option);
bool LoadInstanceFile(CRCPSP& engine, const std::string& file, int format);

void AddConvertCommand(CLI::App& app) {
  auto* command = app.add_subcommand("convert", "Write an instance file in another layout");
  static std::string input, output, to, from;
  command->add_option("IN", input, "Instance file to read")->required();
  command->add_option("OUT", output, "File to write")->required();
  command->add_option("--to", to, "psplib, patterson or dimacs")
      ->required()
      ->check(CLI::IsMember({"psplib", "patterson", "dimacs"}, CLI::ignore_case));
  command->add_option("--from", from,
                      "psplib, patterson, binpacking, jobshop, dimacs, openshop, boctor, combined or 0 to 7 "
                      "(default: from the extension)");
  command->callback([]() {
    if (OutputIsInput(output, input, "input")) {
      commandExit = kExitUsage;
      return;
    }
    int code = ChooseInstanceFormat(input, from, "--from");
    if (code < 0) {
      commandExit = kExitUsage;
      return;
    }
    CRCPSP engine;
    if (!LoadInstanceFile(engine, input, code)) return;
    if (engine.Activities() < 1) {
      std::fprintf(stderr, "%s holds no activity: nothing to write\n", input.c_str());
      commandExit = kExitFailed;
      return;
    }
    std::string layout = to;
    for (char& c : layout) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int save = layout == "psplib" ? 0 : layout == "patterson" ? 1 : 2;
    engine.SetParameter(1, save);
    TTerminalSession terminal;
    if (!WriteFileSafely(terminal.session, output, [&engine](FILE* f) { return engine.Save(f); })) {
      std::fprintf(stderr, "cannot write %s\n", output.c_str());
      commandExit = kExitFailed;
      return;
    }
    std::printf("%s written as %s\n", output.c_str(), save == 0 ? "psplib" : save == 1 ? "patterson" : "dimacs");
    commandExit = kExitDone;
  });
}
