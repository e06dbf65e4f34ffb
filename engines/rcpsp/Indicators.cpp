// Network and resource indicators of a prepared instance: order strength
// (with its triangular precedence matrix), the level-based network
// indicators, the average mode count and RF, RU, RS, RC per resource type.
// Where a formula would divide by zero the indicator takes the value of
// the nearest meaningful case (see each operation).
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "rcpsp/CRCPSP.h"

// --- the triangular precedence matrix ---------------------------------------

void TPrecedenceMatrix::Clear(int activities) {
  // The matrix keeps one bit for each pair i < j, without the diagonal: 7 activities need 7*6/2 =
  // 21 bits. A size of 0 gives 0 bits and still leaves the spare word.
  size = activities > 0 ? activities : 0;
  long long bits = static_cast<long long>(size) * (size - 1) / 2;
  // One spare word lets a 64-bit read start at any bit of the matrix.
  int count = static_cast<int>((bits + 63) / 64) + 1;
  words.SetCount(count);
  for (int w = 0; w < count; w++) words.items[w] = 0;
}

void TPrecedenceMatrix::Release() {
  size = 0;
  words.SetCount(0);
}

// The pair is unordered: (5, 2) reads the same bit as (2, 5). The diagonal and numbers outside 0
// .. size-1 have no bit and read as false.
bool TPrecedenceMatrix::Get(int i, int j) const {
  if (i > j) std::swap(i, j);
  if (i < 0 || i == j || j >= size) return false;
  long long b = Bit(i, j);
  return (words.items[b >> 6] >> (b & 63)) & 1u;
}

void TPrecedenceMatrix::Set(int i, int j) {
  if (i > j) std::swap(i, j);
  if (i < 0 || i == j || j >= size) return;
  long long b = Bit(i, j);
  words.items[b >> 6] |= std::uint64_t{1} << (b & 63);
}

// ORs columns first .. last of row s into row i, up to 64 bits at a time. Both rows must lie below
// first, so that every column is above the diagonal. It relies on the bits of one row being
// consecutive. A range that breaks these conditions changes nothing.
void TPrecedenceMatrix::OrRow(int i, int s, int first, int last) {
  if (i < 0 || s < 0 || i >= first || s >= first || last >= size || first > last) return;
  long long from = Bit(s, first), to = Bit(i, first), length = last - first + 1;
  std::uint64_t* w = words.items;
  while (length > 0) {
    int chunk = length >= 64 ? 64 : static_cast<int>(length);
    int shift = static_cast<int>(from & 63);
    std::uint64_t x = w[from >> 6] >> shift;
    // A chunk that starts inside a word takes its upper bits from the next word: at shift 60, 4
    // bits come from this word and the rest from the next. This reads the next word even for a
    // short chunk, which is where the spare word is needed. Shift 0 is excluded because shifting
    // by 64 is undefined.
    if (shift != 0) x |= w[(from >> 6) + 1] << (64 - shift);
    // Clears the bits past the end of the range, which would otherwise mark pairs outside row i's
    // columns.
    if (chunk < 64) x &= (std::uint64_t{1} << chunk) - 1;
    shift = static_cast<int>(to & 63);
    w[to >> 6] |= x << shift;
    // Writes the part that crosses into the next word: at shift 60 a chunk of 10 bits puts 4 here
    // and 6 there.
    if (shift != 0 && chunk > 64 - shift) w[(to >> 6) + 1] |= x >> (64 - shift);
    from += chunk;
    to += chunk;
    length -= chunk;
  }
}

// Counts whole words, which is right only while the unused bits at the end stay 0; Clear zeroes
// them, and Set and OrRow write only bits of pairs.
long long TPrecedenceMatrix::CountSet() const {
  long long total = 0;
  for (int w = 0; w < words.count; w++) total += BitCount(words.items[w]);
  return total;
}

// --- network indicators ------------------------------------------------------

