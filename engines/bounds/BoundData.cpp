// TBoundData: the relaxed flat data of an instance for the lower-bound
// routines, and the pair, clique and triplet data derived from it.
#include "bounds/BoundData.h"

#include <algorithm>
#include <set>

#include "rcpsp/CRCPSP.h"

namespace {
// Appends the values of v to key, preceded by their count.
void AppendKey(std::vector<int>& key, const std::vector<int>& v) {
  // The count in front keeps neighbouring lists from running into each other: {1,2},{3} gives 2 1
  // 2 1 3, while {1},{2,3} gives 1 1 2 2 3.
  key.push_back(static_cast<int>(v.size()));
  key.insert(key.end(), v.begin(), v.end());
}

// Real activities with a positive duration, longest first (ties by
// number), the order in which the greedy set builders try them.
std::vector<int> LongestFirst(const TBoundData& data) {
  std::vector<int> order;
  for (int i = 1; i <= data.n; i++)
    if (data.duration[i] > 0) order.push_back(i);
  // The stable sort keeps the ascending numbers among equal durations, so the same data always
  // yields the same sets.
  std::stable_sort(order.begin(), order.end(),
                   [&data](int a, int b) { return data.duration[a] > data.duration[b]; });
  return order;
}
}  // namespace

void TBoundData::Refresh(CRCPSP& e) {
  n = e.Activities();
  // Without activities not even the dummies get entries: size is 0 and the loops over it do
  // nothing.
  const int size = n > 0 ? n + 2 : 0;
  const int last = n + 1;
  resources = e.RenewableResources();
  const bool sat = e.satEngine.Variables() > 0;
  duration.assign(size, 0);
  request.assign(static_cast<std::size_t>(size) * resources, 0);
  capacity.assign(resources, 0);
  probeable = !sat && n > 0;
  maxDuration = 0;
  for (int i = 1; i <= n; i++) {
    const bool realized = e.Realized(i);
    int d = e.Duration(i);
    if (e.multiMode) {
      const int modes = e.ModeCount(i);
      // The minimum starts from the instance's current duration, so d never exceeds it. With a
      // current duration of 4 and modes of 6, 3 and 5, d becomes 3, and the comparison below then
      // clears probeable.
      for (int m = 1; m <= modes; m++) d = std::min(d, e.ModeDuration(i, m));
    }
    if (!realized || d < 0) d = 0;
    duration[i] = d;
    if (e.Duration(i) != d) probeable = false;
    maxDuration = std::max(maxDuration, d);
    for (int k = 0; k < resources; k++) {
      int q = e.multiMode ? e.MinRequest(i, k + 1) : e.Request(i, k + 1);
      if (!realized || q < 0) q = 0;
      request[static_cast<std::size_t>(i) * resources + k] = q;
    }
  }
  for (int k = 0; k < resources; k++) capacity[k] = std::max(0, e.Availability(k + 1));
  // Compressed rows as for the arcs: zero requests are left out, and the extra entry at the end
  // closes the last row, so useStart[i + 1] can be read for every i.
  useStart.assign(size + 1, 0);
  useResource.clear();
  useRequest.clear();
  for (int i = 0; i < size; i++) {
    useStart[i] = static_cast<int>(useResource.size());
    for (int k = 0; k < resources; k++)
      if (Request(i, k) > 0) {
        useResource.push_back(k);
        useRequest.push_back(Request(i, k));
      }
  }
  useStart[size] = static_cast<int>(useResource.size());

  // Arcs in compressed rows; only arcs to higher numbers inside the
  // network, which every pass in index order relies on.
  succStart.assign(size + 1, 0);
  predStart.assign(size + 1, 0);
  succList.clear();
  predList.clear();
  for (int i = 0; i < size; i++) {
    succStart[i] = static_cast<int>(succList.size());
    const TVector<int>* row = e.successors.Row(i);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      const int s = row->items[q];
      if (s > i && s <= last) succList.push_back(s);
    }
  }
  succStart[size] = static_cast<int>(succList.size());
  for (int i = 0; i < size; i++) {
    predStart[i] = static_cast<int>(predList.size());
    const TVector<int>* row = e.predecessors.Row(i);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      const int p = row->items[q];
      // Predecessors come from the instance's own rows, not from succList, under the mirrored
      // filter: only lower numbers stay.
      if (p >= 0 && p < i) predList.push_back(p);
    }
  }
  predStart[size] = static_cast<int>(predList.size());

  tail.assign(size, 0);
  // Reverse order makes tail[s] final before any predecessor reads it. Successors with duration 3
  // and tail 4, and with duration 5 and tail 0, give max(7, 5) = 7.
  for (int i = size - 1; i >= 0; i--) {
    long long longest = 0;
    for (int q = succStart[i]; q < succStart[i + 1]; q++) {
      const int s = succList[q];
      longest = std::max(longest, static_cast<long long>(duration[s]) + tail[s]);
    }
    tail[i] = SaturateInt(longest);
  }

  // The key holds what the pair, clique and triplet builders read. Tails and use lists follow from
  // these values, and the predecessor rows are not used by the builders.
  std::vector<int> key;
  key.push_back(n);
  key.push_back(resources);
  AppendKey(key, duration);
  AppendKey(key, request);
  AppendKey(key, capacity);
  AppendKey(key, succStart);
  AppendKey(key, succList);
  // On a match all derived data stays, triplet sets built earlier included. The first call cannot
  // match, because builtFrom is empty and the key is not.
  if (key == builtFrom) return;
  builtFrom.swap(key);
  // Everything derived is cleared even if nothing is rebuilt below: the builders append to these
  // lists, and an instance over the limits would otherwise keep the sets of the previous one.
  pairsBuilt = false;
  tripletsBuilt = false;
  apart.clear();
  apartWords = 0;
  disjunctions.clear();
  cliques.clear();
  tripletSets.clear();
  tripletCount = -1;
  // Pair work grows with n * n * resources. At 1500 activities, 88 resources give 198,000,000 and
  // pass, while 89 give 200,250,000 and leave pairsBuilt false.
  const long long work = static_cast<long long>(n) * n * std::max(1, resources);
  if (n >= 1 && n <= kMaxPairActivities && work <= 200000000LL) BuildPairs();
}

