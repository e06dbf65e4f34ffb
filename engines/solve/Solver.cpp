// SolveInstance: the genetic algorithm for schedules, then the clause
// search between the proved bound and the best schedule (see Solver.h).
#include "solve/Solver.h"

#include <algorithm>

#include "bounds/BoundModel.h"
#include "bounds/ClauseSolver.h"
#include "bounds/CpuBudget.h"
#include "bounds/Propagator.h"
#include "rcpsp/CRCPSP.h"
#include "solve/GeneticSearch.h"

const char* const kSolveMethodText =
    "genetic algorithm over activity lists and modes (serial schedule generation, forward-backward improvement), "
    "then lazy clause generation search over start times between the proved lower bound and the best schedule "
    "(solution-guided), lower bound from the lower-bound cascade, window shaving and the same search";

namespace {
// Share of the budget the genetic algorithm may have before the search
// starts (it stops earlier after kStall generations without a shorter
// schedule); later it gets as much time as each round of the search took.
const double kGeneticShare = 0.3;
const long long kStall = 30;
// Conflicts of the short search of each trial and of the first longer
// one (doubled after each round that leaves the trial open), and the
// shaving's share of what is left, as in the budgeted bound.
const long long kShortSearch = 300, kFirstConflicts = 1000;
const double kShavingShare = 0.3, kLeastShavingShare = 0.02;
const long long kShaveTrialsPerActivity = 1000;

bool WindowsUnder(const TBoundData& data, long long T, int flags, TPropagator& p, const TClauseSolver* from = nullptr) {
  const int last = data.n + 1;
  p.E.assign(last + 1, 0);
  p.L.assign(last + 1, static_cast<int>(T));
  if (from != nullptr) {
    for (int a = 0; a <= last; a++) {
      p.E[a] = from->EarliestStart(a);
      p.L[a] = static_cast<int>(std::min<long long>(from->LatestStart(a), T));
    }
  }
  return p.Run(flags);
}

// The run: the model, the best schedule and the proved bound.
class TSolveRun {
 public:
  TSolveRun(CRCPSP& instance, const TSolveOptions& options, TSolveResult& result)
      : instance(instance), options(options), result(result) {}

  void Run();

 private:
  CRCPSP& instance;
  const TSolveOptions& options;
  TSolveResult& result;
  TCpuBudget budget;
  std::int64_t startNs = 0;
  TBoundModel model;
  std::vector<int> bestModes;  // of the best schedule, in the model's numbering

