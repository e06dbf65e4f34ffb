// The readers on malformed files: each refuses with the line and reason
// its fixture names, a relabelled network is refused at an arc that runs
// backwards, what real files need is still read, and well-formed files
// without a feasible schedule load with their reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "FileText.h"
#include "InstanceInvariants.h"
#include "MalformedFixtures.h"
#include "RcpspTestSupport.h"

using namespace rcpsptest;
using V = std::vector<int>;

namespace {
std::string Fixture(const std::string& name) { return FixturePath("engines/rcpsp/fixtures/" + name); }

// A literal with its NUL bytes (all but the terminating one).
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

bool LoadNamed(CRCPSP& e, int format, const std::string& path) {
  e.SetSourceName(path);
  return LoadPath(e, format, path);
}

// The Patterson text of a project whose real activities are numbered the
// other way round (activity a becomes N + 1 - a): the same network, with
// every arc between real activities running from a higher to a lower
// number.
std::string ReversedPatterson(const CRCPSP& e) {
  const int n = e.Activities(), R = e.Resources();
  auto label = [n](int a) { return a == 0 || a == n + 1 ? a : n + 1 - a; };
  std::vector<int> of(n + 2);  // the activity that takes each new number
  for (int a = 0; a <= n + 1; a++) of[label(a)] = a;
  std::string text = std::to_string(n + 2) + " " + std::to_string(R) + "\n";
  for (int r = 1; r <= R; r++) text += std::to_string(e.Availability(r)) + " ";
  text += "\n";
  for (int k = 0; k <= n + 1; k++) {
    const int a = of[k];
    text += std::to_string(e.Duration(a));
    for (int r = 1; r <= R; r++) text += " " + std::to_string(e.Request(a, r));
    const std::vector<int> after = SuccessorsOf(e, a);
    text += " " + std::to_string(after.size());
    for (int s : after) text += " " + std::to_string(label(s) + 1);
    text += "\n";
  }
  return text;
}
}  // namespace

TEST(RcpspMalformed, EveryFixtureIsRefusedWithItsLineAndReason) {
  int files = 0;
  for (const TMalformedFixture& f : kMalformedFixtures) {
    const std::string path = Fixture(std::string("malformed/") + f.file);
    ASSERT_TRUE(PathExists(path)) << path;
    CRCPSP e;
    EXPECT_FALSE(LoadNamed(e, f.code, path)) << f.file;
    const std::string expected = path + ":" + std::to_string(f.line) + ": ";
    EXPECT_EQ(e.LoadError().rfind(expected, 0), 0u) << f.file << "\n" << e.LoadError();
    EXPECT_NE(e.LoadError().find(f.phrase), std::string::npos) << f.file << "\n" << e.LoadError();
    const std::string text = ReadAll(path);
    EXPECT_EQ(invariants::BrokenFailure(e, path, invariants::LineCount(text.data(), text.size())), "") << f.file;
    files++;
  }
  EXPECT_GE(files, 60);
}

TEST(RcpspMalformed, ReasonsNameTheFileGivenAndLastUntilTheNextLoad) {
  CRCPSP e;
  const std::string path = Fixture("malformed/cycle.sm");
  EXPECT_FALSE(LoadPath(e, 0, path));
  EXPECT_EQ(e.LoadError().rfind("input:23: arc 5 -> 2", 0), 0u) << e.LoadError();  // no name given
  e.Reset();  // the database resets after a failed load: the reason stays
  EXPECT_NE(e.LoadError(), "");
  e.SetSourceName("next.sm");  // a new file: the old reason is forgotten
  EXPECT_EQ(e.LoadError(), "");
  EXPECT_FALSE(LoadPath(e, 0, path));
  EXPECT_EQ(e.LoadError().rfind("next.sm:23: ", 0), 0u);
  ASSERT_TRUE(LoadPath(e, 0, Fixture("small.sm")));
  EXPECT_EQ(e.LoadError(), "");
  EXPECT_FALSE(LoadPath(e, 8, Fixture("small.sm")));
  EXPECT_EQ(e.LoadError(), "next.sm: unknown load format 8 (0 to 7 are read)");
  e.SetParameter(0, 0);
  EXPECT_FALSE(e.Load(nullptr));
  EXPECT_EQ(e.LoadError(), "next.sm: no file to read");
}

