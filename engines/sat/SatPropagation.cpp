// Assignment, unit propagation, evaluation of the two constraint shapes,
// conflicts and the trace form of a constraint.
#include <climits>
#include <cstdio>

#include "sat/TVANTIK.h"

namespace {
inline TLong Magnitude(TLong x) { return x < 0 ? -x : x; }
}  // namespace

bool TVANTIK::InTrail(TLong v) const {
  TLong at = trailIndex.Get(v);
  return at >= 0 && at < trail.count && Magnitude(trail.items[at]) == v;
}

void TVANTIK::Assign(TLong x, TLong r) {
  if (traceLevel > 3) std::printf("<%d:", static_cast<int>(x));
  TLong v = x == INT32_MIN ? 0 : Magnitude(x);
  if (v >= 1 && v <= Variables()) {
    if (!InTrail(v)) {
      trailIndex[v] = trail.count;
      trail.Add(x);
    }
    if (assigned.Get(v)) {
      if (values.Get(v) != (x > 0)) Conflict(r);
    } else {
      variableLevel[v] = level;
      reason[v] = r;
      assigned.Set(v);
      values.Put(v, x > 0);
      assignLog.Add(v);
      if (propagating) {
        literalQueue.Add(x);
      } else {
        Propagate(x);
      }
    }
  }
  if (traceLevel > 3) std::printf(":%d>", static_cast<int>(x));
}

// pendingConstraints is kept as a max-heap without repeats (pendingMark):
// taking the largest number from a sorted, repeat-free list, as the
// propagation order asks, without sorting it again for every literal.
void TVANTIK::PushPending(TLong number) {
  if (number < 0 || number >= constraints.Count()) return;
  // Above the root a satisfied constraint stays satisfied for the rest of
  // the propagation: it would be passed over when taken, so it is not queued.
  if (level > 0 && activeMark.Get(number) == 0) return;
  unsigned char& mark = pendingMark[number];
  if (mark != 0) return;
  mark = 1;
  int at = pendingConstraints.count;
  pendingConstraints.Add(number);
  TLong* heap = pendingConstraints.items;
  while (at > 0) {
    int parent = (at - 1) / 2;
    if (heap[parent] >= heap[at]) break;
    TLong t = heap[parent];
    heap[parent] = heap[at];
    heap[at] = t;
    at = parent;
  }
}

TLong TVANTIK::PopPending() {
  TLong* heap = pendingConstraints.items;
  TLong top = heap[0];
  int n = --pendingConstraints.count;
  heap[0] = heap[n];
  int at = 0;
  for (;;) {
    int child = 2 * at + 1;
    if (child >= n) break;
    if (child + 1 < n && heap[child + 1] > heap[child]) child++;
    if (heap[at] >= heap[child]) break;
    TLong t = heap[at];
    heap[at] = heap[child];
    heap[child] = t;
    at = child;
  }
  pendingMark[top] = 0;
  return top;
}

void TVANTIK::ClearPending() {
  for (int i = 0; i < pendingConstraints.count; i++) pendingMark[pendingConstraints.items[i]] = 0;
  pendingConstraints.SetCount(0);
}

void TVANTIK::Propagate(TLong x) {
  propagating = true;
  if (traceLevel > 3) std::printf("{%d:", static_cast<int>(x));
  // Leftovers of a propagation stopped by a conflict belong to no one.
  literalQueue.SetCount(0);
  ClearPending();
  literalQueue.Add(x);
  RunQueue();
  if (traceLevel > 3) std::printf("}");
  propagating = false;
}

void TVANTIK::Settle(TLong number) {
  bool outer = propagating;
  propagating = true;
  PushPending(number);
  if (!outer) RunQueue();
  propagating = outer;
}

