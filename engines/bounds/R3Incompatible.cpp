// R3, the bounds of incompatible pairs (LBip) and triplets (LBit).
//
// Variant 3: two activities that are linked by precedence or whose joint
// request exceeds some availability (the incompatible sets) never
// overlap, so a set of pairwise such activities (a clique, grown greedily
// from each activity, longest first) is a one-machine problem with heads
// and tails; its preemptive optimum, max over subsets of min head + total
// duration + min tail (Carlier 1982), bounds the makespan.  This is the
// node-packing idea of Mingozzi et al. (1998) with heads and tails.
//
// Variant 4 adds sets in which no three activities can run together
// (every triplet is incompatible, by precedence, a pair, or a joint
// request above some availability): at most two run at a time, a
// two-machine problem bounded as in R2.  It also stores the number of
// incompatible triplets that no pair explains ("#IT").
#include <algorithm>

#include "bounds/BoundCore.h"
#include "rcpsp/CRCPSP.h"

int CRCPSP::R3(const TVector<int>& E, const TVector<int>& L, int variant) {
  TBoundData& data = BoundData();
  if (data.n < 1) return 0;
  THeadsTails ht;
  MakeHeadsTails(data, E, L, ht);
  if (!data.pairsBuilt) return ht.sink;
  if (variant >= 4) {
    data.BuildTriplets();
    incompatibleTriplets = data.tripletCount;
  }
  const long long value = BoundWithTails(ht, [&](const std::vector<int>& tails) {
    long long best = 0;
    for (const std::vector<int>& clique : data.cliques)
      best = std::max(best, ParallelMachineBound(clique, 1, ht.head, tails, data.duration));
    if (variant >= 4)
      for (const std::vector<int>& set : data.tripletSets)
        best = std::max(best, ParallelMachineBound(set, 2, ht.head, tails, data.duration));
    return best;
  });
  return SaturateInt(value);
}
