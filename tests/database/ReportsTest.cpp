// Set statistics and the performance report of an upload.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "DatasetFile.h"
#include "FakeHost.h"
#include "Reports.h"
#include "TestPaths.h"

namespace {
TVector<int> List(std::initializer_list<int> values) {
  TVector<int> list;
  for (int v : values) list.Add(v);
  return list;
}

std::string StatisticsOf(const char* fixture) {
  TSession session;
  TCSVTable table;
  TRowSplit split;
  EXPECT_EQ(ReadDatasetPath(session, FixturePath(std::string("database/fixtures/datasets/") + fixture), table, split),
            kFileAccepted);
  std::string text = SetStatisticsText(table);
  return text;
}

std::string StatisticsOfText(const std::string& text) {
  TSession session;
  TCSVTable table;
  FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  EXPECT_TRUE(LoadCSVFile(session, table, file, ";"));
  std::fclose(file);
  std::string statistics = SetStatisticsText(table);
  return statistics;
}
}  // namespace

// Ten instances: 4 optima, 6 with LB = UB, 4 with LB < UB; rows that are no
// instances (ID 0, ID "x", 12 fields, record sets) are left out; row 9 has
// no CPM column and row 10 a CPM of 0: no deviation, but both count in N.
TEST(SetStatistics, TenInstances) {
  const std::string expected =
      "Set statistics:\nNumber of instances:\t10"
      "\n- 3 rows left out (no instance rows): line 15 (the ID \"0\" is no whole number above 0), line 16 (the ID "
      "\"x\" is no whole number above 0), line 17 (cut short: 12 fields, where an instance row has at least 13)"
      "\n- Solved (exact proc.):\t4 (40.00%)"
      "\n- Closed (LB=UB):\t\t6 (60.00%)"
      "\n- Open (LB<UB):\t\t4 (40.00%)"
      "\nAverage deviation over CPM:\n- Lower bound:\t\t6.25%\n- Upper bound:\t\t11.25%"
      "\nSum of lower bounds:\t350"
      "\nSum of upper bounds:\t377"
      "\nOpen time units:\t\t27 (7.71%)"
      "\nAvg CPU lower bounds:\t0.185s (max 1.000s)"
      "\nAvg CPU upper bounds:\t0.525s (max 2.000s)"
      "\nAvg CPU optimal sol.:\t0.900s (max 4.000s)"
      "\n"
      "\nReference 1:\n- Lower bounds:\t\t3 (30.00%)\n- Upper bounds:\t\t1 (10.00%)\n- Optimal solutions:\t\t1 (10.00%)"
      "\nReference 2:\n- Upper bounds:\t\t4 (40.00%)\n- Optimal solutions:\t\t2 (20.00%)"
      "\nReference 3:\n- Lower bounds:\t\t1 (10.00%)\n- Upper bounds:\t\t2 (20.00%)\n- Optimal solutions:\t\t1 (10.00%)";
  EXPECT_EQ(StatisticsOf("statistics-10.csv"), expected);
}

// One percent sign everywhere: the box and the log record carry the same
// text.
TEST(SetStatistics, BoxAndLogShowOnePercentSign) {
  FakeHost host;
  TSession session{&host};
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, FixturePath("database/fixtures/datasets/statistics-10.csv"), table, split),
            kFileAccepted);
  session.OpenBusyDialog();
  SetStatistics(session, table);
  EXPECT_FALSE(session.BusyDialogOpen());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "Message");
  EXPECT_NE(host.boxes[0].text.find("4 (40.00%)\n"), std::string::npos);
  EXPECT_EQ(host.boxes[0].text.find("%%"), std::string::npos);
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "SetStatistics");
  EXPECT_EQ(host.records[0].text, host.boxes[0].text);
}

