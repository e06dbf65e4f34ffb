// The instance readers on small files of every layout, and on malformed
// and hostile ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

namespace {
std::string Fixture(const char* name) { return FixturePath(std::string("engines/rcpsp/fixtures/") + name); }

// An empty instance: the only failure signal a caller can rely on.
void ExpectEmpty(const CRCPSP& e) {
  EXPECT_EQ(e.Activities(), 0);
  EXPECT_EQ(e.Resources(), 0);
  EXPECT_EQ(e.multiMode, 0);
}

// Collects real activities 1 .. N only; the source 0 and the sink N + 1 are left out.
V Durations(const CRCPSP& e) {
  V d;
  for (int i = 1; i <= e.Activities(); i++) d.push_back(e.Duration(i));
  return d;
}
}  // namespace

// One fixture with the counts expected after loading. The field criticalPath serves for both the
// critical path length and the lower bound.
struct ReaderCase {
  const char* fixture;
  int format;
  int activities, resources, renewable, multiMode, criticalPath;
};

class Readers : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(Readers, LoadWithTheCountsOfTheFile) {
  const ReaderCase& c = GetParam();
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, c.format, Fixture(c.fixture))) << c.fixture;
  EXPECT_EQ(e.Activities(), c.activities);
  EXPECT_EQ(e.Resources(), c.resources);
  EXPECT_EQ(e.RenewableResources(), c.renewable);
  // Both sides are reduced to true or false, so any nonzero flag in the engine counts as
  // multi-mode.
  EXPECT_EQ(e.multiMode != 0, c.multiMode != 0);
  EXPECT_EQ(e.criticalPathLength, c.criticalPath);
  EXPECT_EQ(e.lowerBound, c.criticalPath);
  // The invariants of a loaded instance.
  const int n = e.Activities();
  // Activity rows have two extra entries, the source at 0 and the sink at n + 1. Availabilities
  // below have none, as resources have no dummies.
  EXPECT_EQ(e.durations.count, n + 2);
  EXPECT_EQ(e.predecessors.Count(), n + 2);
  EXPECT_EQ(e.successors.Count(), n + 2);
  EXPECT_EQ(e.earliestStarts.count, n + 2);
  EXPECT_EQ(e.latestStarts.count, n + 2);
  EXPECT_EQ(e.availabilities.count, e.Resources());
  for (int a = 1; a <= n; a++) {
    EXPECT_EQ(e.requests.RowCount(a), e.Resources()) << a;
    // Successors always carry a higher number than their activity, the sink included, so ascending
    // order is a valid precedence order in these fixtures.
    for (int s : SuccessorsOf(e, a)) EXPECT_GT(s, a);
    // The whole row and the single-entry access must agree on which activities hang on the source
    // alone; Predecessor counts its positions from 1.
    EXPECT_EQ(PredecessorsOf(e, a) == V{0}, e.PredecessorCount(a) == 1 && e.Predecessor(a, 1) == 0);
  }
}

// The last number of each case is the longest chain of selected durations. In the job shop, job 1
// takes 5 + 4 + 3 = 12 and job 2 only 2 + 6 + 1 = 9, so 12 is expected. The open shop has no arcs,
// so its longest operation, 6, decides. The graph chains the unit activities 1, 2, 3 and 5, which
// gives 4. Resources play no part: the four items cannot all share the bin, yet their value is 1.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Readers,
    ::testing::Values(ReaderCase{"small.sm", 0, 4, 2, 2, 0, 7}, ReaderCase{"small.mm", 0, 3, 2, 1, 1, 7},
                      ReaderCase{"small.rcp", 1, 4, 2, 2, 0, 7}, ReaderCase{"items.bpp", 2, 4, 1, 1, 0, 1},
                      ReaderCase{"items_crlf.bpp", 2, 4, 1, 1, 0, 1}, ReaderCase{"two_by_three.jss", 3, 6, 3, 3, 0, 12},
                      ReaderCase{"graph.col", 4, 5, 0, 0, 0, 4}, ReaderCase{"two_by_two_os.txt", 5, 4, 4, 4, 0, 6},
                      ReaderCase{"small.prb", 6, 3, 2, 2, 1, 8}, ReaderCase{"small.rcs", 7, 3, 1, 1, 0, 4}));

