// Why a well-formed instance has no feasible schedule: an activity that
// fits in none of its modes, or non-renewable requests that no choice of
// modes meets.  Such files load (they are what their authors wrote); the
// command line warns and the verification names the reason.
#include <cstdio>
#include <string>

#include "rcpsp/CRCPSP.h"

void CRCPSP::Infeasibilities(TVector<TInfeasibility>& reasons) const {
  reasons.SetCount(0);
  const int n = Activities(), R = Resources(), renewable = RenewableResources();
  for (int a = 1; a <= n; a++) {
    const int modes = ModeCount(a);
    if (modes < 1) continue;
    // A resource that every mode overloads explains it alone.
    bool explained = false;
    for (int r = 1; r <= renewable; r++) {
      long long least = -1;
      for (int m = 1; m <= modes; m++) {
        const long long need = ModeRequest(a, r, m);
        if (least < 0 || need < least) least = need;
      }
      if (least > Availability(r)) {
        TInfeasibility reason;
        reason.activity = a;
        reason.resource = r;
        reason.need = least;
        reason.availability = Availability(r);
        reasons.Add(reason);
        explained = true;
      }
    }
    if (explained || modes < 2) continue;
    // Otherwise each mode may still overload some resource of its own.
    TVector<TInfeasibility> perMode;
    for (int m = 1; m <= modes; m++) {
      int over = 0;
      for (int r = 1; r <= renewable && over == 0; r++)
        if (ModeRequest(a, r, m) > Availability(r)) over = r;
      if (over == 0) break;
      TInfeasibility reason;
      reason.activity = a;
      reason.mode = m;
      reason.resource = over;
      reason.need = ModeRequest(a, over, m);
      reason.availability = Availability(over);
      perMode.Add(reason);
    }
    if (perMode.count == modes)
      for (int k = 0; k < perMode.count; k++) reasons.Add(perMode.items[k]);
  }
  if (!multiMode) return;
  for (int r = renewable + 1; r <= R; r++) {
    long long total = 0;
    for (int a = 1; a <= n; a++) {
      long long least = -1;
      for (int m = 1; m <= ModeCount(a); m++) {
        const long long need = ModeRequest(a, r, m);
        if (least < 0 || need < least) least = need;
      }
      if (least > 0) total += least;
    }
    if (total > Availability(r)) {
      TInfeasibility reason;
      reason.resource = r;
      reason.need = total;
      reason.availability = Availability(r);
      reasons.Add(reason);
    }
  }
}

std::string CRCPSP::InfeasibilityText(const TInfeasibility& reason, int offset) const {
  char text[256];
  if (reason.activity == 0)
    std::snprintf(text, sizeof text,
                  "the modes of least request need %lld units of non-renewable resource %d in total, above its "
                  "availability of %d",
                  reason.need, reason.resource, reason.availability);
  else if (reason.mode > 0)
    std::snprintf(text, sizeof text,
                  "activity %d fits in none of its modes: mode %d requests %lld units of renewable resource %d, above "
                  "its availability of %d",
                  reason.activity + offset, reason.mode, reason.need, reason.resource, reason.availability);
  else
    std::snprintf(text, sizeof text, "activity %d requests %lld units of renewable resource %d%s, above its availability of %d",
                  reason.activity + offset, reason.need, reason.resource, ModeCount(reason.activity) > 1 ? " in every mode" : "",
                  reason.availability);
  return text;
}
