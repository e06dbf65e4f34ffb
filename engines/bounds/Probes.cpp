// The probes P1 to P4: destructive improvement (Klein and Scholl 1999).
// A probe takes copies of the window lists and tries the trial makespan
// T = the sink's earliest start: the sink's latest start becomes T, the
// windows are tightened (PropagateWindows, then the rules of TPropagator
// on the relaxed instance), and a contradiction proves that no
// completion ends by T.  Answers:
//   k > 0  every trial T .. T+k-1 is impossible (a galloping search over
//          the trials above T finds k);
//   -1     no contradiction at T; the copies hold the tightened windows
//          (the cascade may test them with MaxOfBounds);
//   0      nothing tried (no activities, windows missing, or T above the
//          sink's latest start).
//
//   P1  precedence, timetable, incompatible pairs and energy;
//   P2  precedence, timetable and incompatible pairs;
//   P3  P1 with shaving, one trial only (answers 1 or -1);
//   P4  precedence only, then MaxOfBounds on the tightened windows.
#include <algorithm>

#include "bounds/BoundCore.h"
#include "bounds/Propagator.h"
#include "rcpsp/CRCPSP.h"

namespace {
// Copies the propagator's windows back into the probe's copies.
void Store(const TPropagator& p, TVector<int>& E, TVector<int>& L) {
  for (int i = 0; i < static_cast<int>(p.E.size()); i++) {
    E[i] = p.E[i];
    L[i] = p.L[i];
  }
}
}  // namespace

int CRCPSP::Probe(TVector<int>& E, TVector<int>& L, int flags, bool gallop, bool bounds) {
  TBoundData& data = BoundData();
  const int n = data.n;
  if (n < 1 || E.count < n + 2 || L.count < n + 2) return 0;
  const int last = n + 1;
  const long long T0 = E.items[last], limit = L.items[last];
  if (T0 > limit || T0 < 0) return 0;

  // The trial T on fresh copies; keep writes the tightened windows back.
  auto infeasible = [&](long long T, bool keep) {
    TVector<int> e(E), l(L);
    for (int i = 0; i < n + 2; i++) e.items[i] = std::max(0, e.items[i]);
    l.items[last] = static_cast<int>(T);
    // The instance's own propagation, when its durations are those of the
    // relaxation (they differ for modes or an optional activity).
    if (data.probeable && PropagateWindows(e, l, last, -1, 0) != 0) return true;
    TPropagator p(data);
    p.E.assign(e.items, e.items + n + 2);
    p.L.assign(l.items, l.items + n + 2);
    if (!p.Run(flags)) return true;
    Store(p, e, l);
    if (bounds && MaxOfBounds(e, l) > T) return true;
    if (keep) Store(p, E, L);
    return false;
  };
  if (!infeasible(T0, true)) return -1;
  if (!gallop) return 1;
  const long long first = RaiseWhileInfeasible(T0 + 1, limit, [&](long long T) { return infeasible(T, false); });
  return SaturateInt(first - T0);
}

int CRCPSP::P1(TVector<int>& E, TVector<int>& L) {
  return Probe(E, L, TPropagator::kTimetable | TPropagator::kPairs | TPropagator::kEnergy, true, false);
}

int CRCPSP::P2(TVector<int>& E, TVector<int>& L) {
  return Probe(E, L, TPropagator::kTimetable | TPropagator::kPairs, true, false);
}

int CRCPSP::P3(TVector<int>& E, TVector<int>& L) {
  return Probe(E, L, TPropagator::kTimetable | TPropagator::kPairs | TPropagator::kEnergy | TPropagator::kShave, false,
               false);
}

int CRCPSP::P4(TVector<int>& E, TVector<int>& L) { return Probe(E, L, 0, true, true); }
