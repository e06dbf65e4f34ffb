// The transitive precedence relation and the parallel and incompatible
// sets.  The relation is built as one row of bits per activity (a row is
// the union of its direct successors and their finished rows, a word at a
// time), which gives the same ascending, repeat-free rows as merging the
// rows and sorting them, in far less time.
#include <cstdint>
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
  // The set bits of a row (complemented, without bit skip, when
  // complement is set) as ascending numbers into row.
  void Extract(int i, bool complement, int skip, TVector<int>& row) const {
    const std::uint64_t* r = Row(i);
    int count = 0;
    for (int w = 0; w < words; w++) count += __builtin_popcountll(Word(r, w, complement, skip));
    row.SetCount(count);
    int at = 0;
    for (int w = 0; w < words; w++)
      for (std::uint64_t x = Word(r, w, complement, skip); x != 0; x &= x - 1) row.items[at++] = w * 64 + __builtin_ctzll(x);
  }

  const int size;
  const int words;

 private:
  std::uint64_t Word(const std::uint64_t* r, int w, bool complement, int skip) const {
    std::uint64_t x = complement ? ~r[w] : r[w];
    if (w == words - 1 && (size & 63) != 0) x &= (std::uint64_t{1} << (size & 63)) - 1;
    if (skip >= 0 && (skip >> 6) == w) x &= ~(std::uint64_t{1} << (skip & 63));
    return x;
  }
  std::vector<std::uint64_t> bits;
};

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

void ToSets(const TBitRows& rows, TSetOfSets<int>& sets) {
  sets.Resize(0, 0);
  sets.Resize(rows.size, 0);
  for (int i = 0; i < rows.size; i++) rows.Extract(i, false, -1, sets[i]);
}
}  // namespace

void CRCPSP::TransitiveClosure(TSetOfSets<int>* allSuccessors, TSetOfSets<int>* allPredecessors) {
  const int size = Activities() > 0 ? Activities() + 2 : 0;
  if (allSuccessors != nullptr) {
    TBitRows rows(size);
    Close(successors, rows, true);
    ToSets(rows, *allSuccessors);
  }
  if (allPredecessors != nullptr) {
    TBitRows rows(size);
    Close(predecessors, rows, false);
    ToSets(rows, *allPredecessors);
  }
}

void CRCPSP::ComputeParallelSets(TSetOfSets<int>& parallel, TSetOfSets<int>* incompatible) {
  const int size = Activities() > 0 ? Activities() + 2 : 0;
  TBitRows related(size);
  Close(successors, related, true);
  // Symmetrise: k reachable from j makes j related to k as well.
  for (int j = 0; j < size; j++) {
    const std::uint64_t* r = related.Row(j);
    for (int w = 0; w < related.words; w++)
      for (std::uint64_t x = r[w]; x != 0; x &= x - 1) {
        int k = w * 64 + __builtin_ctzll(x);
        if (k > j) related.Set(k, j);
      }
  }
  parallel.Resize(0, 0);
  parallel.Resize(size, 0);
  for (int i = 0; i < size; i++) related.Extract(i, true, i, parallel[i]);
  if (incompatible == nullptr) return;

  incompatible->Resize(0, 0);
  incompatible->Resize(size, 0);
  const int R = Resources();
  if (R == 0) {
    for (int i = 0; i < size; i++) (*incompatible)[i];
    return;
  }
  // Requests in one block, the dummies' rows all 0.
  std::vector<int> demand(static_cast<std::size_t>(size) * R, 0);
  for (int a = 1; a < size - 1; a++)
    for (int l = 1; l <= R; l++) demand[static_cast<std::size_t>(a) * R + (l - 1)] = Request(a, l);
  std::vector<int> capacity(R);
  for (int l = 1; l <= R; l++) capacity[l - 1] = Availability(l);
  for (int j = 0; j < size; j++) {
    TVector<int>& row = parallel[j];
    TVector<int>& clash = (*incompatible)[j];
    const int* dj = demand.data() + static_cast<std::size_t>(j) * R;
    int kept = 0;
    for (int q = 0; q < row.count; q++) {
      int k = row.items[q];
      const int* dk = demand.data() + static_cast<std::size_t>(k) * R;
      bool conflict = false;
      for (int l = 0; l < R && !conflict; l++)
        conflict = capacity[l] < static_cast<long long>(dj[l]) + dk[l];
      if (conflict)
        clash.Add(k);
      else
        row.items[kept++] = k;
    }
    row.count = kept;
  }
}
