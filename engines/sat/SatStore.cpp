// Construction, reset, variables and the constraint store with its
// occurrence lists.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "sat/TVANTIK.h"

namespace {
// Negating INT32_MIN does not fit in 32 bits, so each caller rules that value out before it asks
// for the magnitude.
inline TLong Magnitude(TLong x) { return x < 0 ? -x : x; }
}  // namespace

// Reset leaves the occurrence lists empty, so a new engine has Variables() == 0 until
// InitVariables or EnsureVariables sizes the tables.
TVANTIK::TVANTIK() {
  AddTraceLevel("None");
  AddTraceLevel("Show time used during execution");
  AddTraceLevel("Show marks in loops");
  AddTraceLevel("Show detailed information");
  SetTraceLevel(0);
  AddIndicator("Value", "State of the instance: -1 UNSAT; 0 unknown; 1 SAT.");
  AddIndicator("Variables", "Number of variables in the instance");
  AddIndicator("Clauses", "Number of active clauses in the instance");
  Reset();
}

TVANTIK::~TVANTIK() { Reset(); }

// Returns the engine to an empty problem. Settings such as learnMode, backtrackLimit and
// checkedReading are left alone, as is learnedCount, so they carry over to the next problem.
void TVANTIK::Reset() {
  contradiction = false;
  localSearchResult = 0;
  trail.SetCount(0);
  constraints.DeleteAll();
  occurrences.DeleteAll();
  decisions.SetCount(0);
  level = 0;
  activeConstraints.SetCount(0);
  // A released bit set counts as absent, and RestoreRoot skips absent root sets, so no assignment
  // of the old problem can come back.
  values.Release();
  rootValues.Release();
  assigned.Release();
  rootAssigned.Release();
  learnedConstraints.DeleteAll();
  // Positions, queues and per-variable tables of the old problem mean
  // nothing for the next one; a stale free slot would point past the store.
  freeSlots.SetCount(0);
  pendingConstraints.SetCount(0);
  pendingMark.SetCount(0);
  literalQueue.SetCount(0);
  loadedCount = 0;
  branchWeight.SetCount(0);
  variableLevel.SetCount(0);
  reason.SetCount(0);
  trailIndex.SetCount(0);
  assignLog.SetCount(0);
  activeMark.SetCount(0);
  deactivationLog.SetCount(0);
  frames.SetCount(0);
  propagating = false;
  localPropagating = false;
  localQueue.SetCount(0);
  stoppedAtLimit = false;
  malformedCount = 0;
  loadFailed = false;
  loadErrorText.clear();
  loadWarnings.clear();
  headerFound = false;
}

// The limit is appended whatever the reason, as in "too many variables (20000000; at most
// 10000000)". A text longer than the buffer is cut, not overrun.
void TVANTIK::SetLoadError(const char* what, long long value) {
  loadFailed = true;
  char text[160];
  std::snprintf(text, sizeof text, "%s (%lld; at most %d)", what, value, static_cast<int>(kMaxVariables));
  loadErrorText = text;
}

