// The lower-bound cascade: pre-check, steps by type, per-quarter
// statistics and the explicit enable list; R1 in both forms; MaxOfBounds,
// RootBound and the indicators the bounds fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoundsTestSupport.h"
#include "bounds/CascadeStatistics.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
using boundstest::Build;

class Cascade : public testing::Test {};

// Two activities of 2 instants and 3 units each on a resource of 4: they
// cannot overlap, so the optimum 4 lies above the critical path 2.
void Pair(CRCPSP& e) { Build(e, {2, 2}, {}, {4}, {{3}, {3}}); }

int Evaluate(CRCPSP& e, int type, std::vector<int> starts = {}) {
  TVector<int> E(e.earliestStarts), L(e.latestStarts), S;
  for (int a = 0; a < e.Activities() + 2; a++) S[a] = a < static_cast<int>(starts.size()) ? starts[a] : -1;
  if (starts.empty()) S[0] = 0;
  return e.LowerBoundCascade(type, E, L, S);
}

TEST_F(Cascade, TypeZeroAnswersTheSinkAndCountsOnlyStepZero) {
  CRCPSP e;
  Pair(e);
  EXPECT_EQ(Evaluate(e, 0), 2);
  const TCascadeStatistics& st = e.cascadeStatistics;
  EXPECT_EQ(st.calls[0], 1);
  EXPECT_EQ(st.uses[0][0], 1);
  EXPECT_EQ(st.credit[0][0], 5);  // 4, plus its one use
  for (int k = 1; k < 13; k++) {
    EXPECT_EQ(st.credit[0][k], 4) << k;
    EXPECT_EQ(st.uses[0][k], 0) << k;
    EXPECT_EQ(st.countdown[0][k], 0) << k;
  }
  for (int q = 1; q < 4; q++) EXPECT_EQ(st.calls[q], 0);
}

TEST_F(Cascade, HigherTypesRaiseTheBoundAndRecordTheFinalStep) {
  CRCPSP e;
  Pair(e);
  EXPECT_EQ(Evaluate(e, 1), 4);  // step 1: the two form a clique
  EXPECT_EQ(e.cascadeStatistics.uses[0][1], 1);
  EXPECT_EQ(e.cascadeStatistics.credit[0][1], 5);
  EXPECT_EQ(e.Indicator(14), 1);  // uLB1
  for (int type = 1; type <= 9; type++) EXPECT_EQ(Evaluate(e, type), 4) << type;
  EXPECT_EQ(e.RootBound(), 4);
}

TEST_F(Cascade, QuarterFollowsThePlacedShare) {
  CRCPSP e;
  Build(e, {1, 1, 1, 1}, {}, {4}, {{1}, {1}, {1}, {1}});
  Evaluate(e, 0, {0, 0, -1, -1, -1, -1});  // 1 of 4: quarter 1
  Evaluate(e, 0, {0, 0, 0, 0, 0, -1});     // 4 of 4: quarter 3
  EXPECT_EQ(e.cascadeStatistics.calls[0], 0);
  EXPECT_EQ(e.cascadeStatistics.calls[1], 1);
  EXPECT_EQ(e.cascadeStatistics.calls[3], 1);
}

TEST_F(Cascade, PlacedActivityAfterItsLatestStartAnswersTheUpperBound) {
  CRCPSP e;
  Pair(e);
  e.SetUpperBound(3);  // latest starts now end everything before 3
  TVector<int> E(e.earliestStarts), L(e.latestStarts), S;
  for (int a = 0; a < 4; a++) S[a] = -1;
  S[0] = 0;
  S[1] = 2;  // above its latest start 0
  L[3] = 9;  // the given windows are older than the upper bound
  EXPECT_EQ(e.LowerBoundCascade(9, E, L, S), 3);
  EXPECT_EQ(e.cascadeStatistics.calls[0], 0);  // no step ran
  EXPECT_EQ(e.cascadeStatistics.calls[1], 0);
}

TEST_F(Cascade, StepsWithoutCreditWaitForTheirCountdown) {
  CRCPSP e;
  Build(e, {3}, {}, {2}, {{1}});  // nothing beats the critical path
  const TCascadeStatistics& st = e.cascadeStatistics;
  // Step 1 runs while it has credit, then when its countdown reaches 0,
  // the period doubling: runs at calls 1-5, 7, 10.
  const int expected[10] = {3, 2, 1, 0, -1, -1, -2, -2, -2, -3};
  for (int call = 0; call < 10; call++) {
    EXPECT_EQ(Evaluate(e, 1), 3);
    EXPECT_EQ(st.credit[0][1], expected[call]) << call;
  }
  EXPECT_EQ(st.uses[0][0], 10);
  EXPECT_EQ(st.credit[0][0], 59);  // 4 + 1 + 2 + ... + 10
}

