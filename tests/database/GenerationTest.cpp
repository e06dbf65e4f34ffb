// GenerateInstanceSet and CreateSubset: instance files in the engine's
// formats (with and without simplification), byte-for-byte copies of
// combined files, the instance lists and keywords of a subset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Generation.h"
#include "InstanceTestSupport.h"
#include "rcpsp/CRCPSP.h"

namespace {
class Generation : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<WorkingFolder> here;
  FakeHost host;
  TSession session{&host};
  TCSVTable dataset;

  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directory(scratch / "out");
    fs::copy(FixtureFolder() + "/instances", scratch.path, fs::copy_options::recursive);
    fs::copy(FixtureFolder() + "/upload/choice.rcs", scratch / "choice.rcs");
    here.reset(new WorkingFolder(scratch.path));
  }
  void TearDown() override {
    ClearCSVTable(dataset);
    here.reset();
  }
  std::string File(const std::string& name) const { return scratch / name; }
  TGenerationOutcome Generate(const std::string& format, const std::string& rows, const std::string& prefix = "out/I") {
    WriteText(File("set.csv"), "Title;generation\nFormat;" + format + "\nID;Ref1;Ref2;Ref3\n" + rows);
    EXPECT_TRUE(LoadCSVPath(session, dataset, File("set.csv"), ";"));
    return GenerateInstanceSet(session, File("set.csv"), File(prefix), 1, 1, &dataset);
  }
  // Reads a written instance back in format.
  bool Reread(CRCPSP& engine, const std::string& name, int format) {
    engine.SetParameter(0, format);
    FILE* file = std::fopen(File(name).c_str(), "r");
    if (file == nullptr) return false;
    bool loaded = engine.Load(file);
    std::fclose(file);
    return loaded;
  }
};

// Ref2, Ref3 and nine more fields: an instance row of 13 fields.
const char* const kTail = ";0;0;0;0;0;0;0;0;0;0;0";

std::string SubsetDataset(int instances) {
  std::string text = "Title;subset\nFormat;rcp\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;"
                     "OPT value;OPT ref;OPT time\n";
  for (int i = 1; i <= instances; i++)
    text += std::to_string(i) + ";f" + std::to_string(i) + ".rcp;0;0;" + std::to_string(10 + i % 3) + ";1;0;" +
            std::to_string(11) + ";1;0;0;0;0\n";
  return text + "# Record sets:\nID;1\n# Author(s);x\n";
}

std::vector<int> KeptIds(const std::string& text) {
  std::vector<int> ids;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    if (std::count(line.begin(), line.end(), ';') >= 12 && std::atoi(line.c_str()) > 0) ids.push_back(std::atoi(line.c_str()));
    at = end + 1;
  }
  return ids;
}
}  // namespace

