// CSchedule: construction, Clone, Clear, StartTime and the placed set.
#include "schedule/CSchedule.h"

#include <algorithm>

#include "rcpsp/CRCPSP.h"

// --- placed set ------------------------------------------------------------

TPlacedSet::TPlacedSet(int n) { Resize(n); }

TPlacedSet::~TPlacedSet() { delete[] words; }

// Also serves the constructor, as words starts out null and deleting null does nothing. Words() is
// at least 1, so a count of zero or less still allocates one word, and the trailing () zeroes it.
void TPlacedSet::Resize(int n) {
  delete[] words;
  bits = n > 0 ? n : 0;
  words = new std::uint32_t[Words()]();
}

bool TPlacedSet::Get(int i) const {
  if (i < 0 || i >= bits) return false;
  // Index 37 is found in word 37 >> 5 = 1 at bit 37 & 31 = 5.
  return (words[i >> 5] >> (i & 31)) & 1u;
}

void TPlacedSet::Set(int i) {
  if (i >= 0 && i < bits) words[i >> 5] |= 1u << (i & 31);
}

void TPlacedSet::Reset(int i) {
  if (i >= 0 && i < bits) words[i >> 5] &= ~(1u << (i & 31));
}

void TPlacedSet::ResetAll() {
  for (int w = 0, count = Words(); w < count; w++) words[w] = 0;
}

// --- schedule --------------------------------------------------------------

CSchedule::CSchedule(CRCPSP* owner, bool skipClear) : instance(owner) {
  placedSet = new TPlacedSet(Activities() + 2);
  if (!skipClear) Clear();
}

CSchedule::~CSchedule() {
  delete placedSet;
  for (int r = 0; r < profile.count; r++) delete profile.items[r];
}

int CSchedule::Activities() const { return instance != nullptr ? instance->Activities() : 0; }

// Clear is skipped because the copies replace what it would set up. Each profile list is
// duplicated, not shared: the destructor deletes the lists, so two schedules holding the same
// pointers would free them twice.
CSchedule* CSchedule::Clone() {
  CSchedule* copy = new CSchedule(instance, true);
  copy->starts = starts;
  copy->windowEarliest = windowEarliest;
  copy->windowLatest = windowLatest;
  copy->placedSet->Resize(placedSet->bits);
  for (int w = 0, count = placedSet->Words(); w < count; w++) copy->placedSet->words[w] = placedSet->words[w];
  copy->profile.SetCount(profile.count);
  for (int r = 0; r < profile.count; r++)
    copy->profile.items[r] = profile.items[r] != nullptr ? new TVector<int>(*profile.items[r]) : nullptr;
  copy->makespanBound = makespanBound;
  copy->placedCount = placedCount;
  copy->lastPlaced = lastPlaced;
  return copy;
}

void CSchedule::Clear() {
  const int n = Activities();
  const int size = instance != nullptr && n > 0 ? n + 2 : 0;
  starts.SetCount(size);
  for (int i = 0; i < size; i++) starts.items[i] = -1;
  // The instance may have changed since the set was made.
  if (placedSet->bits != size) placedSet->Resize(size);
  placedSet->ResetAll();
  placedCount = 0;
  lastPlaced = -1;

  const int R = instance != nullptr ? instance->Resources() : 0;
  // Lists beyond the new resource count are freed before SetCount drops their slots; afterwards
  // nothing would point to them.
  for (int r = R; r < profile.count; r++) {
    delete profile.items[r];
    profile.items[r] = nullptr;
  }
  profile.SetCount(R);
  int horizon = instance != nullptr && instance->totalDuration > 0 ? instance->totalDuration : 0;
  // Must follow SetCount(R), because ProfileLimit divides by profile.count. A shorter list loses
  // nothing: Free and Book treat later instants as fully available.
  if (horizon > ProfileLimit()) horizon = ProfileLimit();
  for (int r = 0; r < R; r++) {
    if (profile.items[r] == nullptr) profile.items[r] = new TVector<int>;
    TVector<int>& list = *profile.items[r];
    list.SetCount(horizon);
    const int free = instance->Availability(r + 1);
    for (int t = 0; t < horizon; t++) list.items[t] = free;
  }

  windowEarliest.SetCount(0);
  windowLatest.SetCount(0);
  makespanBound = instance != nullptr ? instance->lowerBound : 0;
}

int CSchedule::StartTime(int activity) {
  // The test against starts.count also covers a schedule without an instance, whose starts list is
  // empty.
  if (activity < 0 || activity > Activities() + 1 || activity >= starts.count) return -1;
  return starts.items[activity];
}

int CSchedule::ProfileLimit() const {
  // With 4 resources the limit is 2^26 / 4 = 2^24 instants; beyond 1024 resources the floor of
  // 2^16 takes over.
  const int R = profile.count > 0 ? profile.count : 1;
  return std::max(1 << 16, (1 << 26) / R);
}

int CSchedule::Free(int r, int h) const {
  if (r < 1 || r > profile.count || h < 0) return 0;
  const TVector<int>* list = profile.items[r - 1];
  if (list != nullptr && h < list->count) return list->items[h];
  return instance->Availability(r);
}

int CSchedule::FreeBefore(int r, int h) const {
  if (h < 0 || h >= instance->upperBound) return 0;
  return Free(r, h);
}

// Sign -1 takes the request out of the free capacity and +1 gives it back, so a removal needs the
// same activity and instant as its placement. Start 3 with duration 2 changes instants 3 and 4
// only. Dummies fall outside 1 .. n and book nothing.
void CSchedule::Book(int activity, int instant, int sign) {
  const int n = Activities();
  if (activity < 1 || activity > n || instant < 0) return;
  const int d = instance->Duration(activity);
  const int R = profile.count;
  for (int r = 1; r <= R; r++) {
    const int need = instance->Request(activity, r);
    if (need <= 0) continue;
    if (profile.items[r - 1] == nullptr) profile.items[r - 1] = new TVector<int>;
    TVector<int>& list = *profile.items[r - 1];
    // Added as long long so that a late instant plus the duration cannot overflow int before the
    // limit cuts it.
    const long long end = std::min<long long>(static_cast<long long>(instant) + d, ProfileLimit());
    if (end > list.count) {
      // Instants past the list have the full availability.
      const int old = list.count, free = instance->Availability(r);
      list.SetCount(static_cast<int>(end));
      for (int t = old; t < list.count; t++) list.items[t] = free;
    }
    // An instant at or past the limit leaves this loop without a pass, for placement and removal
    // alike, so the two still cancel out.
    for (long long t = instant; t < end && t < list.count; t++) list.items[t] += sign * need;
  }
}
