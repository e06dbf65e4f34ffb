/*
 * Checks the exact behaviour of the engines' containers, down to capacities, and compares the
 * sorting and set operations with the standard library. Small vectors are built with one helper
 * and turned into standard vectors with another, so that whole contents compare in one
 * expectation. Much rests on indexing being a write: reading past the end lengthens a vector, and
 * indexing a set of sets creates the row. Hence the tests look at a row or slot without indexing
 * where it must stay absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "containers/TSetOfSets.h"
#include "containers/TVector.h"

namespace {
// Adds one by one, so spare capacity follows the growth rule: three values leave capacity 6, not
// 3.
TVector<int> Of(std::initializer_list<int> values) {
  TVector<int> v;
  for (int x : values) v.Add(x);
  return v;
}
// Reads the storage directly up to count, so spare slots stay out and the vector cannot grow.
std::vector<int> Items(const TVector<int>& v) { return std::vector<int>(v.items, v.items + v.count); }
}  // namespace

TEST(TVector, GrowthRules) {
  TVector<int> read;
  // Even a read extends the vector: position 5 gives count 6 and capacity 2*5+2 = 12.
  EXPECT_EQ(read[5], 0);
  EXPECT_EQ(read.capacity, 12);
  EXPECT_EQ(read.count, 6);

  TVector<int> added;
  added.Add(7);
  EXPECT_EQ(added.capacity, 2);
  added.Add(8);
  added.Add(9);  // count 2 >= capacity 2: 2*2+2
  EXPECT_EQ(added.capacity, 6);

  TVector<int> touched;
  touched[2] = 1;
  EXPECT_EQ(touched.capacity, 6);
  touched[0] = 4;  // within capacity: no growth
  EXPECT_EQ(touched.capacity, 6);
  EXPECT_EQ(touched.count, 3);

  TVector<int> exact;
  // SetCount allocates just what is asked for, and shrinking keeps the storage.
  exact.SetCount(3);
  EXPECT_EQ(exact.capacity, 3);
  exact.SetCount(1);
  EXPECT_EQ(exact.capacity, 3);
  EXPECT_EQ(exact.count, 1);

  TVector<int> appended = Of({1, 2});
  TVector<int> more = Of({3, 4, 5});
  appended.Append(more);
  EXPECT_EQ(Items(appended), (std::vector<int>{1, 2, 3, 4, 5}));
  // Append grows to the exact sum, 2+3, without the doubling of Add.
  EXPECT_EQ(appended.capacity, 5);
  // Source and target are one vector here, and its storage must grow from 5 to 10 while its own
  // items are being copied.
  appended.Append(appended);
  EXPECT_EQ(Items(appended), (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
}

TEST(TVector, PlaceholdersAndNegativePositions) {
  TVector<int> empty;
  EXPECT_EQ(empty.First(), 0);
  EXPECT_EQ(empty.Last(), 0);
  EXPECT_EQ(empty.count, 0);
  TVector<int> v = Of({4, 5});
  EXPECT_EQ(v.First(), 4);
  EXPECT_EQ(v.Last(), 5);
  // A negative position writes nowhere and reads zero afterwards.
  v[-3] = 99;
  EXPECT_EQ(v[-3], 0);
  EXPECT_EQ(Items(v), (std::vector<int>{4, 5}));

  // Nor does a write through the placeholder of an empty vector carry.
  empty.Last() = 7;
  EXPECT_EQ(empty.First(), 0);
  EXPECT_EQ(TVector<int>().Last(), 0);

  TVector<TVector<int>> nested;
  // The placeholder is itself a vector here, so it must come back empty on the next call, or the 3
  // would show up.
  nested.Last().Add(3);
  EXPECT_EQ(nested.Last().count, 0);
}

TEST(TVector, AssignmentAndEquality) {
  TVector<int> a = Of({1, 2, 3});
  TVector<int> b;
  b = a;
  EXPECT_TRUE(a == b);
  // The copy takes the count, 3, as its capacity, although the source has 6.
  EXPECT_EQ(b.capacity, 3);
  b[1] = 7;
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a[1], 2);
  // The cut-off 3 still lies within the capacity; equality must go by count and ignore it.
  b.SetCount(2);
  EXPECT_FALSE(Of({1, 7}) == Of({1, 7, 3}));
  EXPECT_TRUE(Of({1, 7}) == b);
}

TEST(TVector, NestedVectorsKeepRowsThroughGrowth) {
  TVector<TVector<int>> rows;
  rows[0].Add(1);
  rows[0].Add(2);
  rows[3].Add(9);  // grows the outer vector to 8 slots, rows copied
  EXPECT_EQ(rows.capacity, 8);
  EXPECT_EQ(rows.count, 4);
  EXPECT_EQ(Items(rows[0]), (std::vector<int>{1, 2}));
  EXPECT_EQ(rows[1].count, 0);
  EXPECT_EQ(Items(rows[3]), (std::vector<int>{9}));
  EXPECT_EQ(Items(rows.Last()), (std::vector<int>{9}));
}

TEST(TVector, IntegerOperationsOnTheDesignExamples) {
  TVector<int> u = Of({3, 1, 3, 2, 1});
  u.SortUnique();
  EXPECT_EQ(Items(u), (std::vector<int>{1, 2, 3}));

  TVector<int> a = Of({1, 2, 2, 5});
  a.Intersect(Of({2, 5, 7}));
  EXPECT_EQ(Items(a), (std::vector<int>{2, 5}));

  TVector<int> twice = Of({2, 2, 3});
  // Duplicates pair off one to one: two 2s against three leave two, while above two against one
  // left one.
  twice.Intersect(Of({2, 2, 2}));
  EXPECT_EQ(Items(twice), (std::vector<int>{2, 2}));

  TVector<int> r = Of({4, 1, 4, 2});
  EXPECT_EQ(r.Remove(4), 2);
  EXPECT_EQ(Items(r), (std::vector<int>{1, 2}));
  EXPECT_EQ(r.Remove(r[0]), 1);  // removing a value read from the vector itself
  EXPECT_EQ(Items(r), (std::vector<int>{2}));

  TVector<int> empty;
  empty.SortUnique();
  EXPECT_EQ(empty.count, 0);
  empty.Sort();

  TVector<int> part = Of({9, 8, 7, 6, 5});
  // Both bounds are positions and inclusive: 8, 7, 6 at 1 to 3 are sorted, 9 and 5 stay.
  part.Sort(1, 3);
  EXPECT_EQ(Items(part), (std::vector<int>{9, 6, 7, 8, 5}));
}

// Sort, SortUnique, Intersect and SortIndex against the standard library on
// random vectors of sizes around the 33-element insertion threshold and
// above it, with few and many distinct values.
TEST(TVector, RandomAgainstStandardLibrary) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 3000; trial++) {
    // The first 2000 trials have 0 to 79 items, so empty vectors occur too; the rest go up to
    // 2999.
    int n = trial < 2000 ? static_cast<int>(random() % 80) : static_cast<int>(random() % 3000);
    // Range 3 gives only -1, 0 and 1, hence many duplicates; 1000000 gives mostly distinct values.
    int range = (trial % 3 == 0) ? 3 : (trial % 3 == 1) ? 50 : 1000000;
    std::vector<int> values(n);
    for (int& x : values) x = static_cast<int>(random() % range) - range / 2;
    if (trial % 7 == 0) std::sort(values.begin(), values.end());
    // Descending input; a trial divisible by both 7 and 11 ends up descending, as this sort runs
    // last.
    if (trial % 11 == 0) std::sort(values.rbegin(), values.rend());

    TVector<int> v;
    for (int x : values) v.Add(x);
    // Copied before the sort, so that SortIndex gets the unsorted keys.
    TVector<int> keys = v;
    v.Sort();
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(Items(v), sorted) << "trial " << trial;

    TVector<int> index;
    keys.SortIndex(&index);
    ASSERT_EQ(index.count, n);
    std::vector<int> seen(Items(index));
    std::sort(seen.begin(), seen.end());
    // The index must be a permutation of 0 to n-1. This comes before the keys are read through it,
    // since a position past the end would lengthen them.
    for (int k = 0; k < n; k++) ASSERT_EQ(seen[k], k);
    // Only the order of the keys is checked; equal keys may come in either order.
    for (int k = 1; k < n; k++) ASSERT_LE(keys[index[k - 1]], keys[index[k]]) << "trial " << trial;
    EXPECT_EQ(Items(keys), values);  // the keys stay in place

    TVector<int> unique;
    for (int x : values) unique.Add(x);
    unique.SortUnique();
    std::vector<int> expected = sorted;
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    ASSERT_EQ(Items(unique), expected);

    std::vector<int> other(random() % 60);
    for (int& x : other) x = static_cast<int>(random() % range) - range / 2;
    // Both inputs must be ascending for set_intersection, which also keeps duplicates as often as
    // the smaller count; v was sorted above.
    std::sort(other.begin(), other.end());
    TVector<int> b;
    for (int x : other) b.Add(x);
    TVector<int> both = v;
    both.Intersect(b);
    std::vector<int> common;
    std::set_intersection(sorted.begin(), sorted.end(), other.begin(), other.end(), std::back_inserter(common));
    ASSERT_EQ(Items(both), common);
  }
}

TEST(TSetOfSets, ResizeAndRows) {
  TSetOfSets<int> sets;
  sets.Resize(3, 0);
  EXPECT_EQ(sets.Count(), 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(sets.Row(i), nullptr);
  // Resizing to empty rows allocates none; indexing creates row 1, so the null checks have to come
  // first.
  EXPECT_EQ(sets[1].count, 0);
  EXPECT_NE(sets.Row(1), nullptr);

  TSetOfSets<int> five;
  five.Resize(5, 0);
  for (int i = 0; i < 5; i++) five[i].Add(10 * i);
  five.Resize(2, 4);
  EXPECT_EQ(five.Count(), 2);
  EXPECT_EQ(five[0].count, 4);
  EXPECT_EQ(five[1].count, 4);
  EXPECT_EQ(five[1][0], 10);  // rows keep their old values
  // Read from the raw storage, because indexing would create the row again.
  EXPECT_EQ(five.sets.items[2], nullptr);

  TSetOfSets<int> fresh;
  fresh.Resize(2, 3);
  EXPECT_EQ(fresh[0].capacity, 3);
  EXPECT_EQ(fresh[1].count, 3);

  TSetOfSets<int> grown;
  grown[4].Add(1);
  EXPECT_EQ(grown.Count(), 5);
  // The outer vector follows the same rule: 2*4+2 = 10.
  EXPECT_EQ(grown.sets.capacity, 10);
  grown.Resize(0, 0);
  EXPECT_EQ(grown.Count(), 0);
  // Asking for the count of a row past the end gives 0.
  EXPECT_EQ(grown.RowCount(4), 0);

  TSetOfSets<int> copy;
  copy = five;
  // The copy is deep: its first item stays 10*0 = 0.
  five[0][0] = 42;
  EXPECT_EQ(copy[0][0], 0);
  EXPECT_EQ(copy[1].count, 4);
}

TEST(TSetOfSets, ListOfSetListsResize) {
  TVector<TSetOfSets<int>*> lists;
  // The sizes run from the outside in: 3 lists of 2 sets with 1 item each.
  lists.Resize(3, 2, 1);
  ASSERT_EQ(lists.count, 3);
  EXPECT_EQ(lists[2]->Count(), 2);
  EXPECT_EQ((*lists[2])[1].count, 1);
  (*lists[0])[0].Add(5);
  lists.Resize(1, 4, 2);  // cuts two lists, resizes the kept one
  ASSERT_EQ(lists.count, 1);
  EXPECT_EQ(lists[0]->Count(), 4);
  // The set held 2 items after the Add and is set to 2 again.
  EXPECT_EQ((*lists[0])[0].count, 2);
  // Negative sizes empty the vector just as zero would.
  lists.Resize(-1, -1, -1);
  EXPECT_EQ(lists.count, 0);
}
