// The engine face: parameters, indicators, trace levels, Reset, Stop and
// the information record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RcpspTestSupport.h"

using namespace rcpsptest;

// The four arrays run in step: entry k of each belongs to parameter k, so a parameter added or
// moved in the engine needs the same change in all of them and in the loop bound.
TEST(RcpspParameters, TenParametersWithTheirLimitsAndDefaults) {
  CRCPSP e;
  ASSERT_EQ(e.Parameters(), 10);
  const char* names[] = {"LoadFormat",  "SaveFormat",  "TestType",    "Simulations", "Parameter A",
                         "Parameter B", "Parameter C", "Parameter D", "Parameter E", "Branch order"};
  const int minima[] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  const int maxima[] = {7, 2, 10, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 4};
  const int defaults[] = {0, 0, 4, 1, 0, 0, 0, 4, 100, 0};
  for (int k = 0; k < 10; k++) {
    EXPECT_STREQ(e.ParameterName(k), names[k]);
    EXPECT_EQ(e.ParameterMinimum(k), minima[k]) << k;
    EXPECT_EQ(e.ParameterMaximum(k), maxima[k]) << k;
    EXPECT_EQ(e.Parameter(k), defaults[k]) << k;
  }
  EXPECT_STREQ(e.ParameterDescription(0),
               "Load format: 0 - PSPLIB format (default); 1 - Patterson format; 2 - Binpacking instance; 3 - Jobshop "
               "or Flowshop instance; 4 - DIMACs graph format (only the network); 5 - Openshop instance;6 - Boctor "
               "format.");
  EXPECT_STREQ(e.ParameterDescription(1),
               "Save format: 0 - PSPLIB format (default); 1 - Patterson format; 2 - DIMACs graph format (only the "
               "network).");
  EXPECT_STREQ(e.ParameterDescription(3),
               "Simulations: number of times the test is repeated, to increase precision on CPU time.");
  // Index 10 is one past the last parameter and has to answer a fixed text.
  EXPECT_STREQ(e.ParameterName(10), "none");
}

TEST(RcpspParameters, ResetKeepsParameterValuesAndEmptiesTheInstance) {
  CRCPSP e;
  e.SetParameter(0, 1);
  e.SetTraceLevel(2);
  // Build begins with a Reset of its own, so the load format and trace level set above must
  // survive two resets.
  Build(e, {1, 2}, {{1, 2}}, {3}, {{1}, {1}});
  // Preparing sets the upper bound to the sum of the durations, 1 + 2 = 3, which is the value
  // still expected after the reset.
  e.Prepare();
  e.Reset();
  EXPECT_EQ(e.Parameter(0), 1);
  EXPECT_EQ(e.Parameters(), 10);
  EXPECT_EQ(e.TraceLevel(), 2);
  EXPECT_EQ(e.Activities(), 0);
  EXPECT_EQ(e.Resources(), 0);
  EXPECT_EQ(e.multiMode, 0);
  EXPECT_EQ(e.incompatibleTriplets, -1);
  ASSERT_EQ(e.constraintNames.count, 1);
  EXPECT_STREQ(e.constraintNames[0], "0|0");
  EXPECT_EQ(e.multiplyFactor, 1);
  EXPECT_EQ(e.parallelSets.Count(), 0);
  // Bounds are left for the next preparation.
  EXPECT_EQ(e.upperBound, 3);
}

TEST(RcpspParameters, IndicatorsAndTheirTexts) {
  CRCPSP e;
  ASSERT_EQ(e.Indicators(), 27);
  EXPECT_STREQ(e.IndicatorName(0), "UB");
  EXPECT_STREQ(e.IndicatorDescription(1), "UB - Returns the best lower bound found in tests (or CPM LB). ");
  EXPECT_STREQ(e.IndicatorName(13), "uLB0");
  EXPECT_STREQ(e.IndicatorName(25), "uLB12");
  EXPECT_STREQ(e.IndicatorDescription(20), "uLB7 - number of times this LB was usefull");
  EXPECT_STREQ(e.IndicatorName(26), "T2E");
  EXPECT_STREQ(e.IndicatorName(12), "Del past non dominated sets");
  // An empty instance answers 0 everywhere.
  for (int k = -1; k <= 27; k++) EXPECT_EQ(e.Indicator(k), 0) << k;

  // Each activity asks for 3 of the 5 units, so any two together need 6 and cannot overlap. The
  // upper bound is therefore the serial length, 2 + 3 + 4 = 9.
  Build(e, {2, 3, 4}, {{1, 2}}, {5}, {{3}, {3}, {3}});
  e.Prepare();
  EXPECT_EQ(e.Indicator(0), 9);
  // The chain 1, 2 lasts 2 + 3 = 5. The work of 3 * 9 = 27 units on capacity 5 would need 6
  // periods, but this indicator does not take that into account.
  EXPECT_EQ(e.Indicator(1), 5);
  EXPECT_EQ(e.Indicator(2), 3);
  EXPECT_EQ(e.Indicator(3), 1);
  EXPECT_EQ(e.Indicator(7), 4);  // 3 beside 1 and beside 2, both ways
  EXPECT_EQ(e.Indicator(8), -1);
  EXPECT_EQ(e.Indicator(9), 4);
  EXPECT_EQ(e.Indicator(10), 0);
  EXPECT_EQ(e.Indicator(26), 0);
  EXPECT_EQ(e.Indicator(27), 0);
  EXPECT_EQ(e.Indicator(4), 0);  // nothing measured yet
  e.states = 500;
  e.elapsed = 3;
  // The rate is scaled by 1000 and rounded, not truncated: 500 * 1000 / 3 = 166666.67 gives
  // 166667.
  EXPECT_EQ(e.Indicator(4), 166667);
  e.executionsPerSecond = 12;
  // A rate that has been set wins over the computed one, although states and elapsed still hold
  // 500 and 3.
  EXPECT_EQ(e.Indicator(4), 12);
}

