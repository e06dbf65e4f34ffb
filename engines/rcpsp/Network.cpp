// The transitive precedence relation and the parallel and incompatible
// sets.  The relation is built as one row of bits per activity (a row is
// the union of its direct successors and their finished rows, a word at a
// time), which gives the same ascending, repeat-free rows as merging the
// rows and sorting them, in far less time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rcpsp/CRCPSP.h"

namespace {
// size rows of size bits each.
class TBitRows {
 public:
  explicit TBitRows(int size) : size(size), words((size + 63) / 64), bits(static_cast<std::size_t>(size) * words, 0) {}
  std::uint64_t* Row(int i) { return bits.data() + static_cast<std::size_t>(i) * words; }
  const std::uint64_t* Row(int i) const { return bits.data() + static_cast<std::size_t>(i) * words; }
  void Set(int i, int j) { Row(i)[j >> 6] |= std::uint64_t{1} << (j & 63); }
  void Or(int into, int from) {
    std::uint64_t* a = Row(into);
    const std::uint64_t* b = Row(from);
    for (int w = 0; w < words; w++) a[w] |= b[w];
  }

  const int size;
  const int words;

 private:
  std::vector<std::uint64_t> bits;
};

// The set bits of words as ascending numbers into row, by way of scratch
// (as many entries as there are bits), so the row is sized exactly.
void Extract(const std::uint64_t* words, int count, std::vector<int>& scratch, TVector<int>& row) {
  int* out = scratch.data();
  for (int w = 0; w < count; w++)
    for (std::uint64_t x = words[w]; x != 0; x &= x - 1) *out++ = w * 64 + __builtin_ctzll(x);
  const int total = static_cast<int>(out - scratch.data());
  row.SetCount(total);
  if (total > 0) std::memcpy(row.items, scratch.data(), static_cast<std::size_t>(total) * sizeof(int));
}

// Rows reachable through the lists of links, taken in the given order of
// activities (descending for successors, ascending for predecessors).
void Close(const TSetOfSets<int>& links, TBitRows& rows, bool descending) {
  const int size = rows.size;
  for (int step = 0; step < size; step++) {
    int i = descending ? size - 1 - step : step;
    const TVector<int>* row = links.Row(i);
    for (int q = row != nullptr ? row->count - 1 : -1; q >= 0; q--) {
      int s = row->items[q];
      if (s < 0 || s >= size) continue;
      rows.Set(i, s);
      rows.Or(i, s);
    }
  }
}
}  // namespace

void CRCPSP::TransitiveClosure(TSetOfSets<int>* allSuccessors, TSetOfSets<int>* allPredecessors) {
  const int size = Activities() > 0 ? Activities() + 2 : 0;
  for (int pass = 0; pass < 2; pass++) {
    TSetOfSets<int>* sets = pass == 0 ? allSuccessors : allPredecessors;
    if (sets == nullptr) continue;
    TBitRows rows(size);
    Close(pass == 0 ? successors : predecessors, rows, pass == 0);
    ProvideRows(*sets, size);
    std::vector<int> scratch(static_cast<std::size_t>(rows.words) * 64);
    for (int i = 0; i < size; i++) Extract(rows.Row(i), rows.words, scratch, *sets->sets.items[i]);
  }
}

void CRCPSP::ComputeParallelSets(TSetOfSets<int>& parallel, TSetOfSets<int>* incompatible) {
  const int size = Activities() > 0 ? Activities() + 2 : 0;
  // Related activities: those reachable from j and those that reach j.
  // The second is the mirror of the first, built from the predecessor
  // rows, which mirror the successor rows.
  TBitRows related(size), reaching(size);
  Close(successors, related, true);
  Close(predecessors, reaching, false);
  for (int j = 0; j < size; j++) {
    std::uint64_t* r = related.Row(j);
    const std::uint64_t* p = reaching.Row(j);
    for (int w = 0; w < related.words; w++) r[w] |= p[w];
  }
  // Unrelated is what remains, without the activity itself.
  const int words = related.words;
  for (int j = 0; j < size; j++) {
    std::uint64_t* r = related.Row(j);
    for (int w = 0; w < words; w++) r[w] = ~r[w];
    if ((size & 63) != 0) r[words - 1] &= (std::uint64_t{1} << (size & 63)) - 1;
    r[j >> 6] &= ~(std::uint64_t{1} << (j & 63));
  }
  ProvideRows(parallel, size);
  std::vector<int> scratch(static_cast<std::size_t>(words) * 64);
  const int R = Resources();
  if (incompatible == nullptr || R == 0) {
    for (int i = 0; i < size; i++) Extract(related.Row(i), words, scratch, *parallel.sets.items[i]);
    if (incompatible != nullptr) ProvideRows(*incompatible, size);
    return;
  }

  // Per resource, the activities that can clash with anyone (their request
  // exceeds what the largest request leaves free), by descending request:
  // the partners k of j with Availability(l) < Request(j, l) +
  // Request(k, l) are a prefix of that list.  The dummies request 0.
  std::vector<int> demand(static_cast<std::size_t>(size) * R, 0);
  for (int a = 1; a < size - 1; a++)
    for (int l = 1; l <= R; l++) demand[static_cast<std::size_t>(a) * R + (l - 1)] = Request(a, l);
  std::vector<int> largest(R, 0), start(R + 1, 0), order;
  std::vector<std::uint64_t> keys;
  for (int l = 0; l < R; l++) {
    for (int a = 0; a < size; a++) largest[l] = std::max(largest[l], demand[static_cast<std::size_t>(a) * R + l]);
    const long long room = static_cast<long long>(Availability(l + 1)) - largest[l];
    keys.clear();
    for (int a = 0; a < size; a++) {
      int d = demand[static_cast<std::size_t>(a) * R + l];
      if (d <= room) continue;
      // One 64-bit key each: the request with its sign bit flipped and
      // complemented (so ascending keys are descending requests) above the
      // activity number.
      std::uint32_t value = ~(static_cast<std::uint32_t>(d) ^ 0x80000000u);
      keys.push_back((static_cast<std::uint64_t>(value) << 32) | static_cast<std::uint32_t>(a));
    }
    std::sort(keys.begin(), keys.end());
    for (std::uint64_t key : keys) order.push_back(static_cast<int>(key & 0xffffffffu));
    start[l + 1] = static_cast<int>(order.size());
  }
  ProvideRows(*incompatible, size);
  std::vector<std::uint64_t> clash(words), keep(words), moved(words);
  for (int j = 0; j < size; j++) {
    std::fill(clash.begin(), clash.end(), 0);
    const int* dj = demand.data() + static_cast<std::size_t>(j) * R;
    for (int l = 0; l < R; l++) {
      const long long room = static_cast<long long>(Availability(l + 1)) - dj[l];
      if (room >= largest[l]) continue;
      for (int q = start[l]; q < start[l + 1]; q++) {
        int k = order[q];
        if (demand[static_cast<std::size_t>(k) * R + l] <= room) break;
        clash[k >> 6] |= std::uint64_t{1} << (k & 63);
      }
    }
    const std::uint64_t* r = related.Row(j);
    for (int w = 0; w < words; w++) {
      keep[w] = r[w] & ~clash[w];
      moved[w] = r[w] & clash[w];
    }
    Extract(keep.data(), words, scratch, *parallel.sets.items[j]);
    Extract(moved.data(), words, scratch, *incompatible->sets.items[j]);
  }
}