TEST(RcpspReaders, PsplibSingleModeKeepsTheTable) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 0, Fixture("small.sm")));
  EXPECT_EQ(Durations(e), (V{3, 2, 4, 4}));
  EXPECT_EQ(e.Request(1, 1), 2);
  EXPECT_EQ(e.Request(1, 2), 1);
  EXPECT_EQ(e.Request(3, 2), 3);
  EXPECT_EQ(e.Availability(1), 5);
  EXPECT_EQ(e.Availability(2), 3);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1, 2}));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{3, 4}));
  EXPECT_EQ(SuccessorsOf(e, 2), (V{4}));
  // Activity 5 is the sink of the four real ones. Only 3 and 4 lead to it, since 1 and 2 have real
  // successors.
  EXPECT_EQ(PredecessorsOf(e, 5), (V{3, 4}));
  EXPECT_EQ(e.ModeCount(1), 1);
  // The sum 3 + 2 + 4 + 4 = 13 is also the upper bound, the length of running everything one after
  // another.
  EXPECT_EQ(e.totalDuration, 13);
  EXPECT_EQ(e.upperBound, 13);
}

TEST(RcpspReaders, PsplibMultiModeKeepsEveryModeAndPreparesTheShortest) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 0, Fixture("small.mm")));
  EXPECT_EQ(e.ModeCount(1), 2);
  EXPECT_EQ(e.ModeCount(2), 3);
  EXPECT_EQ(e.ModeCount(3), 1);
  EXPECT_EQ(e.ModeDuration(2, 3), 6);
  EXPECT_EQ(e.ModeRequest(2, 1, 2), 4);
  EXPECT_EQ(e.ModeRequest(2, 2, 2), 6);
  EXPECT_EQ(e.ModeRequest(1, 2, 1), 4);
  EXPECT_EQ(e.Availability(2), 9);
  // Prepared: shortest modes selected, the sum of the longest modes.
  EXPECT_EQ(e.selectedModes[1], 1);
  // The shortest mode of activity 2 is its second, with duration 3 against 6 for the third, so the
  // choice follows duration and not the order of listing.
  EXPECT_EQ(e.selectedModes[2], 2);
  EXPECT_EQ(Durations(e), (V{2, 3, 5}));
  // The longest modes last 5, 6 and 5, which add up to 16, while the selected ones would give only
  // 10.
  EXPECT_EQ(e.totalDuration, 16);
  EXPECT_EQ(e.maxDuration, 6);
  EXPECT_EQ(SuccessorsOf(e, 1), (V{3}));
}

// Calls the reader directly instead of Load, so the preparation that selects the shortest modes
// does not run. The same file gives durations 2, 3, 5 through Load and 5, 6, 5 here.
TEST(RcpspReaders, PsplibMultiModePlainValuesAreTheLastListedModeBeforePreparation) {
  CRCPSP e;
  FILE* f = std::fopen(Fixture("small.mm").c_str(), "r");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(e.ReadPsplib(f));
  std::fclose(f);
  EXPECT_EQ(Durations(e), (V{5, 6, 5}));
  EXPECT_EQ(e.Request(1, 1), 1);
  EXPECT_EQ(e.Request(2, 2), 0);
}

// Both fixtures describe the same project, so the PSPLIB result serves as the expected value. The
// loop runs from the source 0 to the sink 5 to compare the dummy rows as well.
TEST(RcpspReaders, PattersonReadsRecordsAndSuccessors) {
  CRCPSP sm, rcp;
  ASSERT_TRUE(LoadPath(sm, 0, Fixture("small.sm")));
  ASSERT_TRUE(LoadPath(rcp, 1, Fixture("small.rcp")));
  EXPECT_EQ(Durations(rcp), Durations(sm));
  for (int a = 0; a <= 5; a++) {
    EXPECT_EQ(SuccessorsOf(rcp, a), SuccessorsOf(sm, a)) << a;
    EXPECT_EQ(PredecessorsOf(rcp, a), PredecessorsOf(sm, a)) << a;
  }
  EXPECT_EQ(rcp.Request(2, 1), 4);
  EXPECT_EQ(rcp.Availability(2), 3);
}

