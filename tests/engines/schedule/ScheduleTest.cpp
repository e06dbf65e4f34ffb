// CSchedule: checked placement with its messages, incremental placement
// and removal, the special codes, PlaceEarliest, Clone, and the hand-over
// of complete schedules to RecordBest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../bounds/BoundsTestSupport.h"
#include "bounds/CascadeStatistics.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
// The messages of one CheckAndPlace, collected as the verification
// collects them (the schedule prints nothing itself); result receives its
// answer.
std::string Checked(CSchedule& s, int activity, int instant, bool checkOnly, bool firstInstantOnly, int& result) {
  std::string messages;
  s.checkMessages = &messages;
  result = s.CheckAndPlace(activity, instant, checkOnly, firstInstantOnly);
  s.checkMessages = nullptr;
  return messages;
}

using boundstest::Build;

// Three activities on one resource of 3: 1 (3 instants, 2 units) before 3
// (2 instants, 1 unit); 2 (2 instants, 2 units) free.  Critical path 5,
// sum of durations 7.
void Three(CRCPSP& e) { Build(e, {3, 2, 2}, {{1, 3}}, {3}, {{2}, {2}, {1}}); }

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

int FreeAt(const CSchedule& s, int r, int t) { return s.profile.items[r - 1]->Get(t); }

TEST(Schedule, NewScheduleIsEmptyWithFullProfiles) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  EXPECT_EQ(s.placedCount, 0);
  EXPECT_EQ(s.makespanBound, 5);  // the instance's lowerBound
  ASSERT_EQ(s.profile.count, 1);
  EXPECT_EQ(s.profile.items[0]->count, 7);  // totalDuration instants
  for (int t = 0; t < 7; t++) EXPECT_EQ(FreeAt(s, 1, t), 3);
  for (int a = 0; a <= 4; a++) EXPECT_EQ(s.StartTime(a), -1);
  EXPECT_EQ(s.windowEarliest.count, 0);
  EXPECT_EQ(s.placedSet->bits, 5);
}

TEST(Schedule, PrecedenceViolationNamesBothActivitiesOneBased) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  int result = 0;
  ASSERT_EQ(s.CheckAndPlace(0, 0, false, false), 0);
  ASSERT_EQ(s.CheckAndPlace(1, 1, false, false), 1);
  EXPECT_EQ(Checked(s, 3, 3, false, false, result), "\nPrecedence violation (2 to 4).");
  EXPECT_EQ(result, -1);  // 1 ends at 4
  EXPECT_EQ(s.StartTime(3), -1);
  EXPECT_EQ(s.placedCount, 2);
}

TEST(Schedule, ResourceViolationAtTheLatestConflictingInstant) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  int result = 0;
  s.CheckAndPlace(0, 0, false, false);
  s.CheckAndPlace(1, 0, false, false);  // 2 units at 0, 1, 2
  // Activity 2 at 1 would run at 1 and 2, both short of a unit; the
  // latest (offset 1) is reported.
  EXPECT_EQ(Checked(s, 2, 1, false, false, result),
            "\nResource violation (number 1, at instant 2, needed 2 available 1 for schedule activity 3)");
  EXPECT_EQ(result, -2);
  EXPECT_EQ(s.StartTime(2), -1);
  EXPECT_EQ(FreeAt(s, 1, 1), 1);  // a failed check changes nothing
  // Only the first instant: the conflict at offset 0.
  EXPECT_EQ(Checked(s, 2, 1, true, true, result),
            "\nResource violation (number 1, at instant 1, needed 2 available 1 for schedule activity 3)");
  EXPECT_EQ(result, -1);
  // Check only: passes without placing.
  EXPECT_EQ(s.CheckAndPlace(2, 3, true, false), 3);
  EXPECT_EQ(s.StartTime(2), -1);
}

TEST(Schedule, InstantsAtOrAfterTheUpperBoundHaveNoCapacity) {
  CRCPSP e;
  Three(e);
  e.latestStarts[2] = 9;  // let the window allow it, the resources not
  CSchedule s(&e, false);
  int result = 0;
  s.CheckAndPlace(0, 0, false, false);
  EXPECT_EQ(Checked(s, 2, 6, false, false, result),
            "\nResource violation (number 1, at instant 7, needed 2 available 0 for schedule activity 3)");
  EXPECT_EQ(result, -2);  // runs at 6 and 7 >= 7
}

