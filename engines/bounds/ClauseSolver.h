// TClauseSolver: decides whether a TBoundModel has a schedule ending by a
// trial makespan T, by lazy clause generation (Ohrimenko, Stuckey and
// Codish 2009; for project scheduling Schutt, Feydy, Stuckey and Wallace
// 2011): a conflict-driven clause learning search (Marques-Silva and
// Sakallah 1999; Moskewicz et al. 2001; Een and Sorensson 2003) over the
// order encoding of the start times ([S_a <= v] for every v of the
// window of activity a) and one literal per mode, in which the
// scheduling rules are propagators that explain every deduction by a
// clause:
//  - precedence: S_b >= S_a + the shortest remaining mode of a, both
//    ways; a mode that no longer fits between an activity's earliest
//    start and a successor's latest start is dropped;
//  - disjunctive pairs: two activities not linked by precedence whose
//    requests exceed a capacity together never overlap; a literal per
//    pair says which goes first (the disjunctive decomposition; Carlier
//    and Pinson 1989 for the pair tests, Vilim 2004), with the
//    precedence it implies and the order forced when one of them can no
//    longer end before the other's latest start (immediate selection,
//    Brucker et al. 1998);
//  - time-table per renewable resource (compulsory parts, Klein and
//    Scholl 1999; with pointwise explanations, Schutt et al. 2011): an
//    overloaded instant is a conflict, and an activity that cannot cover
//    an instant beside the compulsory parts of the others moves past it;
//    an activity of several modes counts with its shortest remaining
//    duration and smallest remaining request;
//  - energetic reasoning per renewable resource (Erschler and Lopez 1990;
//    Baptiste, Le Pape and Nuijten 1999): an interval [t1, t2) that must
//    receive more work than its capacity is a conflict, explained by the
//    weakest start bounds that force each activity's minimal overlap
//    (S >= t1 + o - d and S <= t2 - o force an overlap of at least o);
//  - stocks of the non-renewable resources: a mode whose consumption the
//    stock cannot cover beside the most frugal remaining modes of the
//    others is dropped (mode elimination, Sprecher, Hartmann and Drexl
//    1997).
// Every learned clause is implied by the model, so the search is
// complete: "infeasible" is a proof that no schedule ends by T.
//
// Trials share one solver: the trial makespan is an assumption on the
// sink ([S_sink <= T]) decided at level 1, so what is learned under one
// trial stays valid for the next.  A trial proved infeasible leaves
// S_sink >= T + 1 at level 0.
//
// Contract:
//  - Setup(model, lo, hi) takes start windows that every schedule ending
//    by hi[n+1] keeps; false when the encoding would be too large
//    (kMaxLiterals) — the solver must not be used then.
//  - AddWindowsUnder(T, lo, hi) adds windows that every schedule ending
//    by T keeps (for instance from stronger propagation at T).
//  - Solve(T, budget) answers kInfeasible only on a proof, kFeasible with
//    starts and modes (global mode numbers of the model) of a schedule
//    ending by T, kUnknown when the budget (or the conflict limit) ran
//    out.  No state is shared
//    with any other solver.
//  - SinkLowerBound() is the sink's earliest start at level 0: every
//    schedule ending by hi[n+1] ends no earlier (hi[n+1] + 1 when none
//    exists).
//  - With witness set (tests), every clause the solver derives is checked
//    against that schedule, which must end by hi[n+1]; a clause it breaks
//    is counted in witnessBroken.
#ifndef ORVANEL_CLAUSESOLVER_H
#define ORVANEL_CLAUSESOLVER_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bounds/BoundModel.h"
#include "bounds/CpuBudget.h"

class TClauseSolver {
 public:
  enum TAnswer : int { kInfeasible = -1, kUnknown = 0, kFeasible = 1 };
  static constexpr long long kMaxLiterals = 4000000;
  static constexpr long long kMaxPairs = 200000;