TEST(RcpspReaders, PattersonFileEndingEarlyIsRefused) {
  // Once read as far as it went; a record cut short is now a reason.
  CRCPSP e;
  e.SetSourceName("early.rcp");
  // The header announces 6 records and 1 resource with availability 7. Two complete records
  // follow, and the text ends before the third.
  EXPECT_FALSE(LoadText(e, 1, "6 1\n7\n0 0 2 2 3\n4 3 1 4\n"));
  // The message counts records from 1 with the source as the first, so its activity 3 is activity
  // 2 of the engine. The line named is the last one with text, not the empty one after the final
  // line end.
  EXPECT_EQ(e.LoadError(), "early.rcp:4: the file ends where the duration of activity 3 was expected");
  ExpectEmpty(e);
}

TEST(RcpspReaders, PattersonZeroSuccessorCountMeansNoSuccessor) {
  // Record 2 (activity 1) lists no successor: it stays linked to the sink
  // and record 3 is read as it stands.
  CRCPSP e;
  // Record k describes activity k - 1, so successors 2 and 3 of the first record are activities 1
  // and 2, and successor 4 is the sink 3. With no resources there is no availability line and a
  // record is just a duration, a count and the successors.
  ASSERT_TRUE(LoadText(e, 1, "4 0\n0 2 2 3\n3 0\n5 1 4\n0 0\n"));
  EXPECT_EQ(e.Duration(1), 3);
  EXPECT_EQ(e.Duration(2), 5);
  EXPECT_EQ(SuccessorsOf(e, 1), (V{3}));
  EXPECT_EQ(SuccessorsOf(e, 2), (V{3}));
}

TEST(RcpspReaders, BinPackingItemsAreUnitActivitiesOfOneResource) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 2, Fixture("items.bpp")));
  EXPECT_EQ(e.Availability(1), 10);
  EXPECT_EQ(e.Request(1, 1), 6);
  EXPECT_EQ(e.Request(4, 1), 3);
  EXPECT_EQ(Durations(e), (V{1, 1, 1, 1}));
  // The work is rounded up to whole bins: 18 / 10 gives 2. The general lower bound of this fixture
  // stays at the critical path, 1.
  EXPECT_EQ(e.capacityLowerBound, 2);  // 18 units of work on 10
  // A count below 1 is refused (no longer passed over), and so are
  // missing sizes.
  EXPECT_FALSE(LoadText(e, 2, "0 -3 2 0 5 3 4"));
  EXPECT_NE(e.LoadError().find(":1: the number of items is 0: it must be at least 1"), std::string::npos)
      << e.LoadError();
  // Three items are announced for capacity 10, but only two sizes follow.
  EXPECT_FALSE(LoadText(e, 2, "3 10 4 4"));
  ExpectEmpty(e);
}

// Operations are numbered job by job, so the first job of three machines holds activities 1 .. 3
// and the second 4 .. 6. Arcs join neighbours within a job only, which is why the source leads to
// 1 and 4.
TEST(RcpspReaders, JobShopChainsTheOperationsOfEachJob) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 3, Fixture("two_by_three.jss")));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(SuccessorsOf(e, 2), (V{3}));
  EXPECT_EQ(SuccessorsOf(e, 4), (V{5}));
  EXPECT_EQ(SuccessorsOf(e, 5), (V{6}));
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1, 4}));
  // Each machine is a resource of capacity 1, so it handles one operation at a time.
  for (int m = 1; m <= 3; m++) EXPECT_EQ(e.Availability(m), 1);
  EXPECT_EQ(Durations(e), (V{5, 4, 3, 2, 6, 1}));
  EXPECT_EQ(e.Request(1, 1), 1);
  EXPECT_EQ(e.Request(1, 2), 0);
  EXPECT_EQ(e.Request(4, 3), 1);
  EXPECT_EQ(e.Request(6, 2), 1);
  // A job cut short, or one job too many, fails.
  EXPECT_FALSE(LoadText(e, 3, "title\n2 2\n0 1 1 2\n1 3\n"));
  ExpectEmpty(e);
  // The header says one job but two job lines follow. The next text is the same without the extra
  // line and loads, which shows that the surplus alone causes the refusal.
  EXPECT_FALSE(LoadText(e, 3, "title\n1 2\n0 1 1 2\n1 3 0 4\n"));
  EXPECT_TRUE(LoadText(e, 3, "title\n1 2\n0 1 1 2\n"));
}

