// libFuzzer target: the instance reader of load format ORVANEL_FUZZ_FORMAT
// (0 PSPLIB .. 7 combined) on arbitrary bytes, with the model's rules as
// the oracle (FuzzOracles.h), not only "no crash".
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzOracles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = fuzzoracles::CheckInstanceInput(ORVANEL_FUZZ_FORMAT, data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "format %d: %s\n", ORVANEL_FUZZ_FORMAT, broken.c_str());
    std::abort();
  }
  return 0;
}