void TVANTIK::RunQueue() {
  for (;;) {
    if (literalQueue.count == 0) {
      if (contradiction) break;
      while (literalQueue.count == 0 && pendingConstraints.count > 0) {
        TLong c = PopPending();
        if (level > 0 && activeMark.Get(c) == 0) continue;  // satisfied at this level
        TVector<TLong>* constraint = constraints.Get(c);
        if (constraint == nullptr) continue;
        Evaluate(*constraint, c);
        if (contradiction) break;
      }
      if (contradiction || literalQueue.count == 0) break;
    }
    TLong y = literalQueue.items[--literalQueue.count];
    for (int side = 0; side < 2; side++) {
      TLong literal = side == 0 ? y : -y;
      if (literal == 0 || literal == INT32_MIN || Magnitude(literal) > Variables()) continue;
      TVector<TLong>* list = occurrences.Get(literal > 0 ? 2 * literal - 2 : 2 * (-literal) - 1);
      if (list == nullptr) continue;
      for (int i = 0; i < list->count; i++) PushPending(list->items[i]);
      // At the root the constraints are about to lose this variable for good.
      if (level == 0) list->SetCount(0);
    }
  }
  literalQueue.SetCount(0);
  ClearPending();
}

void TVANTIK::SatisfiedHandled(TVector<TLong>& c, TLong number) {
  if (number < 0) {
    c.SetCount(1);
    c.items[0] = 0;
  } else if (level == 0) {
    DeleteConstraint(number);
  } else if (activeMark.Get(number) != 0) {
    activeMark[number] = 0;
    deactivationLog.Add(number);
  }
}

void TVANTIK::Evaluate(TVector<TLong>& c, TLong number) {
  if (c.count == 0 || c.items[0] == 0) return;
  if (c.items[0] > 0) {
    EvaluateCardinality(c, number);
  } else if (c.items[0] == -1 && c.count >= 2 && (c.count - 2) % 3 == 0) {
    EvaluatePseudoBoolean(c, number);
  }
}

void TVANTIK::EvaluateCardinality(TVector<TLong>& c, TLong number) {
  Print(4, c, "~");
  bool removal = level == 0 || number < 0;
  TLong k = c.items[0];
  int n = c.count - 1;
  int nTrue = 0, nFalse = 0;
  for (int i = 1; i <= n; i++) {
    TLong l = c.items[i];
    TLong v = Magnitude(l);
    if (!assigned.Get(v)) continue;
    if (values.Get(v) == (l > 0)) {
      if (++nTrue >= k) {
        SatisfiedHandled(c, number);
        return;
      }
    } else {
      ++nFalse;
      if (n - nFalse < k) {
        Conflict(number);
        return;
      }
    }
  }
  int canBeTrue = n - nFalse;
  if (removal) {
    int kept = 1;
    for (int i = 1; i <= n; i++)
      if (!assigned.Get(Magnitude(c.items[i]))) c.items[kept++] = c.items[i];
    c.count = kept;
    k -= nTrue;
    c.items[0] = k;
    canBeTrue = kept - 1;
  }
  // Fewer literals than k, with none false yet: never satisfiable.
  if (canBeTrue < k) {
    Conflict(number);
    return;
  }
  if (k != canBeTrue) return;
  // Unit rule: every literal that is not false must hold.  They are
  // listed before the first is assigned: outside a propagation each
  // assignment propagates at once and may set the others, and one set the
  // wrong way must then be a conflict, not skipped.
  // (Inside a propagation nothing nests, so the scratch list is safe.)
  TVector<TLong> local;
  TVector<TLong>& units = propagating ? unitScratch : local;
  units.SetCount(0);
  for (int i = 1; i < c.count; i++)
    if (!assigned.Get(Magnitude(c.items[i]))) units.Add(c.items[i]);
  for (int i = 0; i < units.count && !contradiction; i++) Assign(units.items[i], number);
  if (!contradiction) SatisfiedHandled(c, number);
}

