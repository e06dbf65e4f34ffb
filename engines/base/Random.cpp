// The random number generator shared by all engines: the Mersenne Twister
// recurrence and tempering over a state of 27 words with middle distance 7
// (not the 624-word standard generator).  One state for the whole program.
#include <cstdint>

#include "base/TEngine.h"

namespace {
const int kWords = 27;
const int kMiddle = 7;
std::uint32_t words[kWords];
int position = kWords + 1;  // 28: never seeded

inline std::uint32_t Mix(int a, int b) { return (words[a] & 0x80000000u) | (words[b] & 0x7FFFFFFFu); }
inline std::uint32_t Next(std::uint32_t base, std::uint32_t y) { return base ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u); }

void Regenerate() {
  int k = 0;
  for (; k < kWords - kMiddle; k++) words[k] = Next(words[k + kMiddle], Mix(k, k + 1));
  for (; k < kWords - 1; k++) words[k] = Next(words[k - (kWords - kMiddle)], Mix(k, k + 1));
  words[kWords - 1] = Next(words[kMiddle - 1], Mix(kWords - 1, 0));
  position = 0;
}
}  // namespace

void SeedRandom(std::uint32_t seed) {
  if (seed == 0) seed = static_cast<std::uint32_t>(ProcessorClock());
  words[0] = seed;
  for (int i = 1; i < kWords; i++) words[i] = words[i - 1] * 69069u;
  position = kWords;
}

std::uint32_t RandomNumber() {
  if (position >= kWords) {
    if (position == kWords + 1) SeedRandom(0);
    Regenerate();
  }
  std::uint32_t x = words[position++];
  x ^= x >> 11;
  x ^= (x << 7) & 0x9D2C5680u;
  x ^= (x << 15) & 0xEFC60000u;
  x ^= x >> 18;
  return x;
}
