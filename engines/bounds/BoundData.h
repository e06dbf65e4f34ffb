// TBoundData: what the lower-bound routines read of an instance, in flat
// arrays, with the derived data that is costly to build (precedence
// closure, disjunctive pairs, cliques, triplet sets) kept between calls.
//
// The routines bound every possible instance behind the model, so the
// data is a relaxation of it:
//  - an activity takes its shortest duration and, per renewable resource,
//    its smallest request over its modes (a mode never takes less time or
//    less of a resource, so every real schedule is a schedule of the
//    relaxation);
//  - non-renewable resources are left out;
//  - in an instance with a satisfiability part, an activity that is not
//    surely carried out (Realized: its variable assigned true) counts
//    with duration 0 and no request;
//  - a negative availability counts as 0.
//
// Contract:
//  - Refresh(instance) rebuilds whatever changed since the last call; it
//    compares the flat data itself with what the derived data was built
//    from, so a changed instance is never bounded with stale data.
//  - Tails: tail[i] is the longest path from the end of i to the end of
//    the project, so any schedule has makespan >= S_i + d_i + tail[i].
//  - probeable is true when the instance's own Duration() equals the
//    relaxed duration of every activity and there is no satisfiability
//    part, so PropagateWindows on the instance tightens windows of the
//    relaxation soundly; the probes run only then.
//  - The pair data (closure, disjunctive pairs, cliques) is built only up
//    to kMaxPairActivities real activities, the triplet data up to
//    kMaxTripletActivities; larger instances skip the routines that need
//    them (their bound is then the sink's earliest start).
#ifndef ORVANEL_BOUNDDATA_H
#define ORVANEL_BOUNDDATA_H

#include <cstdint>
#include <vector>

class CRCPSP;

class TBoundData {
 public:
  static constexpr int kMaxPairActivities = 1500;
  static constexpr int kMaxTripletActivities = 300;
  static constexpr int kMaxCliqueActivities = 600;

  // --- flat data (rebuilt on every Refresh) --------------------------------
  int n = 0;                      // real activities; activities 0 .. n+1
  int resources = 0;              // renewable resources kept
  std::vector<int> duration;      // relaxed duration, n+2 entries
  std::vector<int> request;       // relaxed request of i for k at i*resources+k
  std::vector<int> capacity;      // per resource
  std::vector<int> succStart;     // successors of i: succList[succStart[i] ..
  std::vector<int> succList;      //   succStart[i+1]-1]
  std::vector<int> predStart;
  std::vector<int> predList;
  std::vector<int> tail;          // n+2 entries
  std::vector<int> useStart;      // resources i requests: useResource[useStart[i] ..
  std::vector<int> useResource;   //   useStart[i+1]-1] with the request in
  std::vector<int> useRequest;    //   useRequest at the same place
  int maxDuration = 0;
  bool probeable = false;

  // --- derived data (rebuilt when the flat data changed) -------------------
  bool pairsBuilt = false;                    // closure, pairs, cliques
  std::vector<std::uint64_t> apart;           // bit (i, j): i and j never overlap
  int apartWords = 0;
  std::vector<std::pair<int, int>> disjunctions;  // resource-incompatible pairs, no precedence
  std::vector<std::vector<int>> cliques;      // sets that run one at a time
  bool tripletsBuilt = false;
  std::vector<std::vector<int>> tripletSets;  // sets that run at most two at a time
  int tripletCount = -1;                      // pairwise compatible, jointly too large

  // Brings the data up to date with the instance.
  void Refresh(CRCPSP& instance);

  // Request of activity i for resource k (0-based).
  int Request(int i, int k) const { return request[static_cast<std::size_t>(i) * resources + k]; }
  // Whether i and j can never run at the same time (precedence-related
  // or jointly above some capacity); only with pairsBuilt.
  bool Apart(int i, int j) const {
    return (apart[static_cast<std::size_t>(i) * apartWords + (j >> 6)] >> (j & 63)) & 1u;
  }
  // Whether i, j and k can never all run at the same time.
  bool ApartThree(int i, int j, int k) const;
  // Builds the triplet sets and count (only up to kMaxTripletActivities).
  void BuildTriplets();

 private:
  std::vector<int> builtFrom;  // the flat data the derived data belongs to
  void BuildPairs();
  void BuildCliques();
};

#endif
