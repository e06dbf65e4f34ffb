// orvanel open and orvanel reset, run as the user runs them: on copies of
// the bundled example and of the database fixtures, from other folders,
// with folder options, and with a save that fails half-way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CommandRun.h"
#include "TestPaths.h"

namespace {
// Nine zero fields that follow the four reference fields of a row, so "1;zero.rcp;0;0" plus this
// tail has 13 fields, fewer than the 34 that a reset writes.
const char* const kRowTail = ";0;0;0;0;0;0;0;0;0";

// Each test gets its own temporary tree: "example" is a private copy of the examples and "work" is
// the current folder of the program. Tests may therefore overwrite, rename or break datasets
// without touching the source tree or each other.
class OpenResetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal. The result is copied into folder before the array goes out of scope.
    char pattern[] = "/tmp/orvanel-cli-reset-XXXXXX";
    folder = mkdtemp(pattern);
    // "example" must not exist before the copy: cp -r then gives the copy that name, where an
    // existing folder would receive "examples" inside it.
    std::system(("mkdir " + Quote(folder + "/work") + " && cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") +
                 " " + Quote(folder + "/example"))
                    .c_str());
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }

  // Runs orvanel with the arguments (already quoted) from the folder
  // "work", which holds no instance file; prefix runs in front of it.
  Outcome Orvanel(const std::string& arguments, const std::string& prefix = "") {
    // The prefix runs in the same shell as the program, so a limit or ignored signal set there is
    // inherited by it. Relative names in the arguments resolve against "work".
    return RunShell(folder, "cd " + Quote(folder + "/work") + " && " + prefix + Program() + " " + arguments);
  }
  std::string Path(const std::string& relative) const { return folder + "/" + relative; }
  std::string Listing(const std::string& relative) const {
    std::string names;
    // -A also lists names that begin with a dot, so a hidden leftover would show. Into a pipe ls
    // writes one name a line, and fgets keeps the newline, so a caller can match a whole name as
    // "name\n".
    FILE* ls = popen(("ls -A " + Quote(Path(relative))).c_str(), "r");
    char line[512];
    while (std::fgets(line, sizeof line, ls) != nullptr) names += line;
    pclose(ls);
    return names;
  }
  std::string folder;
};
}  // namespace

TEST_F(OpenResetCommands, OpenACompleteDatasetChangesNothing) {
  std::string dataset = Path("example/dataset.csv");
  std::string before = ReadAll(dataset);
  Outcome run = Orvanel("open " + Quote(dataset));
  EXPECT_EQ(run.code, 0) << run.err;
  // rfind with position 0 can match only at the start, so this is a "begins with" test. Anything
  // printed before the statistics, such as a save message, would fail it.
  EXPECT_EQ(run.out.rfind("Set statistics:\nNumber of instances:\t6\n", 0), 0u) << run.out;
  EXPECT_FALSE(Contains(run.out, "New results:"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadAll(dataset), before);
}

TEST_F(OpenResetCommands, ResetTheExampleFromAnotherFolder) {
  // The instance names are relative to the dataset's folder: the prompt is
  // answered with it.
  std::string dataset = Path("example/dataset.csv");
  Outcome run = Orvanel("reset " + Quote(dataset));
  EXPECT_EQ(run.code, 0) << run.err;
  // The message says that the one record set of the example went.
  EXPECT_EQ(run.out.rfind("\nNew results:\n 6 new lower bounds\n 6 new upper bounds\n indicators calculated\n"
                          " 1 record sets removed\nResults saved in " + dataset +
                              "\nSet statistics:\nNumber of instances:\t6\n",
                          0),
            0u)
      << run.out;
  EXPECT_EQ(run.err, "");
  std::string text = ReadAll(dataset);
  EXPECT_TRUE(Contains(text, "\n1;instances/j301_1.sm;0;0;38;CPM;0;158;Sum PT;0;0;0;0;38;158;30;1,400;0,331;"));
  // The lower bound 54 comes from the capacity bound and is above the 32 in the later field. In
  // row 1 both places hold 38, so only this row shows that the two fields are filled separately.
  EXPECT_TRUE(Contains(text, "\n3;instances/j3013_2.sm;0;0;54;Capacity LB;0;147;Sum PT;0;0;0;0;32;147;30;"));
  // The searched text is 22 characters long: 7 for ";1,000" with its newline and 15 for the record
  // set line with its own. A difference of exactly 22 therefore means that nothing follows it.
  EXPECT_EQ(text.size() - text.rfind(";1,000\n# Record sets:\n"), 22u) << "ends with the one row";
  EXPECT_FALSE(Contains(text, "ID;1\n"));
  // Run again: the same text (a reset is repeatable).
  ASSERT_EQ(Orvanel("reset " + Quote(dataset)).code, 0);
  EXPECT_EQ(ReadAll(dataset), text);
}

TEST_F(OpenResetCommands, InstancesDirAndNotSimplify) {
  std::string fixtures = FixturePath("database/fixtures/instances");
  std::string dataset = Path("work/set.csv");
  WriteAll(dataset, std::string("Format;rcp\nID;Ref1;Ref2;Ref3\n1;zero.rcp;0;0") + kRowTail + "\n");
  Outcome run = Orvanel("reset --instances-dir " + Quote(fixtures) + " set.csv");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Contains(ReadAll(dataset), "\n1;zero.rcp;0;0;6;CPM;0;6;CPM;0;0;0;0;6;6;2;")) << ReadAll(dataset);
  // This starts from the row that the first reset filled. Both bounds stay 6, but the upper
  // bound's source goes from CPM to Sum PT and the last number checked from 2 to 3, which shows
  // that the row is computed again and not kept.
  run = Orvanel("reset --not-simplify --instances-dir " + Quote(fixtures) + " set.csv");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Contains(ReadAll(dataset), "\n1;zero.rcp;0;0;6;CPM;0;6;Sum PT;0;0;0;0;6;6;3;")) << ReadAll(dataset);
}