TEST(SetStatistics, WithoutReferencesOrBounds) {
  // Text references only: no Reference block; the text ends with the line end.
  std::string text = StatisticsOf("text-references.csv");
  EXPECT_EQ(text.find("Reference"), std::string::npos);
  EXPECT_NE(text.find("\n- Closed (LB=UB):\t\t1 (50.00%)\n- Open (LB<UB):\t\t1 (50.00%)"), std::string::npos);
  EXPECT_NE(text.find("- Lower bound:\t\t2.56%\n- Upper bound:\t\t160.46%"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');

  // Nothing computed yet: no bound, so the sum of lower bounds is 0 and the
  // open time units have no percentage.
  text = StatisticsOf("not-computed.csv");
  EXPECT_NE(text.find("\nOpen time units:\t\t0 (n/a)"), std::string::npos);
  EXPECT_NE(text.find("\n- Closed (LB=UB):\t\t0 (0.00%)\n- Open (LB<UB):\t\t0 (0.00%)"
                      "\n- Bounds not known (LB or UB):\t2 (100.00%): instances 1, 2\n"),
            std::string::npos)
      << text;

  // No instance row: nothing is shown.
  FakeHost host;
  TSession session{&host};
  EXPECT_EQ(StatisticsOfText("Title;no instances\nID;Ref1;Ref2;Ref3\n# Record sets:\nID;1\n"), "");
  TCSVTable empty;
  SetStatistics(session, empty);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(host.records.empty());
}

// Only a row with both bounds known (above 0) is open, closed or solved;
// a row without them, and a row with LB above UB, are counted on lines of
// their own with their IDs (the first ten).
TEST(SetStatistics, UnknownBoundsAndContradictions) {
  const std::string head = "ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time\n";
  auto row = [](int id, const std::string& lb, const std::string& ub, const std::string& opt) {
    return std::to_string(id) + ";i.sm;0;0;" + lb + ";1;0;" + ub + ";1;0;" + opt + ";1;0\n";
  };
  struct Case {
    const char* name;
    std::string rows;
    std::string lines;  // from "- Solved" to the line before "Average deviation"
  } cases[] = {
      {"fresh dataset: every bound -1",
       row(1, "-1", "-1", "-1") + row(2, "-1", "-1", "-1") + row(3, "-1", "-1", "-1"),
       "- Solved (exact proc.):\t0 (0.00%)\n- Closed (LB=UB):\t\t0 (0.00%)\n- Open (LB<UB):\t\t0 (0.00%)\n"
       "- Bounds not known (LB or UB):\t3 (100.00%): instances 1, 2, 3\n"},
      {"one bound known, an optimum without bounds",
       row(1, "38", "0", "0") + row(2, "0", "50", "0") + row(3, "0", "0", "40") + row(4, "40", "40", "40"),
       "- Solved (exact proc.):\t1 (25.00%)\n- Closed (LB=UB):\t\t1 (25.00%)\n- Open (LB<UB):\t\t0 (0.00%)\n"
       "- Bounds not known (LB or UB):\t3 (75.00%): instances 1, 2, 3\n"},
      {"LB above UB",
       row(1, "50", "45", "45") + row(2, "38", "50", "0") + row(3, "43", "43", "43") + row(4, "44", "43", "0"),
       "- Solved (exact proc.):\t1 (25.00%)\n- Closed (LB=UB):\t\t1 (25.00%)\n- Open (LB<UB):\t\t1 (25.00%)\n"
       "- Contradictions (LB>UB):\t2 (50.00%): instances 1, 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string statistics = StatisticsOfText(head + c.rows);
    const size_t from = statistics.find("- Solved"), to = statistics.find("Average deviation");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(statistics.substr(from, to - from), c.lines);
  }

  // Twelve rows without bounds: the first ten IDs, then how many more.
  std::string rows;
  for (int id = 1; id <= 12; id++) rows += row(id, "-1", "-1", "-1");
  EXPECT_NE(StatisticsOfText(head + rows).find("\t12 (100.00%): instances 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more\n"),
            std::string::npos);
}

// Only upper-bound results, one for every instance of the upload: no
// "Lower Bounds" block, the "Open time units" lines shown.  Row 2 got no
// result; RL is shorter than L (missing values).
TEST(ReportPerformance, UpperBoundsForEveryInstance) {
  TVector<int> L = List({40, 50, -1, 30}), U = List({44, 50, -1, 33}), RL, RU = List({44, 50, -1, 35}),
               CP = List({40, 0, -1, 30});
  const std::string expected =
      "\nInstances: 3"
      "\nUpper Bounds:\t\t3"
      "\n- Average deviations:\n  - over CPM:\t\t8.89%\n  - over best LB:\t\t8.89%\n  - over best UB:\t\t2.02%"
      "\n- Best Known:\t\t2 (66.67%)"
      "\n- Closed (using best LBs):\t1 (33.33%)"
      "\n- Sum of time units:\t129"
      "\n- Open time units: \n  - to LBs:\t\t9 (7.50%)\n  - to UBs:\t\t2 (1.57%)";
  EXPECT_EQ(PerformanceText(L, U, RL, RU, CP), expected);

  FakeHost host;

  TSession session{&host};
  ReportPerformance(session, L, U, RL, RU, CP);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, expected);
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "ReportPerformance");
  EXPECT_NE(host.records[0].text.find("to LBs:\t\t9 (7.50%)"), std::string::npos);
}

TEST(ReportPerformance, LowerBoundsAndAnOptimum) {
  TVector<int> L = List({40, 50, 30}), U = List({40, 55, 36}), RL = List({40, 48, -1}), RU = List({40, -1, -1}),
               CP = List({38, 45, 30});
  const std::string expected =
      "\nInstances: 3"
      "\nOptimal results:\t\t1 (33.33%)"
      "\nUpper Bounds:\t\t1"
      "\n- Average deviations:\n  - over CPM:\t\t5.26%\n  - over best LB:\t\t0.00%\n  - over best UB:\t\t0.00%"
      "\n- Best Known:\t\t1 (33.33%)"
      "\n- Closed (using best LBs):\t1 (33.33%)"
      "\n- Sum of time units:\t40"
      "\nLower Bounds:\t\t2"
      "\n- Average deviations:\n  - over CPM:\t\t5.96%\n  - below best LB:\t\t2.00%\n  - below best UB:\t\t6.36%"
      "\n- Best Known:\t\t1 (33.33%)"
      "\n- Closed (using best UBs):\t1 (33.33%)"
      "\n- Sum of time units:\t\t88";
  EXPECT_EQ(PerformanceText(L, U, RL, RU, CP), expected);
}

TEST(ReportPerformance, EdgeCases) {
  // Every upper-bound result equals the lower bound: all closing.
  std::string text = PerformanceText(List({10, 20}), List({10, 20}), List({}), List({10, 20}), List({5, 5}));
  EXPECT_NE(text.find("\n- Closed (using best LBs):\t2 (100.00%)"), std::string::npos);
  EXPECT_EQ(text.find("Lower Bounds"), std::string::npos);

  // Not every instance has an upper-bound result: no open time units.
  text = PerformanceText(List({10, 20}), List({12, 20}), List({}), List({12, -1}), List({}));
  EXPECT_NE(text.find("\nUpper Bounds:\t\t1"), std::string::npos);
  EXPECT_EQ(text.find("Open time units"), std::string::npos);

  // Bounds of 0: no deviation term, "n/a" where the sum divides.
  text = PerformanceText(List({0}), List({0}), List({}), List({0}), List({0}));
  EXPECT_EQ(text,
            "\nInstances: 1\nUpper Bounds:\t\t1"
            "\n- Average deviations:\n  - over CPM:\t\t0.00%\n  - over best LB:\t\t0.00%\n  - over best UB:\t\t0.00%"
            "\n- Best Known:\t\t1 (100.00%)\n- Closed (using best LBs):\t1 (100.00%)\n- Sum of time units:\t0"
            "\n- Open time units: \n  - to LBs:\t\t0 (n/a)\n  - to UBs:\t\t0 (n/a)");

  // Nothing to report: no instance, or no result; nothing is shown.
  FakeHost host;
  TSession session{&host};
  EXPECT_EQ(PerformanceText(List({-1, -1}), List({5, 5}), List({5, 5}), List({5, 5}), List({})), "");
  EXPECT_EQ(PerformanceText(List({5}), List({5}), List({-1}), List({-1}), List({5})), "");
  EXPECT_EQ(PerformanceText(List({}), List({}), List({}), List({}), List({})), "");
  ReportPerformance(session, List({5}), List({5}), List({}), List({}), List({}));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(host.records.empty());
}
