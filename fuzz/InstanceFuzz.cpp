// libFuzzer target: the instance reader of the layout named
// ORVANEL_FUZZ_FORMAT ("psplib" .. "combined", a name of the table of
// formats, rcpsp/InstanceFormats.h) on arbitrary bytes, with the model's
// rules as the oracle (FuzzOracles.h), not only "no crash".
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzOracles.h"
#include "rcpsp/InstanceFormats.h"

namespace {
int FormatCode() {
  const TInstanceFormat* format = InstanceFormatNamed(ORVANEL_FUZZ_FORMAT);
  if (format == nullptr) {
    std::fprintf(stderr, "no instance format is called %s\n", ORVANEL_FUZZ_FORMAT);
    std::abort();
  }
  return format->code;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int code = FormatCode();
  const std::string broken = fuzzoracles::CheckInstanceInput(code, data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "format %d: %s\n", code, broken.c_str());
    std::abort();
  }
  return 0;
}
