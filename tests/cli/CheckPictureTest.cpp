// orvanel check --violations and --svg: every violation of a schedule, one
// per line; the picture as well-formed SVG with one bar per activity; no
// output over an input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CommandRun.h"
#include "OrvanelVersion.h"
#include "SerialScheduleSupport.h"
#include "TestPaths.h"
#include "Tools.h"
#include "XmlCheck.h"
#include "rcpsp/CRCPSP.h"

namespace {
// Runs the program's check command on small files in a temporary folder and compares the exit
// code, both output streams and the SVG it leaves. The fixture writes an instance and the dataset
// that names it; a test then adds a results row, runs the command and reads the files back. The
// row has to be written before the command runs, because the command finds its files by name in
// that folder. Exit 0 means a feasible schedule, 1 a violated or unchecked one, 2 a refused output
// name. A separate test compares the printed version with the build's text.
int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Four activities on one resource of 3 (Patterson): 1 (3 instants, 2 units)
// before 3 (2 instants, 1 unit); 2 (2 instants, 2 units) and 4 (1, 1) free.
const char* const kFour =
    "6 1\n3\n0 0 4 2 3 4 5\n3 2 1 4\n2 2 1 6\n2 1 1 6\n1 1 1 6\n0 0 0\n";
// The instance row has 13 fields although the header names only four: the ID, the instance file
// and eleven zeros.
const char* const kDataset = "Title;four\nFormat;rcp\nID;Ref1;Ref2;Ref3\n1;four.rcp;0;0;0;0;0;0;0;0;0;0;0\n";

class CheckPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/orvanel-cli-picture-XXXXXX";
    folder = mkdtemp(pattern);
    WriteAll(Path("four.rcp"), kFour);
    WriteAll(Path("set.csv"), kDataset);
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf " + Quote(folder)).c_str()), 0); }

  // The cd lets the arguments, and the instance name inside set.csv, stay relative to the folder.
  Outcome Orvanel(const std::string& arguments) {
    return RunShell(folder, "cd " + Quote(folder) + " && " + Program() + " " + arguments);
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }
  // Replaces results.csv with a single row: ID, type, value, time, then the start times from the
  // start activity to the end activity. With those two four.rcp has six activities, so its row
  // carries six starts.
  void Results(const std::string& row) {
    WriteAll(Path("results.csv"), "# Author(s);test\nID;Type;Value;Time;Solution\n" + row + "\n");
  }
  std::string folder;
};
}  // namespace