double CRCPSP::OrderStrength() {
  const int n = Activities();
  precedenceMatrix.Clear(n > 0 ? n + 2 : 0);
  // Rows of higher activities are complete when i is reached, because every
  // arc goes from a lower to a higher number.
  for (int i = n; i >= 1; i--) {
    const TVector<int>* row = successors.Row(i);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      int s = row->items[q];
      // Leaves out the arcs to the dummy sink n+1 and any arc that does not go upwards, whose row
      // would not be complete yet.
      if (s <= i || s > n) continue;
      precedenceMatrix.Set(i, s);
      // Whatever follows s also follows i. For the chain 1-2-3, row 2 already holds 3 when i is 1,
      // so row 1 gets 2 and 3; the 3 pairs give 2*3/(3*2) = 1.
      if (s < n) precedenceMatrix.OrRow(i, s, s + 1, n);
    }
  }
  long long pairs = precedenceMatrix.CountSet();
  // Fewer than two activities have no pair to order: 0.
  double os = n >= 2 ? 2.0 * static_cast<double>(pairs) / (static_cast<double>(n) * (n - 1)) : 0.0;
  networkIndicators[0] = os;
  return os;
}

// The progressive level PL is one more than the highest level among the predecessors; the
// regressive level RL is the highest level an activity can take without pushing its successors
// above theirs. One pass each way suffices because arcs go from lower to higher numbers. Without
// activities the stored indicators stay as they were.
void CRCPSP::NetworkIndicators() {
  const int n = Activities();
  if (n < 1) return;
  const int last = n + 1;
  progressiveLevels.SetCount(n + 2);
  regressiveLevels.SetCount(n + 2);
  int* PL = progressiveLevels.items;
  int* RL = regressiveLevels.items;
  for (int i = 0; i <= last; i++) PL[i] = RL[i] = 0;
  int m = 1;
  for (int i = 1; i <= n; i++) {
    int level = 0;
    const TVector<int>* row = predecessors.Row(i);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      int p = row->items[q];
      if (p >= 0 && p < i && PL[p] > level) level = PL[p];
    }
    PL[i] = level + 1;
    if (PL[i] > m) m = PL[i];
  }
  PL[last] = m + 1;
  // The sink sits one level above the last, so an activity with only the sink as successor gets RL
  // = m.
  RL[last] = m + 1;
  for (int j = n; j >= 1; j--) {
    int level = m;
    const TVector<int>* row = successors.Row(j);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      int s = row->items[q];
      if (s > j && s <= last && RL[s] - 1 < level) level = RL[s] - 1;
    }
    RL[j] = level;
  }

  levelWidths.SetCount(m);
  for (int l = 0; l < m; l++) levelWidths.items[l] = 0;
  // No level from 1 to m is empty: an activity on level l > 1 has a predecessor on level l-1.
  for (int i = 1; i <= n; i++) levelWidths.items[PL[i] - 1]++;
  const int* w = levelWidths.items;
  const long long w1 = w[0];

  // 0 when all activities are on one level, 1 when they form a single chain.
  double i2 = n > 1 ? static_cast<double>(m - 1) / (n - 1) : 0.0;
  double i3 = 0.0;
  if (m != 1 && m != n) {
    double spread = 0;
    for (int l = 0; l < m; l++) spread += std::abs(w[l] - static_cast<double>(n) / m);
    // The divisor scales the largest possible spread to 1, reached when one level holds all the
    // surplus. With n = 4 and widths 3 and 1 the spread is 2, and 2*2/(2*2) = 1.
    i3 = m * spread / (static_cast<double>(n - m) * (2.0 * m - 2));
  }
  // D is the number of arcs possible between adjacent levels. At least n - w1 of them must exist,
  // since each activity above level 1 needs a predecessor on the level just below.
  long long D = 0;
  for (int l = 0; l + 1 < m; l++) D += static_cast<long long>(w[l]) * w[l + 1];

  arcLengthCounts.SetCount(0);
  long long arcs = 0;
  int longest = 0;
  for (int v = 1; v <= n; v++) {
    const TVector<int>* row = successors.Row(v);
    for (int q = 0, count = row != nullptr ? row->count : 0; q < count; q++) {
      int s = row->items[q];
      if (s < 1 || s > n) continue;
      int length = PL[s] - PL[v];
      if (length < 1) continue;
      int old = arcLengthCounts.count;
      if (length > old) {
        arcLengthCounts.SetCount(length);
        // Only the new entries are zeroed; the counts gathered so far must survive the growth.
        for (int l = old; l < length; l++) arcLengthCounts.items[l] = 0;
      }
      arcLengthCounts.items[length - 1]++;
      arcs++;
      if (length > longest) longest = length;
    }
  }
  const long long n1 = arcLengthCounts.Get(0);
  double cnc = static_cast<double>(arcs) / n;
  double i4 = 1.0;
  // Places n1 between its minimum n - w1 and its maximum D: widths 2 and 2 with 3 such arcs give
  // (3-2)/(4-2) = 0.5. When both bounds coincide the value stays 1.
  if (D != 0 && D != n - w1) i4 = static_cast<double>(n1 - n + w1) / static_cast<double>(D - n + w1);
  double i5 = 1.0;
  if (arcs != 0 && arcs != n - w1) {
    double sum = static_cast<double>(n1);
    // An arc counts less the longer it is: with m = 5, length 2 weighs 2/3 and length 4 weighs 0.
    // The test m > 2 keeps the divisor m - 2 positive.
    for (int l = 2; l <= longest && m > 2; l++)
      sum += static_cast<double>(arcLengthCounts.Get(l - 1)) * (m - 1 - l) / (m - 2);
    i5 = (sum - n + w1) / static_cast<double>(arcs - n + w1);
  }
  double i6 = 0.0;
  if (m != n && m != 1) {
    long long slack = 0;
    for (int i = 1; i <= n; i++) slack += RL[i] - PL[i];
    // At least one activity per level lies on a longest chain and has no slack, so at most n - m
    // activities can have up to m - 1 levels each.
    i6 = static_cast<double>(slack) / (static_cast<double>(n - m) * (m - 1));
  }
  networkIndicators[1] = cnc;
  networkIndicators[2] = i2;
  networkIndicators[3] = i3;
  networkIndicators[4] = i4;
  networkIndicators[5] = i5;
  networkIndicators[6] = i6;
}