TEST(RcpspParameters, TraceLevelsAndInformation) {
  CRCPSP e;
  ASSERT_EQ(e.TraceLevels(), 4);
  EXPECT_STREQ(e.TraceLevelName(0), "None");
  EXPECT_STREQ(e.TraceLevelName(1), "Minimal - new UBs and minimal final resume");
  EXPECT_STREQ(e.TraceLevelName(3),
               "High - search tree moderate information, lower bounds minimal information, non dominated sets in "
               "parallel branching");
  EXPECT_STREQ(e.TraceLevelName(4), "none");
  EXPECT_STREQ(e.Info(1), "RCPSP");
  EXPECT_STREQ(e.Info(2), "1.0");
  EXPECT_STREQ(e.Info(3), "2014/11/03");
  // This text and the next are checked only for their form, so their wording can change without
  // breaking the test.
  EXPECT_GT(std::strlen(e.Info(4)), 0u);
  EXPECT_NE(std::string(e.Info(5)).find('@'), std::string::npos);
  EXPECT_STREQ(e.Info(6), "Base RCPSP engine.");
  // Information numbers run from 1 to 6; 7 and 0 check both sides of that range.
  EXPECT_STREQ(e.Info(7), "Information not available");
  EXPECT_STREQ(e.Info(0), "Information not available");
  EXPECT_EQ(e.Run(), 0);
}

TEST(RcpspParameters, StopUsesTheStopMarkTheDeadlineAndAnInclusiveStateLimit) {
  CRCPSP e;
  EXPECT_FALSE(e.Stop());
  e.SetStateLimit(100);
  e.states = 99;
  EXPECT_FALSE(e.Stop());
  e.states = 100;
  EXPECT_TRUE(e.Stop());
  // A limit of 0 means no limit: the state count is still 100 here, yet the search may go on.
  e.SetStateLimit(0);
  EXPECT_FALSE(e.Stop());
  e.stopMark = 0;
  EXPECT_TRUE(e.Stop());
  // The mark has to be cleared first, or the value 0 left from above would stop the engine before
  // the clock is tested.
  e.stopMark = -1;
  // A deadline already passed stops at the next clock test and sets the
  // stop mark; the countdown decides when the clock is read.
  e.deadline = 0;
  // With 2 the first two calls only count down and miss the passed deadline; the third reads the
  // clock and stops.
  e.countdown = 2;
  EXPECT_FALSE(e.Stop());
  EXPECT_FALSE(e.Stop());
  EXPECT_TRUE(e.Stop());
  EXPECT_EQ(e.stopMark, 0);
  EXPECT_TRUE(e.Stop());
  // A deadline far ahead resets the countdown to a value in 5 .. 100, or
  // 10 while little time has passed.
  e.stopMark = -1;
  e.deadline = static_cast<std::int64_t>(ProcessorClock()) + 100000000;
  // A countdown of 0 makes the very next call read the clock, so the new countdown can be checked
  // after one call.
  e.countdown = 0;
  e.StartTimer();
  EXPECT_FALSE(e.Stop());
  EXPECT_GE(e.countdown, 5);
  EXPECT_LE(e.countdown, 100);
  // A request to stop takes effect at once, even with the deadline far ahead.
  e.stopRequested = true;
  EXPECT_TRUE(e.Stop());
}

// MakeFixedSchedule allocates with new and bestSchedule is a plain pointer, so ownership passes to
// the engine on assignment and the test must not delete either schedule.
TEST(RcpspParameters, TheEngineOwnsItsBestSchedule) {
  CRCPSP e;
  Build(e, {1}, {});
  e.bestSchedule = MakeFixedSchedule(&e, {});
  e.Prepare();  // preparing again deletes it
  EXPECT_EQ(e.bestSchedule, nullptr);
  e.bestSchedule = MakeFixedSchedule(&e, {});  // the destructor deletes this one
}
