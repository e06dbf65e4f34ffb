// TCpuBudget: a limit on the processor time one bound computation may
// spend, measured on the calling thread's own CPU clock, so that several
// engines bounding on several threads each get their full budget.
//
// Contract:
//  - Start(seconds) marks now as the start; seconds <= 0 leaves no time
//    at all (Expired answers true at once).
//  - Expired() reads the clock (a system call); callers in tight loops use
//    Poll(), which reads it only every kPollStride calls.
//  - Once expired, a budget stays expired (until Start).
//  - ElapsedMs() is the CPU time since Start in milliseconds.
//  - StopWhen(flag): the budget also counts as run out once the flag is
//    set (another thread's request to stop; null: none).
#ifndef ORVANEL_CPUBUDGET_H
#define ORVANEL_CPUBUDGET_H

#include <atomic>
#include <cstdint>

class TCpuBudget {
 public:
  static constexpr int kPollStride = 32;

  void Start(double seconds);
  void StopWhen(const std::atomic<bool>* flag) { stop = flag; }
  bool Expired();
  bool Poll() {
    if (expired) return true;
    if (++polls < kPollStride) return false;
    polls = 0;
    return Expired();
  }
  std::int64_t ElapsedMs() const { return (NowNs() - startNs) / 1000000; }
  std::int64_t ElapsedNs() const { return NowNs() - startNs; }
  // The share of the budget left, 0 .. 1, and the seconds left.
  double Left() const;
  double SecondsLeft() const { return Left() * static_cast<double>(limitNs) / 1e9; }
  // CPU time of the calling thread in nanoseconds.
  static std::int64_t NowNs();

 private:
  std::int64_t startNs = 0;
  std::int64_t limitNs = 0;
  int polls = 0;
  bool expired = true;
  const std::atomic<bool>* stop = nullptr;
};

#endif