double CRCPSP::AverageModes() {
  const int n = Activities();
  if (n < 1) return 0.0;
  long long modes = 0;
  for (int i = 1; i <= n; i++) modes += ModeCount(i);
  return static_cast<double>(modes) / n;
}

// --- resource indicators -----------------------------------------------------

void CRCPSP::ResourceRange(bool renewable, int& first, int& last) const {
  // Renewable resources are numbered first. A type without resources gives last = first - 1, so
  // loops over the range do nothing.
  if (renewable) {
    first = 1;
    last = RenewableResources();
  } else {
    first = RenewableResources() + 1;
    last = Resources();
  }
}

bool CRCPSP::RequestsResource(int j, int k) const {
  if (!multiMode) return Request(j, k) >= 1;
  for (int m = 1, modes = ModeCount(j); m <= modes; m++)
    if (ModeRequest(j, k, m) > 0) return true;
  return false;
}

double CRCPSP::ResourceFactor(bool renewable) {
  int first, last;
  ResourceRange(renewable, first, last);
  const int n = Activities();
  long long pairs = static_cast<long long>(n) * (last - first + 1), requesting = 0;
  // pairs is 0 both without activities and with an empty range, so this also guards the division
  // below.
  if (Resources() == 0 || pairs <= 0) return 0.0;
  for (int j = 1; j <= n; j++)
    for (int k = first; k <= last; k++) requesting += RequestsResource(j, k);
  return static_cast<double>(requesting) / static_cast<double>(pairs);
}

double CRCPSP::ResourceUse(bool renewable) {
  int first, last;
  ResourceRange(renewable, first, last);
  const int n = Activities();
  if (n < 1) return 0.0;
  long long requesting = 0;
  for (int j = 1; j <= n; j++)
    for (int k = first; k <= last; k++) requesting += RequestsResource(j, k);
  return static_cast<double>(requesting) / n;
}

double CRCPSP::ResourceConstrainedness(bool renewable) {
  int first, last;
  ResourceRange(renewable, first, last);
  const int n = Activities();
  double sum = 0;
  long long requesting = 0;
  for (int j = 1; j <= n; j++)
    for (int k = first; k <= last; k++) {
      if (!RequestsResource(j, k)) continue;
      requesting++;
      // A capacity below 1 counts as 1: the term stays finite and still
      // shows how far the request exceeds what is there.
      double capacity = Availability(k) >= 1 ? Availability(k) : 1;
      if (!multiMode) {
        sum += Request(j, k) / capacity;
      } else {
        double total = 0;
        int modes = ModeCount(j);
        for (int m = 1; m <= modes; m++) total += ModeRequest(j, k, m);
        // The mean covers all modes, including those that request nothing: modes of 4 and 0 units
        // at capacity 8 give 4/(8*2) = 0.25. modes is at least 1 here, because RequestsResource
        // found a requesting mode.
        sum += total / (capacity * modes);
      }
    }
  return requesting > 0 ? sum / static_cast<double>(requesting) : 0.0;
}