TEST(RcpspReaders, DimacsBuildsTheNetworkFromTheEdgeLines) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 4, Fixture("graph.col")));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(SuccessorsOf(e, 2), (V{3}));
  // An edge gives an arc only from the lower to the higher number. Activity 4 is thus left with
  // the sink 6 as its one successor.
  EXPECT_EQ(SuccessorsOf(e, 4), (V{6}));  // the edge 4-2 is counted, no arc
  EXPECT_EQ(SuccessorsOf(e, 3), (V{5}));
  EXPECT_EQ(Durations(e), (V{1, 1, 1, 1, 1}));
  // The standard problem lines "p edge N M" and "p col N M" read like
  // "p N M".
  for (const char* word : {"edge ", "col "}) {
    ASSERT_TRUE(LoadText(e, 4, std::string("c graph\np ") + word + "5 4\ne 1 2\ne 2 3\ne 4 2\ne 3 5\n")) << word;
    EXPECT_EQ(e.Activities(), 5);
    EXPECT_EQ(SuccessorsOf(e, 4), (V{6}));
    EXPECT_EQ(SuccessorsOf(e, 3), (V{5}));
  }
  // The edge count must match the edge lines.
  EXPECT_FALSE(LoadText(e, 4, "c graph\np 3 2\ne 1 2\n"));
  // The mismatch is refused in both directions: above, one edge line for a count of 2, and here
  // two lines for a count of 1.
  EXPECT_FALSE(LoadText(e, 4, "c graph\np 3 1\ne 1 2\ne 2 3\n"));
  // An edge listed again counts as an edge line but adds no second arc.
  ASSERT_TRUE(LoadText(e, 4, "p edge 3 3\ne 1 2\ne 1 2\ne 2 1\n"));
  // Three edge lines satisfy the count of 3, yet the repeated 1 2 and the reversed 2 1 leave a
  // single arc.
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2}));
  EXPECT_EQ(PredecessorsOf(e, 2), (V{1}));
  // The problem line may be the first line.
  EXPECT_TRUE(LoadText(e, 4, "p 3 1\ne 1 3\n"));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{3}));
}

// Resources 1 and 2 are the machines, 3 and 4 the jobs. Operation 3 is the first of job 2, so it
// needs machine 1 and resource 2 + 2 = 4. The job resources, with capacity 1, keep operations of
// one job from overlapping without fixing their order, so no arcs are needed.
TEST(RcpspReaders, OpenShopGivesEveryOperationItsMachineAndItsJob) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 5, Fixture("two_by_two_os.txt")));
  EXPECT_EQ(Durations(e), (V{3, 4, 5, 6}));
  EXPECT_EQ(e.Request(3, 1), 1);
  EXPECT_EQ(e.Request(3, 4), 1);
  EXPECT_EQ(e.Request(3, 2), 0);
  EXPECT_EQ(e.Request(3, 3), 0);
  EXPECT_EQ(e.Request(2, 2), 1);
  EXPECT_EQ(e.Request(2, 3), 1);
  for (int r = 1; r <= 4; r++) EXPECT_EQ(e.Availability(r), 1);
  EXPECT_EQ(SuccessorsOf(e, 0), (V{1, 2, 3, 4}));
  ASSERT_TRUE(LoadPath(e, 5, Fixture("two_by_two_mpos.txt")));
  // In this layout a machine may have several units: the first has 2, while the job resource 3
  // stays at 1.
  EXPECT_EQ(e.Availability(1), 2);
  EXPECT_EQ(e.Availability(2), 1);
  EXPECT_EQ(e.Availability(3), 1);
  EXPECT_EQ(Durations(e), (V{3, 4, 5, 6}));
  // A file cut short no longer loads with what it holds.
  EXPECT_FALSE(LoadText(e, 5, "title\n2 2\n3 4 5\n"));
  // Two jobs on two machines need four durations and the text held three; nothing of the earlier
  // instance may remain either.
  ExpectEmpty(e);
}