void TVANTIK::EvaluatePseudoBoolean(TVector<TLong>& c, TLong number) {
  Print(4, c, "~");
  bool removal = level == 0 || number < 0;
  int m = (c.count - 2) / 3;
  long long K = c.items[1];
  long long sum = 0;
  // Fixed part: the terms already true.
  for (int j = 0; j < m; j++) {
    if (IsTrue(c.items[2 + j])) {
      sum += c.items[2 + m + j];
      if (sum > K) {
        Conflict(number);
        return;
      }
    }
  }
  if (sum > K) {  // a negative bound is exceeded by nothing at all
    Conflict(number);
    return;
  }
  if (removal) {
    // Assigned terms leave for good and K drops by the weight taken.  A
    // true term stays while its group still has open terms: it is what
    // tells the group has made its choice, so that those terms are not
    // counted as a choice still to come.
    int kept = 0;
    long long taken = 0;
    for (int j = 0; j < m;) {
      int end = j;
      bool open = false;
      while (end + 1 < m && c.items[2 + 2 * m + end + 1] == c.items[2 + 2 * m + j]) end++;
      for (int t = j; t <= end; t++) open = open || !assigned.Get(c.items[2 + t]);
      for (int t = j; t <= end; t++) {
        TLong variable = c.items[2 + t];
        if (assigned.Get(variable)) {
          if (!values.Get(variable)) continue;
          if (!open) {
            taken += c.items[2 + m + t];
            continue;
          }
        }
        c.items[2 + kept] = variable;
        c.items[2 + m + kept] = c.items[2 + m + t];
        c.items[2 + 2 * m + kept] = c.items[2 + 2 * m + t];
        kept++;
      }
      j = end + 1;
    }
    // Close the gaps between the three sections.
    for (int j = 0; j < kept; j++) c.items[2 + kept + j] = c.items[2 + m + j];
    for (int j = 0; j < kept; j++) c.items[2 + 2 * kept + j] = c.items[2 + 2 * m + j];
    m = kept;
    c.count = 2 + 3 * m;
    K -= taken;
    sum -= taken;
    c.items[1] = static_cast<TLong>(K);
  }
  const TLong* u = c.items + 2;
  const TLong* w = c.items + 2 + m;
  const TLong* g = c.items + 2 + 2 * m;
  // Groups: the cheapest and the dearest choice of every undecided group.
  groupMinimum.SetCount(m);
  long long sumMin = 0, sumMax = 0;
  for (int j = 0; j < m;) {
    int end = j;
    while (end + 1 < m && g[end + 1] == g[j]) end++;
    bool chosen = false, open = false;
    long long low = 0, high = 0;
    for (int t = j; t <= end; t++) {
      if (IsTrue(u[t])) {
        chosen = true;
      } else if (!assigned.Get(u[t])) {
        if (!open || w[t] < low) low = w[t];
        if (!open || w[t] > high) high = w[t];
        open = true;
      }
    }
    long long groupLow = chosen || !open ? 0 : low;
    for (int t = j; t <= end; t++) groupMinimum.items[t] = static_cast<TLong>(groupLow);
    if (!chosen && open) {
      if (low > 0) {
        sumMin += low;
        if (sum + sumMin > K) {
          Conflict(number);
          return;
        }
      }
      sumMax += high;
    }
    j = end + 1;
  }
  if (K - sum >= sumMax) {
    SatisfiedHandled(c, number);
    return;
  }
  // Implications: a term that would exceed K even with the cheapest choice
  // in every other group is false.  They are all found before the first is
  // assigned: an assignment outside a propagation propagates at once and
  // may evaluate other constraints, which share the scratch table.
  TVector<TLong> forced;
  for (int j = 0; j < m; j++)
    if (!assigned.Get(u[j]) && K - sum - sumMin < static_cast<long long>(w[j]) - groupMinimum.items[j]) forced.Add(j);
  if (forced.count == 0) return;
  TVector<TLong> literals;
  literals.SetCount(forced.count);
  for (int i = 0; i < forced.count; i++) literals.items[i] = -u[forced.items[i]];
  if (removal) {
    // Drop the forced terms, keeping the order (reads never fall behind
    // writes, so the three sections close up in place).
    int kept = 0;
    for (int j = 0, f = 0; j < m; j++) {
      if (f < forced.count && forced.items[f] == j) {
        f++;
        continue;
      }
      groupMinimum.items[kept++] = j;
    }
    for (int t = 0; t < kept; t++) c.items[2 + t] = c.items[2 + groupMinimum.items[t]];
    for (int t = 0; t < kept; t++) c.items[2 + kept + t] = c.items[2 + m + groupMinimum.items[t]];
    for (int t = 0; t < kept; t++) c.items[2 + 2 * kept + t] = c.items[2 + 2 * m + groupMinimum.items[t]];
    c.count = 2 + 3 * kept;
  }
  for (int i = 0; i < literals.count && !contradiction; i++) Assign(literals.items[i], number);
}