// Sizes every per-variable table for V variables with nothing assigned. Stored constraints and the
// trail stay as they are while the occurrence lists go, so an old problem has to be cleared with
// Reset first.
bool TVANTIK::InitVariables(TLong V) {
  if (V < 0) V = 0;
  if (V > kMaxVariables) {
    SetLoadError("too many variables", V);
    // Setup goes on with no variables, so the tables still exist and can be indexed; the recorded
    // error makes the final return false.
    V = 0;
  }
  occurrences.DeleteAll();
  pendingConstraints.SetCount(0);
  literalQueue.SetCount(0);
  freeSlots.SetCount(0);
  contradiction = false;
  propagating = false;
  loadedCount = 0;
  // Variables count from 1 and index the tables directly, hence V + 1 entries with entry 0 unused.
  bool ok = values.Create(V + 1) && assigned.Create(V + 1) && rootValues.Create(V + 1) && rootAssigned.Create(V + 1);
  if (ok) {
    try {
      occurrences.sets.SetCount(2 * V);
      for (int i = 0; i < 2 * V; i++) occurrences.sets.items[i] = nullptr;  // lists are made on first use
      variableLevel.SetCount(V + 1);
      reason.SetCount(V + 1);
      trailIndex.SetCount(V + 1);
      branchWeight.SetCount(V + 1);
      explainMark.SetCount(V + 1);
      triedMark.SetCount(V + 1);
      for (int v = 0; v <= V; v++) {
        variableLevel.items[v] = 0;
        reason.items[v] = -1;
        trailIndex.items[v] = -1;
        branchWeight.items[v] = 0;
        explainMark.items[v] = 0;
        triedMark.items[v] = 0;
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (!ok) {
    // A reason recorded earlier, such as too many variables, is kept because it is the more
    // precise one.
    if (!loadFailed) SetLoadError("not enough memory for the variables", V);
    occurrences.DeleteAll();
    values.Create(1);
    assigned.Create(1);
    rootValues.Create(1);
    rootAssigned.Create(1);
    return false;
  }
  return !loadFailed;
}

// Grows the problem in place: existing values, lists and weights are kept, and a V already
// covered, 0 included, succeeds at once.
bool TVANTIK::EnsureVariables(TLong V) {
  TLong old = Variables();
  if (V <= old) return true;
  if (V > kMaxVariables) {
    SetLoadError("variable number too large", V);
    return false;
  }
  bool ok = values.Grow(V + 1) && assigned.Grow(V + 1);
  // Absent root sets stay absent, since RestoreRoot takes their presence to mean that there is a
  // root assignment to copy back.
  if (ok && rootValues.Present()) ok = rootValues.Grow(V + 1);
  if (ok && rootAssigned.Present()) ok = rootAssigned.Grow(V + 1);
  if (ok) {
    try {
      occurrences.sets.SetCount(2 * V);
      // The first 2 * old lists are in use and must survive. Growing from 3 to 5 variables clears
      // indices 6 to 9.
      for (int i = 2 * old; i < 2 * V; i++) occurrences.sets.items[i] = nullptr;
      for (int v = old + 1; v <= V; v++) {
        // No SetCount precedes these writes, so they depend on TVector's operator[] extending the
        // table to index v.
        variableLevel[v] = 0;
        reason[v] = -1;
        trailIndex[v] = -1;
        branchWeight[v] = 0;
        explainMark[v] = 0;
        triedMark[v] = 0;
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (!ok) SetLoadError("not enough memory for the variables", V);
  return ok;
}

// Variable 3 has index 4 for +3 and index 5 for -3. There is no range check here: the literal must
// be nonzero and its variable already covered, which StoreConstraint gets from ValidConstraint.
TVector<TLong>& TVANTIK::OccurrenceList(TLong literal) {
  int index = literal > 0 ? 2 * literal - 2 : 2 * (-literal) - 1;
  return occurrences.Use(index);
}

const TVector<TLong>* TVANTIK::Occurrences(TLong literal) const {
  if (literal == 0 || literal == INT32_MIN) return nullptr;
  TLong v = Magnitude(literal);
  if (v > Variables()) return nullptr;
  return occurrences.Get(literal > 0 ? 2 * v - 2 : 2 * v - 1);
}

void TVANTIK::RemoveOccurrence(TLong literal, TLong number) {
  if (literal == 0 || literal == INT32_MIN || Magnitude(literal) > Variables()) return;
  TVector<TLong>* list = occurrences.Get(literal > 0 ? 2 * literal - 2 : 2 * (-literal) - 1);
  if (list != nullptr) list->Remove(number);
}

// The whole shape is checked before the variables are extended, so a malformed constraint never
// enlarges the problem. Neither k against the number of literals nor the sign of K is tested.
bool TVANTIK::ValidConstraint(const TVector<TLong>& c) {
  if (c.count == 0 || c.items[0] == 0) return false;
  TLong highest = 0;
  if (c.items[0] > 0) {
    for (int i = 1; i < c.count; i++) {
      TLong l = c.items[i];
      if (l == 0 || l == INT32_MIN) return false;
      if (Magnitude(l) > highest) highest = Magnitude(l);
    }
  } else if (c.items[0] == -1) {
    // After the marker and K come three equal blocks. With count 8, m is 2: variables at 2 and 3,
    // weights at 4 and 5, groups at 6 and 7.
    if (c.count < 2 || (c.count - 2) % 3 != 0) return false;
    int m = (c.count - 2) / 3;
    for (int j = 0; j < m; j++) {
      TLong u = c.items[2 + j], w = c.items[2 + m + j], g = c.items[2 + 2 * m + j];
      if (u < 1 || w < 0 || g < 0) return false;
      if (u > highest) highest = u;
    }
  } else {
    return false;
  }
  return EnsureVariables(highest);
}

TLong TVANTIK::StoreConstraint(const TVector<TLong>& c) {
  if (c.count == 0 || c.items[0] == 0) return -1;
  if (!ValidConstraint(c)) return -1;
  Print(4, c, "a");
  TLong position = -1;
  while (freeSlots.count > 0 && position < 0) {
    // The slot leaves the stack whether or not it can be used, so the loop ends even if every
    // entry is rejected.
    TLong slot = freeSlots.items[--freeSlots.count];
    TVector<TLong>* list = constraints.Get(slot);
    // Only a removed constraint's position is free for reuse.
    if (list == nullptr || list->count == 0 || list->items[0] == 0) position = slot;
  }
  if (position < 0) {
    constraints.AddEmpty();
    position = constraints.Count() - 1;
  }
  TVector<TLong>& stored = constraints.Use(position);
  stored = c;
  // Grouping is done on the stored copy; the caller's constraint keeps its order.
  GroupTerms(stored);
  if (stored.items[0] > 0) {
    for (int i = 1; i < stored.count; i++) OccurrenceList(stored.items[i]).Add(position);
  } else {
    int m = (stored.count - 2) / 3;
    for (int j = 0; j < m; j++) OccurrenceList(stored.items[2 + j]).Add(position);
  }
  // A reused position may still carry the marks of the constraint that was removed from it.
  pendingMark[position] = 0;
  activeMark[position] = 1;
  return position;
}

void TVANTIK::DeleteConstraint(TLong i) {
  TVector<TLong>* c = constraints.Get(i);
  if (c == nullptr || c->count == 0 || c->items[0] == 0) return;  // already removed: keep freeSlots unique
  if (c->items[0] > 0) {
    // Occurrences go first, because the literals needed to find the lists are lost once the
    // constraint is cut to its marker.
    for (int j = 1; j < c->count; j++) RemoveOccurrence(c->items[j], i);
  } else if (c->items[0] == -1 && c->count >= 2) {
    int m = (c->count - 2) / 3;
    for (int j = 0; j < m; j++) RemoveOccurrence(c->items[2 + j], i);
  }
  // The position stays in the store as a removed constraint. Occurrence lists refer to constraints
  // by position, so the others must not shift.
  c->SetCount(1);
  c->items[0] = 0;
  freeSlots.Add(i);
}

// The evaluation of a pseudo-boolean constraint takes the terms of one
// group as consecutive; a group whose terms are scattered is brought
// together (groups in the order they first appear, terms keeping their
// order), which changes nothing of what the constraint states.
void TVANTIK::GroupTerms(TVector<TLong>& c) {
  if (c.count < 2 || c.items[0] != -1 || (c.count - 2) % 3 != 0) return;
  int m = (c.count - 2) / 3;
  // Scattering takes two terms of one group with another group's term between them, so at least
  // three terms.
  if (m < 3) return;
  const TLong* g = c.items + 2 + 2 * m;
  std::vector<std::pair<TLong, int>> byGroup(m);
  for (int j = 0; j < m; j++) byGroup[j] = {g[j], j};
  std::sort(byGroup.begin(), byGroup.end());
  bool together = true;
  std::vector<int> first(m);
  for (int i = 0; i < m;) {
    int end = i;
    while (end + 1 < m && byGroup[end + 1].first == byGroup[i].first) end++;
    // Within a group the positions are ascending, so it is consecutive exactly when its span
    // matches its size. Groups 5, 7, 5 give positions 0 and 2 for group 5: a span of 2 against 1,
    // so scattered.
    if (byGroup[end].second - byGroup[i].second != end - i) together = false;
    for (int k = i; k <= end; k++) first[byGroup[k].second] = byGroup[i].second;
    i = end + 1;
  }
  if (together) return;
  std::vector<int> order(m);
  for (int j = 0; j < m; j++) order[j] = j;
  // Sorting by each group's first position keeps the groups in order of appearance, and stability
  // keeps the terms in order. For groups 5, 7, 5, first is 0, 1, 0 and the order becomes 0, 2, 1.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return first[a] < first[b]; });
  // The terms are gathered in a separate buffer, since writing in place would overwrite terms
  // still to be moved.
  std::vector<TLong> terms(3 * m);
  for (int t = 0; t < m; t++) {
    terms[t] = c.items[2 + order[t]];
    terms[m + t] = c.items[2 + m + order[t]];
    terms[2 * m + t] = c.items[2 + 2 * m + order[t]];
  }
  for (int t = 0; t < 3 * m; t++) c.items[2 + t] = terms[t];
}

// Rebuilds the weights from zero, so it can be repeated. BranchScore divides by weight + 1, so a
// variable with a high weight is preferred less for branching.
void TVANTIK::ComputeBranchWeights() {
  TLong V = Variables();
  branchWeight.SetCount(V + 1);
  for (int v = 0; v <= V; v++) branchWeight.items[v] = 0;
  for (int i = 0; i < constraints.Count(); i++) {
    const TVector<TLong>* c = constraints.Get(i);
    if (c == nullptr || c->count < 2 || c->items[0] != -1) continue;
    long long K = c->items[1];
    if (K <= 0) continue;  // no weight from a bound of 0: every term is forced off anyway
    int m = (c->count - 2) / 3;
    for (int j = 0; j < m; j++) {
      TLong u = c->items[2 + j];
      long long w = c->items[2 + m + j];
      // A term adds up to 10, and less the closer its weight comes to the bound: K = 10 and w = 3
      // add 7, w = 10 adds 0.
      long long add = (K - w) * 10 / K;
      if (add <= 0 || u < 1 || u > V) continue;  // a weight above K adds nothing
      long long total = static_cast<long long>(branchWeight.items[u]) + add;
      branchWeight.items[u] = total > INT32_MAX ? INT32_MAX : static_cast<TLong>(total);
    }
  }
}

// Changes c itself: Evaluate simplifies it in place, which is why Run passes a copy of each
// learned constraint. Grouping comes first because Evaluate expects the terms of a group side by
// side.
TLong TVANTIK::AddConstraint(TVector<TLong>& c) {
  if (c.count == 0 || c.items[0] == 0) return -1;
  // A longer log after Evaluate shows that the constraint forced assignments; if it has not grown,
  // the check for stale variables is skipped.
  int assignedBefore = assignLog.count;
  GroupTerms(c);
  Evaluate(c, -1);
  if (c.count == 0 || c.items[0] == 0) return -1;
  TLong number = StoreConstraint(c);
  // The constraint's own implications may have propagated to its other
  // variables before it was registered under them: then it holds an
  // assigned variable that no propagation will bring it back for.
  if (number >= 0 && assignLog.count != assignedBefore && !contradiction) {
    bool stale = false;
    if (c.items[0] > 0) {
      for (int i = 1; i < c.count && !stale; i++) stale = assigned.Get(c.items[i] < 0 ? -c.items[i] : c.items[i]);
    } else {
      for (int j = 0; j < (c.count - 2) / 3 && !stale; j++) stale = assigned.Get(c.items[2 + j]);
    }
    if (stale) Settle(number);
  }
  return number;
}

// Takes the root snapshot that RestoreRoot brings back at the start of a run. loadedCount counts
// positions, removed ones included. The weights reflect the constraints as simplified by loading.
void TVANTIK::EndLoad() {
  rootValues = values;
  rootAssigned = assigned;
  loadedCount = constraints.Count();
  ComputeBranchWeights();
}