TEST_F(OpenResetCommands, ResourcesDir) {
  std::string dataset = Path("work/set.csv");
  // Ref2 names a resource file and Ref3 a block within it; the other tests put 0 in both when the
  // instance file is enough. The two files lie in different folders, so both folder options are
  // needed.
  WriteAll(dataset, std::string("Format;rcp\nID;Ref1;Ref2;Ref3\n1;morph3.rcp;blocks.txt;k2") + kRowTail + "\n");
  Outcome run = Orvanel("reset --not-simplify --instances-dir " + Quote(FixturePath("database/fixtures/instances")) +
                        " --resources-dir " + Quote(FixturePath("database/fixtures/resources")) + " set.csv");
  EXPECT_EQ(run.code, 0) << run.err;
  // Availabilities 11 and 12 from block k2, requests 201.. and 301..: the
  // capacity bound is that of resource 2, ceil((301 + 302 + 303) / 12) = 76.
  EXPECT_TRUE(Contains(ReadAll(dataset), "\n1;morph3.rcp;blocks.txt;k2;76;Capacity LB;0;3;Sum PT;")) << ReadAll(dataset);
  // These words end the message for a row that could not be loaded, so their absence shows that
  // both files were found.
  EXPECT_FALSE(Contains(run.out, "left as it is"));
}

