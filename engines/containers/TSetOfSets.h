// TSetOfSets<int>: an owning list of integer vectors (successor and
// predecessor rows, closures, parallel sets).
//
// Contract:
//  - Each row is null or a heap TVector<int> owned by the list; rows cut
//    off by Resize and all rows at destruction are deleted.
//  - operator[](i) grows the row list like any TVector (2*i+2) and creates
//    an empty row where row i is null, so a row asked for is never null.
//  - Resize(n, m): see below; Resize(0, 0) empties the list.
//  - TVector<TSetOfSets<int>*>::Resize(n, m, k) manages a list of owned
//    set lists the same way.
#ifndef ORVANEL_TSETOFSETS_H
#define ORVANEL_TSETOFSETS_H

#include "containers/TVector.h"

template <class T>
class TSetOfSets;

template <>
class TSetOfSets<int> {
 public:
  TVector<TVector<int>*> sets;

  TSetOfSets() { Resize(0, 0); }
  ~TSetOfSets() { Resize(0, 0); }
  TSetOfSets(const TSetOfSets&) = delete;

  // Deep copy: rows of other are copied into rows of this list.
  TSetOfSets& operator=(const TSetOfSets& other) {
    if (this == &other) return *this;
    Resize(other.sets.count, 0);
    for (int i = 0; i < other.sets.count; i++) {
      if (other.sets.items[i] == nullptr) {
        delete sets.items[i];
        sets.items[i] = nullptr;
      } else {
        (*this)[i] = *other.sets.items[i];
      }
    }
    return *this;
  }

  int Count() const { return sets.count; }

  // Rows from n on are deleted; new positions up to n-1 get a row with
  // capacity m when m > 0 (else null); when m > 0 every present row then
  // gets count m, keeping the values it had.  Negative n, m count as 0.
  void Resize(int n, int m) {
    if (n < 0) n = 0;
    if (m < 0) m = 0;
    for (int i = sets.count - 1; i >= n; i--) {
      delete sets.items[i];
      sets.items[i] = nullptr;
    }
    int old = sets.count;
    sets.SetCount(n);
    for (int i = old; i < n; i++) {
      if (m > 0) {
        TVector<int>* row = new TVector<int>;
        row->SetCapacity(m);
        sets.items[i] = row;
      } else {
        sets.items[i] = nullptr;
      }
    }
    if (m > 0)
      for (int i = 0; i < n; i++)
        if (sets.items[i] != nullptr) sets.items[i]->SetCount(m);
  }

  TVector<int>& operator[](int i) {
    TVector<int>*& row = sets[i];
    if (row == nullptr) row = new TVector<int>;
    return *row;
  }

  // Row i without creating it: null when absent or beyond the count.
  const TVector<int>* Row(int i) const { return i >= 0 && i < sets.count ? sets.items[i] : nullptr; }
  // Count of row i, 0 when absent.
  int RowCount(int i) const {
    const TVector<int>* row = Row(i);
    return row != nullptr ? row->count : 0;
  }
};

template <>
inline void TVector<TSetOfSets<int>*>::Resize(int n, int m, int k) {
  if (n < 0) n = 0;
  if (m < 0) m = 0;
  if (k < 0) k = 0;
  for (int i = count - 1; i >= n; i--) {
    delete items[i];  // its destructor runs Resize(0, 0)
    items[i] = nullptr;
  }
  int old = count;
  SetCount(n);
  for (int i = old; i < n; i++) {
    items[i] = new TSetOfSets<int>;
    items[i]->Resize(m, k);
  }
  if (m > 0)
    for (int i = 0; i < old && i < n; i++)
      if (items[i] != nullptr) items[i]->Resize(m, k);
}

#endif
