// The local search fallback run when the systematic search gives up at the
// backtrack limit: complete what the cardinality constraints force, then a
// few improving exchanges inside the groups of the pseudo-boolean
// constraints.  It works on values/assigned only.
#include <climits>
#include <cstdio>

#include "sat/TVANTIK.h"

const TLong localSearchPasses = 4;

namespace {
inline TLong Magnitude(TLong x) { return x < 0 ? -x : x; }
inline int ClampPenalty(long long p) { return p > INT_MAX ? INT_MAX : static_cast<int>(p); }
}  // namespace

void TVANTIK::SetLocal(TLong literal) {
  TLong v = Magnitude(literal);
  assigned.Set(v);
  values.Put(v, literal > 0);
}

int TVANTIK::LocalCheck(TVector<TLong>& c) {
  if (c.count == 0 || c.items[0] == 0) return 1;
  if (c.items[0] == -1) {
    if (c.count < 2 || (c.count - 2) % 3 != 0) return 1;
    int m = (c.count - 2) / 3;
    long long K = c.items[1];
    long long sum = 0;
    for (int j = 0; j < m; j++) {
      TLong u = c.items[2 + j];
      if (u >= 1 && u <= Variables() && IsTrue(u)) sum += c.items[2 + m + j];
    }
    if (sum <= K) return 1;
    long long excess = K - sum;
    return excess < INT_MIN + 1 ? INT_MIN + 1 : static_cast<int>(excess);
  }
  if (c.items[0] < 0) return 1;
  TLong k = c.items[0];
  int n = c.count - 1;
  int nTrue = 0, notFalse = n;
  for (int i = 1; i <= n; i++) {
    TLong l = c.items[i];
    TLong v = Magnitude(l);
    if (!assigned.Get(v)) continue;
    if (values.Get(v) == (l > 0)) {
      if (++nTrue >= k) return 1;
    } else if (--notFalse < k) {
      return 0;
    }
  }
  if (notFalse == k) {
    bool forcedAny = false;
    for (int i = 1; i <= n; i++) {
      TLong l = c.items[i];
      if (assigned.Get(Magnitude(l))) continue;
      SetLocal(l);
      localQueue.Add(l);
      forcedAny = true;
    }
    if (forcedAny && !localPropagating) DrainLocal();
  }
  return 1;
}

int TVANTIK::Penalty(bool onlyPseudoBoolean) {
  long long total = 0;
  for (int i = 0; i < constraints.Count(); i++) {
    TVector<TLong>* c = constraints.Get(i);
    if (c == nullptr) continue;
    if (onlyPseudoBoolean && (c->count == 0 || c->items[0] != -1)) continue;
    int r = LocalCheck(*c);
    if (r == 0) total += 1;
    if (r < 0) total += 1LL - r;
  }
  return ClampPenalty(total);
}

void TVANTIK::LocalPropagate(TLong x) {
  localQueue.Add(x);
  if (!localPropagating) DrainLocal();
}

// Works the forced literals off one by one: the constraints of a literal
// and of its negation are checked from the highest number down, and what
// those checks force joins the queue (a loop, not a recursion, so long
// chains of forced literals cannot exhaust the call stack).
void TVANTIK::DrainLocal() {
  localPropagating = true;
  while (localQueue.count > 0) {
    TLong y = localQueue.items[--localQueue.count];
    localWork.SetCount(0);
    for (int side = 0; side < 2; side++) {
      const TVector<TLong>* list = Occurrences(side == 0 ? y : -y);
      if (list != nullptr) localWork.Append(*list);
    }
    localWork.SortUnique();
    for (int i = localWork.count - 1; i >= 0; i--) {
      TVector<TLong>* c = constraints.Get(localWork.items[i]);
      if (c != nullptr) LocalCheck(*c);
    }
  }
  localPropagating = false;
}

void TVANTIK::LocalSearch() {
  if (traceLevel > 0) std::printf("\nGSAT: ");
  for (int i = 0; i < constraints.Count(); i++) {
    TVector<TLong>* c = constraints.Get(i);
    if (c != nullptr) LocalCheck(*c);
  }
  int m = Penalty(true);
  if (traceLevel > 0) std::printf("Initial: %d. ", m);
  bool improved = true;
  for (int pass = 0; pass < localSearchPasses && m > 0 && improved; pass++) {
    improved = false;
    for (int i = 0; i < triedVariables.count; i++) triedMark[triedVariables.items[i]] = 0;
    triedVariables.SetCount(0);
    bool found = false;
    TLong bestVariable = 0, bestPartner = 0;
    int bestPenalty = 0;
    for (int i = 0; i < constraints.Count(); i++) {
      TVector<TLong>* c = constraints.Get(i);
      if (c == nullptr || c->count < 2 || c->items[0] != -1 || (c->count - 2) % 3 != 0) continue;
      if (LocalCheck(*c) >= 0) continue;
      int terms = (c->count - 2) / 3;
      const TLong* u = c->items + 2;
      const TLong* g = c->items + 2 + 2 * terms;
      for (int j = 0; j < terms; j++) {
        TLong variable = u[j];
        if (variable < 1 || variable > Variables() || IsTrue(variable) || triedMark[variable] != 0) continue;
        triedMark[variable] = 1;
        triedVariables.Add(variable);
        // The variable of the same group that is true now, if any.
        TLong partner = 0;
        for (int t = j - 1; t >= 0 && g[t] == g[j] && partner == 0; t--)
          if (IsTrue(u[t])) partner = u[t];
        for (int t = j + 1; t < terms && g[t] == g[j] && partner == 0; t++)
          if (IsTrue(u[t])) partner = u[t];
        if (partner != 0) values.Clear(partner);
        SetLocal(variable);
        int p = Penalty(true);
        if (p < m && (!found || p < bestPenalty)) {
          found = true;
          bestVariable = variable;
          bestPartner = partner;
          bestPenalty = p;
        }
        values.Clear(variable);  // stays marked assigned
        if (partner != 0) values.Set(partner);
      }
    }
    if (found) {
      SetLocal(bestVariable);
      if (bestPartner != 0) values.Clear(bestPartner);
      m = Penalty(true);
      improved = true;
      if (traceLevel > 1) std::printf("%d ", m);
    }
  }
  localSearchResult = Penalty(false);
  // A falsified cardinality constraint leaves the problem unsolved just as
  // an exceeded pseudo-boolean one does.
  contradiction = m > 0 || localSearchResult > 0;
  if (traceLevel > 0) std::printf("Final: %d ", m);
}