TEST(Schedule, UnplacedPredecessorIsRefusedSilently) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.CheckAndPlace(0, 0, false, false);
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.CheckAndPlace(3, 4, false, false), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // A caller that collects the check's messages (the verification) is
  // told why.
  std::string messages;
  s.checkMessages = &messages;
  EXPECT_EQ(s.CheckAndPlace(3, 4, false, false), -1);
  s.checkMessages = nullptr;
  EXPECT_EQ(messages, "\nPredecessor 2 of activity 4 has no start yet.");
}

TEST(Schedule, TimeWindowErrorComesFirst) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  int result = 0;
  // Below the earliest start of 3 (3), and its predecessor not placed.
  EXPECT_EQ(Checked(s, 3, 2, false, false, result), "\nTime window error.");
  EXPECT_EQ(result, -1);
  // Above the latest start of 1 (2 with the horizon 7).
  EXPECT_EQ(Checked(s, 1, 3, false, false, result), "\nTime window error.");
  EXPECT_EQ(result, -1);
  // Without a text for them the messages go nowhere: nothing is printed.
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.CheckAndPlace(1, 3, false, false), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s.CheckAndPlace(9, 0, false, false), -1);  // no such activity
}

TEST(Schedule, DummiesNeverFailTheResourceTestNorChangeTheProfile) {
  CRCPSP e;
  Build(e, {4}, {}, {2}, {{2}});
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  s.Place(1, 0, true, -1, -1);  // the resource is full at 0 .. 3
  EXPECT_EQ(s.CheckAndPlace(0, 0, true, true), 0);
  EXPECT_EQ(s.CheckAndPlace(2, 4, true, true), 4);
  s.Place(2, 4, false, -1, -1);
  for (int t = 0; t < 4; t++) EXPECT_EQ(FreeAt(s, 1, t), 0);
  EXPECT_EQ(s.profile.items[0]->count, 4);
}

TEST(Schedule, PlacementAndRemovalAreIncremental) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(1, 2, false, -1, -1);
  EXPECT_EQ(FreeAt(s, 1, 1), 3);
  for (int t = 2; t < 5; t++) EXPECT_EQ(FreeAt(s, 1, t), 1);
  EXPECT_TRUE(s.placedSet->Get(1));
  EXPECT_EQ(s.lastPlaced, 1);
  // Past the end of the list the profile grows with the full availability.
  s.Place(2, 6, false, -1, -1);
  ASSERT_EQ(s.profile.items[0]->count, 8);
  EXPECT_EQ(FreeAt(s, 1, 6), 1);
  EXPECT_EQ(FreeAt(s, 1, 7), 1);
  s.Place(2, 6, false, -1, -1);  // placed twice counts twice
  EXPECT_EQ(s.placedCount, 3);
  s.Unplace(2, 6, false);
  s.Unplace(2, 6, false);
  s.Unplace(1, 2, false);
  EXPECT_EQ(s.placedCount, 0);
  for (int t = 0; t < 8; t++) EXPECT_EQ(FreeAt(s, 1, t), 3);
  EXPECT_FALSE(s.placedSet->Get(1));
  EXPECT_EQ(s.StartTime(1), -1);
}

TEST(Schedule, StartTimeOutsideTheActivitiesIsMinusOne) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(4, 5, false, -1, -1);
  EXPECT_EQ(s.StartTime(4), 5);
  EXPECT_EQ(s.StartTime(5), -1);
  EXPECT_EQ(s.StartTime(-1), -1);
}

TEST(Schedule, MultiModeMessages) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(1, 0, false, -1, -1);
  testing::internal::CaptureStdout();
  s.Place(-2, 0, false, -1, -1);
  s.Unplace(1, 0, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nERROR: use CScheduleMU class instead.\nERROR: should be used CScheduleMU");
  EXPECT_EQ(s.StartTime(1), -1);  // unplaced all the same
  EXPECT_EQ(s.placedCount, 0);
  EXPECT_EQ(FreeAt(s, 1, 0), 3);
}

TEST(Schedule, WindowUpdateFixesAndPropagates) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  ASSERT_EQ(s.windowEarliest.count, 5);
  EXPECT_EQ(s.makespanBound, 5);
  s.Place(1, 1, true, -1, -1);
  EXPECT_EQ(s.windowEarliest[1], 1);
  EXPECT_EQ(s.windowLatest[1], 1);
  EXPECT_EQ(s.windowEarliest[3], 4);  // pushed by the precedence
  EXPECT_EQ(s.makespanBound, 6);      // the sink's earliest start
  // An empty window gives the upper bound.
  s.Place(3, 6, true, -1, -1);  // sink would start at 8 > 7
  EXPECT_EQ(s.makespanBound, 7);
}

