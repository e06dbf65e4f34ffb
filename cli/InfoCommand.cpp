// orvanel info FILE [--format NAME|NUMBER] [--simplify] [--bound-type T
// [--time-limit SECONDS]]: loads one instance and prints its size, bounds
// and indicators, one "key: value" line each; with --bound-type also
// "root_bound: X", the lower-bound cascade of type T (0 to 9) at the
// root; with --time-limit also "bound: X", the root bound raised within
// that many CPU seconds (CRCPSP::BoundWithinBudget), and "bound_time: MS",
// the CPU milliseconds at which that bound was proved.  With --solve and
// --time-limit it prints the best schedule found within that many CPU
// seconds (solve/Solver.h): "makespan: M", "makespan_time: MS" (the CPU ms
// at which it was found), "optimal: yes|no" (a lower bound equal to M was
// proved in the same run), "lower_bound: LB" and "schedule: ..." (modes of
// activities 1 .. N when multi-mode, then the starts of activities
// 0 .. N+1, separated by ";" as in a results file); an instance without a
// schedule prints "makespan: none" and "reason: ..." and exits 1.
// Exit 0 printed; 1 the file does not load in the format (the reason
// "FILE:LINE: ..." follows "cannot read FILE as FORMAT" on stderr); 2 bad
// usage or a file that does not open.  An instance that loads but has no
// feasible schedule still prints, after one "warning: FILE: ..." line per
// reason on stderr (activities numbered as in the file).
//
// Also holds the instance format names shared with orvanel convert.
#include <cctype>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "rcpsp/CRCPSP.h"
#include "solve/Solver.h"

namespace {
struct TFormatName {
  const char* name;
  int code;
};
const TFormatName kFormats[] = {{"psplib", 0},    {"patterson", 1}, {"binpacking", 2}, {"jobshop", 3},
                                {"dimacs", 4},    {"openshop", 5},  {"boctor", 6},     {"combined", 7}};
struct TExtension {
  const char* extension;
  int code;
};
const TExtension kExtensions[] = {{".sm", 0},  {".mm", 0},  {".rcp", 1}, {".prb", 6},
                                  {".rcs", 7}, {".bpp", 2}, {".jss", 3}, {".col", 4}};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void PrintDecimal(const char* key, double value) { std::printf("%s: %.3f\n", key, value); }
}  // namespace

// The load format named by text (a name above or its number 0 .. 7); -1
// when it names none.
int InstanceFormatCode(const std::string& text) {
  const std::string lower = Lower(text);
  for (const TFormatName& f : kFormats)
    if (lower == f.name || lower == std::to_string(f.code)) return f.code;
  return -1;
}

const char* InstanceFormatName(int code) {
  for (const TFormatName& f : kFormats)
    if (f.code == code) return f.name;
  return "unknown";
}

// The load format of a file: the --format text when given, else from the
// extension.  -1, with a message on stderr naming the choices, when
// neither decides.
int ChooseInstanceFormat(const std::string& file, const std::string& given, const char* option) {
  if (!given.empty()) {
    int code = InstanceFormatCode(given);
    if (code < 0)
      std::fprintf(stderr,
                   "unknown format %s: use psplib, patterson, binpacking, jobshop, dimacs, openshop, boctor, combined "
                   "or 0 to 7\n",
                   given.c_str());
    return code;
  }
  std::size_t dot = file.find_last_of('.');
  std::size_t slash = file.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const std::string extension = Lower(file.substr(dot));
    for (const TExtension& e : kExtensions)
      if (extension == e.extension) return e.code;
  }
  std::fprintf(stderr,
               "cannot tell the format of %s from its extension (.sm .mm psplib, .rcp patterson, .prb boctor, .rcs "
               "combined, .bpp binpacking, .jss jobshop, .col dimacs): give %s psplib, patterson, binpacking, "
               "jobshop, dimacs, openshop, boctor or combined\n",
               file.c_str(), option);
  return -1;
}

// Loads file into engine with the format code; sets commandExit and prints
// "cannot read FILE as FORMAT" with the reader's reason when it does not
// load.
bool LoadInstanceFile(CRCPSP& engine, const std::string& file, int format) {
  FILE* in = std::fopen(file.c_str(), "r");
  if (in == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    commandExit = kExitUsage;
    return false;
  }
  engine.SetParameter(0, format);
  engine.SetSourceName(file);
  bool loaded = engine.Load(in);
  std::fclose(in);
  if (!loaded) {
    std::fprintf(stderr, "cannot read %s as %s\n%s\n", file.c_str(), InstanceFormatName(format),
                 engine.LoadError().c_str());
    commandExit = kExitFailed;
  }
  return loaded;
}

// The reductions of the dataset reset: zero durations, then redundant
// resources once (single-mode) or, with useless modes, until nothing goes.
void SimplifyInstance(CRCPSP& engine) {
  if (engine.satEngine.Variables() > 0) return;
  engine.RemoveZeroDurations();
  if (!engine.multiMode) {
    engine.RemoveRedundantResources();
    return;
  }
  while (engine.RemoveRedundantResources() + engine.RemoveModes() > 0) {
  }
}

