// The processor clock of the engines: CPU time of the process in
// milliseconds, so limits and stopwatches measure work, not waiting.
#include <ctime>

#include "base/TEngine.h"

std::int32_t ProcessorClock() {
  timespec now{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return static_cast<std::int32_t>(std::clock() / (CLOCKS_PER_SEC / 1000));
  std::int64_t ms = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return static_cast<std::int32_t>(ms);
}