// The messages number activities as the file does, with the start activity as 1, so they are one
// higher than in the note above kFour. The row starts activities 1 to 6 at 0, 0, 0, 1, 4, 5. Use
// is 2 + 2 = 4 at instant 0 and 2 + 2 + 1 = 5 at instant 1; at 2 activity 3 has ended and use is
// back to 3. The listing reports that stretch once, with its peak.
TEST_F(CheckPicture, ThreeDifferentViolationsAreAllListed) {
  // 3 starts before 1 ends; 1, 2 and 3 overload the resource; Value 4
  // while the end activity starts at 5.
  Results("1;heuristic;4;0;0;0;0;1;4;5");
  const std::string dataset = ReadAll(Path("set.csv"));
  Outcome run = Orvanel("check set.csv results.csv 1 --violations");
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  EXPECT_EQ(run.out,
            "Activity 4 starts at 1, before its predecessor 2 finishes at 3.\n"
            "Resource 1 is overloaded from 0 to 2: use up to 5, availability 3 (activities 2, 3, 4).\n"
            "The Value 4 is not the last start time of the row, 5 (the start of the end activity).\n");
  // The check's own listing went to standard error; it changed nothing.
  EXPECT_NE(run.err.find("Error in setting activity"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(Path("set.csv")), dataset);
}

TEST_F(CheckPicture, AFeasibleScheduleHasNoViolations) {
  // Activities 2 to 5 start at 0, 3, 3, 0. Use is 2 + 1 = 3 at instant 0 and again from 3 to 5, so
  // the resource is full but not exceeded.
  Results("1;heuristic;5;0;0;0;3;3;0;5");
  Outcome run = Orvanel("check set.csv results.csv 1 --violations --svg four.svg");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  TXmlCheck xml = CheckXml(ReadAll(Path("four.svg")));
  ASSERT_EQ(xml.error, "");
  EXPECT_EQ(xml.classes["bar"], 4);
  EXPECT_EQ(xml.classes["arrow"], 0);
  EXPECT_EQ(xml.classes["overload"], 0);
}

TEST_F(CheckPicture, TheSvgNeverReplacesAnInput) {
  Results("1;heuristic;5;0;0;0;3;3;0;5");
  const std::string results = ReadAll(Path("results.csv"));
  const std::string instance = ReadAll(Path("four.rcp"));
  // The names reach an input in different ways: plain, through ./, as a full path, and as an
  // instance file that is named only inside the dataset. Comparing the argument texts alone would
  // miss the last three.
  struct TCase {
    std::string svg;
    int code;
  } cases[] = {{"results.csv", 2}, {"./set.csv", 2}, {Path("set.csv"), 2}, {"four.rcp", 2}};
  for (const TCase& c : cases) {
    Outcome run = Orvanel("check set.csv results.csv 1 --svg " + Quote(c.svg));
    EXPECT_EQ(run.code, c.code) << c.svg << run.err;
    EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadAll(Path("results.csv")), results);
  EXPECT_EQ(ReadAll(Path("set.csv")), kDataset);
  EXPECT_EQ(ReadAll(Path("four.rcp")), instance);
}

// The check and its picture load the instance once: a missing instance
// file is looked for, and named, once.
TEST_F(CheckPicture, TheInstanceIsLoadedOnce) {
  Results("1;heuristic;5;0;0;0;3;3;0;5");
  ASSERT_EQ(std::remove(Path("four.rcp").c_str()), 0);
  Outcome run = Orvanel("check set.csv results.csv 1 --svg four.svg --violations");
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  int named = 0;
  // The search resumes one character past the last match, so the loop moves on and ends at npos.
  for (std::size_t at = run.err.find("does not open"); at != std::string::npos; at = run.err.find("does not open", at + 1))
    named++;
  EXPECT_EQ(named, 1) << run.err;
  EXPECT_NE(run.err.find("instance 1: not checked: Instance 1 from set set.csv cannot be open."), std::string::npos)
      << run.err;
  EXPECT_FALSE(PathExists(Path("four.svg")));
}

TEST_F(CheckPicture, TheSvgOfAJ30InstanceHasOneBarPerActivity) {
  const std::string file = "psplib-sm/j30/j3010_1.sm";
  REQUIRE_SHARED_DATA(file);
  // A feasible schedule built by a serial schedule generation scheme.
  CRCPSP engine;
  FILE* in = std::fopen(SharedDataPath(file).c_str(), "r");
  ASSERT_NE(in, nullptr);
  engine.SetParameter(0, 0);
  ASSERT_TRUE(engine.Load(in));
  std::fclose(in);
  TBuiltSchedule built = SerialSchedule(engine);
  ASSERT_TRUE(built.ok);
  // The Value has to equal the start of the end activity, or the check would report a violation of
  // its own.
  std::string row = "1;heuristic;" + std::to_string(built.makespan) + ";0";
  for (int s : built.starts) row += ";" + std::to_string(s);
  Results(row);
  // Replaces the dataset from SetUp, since the format changes from rcp to sm and the instance lies
  // outside the folder.
  WriteAll(Path("set.csv"), "Format;sm\nID;Ref1;Ref2;Ref3\n1;" + SharedDataPath(file) + ";0;0;0;0;0;0;0;0;0;0;0\n");
  Outcome run = Orvanel("check set.csv results.csv 1 --svg j3010_1.svg --violations");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  const std::string svg = ReadAll(Path("j3010_1.svg"));
  TXmlCheck xml = CheckXml(svg);
  ASSERT_EQ(xml.error, "");
  EXPECT_EQ(xml.rootName, "svg");
  // A j30 instance has 32 activities with its start and end; only the 30 real ones get a bar and a
  // label.
  EXPECT_EQ(xml.classes["bar"], 30);
  EXPECT_EQ(xml.classes["label"], 30);
  EXPECT_EQ(xml.classes["makespan"], 1);
  EXPECT_EQ(xml.classes["availability"], 4);  // four renewable resources
  REQUIRE_TOOL("xmllint", "libxml2-utils");
  EXPECT_EQ(std::system(("xmllint --noout " + Quote(Path("j3010_1.svg"))).c_str()), 0);

  // The same schedule with two activities swapped in time breaks it.
  std::vector<int> starts = built.starts;
  // Three starts move to 0 while the end activity and the Value stay as built, so the violations
  // can only come from precedence or resource use.
  starts[2] = 0;
  starts[3] = 0;
  starts[4] = 0;
  row = "1;heuristic;" + std::to_string(built.makespan) + ";0";
  for (int s : starts) row += ";" + std::to_string(s);
  Results(row);
  run = Orvanel("check set.csv results.csv 1 --violations --svg broken.svg");
  EXPECT_EQ(run.code, 1);
  EXPECT_GE(Lines(run.out), 1) << run.out;
  TXmlCheck broken = CheckXml(ReadAll(Path("broken.svg")));
  ASSERT_EQ(broken.error, "");
  // The picture is drawn although the check failed, and its marks must agree in number with the
  // listed lines.
  EXPECT_EQ(broken.classes["violation"], Lines(run.out));
}

TEST(Version, OneVersionFromTheBuild) {
  FILE* pipe = popen((std::string(ORVANEL_BINARY) + " --version").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {0};
  // fgets keeps the newline, so the comparison below covers the end of the line too.
  ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
  pclose(pipe);
  EXPECT_EQ(std::string(line), std::string("orvanel ") + ORVANEL_VERSION_TEXT + "\n");
  EXPECT_NE(std::string(ORVANEL_VERSION_TEXT), "2017");
}