void AddInfoCommand(CLI::App& app) {
  auto* command = app.add_subcommand("info", "Print the size, bounds and indicators of one instance file");
  static std::string file, format;
  static bool simplify = false;
  static int boundType = -1;
  static double timeLimit = -1;
  static bool solve = false;
  command->add_option("FILE", file, "Instance file")->required();
  command->add_option("--format", format,
                      "psplib, patterson, binpacking, jobshop, dimacs, openshop, boctor, combined or 0 to 7 "
                      "(default: from the extension)");
  command->add_flag("--simplify", simplify, "Remove zero durations, redundant resources and useless modes first");
  command->add_option("--bound-type", boundType, "Also print root_bound: the lower-bound cascade of this type (0 to 9)")
      ->check(CLI::Range(0, 9));
  CLI::Option* limitOption =
      command
          ->add_option("--time-limit", timeLimit,
                       "With --bound-type: also print bound and bound_time, the root bound raised within this many "
                       "CPU seconds; with --solve: the CPU seconds of the solve")
          ->check(CLI::Range(0.0, 1e6));
  command
      ->add_flag("--solve", solve,
                 "Also print makespan, makespan_time, optimal, lower_bound and schedule: the best schedule found "
                 "within --time-limit CPU seconds")
      ->needs(limitOption);
  command->callback([]() {
    if (timeLimit >= 0 && boundType < 0 && !solve) {
      std::fprintf(stderr, "--time-limit needs --bound-type or --solve\n");
      commandExit = kExitUsage;
      return;
    }
    int code = ChooseInstanceFormat(file, format, "--format");
    if (code < 0) {
      commandExit = kExitUsage;
      return;
    }
    CRCPSP engine;
    if (!LoadInstanceFile(engine, file, code)) return;
    // Well formed but without a feasible schedule: said before anything
    // changes the instance, in the file's own numbering.
    TVector<TInfeasibility> reasons;
    engine.Infeasibilities(reasons);
    const int offset = engine.FileActivityNumber(0);
    for (int k = 0; k < reasons.count; k++)
      std::fprintf(stderr, "warning: %s: %s\n", file.c_str(), engine.InfeasibilityText(reasons.items[k], offset).c_str());
    if (simplify) SimplifyInstance(engine);
    // The bounds as prepared, before the resource strength changes modes.
    const int criticalPath = engine.criticalPathLength, capacity = engine.capacityLowerBound,
              sum = engine.totalDuration;
    TBudgetedBound budgeted;
    const bool budget = boundType >= 0 && timeLimit >= 0;
    if (budget) budgeted = engine.BoundWithinBudget(boundType, timeLimit);
    // The solve, like the bounds, on the instance as prepared.
    TSolveResult result;
    if (solve) {
      TSolveOptions options;
      options.seconds = timeLimit;
      result = SolveInstance(engine, options);
    }
    const int rootBound = budget ? budgeted.rootBound : boundType >= 0 ? engine.RootBound(boundType) : 0;
    engine.OrderStrength();
    engine.NetworkIndicators();
    std::printf("activities: %d\n", engine.Activities());
    std::printf("resources: %d\n", engine.Resources());
    std::printf("renewable_resources: %d\n", engine.RenewableResources());
    std::printf("multi_mode: %s\n", engine.multiMode ? "yes" : "no");
    PrintDecimal("average_modes", engine.AverageModes());
    std::printf("critical_path: %d\n", criticalPath);
    std::printf("capacity_bound: %d\n", capacity);
    std::printf("sum_durations: %d\n", sum);
    const char* network[] = {"order_strength", "cnc", "i2", "i3", "i4", "i5", "i6"};
    for (int k = 0; k < 7; k++) PrintDecimal(network[k], engine.networkIndicators[k]);
    for (bool renewable : {true, false}) {
      const char* suffix = renewable ? "" : "_nr";
      PrintDecimal(("rf" + std::string(suffix)).c_str(), engine.ResourceFactor(renewable));
      PrintDecimal(("ru" + std::string(suffix)).c_str(), engine.ResourceUse(renewable));
      PrintDecimal(("rs" + std::string(suffix)).c_str(), engine.ResourceStrength(renewable));
      PrintDecimal(("rc" + std::string(suffix)).c_str(), engine.ResourceConstrainedness(renewable));
    }
    if (boundType >= 0) std::printf("root_bound: %d\n", rootBound);
    if (budget) {
      std::printf("bound: %d\n", budgeted.bound);
      std::printf("bound_time: %lld\n", static_cast<long long>(budgeted.boundTimeMs));
    }
    commandExit = kExitDone;
    if (solve) {
      if (!result.solved) {
        std::printf("makespan: none\nreason: %s\n", result.reason.c_str());
        commandExit = kExitFailed;
        return;
      }
      std::printf("makespan: %d\n", result.makespan);
      std::printf("makespan_time: %lld\n", static_cast<long long>(result.foundMs));
      std::printf("optimal: %s\n", result.optimal ? "yes" : "no");
      std::printf("lower_bound: %d\n", result.lowerBound);
      std::string schedule;
      const int last = static_cast<int>(result.starts.size()) - 1;
      if (engine.multiMode)
        for (int a = 1; a < last; a++) schedule += std::to_string(result.modes[a]) + ";";
      for (int a = 0; a <= last; a++) schedule += std::to_string(result.starts[a]) + (a < last ? ";" : "");
      std::printf("schedule: %s\n", schedule.c_str());
    }
  });
}
