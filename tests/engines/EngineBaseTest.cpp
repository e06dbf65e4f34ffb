#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "base/TEngine.h"

namespace {
// A minimal engine that registers two parameters and four trace levels in
// its Reset while none is registered, as the project engine does.
class TinyEngine : public TEngine {
 public:
  TinyEngine() { Reset(); }
  void Reset() override {
    if (Parameters() == 0) {
      TEngine::Reset();
      AddParameter("alpha", "first", 0, 10, 3);
      AddParameter("beta", "second", -5, 5, 0);
      for (const char* t : {"silent", "steps", "details", "everything"}) AddTraceLevel(t);
      AddIndicator("n", "size");
    }
    states = 0;
  }
  int Run() override { return 0; }
  bool Load(FILE*) override { return true; }
  bool Save(FILE*) override { return true; }
  bool Import(FILE*) override { return true; }
  void Show(FILE*) override {}
};
}  // namespace

TEST(TEngine, ParametersByIndex) {
  TinyEngine engine;
  EXPECT_EQ(engine.Parameters(), 2);
  EXPECT_EQ(engine.Parameter(0), 3);
  EXPECT_EQ(engine.ParameterMinimum(1), -5);
  EXPECT_EQ(engine.ParameterMaximum(0), 10);
  EXPECT_STREQ(engine.ParameterName(1), "beta");
  EXPECT_STREQ(engine.ParameterDescription(0), "first");
  EXPECT_STREQ(engine.ParameterName(-1), "none");
  EXPECT_STREQ(engine.ParameterName(engine.Parameters()), "none");
  EXPECT_STREQ(engine.ParameterDescription(2), "none");
  EXPECT_STREQ(engine.TraceLevelName(3), "everything");
  EXPECT_STREQ(engine.TraceLevelName(4), "none");
  EXPECT_STREQ(engine.IndicatorName(0), "n");

  engine.SetParameter(0, 42);  // no clamping to the maximum
  EXPECT_EQ(engine.Parameter(0), 42);
  engine.SetParameter(7, 3);
  EXPECT_EQ(engine.Parameters(), 8);
  EXPECT_EQ(engine.parameterNames.count, 2);
  EXPECT_EQ(engine.parameterMinima.count, 2);
  EXPECT_EQ(engine.Parameter(7), 3);
}

TEST(TEngine, ResetKeepsRegisteredParameterValues) {
  TinyEngine engine;
  engine.SetParameter(1, 4);
  engine.states = 17;
  engine.Reset();
  engine.Reset();
  EXPECT_EQ(engine.Parameter(1), 4);
  EXPECT_EQ(engine.States(), 0);
  EXPECT_EQ(engine.Parameters(), 2);
}

TEST(TEngine, StopTest) {
  TinyEngine engine;
  engine.StartTimer();
  EXPECT_FALSE(engine.Stop());  // no limits
  engine.SetStateLimit(100);
  engine.states = 100;
  EXPECT_FALSE(engine.Stop());
  engine.states = 101;
  EXPECT_TRUE(engine.Stop());
  engine.states = 0;
  engine.SetTimeLimit(1500);
  EXPECT_FALSE(engine.Stop());
  engine.startClock -= 1500;  // as if 1500 ms had passed: 1 whole second
  EXPECT_FALSE(engine.Stop());
  engine.startClock -= 1000;  // 2 whole seconds > 1
  EXPECT_TRUE(engine.Stop());
  engine.SetTimeLimit(0);
  EXPECT_FALSE(engine.Stop());
  engine.stopRequested = true;
  EXPECT_TRUE(engine.Stop());
}

TEST(TEngine, StopwatchAndInformation) {
  TinyEngine engine;
  engine.StartTimer();
  engine.startClock -= 250;  // as if 250 ms had passed
  std::int64_t ms = engine.MeasureTime();
  EXPECT_GE(ms, 250);
  EXPECT_EQ(engine.Elapsed(), ms);
  EXPECT_STREQ(engine.Info(1), "Unknown");
  EXPECT_STREQ(engine.Info(3), "1900/01/01");
  EXPECT_STREQ(engine.Info(6), "None");
  EXPECT_STREQ(engine.Info(0), "Information not available");
  EXPECT_STREQ(engine.Info(7), "Information not available");
  EXPECT_EQ(engine.Indicator(0), 0);
  EXPECT_EQ(engine.DetailLevel(), 10);
}

// The generator: the same seed gives the same sequence.  It is the
// Mersenne Twister of the original 1998 code (its seeding x[i] = 69069
// x[i-1], its twist and tempering) over 27 words with middle distance 7:
// the standard library's own Mersenne Twister, given those parameters and
// that seeded state, must draw the same numbers.
TEST(TEngine, SharedRandomGenerator) {
  TinyEngine engine;
  engine.SetSeed(1);
  std::uint32_t first[5];
  for (auto& x : first) x = RandomNumber();
  engine.SetSeed(-1);  // reseeds from the stored seed 1
  for (auto x : first) EXPECT_EQ(RandomNumber(), x);
  EXPECT_EQ(engine.seed, 1);

  using Reference = std::mersenne_twister_engine<std::uint32_t, 32, 27, 7, 31, 0x9908B0DFu, 11, 0xFFFFFFFFu, 7,
                                                 0x9D2C5680u, 15, 0xEFC60000u, 18, 69069u>;
  for (std::uint32_t seed : {1u, 7u, 4357u, 0x7FFFFFFFu}) {
    std::stringstream state;  // the 27 words of the 1998 seeding
    std::uint32_t word = seed;
    for (int i = 0; i < 27; i++, word *= 69069u) state << word << ' ';
    state << 27;  // the position, where a library's text form has it: a fresh block is due
    Reference reference;
    state >> reference;
    ASSERT_FALSE(state.fail());
    engine.SetSeed(static_cast<int>(seed));
    for (int draw = 0; draw < 200; draw++)
      ASSERT_EQ(RandomNumber(), reference()) << "seed " << seed << ", draw " << draw;
  }

  // 27 draws exhaust the block; the 28th comes from a regenerated one.
  engine.SetSeed(7);
  std::uint32_t a[30];
  for (auto& x : a) x = RandomNumber();
  engine.SetSeed(7);
  for (auto x : a) EXPECT_EQ(RandomNumber(), x);
}