TEST(RcpspReaders, BoctorReadsModesAndSelectsTheShortest) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 6, Fixture("small.prb")));
  EXPECT_EQ(e.ModeCount(1), 2);
  EXPECT_EQ(e.ModeCount(2), 1);
  EXPECT_EQ(e.ModeRequest(1, 2, 2), 1);
  EXPECT_EQ(e.ModeRequest(3, 1, 2), 3);
  // The file lists predecessors, so the successor rows are derived from them and both directions
  // are checked.
  EXPECT_EQ(SuccessorsOf(e, 1), (V{2, 3}));
  EXPECT_EQ(PredecessorsOf(e, 3), (V{1, 2}));
  EXPECT_EQ(e.Availability(1), 6);
  EXPECT_EQ(e.Availability(2), 4);
  // Activity 3 runs in its second mode, whose duration of 1 is the shortest.
  EXPECT_EQ(e.selectedModes[3], 2);
  EXPECT_EQ(Durations(e), (V{3, 4, 1}));
  // Missing availabilities fail.
  EXPECT_FALSE(LoadText(e, 6, "1 2\n0 1 3 1 1\n5\n"));
  // The single activity was complete, but only one of the two availabilities followed.
  ExpectEmpty(e);
}

TEST(RcpspReaders, BoctorReadsMoreThan127Activities) {
  // A chain of 300 single-mode activities.
  std::string text = "300 1\n0 1 1 1\n";
  // Each line reads: one predecessor, its number, one mode, duration 2, request 1. The number of a
  // predecessor soon passes 127, the largest value of a signed byte.
  for (int a = 2; a <= 300; a++) text += "1 " + std::to_string(a - 1) + " 1 2 1\n";
  text += "3\n";
  CRCPSP e;
  ASSERT_TRUE(LoadText(e, 6, text));
  EXPECT_EQ(e.Activities(), 300);
  // The first activity lasts 1 and the other 299 last 2 each, so the chain takes 599.
  EXPECT_EQ(e.criticalPathLength, 1 + 299 * 2);
  EXPECT_EQ(PredecessorsOf(e, 300), (V{299}));
}

// A good file is loaded before the first two refusals, so data left over from it would show up in
// ExpectEmpty.
TEST(RcpspReaders, UnknownFormatsAndMissingFilesLeaveAnEmptyInstance) {
  CRCPSP e;
  ASSERT_TRUE(LoadPath(e, 0, Fixture("small.sm")));
  EXPECT_FALSE(LoadPath(e, 8, Fixture("small.sm")));
  ExpectEmpty(e);
  ASSERT_TRUE(LoadPath(e, 0, Fixture("small.sm")));
  EXPECT_FALSE(LoadText(e, -2, "6 2\n"));
  ExpectEmpty(e);
  // A valid format is restored so that the null file is the only reason left for the refusal.
  e.SetParameter(0, 0);
  EXPECT_FALSE(e.Load(nullptr));
  ExpectEmpty(e);
  EXPECT_FALSE(e.Import(nullptr));
}

// Files that are cut short, carry nonsense or announce absurd sizes fail
// cleanly, with a reason, without a crash and without a huge allocation.
struct HostileCase {
  // The text is a C string and so ends at its first zero byte; loads is the outcome expected from
  // it.
  int format;
  const char* text;
  bool loads;
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, FailsCleanly) {
  const HostileCase& c = GetParam();
  CRCPSP e;
  EXPECT_EQ(LoadText(e, c.format, c.text), c.loads) << c.text;
  if (!c.loads) {
    ExpectEmpty(e);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // No source name was set, hence the default "input" in front of the reason.
    EXPECT_EQ(e.LoadError().rfind("input:", 0), 0u) << e.LoadError();
  }
  // The limit on activities must hold whatever the outcome of the load.
  EXPECT_LE(e.Activities(), CRCPSP::kMaxActivities);
}

