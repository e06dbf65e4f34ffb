// orvanel convert IN OUT --to psplib|patterson|dimacs [--from FORMAT]:
// loads one instance and writes it in another layout (OUT is replaced only
// when written completely, and never when it is IN itself, however named).
// Exit 0 written; 1 IN does not load in its format (its reason
// "IN:LINE: ..." on stderr), or OUT cannot be written; 2 bad usage, OUT is
// IN, or IN does not open.
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "OptionChecks.h"
#include "InstanceArguments.h"
#include "OutputFiles.h"
#include "SafeFile.h"
#include "TerminalHost.h"
#include "rcpsp/CRCPSP.h"
#include "rcpsp/InstanceFormats.h"

namespace {
struct TConvertOptions {
  std::string input, output, to, from;
};

int Run(const TConvertOptions& o) {
  if (OutputIsInput(o.output, o.input, "input")) return kExitUsage;
  const int code = ChooseInstanceFormat(o.input, o.from, "--from");
  if (code < 0) return kExitUsage;
  CRCPSP engine;
  if (int refused = LoadInstanceFile(engine, o.input, code)) return refused;
  if (engine.Activities() < 1) {
    std::fprintf(stderr, "%s holds no activity: nothing to write\n", o.input.c_str());
    return kExitFailed;
  }
  std::string layout = o.to;
  for (char& c : layout) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int save = layout == "psplib" ? 0 : layout == "patterson" ? 1 : 2;
  engine.SetParameter(1, save);
  TTerminalSession terminal;
  if (!WriteFileSafely(terminal.session, o.output, [&engine](FILE* f) { return engine.Save(f); })) {
    std::fprintf(stderr, "%s\n", SaveFailureText(terminal.session, "cannot write ", o.output).c_str());
    return kExitFailed;
  }
  std::printf("%s written as %s\n", o.output.c_str(), save == 0 ? "psplib" : save == 1 ? "patterson" : "dimacs");
  return kExitDone;
}
}  // namespace

void AddConvertCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TConvertOptions>();
  auto* command = app.add_subcommand("convert", "Write an instance file in another layout");
  command->add_option("IN", o->input, "Instance file to read")->required();
  command->add_option("OUT", o->output, "File to write")->required()->check(OutputFileCheck());
  command->add_option("--to", o->to, "psplib, patterson or dimacs")
      ->required()
      ->check(CLI::IsMember({"psplib", "patterson", "dimacs"}, CLI::ignore_case));
  command->add_option("--from", o->from,
                      InstanceFormatNames(true) + " (default: from the extension)");
  commands.Add(command, [o] { return Run(*o); });
}