  bool Setup(const TBoundModel& model, const std::vector<int>& lo, const std::vector<int>& hi);
  void AddWindowsUnder(long long T, const std::vector<int>& lo, const std::vector<int>& hi);
  // conflictLimit >= 0: kUnknown after that many conflicts as well.
  TAnswer Solve(long long T, TCpuBudget& budget, long long conflictLimit = -1);
  // Records that no schedule ends before T (proved elsewhere).
  void RaiseSink(long long T);
  // Restricts the search to schedules ending by T for good (a schedule
  // ending at T + 1 is known): every later answer, and SinkLowerBound,
  // then speak of those schedules only; an answer kInfeasible shows the
  // known schedule optimal.
  void LowerHorizon(long long T);
  // The value each decision tries first: that of the given schedule
  // (start and global mode per activity), so that the search looks near
  // it first (solution-guided search).
  void SetPhase(const std::vector<int>& starts, const std::vector<int>& modes);
  long long SinkLowerBound() const;
  // The start window of activity a at level 0 (after Solve and the
  // additions, which leave the solver there): every schedule ending by
  // hi[n+1] keeps it.
  int EarliestStart(int a) const { return lb[a]; }
  int LatestStart(int a) const { return ub[a]; }

  std::vector<int> starts, modes;  // of the last feasible answer

  // Statistics.
  long long conflicts = 0, decisions = 0, propagations = 0, learned = 0;
  long long energyConflicts = 0;  // conflicts found by the energy check

  // Tests: a schedule (start and global mode per activity 0 .. n+1) that
  // every derived clause must keep.
  const std::vector<int>* witnessStarts = nullptr;
  const std::vector<int>* witnessModes = nullptr;
  long long witnessBroken = 0;
  // Premises a propagator gave that were not true (a fault; the deduction
  // is then dropped).  Tests expect 0.
  long long falsePremises = 0;

  // The energy check runs at fixpoints of the other rules when set: at
  // every one while it finds conflicts; after kEnergyPatience checks
  // without one, at every second, fourth, ... up to every 64th.
  bool energyReasoning = true;
  static constexpr int kEnergyPatience = 64;

  // Branching: start times (earliest activity first) or the activity of
  // the literals (VSIDS); hybrid switches at every restart.
  bool activityBranching = false;
  bool hybridBranching = false;

 private:
  static constexpr int kTrue = -1, kFalse = -2;  // constant literals
  enum : int { kDecision = 0, kClause = 1, kBinary = 2, kExplained = 3 };
  struct TClause {
    int start, size;
    int lbd;
    float activity;
    bool learnt, deleted;
  };
  struct TWatch {
    int clause, blocker;
  };
  struct TTask {
    int activity, from, to, height, duration;
  };

  const TBoundModel* model = nullptr;
  int last = 0;       // the sink, n + 1
  int variables = 0;
  bool inconsistent = false;

  // Integer variables (starts of activities 0 .. n+1).
  std::vector<int> lo, hi, lb, ub, literalBase;
  // Mode literals: variable of global mode m (-1: the activity's only mode).
  std::vector<int> modeVariable;
  std::vector<int> modeCount;  // alive modes per activity (kept up to date)
  std::vector<int> shortest;   // shortest alive mode per activity (kept up to date)
  std::vector<std::vector<int>> users;  // per renewable resource: activities that may request it
  // Disjunctive pairs (first < second); the literal of pair p is
  // 2 * (pairBase + p), true when first goes first.
  std::vector<int> pairFirst, pairSecond;
  int pairBase = 0;
  // Per variable: kind 0 order literal, 1 mode, 2 pair; activity (pair);
  // value or mode.
  std::vector<unsigned char> kind;
  std::vector<int> owner, value;

  // Assignment.
  std::vector<signed char> assigned;  // -1 none, 0 false, 1 true
  std::vector<int> level, reasonKind, reasonData;
  std::vector<int> trail, trailPrevious, levelStart, explainedLimit;
  int head = 0;
  std::vector<int> explained;  // explanation clauses: size, literals (implied first)

  // Clauses.
  std::vector<int> literals;
  std::vector<TClause> clauses;
  std::vector<int> freeClauses;  // slots of deleted clauses, without watches
  std::vector<std::vector<TWatch>> watches;
  long long wasted = 0;
  double clauseIncrement = 1;

