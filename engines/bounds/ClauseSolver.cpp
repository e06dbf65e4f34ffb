// TClauseSolver: set-up, assignment, clause propagation, conflict
// analysis, search and clause database (see ClauseSolver.h).  The
// scheduling propagators are in ClausePropagators.cpp.
#include "bounds/ClauseSolver.h"

#include <algorithm>
#include <climits>

// Lays the variables out in three blocks: the order variables "start of a at most v", then one
// variable per mode of the activities with several modes, then one per pair from FindPairs.
// Returns false when the windows have the wrong size or the model exceeds the limits. A
// contradiction still returns true, with inconsistent set. Only a pointer to m is kept, so the
// model must outlive the solver's use of it.
bool TClauseSolver::Setup(const TBoundModel& m, const std::vector<int>& lo0, const std::vector<int>& hi0) {
  model = &m;
  last = m.n + 1;
  if (static_cast<int>(lo0.size()) != last + 1 || static_cast<int>(hi0.size()) != last + 1) return false;
  lo = lo0;
  hi = hi0;
  lo[0] = std::max(lo[0], 0);
  long long count = 0;
  for (int a = 0; a <= last; a++) {
    if (lo[a] < 0) lo[a] = 0;
    if (hi[a] < lo[a]) {
      // An empty window: no schedule ends by the horizon.
      inconsistent = true;
      // The window is collapsed so that the counts below stay non-negative and the arrays can
      // still be built.
      hi[a] = lo[a];
    }
    // One variable per value except the last: window [3, 7] needs 4, for "at most 3" to "at most
    // 6", because "at most 7" always holds.
    count += hi[a] - lo[a];
  }
  long long modeLiterals = 0;
  for (int a = 0; a <= last; a++)
    if (m.Modes(a) > 1) modeLiterals += m.Modes(a);
  // Tested in 64 bits before the int variable numbers are handed out; the pair variables come
  // later and are not part of this count.
  if (count + modeLiterals > kMaxLiterals) return false;
  if (static_cast<long long>(hi[last]) + 1 > TBoundModel::kMaxHorizon) return false;

  literalBase.assign(last + 1, 0);
  variables = 0;
  for (int a = 0; a <= last; a++) {
    literalBase[a] = variables;
    variables += hi[a] - lo[a];
  }
  modeVariable.assign(m.duration.size(), -1);
  modeCount.assign(last + 1, 0);
  shortest.assign(last + 1, 0);
  users.assign(m.renewable, {});
  resourcesOf.assign(last + 1, {});
  resourceDirty.assign(m.renewable, 1);
  for (int a = 0; a <= last; a++) {
    modeCount[a] = m.Modes(a);
    shortest[a] = m.MinDuration(a);
    for (int k = 0; k < m.renewable; k++) {
      bool uses = false;
      // A mode loads the resource only if it both requests it and lasts; one such mode is enough
      // to make the activity a user.
      for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++) uses = uses || (m.Request(g, k) > 0 && m.duration[g] > 0);
      if (uses && a >= 1 && a <= m.n) {
        users[k].push_back(a);
        resourcesOf[a].push_back(k);
      }
    }
    if (m.Modes(a) < 2) continue;
    for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++) modeVariable[g] = variables++;
  }
  // FindPairs reads model and last, and its result fixes the size of the final variable block, so
  // it runs before the per-variable arrays are sized.
  FindPairs();
  pairBase = variables;
  variables += static_cast<int>(pairFirst.size());
  kind.assign(variables, 0);
  owner.assign(variables, 0);
  value.assign(variables, 0);
  for (int a = 0; a <= last; a++) {
    for (int v = lo[a]; v < hi[a]; v++) {
      const int x = literalBase[a] + (v - lo[a]);
      owner[x] = a;
      value[x] = v;
    }
    for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++)
      if (modeVariable[g] >= 0) {
        kind[modeVariable[g]] = 1;
        owner[modeVariable[g]] = a;
        value[modeVariable[g]] = g;
      }
  }
  for (int p = 0; p < static_cast<int>(pairFirst.size()); p++) {
    kind[pairBase + p] = 2;
    owner[pairBase + p] = p;
  }
  lb = lo;
  ub = hi;
  assigned.assign(variables, -1);
  level.assign(variables, 0);
  reasonKind.assign(variables, kDecision);
  reasonData.assign(variables, 0);
  // Phase 1 makes the first try of an order variable "at most v", which pulls starts towards the
  // early end of their windows.
  phase.assign(variables, 1);
  seen.assign(variables, 0);
  score.assign(variables, 0);
  heapIndex.assign(variables, -1);
  heap.clear();
  watches.assign(2 * static_cast<std::size_t>(variables), {});
  trail.clear();
  trailPrevious.clear();
  levelStart.clear();
  explainedLimit.clear();
  explained.clear();
  literals.clear();
  clauses.clear();
  freeClauses.clear();
  head = 0;
  pairsOf.assign(last + 1, {});
  for (int p = 0; p < static_cast<int>(pairFirst.size()); p++) {
    pairsOf[pairFirst[p]].push_back(p);
    pairsOf[pairSecond[p]].push_back(p);
  }
  forwardMark.assign(last + 1, 0);
  backwardMark.assign(last + 1, 0);
  pairMark.assign(pairFirst.size(), 0);
  pairQueue.clear();
  // Nothing has been propagated yet, so the first Propagate has to look at each activity, pair and
  // resource. The mark arrays must have their size by now.
  MarkAll();
  // Earlier decisions go to the activities of the early windows: a small
  // initial score by window start breaks the first ties that way.
  for (int x = 0; x < variables; x++) {
    HeapInsert(x);
  }
  // Solve answers kInfeasible at once in this state, so the mode clauses are not needed.
  if (inconsistent) return true;

  // Exactly one mode per activity.
  for (int a = 0; a <= last && !inconsistent; a++) {
    if (m.Modes(a) < 2) continue;
    std::vector<int> some;
    for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++) some.push_back(ModeOn(g));
    // One clause asks for at least one mode and the pairwise clauses forbid two together: 3 modes
    // give 1 + 3 clauses.
    AddClause(some, false, 0);
    for (int g = m.modeStart[a]; g < m.modeStart[a + 1]; g++)
      for (int h = g + 1; h < m.modeStart[a + 1]; h++) AddClause({Not(ModeOn(g)), Not(ModeOn(h))}, false, 0);
  }
  if (!inconsistent && !Propagate()) inconsistent = true;
  return true;
}

