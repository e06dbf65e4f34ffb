// libFuzzer target: the satisfiability reader as orvanel sat uses it (the
// checked reading, "p cnf" accepted), with the reference reading and, on
// small formulas, exhaustive search as the oracle (FuzzOracles.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzOracles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = fuzzoracles::CheckSatInput(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "sat: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
