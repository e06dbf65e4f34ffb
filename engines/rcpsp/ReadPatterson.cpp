// Reads a Patterson file (load formats 1 and -1): activity count with both
// dummies and resource count, the availabilities, then one record per
// activity: duration, requests, successor count and successors.  Every
// record must be complete and nothing may follow the last one (inside a
// combined file, only its closing tag).
#include <climits>
#include <cstring>
#include <vector>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

bool CRCPSP::ReadPatterson(FILE* file) {
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file, false, startLine);
  TReadError error;
  int total = 0, resources = 0;
  if (!in.Integer(total, 3, INT_MAX, error, "the number of activities (both dummies included)") ||
      !in.Integer(resources, 0, INT_MAX, error, "the number of resources"))
    return Refuse(error);
  // Every record takes at least a duration, a successor count and a
  // successor, or six bytes.
  if (!Fits(static_cast<long long>(total) - 2, resources, bytes, 6, error, in.Line())) return Refuse(error);
  SetActivities(total - 2);
  SetResources(resources);
  bool read = ReadPattersonRecords(in, total, resources, error);
  LinkDummies();
  if (!read) return Refuse(error);
  if (in.More()) {
    // A combined file closes its project with a tag.
    if (Parameter(0) == -1 && std::strcmp(in.Text(), "</rcpsp>") == 0) return true;
    error.Say(in.Line(), "unexpected %s after the last of the %d activities the first line announces",
              Quoted(in.Text()).c_str(), total);
    return Refuse(error);
  }
  return true;
}

bool CRCPSP::ReadPattersonRecords(TTokenStream& in, int total, int resources, TReadError& error) {
  THorizon horizon;
  for (int r = 1; r <= resources; r++) {
    int v;
    if (!in.Integer(v, 0, INT_MAX, error, "the availability of resource %d", r)) return false;
    SetAvailability(r, v);
  }
  // The activity whose record last listed each one (repeats are refused).
  std::vector<int> listedBy(static_cast<std::size_t>(total) + 1, 0);
  for (int j = 1; j <= total; j++) {
    const int a = j - 1;
    int v;
    if (!in.Integer(v, 0, INT_MAX, error, "the duration of activity %d", j) ||
        !horizon.Add(a, total - 2, v, in.Line(), error))
      return false;
    SetDuration(a, v);  // ignored for the two dummies
    for (int r = 1; r <= resources; r++) {
      if (!in.Integer(v, 0, INT_MAX, error, "the request of activity %d for resource %d", j, r)) return false;
      SetRequest(a, r, v);
    }
    // A count of 0 means no successor: the activity stays linked to the
    // sink (published files such as pat3.rcp have such records).  The
    // successors are distinct higher numbers, so at most total - j.
    int count;
    if (!in.Integer(count, 0, total - j, error, "the successor count of activity %d", j)) return false;
    for (int k = 1; k <= count; k++) {
      if (!in.Integer(v, 1, total, error, "successor %d of activity %d", k, j)) return false;
      if (v <= j)
        return error.Say(in.Line(),
                         "arc %d -> %d does not run from a lower to a higher number (activities must be numbered "
                         "in precedence order)",
                         j, v);
      if (listedBy[v] == j) return error.Say(in.Line(), "activity %d lists successor %d twice", j, v);
      listedBy[v] = j;
      AppendArc(a, v - 1);
    }
  }
  return true;
}
