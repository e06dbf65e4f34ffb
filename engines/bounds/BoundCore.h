// Shared pieces of the lower-bound routines: heads and tails of one
// evaluation, the parallel-machine bound over heads and tails, the
// deadlines of a trial makespan, and the destructive search over trial
// makespans.
//
// Heads and tails.  Any completion of the schedule that lies inside the
// window lists E, L starts activity i at S_i >= E_i, and its makespan C
// satisfies C >= S_i + d_i + tail_i (precedence tails) and C <= H, the
// sink's latest start L[N+1].  The deadline tails
//   dtail_i = max(tail_i, H - L_i - d_i)
// satisfy S_i + d_i + dtail_i <= max(C, H).  A bound B computed from the
// heads and the deadline tails is therefore a bound on max(C, H): when
// B > H no completion lies inside the windows (and B bounds C); otherwise
// only the bound from the plain tails bounds C.  BoundWithTails applies
// exactly this rule.
#ifndef ORVANEL_BOUNDCORE_H
#define ORVANEL_BOUNDCORE_H

#include <climits>
#include <functional>
#include <vector>

#include "bounds/BoundData.h"
#include "containers/TVector.h"

// A time far beyond any window, for missing latest starts.
constexpr int kNoDeadline = INT_MAX / 4;

struct THeadsTails {
  std::vector<int> head;           // E_i (0 where E has no entry)
  std::vector<int> latest;         // L_i (kNoDeadline where L has none)
  std::vector<int> deadlineTail;   // max(tail_i, H - L_i - d_i)
  const std::vector<int>* tail = nullptr;  // the precedence tails
  bool deadlines = false;          // deadlineTail differs from tail somewhere
  long long horizon = kNoDeadline; // H = L[N+1]
  int sink = 0;                    // E[N+1]
};

// Fills ht from the window lists (read without growing them).
void MakeHeadsTails(const TBoundData& data, const TVector<int>& E, const TVector<int>& L, THeadsTails& ht);

// The larger of the sink's head and core(tails) under the rule above:
// core is first run on the deadline tails (when they differ) and its
// value kept when it exceeds H; otherwise core on the plain tails.
long long BoundWithTails(const THeadsTails& ht, const std::function<long long(const std::vector<int>&)>& core);

// Parallel-machine bound (Carlier 1987) of a set J of activities of which
// at most m run at any time, with heads, tails and durations:
//   C >= ceil((sum of the m smallest heads + sum of durations
//              + sum of the m smallest tails) / m)      for |J| >= m,
// maximised over the subsets {j in J: head_j >= a, tail_j >= c} for every
// head value a (tails swept downwards).  m = 1 gives the preemptive
// one-machine bound (Jackson's preemptive schedule).  0 when |J| < m.
long long ParallelMachineBound(const std::vector<int>& items, int m, const std::vector<int>& head,
                               const std::vector<int>& tail, const std::vector<int>& duration);

// Latest starts under a trial makespan T: LT[N+1] = min(L[N+1], T), then
// backwards LT_i = min(L_i, LT_s - d_i) over the successors s.  Answers
// false when some LT_i < head_i (no completion of makespan <= T).
bool TrialDeadlines(const TBoundData& data, const std::vector<int>& head, const std::vector<int>& latest, long long T,
                    std::vector<int>& LT);

// Destructive search: infeasible(T) answers true only when no completion
// of makespan <= T exists.  Starting at from, gallops upwards and bisects
// to the first trial not proven infeasible, and answers it (a valid lower
// bound: the trial below it was proven infeasible).  Trials above limit
// are not tried; when limit itself is proven infeasible, limit + 1 is
// answered.  from itself is answered when it is above limit or not
// proven infeasible.
long long RaiseWhileInfeasible(long long from, long long limit, const std::function<bool(long long)>& infeasible);

#endif