TEST_F(OpenResetCommands, MissingFilesAreNamedAndLeft) {
  std::string dataset = Path("work/set.csv");
  // One row for each outcome: row 1 has no instance file, row 2 has an instance file given by its
  // full path but no resource file, and row 3 loads.
  WriteAll(dataset, std::string("Format;rcp\nID;Ref1;Ref2;Ref3\n") + "1;nowhere.rcp;0;0" + kRowTail + "\n" +
                        "2;" + FixturePath("database/fixtures/instances/morph3.rcp") + ";gone.txt;k1" + kRowTail +
                        "\n" + "3;" + FixturePath("database/fixtures/instances/chain3.rcp") + ";0;0" + kRowTail + "\n");
  Outcome run = Orvanel("reset set.csv");
  // Rows that cannot be loaded do not make the command fail; they are only counted on standard
  // error.
  EXPECT_EQ(run.code, 0) << run.err;
  // The dataset's folder is tried once for each kind, then the prompt is
  // cancelled with a line naming the file.
  EXPECT_TRUE(Contains(run.out, "Instance 1, file ./nowhere.rcp does not open. The instance is left as it is "
                                "(give the folder of its file with --instances-dir).\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "Instance 2, file ./gone.txt does not open. The instance is left as it is (give "
                                "the folder of its resource file with --resources-dir).\n"))
      << run.out;
  EXPECT_EQ(run.err, "2 instance rows were not loaded and are left as they are\n");
  std::string text = ReadAll(dataset);
  // The row keeps its 13 given values, and the first two fields it lacked are written as -1.
  EXPECT_TRUE(Contains(text, "\n1;nowhere.rcp;0;0;0;0;0;0;0;0;0;0;0;-1;-1;"));
  // Row 3 is still computed after two failures. The match begins in the middle of the row because
  // the path before it depends on where the fixtures are.
  EXPECT_TRUE(Contains(text, "chain3.rcp;0;0;9;CPM;0;9;CPM;0;"));
}

TEST_F(OpenResetCommands, OpenCompletesANewTemplate) {
  ASSERT_EQ(Orvanel("new-dataset --instances 2 new.csv").code, 0);
  Outcome run = Orvanel("open new.csv");
  EXPECT_EQ(run.code, 0) << run.err;
  // The template's bounds are -1, meaning not known. Such rows are listed by ID and left out of
  // the sums, which is why these are 0 and not -2.
  EXPECT_EQ(run.out, "\nNew results:\n indicators calculated\nResults saved in new.csv\nSet statistics:\n"
                     "Number of instances:\t2\n- Solved (exact proc.):\t0 (0.00%)\n- Closed (LB=UB):\t\t0 (0.00%)\n"
                     "- Open (LB<UB):\t\t0 (0.00%)\n- Bounds not known (LB or UB):\t2 (100.00%): instances 1, 2\n"
                     "Average deviation over CPM:\n- Lower bound:\t\t0.00%\n"
                     "- Upper bound:\t\t0.00%\nSum of lower bounds:\t0\nSum of upper bounds:\t0\n"
                     "Open time units:\t\t0 (n/a)\nAvg CPU lower bounds:\t0.000s (max 0.000s)\n"
                     "Avg CPU upper bounds:\t0.000s (max 0.000s)\nAvg CPU optimal sol.:\t0.000s (max 0.000s)\n");
  std::string text = ReadAll(Path("work/new.csv"));
  EXPECT_TRUE(Contains(text, "\n1;filename1.rcp;0;0;-1;-1;")) << text;
  // Nothing is missing any more: a second open writes nothing.
  run = Orvanel("open new.csv");
  EXPECT_FALSE(Contains(run.out, "New results"));
  EXPECT_EQ(ReadAll(Path("work/new.csv")), text);
}

TEST_F(OpenResetCommands, RefusedUnreadableAndBadUsage) {
  std::string refused = Path("work/refused.csv");
  // The fixture is copied so that a mistaken save would hit the copy, where the comparison with
  // the text read before finds it.
  WriteAll(refused, ReadAll(FixturePath("database/fixtures/datasets/ref4-header.csv")));
  std::string before = ReadAll(refused);
  for (const char* command : {"open", "reset"}) {
    Outcome run = Orvanel(std::string(command) + " refused.csv");
    // Exit code 1 stands for a dataset that was read and refused. The absent file, the missing
    // argument and the bad folder below give 2.
    EXPECT_EQ(run.code, 1) << command;
    EXPECT_EQ(run.out, "refused.csv:4: the column header row begins \"ID;Ref1;Ref2;Ref4\", not ID;Ref1;Ref2;Ref3\n"
                       "Dataset file is not in the correct format. \nYou can write a new dataset file with: orvanel new-dataset FILE\n");
    EXPECT_EQ(ReadAll(refused), before);
    EXPECT_EQ(Orvanel(std::string(command) + " absent.csv").code, 2) << command;
    EXPECT_EQ(Orvanel(command).code, 2) << command;
    // The dataset named here would give 1 by itself, so a 2 shows that the folder option is
    // checked before the dataset is refused.
    EXPECT_EQ(Orvanel(std::string(command) + " --instances-dir /nonexistent-folder refused.csv").code, 2) << command;
  }
}

TEST_F(OpenResetCommands, SaveFailingHalfWayLeavesTheOldFile) {
  // A file size limit of 1 KiB makes the write of the reset dataset fail
  // in the middle, as a full disk would.
  std::string dataset = Path("example/50%s%d.csv");
  std::rename(Path("example/dataset.csv").c_str(), dataset.c_str());
  std::string before = ReadAll(dataset);
  // Going over the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets the
  // write fail with "File too large", so the program's own error path runs.
  Outcome run = Orvanel("reset " + Quote(dataset), "trap '' XFSZ; ulimit -f 1; ");
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out.rfind("\nNew results:\n 6 new lower bounds\n 6 new upper bounds\n indicators calculated\n"
                          " 1 record sets removed\nResults cannot be saved in " + dataset + ": File too large\n", 0),
            0u)
      << run.out;
  EXPECT_EQ(ReadAll(dataset), before);
  EXPECT_FALSE(Contains(Listing("example"), ".tmp")) << "no temporary file is left";
  // This also guards the check above it, which would pass on an empty listing.
  EXPECT_TRUE(Contains(Listing("example"), "50%s%d.csv\n"));
}

