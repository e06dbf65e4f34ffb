// The systematic search: branching, depth-first search with chronological
// backtracking and a backtrack limit, learning of refuted decisions, the
// run and the listing of its state.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "sat/TVANTIK.h"

// Score of a variable for branching; -1 when it occurs in one polarity
// only (never a decision).
long long TVANTIK::BranchScore(TLong v) const {
  const TVector<TLong>* positive = occurrences.Get(2 * v - 2);
  const TVector<TLong>* negative = occurrences.Get(2 * v - 1);
  long long P = positive != nullptr ? positive->count : 0;
  long long N = negative != nullptr ? negative->count : 0;
  if (P == 0 || N == 0) return -1;
  long long weight = branchWeight.Get(v);
  if (weight < 0) weight = 0;
  return (P * N + P + N) * 10 / (weight + 1);
}

TLong TVANTIK::Branch() {
  TLong V = Variables();
  TLong best = 0;
  long long bestScore = -1;
  for (TLong v = 1; v <= V; v++) {
    if (assigned.Get(v)) continue;
    long long score = BranchScore(v);
    if (score > bestScore) {
      bestScore = score;
      best = v;
    }
  }
  return best;
}

// Above the root the occurrence lists and branch weights do not change,
// so the scores are fixed for the whole search: the candidates are put in
// the order Branch would prefer them once, and each level looks from where
// the level above found its decision (everything before it is assigned
// there and stays assigned below).
void TVANTIK::OrderBranching() {
  TLong V = Variables();
  std::vector<std::pair<long long, TLong>> ranked;
  for (TLong v = 1; v <= V; v++) {
    long long score = BranchScore(v);
    if (score >= 0) ranked.push_back({-score, v});
  }
  std::sort(ranked.begin(), ranked.end());
  branchOrder.SetCount(static_cast<int>(ranked.size()));
  for (size_t i = 0; i < ranked.size(); i++) branchOrder.items[i] = ranked[i].second;
}

TLong TVANTIK::BranchFrom(TLong& position) {
  if (!orderedBranching) return Branch();
  while (position < branchOrder.count && assigned.Get(branchOrder.items[position])) position++;
  return position < branchOrder.count ? branchOrder.items[position] : 0;
}

bool TVANTIK::LearningAllowed(TLong L) const {
  bool levelTest = learnLevelLimit < 0 || L <= learnLevelLimit;
  bool recencyTest = lastLearnLevel == 0 || L <= lastLearnLevel;
  bool volumeTest = learnedCount == 0 || 2LL * learnedCount < constraints.Count() || 5000LL * learnedCount < backtracks;
  switch (learnMode) {
    case 0: return levelTest;
    case 1: return recencyTest;
    case 2: return levelTest && recencyTest;
    case 3: return levelTest || recencyTest;
    case 4: return levelTest || (recencyTest && volumeTest);
    default: return false;
  }
}

void TVANTIK::Relabel(TLong L) {
  // The consequences of refuting an earlier decision of this level belong
  // to the level below.
  for (int i = trail.count - 1; i >= 0; i--) {
    TLong v = trail.items[i] < 0 ? -trail.items[i] : trail.items[i];
    if (variableLevel.Get(v) != L) break;
    variableLevel[v] = L - 1;
  }
}

void TVANTIK::Unassign(TLong v) { assigned.Clear(v); }

void TVANTIK::Learn(TLong L, TLong d) {
  TVector<TLong>* clause = learnedConstraints.AddEmpty();
  clause->Add(1);
  for (int i = 0; i < L - 1 && i < decisions.count; i++) clause->Add(-decisions.items[i]);
  clause->Add(-d);
  Print(1, *clause, "@");
  learnedCount++;
  lastLearnLevel = L;
}