void TVANTIK::Conflict(TLong number) {
  conflictLevel = level;
  const TVector<TLong>* c = constraints.Get(number);
  if (number >= 0 && c != nullptr) {
    if (traceLevel < 4) {
      Print(3, *c, "!");
    } else {
      ExplainConflict(number);
    }
  }
  contradiction = true;
}

void TVANTIK::ExplainConflict(TLong number) {
  TVector<TLong>& list = explainList;
  list.SetCount(0);
  auto addVariablesOf = [&](const TVector<TLong>* c) {
    if (c == nullptr || c->count == 0 || c->items[0] == 0) return;
    int from = 1, to = c->count;
    if (c->items[0] < 0) {
      if (c->count < 2) return;
      from = 2;
      to = 2 + (c->count - 2) / 3;
    }
    for (int i = from; i < to; i++) {
      TLong v = c->items[i] == INT32_MIN ? 0 : Magnitude(c->items[i]);
      if (v < 1 || v > Variables() || !assigned.Get(v) || explainMark[v] != 0) continue;
      explainMark[v] = 1;
      list.Add(v);
    }
  };
  std::printf("\nConflict: ");
  Print(1, *constraints.Get(number), "!");
  addVariablesOf(constraints.Get(number));
  std::printf("\nVariables at level %d:", static_cast<int>(level));
  for (int i = 0; i < list.count; i++) {
    TLong x = list.items[i];
    TLong at = variableLevel.Get(x);
    TLong why = reason.Get(x);
    bool here = at == level && why >= 0;
    if (here) addVariablesOf(constraints.Get(why));
    // A variable set at the root has no decision: 0 stands for none.
    TLong decision = at >= 1 ? decisions.Get(at - 1) : 0;
    std::printf("\nv%d=%d@%d (%d) ", static_cast<int>(x), values.Get(x) ? 1 : 0, static_cast<int>(at), static_cast<int>(decision));
    if (here && constraints.Get(why) != nullptr) Print(3, *constraints.Get(why), "since");
  }
  for (int i = 0; i < list.count; i++) explainMark[list.items[i]] = 0;
}

void TVANTIK::Print(int detail, const TVector<TLong>& c, const char* prefix) {
  int t = traceLevel;
  if (t < detail) return;
  bool pseudoBoolean = c.count >= 2 && c.items[0] == -1 && (c.count - 2) % 3 == 0;
  int m = pseudoBoolean ? (c.count - 2) / 3 : (c.count > 0 ? c.count - 1 : 0);
  if (t > detail + 1) {
    if (c.count == 0 || c.items[0] == 0) return;
    if (pseudoBoolean) {
      std::printf("%s(%d >=", prefix, static_cast<int>(c.items[1]));
      for (int j = 0; j < m; j++) {
        if (j > 0) std::printf(" +");
        std::printf(" %d x v%d(%d)", static_cast<int>(c.items[2 + m + j]), static_cast<int>(c.items[2 + j]), static_cast<int>(c.items[2 + 2 * m + j]));
      }
      std::printf(") ");
    } else {
      std::printf("%s(%d,", prefix, static_cast<int>(c.items[0]));
      for (int i = 1; i < c.count; i++) std::printf(i > 1 ? " %d" : "%d", static_cast<int>(c.items[i]));
      std::printf(") ");
    }
  } else if (t == detail + 1) {
    std::printf("%s#%d ", prefix, m);
  } else {
    std::printf("%s", prefix);
  }
}
