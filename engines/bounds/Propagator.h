// TPropagator: tightens a pair of window lists (earliest and latest
// starts) of the relaxed instance of TBoundData by constraint
// propagation, and detects when no schedule fits them.  The probes and
// R5 use it under a trial makespan (the sink's latest start).
//
// Rules (each sound: it removes only starts that no schedule inside the
// windows can use):
//  - precedence: full forward and backward passes in index order;
//  - timetable: the compulsory part [L_i, E_i + d_i) of every activity
//    with L_i < E_i + d_i is booked on a resource profile; an overloaded
//    profile is a contradiction, and every activity is moved to the
//    earliest (latest) start at which it fits beside the others'
//    compulsory parts (Klein and Scholl 1999; Baptiste et al. 2001);
//  - pairs: two resource-incompatible activities, one of which cannot
//    precede the other, are put in the other order (immediate selection,
//    Brucker et al. 1998);
//  - energy: for intervals [t1, t2) from the window ends, the minimal work
//    that must fall inside (Baptiste, Le Pape and Nuijten 1999) must not
//    exceed the capacity times the length;
//  - shave: a start at the edge of a window is tried by propagating the
//    timetable and pair rules with the activity fixed there; a
//    contradiction removes it (shaving, Martin and Shmoys 1996; Demassey
//    et al. 2005).  The starts refuted at one edge are found by a
//    galloping search; a propagator tries at most
//    kShaveTrialsPerActivity * N such trials over its life.
//
// Contract: Run answers false only when a contradiction was proven;
// E and L then hold no meaningful windows.  Work per call is bounded:
// the rules run for at most kMaxRounds rounds.
#ifndef ORVANEL_PROPAGATOR_H
#define ORVANEL_PROPAGATOR_H

#include <vector>

#include "bounds/BoundData.h"
#include "bounds/CpuBudget.h"

class TPropagator {
 public:
  // kShaveEnergy: the shaving trials test energy too (costlier, stronger).
  enum : int { kTimetable = 1, kPairs = 2, kEnergy = 4, kShave = 8, kOnePass = 16, kShaveEnergy = 32 };
  static constexpr int kMaxRounds = 200;
  static constexpr int kShaveTrialsPerActivity = 2;
  // Above these sizes the energy rule skips a resource and shaving is not
  // tried (their work grows with the square of the activities).
  static constexpr int kMaxEnergyItems = 600;
  static constexpr int kMaxShaveActivities = 600;

  explicit TPropagator(const TBoundData& data) : data(data) {}

  // Windows of the activities 0 .. N+1; the sink's latest start is the
  // trial makespan.
  std::vector<int> E, L;
  // Shaving trials left (negative: not yet set from the instance size).
  long long shaveTrials = -1;
  // When set, shaving stops once this budget runs out (what it proved
  // until then stays; nothing unproved is taken as a contradiction).
  TCpuBudget* budget = nullptr;

  // Runs the rules chosen by flags to a fixpoint (kOnePass: the
  // precedence passes and one timetable pass only).
  bool Run(int flags);
  // Takes the windows, timetable and checks of other (same data).
  void StartFrom(const TPropagator& other);

 private:
  const TBoundData& data;
  // The timetable: resource k at k * span + t, built from the compulsory
  // parts of the windows builtE / builtL and moved only where those
  // changed (the dirty instants of each resource).  An activity is checked
  // again only when its ends differ from those at which it was last found
  // to fit (verifiedE / verifiedL, -1 none) or the profile under them
  // changed.
  std::vector<int> profile;
  int span = 0;
  std::vector<int> builtE, builtL;
  std::vector<int> verifiedE, verifiedL;
  std::vector<int> dirtyFrom, dirtyTo;

  bool Precedence();
  bool Timetable(bool& changed);
  bool BuildProfile();
  bool UpdateProfile();
  bool Pairs(bool& changed);
  bool Energy();
  bool Shave(int flags, bool& changed);
  // Whether activity j fits at start s beside the profile, its own
  // compulsory part [ownFrom, ownTo) taken out; conflict is the latest
  // (Fits) or earliest (FitsLate) instant where it does not.
  bool Fits(int j, long long s, int ownFrom, int ownTo, long long& conflict) const;
  bool FitsLate(int j, long long s, int ownFrom, int ownTo, long long& conflict) const;
  // True when j running at instant u (inside the profile) exceeds some
  // capacity; j's own part [ownFrom, ownTo) of the profile is not counted.
  bool Overloads(int j, long long u, int ownFrom, int ownTo) const;
};

#endif