TEST(RcpspMalformed, RelabelledNetworkIsRefusedAtAnArcThatRunsBackwards) {
  CRCPSP original;
  ASSERT_TRUE(LoadPath(original, 1, Fixture("small.rcp")));
  ASSERT_EQ(original.criticalPathLength, 7);
  CRCPSP e;
  e.SetSourceName("reversed.rcp");
  EXPECT_FALSE(LoadText(e, 1, ReversedPatterson(original)));
  // Old activity 2 (its arc to 4 now 3 -> 1 in model numbers) is the
  // file's record 4 on line 6, its successor old 4 the file's 2.
  EXPECT_EQ(e.LoadError(),
            "reversed.rcp:6: arc 4 -> 2 does not run from a lower to a higher number (activities must be numbered "
            "in precedence order)");
  EXPECT_EQ(e.Activities(), 0);
}

TEST(RcpspMalformed, RelabelledPublicNetworkIsRefusedToo) {
  // The case once read with critical path 10 instead of 38.
  REQUIRE_SHARED_DATA("psplib-sm/j30/j301_1.sm");
  CRCPSP original;
  ASSERT_TRUE(LoadPath(original, 0, SharedDataPath("psplib-sm/j30/j301_1.sm")));
  ASSERT_EQ(original.criticalPathLength, 38);
  CRCPSP e;
  e.SetSourceName("j301_1.reversed.rcp");
  EXPECT_FALSE(LoadText(e, 1, ReversedPatterson(original)));
  // The first arc that runs into a lower number is named, as it runs.
  const std::string& reason = e.LoadError();
  EXPECT_NE(reason.find("does not run from a lower to a higher number"), std::string::npos) << reason;
  int from = 0, to = 0;
  ASSERT_EQ(std::sscanf(reason.c_str() + reason.find(": arc ") + 6, "%d -> %d", &from, &to), 2) << reason;
  EXPECT_GT(from, to);
  // In the original numbering it is an arc of the network.
  const std::vector<int> after = SuccessorsOf(original, 32 - from);
  EXPECT_NE(std::find(after.begin(), after.end(), 32 - to), after.end()) << reason;
}

TEST(RcpspMalformed, ANulByteIsNoEndOfText) {
  // Once a NUL ended a line or a token unseen: "e 1 2<NUL> 7" read as
  // "e 1 2", "0<NUL>x" as 0.
  struct Case {
    int format;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {4, Bytes("p edge 3 1\ne 1 2\0 7\n"), "input:2: expected the second node of the edge, found \"2?\""},
      {1, Bytes("4 0\n0 1 2\n3 1 3\n2 1 4\n0 0\0x\n"),
       "input:5: expected the successor count of activity 4, found \"0?x\""},
      {1, Bytes("4 0\n0 1 2\n3 1 3\n2 1 4\n0 0\n\0"),
       "input:6: unexpected \"?\" after the last of the 4 activities the first line announces"},
      {0, ReadAll(Fixture("small.sm")).replace(ReadAll(Fixture("small.sm")).find("    5    3"), 10, Bytes("    5 \0  3")),
       "input:38: expected the availability of resource 2, found \"?\""},
  };
  for (const Case& c : cases) {
    CRCPSP e;
    EXPECT_FALSE(LoadText(e, c.format, c.text)) << c.reason;
    EXPECT_EQ(e.LoadError(), c.reason);
  }
}