long long TClauseSolver::SinkLowerBound() const {
  // One past the horizon says that no schedule ends within it.
  if (inconsistent) return static_cast<long long>(hi[last]) + 1;
  return lb[last];
}

// --- assignment ---------------------------------------------------------

void TClauseSolver::Assign(int literal, int why, int data) {
  // A literal is 2 * x for "x true" and 2 * x + 1 for "x false". The variable must be open here:
  // its trail entry is what Backtrack later undoes.
  const int x = literal >> 1;
  const signed char truth = (literal & 1) ? 0 : 1;
  const int current = Level();
  assigned[x] = truth;
  level[x] = current;
  reasonKind[x] = why;
  reasonData[x] = data;
  trail.push_back(literal);
  // INT_MIN means that this entry moved no bound; the order cases below overwrite it with the
  // bound they replace.
  trailPrevious.push_back(INT_MIN);
  if (kind[x] == 2) {
    const int p = owner[x];
    if (!pairMark[p]) {
      pairMark[p] = 1;
      pairQueue.push_back(p);
    }
    return;
  }
  if (kind[x] == 1) {
    stocksDirty = true;
    if (truth == 0) {
      // The activity's shortest mode may have grown.
      const int a = owner[x];
      modeCount[a]--;
      // ShortestAlive has to see the mode as removed, so this comes after assigned[x] is set. A
      // longer shortest mode pushes successors later and predecessors' latest starts earlier,
      // hence the marks in both directions.
      shortest[a] = ShortestAlive(a);
      MarkResources(a);
      MarkForward(a);
      for (int s : model->successors[a]) MarkBackward(s);
      MarkPairs(a);
    }
    return;
  }
  const int a = owner[x], v = value[x];
  MarkResources(a);
  MarkPairs(a);
  // The order literals between the old and the new bound follow from
  // this one (a binary reason each).
  if (truth == 1) {
    MarkBackward(a);
    const int previous = ub[a];
    // With latest start 9, the literal "at most 5" sets ub to 5 and makes "at most 6", 7 and 8
    // true as well. This keeps the rule that the open order variables of a are exactly those for
    // lb to ub - 1.
    ub[a] = v;
    trailPrevious.back() = previous;
    for (int w = v + 1; w < previous; w++) {
      const int y = literalBase[a] + (w - lo[a]);
      assigned[y] = 1;
      level[y] = current;
      reasonKind[y] = kBinary;
      reasonData[y] = literal;
      trail.push_back(2 * y);
      trailPrevious.push_back(INT_MIN);
    }
  } else {
    MarkForward(a);
    const int previous = lb[a];
    // The mirror case: with lb 2, refuting "at most 5" gives lb 6 and makes "at most 2", 3 and 4
    // false.
    lb[a] = v + 1;
    trailPrevious.back() = previous;
    for (int w = previous; w < v; w++) {
      const int y = literalBase[a] + (w - lo[a]);
      assigned[y] = 0;
      level[y] = current;
      reasonKind[y] = kBinary;
      reasonData[y] = literal;
      // The followers go on the trail too, so that clauses watching them are visited; only the
      // entry of the causing literal carries the old bound.
      trail.push_back(2 * y + 1);
      trailPrevious.push_back(INT_MIN);
    }
  }
}