// The search is the recursion of one level per decision, run on an explicit
// stack of frames so that deep searches cannot exhaust the call stack.
bool TVANTIK::Search() {
  enum Phase { kEnter, kChoose, kAfterChild, kLeave };
  const TLong base = level;
  if (orderedBranching) OrderBranching();
  Phase phase = kEnter;
  bool childFound = false;
  for (;;) {
    switch (phase) {
      case kEnter: {
        level += 1;
        TLong from = level - 1 > base ? frames[level - 2].scanFrom : 0;
        frames[level - 1].scanFrom = from;
        if (traceLevel > level + 1) std::printf("[%d: ", static_cast<int>(level));
        phase = kChoose;
        break;
      }
      case kChoose: {
        const TLong L = level;
        TLong d = BranchFrom(frames[L - 1].scanFrom);
        if (d == 0) {
          phase = kLeave;
          break;
        }
        if (highWaterMark < L) highWaterMark = L;
        if (traceLevel > 3) std::printf("%d ", static_cast<int>(d));
        states += 1;
        Relabel(L);
        TSearchFrame& frame = frames[L - 1];
        frame.decision = d;
        frame.savedTrail = trail.count;
        frame.savedAssignLog = assignLog.count;
        frame.savedDeactivated = deactivationLog.count;
        decisions.SetCount(L);
        decisions.items[L - 1] = d;
        Assign(d, -1);
        if (!contradiction) {
          phase = kEnter;  // one level deeper
          break;
        }
        childFound = false;
        phase = kAfterChild;
        break;
      }
      case kAfterChild: {
        const TLong L = level;
        if (childFound) {  // a model was found below
          phase = kLeave;
          break;
        }
        if (backtracks >= backtrackLimit) {
          stoppedAtLimit = true;
          phase = kLeave;
          break;
        }
        if (traceLevel > L + 1) std::printf("|%d| ", static_cast<int>(L));
        backtracks += 1;
        const TSearchFrame frame = frames[L - 1];
        // Restore the active set, the trail and the assigned bits.
        for (int i = deactivationLog.count - 1; i >= frame.savedDeactivated; i--) activeMark[deactivationLog.items[i]] = 1;
        deactivationLog.SetCount(frame.savedDeactivated);
        trail.SetCount(frame.savedTrail);
        for (int i = assignLog.count - 1; i >= frame.savedAssignLog; i--) Unassign(assignLog.items[i]);
        assignLog.SetCount(frame.savedAssignLog);
        decisions.SetCount(L - 1);
        contradiction = false;
        Assign(-frame.decision, -2);
        if (contradiction) {
          phase = kLeave;
          break;
        }
        if (LearningAllowed(L)) Learn(L, frame.decision);
        phase = contradiction ? kLeave : kChoose;
        break;
      }
      case kLeave: {
        const TLong L = level;
        if (traceLevel > L + 1) std::printf(" %d]", static_cast<int>(L));
        level -= 1;
        if (level == 0 && contradiction && backtracks >= backtrackLimit) {
          stoppedAtLimit = true;
          LocalSearch();
        }
        bool found = !contradiction;
        if (level <= base) return found;
        childFound = found;
        phase = kAfterChild;
        break;
      }
    }
  }
}

void TVANTIK::RestoreRoot() {
  if (rootAssigned.Present()) assigned = rootAssigned;
  if (rootValues.Present()) values = rootValues;
}

void TVANTIK::SaveRoot() {
  rootValues = values;
  rootAssigned = assigned;
}

int TVANTIK::Run() {
  level = 0;
  states = 0;
  highWaterMark = 0;
  lastLearnLevel = 0;
  localSearchResult = 0;
  // A run stopped at the limit is continued; any other contradiction was
  // proved (at the root or by an exhausted search) and stands.
  if (contradiction && stoppedAtLimit) contradiction = false;
  if (contradiction) return -1;
  stoppedAtLimit = false;
  backtracks = 0;
  if (learnedConstraints.Count() > 0) {
    RestoreRoot();
    for (int i = learnedConstraints.Count() - 1; i >= 0 && !contradiction; i--) {
      const TVector<TLong>* learned = learnedConstraints.Get(i);
      if (learned == nullptr) continue;
      TVector<TLong> copy = *learned;
      AddConstraint(copy);
    }
    learnedConstraints.DeleteAll();
    SaveRoot();
    if (contradiction) return -1;
  }
  activeConstraints.SetCount(0);
  activeMark.SetCount(constraints.Count());
  for (int i = 0; i < constraints.Count(); i++) {
    const TVector<TLong>* c = constraints.Get(i);
    bool active = c != nullptr && c->count > 0 && c->items[0] != 0;
    activeMark.items[i] = active ? 1 : 0;
    if (active) activeConstraints.Add(i);
  }
  deactivationLog.SetCount(0);
  RestoreRoot();
  trail.SetCount(0);
  decisions.SetCount(0);
  assignLog.SetCount(0);
  literalQueue.SetCount(0);
  ClearPending();
  TLong V = Variables();
  variableLevel.SetCount(V + 1);
  reason.SetCount(V + 1);
  Search();
  if (!contradiction) return 1;
  return stoppedAtLimit ? 0 : -1;
}

void TVANTIK::Show(FILE* file) {
  if (file == nullptr) return;
  if (contradiction) std::fputs("\nContradiction! ", file);
  if (decisions.count > 0) {
    std::fputs("\nSearch variables: ", file);
    for (int i = 0; i < decisions.count; i++) std::fprintf(file, "%d ", static_cast<int>(decisions.items[i]));
  }
  if (trail.count > 0) {
    std::fputs("\nAssignments: ", file);
    for (int i = 0; i < trail.count; i++) std::fprintf(file, "%d ", static_cast<int>(trail.items[i]));
  }
}