// Averages over the resources where capacity lies between a least and a most demand. In a
// multi-mode instance this changes the selected modes and leaves the last selection in place, so
// callers must not expect their own selection to survive.
double CRCPSP::ResourceStrength(bool renewable) {
  int first, last;
  ResourceRange(renewable, first, last);
  if (last < first) return 0.0;
  const int n = Activities();
  // Each activity selects its mode of largest (most) or smallest request
  // for k; among equal requests the highest-numbered mode.
  auto selectByRequest = [this, n](int k, bool most) {
    if (!multiMode) return;
    for (int j = 1; j <= n; j++) {
      int best = 0;
      for (int m = 1, modes = ModeCount(j); m <= modes; m++) {
        int v = ModeRequest(j, k, m);
        if (best == 0 || (most ? v >= ModeRequest(j, k, best) : v <= ModeRequest(j, k, best))) best = m;
      }
      if (best > 0) SelectMode(j, best);
    }
  };
  double terms = 0;
  TVector<int> earliest;
  std::vector<std::pair<int, long long>> changes;
  std::vector<long long> steps;
  for (int k = first; k <= last; k++) {
    selectByRequest(k, true);
    long long most = 0, least = 0;
    if (renewable) {
      // The modes (and so the earliest starts) change only in a
      // multi-mode instance.
      if (multiMode || k == first) ForwardPass(earliest);
      const long long horizon = earliest.items[n + 1];
      // The peak of the earliest-start profile over the instants
      // 0 .. horizon-1, from the instants where it changes: counted per
      // instant for short horizons, from sorted changes for long ones.  An
      // empty profile (every duration 0) has peak 0.
      const bool perInstant = horizon <= 4LL * (n + 2) + 4096;
      changes.clear();
      // One entry more than the horizon, because an activity may end exactly at it.
      if (perInstant) steps.assign(static_cast<std::size_t>(horizon) + 1, 0);
      for (int v = 1; v <= n; v++) {
        long long q = Request(v, k);
        long long from = std::max(0LL, static_cast<long long>(earliest.items[v]));
        long long to = std::min(horizon, static_cast<long long>(earliest.items[v]) + Duration(v));
        // Activities of duration 0 have from = to and add nothing to the profile.
        if (q == 0 || from >= to) continue;
        if (perInstant) {
          // Only the changes are stored: 2 units from 0 to 3 become +2 at 0 and -2 at 3, and the
          // running sum restores the load.
          steps[from] += q;
          steps[to] -= q;
        } else {
          changes.push_back({SaturateInt(from), q});
          changes.push_back({SaturateInt(to), -q});
        }
      }
      long long load = 0;
      if (perInstant) {
        for (long long t = 0; t < horizon; t++) {
          load += steps[t];
          if (load > most) most = load;
        }
      } else {
        std::sort(changes.begin(), changes.end());
        // All changes of one instant are added before the load is compared, so an activity ending
        // as another starts does not count twice.
        for (std::size_t c = 0; c < changes.size();) {
          int at = changes[c].first;
          while (c < changes.size() && changes[c].first == at) load += changes[c++].second;
          if (at < horizon && load > most) most = load;
        }
      }
      for (int j = 1; j <= n; j++) least = std::max(least, static_cast<long long>(Request(j, k)));
    } else {
      // The order matters: Request follows the selected modes, so most must be summed before the
      // modes of smallest request are selected.
      for (int j = 1; j <= n; j++) most += Request(j, k);
      selectByRequest(k, false);
      for (int j = 1; j <= n; j++) least += Request(j, k);
    }
    const long long capacity = Availability(k);
    // With least 5 and most 15, capacity 10 gives 0.5; a capacity below least gives a negative
    // term. Capacity that covers most, or equal bounds, counts as 1.
    if (most != least && capacity < most)
      terms += static_cast<double>(capacity - least) / static_cast<double>(most - least);
    else
      terms += 1.0;
  }
  return terms / (last - first + 1);
}