// Turns a deduction into the clause "concluded or not all premises". Returns false only on a
// conflict, leaving in conflict a clause whose literals are all false now. Otherwise the
// conclusion is assigned with a reason that Reason can rebuild.
bool TClauseSolver::Imply(int concluded, const std::vector<int>& premise) {
  if (concluded == kTrue) return true;
  const int now = Value(concluded);
  if (now == 1) return true;
  scratch.clear();
  if (concluded != kFalse) scratch.push_back(concluded);
  for (int p : premise) {
    if (p == kTrue) continue;
    // A premise that does not hold now would give a wrong explanation, so the deduction is dropped
    // and only counted.
    if (Value(p) != 1) {
      falsePremises++;
      return true;
    }
    scratch.push_back(Not(p));
  }
  if (witnessStarts != nullptr) CheckWitness(scratch.data(), static_cast<int>(scratch.size()));
  if (now == 0 || concluded == kFalse) {
    conflict = scratch;
    return false;
  }
  if (scratch.size() == 2) {
    // With a single premise the reason needs no storage: the premise itself is the data.
    Assign(concluded, kBinary, Not(scratch[1]));
  } else {
    // Stored as the size followed by the literals, the conclusion first. The reason is an offset,
    // so it survives a reallocation of explained.
    const int at = static_cast<int>(explained.size());
    explained.push_back(static_cast<int>(scratch.size()));
    explained.insert(explained.end(), scratch.begin(), scratch.end());
    Assign(concluded, kExplained, at);
  }
  return true;
}

void TClauseSolver::NewLevel() {
  // Called before the decision is assigned, so that the decision is the first trail entry of its
  // own level.
  levelStart.push_back(static_cast<int>(trail.size()));
  explainedLimit.push_back(static_cast<int>(explained.size()));
}

// Undoes the levels above target and keeps target itself: Backtrack(0) leaves the level 0 facts.
// It does nothing, and keeps pending marks, when the solver is already there.
void TClauseSolver::Backtrack(int target) {
  if (Level() <= target) return;
  const int keep = levelStart[target];
  // Newest first, so that the oldest saved bound wins: an upper bound that went 9, 7, 5 is
  // restored to 7 and then to 9.
  for (int i = static_cast<int>(trail.size()) - 1; i >= keep; i--) {
    const int literal = trail[i], x = literal >> 1;
    if (kind[x] == 0) {
      if (trailPrevious[i] != INT_MIN) {
        if (literal & 1)
          lb[owner[x]] = trailPrevious[i];
        else
          ub[owner[x]] = trailPrevious[i];
      }
    } else if (kind[x] == 1 && assigned[x] == 0) {
      modeCount[owner[x]]++;
      phase[x] = assigned[x];
      assigned[x] = -1;
      // The mode must be open again before ShortestAlive counts it, which is why this branch
      // resets assigned itself and skips the common tail.
      shortest[owner[x]] = ShortestAlive(owner[x]);
      if (heapIndex[x] < 0) HeapInsert(x);
      continue;
    }
    // The last value is remembered as the phase, so PickBranch tries it first when it decides the
    // variable again.
    phase[x] = assigned[x];
    assigned[x] = -1;
    if (heapIndex[x] < 0) HeapInsert(x);
  }
  trail.resize(keep);
  trailPrevious.resize(keep);
  head = keep;
  // Explanations are appended in trail order, so those of the kept levels lie below the limit and
  // their offsets remain valid.
  explained.resize(explainedLimit[target]);
  levelStart.resize(target);
  explainedLimit.resize(target);
  // The level kept was at its fixpoint.
  ClearMarks();
}

void TClauseSolver::MarkAll() {
  for (int a = 0; a <= last; a++) {
    forwardMark[a] = 1;
    backwardMark[a] = 1;
  }
  forwardFrom = 0;
  backwardFrom = last;
  pairQueue.clear();
  for (int p = 0; p < static_cast<int>(pairFirst.size()); p++) {
    pairMark[p] = 1;
    pairQueue.push_back(p);
  }
  timetableDirty = stocksDirty = energyDirty = true;
  std::fill(resourceDirty.begin(), resourceDirty.end(), 1);
}

void TClauseSolver::ClearMarks() {
  std::fill(forwardMark.begin(), forwardMark.end(), 0);
  std::fill(backwardMark.begin(), backwardMark.end(), 0);
  // These start positions make both loops of PropagatePrecedence empty until something is marked
  // again.
  forwardFrom = last + 1;
  backwardFrom = -1;
  for (int p : pairQueue) pairMark[p] = 0;
  pairQueue.clear();
  timetableDirty = stocksDirty = energyDirty = false;
  std::fill(resourceDirty.begin(), resourceDirty.end(), 0);
}

// --- clauses ------------------------------------------------------------