TEST(RcpspMalformed, WhatRealFilesNeedIsStillRead) {
  // CRLF line ends, no final line end, trailing blank lines: the same
  // instance as the fixture itself, in every layout.
  struct Case {
    const char* fixture;
    int format;
  };
  const Case cases[] = {{"small.sm", 0}, {"small.mm", 0}, {"small.rcp", 1}, {"items.bpp", 2}, {"two_by_three.jss", 3},
                        {"graph.col", 4}, {"two_by_two_os.txt", 5}, {"small.prb", 6}, {"small.rcs", 7}};
  for (const Case& c : cases) {
    CRCPSP plain;
    ASSERT_TRUE(LoadPath(plain, c.format, Fixture(c.fixture))) << c.fixture;
    std::string text = ReadAll(Fixture(c.fixture)), crlf, cut = text, blank = text + "\n\n  \n\t\n";
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    while (!cut.empty() && cut.back() == '\n') cut.pop_back();
    for (const std::string& variant : {crlf, cut, blank}) {
      CRCPSP e;
      ASSERT_TRUE(LoadText(e, c.format, variant)) << c.fixture << ": " << e.LoadError();
      EXPECT_EQ(e.Activities(), plain.Activities()) << c.fixture;
      EXPECT_EQ(e.criticalPathLength, plain.criticalPathLength) << c.fixture;
      for (int a = 0; a <= e.Activities() + 1; a++) EXPECT_EQ(SuccessorsOf(e, a), SuccessorsOf(plain, a)) << c.fixture;
      for (int r = 1; r <= e.Resources(); r++) EXPECT_EQ(e.Availability(r), plain.Availability(r)) << c.fixture;
    }
  }
  // A Patterson successor count of 0 means no successor; MMLIB's
  // tab-separated layout without a head reads.
  CRCPSP e;
  ASSERT_TRUE(LoadText(e, 1, "4 0\n0 2 2 3\n3 0\n5 1 4\n0 0\n"));
  EXPECT_EQ(SuccessorsOf(e, 1), (V{3}));
  ASSERT_TRUE(LoadText(e, 0,
                       "jobs  (incl. supersource/sink ):\t4\nRESOURCES\n- renewable : 1 R\n- nonrenewable : 1 N\n"
                       "- doubly constrained : 0 D\n****\nPRECEDENCE RELATIONS:\njobnr.    #modes  #successors   "
                       "successors\n1\t1\t2\t\t2 3 \n2\t2\t1\t\t4 \n3\t1\t1\t\t4 \n4\t1\t0\t\t\n****\n"
                       "REQUESTS/DURATIONS\njobnr.\tmode\tdur\tR1\tN1\t\n-----\n1\t1\t0\t0\t0\t\n2\t1\t3\t2\t1\t\n"
                       "\t2\t5\t1\t0\t\n3\t1\t2\t1\t1\t\n4\t1\t0\t0\t0\t\n****\n\n RESOURCE AVAILABILITIES \n"
                       "\tR 1\tN 1\n\t3\t2\n\n****\n"))
      << e.LoadError();
  EXPECT_EQ(e.ModeCount(1), 2);
  EXPECT_EQ(e.Availability(2), 2);
}

TEST(RcpspMalformed, WellFormedButInfeasibleInstancesLoadWithTheirReasons) {
  TVector<TInfeasibility> reasons;
  CRCPSP e;
  // Single-mode: activity 2 (file number 3) asks 9 of resource 1, which
  // has 5.
  ASSERT_TRUE(LoadText(e, 1, "6 2\n5 3\n0 0 0 2 2 3\n3 2 1 2 4 5\n2 9 0 1 5\n4 1 3 1 6\n4 0 2 1 6\n0 0 0 0\n"));
  e.Infeasibilities(reasons);
  ASSERT_EQ(reasons.count, 1);
  EXPECT_EQ(e.InfeasibilityText(reasons.items[0], e.FileActivityNumber(0)),
            "activity 3 requests 9 units of renewable resource 1, above its availability of 5");
  // Multi-mode: activity 1 overloads resource 1 in every mode; activity 2
  // fits in none of its two modes, each for another resource; the
  // non-renewable resource 3 needs at least 2 + 1 + 2 in total, above 4.
  BuildMulti(e, {{{2, {9, 0, 2}}, {3, {8, 1, 3}}}, {{1, {6, 0, 1}}, {1, {0, 7, 2}}}, {{4, {1, 1, 2}}}}, {}, {5, 6, 4},
             2);
  e.Infeasibilities(reasons);
  ASSERT_EQ(reasons.count, 4);
  EXPECT_EQ(e.InfeasibilityText(reasons.items[0], 0),
            "activity 1 requests 8 units of renewable resource 1 in every mode, above its availability of 5");
  EXPECT_EQ(e.InfeasibilityText(reasons.items[1], 0),
            "activity 2 fits in none of its modes: mode 1 requests 6 units of renewable resource 1, above its "
            "availability of 5");
  EXPECT_EQ(reasons.items[2].mode, 2);
  EXPECT_EQ(reasons.items[2].resource, 2);
  EXPECT_EQ(e.InfeasibilityText(reasons.items[3], 0),
            "the modes of least request need 5 units of non-renewable resource 3 in total, above its availability "
            "of 4");
  // A feasible instance has none; requests equal to the availability fit.
  BuildMulti(e, {{{2, {5, 0, 2}}}, {{1, {0, 6, 2}}}}, {}, {5, 6, 4}, 2);
  e.Infeasibilities(reasons);
  EXPECT_EQ(reasons.count, 0);
}
