// The host interface and the formatting helper of message texts.
#include "Host.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

// Builds message texts of any length from printf formats, and holds the destructor of the host
// interface.
THost::~THost() = default;

std::string Format(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return std::string();
  if (n < static_cast<int>(sizeof small)) return std::string(small, n);
  std::vector<char> big(n + 1);
  // The first vsnprintf used up args, so the second pass has to start them again.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  return std::string(big.data(), n);
}