bool TClauseSolver::AddClause(std::vector<int> lits, bool learnt, int lbd) {
  // Learned clauses skip this simplification: Analyze has placed the asserting literal at 0 and
  // the second watch at 1, and that order must stay.
  if (!learnt) {
    // Problem clauses are added at level 0: drop what level 0 decides.
    std::vector<int> kept;
    for (int l : lits) {
      if (l == kFalse) continue;
      if (l == kTrue) return true;
      const int v = Value(l);
      if (v == 1) return true;
      if (v == 0) continue;
      if (std::find(kept.begin(), kept.end(), l) != kept.end()) continue;
      // A clause holding a literal and its negation is always true and need not be stored.
      if (std::find(kept.begin(), kept.end(), Not(l)) != kept.end()) return true;
      kept.push_back(l);
    }
    lits.swap(kept);
    if (witnessStarts != nullptr) CheckWitness(lits.data(), static_cast<int>(lits.size()));
    if (lits.empty()) {
      inconsistent = true;
      return false;
    }
  }
  int index;
  // Reduce removes the watches of a deleted clause before it frees the slot, so an old watch
  // cannot reach the new clause.
  if (!freeClauses.empty()) {
    index = freeClauses.back();
    freeClauses.pop_back();
  } else {
    index = static_cast<int>(clauses.size());
    clauses.push_back({});
  }
  TClause& c = clauses[index];
  c.start = static_cast<int>(literals.size());
  c.size = static_cast<int>(lits.size());
  c.lbd = lbd;
  c.activity = 0;
  c.learnt = learnt;
  c.deleted = false;
  literals.insert(literals.end(), lits.begin(), lits.end());
  if (lits.size() >= 2) Watch(index);
  if (lits.size() == 1 || learnt) {
    // Unit at level 0, or the asserting literal of a learned clause.
    if (Value(lits[0]) == -1) Assign(lits[0], kClause, index);
  }
  return true;
}

// A clause is listed under the two literals whose turning false must wake it, each time with the
// other one as blocker. It needs at least two literals.
void TClauseSolver::Watch(int index) {
  const TClause& c = clauses[index];
  const int* l = &literals[c.start];
  watches[l[0]].push_back({index, l[1]});
  watches[l[1]].push_back({index, l[0]});
}

// Works off the trail from head. Each watch list is compacted in place, with i reading and j
// writing. Returns false with the violated clause in conflict.
bool TClauseSolver::PropagateClauses() {
  while (head < static_cast<int>(trail.size())) {
    const int falseLiteral = trail[head++] ^ 1;
    propagations++;
    std::vector<TWatch>& ws = watches[falseLiteral];
    std::size_t i = 0, j = 0;
    const std::size_t size = ws.size();
    while (i < size) {
      const TWatch w = ws[i];
      // One true literal satisfies the clause, so it need not be read from the pool.
      if (Value(w.blocker) == 1) {
        ws[j++] = ws[i++];
        continue;
      }
      const TClause& c = clauses[w.clause];
      if (c.deleted) {
        i++;
        continue;
      }
      int* l = &literals[c.start];
      // The false literal goes to position 1, which leaves position 0 for the literal the clause
      // may imply. Analyze, Redundant and Reduce rely on finding it there.
      if (l[0] == falseLiteral) std::swap(l[0], l[1]);
      const int first = l[0];
      if (first != w.blocker && Value(first) == 1) {
        ws[j++] = {w.clause, first};
        i++;
        continue;
      }
      bool moved = false;
      for (int k = 2; k < c.size; k++)
        if (Value(l[k]) != 0) {
          l[1] = l[k];
          l[k] = falseLiteral;
          // The new watch is not false while falseLiteral is, so this appends to another list and
          // the reference ws stays valid.
          watches[l[1]].push_back({w.clause, first});
          moved = true;
          break;
        }
      if (moved) {
        i++;
        continue;
      }
      ws[j++] = ws[i++];
      if (Value(first) == 0) {
        conflict.assign(l, l + c.size);
        while (i < size) ws[j++] = ws[i++];
        ws.resize(j);
        head = static_cast<int>(trail.size());
        return false;
      }
      // No other literal can become true, so the first one must.
      Assign(first, kClause, w.clause);
    }
    ws.resize(j);
  }
  return true;
}

// Runs the propagators to a common fixpoint, roughly from cheap to costly. As soon as one extends
// the trail, the loop returns to the clauses, so the later ones see the tightest windows. Returns
// false on a conflict.
bool TClauseSolver::Propagate() {
  for (;;) {
    if (!PropagateClauses()) return false;
    const std::size_t before = trail.size();
    if (!PropagatePrecedence()) return false;
    if (trail.size() != before) continue;
    if (!PropagatePairs()) return false;
    if (trail.size() != before) continue;
    if (timetableDirty) {
      timetableDirty = false;
      if (!PropagateTimetable()) return false;
      if (trail.size() != before) continue;
    }
    if (stocksDirty) {
      // Cleared before the call, because a mode removed inside it sets the flag again.
      stocksDirty = false;
      if (!PropagateStocks()) return false;
      if (trail.size() != before) continue;
    }
    // With energyPeriod 4 the energy test runs on the fourth request. While it is skipped the flag
    // stays set, so the work is only postponed.
    if (energyDirty && energyReasoning && ++energySkip >= energyPeriod) {
      energyDirty = false;
      energySkip = 0;
      if (!PropagateEnergy()) {
        // A conflict shows that the test pays off here, so it runs at each request again;
        // kEnergyPatience runs without one double the period, up to 64. The test only detects
        // overload and moves no bound, hence no check of the trail.
        energyPeriod = 1;
        energyIdle = 0;
        return false;
      }
      if (++energyIdle >= kEnergyPatience && energyPeriod < 64) {
        energyPeriod *= 2;
        energyIdle = 0;
      }
    }
    return true;
  }
}