  // Takes a schedule (global modes of the model) when it is one and
  // shorter than the best; answers whether it did.
  bool Take(std::vector<int> starts, const std::vector<int>& modes, int method, std::int64_t foundNs = -1);
  void Raise(long long bound) {
    if (bound <= result.lowerBound) return;
    result.lowerBound = static_cast<int>(std::min<long long>(bound, 2147483647LL));
    result.boundMs = budget.ElapsedMs();
  }
  bool Closed() const { return result.solved && result.lowerBound >= result.makespan; }
  bool Genetic(TGeneticSearch& genetic, double seconds, bool untilStalled = false);
  void Chain();
  void Search(TGeneticSearch& genetic);
  // Takes the search's last schedule, then the genetic algorithm's
  // justification of it (which never lengthens it); answers whether the
  // search's schedule was shorter than the best.
  bool TakeFromSearch(const TClauseSolver& solver, TGeneticSearch& genetic) {
    if (!Take(solver.starts, solver.modes, 1)) return false;
    genetic.Offer(solver.starts, solver.modes);
    if (genetic.bestMakespan >= 0 && genetic.bestMakespan < result.makespan)
      Take(genetic.bestStarts, genetic.bestModes, 1, genetic.bestFoundNs);
    return true;
  }
};

bool TSolveRun::Take(std::vector<int> starts, const std::vector<int>& modes, int method, std::int64_t foundNs) {
  const int last = model.n + 1;
  if (static_cast<int>(starts.size()) != last + 1) return false;
  // The source starts at 0 and the sink at the last finish, as results
  // files have them.
  starts[0] = 0;
  long long end = 0;
  for (int a = 0; a < last; a++) end = std::max(end, static_cast<long long>(starts[a]) + model.duration[modes[a]]);
  starts[last] = static_cast<int>(end);
  const long long makespan = model.Check(starts, modes);
  if (makespan < 0 || makespan != starts[last]) return false;
  if (result.solved && makespan >= result.makespan) return false;
  result.solved = true;
  result.makespan = static_cast<int>(makespan);
  result.foundMs = foundNs >= 0 ? (foundNs - startNs) / 1000000 : budget.ElapsedMs();
  result.method = method;
  result.starts = starts;
  result.modes.assign(last + 1, 1);
  for (int a = 0; a <= last; a++) result.modes[a] = model.modeNumber[modes[a]];
  bestModes = modes;
  return true;
}

bool TSolveRun::Genetic(TGeneticSearch& genetic, double seconds, bool untilStalled) {
  if (!genetic.Usable()) return false;
  TCpuBudget share;
  share.Start(std::min(seconds, budget.SecondsLeft()));
  share.StopWhen(options.stop);
  const long long before = genetic.bestMakespan;
  do {
    genetic.Run(share, result.lowerBound, untilStalled ? 5 : -1);
  } while (untilStalled && !share.Expired() && genetic.Stalled() < kStall &&
           !(genetic.bestMakespan >= 0 && genetic.bestMakespan <= result.lowerBound));
  result.schedules = genetic.schedules;
  if (genetic.bestMakespan < 0 || (before >= 0 && genetic.bestMakespan >= before)) return false;
  return Take(genetic.bestStarts, genetic.bestModes, 0, genetic.bestFoundNs);
}

void TSolveRun::Chain() {
  // One activity after the other in the network order, each in its mode
  // of least consumption (then least duration): a schedule whenever those
  // modes fit the stocks.
  const int last = model.n + 1;
  std::vector<int> modes(last + 1), starts(last + 1, 0);
  auto consumed = [&](int g) {
    long long total = 0;
    for (int k = 0; k < model.nonrenewable; k++) total += model.Consumption(g, k);
    return total;
  };
  for (int a = 0; a <= last; a++) {
    int best = model.modeStart[a];
    for (int g = best + 1; g < model.modeStart[a + 1]; g++)
      if (consumed(g) < consumed(best) || (consumed(g) == consumed(best) && model.duration[g] < model.duration[best]))
        best = g;
    modes[a] = best;
  }
  long long t = 0;
  for (int a = 0; a <= last; a++) {
    starts[a] = static_cast<int>(t);
    t += model.duration[modes[a]];
  }
  Take(starts, modes, 2);
}

void TSolveRun::Search(TGeneticSearch& genetic) {
  const int last = model.n + 1;
  TBoundData& data = instance.BoundData();
  if (data.n != model.n) return;
  long long ub = result.makespan;
  const int strong = TPropagator::kTimetable | TPropagator::kPairs | TPropagator::kEnergy;
  TPropagator root(data);
  if (!WindowsUnder(data, ub - 1, strong, root)) {
    Raise(ub);
    return;
  }
  std::vector<int> lo(root.E), hi(root.L);
  lo[last] = std::max(lo[last], result.lowerBound);
  if (lo[last] > hi[last]) {
    Raise(ub);
    return;
  }
  TClauseSolver solver;
  if (!solver.Setup(model, lo, hi)) return;
  long long limit = kFirstConflicts;
  long long upperLimit = kShortSearch;  // of the trials below the best schedule
  long long shaved = -1;  // the trial whose windows were shaved last
  double turn = 1;        // the genetic algorithm's turn per round of the search
  double shavingShare = kShavingShare;
  auto settle = [&]() { Raise(std::min(solver.SinkLowerBound(), static_cast<long long>(result.makespan))); };
  while (!budget.Expired()) {
    const std::int64_t roundNs = TCpuBudget::NowNs();
    settle();
    result.conflicts = solver.conflicts;
    if (Closed()) return;
    // Trials from the bound upwards: a proof raises the bound, a schedule
    // ending by the trial is optimal.  A short search settles the easy
    // ones.
    const long long T = std::max<long long>(result.lowerBound, solver.SinkLowerBound());
    TClauseSolver::TAnswer answer = solver.Solve(T, budget, kShortSearch);
    if (answer == TClauseSolver::kUnknown && T != shaved && !budget.Expired()) {
      // Shaving with energetic reasoning from the search's own windows,
      // once per trial.
      shaved = T;
      TCpuBudget share;
      share.Start(budget.SecondsLeft() * shavingShare);
      share.StopWhen(options.stop);
      TPropagator probe(data);
      probe.budget = &share;
      probe.shaveTrials = kShaveTrialsPerActivity * (data.n + 1);
      const bool open =
          WindowsUnder(data, T, strong | TPropagator::kShave | TPropagator::kShaveEnergy, probe, &solver);
      shavingShare = open ? std::max(kLeastShavingShare, shavingShare / 2) : std::min(kShavingShare, shavingShare * 2);
      if (!open) {
        Raise(T + 1);
        solver.RaiseSink(T + 1);
        continue;
      }
      solver.AddWindowsUnder(T, probe.E, probe.L);
    }
    if (answer == TClauseSolver::kUnknown) answer = solver.Solve(T, budget, limit);
    if (answer == TClauseSolver::kInfeasible) {
      Raise(T + 1);
      continue;
    }
    if (answer == TClauseSolver::kFeasible) {
      // A schedule ending by the bound: optimal.
      TakeFromSearch(solver, genetic);
      continue;
    }
    // The trial stays open: the search gets twice the conflicts next
    // time, and the genetic algorithm a turn as long as this round took
    // (halved after each turn that finds nothing shorter, doubled back
    // after one that does).
    limit *= 2;
    // A trial just below the best schedule, searched around it first
    // (solution-guided): a schedule found there is shorter and lowers the
    // horizon for good; a proof that there is none makes the best one
    // optimal.
    if (!budget.Expired()) {
      solver.SetPhase(result.starts, bestModes);
      const TClauseSolver::TAnswer below = solver.Solve(result.makespan - 1, budget, upperLimit);
      if (below == TClauseSolver::kFeasible && TakeFromSearch(solver, genetic)) {
        solver.LowerHorizon(result.makespan - 1);
        continue;
      }
      if (below == TClauseSolver::kInfeasible) {
        Raise(result.makespan);
        continue;
      }
      // Growing too, but at most half the proving trial's conflicts.
      if (below == TClauseSolver::kUnknown) upperLimit = std::min(upperLimit * 2, limit / 2);
    }
    if (Genetic(genetic, turn * (TCpuBudget::NowNs() - roundNs) / 1e9)) {
      solver.LowerHorizon(result.makespan - 1);
      turn = std::min(1.0, turn * 2);
    } else {
      turn /= 2;
    }
  }
  settle();
  result.conflicts = solver.conflicts;
}

void TSolveRun::Run() {
  budget.Start(options.seconds);
  budget.StopWhen(options.stop);
  startNs = TCpuBudget::NowNs();
  if (instance.satEngine.Variables() > 0) {
    result.reason = "the instance has a satisfiability part (optional activities): not solved";
    return;
  }
  if (!model.Build(instance)) {
    TVector<TInfeasibility> reasons;
    instance.Infeasibilities(reasons);
    if (instance.Activities() < 1)
      result.reason = "the instance has no activities";
    else if (reasons.count > 0)
      result.reason = "no feasible schedule: " + instance.InfeasibilityText(reasons.items[0], instance.FileActivityNumber(0));
    else if (model.horizon > TBoundModel::kMaxHorizon)
      result.reason = "the sum of the durations is beyond the solver's limit";
    else
      result.reason = "no feasible schedule: no choice of modes fits the stocks of the non-renewable resources";
    result.timeMs = budget.ElapsedMs();
    return;
  }
  result.lowerBound = instance.BoundWithinBudget(9, 0).rootBound;
  result.boundMs = budget.ElapsedMs();

  TGeneticSearch genetic(model, options.seed);
  if (genetic.Usable()) {
    Genetic(genetic, options.seconds * kGeneticShare, true);
  }
  if (!result.solved) Chain();
  if (result.solved && !Closed() && !budget.Expired()) Search(genetic);
  if (!result.solved) result.reason = "no schedule found within the time limit";
  if (result.solved) result.optimal = result.lowerBound >= result.makespan;
  if (result.optimal) result.lowerBound = result.makespan;
  result.timeMs = budget.ElapsedMs();
}
}  // namespace

TSolveResult SolveInstance(CRCPSP& instance, const TSolveOptions& options) {
  TSolveResult result;
  TSolveRun run(instance, options, result);
  run.Run();
  return result;
}
