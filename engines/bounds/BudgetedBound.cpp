// CRCPSP::BoundWithinBudget: destructive improvement (Klein and Scholl
// 1999) with a processor-time budget.  Starting from the cascade's root
// bound, trial makespans T are tried in rising order; a trial proved to
// admit no schedule raises the bound to T + 1.  The proofs come from, in
// order of cost:
//  1. the window propagation of TPropagator at T (precedence, time-table,
//     incompatible pairs, energetic reasoning, shaving);
//  2. the clause-learning search of TClauseSolver, which proves "no
//     schedule ends by T" or finds one.
// A list-scheduling heuristic gives an upper bound UB first: no trial at
// or above UB needs a proof, and a bound that reaches UB shows the
// schedule optimal, which ends the work early.  The search runs within
// the horizon UB - 1; what it proves there is a bound because any
// schedule is either within that horizon or no shorter than UB.
//
// Validity: a trial counts as impossible only on a proof; a budget that
// runs out leaves the bound where it is.
#include <algorithm>
#include <vector>

#include "bounds/BoundModel.h"
#include "bounds/BudgetedBound.h"
#include "bounds/ClauseSolver.h"
#include "bounds/CpuBudget.h"
#include "bounds/ListScheduler.h"
#include "bounds/Propagator.h"
#include "rcpsp/CRCPSP.h"

namespace {
// Share of the budget the heuristic may take, and its passes.
const double kHeuristicShare = 0.1;
const int kHeuristicPasses = 60;
// Conflicts of the first, short search of a trial; share of the budget
// left that shaving may take when that search does not settle the trial
// (at most, and at least); shaving trials per activity.
const long long kShortSearch = 300;
const double kShavingShare = 0.4, kLeastShavingShare = 0.02;
const long long kShaveTrialsPerActivity = 1000;

// Windows of a TPropagator on the relaxed data for a makespan of at most
// T, from the given windows (when not empty) and the precedence passes;
// false when a window is empty.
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
}  // namespace

TBudgetedBound CRCPSP::BoundWithinBudget(int type, double seconds) {
  TCpuBudget budget;
  budget.Start(seconds);
  TBudgetedBound result;
  result.rootBound = RootBound(type);
  result.bound = result.rootBound;
  result.boundTimeMs = budget.ElapsedMs();
  auto finish = [&]() {
    result.optimal = result.upperBound >= 0 && result.bound >= result.upperBound;
    result.timeMs = budget.ElapsedMs();
    return result;
  };
  if (!(seconds > 0)) return finish();
  TBoundModel model;
  if (!model.Build(*this)) return finish();
  const int last = model.n + 1;
  auto raise = [&](long long value, int method) {
    if (value <= result.bound) return;
    result.bound = SaturateInt(value);
    result.boundTimeMs = budget.ElapsedMs();
    result.method = method;
  };

  // 1. An upper bound from list scheduling.
  TListScheduler heuristic(model);
  {
    TCpuBudget share;
    share.Start(seconds * kHeuristicShare);
    heuristic.Run(share, kHeuristicPasses, result.bound, 1);
  }
  result.heuristicMs = budget.ElapsedMs() - result.boundTimeMs;
  // A schedule of a relaxation bounds only the relaxation: it limits the
  // horizon of the search but is no upper bound of the instance.
  long long ub = heuristic.bestMakespan >= 0 ? heuristic.bestMakespan : model.horizon;
  if (model.exact && heuristic.bestMakespan >= 0) result.upperBound = SaturateInt(heuristic.bestMakespan);
  if (result.bound >= ub) return finish();

  // 2. Windows within the horizon ub - 1 (any schedule not within it
  // ends no earlier than ub).
  TBoundData& data = BoundData();
  if (data.n != model.n) return finish();
  const int strong = TPropagator::kTimetable | TPropagator::kPairs | TPropagator::kEnergy;
  TPropagator root(data);
  if (!WindowsUnder(data, ub - 1, strong, root)) {
    raise(ub, TBudgetedBound::kWindows);
    return finish();
  }
  std::vector<int> lo(root.E), hi(root.L);
  lo[last] = std::max(lo[last], result.bound);
  if (lo[last] > hi[last]) {
    raise(ub, TBudgetedBound::kWindows);
    return finish();
  }

  // 3. Trials from the bound upwards.  A trial the search cannot settle
  // ends the work: no higher trial is easier to prove.
  TClauseSolver solver;
  if (!solver.Setup(model, lo, hi)) return finish();
  // The shaving's share halves after every trial it does not settle and
  // doubles back after one it does.
  double shavingShare = kShavingShare;
  while (!budget.Expired()) {
    raise(std::min(solver.SinkLowerBound(), ub), TBudgetedBound::kSearch);
    if (result.bound >= ub) break;
    const long long T = std::max<long long>(result.bound, solver.SinkLowerBound());
    // a. A short search settles the easy trials.
    std::int64_t mark = TCpuBudget::NowNs();
    auto spent = [&mark](std::int64_t& into) {
      const std::int64_t now = TCpuBudget::NowNs();
      into += (now - mark) / 1000000;
      mark = now;
    };
    TClauseSolver::TAnswer answer = solver.Solve(T, budget, kShortSearch);
    spent(result.searchMs);
    if (answer == TClauseSolver::kUnknown && !budget.Expired()) {
      // b. Shaving with energetic reasoning (its share of what is left).
      TCpuBudget share;
      share.Start(budget.SecondsLeft() * shavingShare);
      TPropagator probe(data);
      probe.budget = &share;
      probe.shaveTrials = kShaveTrialsPerActivity * (data.n + 1);
      // From the search's own windows at level 0 (true of every schedule
      // within the horizon, so of those ending by T).
      const bool open = WindowsUnder(data, T, strong | TPropagator::kShave | TPropagator::kShaveEnergy, probe, &solver);
      spent(result.shavingMs);
      shavingShare = open ? std::max(kLeastShavingShare, shavingShare / 2) : std::min(kShavingShare, shavingShare * 2);
      if (!open) {
        result.trials++;
        raise(T + 1, TBudgetedBound::kProbe);
        solver.RaiseSink(T + 1);
        continue;
      }
      // c. The search with those windows, on the rest of the budget.
      solver.AddWindowsUnder(T, probe.E, probe.L);
      answer = solver.Solve(T, budget);
      spent(result.searchMs);
    }
    result.conflicts = solver.conflicts;
    if (answer == TClauseSolver::kInfeasible) {
      result.trials++;
      continue;
    }
    if (answer == TClauseSolver::kFeasible) {
      // The search's schedule, checked on its own: a schedule ending by
      // T = the bound makes the bound optimal.
      const long long makespan = model.Check(solver.starts, solver.modes);
      if (makespan >= 0 && makespan < ub) {
        ub = makespan;
        if (model.exact) result.upperBound = SaturateInt(makespan);
      }
    }
    break;
  }
  raise(std::min(solver.SinkLowerBound(), ub), TBudgetedBound::kSearch);
  result.conflicts = solver.conflicts;
  return finish();
}
