// Reads a Patterson file (load formats 1 and -1): activity count with both
// dummies and resource count, the availabilities, then one record per
// activity: duration, requests, successor count and successors.  The file
// may end early: what was read stands.
#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

bool CRCPSP::ReadPatterson(FILE* file) {
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file);
  int total = 0, resources = 0;
  if (!in.NextInt(total) || !in.NextInt(resources)) return false;
  // Every record takes at least a duration, a successor count and a
  // successor, or six bytes.
  long long n = static_cast<long long>(total) - 2;
  if (n < 0 || !Fits(n, resources, bytes, 6)) return false;
  SetActivities(static_cast<int>(n));
  SetResources(resources);
  ReadPattersonRecords(in, total, resources);
  LinkDummies();
  return true;
}

void CRCPSP::ReadPattersonRecords(TTokenStream& in, int total, int resources) {
  for (int r = 1; r <= resources; r++) {
    int v;
    if (!in.NextInt(v)) return;
    SetAvailability(r, v);
  }
  for (int j = 1; j <= total; j++) {
    int a = j - 1, v;
    if (!in.NextInt(v)) return;
    SetDuration(a, v);  // ignored for the two dummies
    for (int r = 1; r <= resources; r++) {
      if (!in.NextInt(v)) return;
      SetRequest(a, r, v);
    }
    // A count of 0 means no successor: the activity stays linked to the
    // sink (published files such as pat3.rcp have such records).
    int count;
    if (!in.NextInt(count)) return;
    for (int k = 0; k < count; k++) {
      if (!in.NextInt(v)) return;
      AppendArc(a, SaturateInt(static_cast<long long>(v) - 1));
    }
  }
}