TEST(Schedule, ReTightenAndReFixSpecialCodes) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  // -1: unplaced activities start no earlier than the minimum start;
  // a bound given is taken as it is.
  s.Place(-1, 0, false, 1, 33);
  EXPECT_EQ(s.windowEarliest[1], 1);
  EXPECT_EQ(s.windowEarliest[2], 1);
  EXPECT_EQ(s.windowEarliest[3], 4);  // pushed from 1
  EXPECT_EQ(s.windowEarliest[4], 6);
  EXPECT_EQ(s.windowEarliest[0], 0);  // placed: left alone
  EXPECT_EQ(s.makespanBound, 33);
  // -3: the last placed activity (here 1, placed without update) is fixed.
  s.Place(1, 1, false, -1, -1);
  s.Place(-3, 1, false, -1, -1);
  EXPECT_EQ(s.windowEarliest[1], 1);
  EXPECT_EQ(s.windowLatest[1], 1);
  EXPECT_EQ(s.windowEarliest[3], 4);
  EXPECT_EQ(s.makespanBound, 6);
  // Other negative codes do nothing.
  s.Place(-7, 0, true, -1, -1);
  EXPECT_EQ(s.makespanBound, 6);
}

// The activity -3 re-fixes is the last one placed in that schedule, not
// in another one of the same thread.
TEST(Schedule, TheLastPlacedActivityIsTheSchedulesOwn) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false), other(&e, false);
  s.Place(0, 0, true, -1, -1);
  s.Place(1, 1, false, -1, -1);
  other.Place(2, 0, false, -1, -1);
  EXPECT_EQ(s.lastPlaced, 1);
  EXPECT_EQ(other.lastPlaced, 2);
  s.Place(-3, 1, false, -1, -1);
  EXPECT_EQ(s.windowEarliest[1], 1);
  EXPECT_EQ(s.windowLatest[1], 1);
  EXPECT_EQ(s.windowLatest[2], e.latestStarts[2]);  // not the other schedule's activity
  std::unique_ptr<CSchedule> copy(s.Clone());
  EXPECT_EQ(copy->lastPlaced, 1);
  s.Clear();
  EXPECT_EQ(s.lastPlaced, -1);
}

TEST(Schedule, PlaceEarliestJumpsPastTheLatestConflict) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  EXPECT_EQ(s.PlaceEarliest(1, true), 0);
  EXPECT_EQ(s.PlaceEarliest(2, true), 3);  // 2 + 2 > 3 until 1 ends
  EXPECT_EQ(s.PlaceEarliest(3, true), 3);  // 1 more unit fits beside 2
  EXPECT_EQ(s.StartTime(3), 3);
}

TEST(Schedule, PlaceEarliestFailsWhenTheWindowIsExhausted) {
  CRCPSP e;
  Build(e, {2, 2}, {}, {1}, {{1}, {1}});
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  s.Place(1, 0, false, -1, -1);  // blocks 0 and 1
  s.windowLatest[2] = 1;
  EXPECT_EQ(s.PlaceEarliest(2, false), -1);  // clashes at 1, 2 is too late
  s.windowLatest[2] = 2;
  EXPECT_EQ(s.PlaceEarliest(2, false), 2);
  // Instants at the upper bound (4) have no capacity.
  s.Unplace(2, 2, false);
  s.windowEarliest[2] = 3;
  s.windowLatest[2] = 3;
  EXPECT_EQ(s.PlaceEarliest(2, false), -1);
}

TEST(Schedule, CloneCopiesEveryFieldAndIsIndependent) {
  CRCPSP e;
  Three(e);
  CSchedule s(&e, false);
  s.Place(0, 0, true, -1, -1);
  s.Place(1, 0, true, -1, -1);
  std::unique_ptr<CSchedule> copy(s.Clone());
  EXPECT_EQ(copy->instance, &e);
  EXPECT_EQ(copy->placedCount, 2);
  EXPECT_EQ(copy->makespanBound, s.makespanBound);
  EXPECT_EQ(copy->StartTime(1), 0);
  EXPECT_TRUE(copy->placedSet->Get(1));
  EXPECT_TRUE(copy->windowEarliest == s.windowEarliest);
  EXPECT_TRUE(copy->windowLatest == s.windowLatest);
  EXPECT_EQ(FreeAt(*copy, 1, 0), 1);
  copy->Unplace(1, 0, false);
  EXPECT_EQ(FreeAt(s, 1, 0), 1);
  EXPECT_EQ(s.StartTime(1), 0);
}

