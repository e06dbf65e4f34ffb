// SolveInstance: the shortest schedule of one loaded instance that a
// processor-time budget allows, with a lower bound proved in the same run.
//
// Methods, in order (kMethodText names them for results files):
//  1. the lower-bound cascade's root bound (type 9);
//  2. a genetic algorithm over activity lists and modes, decoded by the
//     serial scheme with forward-backward improvement (GeneticSearch.h),
//     for a share of the budget or until it meets the bound;
//  3. the clause-learning search of the budgeted bound (ClauseSolver.h)
//     within the horizon of the best schedule less one, alternating
//     between trials at the lower bound (each proof of "no schedule ends
//     by T" raises it, helped by window shaving as in the budgeted bound)
//     and trials just below the best schedule, searched around that
//     schedule first (solution-guided); each schedule found there lowers
//     the horizon for good and goes back to the genetic algorithm's
//     population, which runs again when the search stalls.
// The work ends when the lower bound meets the makespan (optimal) or the
// budget runs out.  Multi-mode instances are solved over their modes with
// the stocks of the non-renewable resources respected; modes that no
// schedule needs (over a capacity, beyond what the stocks allow, or
// dominated) are left out first, as in the budgeted bound.
//
// Contract:
//  - The instance is the one a verification loads (no simplification by
//    the solver): starts and modes are in its numbering, activities
//    0 .. N+1, modes 1 .. ModeCount (1 for single-mode).
//  - Every schedule handed out keeps every precedence, renewable capacity
//    and stock of the instance, checked by TBoundModel::Check (which
//    shares no code with the search); makespan = the sink's start.
//  - optimal only when lowerBound (a proof: root bound, window
//    propagation or the clause search) equals the makespan.
//  - An instance with a satisfiability part, or one the model does not
//    take, gets no schedule: solved false with reason.  A budget of 0
//    gives the genetic algorithm's initial population alone.
//  - Uses only the instance's own data and the calling thread's CPU clock:
//    instances on several threads may be solved at once.  The instance is
//    left as it was (its bound data and cascade statistics aside).
#ifndef ORVANEL_SOLVER_H
#define ORVANEL_SOLVER_H

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CRCPSP;

struct TSolveResult {
  bool solved = false;          // a schedule was found
  int makespan = -1;
  int lowerBound = 0;           // proved
  bool optimal = false;         // lowerBound == makespan
  std::int64_t foundMs = 0;     // CPU ms from the start when the schedule was found
  std::int64_t boundMs = 0;     // CPU ms when lowerBound was proved
  std::int64_t timeMs = 0;      // CPU ms spent in all
  std::vector<int> starts;      // per activity 0 .. N+1
  std::vector<int> modes;       // per activity 0 .. N+1, 1-based mode numbers
  std::string reason;           // why there is no schedule
  // What found the schedule: 0 the genetic algorithm, 1 the clause search,
  // 2 a chain of the activities (a model too long for the serial scheme).
  int method = 0;
  long long schedules = 0, conflicts = 0;
};

struct TSolveOptions {
  double seconds = 1;            // CPU seconds of the calling thread
  std::uint32_t seed = 1;
  // Set by another thread to end the run early (the best schedule found
  // so far is kept); null: none.
  const std::atomic<bool>* stop = nullptr;
};

// The methods, for a results file's reference.
extern const char* const kSolveMethodText;

TSolveResult SolveInstance(CRCPSP& instance, const TSolveOptions& options);

#endif