// Adds windows that hold only for schedules ending by T. Each clause carries the negated
// assumption, so it binds under "end at most T" and leaves longer schedules untouched.
void TClauseSolver::AddWindowsUnder(long long T, const std::vector<int>& wlo, const std::vector<int>& whi) {
  if (inconsistent) return;
  // AddClause simplifies by the current values, which is valid only for level 0 facts.
  Backtrack(0);
  const int assume = Le(last, T);
  if (assume == kFalse) return;
  for (int a = 0; a <= last && !inconsistent; a++) {
    if (a < static_cast<int>(wlo.size()) && wlo[a] > lo[a]) AddClause({Not(assume), Ge(a, wlo[a])}, false, 0);
    if (a < static_cast<int>(whi.size()) && whi[a] < hi[a]) AddClause({Not(assume), Le(a, whi[a])}, false, 0);
  }
  if (!inconsistent && !Propagate()) inconsistent = true;
}

// Makes "end at least T" a permanent fact, for use once shorter makespans are excluded. A value
// beyond the horizon makes the solver inconsistent.
void TClauseSolver::RaiseSink(long long T) {
  if (inconsistent) return;
  Backtrack(0);
  if (!AddClause({Ge(last, T)}, false, 0) || !Propagate()) inconsistent = true;
}

// Permanent, unlike the bound passed to Solve, which is only assumed: later calls cannot ask for a
// longer schedule.
void TClauseSolver::LowerHorizon(long long T) {
  if (inconsistent) return;
  Backtrack(0);
  if (!AddClause({Le(last, T)}, false, 0) || !Propagate()) inconsistent = true;
}

// Steers the search towards a given schedule by setting the preferred values only; nothing is
// fixed, and Backtrack overwrites phases as the search goes on. m holds mode indices into the
// model's mode table, as Solve stores them in modes. Vectors of the wrong size are ignored.
void TClauseSolver::SetPhase(const std::vector<int>& s, const std::vector<int>& m) {
  if (static_cast<int>(s.size()) != last + 1 || static_cast<int>(m.size()) != last + 1) return;
  for (int x = 0; x < variables; x++) {
    if (kind[x] == 0) {
      phase[x] = s[owner[x]] <= value[x] ? 1 : 0;
    } else if (kind[x] == 1) {
      phase[x] = m[owner[x]] == value[x] ? 1 : 0;
    } else {
      const int i = pairFirst[owner[x]];
      phase[x] = static_cast<long long>(s[i]) + model->duration[m[i]] <= s[pairSecond[owner[x]]] ? 1 : 0;
    }
  }
}

// --- conflict analysis --------------------------------------------------

void TClauseSolver::Reason(int x, std::vector<int>& out) const {
  // Rebuilds the clause that forced x, with the literal now true for x in front and false literals
  // after it; callers therefore start at position 1. A decision yields only itself.
  const int self = assigned[x] == 1 ? 2 * x : 2 * x + 1;
  out.clear();
  switch (reasonKind[x]) {
    case kClause: {
      const TClause& c = clauses[reasonData[x]];
      out.assign(literals.begin() + c.start, literals.begin() + c.start + c.size);
      break;
    }
    case kBinary:
      out.push_back(self);
      out.push_back(reasonData[x] ^ 1);
      break;
    case kExplained: {
      const int at = reasonData[x];
      out.assign(explained.begin() + at + 1, explained.begin() + at + 1 + explained[at]);
      break;
    }
    default:
      out.push_back(self);
  }
}