TEST(InstanceSelection, Lists) {
  std::vector<int> hundreds = {1, 3, 4};
  for (int i = 11; i <= 991; i += 10) hundreds.push_back(i);
  struct Case {
    const char* text;
    std::vector<int> numbers;
  } cases[] = {
      {"1-1000:10;3;4", hundreds},
      {"5;3;5;1-3", {1, 2, 3, 5}},
      {"10-1", {}},
      {"1-4:0", {}},
      {"1-4:-2", {}},
      {"Open", {}},
      {"CLOSED", {}},
      {"", {}},
      {"x;7;;2-3", {2, 3, 7}},
      {" 8; 2- 3 ;1 -4", {1, 2, 3, 8}},  // blanks before numbers only
      {"2-9:3", {2, 5, 8}},
      {"4-4", {4}},
  };
  for (const Case& c : cases) EXPECT_EQ(TInstanceSelection(c.text).Numbers(1000), c.numbers) << c.text;
  // A huge range is clamped and never spelled out number by number.
  EXPECT_EQ(TInstanceSelection("1-99999999999").Numbers(5), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(TInstanceSelection("open").Mode(), TInstanceSelection::kOpen);
  EXPECT_EQ(TInstanceSelection("closed").Mode(), TInstanceSelection::kClosed);
  EXPECT_EQ(TInstanceSelection("open ").Mode(), TInstanceSelection::kList);
  EXPECT_TRUE(TInstanceSelection("1-2000000000").Lists(2000000000));
}

TEST_F(Generation, SubsetOfAList) {
  WriteText(File("set.csv"), SubsetDataset(1000));
  TSubsetOutcome outcome = CreateSubset(session, File("set.csv"), File("sub.csv"), "5;3;5;1-3");
  EXPECT_TRUE(outcome.datasetRead);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.kept, 4);
  EXPECT_EQ(outcome.message, "\nSet file " + File("sub.csv") + " created with 4 instances from " + File("set.csv") +
                                 " set. \nOpen the file and update the necessary data. Keep the ID of instances, to "
                                 "allow\nto use the same result file for updating both, the set and the subset.");
  std::string text = ReadText(File("sub.csv"));
  EXPECT_EQ(KeptIds(text), (std::vector<int>{1, 2, 3, 5}));
  // Header rows, the column header and the record sets stay, in order.
  EXPECT_EQ(text.rfind("Title;subset\nFormat;rcp\nID;Ref1;", 0), 0u);
  EXPECT_NE(text.find("\n5;f5.rcp;0;0;12;1;0;11;1;0;0;0;0\n# Record sets:\nID;1\n# Author(s);x\n"), std::string::npos);
  // The table of the dataset file is not touched.
  EXPECT_EQ(ReadText(File("set.csv")), SubsetDataset(1000));
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Generation, SubsetKeywords) {
  WriteText(File("set.csv"),
            "Title;keywords\n1;a.rcp;0;0;10;1;0;12;1;0;0;0;0\n2;a.rcp;0;0;12;1;0;12;1;0;0;0;0\n"
            "\n3;a.rcp;0;0;13;1;0;12;1;0;0;0;0\n4;a.rcp;0;0;0;1;0;0;1;0;0;0;0\n5;a.rcp;0;0;5;1;0;6;1;0\n"
            "0;a.rcp;0;0;5;1;0;6;1;0;0;0;0\n");
  struct Case {
    const char* list;
    std::vector<int> kept;
  } cases[] = {{"open", {1, 3}}, {"closed", {2, 3, 4}}, {"Open", {}}, {"1-4:3", {1, 4}}};
  for (const Case& c : cases) {
    TSubsetOutcome outcome = CreateSubset(session, File("set.csv"), File("sub.csv"), c.list);
    EXPECT_EQ(outcome.kept, static_cast<int>(c.kept.size())) << c.list;
    std::string text = ReadText(File("sub.csv"));
    EXPECT_EQ(KeptIds(text), c.kept) << c.list;
    // Rows that are no instance rows stay: the title, the empty row, the
    // short row and the row of ID 0.
    EXPECT_EQ(text.rfind("Title;keywords\n", 0), 0u);
    EXPECT_NE(text.find("\n\n"), std::string::npos) << c.list;
    EXPECT_NE(text.find("5;a.rcp;0;0;5;1;0;6;1;0\n0;a.rcp;"), std::string::npos) << c.list;
  }
}

TEST_F(Generation, SubsetThatCannotBeWritten) {
  WriteText(File("set.csv"), SubsetDataset(3));
  TSubsetOutcome outcome = CreateSubset(session, File("set.csv"), File("none/sub.csv"), "1");
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.message, "\nFile " + File("none/sub.csv") + " cannot be open.");
  outcome = CreateSubset(session, File("absent.csv"), File("sub.csv"), "1");
  EXPECT_FALSE(outcome.datasetRead);
  EXPECT_EQ(outcome.kept, 0);
}

TEST_F(Generation, PattersonFilesWithAndWithoutSimplification) {
  for (bool simplify : {true, false}) {
    session.simplifyNetwork = simplify;
    TGenerationOutcome outcome = Generate("rcp", "1;zero.rcp;0;0;0;0;0;0;0;0;0;0;0\n2;chain3.rcp;0;0;0;0;0;0;0;0;0;0;0\n");
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(outcome.files, (std::vector<std::string>{File("out/I1.rcp"), File("out/I2.rcp")}));
    CRCPSP engine;
    ASSERT_TRUE(Reread(engine, "out/I1.rcp", 1));
    // zero.rcp: three activities, the second of duration 0.
    EXPECT_EQ(engine.Activities(), simplify ? 2 : 3);
    EXPECT_EQ(engine.criticalPathLength, 6);
    ASSERT_TRUE(Reread(engine, "out/I2.rcp", 1));
    EXPECT_EQ(engine.Activities(), 3);
    EXPECT_EQ(engine.totalDuration, 9);
    ClearCSVTable(dataset);
    session.instanceFiles.Forget();
  }
}

