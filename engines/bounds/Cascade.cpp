// The lower-bound cascade of the project engine: LowerBoundCascade with
// its pre-check, twelve steps and per-quarter statistics, MaxOfBounds,
// RootBound, and the statistics seeding of a reset.
#include <algorithm>

#include "bounds/CascadeStatistics.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

void TCascadeStatistics::Seed() {
  for (int q = 0; q < kQuarters; q++) {
    calls[q] = 0;
    for (int k = 0; k < kSteps; k++) {
      credit[q][k] = seedCredit;
      uses[q][k] = 0;
      countdown[q][k] = 0;
      period[q][k] = 0;
    }
  }
}

namespace {
// The smallest bound type that runs step k (k = 1 .. 12).
const int kFirstType[13] = {0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 7, 8, 8};

// The last step a bound type can run.
int LastStep(int type) {
  static const int last[9] = {0, 1, 2, 4, 5, 6, 8, 10, 12};
  if (type < 0) return 0;
  return type > 8 ? 12 : last[type];
}

// Keeps the instance's bound data fixed while one evaluation runs, so
// the routines do not re-check it on every call.
class THoldBoundData {
 public:
  explicit THoldBoundData(CRCPSP& e) : engine(e), before(e.boundDataHeld) {
    if (!before) e.boundData.Refresh(e);
    e.boundDataHeld = true;
  }
  ~THoldBoundData() { engine.boundDataHeld = before; }
  THoldBoundData(const THoldBoundData&) = delete;
  THoldBoundData& operator=(const THoldBoundData&) = delete;

 private:
  CRCPSP& engine;
  bool before;
};
}  // namespace

TBoundData& CRCPSP::BoundData() {
  if (!boundDataHeld) boundData.Refresh(*this);
  return boundData;
}

void CRCPSP::ResetBoundState() {
  cascadeStatistics.Seed();
  enabledSteps.SetCount(0);
  runStarts.SetCount(0);
}

int CRCPSP::CascadeUses(int step) const {
  if (step < 0 || step >= TCascadeStatistics::kSteps) return 0;
  long long sum = 0;
  for (int q = 0; q < TCascadeStatistics::kQuarters; q++) sum += cascadeStatistics.uses[q][step];
  return SaturateInt(sum);
}

