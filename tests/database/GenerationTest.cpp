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
    CopyFixtures(scratch.path, "instances");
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
      {" 8; 2- 3 ;1 -4 ", {1, 2, 3, 4, 8}},  // blanks around the numbers
      {"2-9:3", {2, 5, 8}},
      {"2 - 9 : 3", {2, 5, 8}},
      {"4-4", {4}},
      {"+4", {4}},
  };
  for (const Case& c : cases) {
    TInstanceSelection selection(c.text);
    EXPECT_TRUE(selection.Valid()) << c.text << ": " << selection.Problem();
    EXPECT_EQ(selection.Numbers(1000), c.numbers) << c.text;
  }
  // A huge range is never spelled out number by number.
  EXPECT_EQ(TInstanceSelection("1-2147483647").Numbers(5), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(TInstanceSelection("1-2000000000").Lists(2000000000));
  EXPECT_EQ(TInstanceSelection("open").Mode(), TInstanceSelection::kOpen);
  EXPECT_EQ(TInstanceSelection("closed").Mode(), TInstanceSelection::kClosed);
}

// A selection with an item that is none of n, a-b, a-b:s is refused, naming
// the item: it once read as 0 (or as nothing) and the subset silently kept
// fewer instances than asked for.
TEST(InstanceSelection, InvalidItemsAreNamed) {
  const std::string empty = "the selection is empty: give instance numbers (such as 1-4;10-20:2;7), open or closed";
  struct Case {
    const char* text;
    std::string problem;
  } cases[] = {
      {"a-b", "item \"a-b\": not a number, a range a-b or a-b:s"},
      {"", empty},
      {"  ", empty},
      {"3-1", "item \"3-1\": the range ends before it starts"},
      {"1-10:0", "item \"1-10:0\": the step must be 1 or more"},
      {"1-4:-2", "item \"1-4:-2\": the step must be 1 or more"},
      {"-5", "item \"-5\": instance numbers start at 1"},
      {"0", "item \"0\": instance numbers start at 1"},
      {"2-", "item \"2-\": the range has no end"},
      {"1-3:", "item \"1-3:\": the step is missing"},
      {"1-x", "item \"1-x\": the end of the range is not a number"},
      {"1-3:y", "item \"1-3:y\": the step is not a number"},
      {"7;;2-3", "item \"\": an empty item"},
      {"1;2;", "item \"\": an empty item"},
      {"5x", "item \"5x\": not a number, a range a-b or a-b:s"},
      {"1-3-5", "item \"1-3-5\": not a number, a range a-b or a-b:s"},
      {"Open", "item \"Open\": not a number, a range a-b or a-b:s"},
      {"open ", "item \"open \": not a number, a range a-b or a-b:s"},
      {"1-99999999999", "item \"1-99999999999\": a number beyond 2147483647"},
      {"4;x;6", "item \"x\": not a number, a range a-b or a-b:s"},
  };
  for (const Case& c : cases) {
    TInstanceSelection selection(c.text);
    EXPECT_FALSE(selection.Valid()) << c.text;
    EXPECT_EQ(selection.Problem(), c.problem) << c.text;
    EXPECT_TRUE(selection.Numbers(1000).empty()) << c.text;
    std::string problem;
    EXPECT_FALSE(CheckInstanceSelection(c.text, problem));
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem = "stale";
  EXPECT_TRUE(CheckInstanceSelection("1-3", problem));
  EXPECT_EQ(problem, "");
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

// "open" and "closed" take only rows with both bounds known (open LB < UB,
// closed LB = UB); a row without them (4) and a row with LB above UB (3)
// are in neither, and the message names them.
TEST_F(Generation, SubsetKeywords) {
  WriteText(File("set.csv"),
            "Title;keywords\n1;a.rcp;0;0;10;1;0;12;1;0;0;0;0\n2;a.rcp;0;0;12;1;0;12;1;0;0;0;0\n"
            "\n3;a.rcp;0;0;13;1;0;12;1;0;0;0;0\n4;a.rcp;0;0;0;1;0;0;1;0;0;0;0\n5;a.rcp;0;0;5;1;0;6;1;0\n"
            "0;a.rcp;0;0;5;1;0;6;1;0;0;0;0\n6;a.rcp;0;0;-1;-1;-1;20;1;0;0;0;0\n");
  const std::string neither =
      "\n2 instances without both bounds known (LB and UB above 0) are in neither the open nor the closed subset: 4, "
      "6.\n1 instances have LB above UB, a contradiction, and are in neither the open nor the closed subset: 3.";
  struct Case {
    const char* list;
    std::vector<int> kept;
    bool named;  // the message names the rows in neither
  } cases[] = {{"open", {1}, true}, {"closed", {2}, true}, {"1-4:3", {1, 4}, false}};
  for (const Case& c : cases) {
    TSubsetOutcome outcome = CreateSubset(session, File("set.csv"), File("sub.csv"), c.list);
    EXPECT_EQ(outcome.kept, static_cast<int>(c.kept.size())) << c.list;
    std::string text = ReadText(File("sub.csv"));
    EXPECT_EQ(KeptIds(text), c.kept) << c.list;
    EXPECT_EQ(outcome.message.find(neither) != std::string::npos, c.named) << outcome.message;
    // Rows that are no instance rows stay: the title, the empty row, the
    // short row and the row of ID 0.
    EXPECT_EQ(text.rfind("Title;keywords\n", 0), 0u);
    EXPECT_NE(text.find("\n\n"), std::string::npos) << c.list;
    EXPECT_NE(text.find("5;a.rcp;0;0;5;1;0;6;1;0\n0;a.rcp;"), std::string::npos) << c.list;
  }
}

// The subset's Number row holds its own count (it kept the whole set's);
// a "Number" row inside the record sets is copied results data, left alone.
TEST_F(Generation, SubsetNumberRowHoldsTheSubsetCount) {
  std::string text = SubsetDataset(552);
  text.insert(text.find("Format;"), "Number;552\n");
  WriteText(File("set.csv"), text + "Number;552\n");
  TSubsetOutcome outcome = CreateSubset(session, File("set.csv"), File("sub.csv"), "1-11");
  EXPECT_EQ(outcome.kept, 11);
  const std::string sub = ReadText(File("sub.csv"));
  EXPECT_EQ(sub.rfind("Title;subset\nNumber;11\nFormat;rcp\n", 0), 0u) << sub;
  EXPECT_NE(sub.find("\nID;1\n# Author(s);x\nNumber;552\n"), std::string::npos) << sub;
  // The template's "Number;" (a row of one field) gets its value too.
  WriteText(File("set.csv"), "Title;t\nNumber;\n" + SubsetDataset(3).substr(SubsetDataset(3).find("Format;")));
  outcome = CreateSubset(session, File("set.csv"), File("sub2.csv"), "2-3");
  EXPECT_EQ(ReadText(File("sub2.csv")).rfind("Title;t\nNumber;2\n", 0), 0u);
}

// An invalid selection writes nothing and says which item is wrong.
TEST_F(Generation, InvalidSelectionWritesNothing) {
  WriteText(File("set.csv"), SubsetDataset(5));
  for (const char* list : {"a-b", "", "3-1", "1-10:0", "-5", "2-"}) {
    TSubsetOutcome outcome = CreateSubset(session, File("set.csv"), File("sub.csv"), list);
    EXPECT_FALSE(outcome.selectionValid) << list;
    EXPECT_FALSE(outcome.written) << list;
    EXPECT_FALSE(PathExists(File("sub.csv"))) << list;
    EXPECT_EQ(outcome.message.rfind("\nThe selection " + std::string(list) + " is not valid: ", 0), 0u)
        << outcome.message;
    EXPECT_NE(outcome.message.find(*list != '\0' ? "item \"" + std::string(list) + "\"" : "the selection is empty"),
              std::string::npos)
        << outcome.message;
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
    for (const char* name : {"out/I1.rcp", "out/I2.rcp"}) std::filesystem::remove(File(name));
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
  EXPECT_EQ(host.boxes[0].text,
            "\nFile " + File("none/I1.rcp") + " could not be open for writing: No such file or directory.");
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
                                "an instance file of it): it is not written.");
}

// No generated file replaces the instance file of another row (written
// before that row is read), nor any existing file unless asked.
TEST_F(Generation, NoOutputReplacesAnotherRowsInstanceOrAnExistingFile) {
  // Row 2's instance is out/I1.rcp, the name row 1's output would take.
  std::filesystem::copy_file(File("chain3.rcp"), File("out/I1.rcp"));
  std::filesystem::copy_file(File("chain3.rcp"), File("out/I3.rcp"));
  const std::string instance = ReadText(File("out/I1.rcp"));
  WriteText(File("out/I3.rcp"), "someone's notes\n");
  TGenerationOutcome outcome = Generate("rcp", std::string("1;capacity.rcp") + kTail + "\n2;out/I1.rcp" + kTail +
                                                   "\n3;chain3.rcp" + kTail + "\n");
  EXPECT_EQ(outcome.failed, 2);
  EXPECT_EQ(outcome.files, std::vector<std::string>{File("out/I2.rcp")});
  EXPECT_EQ(ReadText(File("out/I1.rcp")), instance);
  EXPECT_EQ(ReadText(File("out/I3.rcp")), "someone's notes\n");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "\nFile " + File("out/I1.rcp") + " is an input of the generation (the dataset or "
                                "an instance file of it): it is not written.");
  EXPECT_EQ(host.boxes[1].text, "\nFile " + File("out/I3.rcp") + " exists: it is not replaced.");

  // Asked to replace: the existing file is replaced, the input still not.
  ClearCSVTable(dataset);
  ASSERT_TRUE(LoadCSVPath(session, dataset, File("set.csv"), ";"));
  outcome = GenerateInstanceSet(session, File("set.csv"), File("out/I"), 1, 1, &dataset, true);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.files, (std::vector<std::string>{File("out/I2.rcp"), File("out/I3.rcp")}));
  EXPECT_EQ(ReadText(File("out/I1.rcp")), instance);
  EXPECT_NE(ReadText(File("out/I3.rcp")), "someone's notes\n");
}
