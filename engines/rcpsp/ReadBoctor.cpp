// Reads a Boctor multi-mode file (load format 6): activity and resource
// counts, then per activity its predecessors and its modes (duration and
// requests), then the availabilities.  Activities are counted in full
// integers, so instances of any size within the reader limits load.
#include <climits>
#include <vector>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

bool CRCPSP::ReadBoctor(FILE* file) {
  THorizon horizon;
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file);
  TReadError error;
  int n = 0, resources = 0;
  if (!in.Integer(n, 1, INT_MAX, error, "the number of activities") ||
      !in.Integer(resources, 0, INT_MAX, error, "the number of resources"))
    return Refuse(error);
  // An activity takes at least a predecessor count, a mode count and a
  // duration: six bytes.
  if (!Fits(n, resources, bytes, 6, error, in.Line())) return Refuse(error);
  SetActivities(n);
  SetResources(resources);
  SetMultiMode(1);
  SetRenewableResources(resources);
  long long modeCells = 0;
  bool read = true;
  // The activity that last listed each one as predecessor (repeats are
  // refused).
  std::vector<int> listedBy(static_cast<std::size_t>(n) + 1, 0);
  for (int a = 1; a <= n && read; a++) {
    int count;
    read = in.Integer(count, 0, a - 1, error, "the number of predecessors of activity %d", a);
    for (int k = 1; k <= count && read; k++) {
      int q;
      read = in.Integer(q, 1, n, error, "predecessor %d of activity %d", k, a);
      if (read && q >= a)
        read = error.Say(in.Line(),
                         "arc %d -> %d does not run from a lower to a higher number (activities must be numbered "
                         "in precedence order)",
                         q, a);
      if (read && listedBy[q] == a) read = error.Say(in.Line(), "activity %d lists predecessor %d twice", a, q);
      if (read) {
        listedBy[q] = a;
        AppendArc(q, a);
      }
    }
    int modes = 0;
    read = read && in.Integer(modes, 1, kMaxModes, error, "the number of modes of activity %d", a);
    if (!read) break;
    modeCells += static_cast<long long>(modes) * resources;
    if (modeCells > kMaxRequestCells) {
      read = error.Say(in.Line(), "the modes ask for more than the %lld requests read", kMaxRequestCells);
      break;
    }
    SetModeCount(a, modes);
    for (int m = 1; m <= modes && read; m++) {
      int v;
      read = in.Integer(v, 0, INT_MAX, error, "the duration of activity %d in mode %d", a, m) &&
             horizon.Add(a, Activities(), v, in.Line(), error);
      if (read) SetModeDuration(a, m, v);
      for (int r = 1; r <= resources && read; r++) {
        read = in.Integer(v, 0, INT_MAX, error, "the request of activity %d in mode %d for resource %d", a, m, r);
        if (read) SetModeRequest(a, r, m, v);
      }
    }
  }
  LinkDummies();
  for (int r = 1; r <= resources && read; r++) {
    int v;
    read = in.Integer(v, 0, INT_MAX, error, "the availability of resource %d", r);
    if (read) SetAvailability(r, v);
  }
  if (read && in.More())
    read = error.Say(in.Line(), "unexpected %s after the availabilities of the %d resources",
                     Quoted(in.Text()).c_str(), resources);
  if (!read) return Refuse(error);
  SelectShortestModes();
  return true;
}
