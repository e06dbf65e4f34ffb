// TCpuBudget: processor time of the calling thread (see CpuBudget.h).
#include "bounds/CpuBudget.h"

#include <ctime>

std::int64_t TCpuBudget::NowNs() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
    // No thread clock: the process clock is the next best measure.
    return static_cast<std::int64_t>(std::clock()) * (1000000000LL / CLOCKS_PER_SEC);
  }
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void TCpuBudget::Start(double seconds) {
  startNs = NowNs();
  polls = 0;
  // Budgets beyond a year are taken as a year (no overflow).
  if (!(seconds > 0)) seconds = 0;
  if (seconds > 3.2e7) seconds = 3.2e7;
  limitNs = static_cast<std::int64_t>(seconds * 1e9);
  expired = limitNs <= 0;
}

bool TCpuBudget::Expired() {
  if (!expired && (NowNs() - startNs >= limitNs || (stop != nullptr && stop->load(std::memory_order_relaxed))))
    expired = true;
  return expired;
}

double TCpuBudget::Left() const {
  if (expired || limitNs <= 0) return 0;
  const double left = 1.0 - static_cast<double>(NowNs() - startNs) / static_cast<double>(limitNs);
  return left < 0 ? 0 : left;
}