int CRCPSP::LowerBoundCascade(int type, TVector<int>& E, TVector<int>& L, TVector<int>& S) {
  const int n = Activities();
  if (n < 1) return 0;
  const int last = n + 1;
  auto start = [&S](int j) { return j < S.count ? S.items[j] : -1; };

  // 1. Pre-check: windows older than the upper bound (or missing) are
  // rebuilt from the instance's with the placed activities fixed.
  if (E.count < n + 2 || L.count < n + 2 || L.items[last] >= upperBound) {
    if (earliestStarts.count < n + 2 || latestStarts.count < n + 2) return 0;
    E = earliestStarts;
    L = latestStarts;
    for (int j = 0; j <= last; j++)
      if (start(j) >= 0 && start(j) > L.items[j]) return upperBound;
    const bool keepLatest = Parameter(4) == 2;
    for (int j = 0; j <= last; j++) {
      const int s = start(j);
      if (s < 0) continue;
      E.items[j] = s;
      if (!keepLatest) L.items[j] = s;
      if (PropagateWindows(E, L, j, -1, 0) != 0) return upperBound;
    }
  }

  THoldBoundData hold(*this);
  int placed = 0;
  for (int j = 1; j <= n; j++)
    if (start(j) >= 0) placed++;
  const int q = std::min(3, static_cast<int>(static_cast<long long>(placed) * 4 / n));
  const bool explicitList = enabledSteps.count > 0;
  TCascadeStatistics& st = cascadeStatistics;

  // 2.
  if (!explicitList) st.calls[q]++;

  // 3. The steps; best is kept in the sink's entry of the working copy.
  TVector<int> working(E);
  int best = working.items[last];
  int finalStep = 0;
  auto allowed = [&](int k) {
    if (type < kFirstType[k]) return false;
    if (explicitList) return enabledSteps.Get(k) != 0;
    return st.credit[q][k] >= 1 || st.countdown[q][k] == 0;
  };
  auto outcome = [&](int k, int value) {
    if (value > best) {
      best = value;
      working.items[last] = best;
      finalStep = k;
    } else if (!explicitList) {
      st.credit[q][k]--;
    }
  };
  if (allowed(1)) outcome(1, R3(working, L, 3));
  if (allowed(2)) outcome(2, R1(&working));
  if (allowed(3)) outcome(3, R4(working, L, 5));
  if (allowed(4)) outcome(4, R4(working, L, 3));
  if (allowed(5)) outcome(5, R3(working, L, 4));
  if (allowed(6)) outcome(6, R2(working, L, 3));
  if (allowed(7)) outcome(7, R5(working, L, 4));
  if (allowed(8)) outcome(8, R4(working, L, 4));
  if (allowed(9)) outcome(9, R5(working, L, 5));

  // Steps 10 and 11: raise the sink while the probe proves trials
  // impossible; with type 9 a trial the probe leaves open is tested once
  // more with MaxOfBounds on the windows it tightened.
  auto probing = [&](int k, int (CRCPSP::*probe)(TVector<int>&, TVector<int>&)) {
    const int before = working.items[last];
    for (;;) {
      TVector<int> e(working), l(L);
      const int answer = (this->*probe)(e, l);
      if (answer > 0) {
        working.items[last] = SaturateInt(static_cast<long long>(working.items[last]) + answer);
        continue;
      }
      if (answer < 0 && type >= 9) {
        const int v = e.items[last];
        if (MaxOfBounds(e, l) > v) {
          working.items[last] = v + 1;
          continue;
        }
        working.items[last] = std::max(working.items[last], v);
      }
      break;
    }
    if (working.items[last] > before) {
      best = working.items[last];
      finalStep = k;
    } else if (!explicitList) {
      st.credit[q][k]--;
    }
  };
  if (allowed(10)) probing(10, &CRCPSP::P2);
  if (allowed(11)) probing(11, &CRCPSP::P1);
  if (allowed(12)) {
    const int before = working.items[last];
    for (;;) {
      TVector<int> e(working), l(L);
      if (P3(e, l) <= 0) break;
      working.items[last]++;
    }
    if (working.items[last] > before) {
      best = working.items[last];
      finalStep = 12;
    } else if (!explicitList) {
      st.credit[q][12]--;
    }
  }

  // 4. Statistics.
  if (!explicitList) {
    for (int k = 0, lastStep = LastStep(type); k <= lastStep; k++) {
      if (st.credit[q][k] >= 1) continue;
      if (--st.countdown[q][k] < 0) {
        st.countdown[q][k] = st.period[q][k];
        st.period[q][k] = st.period[q][k] == 0 ? 1 : std::min(st.period[q][k] * 2, 1 << 20);
      }
    }
    int& uses = st.uses[q][finalStep];
    if (uses < 2147483647) uses++;
    const long long raised = static_cast<long long>(std::max(0, st.credit[q][finalStep])) + uses;
    st.credit[q][finalStep] = static_cast<int>(std::min<long long>(raised, st.creditCap));
  }

  // 5. A value above the upper bound means no completion can beat it.
  if (upperBound >= 0 && best > upperBound) best = upperBound;
  return best;
}

int CRCPSP::MaxOfBounds(const TVector<int>& E, const TVector<int>& L) {
  const int n = Activities();
  if (n < 1) return 0;
  THoldBoundData hold(*this);
  int best = E.Get(n + 1);
  best = std::max(best, R3(E, L, 3));
  best = std::max(best, R1(&E));
  best = std::max(best, R4(E, L, 5));
  best = std::max(best, R4(E, L, 3));
  best = std::max(best, R3(E, L, 4));
  best = std::max(best, R2(E, L, 3));
  best = std::max(best, R5(E, L, 5));
  return best;
}

int CRCPSP::RootBound(int type) {
  // What a schedule holding activity 0 at instant 0 with window update
  // gives (CSchedule::Place), without building its profiles: the windows
  // with activity 0 fixed, the cascade of the engine's own bound type as
  // that placement runs it (it seeds the statistics), then the one asked.
  const int n = Activities();
  if (n < 1 || earliestStarts.count < n + 2 || latestStarts.count < n + 2) return 0;
  TVector<int> E(earliestStarts), L(latestStarts), S;
  S.SetCount(n + 2);
  for (int i = 0; i < n + 2; i++) S.items[i] = -1;
  S.items[0] = 0;
  E.items[0] = 0;
  L.items[0] = 0;
  if (PropagateWindows(E, L, 0, -1, 0) == 0) LowerBoundCascade(static_cast<int>(Parameter(5)), E, L, S);
  return LowerBoundCascade(type, E, L, S);
}