// The complete schedule 0@0, 1@0, 2@3, 3@3, sink@5 of the instance.
void PlaceAll(CSchedule& s, int sink) {
  s.CheckAndPlace(0, 0, false, false);
  s.CheckAndPlace(1, 0, false, false);
  s.CheckAndPlace(2, 3, false, false);
  s.CheckAndPlace(3, 3, false, false);
  s.CheckAndPlace(4, sink, false, false);
}

TEST(Schedule, CompleteScheduleIsRecordedOnceAndAgainWhenBetter) {
  CRCPSP e;
  Three(e);
  e.SetTraceLevel(1);
  CSchedule s(&e, false);
  testing::internal::CaptureStdout();
  PlaceAll(s, 6);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Occurrences(out, "\nBest: "), 1);
  EXPECT_EQ(e.upperBound, 6);
  ASSERT_NE(e.bestSchedule, nullptr);
  EXPECT_EQ(e.bestSchedule->StartTime(4), 6);
  EXPECT_EQ(e.latestStarts[4], 5);  // shifted to beat 6
  // The sink again, earlier: handed over again.
  testing::internal::CaptureStdout();
  s.Unplace(4, 6, false);
  s.Place(4, 5, false, -1, -1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Occurrences(out, "\nBest: "), 1);
  EXPECT_EQ(e.upperBound, 5);
  EXPECT_EQ(e.bestSchedule->StartTime(4), 5);
  // Not better: not handed over.
  testing::internal::CaptureStdout();
  s.Unplace(4, 5, false);
  s.Place(4, 5, false, -1, -1);
  EXPECT_EQ(Occurrences(testing::internal::GetCapturedStdout(), "\nBest: "), 0);
}

TEST(Schedule, RecordBestPrintsTheCascadeStatisticsPerQuarter) {
  CRCPSP e;
  Three(e);
  e.SetTraceLevel(1);
  CSchedule s(&e, false);
  testing::internal::CaptureStdout();
  PlaceAll(s, 5);
  // One cascade (type 0, step 0 final) per window-updating placement:
  // quarters of 0, 1, 2, 3 and 3 real activities placed of 3.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nBest: 5 (0): \nQuarter 0 (1): LB0: 5; \nQuarter 1 (1): LB0: 5; \nQuarter 2 (1): LB0: 5; "
            "\nQuarter 3 (2): LB0: 7; ");
  EXPECT_EQ(e.Indicator(13), 5);  // uLB0: step 0 gave the value five times
}

TEST(Schedule, RecordBestOfAPartialScheduleKeepsTheUpperBound) {
  CRCPSP e;
  Three(e);
  e.SetTraceLevel(1);
  CSchedule s(&e, false);
  s.Place(1, 0, false, -1, -1);
  testing::internal::CaptureStdout();
  e.RecordBest(&s);
  e.RecordBest(nullptr);  // ignored
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nBest: 7 (0): \nQuarter 0 (0): \nQuarter 1 (0): \nQuarter 2 (0): \nQuarter 3 (0): ");
  EXPECT_EQ(e.upperBound, 7);
  ASSERT_NE(e.bestSchedule, nullptr);
  EXPECT_NE(e.bestSchedule, &s);
  EXPECT_EQ(e.bestSchedule->StartTime(1), 0);
  // Recording the instance's own best schedule keeps a valid copy.
  e.SetTraceLevel(0);
  e.RecordBest(e.bestSchedule);
  EXPECT_EQ(e.bestSchedule->StartTime(1), 0);
}

TEST(Schedule, WithoutAnInstanceNothingHappens) {
  CSchedule s(nullptr, false);
  s.Place(0, 0, true, -1, -1);
  EXPECT_EQ(s.CheckAndPlace(0, 0, false, false), -1);
  EXPECT_EQ(s.PlaceEarliest(0, true), -1);
  EXPECT_EQ(s.StartTime(0), -1);
  std::unique_ptr<CSchedule> copy(s.Clone());
  EXPECT_EQ(copy->placedCount, 0);
}

}  // namespace