void TBoundData::BuildPairs() {
  const int size = n + 2;
  apartWords = (size + 63) / 64;
  // Successor closure first, in reverse index order.
  std::vector<std::uint64_t> reach(static_cast<std::size_t>(size) * apartWords, 0);
  // Each successor has a higher number, so its row is already complete when it is merged into row
  // i.
  for (int i = size - 1; i >= 0; i--) {
    std::uint64_t* row = reach.data() + static_cast<std::size_t>(i) * apartWords;
    for (int q = succStart[i]; q < succStart[i + 1]; q++) {
      const int s = succList[q];
      row[s >> 6] |= std::uint64_t{1} << (s & 63);
      const std::uint64_t* other = reach.data() + static_cast<std::size_t>(s) * apartWords;
      for (int w = 0; w < apartWords; w++) row[w] |= other[w];
    }
  }
  apart.assign(static_cast<std::size_t>(size) * apartWords, 0);
  auto set = [this](int i, int j) {
    // Both directions are set, so Apart can be asked in either order. For j = 70 the bit is number
    // 6 of word 1.
    apart[static_cast<std::size_t>(i) * apartWords + (j >> 6)] |= std::uint64_t{1} << (j & 63);
    apart[static_cast<std::size_t>(j) * apartWords + (i >> 6)] |= std::uint64_t{1} << (i & 63);
  };
  for (int i = 1; i <= n; i++) {
    // Activities without duration get no apart bits, but the closure still runs through them, so a
    // path across one separates its two ends.
    if (duration[i] <= 0) continue;
    const std::uint64_t* row = reach.data() + static_cast<std::size_t>(i) * apartWords;
    for (int j = i + 1; j <= n; j++) {
      if (duration[j] <= 0) continue;
      // Precedence is tested first, which keeps ordered pairs out of disjunctions. Looking at j >
      // i is enough because arcs only run upwards.
      if ((row[j >> 6] >> (j & 63)) & 1u) {
        set(i, j);
        continue;
      }
      bool conflict = false;
      for (int k = 0; k < resources && !conflict; k++)
        conflict = static_cast<long long>(Request(i, k)) + Request(j, k) > capacity[k];
      if (conflict) {
        set(i, j);
        disjunctions.emplace_back(i, j);
      }
    }
  }
  pairsBuilt = true;
  // Above the clique limit pairsBuilt is true while cliques stays empty, so an empty list does not
  // mean that no activities conflict.
  if (n <= kMaxCliqueActivities) BuildCliques();
}

