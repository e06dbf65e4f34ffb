// TVector<T>: the growable array of the engines and of the database.
//
// Contract:
//  - Indexing never fails: reading or writing position i >= 0 grows the
//    vector so that i exists (capacity 2*i+2 when i is beyond the capacity,
//    count i+1 when i is beyond the count).  Slots that come into existence
//    by growth are value-initialised (zero for scalars).
//  - Add grows to 2*count+2; SetCount, Append and operator= grow to exactly
//    the size asked for.  Shrinking never releases storage.
//  - First()/Last() of an empty vector answer a shared placeholder that
//    starts as zero (an empty vector for vectors of vectors).
//  - A vector of pointers never deletes what its elements point to.
//  - A negative position is outside the contract; it answers a scratch
//    slot, reset to T() on every such access, so a caller's fault cannot
//    write outside the storage.
//  - Sort, SortUnique, Intersect, Remove and SortIndex are meant for
//    TVector<int> (they compile for any type with < and ==).
//  - Resize(n, m, k) exists only for TVector<TSetOfSets<int>*>
//    (TSetOfSets.h).
//
// Counts and positions are 32-bit signed, as everywhere in the engines.
#ifndef ORVANEL_TVECTOR_H
#define ORVANEL_TVECTOR_H

#include <cstdint>
#include <new>
#include <utility>

// The engines' "long": a 32-bit signed integer on every platform.
typedef std::int32_t TLong;

template <class T>
class TVector;

// Moves an element into fresh storage during growth.  Inner vectors hand
// over their storage instead of being copied element by element; the
// content is the same as after an assignment.
template <class T>
inline void TransferElement(T& to, T& from) {
  to = from;
}
template <class X>
inline void TransferElement(TVector<X>& to, TVector<X>& from) {
  std::swap(to.items, from.items);
  std::swap(to.capacity, from.capacity);
  std::swap(to.count, from.count);
}

template <class T>
class TVector {
 public:
  T* items = nullptr;
  int capacity = 0;
  int count = 0;
  // Index vector of the indirect sort that is running (not owned).
  TVector<int>* sortIndex = nullptr;

  TVector() = default;
  TVector(const TVector& other) { *this = other; }
  virtual ~TVector() { delete[] items; }

  int Count() const { return count; }

  // Replaces the storage by exactly n slots, keeping the first count
  // elements.
  void SetCapacity(int n) {
    T* fresh = n > 0 ? new T[n]() : nullptr;
    int keep = count < n ? count : (n > 0 ? n : 0);
    for (int i = 0; i < keep; i++) TransferElement(fresh[i], items[i]);
    delete[] items;
    items = fresh;
    capacity = n > 0 ? n : 0;
    if (count > capacity) count = capacity;
  }