  // Search.
  std::vector<double> score;
  std::vector<int> heap, heapIndex;
  std::vector<signed char> phase;
  double scoreIncrement = 1;
  std::vector<char> seen;
  std::vector<int> conflict, learnt, stack, scratch, premises;
  // What changed since each propagator last ran: activities whose
  // earliest start or shortest mode changed (forward), whose latest start
  // or shortest mode of a predecessor changed (backward), pairs to check,
  // and whether the time-table or the stocks may have something to do.
  std::vector<char> forwardMark, backwardMark, pairMark;
  std::vector<int> pairQueue;
  std::vector<std::vector<int>> pairsOf;  // per activity
  int forwardFrom = 0, backwardFrom = 0;  // lowest (highest) marked activity
  bool timetableDirty = true, stocksDirty = true, energyDirty = true;
  // Per renewable resource: whether a user moved since the time-table
  // pass over it; the resources each activity may request.
  std::vector<char> resourceDirty;
  std::vector<std::vector<int>> resourcesOf;
  void MarkResources(int a) {
    timetableDirty = energyDirty = true;
    for (int k : resourcesOf[a]) resourceDirty[k] = 1;
  }
  std::vector<long long> slope;        // energy check: rate changes per instant
  std::vector<long long> energyStarts;
  int energyPeriod = 1, energySkip = 0, energyIdle = 0;
  void MarkForward(int a) {
    forwardMark[a] = 1;
    forwardFrom = std::min(forwardFrom, a);
  }
  void MarkBackward(int a) {
    backwardMark[a] = 1;
    backwardFrom = std::max(backwardFrom, a);
  }
  void MarkPairs(int a) {
    for (int p : pairsOf[a])
      if (!pairMark[p]) {
        pairMark[p] = 1;
        pairQueue.push_back(p);
      }
  }
  void MarkAll();
  void ClearMarks();
  long long restartLimit = 0, reduceLimit = 0, reduceCount = 0;
  int lubyIndex = 0;

  // Propagator scratch.
  std::vector<int> profile;
  std::vector<TTask> tasks;
  std::vector<int> covering, least;
  int currentResource = 0;  // of the time-table pass under way

  int Level() const { return static_cast<int>(levelStart.size()); }
  int Le(int a, long long v) const {
    if (v < lo[a]) return kFalse;
    if (v >= hi[a]) return kTrue;
    return 2 * (literalBase[a] + static_cast<int>(v - lo[a]));
  }
  int Ge(int a, long long v) const { return Not(Le(a, v - 1)); }
  static int Not(int literal) { return literal == kTrue ? kFalse : literal == kFalse ? kTrue : literal ^ 1; }
  int ModeOn(int m) const { return modeVariable[m] < 0 ? kTrue : 2 * modeVariable[m]; }
  int Value(int literal) const {
    if (literal == kTrue) return 1;
    if (literal == kFalse) return 0;
    const int a = assigned[literal >> 1];
    return a < 0 ? -1 : a ^ (literal & 1);
  }
  bool Alive(int m) const { return Value(ModeOn(m)) != 0; }

  void Assign(int literal, int why, int data);
  // Makes concluded true because the literals in premises (all true)
  // hold; false, with the conflict set, when it is false.
  bool Imply(int concluded, const std::vector<int>& premises);
  bool AddClause(std::vector<int> lits, bool learnt, int lbd);
  void Watch(int clause);
  bool Propagate();
  bool PropagateClauses();
  bool PropagatePrecedence();
  bool PropagateTimetable();
  bool PropagateStocks();
  bool PropagatePairs();
  bool PropagateEnergy();
  void FindPairs();
  // Shortest remaining duration (smallest remaining request of resource
  // k) of activity a, and the premises that say so.
  int MinDuration(int a) const { return shortest[a]; }
  int MinRequest(int a, int k) const;
  // The shortest remaining duration of a, from its alive modes.
  int ShortestAlive(int a) const;
  void ModePremises(int a, int duration, int k, int request, std::vector<int>& out) const;
  // Premises saying that the tasks chosen from covering (compulsory at
  // instant t) use at least need of their resource.
  bool Cover(long long t, int skip, long long need, std::vector<int>& out);

  void NewLevel();
  void Backtrack(int target);
  void Reason(int variable, std::vector<int>& out) const;
  void Analyze(int& backLevel, int& lbd);
  bool Redundant(int literal, unsigned abstractLevels, std::vector<int>& toClear);
  void Bump(int variable);
  void BumpClause(TClause& c);
  void HeapInsert(int variable);
  void HeapUp(int position);
  void HeapDown(int position);
  int PickBranch();
  void Reduce();
  void Compact();
  static long long Luby(int index);
  void CheckWitness(const int* lits, int size);
  bool WitnessHolds(int literal) const;
};

#endif