// Several sizes are chosen to overflow 32-bit arithmetic when combined: 65536 * 65536 is 2 to the
// power 32 and would wrap to 0, 100000 * 100000 is ten thousand million, and two resource counts
// of 2000000000 add up beyond the signed range. The Patterson value of twenty nines does not fit
// even 64 bits. A size therefore has to be checked before it is multiplied, added or used to
// allocate.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileInput,
    ::testing::Values(
        // PSPLIB: absurd or negative counts, no precedence header, no
        // availabilities, too many modes.
        HostileCase{0, "jobs (incl. supersource/sink ):  2147483647\n- renewable : 1\n- nonrenewable : 0\n"
                       "jobnr.    #modes  #successors   successors\n", false},
        HostileCase{0, "jobs (incl. supersource/sink ):  -2147483648\n- renewable : 1\n- nonrenewable : 0\n"
                       "jobnr.    #modes  #successors   successors\n", false},
        HostileCase{0, "jobs (incl. supersource/sink ):  4\n- renewable : -1\n- nonrenewable : 0\n"
                       "jobnr.    #modes  #successors   successors\n", false},
        HostileCase{0, "jobs (incl. supersource/sink ):  4\n- renewable : 2000000000\n- nonrenewable : 2000000000\n"
                       "jobnr.    #modes  #successors   successors\n", false},
        HostileCase{0, "jobs (incl. supersource/sink ):  3\n- renewable : 1\n- nonrenewable : 0\n"
                       "jobnr.    #modes  #successors   successors\n 2 1000000 1 3\n****\n", false},
        HostileCase{0, "jobs (incl. supersource/sink ):  3\n- renewable : 1\n- nonrenewable : 0\n"
                       "jobnr.    #modes  #successors   successors\n 1 1 1 2\n 2 1 2000000000 3\n****\n----\n"
                       " 2 1 3 1\n****\nRESOURCEAVAILABILITIES\n  4\n", false},
        HostileCase{0, "jobs (incl. supersource/sink ):  3\n- renewable : 1\n- nonrenewable : 0\n"
                       "jobnr.    #modes  #successors   successors\n 1 1 1 2\n 2 1 1 3\n****\n----\n"
                       " 2 1 3 1\n****\nRESOURCEAVAILABILITIES\n", false},
        HostileCase{0, "", false}, HostileCase{0, "\x01\x02\xff\n\n\n", false},
        // Patterson: absurd header, header cut short, negative counts.
        HostileCase{1, "2147483647 1\n1\n", false}, HostileCase{1, "12000 0\n", false},
        HostileCase{1, "-5 2\n", false}, HostileCase{1, "5 -2\n", false}, HostileCase{1, "5", false},
        HostileCase{1, "4 1 3 0 0 99999999999999999999 -1 2 3 4", false},
        // Bin packing, job shop, DIMACS, open shop, Boctor.
        HostileCase{2, "2147483647 10 1 2 3\n", false}, HostileCase{3, "t\n65536 65536\n0 1\n", false},
        HostileCase{3, "t\n2147483647 2\n", false}, HostileCase{4, "p 2147483647 0\n", false},
        HostileCase{4, "p 100000 0\n", false}, HostileCase{4, "e 1 2\n", false},
        HostileCase{5, "t\n100000 100000\n1\n", false}, HostileCase{5, "t\n0 3\n", false},
        HostileCase{6, "2147483647 2147483647\n", false}, HostileCase{6, "2 1\n0 200 1 1\n", false},
        HostileCase{6, "2 1\n5 -1 -2 9 0 1 1 1", false},
        // Combined: no tags, no project part, a project part that is empty.
        HostileCase{7, "p satk 1 1\n1 1 0\n", false}, HostileCase{7, "<satk>\np satk 1 1\n1 1 0\n</satk>\n", false},
        HostileCase{7, "<satk>\n</satk>\n<rcpsp>\n", false}));