// Resolves the conflict backwards along the trail until one literal of the current level is left,
// the first unique implication point. The conflict must contain a literal of the current level,
// which Solve ensures by backtracking first.
void TClauseSolver::Analyze(int& backLevel, int& lbd) {
  learnt.clear();
  learnt.push_back(0);
  std::vector<int> toClear;
  int pathCount = 0, p = -1;
  int index = static_cast<int>(trail.size()) - 1;
  std::vector<int> clause = conflict;
  const int current = Level();
  for (;;) {
    if (p >= 0 && reasonKind[p >> 1] == kClause) BumpClause(clauses[reasonData[p >> 1]]);
    for (std::size_t q = p < 0 ? 0 : 1; q < clause.size(); q++) {
      const int x = clause[q] >> 1;
      // Literals false at level 0 can never become true again and are left out.
      if (seen[x] || level[x] == 0) continue;
      Bump(x);
      seen[x] = 1;
      toClear.push_back(x);
      // pathCount is the number of marked current-level literals still to be resolved. Conflict
      // literals of levels 5, 5 and 3 at level 5 give a count of 2 and put the third into learnt.
      if (level[x] >= current)
        pathCount++;
      else
        learnt.push_back(clause[q]);
    }
    while (!seen[trail[index] >> 1]) index--;
    p = trail[index];
    index--;
    seen[p >> 1] = 0;
    pathCount--;
    if (pathCount <= 0) break;
    Reason(p >> 1, clause);
  }
  learnt[0] = p ^ 1;
  // Minimisation: drop literals implied by the others (recursively).
  for (std::size_t q = 1; q < learnt.size(); q++) seen[learnt[q] >> 1] = 1;
  unsigned abstractLevels = 0;
  // A 32-bit set of levels modulo 32. Levels 1 and 33 share a bit, which can only cost Redundant
  // extra work, not a wrong answer.
  for (std::size_t q = 1; q < learnt.size(); q++) abstractLevels |= 1u << (level[learnt[q] >> 1] & 31);
  std::size_t kept = 1;
  for (std::size_t q = 1; q < learnt.size(); q++) {
    const int x = learnt[q] >> 1;
    if (reasonKind[x] == kDecision || !Redundant(learnt[q], abstractLevels, toClear)) learnt[kept++] = learnt[q];
  }
  learnt.resize(kept);
  // toClear also holds the marks Redundant left behind; seen must be all zero for the next
  // conflict.
  for (int x : toClear) seen[x] = 0;
  for (std::size_t q = 1; q < learnt.size(); q++) seen[learnt[q] >> 1] = 0;
  // The second watch: the literal of the highest level below the current.
  backLevel = 0;
  if (learnt.size() > 1) {
    std::size_t best = 1;
    for (std::size_t q = 2; q < learnt.size(); q++)
      if (level[learnt[q] >> 1] > level[learnt[best] >> 1]) best = q;
    std::swap(learnt[1], learnt[best]);
    // Backjumping to this level leaves only learnt[0] open. With a single literal the level stays
    // 0 and the fact becomes permanent.
    backLevel = level[learnt[1] >> 1];
  }
  std::vector<int> levels;
  for (int l : learnt) levels.push_back(level[l >> 1]);
  std::sort(levels.begin(), levels.end());
  // The number of distinct levels: 7, 4, 4 and 2 give 3. Reduce keeps clauses with at most 2.
  lbd = static_cast<int>(std::unique(levels.begin(), levels.end()) - levels.begin());
  if (witnessStarts != nullptr) CheckWitness(learnt.data(), static_cast<int>(learnt.size()));
}

// Follows the reasons of the literal back; it can be dropped if they end only in marked or level 0
// literals. Marks of a successful call stay and shorten later ones.
bool TClauseSolver::Redundant(int literal, unsigned abstractLevels, std::vector<int>& toClear) {
  stack.clear();
  stack.push_back(literal);
  const std::size_t top = toClear.size();
  std::vector<int> reason;
  while (!stack.empty()) {
    const int q = stack.back();
    stack.pop_back();
    Reason(q >> 1, reason);
    for (std::size_t k = 1; k < reason.size(); k++) {
      const int x = reason[k] >> 1;
      if (seen[x] || level[x] == 0) continue;
      // A decision, or a level absent from the learned clause, cannot be covered by its literals,
      // so the search stops here.
      if (reasonKind[x] != kDecision && ((1u << (level[x] & 31)) & abstractLevels) != 0) {
        seen[x] = 1;
        stack.push_back(reason[k]);
        toClear.push_back(x);
      } else {
        // On failure only the marks set by this call are taken back.
        for (std::size_t c = top; c < toClear.size(); c++) seen[toClear[c]] = 0;
        toClear.resize(top);
        return false;
      }
    }
  }
  return true;
}

// --- decisions ------------------------------------------------------------

void TClauseSolver::Bump(int x) {
  score[x] += scoreIncrement;
  if (score[x] > 1e100) {
    // Scores and increment shrink by the same factor, so the order, and with it the heap, stays as
    // it was.
    for (double& s : score) s *= 1e-100;
    scoreIncrement *= 1e-100;
  }
  // A score only grows here, so moving up is enough; variables outside the heap keep the new score
  // for their reinsertion.
  if (heapIndex[x] >= 0) HeapUp(heapIndex[x]);
}

void TClauseSolver::BumpClause(TClause& c) {
  if (!c.learnt) return;
  c.activity += static_cast<float>(clauseIncrement);
  if (c.activity > 1e20f) {
    for (TClause& d : clauses)
      if (d.learnt) d.activity *= 1e-20f;
    clauseIncrement *= 1e-20;
  }
}

// x must not be in the heap already; callers test heapIndex first.
void TClauseSolver::HeapInsert(int x) {
  heapIndex[x] = static_cast<int>(heap.size());
  heap.push_back(x);
  HeapUp(heapIndex[x]);
}