// "# RR" and "# NR" of a reset agree with the instance as `orvanel info`
// reports it (renewable_resources, and resources minus those), with and
// without the simplification: public multi-mode files (2 renewable, 2
// non-renewable resources) and single-mode ones.
TEST_F(OpenResetCommands, ResourceCountsAgreeWithInfo) {
  REQUIRE_SHARED_DATA("psplib-mm/j10/j1010_1.mm");
  REQUIRE_SHARED_DATA("psplib-sm/j30/j3010_1.sm");
  const struct {
    const char* format;
    std::vector<std::string> files;
  } sets[] = {{"mm", {"psplib-mm/j10/j1010_1.mm", "psplib-mm/j10/j1010_2.mm", "psplib-mm/j10/j1010_10.mm"}},
              {"sm", {"psplib-sm/j30/j3010_1.sm", "psplib-sm/j30/j3010_2.sm"}}};
  // The value of "key: value" in info's output.
  auto value = [](const std::string& out, const std::string& key) {
    // The leading newline ties the key to the start of a line; without it "resources" would also
    // match inside "renewable_resources". The 3 added below skips that newline, the colon and the
    // space. A missing key gives -1.
    const size_t at = out.find("\n" + key + ": ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size() + 3);
  };
  for (const auto& set : sets) {
    for (const bool simplify : {true, false}) {
      SCOPED_TRACE(std::string(set.format) + (simplify ? " simplified" : " as read"));
      std::string text = std::string("Format;") + set.format + "\nID;Ref1;Ref2;Ref3\n";
      for (size_t i = 0; i < set.files.size(); i++)
        text += std::to_string(i + 1) + ";" + SharedDataPath(set.files[i]) + ";0;0\n";
      // The dataset is written anew in each pass, so the second reset cannot lean on values left
      // by the first.
      WriteAll(Path("work/set.csv"), text);
      Outcome run = Orvanel(std::string("reset set.csv") + (simplify ? "" : " --not-simplify"));
      ASSERT_EQ(run.code, 0) << run.out << run.err;
      const std::string dataset = ReadAll(Path("work/set.csv"));
      for (size_t i = 0; i < set.files.size(); i++) {
        SCOPED_TRACE(set.files[i]);
        // The defaults are opposite: reset simplifies unless told not to, and info does so only
        // with --simplify. The flags must be paired this way for both to describe the same
        // instance.
        Outcome info = Orvanel("info " + Quote(SharedDataPath(set.files[i])) + (simplify ? " --simplify" : ""));
        ASSERT_EQ(info.code, 0) << info.err;
        // The added newline lets a key on the very first line match too.
        const std::string out = "\n" + info.out;
        const int resources = value(out, "resources"), renewable = value(out, "renewable_resources");
        ASSERT_GT(resources, 0);
        // Fixed figures are checked here so that the two commands cannot merely agree on a wrong
        // count. They are tested only as read, since simplification may change them.
        if (std::string(set.format) == "mm" && !simplify) {
          EXPECT_EQ(renewable, 2);
          EXPECT_EQ(resources, 4);
        }
        // Fields 23 (# RR) and 28 (# NR) of the instance's row.
        const size_t at = dataset.find("\n" + std::to_string(i + 1) + ";");
        ASSERT_NE(at, std::string::npos);
        std::vector<std::string> fields;
        std::stringstream row(dataset.substr(at + 1, dataset.find('\n', at + 1) - at - 1));
        for (std::string field; std::getline(row, field, ';');) fields.push_back(field);
        // The count is checked before the indexing below. Indices start at 0 with the ID, and
        // getline yields no extra field for a semicolon that ends the row.
        ASSERT_EQ(fields.size(), 34u);
        EXPECT_EQ(fields[23], std::to_string(renewable));
        // For a multi-mode file as read this is 4 - 2 = 2.
        EXPECT_EQ(fields[28], std::to_string(resources - renewable));
      }
    }
  }
}
