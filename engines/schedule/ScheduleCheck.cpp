// CSchedule: the checked placement of the solution verification and the
// earliest placement of the bounding code.  Resource scans run from the
// activity's last instant backwards, so a conflict found is the latest
// one and PlaceEarliest can jump past it at once.
#include <cstdio>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

void CSchedule::CheckMessage(const char* text) {
  if (checkMessages != nullptr) *checkMessages += text;
}

int CSchedule::CheckAndPlace(int a, int t, bool checkOnly, bool firstInstantOnly) {
  char message[160];
  if (instance == nullptr) return -1;
  const int n = Activities();
  if (n < 1 || a < 0 || a > n + 1) return -1;

  if (t < instance->earliestStarts.Get(a) || t > instance->latestStarts.Get(a)) {
    CheckMessage("\nTime window error.");
    return -1;
  }

  const TVector<int>* before = instance->predecessors.Row(a);
  for (int q = before != nullptr ? before->count - 1 : -1; q >= 0; q--) {
    const int p = before->items[q];
    const int start = StartTime(p);
    if (start < 0) {
      std::snprintf(message, sizeof message, "\nPredecessor %d of activity %d has no start yet.", p + 1, a + 1);
      CheckMessage(message);
      return -1;
    }
    if (static_cast<long long>(t) < static_cast<long long>(start) + instance->Duration(p)) {
      std::snprintf(message, sizeof message, "\nPrecedence violation (%d to %d).", p + 1, a + 1);
      CheckMessage(message);
      return -1;
    }
  }

  const int D = firstInstantOnly ? 1 : instance->Duration(a);
  const int R = profile.count;
  for (int k = D - 1; k >= 0; k--) {
    const long long h = static_cast<long long>(t) + k;
    for (int r = R; r >= 1; r--) {
      const int needed = instance->Request(a, r);
      // Dummies and activities without a request never fail.
      if (needed <= 0) continue;
      const int available = h <= 2147483647LL ? FreeBefore(r, static_cast<int>(h)) : 0;
      if (available < needed) {
        std::snprintf(message, sizeof message,
                      "\nResource violation (number %d, at instant %lld, needed %d available %d for schedule activity "
                      "%d)",
                      r, h, needed, available, a + 1);
        CheckMessage(message);
        return -(k + 1);
      }
    }
  }

  if (!checkOnly) Place(a, t, true, -1, -1);
  return t;
}

int CSchedule::PlaceEarliest(int a, bool u) {
  if (instance == nullptr) return -1;
  const int n = Activities();
  if (n < 1 || a < 0 || a > n + 1) return -1;
  EnsureWindows();
  long long s = windowEarliest[a];
  const long long latest = windowLatest[a];
  if (latest < s || s < 0) return -1;
  const int D = instance->Duration(a);
  const int R = profile.count;
  for (int k = D - 1; k >= 0;) {
    bool conflict = false;
    for (int r = R; r >= 1 && !conflict; r--) {
      const int needed = instance->Request(a, r);
      if (needed <= 0) continue;
      const long long h = s + k;
      const int available = h <= 2147483647LL ? FreeBefore(r, static_cast<int>(h)) : 0;
      conflict = available < needed;
    }
    if (!conflict) {
      k--;
      continue;
    }
    s += k + 1;
    if (latest < s) return -1;
    k = D - 1;
  }
  Place(a, static_cast<int>(s), u, -1, -1);
  return static_cast<int>(s);
}
