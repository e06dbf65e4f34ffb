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
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "OptionChecks.h"
#include "InstanceArguments.h"
#include "rcpsp/CRCPSP.h"
#include "rcpsp/InstanceFormats.h"
#include "solve/Solver.h"

namespace {
void PrintDecimal(const char* key, double value) { std::printf("%s: %.3f\n", key, value); }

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

struct TInfoOptions {
  std::string file, format;
  bool simplify = false;
  int boundType = -1;
  double timeLimit = -1;
  bool solve = false;
};

int Run(const TInfoOptions& o) {
  const int code = ChooseInstanceFormat(o.file, o.format, "--format");
  if (code < 0) return kExitUsage;
  if (o.timeLimit >= 0 && o.boundType < 0 && !o.solve) {
    std::fprintf(stderr, "--time-limit needs --bound-type or --solve\n");
    return kExitUsage;
  }
  CRCPSP engine;
  if (int refused = LoadInstanceFile(engine, o.file, code)) return refused;
  // Well formed but without a feasible schedule: said before anything
  // changes the instance, in the file's own numbering.
  TVector<TInfeasibility> reasons;
  engine.Infeasibilities(reasons);
  const int offset = engine.FileActivityNumber(0);
  for (int k = 0; k < reasons.count; k++)
    std::fprintf(stderr, "warning: %s: %s\n", o.file.c_str(), engine.InfeasibilityText(reasons.items[k], offset).c_str());
  if (o.simplify) SimplifyInstance(engine);
  // The bounds as prepared, before the resource strength changes modes.
  const int criticalPath = engine.criticalPathLength, capacity = engine.capacityLowerBound, sum = engine.totalDuration;
  TBudgetedBound budgeted;
  const bool budget = o.boundType >= 0 && o.timeLimit >= 0;
  if (budget) budgeted = engine.BoundWithinBudget(o.boundType, o.timeLimit);
  const int rootBound = budget ? budgeted.rootBound : o.boundType >= 0 ? engine.RootBound(o.boundType) : 0;
  // The solve, like the bounds, on the instance as prepared.
  TSolveResult result;
  if (o.solve) {
    TSolveOptions options;
    options.seconds = o.timeLimit;
    result = SolveInstance(engine, options);
  }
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
  if (o.boundType >= 0) std::printf("root_bound: %d\n", rootBound);
  if (budget) {
    std::printf("bound: %d\n", budgeted.bound);
    std::printf("bound_time: %lld\n", static_cast<long long>(budgeted.boundTimeMs));
  }
  if (o.solve) {
    if (!result.solved) {
      std::printf("makespan: none\nreason: %s\n", result.reason.c_str());
      return kExitFailed;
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
  return kExitDone;
}
}  // namespace

void AddInfoCommand(CLI::App& app, TCommandList& commands) {
  auto o = std::make_shared<TInfoOptions>();
  auto* command = app.add_subcommand("info", "Print the size, bounds and indicators of one instance file");
  command->add_option("FILE", o->file, "Instance file")->required();
  command->add_option("--format", o->format,
                      InstanceFormatNames(true) + " (default: from the extension)");
  command->add_flag("--simplify", o->simplify, "Remove zero durations, redundant resources and useless modes first");
  command->add_option("--bound-type", o->boundType, "Also print root_bound: the lower-bound cascade of this type (0 to 9)")
      ->check(CLI::Range(0, 9));
  CLI::Option* limitOption =
      command
          ->add_option("--time-limit", o->timeLimit,
                       "With --bound-type: also print bound and bound_time, the root bound raised within this many "
                       "CPU seconds; with --solve: the CPU seconds of the solve")
          ->check(SecondsCheck(1e6));
  command
      ->add_flag("--solve", o->solve,
                 "Also print makespan, makespan_time, optimal, lower_bound and schedule: the best schedule found "
                 "within --time-limit CPU seconds")
      ->needs(limitOption);
  commands.Add(command, [o] { return Run(*o); });
}