void TClauseSolver::HeapUp(int position) {
  const int x = heap[position];
  // Parents slide down into the gap and x is written once at the end, with heapIndex kept in step.
  while (position > 0) {
    const int parent = (position - 1) / 2;
    if (score[heap[parent]] >= score[x]) break;
    heap[position] = heap[parent];
    heapIndex[heap[position]] = position;
    position = parent;
  }
  heap[position] = x;
  heapIndex[x] = position;
}

void TClauseSolver::HeapDown(int position) {
  const int size = static_cast<int>(heap.size());
  const int x = heap[position];
  for (;;) {
    int child = 2 * position + 1;
    if (child >= size) break;
    if (child + 1 < size && score[heap[child + 1]] > score[heap[child]]) child++;
    if (score[heap[child]] <= score[x]) break;
    heap[position] = heap[child];
    heapIndex[heap[position]] = position;
    position = child;
  }
  heap[position] = x;
  heapIndex[x] = position;
}

// Returns the next decision literal, or -1 when nothing is open. There are two strategies: by
// start times, or by the highest score in the heap.
int TClauseSolver::PickBranch() {
  if (activityBranching) {
    // Start-time branching: the activity of the earliest start (then the
    // earliest latest start) starts there, its mode chosen first.
    int best = -1;
    for (int a = 1; a <= last; a++) {
      bool open = lb[a] < ub[a];
      if (!open && modeCount[a] > 1) open = true;
      if (!open) continue;
      if (best < 0 || lb[a] < lb[best] || (lb[a] == lb[best] && ub[a] < ub[best])) best = a;
    }
    if (best < 0) return -1;
    if (modeCount[best] > 1) {
      int choice = -1;
      // The shortest open mode is tried first, the lower index on a tie.
      for (int g = model->modeStart[best]; g < model->modeStart[best + 1]; g++)
        if (Value(ModeOn(g)) == -1 && (choice < 0 || model->duration[g] < model->duration[choice])) choice = g;
      if (choice >= 0) return ModeOn(choice);
    }
    // The start is already at least lb, so "at most lb" fixes it.
    return Le(best, lb[best]);
  }
  while (!heap.empty()) {
    const int x = heap[0];
    const int lastItem = heap.back();
    heap.pop_back();
    heapIndex[x] = -1;
    if (!heap.empty()) {
      heap[0] = lastItem;
      heapIndex[lastItem] = 0;
      HeapDown(0);
    }
    // Assigned variables are simply dropped on the way; Backtrack inserts them again when they
    // become open.
    if (assigned[x] < 0) return phase[x] == 0 ? 2 * x + 1 : 2 * x;
  }
  return -1;
}

long long TClauseSolver::Luby(int index) {
  // The Luby sequence 1 1 2 1 1 2 4 ... (Luby, Sinclair and Zuckerman 1993).
  long long size = 1, sequence = 0;
  // Finds the smallest full block, of size 2^k - 1, that contains index; the loop below descends
  // into it. Index 6 ends its block of 7 and gives 4; index 4 descends to blocks of 3 and 1 and
  // gives 1.
  while (size < index + 1) {
    sequence++;
    size = 2 * size + 1;
  }
  long long x = index;
  while (size - 1 != x) {
    size = (size - 1) >> 1;
    sequence--;
    x = x % size;
  }
  return 1LL << sequence;
}

void TClauseSolver::Reduce() {
  // Half of the learned clauses of more than two levels, least active
  // first; clauses that are reasons now stay.
  std::vector<int> candidates;
  for (int c = 0; c < static_cast<int>(clauses.size()); c++) {
    const TClause& clause = clauses[c];
    if (!clause.learnt || clause.deleted || clause.lbd <= 2) continue;
    const int x = literals[clause.start] >> 1;
    // The implied literal stands first in its clause, so this one test finds out whether the
    // clause is a reason.
    if (assigned[x] >= 0 && reasonKind[x] == kClause && reasonData[x] == c) continue;
    candidates.push_back(c);
  }
  std::sort(candidates.begin(), candidates.end(),
            [this](int a, int b) { return clauses[a].activity < clauses[b].activity; });
  for (std::size_t k = 0; k < candidates.size() / 2; k++) {
    TClause& c = clauses[candidates[k]];
    c.deleted = true;
    wasted += c.size;
  }
  // Watches of deleted clauses go now, so that their slots can be reused.
  for (std::vector<TWatch>& ws : watches)
    ws.erase(std::remove_if(ws.begin(), ws.end(), [this](const TWatch& w) { return clauses[w.clause].deleted; }),
             ws.end());
  for (std::size_t k = 0; k < candidates.size() / 2; k++) freeClauses.push_back(candidates[k]);
  // Deleted literals stay in the pool until they make up more than half of it.
  if (wasted * 2 > static_cast<long long>(literals.size())) Compact();
}