TEST_F(Cascade, CreditIsCappedByTheEnginesSetting) {
  CRCPSP e;
  e.cascadeStatistics.creditCap = 8;
  Pair(e);
  Evaluate(e, 0);
  Evaluate(e, 0);
  EXPECT_EQ(e.cascadeStatistics.credit[0][0], 7);  // 4 + 1 + 2
  Evaluate(e, 0);
  EXPECT_EQ(e.cascadeStatistics.credit[0][0], 8);
}

TEST_F(Cascade, ResetSeedsTheCreditsFromTheEnginesSetting) {
  CRCPSP e;
  e.cascadeStatistics.seedCredit = 0;
  Pair(e);  // resets the instance
  EXPECT_EQ(e.cascadeStatistics.credit[2][7], 0);
  // Without credit a step still runs when its countdown is 0.
  EXPECT_EQ(Evaluate(e, 1), 4);
}

TEST_F(Cascade, ExplicitEnableListReplacesTheStatistics) {
  CRCPSP e;
  Pair(e);
  e.enabledSteps.SetCount(13);
  for (int k = 0; k < 13; k++) e.enabledSteps[k] = 0;
  EXPECT_EQ(Evaluate(e, 9), 2);  // every step switched off
  e.enabledSteps[6] = 1;         // R2, parallel machines: one machine
  EXPECT_EQ(Evaluate(e, 9), 4);
  EXPECT_EQ(Evaluate(e, 5), 4);
  EXPECT_EQ(Evaluate(e, 4), 2);  // step 6 needs type 5
  EXPECT_EQ(e.cascadeStatistics.calls[0], 0);
  EXPECT_EQ(e.cascadeStatistics.uses[0][6], 0);
}

TEST_F(Cascade, ValueAboveTheUpperBoundAnswersTheUpperBound) {
  CRCPSP e;
  Pair(e);
  e.SetUpperBound(4);  // look for 3 or less: impossible
  EXPECT_EQ(Evaluate(e, 9), 4);
}

TEST_F(Cascade, ReleaseWorkBoundInBothForms) {
  CRCPSP e;
  Build(e, {2, 2}, {}, {4}, {{3}, {3}});
  e.lowerBound = 2;
  // Own earliest starts: work 12 on 4 units needs 3 instants.
  EXPECT_EQ(e.R1(), 3);
  EXPECT_EQ(e.lowerBound, 3);
  // Given starts: 1 released at 0, 2 at 5 (its work alone: 2 more).
  TVector<int> E;
  for (int v : {0, 0, 5, 5}) E.Add(v);
  e.lowerBound = 0;
  EXPECT_EQ(e.R1(&E), 7);
  EXPECT_EQ(e.lowerBound, 0);  // given starts leave it alone
  // A subset with its own durations: 3 units for 5 instants.
  TVector<int> subset, durations, own;
  subset.Add(1);
  durations.SetCount(4);
  for (int a = 0; a < 4; a++) durations[a] = 5;
  EXPECT_EQ(e.R1(own, subset, &durations), 4);
  EXPECT_EQ(own.count, 4);
  EXPECT_EQ(e.lowerBound, 4);
  EXPECT_EQ(e.R1(own, subset, nullptr), 2);  // its own duration: 6 on 4
}

TEST_F(Cascade, MaxOfBoundsIsAtLeastEachOfItsBounds) {
  CRCPSP e;
  Build(e, {3, 2, 4, 2}, {{1, 3}}, {4, 3}, {{2, 1}, {3, 2}, {2, 2}, {3, 1}});
  const TVector<int>& E = e.earliestStarts;
  const TVector<int>& L = e.latestStarts;
  const int most = e.MaxOfBounds(E, L);
  for (int value : {E.Get(5), e.R3(E, L, 3), e.R1(&E), e.R4(E, L, 5), e.R4(E, L, 3), e.R3(E, L, 4), e.R2(E, L, 3),
                    e.R5(E, L, 5)})
    EXPECT_GE(most, value);
}

TEST_F(Cascade, IndicatorsOfTheBounds) {
  CRCPSP e;
  // Three pairwise compatible activities that cannot all run together.
  Build(e, {2, 3, 4}, {}, {5}, {{2}, {2}, {2}});
  EXPECT_EQ(e.Indicator(8), -1);
  e.R3(e.earliestStarts, e.latestStarts, 4);
  EXPECT_EQ(e.Indicator(8), 1);  // #IT
  e.R2(e.earliestStarts, e.latestStarts, 3);
  EXPECT_EQ(e.Indicator(5), 1);  // #ES: all start at 0
  EXPECT_EQ(e.Indicator(6), 1);  // #LF: all finish by the horizon 9
}

TEST_F(Cascade, EmptyAndUnpreparedInstancesAnswerZero) {
  CRCPSP e;
  TVector<int> E, L, S;
  EXPECT_EQ(e.LowerBoundCascade(9, E, L, S), 0);
  EXPECT_EQ(e.RootBound(), 0);
  EXPECT_EQ(e.MaxOfBounds(E, L), 0);
  EXPECT_EQ(e.R1(), 0);
  EXPECT_EQ(e.R2(E, L, 3), 0);
  EXPECT_EQ(e.P1(E, L), 0);
}

}  // namespace