  T& operator[](int i) {
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(capacity)) {
      if (i < 0) return Scratch();
      SetCapacity(2 * i + 2);
    }
    if (i >= count) count = i + 1;
    return items[i];
  }

  // Read access that does not grow: the element or T() beyond the count.
  // For code that must not extend a vector it only inspects.
  T Get(int i) const { return i >= 0 && i < count ? items[i] : T(); }

  T Add(const T& x) {
    if (count >= capacity) {
      T copy = x;  // x may live inside the storage being replaced
      SetCapacity(2 * count + 2);
      items[count++] = copy;
      return copy;
    }
    items[count++] = x;
    return x;
  }

  void SetCount(int n) {
    if (n < 0) n = 0;
    if (n > capacity) SetCapacity(n);
    count = n;
  }

  T& First() { return count > 0 ? items[0] : Placeholder(); }
  T& Last() { return count > 0 ? items[count - 1] : Placeholder(); }

  TVector& operator=(const TVector& other) {
    if (this == &other) return *this;
    SetCount(other.count);
    for (int i = 0; i < other.count; i++) items[i] = other.items[i];
    return *this;
  }

  bool operator==(const TVector& other) const {
    if (count != other.count) return false;
    for (int i = 0; i < count; i++)
      if (!(items[i] == other.items[i])) return false;
    return true;
  }
  bool operator!=(const TVector& other) const { return !(*this == other); }

  void Append(const TVector& other) {
    int n = other.count;  // other may be *this
    int old = count;
    if (old + n > capacity) SetCapacity(old + n);
    for (int i = 0; i < n; i++) items[old + i] = other.items[i];
    count = old + n;
  }

  // --- integer operations -------------------------------------------------

  // Sorts positions first..last (inclusive) ascending: median-of-three
  // quicksort on ranges of more than 33 elements, then one insertion pass.
  void Sort(int first, int last) {
    if (first < 0) first = 0;
    if (last >= count) last = count - 1;
    if (last <= first) return;
    QuickPass(first, last);
    InsertionPass(first, last);
  }
  void Sort() { Sort(0, count - 1); }

  // Sorts and drops repeated values: the result is strictly ascending.
  void SortUnique() {
    if (count == 0) return;
    Sort();
    int kept = 1;
    for (int i = 1; i < count; i++)
      if (!(items[i] == items[kept - 1])) items[kept++] = items[i];
    count = kept;
  }

  // Both vectors ascending: keeps the elements of this vector matched by an
  // element of other, each element of other matching at most one.
  void Intersect(const TVector& other) {
    int i = 0, j = 0, kept = 0;
    while (i < count && j < other.count) {
      if (items[i] < other.items[j]) {
        i++;
      } else if (other.items[j] < items[i]) {
        j++;
      } else {
        items[kept++] = items[i++];
        j++;
      }
    }
    count = kept;
  }

  // Removes every element equal to x, keeping the order of the rest.
  int Remove(const T& x) {
    T value = x;  // x may be an element of this vector
    int kept = 0;
    for (int i = 0; i < count; i++)
      if (!(items[i] == value)) items[kept++] = items[i];
    count = kept;
    return count;
  }

  // With a null index the same as Sort().  Otherwise fills index with
  // 0..count-1 and orders it so that items[index[k]] ascend; this vector
  // is not reordered.  Order among equal keys is not defined.
  void SortIndex(TVector<int>* index) {
    if (index == nullptr) {
      Sort();
      return;
    }
    index->SetCount(count);
    for (int i = 0; i < count; i++) index->items[i] = i;
    sortIndex = index;
    IndexQuickSort(0, count - 1);
    sortIndex = nullptr;
  }

  // Only for TVector<TSetOfSets<int>*>; defined in TSetOfSets.h.
  void Resize(int n, int m, int k);

 private:
  // Stand-ins for what is not there, one per thread (engines run on
  // several threads at once) and emptied on every use: whatever a caller
  // wrote through one is gone at the next, so they carry no state.
  static T& Placeholder() {
    static thread_local T placeholder{};
    placeholder = T();
    return placeholder;
  }
  static T& Scratch() {
    static thread_local T scratch{};
    scratch = T();
    return scratch;
  }

  void Swap(int a, int b) {
    T t = items[a];
    items[a] = items[b];
    items[b] = t;
  }
  void Order(int a, int b) {
    if (items[b] < items[a]) Swap(a, b);
  }

  // Quicksort passes over ranges of more than 33 elements; smaller ranges
  // are left for the insertion pass.  The smaller side is sorted by
  // recursion and the larger by the loop, so the stack stays logarithmic.
  void QuickPass(int first, int last) {
    while (last - first > 32) {
      int middle = (first + last) >> 1;
      Swap(middle, last - 1);
      Order(first, last - 1);
      Order(first, last);
      Order(last - 1, last);
      T pivot = items[last - 1];
      int left = first, right = last - 1;
      for (;;) {
        while (items[++left] < pivot) {
        }
        while (right > first + 1 && pivot < items[--right]) {
        }
        if (left >= right) break;
        Swap(left, right);
      }
      Swap(left, last - 1);
      if (left - first < last - left) {
        QuickPass(first, left - 1);
        first = left + 1;
      } else {
        QuickPass(left + 1, last);
        last = left - 1;
      }
    }
  }

  void InsertionPass(int first, int last) {
    for (int k = last; k > first; k--) Order(k - 1, k);
    for (int k = first + 2; k <= last; k++) {
      T value = items[k];
      int j = k;
      while (value < items[j - 1]) {
        items[j] = items[j - 1];
        j--;
      }
      items[j] = value;
    }
  }

  bool IndexLess(int a, int b) const {
    return items[sortIndex->items[a]] < items[sortIndex->items[b]];
  }
  void IndexSwap(int a, int b) {
    int t = sortIndex->items[a];
    sortIndex->items[a] = sortIndex->items[b];
    sortIndex->items[b] = t;
  }
  void IndexOrder(int a, int b) {
    if (IndexLess(b, a)) IndexSwap(a, b);
  }

  void IndexQuickSort(int first, int last) {
    while (last - first > 2) {
      int middle = (first + last) >> 1;
      IndexSwap(middle, last - 1);
      IndexOrder(first, last - 1);
      IndexOrder(first, last);
      IndexOrder(last - 1, last);
      int left = first, right = last - 1;
      for (;;) {
        while (IndexLess(++left, last - 1)) {
        }
        while (right > first + 1 && IndexLess(last - 1, --right)) {
        }
        if (left >= right) break;
        IndexSwap(left, right);
      }
      IndexSwap(left, last - 1);
      if (left - first < last - left) {
        IndexQuickSort(first, left - 1);
        first = left + 1;
      } else {
        IndexQuickSort(left + 1, last);
        last = left - 1;
      }
    }
    if (last - first == 2) {
      IndexOrder(first, first + 1);
      IndexOrder(first, last);
      IndexOrder(first + 1, last);
    } else if (last - first == 1) {
      IndexOrder(first, last);
    }
  }
};

#endif