// Only the start positions change. Watches and reasons refer to clauses by index and so stay
// valid.
void TClauseSolver::Compact() {
  std::vector<int> packed;
  packed.reserve(literals.size() - static_cast<std::size_t>(wasted));
  for (TClause& c : clauses) {
    if (c.deleted) {
      c.start = 0;
      c.size = 0;
      continue;
    }
    const int start = static_cast<int>(packed.size());
    packed.insert(packed.end(), literals.begin() + c.start, literals.begin() + c.start + c.size);
    c.start = start;
  }
  literals.swap(packed);
  wasted = 0;
}

// --- search -------------------------------------------------------------

TClauseSolver::TAnswer TClauseSolver::Solve(long long T, TCpuBudget& budget, long long conflictLimit) {
  if (inconsistent) return kInfeasible;
  const long long stopAt = conflictLimit >= 0 ? conflicts + conflictLimit : -1;
  Backtrack(0);
  // The bound is taken as a decision, not as a clause, so the learned clauses do not depend on it
  // and serve later calls with another T.
  const int assume = Le(last, T);
  if (assume == kFalse) return kInfeasible;
  if (restartLimit <= conflicts) restartLimit = conflicts + 100 * Luby(lubyIndex++);
  if (reduceLimit <= conflicts) reduceLimit = conflicts + 2000;
  for (;;) {
    if (!Propagate()) {
      conflicts++;
      // A conflict among literals of lower levels only is analysed there.
      int highest = 0;
      for (int l : conflict) highest = std::max(highest, level[l >> 1]);
      if (highest < Level()) Backtrack(highest);
      // A conflict at level 0 involves no assumption, so no schedule exists for any T.
      if (Level() == 0) {
        inconsistent = true;
        return kInfeasible;
      }
      int backLevel = 0, lbd = 0;
      Analyze(backLevel, lbd);
      // The backjump must come before AddClause, which assigns the asserting literal only if it is
      // open.
      Backtrack(backLevel);
      learned++;
      AddClause(learnt, true, lbd);
      // Raising the increments instead of lowering the scores lets older bumps fade: a bump one
      // conflict later weighs about 5 percent more.
      scoreIncrement /= 0.95;
      clauseIncrement /= 0.999;
      if (budget.Poll() || conflicts == stopAt) {
        Backtrack(0);
        return kUnknown;
      }
      continue;
    }
    if (Level() == 0 && assume != kTrue) {
      const int v = Value(assume);
      // Only this T is refuted; inconsistent stays unset because a larger T may still be possible.
      if (v == 0) return kInfeasible;
      if (v < 0) {
        // The assumption takes level 1, and is made again after each return to level 0.
        NewLevel();
        Assign(assume, kDecision, 0);
        continue;
      }
    }
    if (conflicts >= restartLimit) {
      restartLimit = conflicts + 100 * Luby(lubyIndex++);
      // With hybridBranching, each restart switches between start-time and score branching.
      activityBranching = !activityBranching && hybridBranching;
      Backtrack(0);
      continue;
    }
    if (conflicts >= reduceLimit) {
      reduceCount++;
      // The gaps between reductions grow: 2300 conflicts after the first, 2600 after the second.
      reduceLimit = conflicts + 2000 + 300 * reduceCount;
      Reduce();
    }
    if (budget.Poll()) {
      Backtrack(0);
      return kUnknown;
    }
    const int decision = PickBranch();
    if (decision < 0) {
      starts.assign(last + 1, 0);
      modes.assign(last + 1, 0);
      for (int a = 0; a <= last; a++) {
        // With nothing left to decide, lb is the start. Starts and modes are copied before
        // Backtrack restores the bounds.
        starts[a] = lb[a];
        modes[a] = model->modeStart[a];
        for (int g = model->modeStart[a]; g < model->modeStart[a + 1]; g++)
          if (Value(ModeOn(g)) == 1) modes[a] = g;
      }
      Backtrack(0);
      return kFeasible;
    }
    decisions++;
    NewLevel();
    Assign(decision, kDecision, 0);
  }
}

// --- witness (tests) ------------------------------------------------------

bool TClauseSolver::WitnessHolds(int literal) const {
  if (literal == kTrue) return true;
  if (literal == kFalse) return false;
  const int x = literal >> 1;
  bool holds;
  if (kind[x] == 0) {
    holds = (*witnessStarts)[owner[x]] <= value[x];
  } else if (kind[x] == 1) {
    holds = (*witnessModes)[owner[x]] == value[x];
  } else {
    // A pair's literal: its first activity ends by the second's start.
    const int i = pairFirst[owner[x]], j = pairSecond[owner[x]];
    holds = (*witnessStarts)[i] + model->duration[(*witnessModes)[i]] <= (*witnessStarts)[j];
  }
  return (literal & 1) ? !holds : holds;
}

// A clause without a literal true in the known schedule would cut that schedule off; it is counted
// in witnessBroken and the search goes on.
void TClauseSolver::CheckWitness(const int* lits, int size) {
  for (int k = 0; k < size; k++)
    if (WitnessHolds(lits[k])) return;
  witnessBroken++;
}