TEST_F(Generation, MultiModeFilesAndCopiesOfCombinedFiles) {
  // A byte 0xFF in a line the reader ignores is copied with the rest.
  WriteText(File("choice.rcs"), "\xff line before the model\n" + ReadText(File("choice.rcs")));
  session.simplifyNetwork = false;  // small.mm keeps the mode the simplification would drop
  TGenerationOutcome outcome = Generate("mm", "1;small.mm;0;0;0;0;0;0;0;0;0;0;0\n");
  EXPECT_EQ(outcome.files, std::vector<std::string>{File("out/I1.mm")});
  CRCPSP engine;
  ASSERT_TRUE(Reread(engine, "out/I1.mm", 0));
  EXPECT_NE(engine.multiMode, 0);
  EXPECT_EQ(engine.Activities(), 3);
  EXPECT_EQ(engine.ModeCount(2), 3);
  ClearCSVTable(dataset);
  session.instanceFiles.Forget();

  outcome = Generate("rcs", "7;choice.rcs;0;0;0;0;0;0;0;0;0;0;0\n");
  EXPECT_EQ(outcome.files, std::vector<std::string>{File("out/I7.rcs")});
  EXPECT_EQ(ReadText(File("out/I7.rcs")), ReadText(File("choice.rcs")));
  EXPECT_EQ(ReadText(File("out/I7.rcs"))[0], '\xff');
}

TEST_F(Generation, StopsAtTheFirstRowThatIsNoInstanceAfterTheFirstInstance) {
  TGenerationOutcome outcome = Generate("rcp", std::string("1;chain3.rcp") + kTail + "\n2;chain3.rcp" + kTail +
                                                   "\n\n3;chain3.rcp" + kTail + "\n");
  EXPECT_EQ(outcome.files, (std::vector<std::string>{File("out/I1.rcp"), File("out/I2.rcp")}));
  EXPECT_FALSE(PathExists(File("out/I3.rcp")));
}

TEST_F(Generation, FilesThatCannotBeWrittenAndInstancesThatDoNotLoad) {
  session.OpenBusyDialog();
  TGenerationOutcome outcome = Generate("rcp", std::string("1;chain3.rcp") + kTail + "\n2;absent.rcp" + kTail +
                                                   "\n3;chain3.rcp" + kTail + "\n",
                                        "none/I");
  EXPECT_EQ(outcome.written, 0);
  EXPECT_EQ(outcome.failed, 2);
  EXPECT_EQ(outcome.notLoaded, 1);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "\nFile " + File("none/I1.rcp") + " could not be open for writing.");
  EXPECT_EQ(host.records[0].function, "GenerateInstanceSet");
  EXPECT_TRUE(session.BusyDialogOpen());  // the run goes on with its busy dialog
  ClearCSVTable(dataset);
  session.instanceFiles.Forget();
  host.pulses.clear();
  outcome = Generate("rcp", std::string("1;chain3.rcp") + kTail + "\n");
  std::vector<std::string> saved;
  for (const std::string& pulse : host.pulses)
    if (pulse.rfind("File saved", 0) == 0) saved.push_back(pulse);
  EXPECT_EQ(saved, std::vector<std::string>{"File saved, 3 steps done."});
  session.CloseBusyDialog();
}

// The database's own guards: a subset is never written over its dataset,
// an instance file never over the dataset or the instance being read.
TEST_F(Generation, OutputsThatAreInputsAreRefused) {
  WriteText(File("set.csv"), SubsetDataset(3));
  const std::string before = ReadText(File("set.csv"));
  TSubsetOutcome subset = CreateSubset(session, File("set.csv"), scratch.path + "/./set.csv", "1");
  EXPECT_FALSE(subset.written);
  EXPECT_EQ(subset.message, "\nFile " + scratch.path + "/./set.csv is the dataset " + File("set.csv") +
                                " itself: the subset is not written.");
  EXPECT_EQ(ReadText(File("set.csv")), before);

  // Instance 1 of the dataset is the file out/I1.rcp itself.
  std::filesystem::copy_file(File("chain3.rcp"), File("out/I1.rcp"));
  const std::string instance = ReadText(File("out/I1.rcp"));
  TGenerationOutcome outcome = Generate("rcp", std::string("1;out/I1.rcp") + kTail + "\n2;chain3.rcp" + kTail + "\n");
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.files, std::vector<std::string>{File("out/I2.rcp")});
  EXPECT_EQ(ReadText(File("out/I1.rcp")), instance);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "\nFile " + File("out/I1.rcp") + " is an input of the generation (the dataset or "
                                "the instance file itself): it is not written.");
}