void TBoundData::BuildCliques() {
  const std::vector<int> order = LongestFirst(*this);
  std::set<std::vector<int>> seen;
  for (int seed : order) {
    // Each seed grows one set greedily: a candidate joins only if it is apart from every member so
    // far, so any two members exclude each other.
    std::vector<int> clique{seed};
    for (int c : order) {
      if (c == seed) continue;
      bool fits = true;
      for (int x : clique)
        if (!Apart(c, x)) {
          fits = false;
          break;
        }
      if (fits) clique.push_back(c);
    }
    if (clique.size() < 2) continue;
    // Different seeds can reach the same set in another order; sorting makes them equal for the
    // duplicate test.
    std::sort(clique.begin(), clique.end());
    if (seen.insert(clique).second) cliques.push_back(clique);
  }
}

bool TBoundData::ApartThree(int i, int j, int k) const {
  // One separated pair already rules out the three together. Apart reads the bit matrix, so the
  // pair data must exist.
  if (Apart(i, j) || Apart(i, k) || Apart(j, k)) return true;
  for (int r = 0; r < resources; r++)
    if (static_cast<long long>(Request(i, r)) + Request(j, r) + Request(k, r) > capacity[r]) return true;
  return false;
}

void TBoundData::BuildTriplets() {
  if (tripletsBuilt) return;
  // The flag is set before the limits are tested, so a refused instance is not tried again until
  // Refresh clears it; its tripletCount stays -1.
  tripletsBuilt = true;
  if (!pairsBuilt || n > kMaxTripletActivities) return;
  const std::vector<int> order = LongestFirst(*this);
  std::set<std::vector<int>> seen;
  for (int seed : order) {
    // With one member there is no pair to test, so the first other candidate always joins. From
    // the third on, a candidate must form an excluded triple with every pair of members: requests
    // 2, 2 and 2 on capacity 5 qualify, as 6 > 5.
    std::vector<int> members{seed};
    for (int c : order) {
      if (c == seed) continue;
      bool fits = true;
      for (std::size_t x = 0; x < members.size() && fits; x++)
        for (std::size_t y = x + 1; y < members.size() && fits; y++) fits = ApartThree(members[x], members[y], c);
      if (fits) members.push_back(c);
    }
    if (members.size() < 3) continue;
    std::sort(members.begin(), members.end());
    if (seen.insert(members).second) tripletSets.push_back(members);
  }
  // Triplets that no pair explains: pairwise able to run together, yet
  // jointly above some capacity.
  int count = 0;
  for (int i = 1; i <= n; i++)
    for (int j = i + 1; j <= n; j++) {
      if (Apart(i, j)) continue;
      for (int k = j + 1; k <= n; k++) {
        if (Apart(i, k) || Apart(j, k)) continue;
        for (int r = 0; r < resources; r++)
          if (static_cast<long long>(Request(i, r)) + Request(j, r) + Request(k, r) > capacity[r]) {
            count++;
            // One exceeded resource is enough; the break counts the triplet once even if several
            // are exceeded.
            break;
          }
      }
    }
  tripletCount = count;
}
