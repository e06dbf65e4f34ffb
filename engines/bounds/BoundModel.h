// TBoundModel: the instance as the budgeted bound searches it, in flat
// arrays: activities 0 .. n+1 (0 the source, n+1 the sink, both without
// duration or request), each with its modes (duration, request per
// renewable resource, consumption per non-renewable resource), the
// capacities and stocks, and the precedence arcs.
//
// What it holds of an instance (Build):
//  - single-mode: one mode per activity, every resource renewable;
//  - multi-mode: the instance's modes and its non-renewable resources;
//  - an instance with a satisfiability part: an activity that is not
//    surely carried out (Realized) gets duration 0 and no request.  The
//    model is then a relaxation (exact = false): a schedule of it is no
//    schedule of the instance, but no schedule of the instance is shorter
//    than the model's optimum.
// Mode elimination (Kolisch and Drexl 1997; Sprecher, Hartmann and Drexl
// 1997): a mode asking more of a renewable resource than its capacity,
// or more of a non-renewable resource than the stock left when every
// other activity takes its most frugal mode, is dropped, to a fixpoint;
// so is a mode that another mode of the same activity dominates (no
// longer, no request or consumption larger), since any schedule using it
// stays a schedule with the other.  None of this changes the optimum.
//
// Contract:
//  - Build answers false (and the model must not be used) when the
//    instance holds what the search does not take: negative durations,
//    requests, consumptions or capacities, an activity left without a
//    mode (no feasible schedule), or sums beyond kMaxHorizon.
//  - Arcs run from lower to higher numbers; every real activity has a
//    path from 0 and to n+1.
//  - Check(starts, modes) answers the makespan of a schedule that keeps
//    every constraint of the model, -1 for any violation; it shares no
//    code with the search, so a schedule it accepts is a schedule.
#ifndef ORVANEL_BOUNDMODEL_H
#define ORVANEL_BOUNDMODEL_H

#include <vector>

class CRCPSP;

class TBoundModel {
 public:
  static constexpr long long kMaxHorizon = 1LL << 24;

  int n = 0;                      // real activities
  int renewable = 0;              // resources with a capacity per instant
  int nonrenewable = 0;           // resources with a stock for the project
  std::vector<int> capacity;      // per renewable resource
  std::vector<int> stock;         // per non-renewable resource
  // Modes of activity i: modeStart[i] .. modeStart[i+1]-1 (global mode
  // numbers); the arrays below are indexed by them.
  std::vector<int> modeStart;
  std::vector<int> duration;      // per mode
  std::vector<int> request;       // per mode: m * renewable + k
  std::vector<int> consumption;   // per mode: m * nonrenewable + k
  std::vector<int> modeNumber;    // per mode: its number in the instance (1-based)
  std::vector<std::vector<int>> successors;    // per activity, ascending
  std::vector<std::vector<int>> predecessors;  // per activity, ascending
  bool exact = true;              // false: a relaxation of the instance
  bool multiMode = false;
  long long horizon = 0;          // sum of the longest modes: no active schedule is longer

  bool Build(const CRCPSP& instance);

  int Modes(int i) const { return modeStart[i + 1] - modeStart[i]; }
  int Request(int m, int k) const { return request[static_cast<std::size_t>(m) * renewable + k]; }
  int Consumption(int m, int k) const { return consumption[static_cast<std::size_t>(m) * nonrenewable + k]; }
  // Shortest duration over the modes of i.
  int MinDuration(int i) const;

  // The makespan of the schedule (start and global mode per activity
  // 0 .. n+1), -1 when it breaks a constraint.
  long long Check(const std::vector<int>& starts, const std::vector<int>& modes) const;

 private:
  void EliminateModes();
  void DropModes(const std::vector<char>& drop);
};

#endif
