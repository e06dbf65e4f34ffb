// Reads a Boctor multi-mode file (load format 6): activity and resource
// counts, then per activity its predecessors and its modes (duration and
// requests), then the availabilities.  Activities are counted in full
// integers, so instances of any size within the reader limits load.
#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

bool CRCPSP::ReadBoctor(FILE* file) {
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file);
  int n = 0, resources = 0;
  if (!in.NextInt(n) || !in.NextInt(resources)) return false;
  // An activity takes at least a predecessor count, a mode count and a
  // duration: six bytes.
  if (!Fits(n, resources, bytes, 6)) return false;
  SetActivities(n);
  SetResources(resources);
  SetMultiMode(1);
  SetRenewableResources(resources);
  for (int r = 1; r <= resources; r++) SetAvailability(r, -1);
  long long modeCells = 0;
  for (int a = 1; a <= n; a++) {
    int count;
    if (!in.NextInt(count)) return false;
    for (int found = 0; found < count;) {
      int q;
      if (!in.NextInt(q)) return false;
      if (q >= 1 && q < a) {
        AppendArc(q, a);
        found++;
      }
    }
    int modes;
    if (!in.NextInt(modes)) return false;
    if (modes > kMaxModes) return false;
    modeCells += static_cast<long long>(modes > 0 ? modes : 0) * resources;
    if (modeCells > kMaxRequestCells) return false;
    SetModeCount(a, modes);
    for (int m = 1; m <= modes; m++) {
      int v;
      if (!in.NextInt(v)) return false;
      SetModeDuration(a, m, v);
      for (int r = 1; r <= resources; r++) {
        if (!in.NextInt(v)) return false;
        SetModeRequest(a, r, m, v);
      }
    }
  }
  LinkDummies();
  // Each availability fills the first resource still unread (-1).
  int filled = 0;
  for (int k = 0; k < resources; k++) {
    int v;
    if (!in.NextInt(v)) return false;
    SetAvailability(filled + 1, v);
    if (v != -1) filled++;
  }
  if (resources > 0 && Availability(resources) == -1) return false;
  SelectShortestModes();
  return true;
}
