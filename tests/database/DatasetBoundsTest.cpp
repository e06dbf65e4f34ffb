// Lower bounds for a whole dataset: every bound at most the published
// optimum, the same bounds for one and for several threads (and the same
// as one engine bounding the instances in turn), and the instances that
// get no bound say why.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BoundTables.h"
#include "DatasetBounds.h"
#include "FakeHost.h"
#include "InstanceTestSupport.h"
#include "rcpsp/CRCPSP.h"

namespace {
class DatasetBounds : public ::testing::Test {
 protected:
  FakeHost host;
  TSession session{&host};

  std::vector<TInstanceBound> Bound(const std::string& path, const std::string& text, int jobs, int type = 9) {
    WriteText(path, text);
    TCSVTable table;
    TableFromText(table, text);
    TBoundOptions options;
    options.jobs = jobs;
    options.type = type;
    std::vector<TInstanceBound> bounds = BoundDataset(session, path, table, options);
    return bounds;
  }
};

// A sample of the public j30 set (every step-th parameter) with the
// published optima; empty without the public data.
std::string J30Sample(int step, std::map<int, int>& optimum) {
  std::string table;
  if (!ReadWholeFile(SharedDataPath("psplib-sm/j30-optimum.csv"), table)) return "";
  TBoundTable published;
  ReadOptimumCsv(table, published);
  std::map<std::string, int> byName;
  for (const TTableRow& row : published.rows) byName[row.name] = row.upper;
  std::string text = "Format;sm\nID;Ref1;Ref2;Ref3\n";
  int id = 0;
  for (int p = 1; p <= 48; p += step)
    for (int i = 1; i <= 10; i++) {
      const std::string name = "j30" + std::to_string(p) + "_" + std::to_string(i) + ".sm";
      text += std::to_string(++id) + ";" + SharedDataPath("psplib-sm/j30/" + name) + ";0;0;0;0;0;0;0;0;0;0;0\n";
      optimum[id] = byName[name];
    }
  return text;
}
}  // namespace

TEST_F(DatasetBounds, AtMostTheOptimumAndTheSameForAnyNumberOfThreads) {
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  ScratchFolder scratch;
  std::map<int, int> optimum;
#if defined(__SANITIZE_ADDRESS__)
  const int step = 12;
#else
  const int step = 3;
#endif
  const std::string text = J30Sample(step, optimum);
  const std::vector<TInstanceBound> one = Bound(scratch / "d.csv", text, 1);
  const std::vector<TInstanceBound> two = Bound(scratch / "d.csv", text, 2);
  const std::vector<TInstanceBound> three = Bound(scratch / "d.csv", text, 3);
  ASSERT_EQ(one.size(), optimum.size());
  ASSERT_EQ(two.size(), one.size());
  ASSERT_EQ(three.size(), one.size());
  CRCPSP engine;  // one engine bounding the instances in turn
  engine.SetParameter(0, 0);
  for (std::size_t i = 0; i < one.size(); i++) {
    ASSERT_TRUE(one[i].bounded) << one[i].file << ": " << one[i].reason;
    EXPECT_LE(one[i].value, optimum[one[i].id]) << one[i].file;
    EXPECT_GT(one[i].value, 0);
    EXPECT_GE(one[i].cpuMs, 0);
    EXPECT_EQ(two[i].id, one[i].id);
    EXPECT_EQ(two[i].value, one[i].value) << one[i].file;
    EXPECT_EQ(three[i].value, one[i].value) << one[i].file;
    FILE* file = std::fopen(one[i].file.c_str(), "r");
    ASSERT_TRUE(engine.Load(file));
    std::fclose(file);
    EXPECT_EQ(engine.RootBound(9), one[i].value) << one[i].file;
  }
  // Lower types prove no more.
  const std::vector<TInstanceBound> weak = Bound(scratch / "d.csv", text, 2, 0);
  for (std::size_t i = 0; i < one.size(); i++) EXPECT_LE(weak[i].value, one[i].value);
}

TEST_F(DatasetBounds, InstancesWithoutABoundSayWhy) {
  FixtureCopy fixtures;
  WorkingFolder here(fixtures.path);
  const std::string rows = "ID;Ref1;Ref2;Ref3\n"
                           "1;upload/j301_1.sm;0;0;0;0;0;0;0;0;0;0;0\n"
                           "2;upload/absent.sm;0;0;0;0;0;0;0;0;0;0;0\n"
                           "3;instances/small.rcs;0;0;0;0;0;0;0;0;0;0;0\n"
                           "4;upload/j301_1.sm;0;0\n";  // not an instance row yet
  ScratchFolder scratch;
  std::vector<TInstanceBound> bounds = Bound(scratch / "d.csv", "Format;sm\n" + rows, 2);
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_TRUE(bounds[0].bounded);
  EXPECT_EQ(bounds[0].value, 43);  // the published optimum of j301_1
  EXPECT_FALSE(bounds[1].bounded);
  EXPECT_EQ(bounds[1].reason, "the instance ./upload/absent.sm did not load");
  ASSERT_EQ(host.prompts.size(), 1u);
  EXPECT_FALSE(bounds[2].bounded);  // read as PSPLIB, it does not load either
  // The reader's reason, naming the file and the line.
  EXPECT_EQ(bounds[2].reason.rfind("the instance did not load: ./instances/small.rcs:", 0), 0u) << bounds[2].reason;

  std::vector<TInstanceBound> combined = Bound(scratch / "c.csv", "Format;rcs\n" + rows, 1);
  ASSERT_EQ(combined.size(), 3u);
  EXPECT_FALSE(combined[2].bounded);
  EXPECT_NE(combined[2].reason.find("satisfiability part"), std::string::npos) << combined[2].reason;
}

TEST_F(DatasetBounds, ProgressFromTheCallingThreadEndsAtAll) {
  FixtureCopy fixtures;
  WorkingFolder here(fixtures.path);
  ScratchFolder scratch;
  std::string text = "Format;sm\nID;Ref1;Ref2;Ref3\n";
  for (int id = 1; id <= 5; id++) text += std::to_string(id) + ";upload/j301_1.sm;0;0;0;0;0;0;0;0;0;0;0\n";
  WriteText(scratch / "d.csv", text);
  TCSVTable table;
  TableFromText(table, text);
  std::vector<std::pair<int, int>> calls;
  TBoundOptions options;
  options.jobs = 2;
  options.progress = [&calls](int done, int total, double) { calls.push_back({done, total}); };
  std::vector<TInstanceBound> bounds = BoundDataset(session, scratch / "d.csv", table, options);
  ClearCSVTable(table);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), std::make_pair(5, 5));
  for (const TInstanceBound& b : bounds) EXPECT_EQ(b.value, 43);
}
