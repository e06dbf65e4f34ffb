// TSetOfSetsSAT and TBitSet: the owning constraint list and the bit sets
// of the satisfiability engine.
#include <cstring>
#include <new>

#include "sat/TVANTIK.h"

// Owns heap-allocated constraint lists behind untyped slots, and bit sets stored in 32-bit words.
// A slot may be null: Use fills it on demand, while CopyFrom keeps it null in the copy. A bit set
// without words is the empty state that Release leaves and from which Create and Grow build.
TSetOfSetsSAT::~TSetOfSetsSAT() { DeleteAll(); }

void TSetOfSetsSAT::DeleteAll() {
  for (int i = 0; i < sets.count; i++) {
    // The cast gives delete the real type; through a void pointer the list's destructor would not
    // run.
    delete static_cast<TVector<TLong>*>(sets.items[i]);
    sets.items[i] = nullptr;
  }
  sets.SetCount(0);
}

TVector<TLong>* TSetOfSetsSAT::AddEmpty() {
  TVector<TLong>* list = new TVector<TLong>;
  sets.Add(list);
  return list;
}

void TSetOfSetsSAT::CopyFrom(const TSetOfSetsSAT& other) {
  if (this == &other) return;
  DeleteAll();
  sets.SetCount(other.sets.count);
  for (int i = 0; i < other.sets.count; i++) {
    const TVector<TLong>* list = other.Get(i);
    sets.items[i] = list != nullptr ? new TVector<TLong>(*list) : nullptr;
  }
}

TVector<TLong>& TSetOfSetsSAT::Use(int i) {
  // A reference to the slot, so that a list made here is stored in the set.
  void*& slot = sets[i];
  if (slot == nullptr) slot = new TVector<TLong>;
  return *static_cast<TVector<TLong>*>(slot);
}

TBitSet& TBitSet::operator=(const TBitSet& other) {
  if (this == &other) return *this;
  if (other.words == nullptr) {
    Release();
    return *this;
  }
  if (bits != other.bits || words == nullptr) {
    if (!Create(other.bits)) return *this;
  }
  std::memcpy(words, other.words, sizeof(std::uint32_t) * static_cast<size_t>(Words()));
  return *this;
}

bool TBitSet::Create(TLong n) {
  Release();
  if (n < 1) n = 1;
  // Rounds up: 32 bits take one word, 33 take two.
  int count = (n - 1) / 32 + 1;
  words = new (std::nothrow) std::uint32_t[count]();
  if (words == nullptr) return false;
  bits = n;
  return true;
}

bool TBitSet::Grow(TLong n) {
  if (words == nullptr) return Create(n);
  if (n <= bits) return true;
  int count = (n - 1) / 32 + 1;
  std::uint32_t* fresh = new (std::nothrow) std::uint32_t[count]();
  // The old words are still in place, so a failed growth loses nothing.
  if (fresh == nullptr) return false;
  std::memcpy(fresh, words, sizeof(std::uint32_t) * static_cast<size_t>(Words()));
  delete[] words;
  words = fresh;
  bits = n;
  return true;
}

void TBitSet::Release() {
  delete[] words;
  words = nullptr;
  bits = 0;
}
