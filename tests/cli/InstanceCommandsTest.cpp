// orvanel info and orvanel convert, on the project engine's fixtures and
// on a sample of the public benchmark files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "MalformedFixtures.h"
#include "TestPaths.h"

namespace {
// Runs orvanel info and orvanel convert as a user would and compares exit codes, output and
// written files. The tests take fixtures by name, write small instances into a temporary folder,
// or sample the shared benchmark files; a conversion is mostly judged by running info on its
// result and comparing the values with those of the source. In these tests exit 2 answers a
// request that cannot be used, such as an unknown format, a missing input or an output that is the
// input, and exit 1 a file that cannot be read as the format or an output that cannot be written.
std::string Fixture(const std::string& name) { return FixturePath("engines/rcpsp/fixtures/" + name); }

class InstanceCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-instance-XXXXXX";
    // mkdtemp fills in the X's inside pattern itself, and the result is a new folder, so tests do
    // not see files of one another.
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + Quote(folder)).c_str()); }

  // No cd goes in front of the command, so the tests pass paths built from folder or Fixture, and
  // quote them for the shell.
  Outcome Run(const std::string& arguments) { return RunShell(folder, Program() + " " + arguments); }

  std::string folder;
};

// The complete output of info for the small project, compared as one string: a renamed value, a
// changed order or another number of decimals fails several tests. The bound tests append their
// lines to it, so those must come last in the output.
const char kSmallInfo[] =
    "activities: 4\nresources: 2\nrenewable_resources: 2\nmulti_mode: no\naverage_modes: 1.000\ncritical_path: 7\n"
    "capacity_bound: 8\nsum_durations: 13\norder_strength: 0.500\ncnc: 0.750\ni2: 0.333\ni3: 0.000\ni4: 0.500\n"
    "i5: 1.000\ni6: 0.000\nrf: 0.750\nru: 1.500\nrs: 0.250\nrc: 0.567\nrf_nr: 0.000\nru_nr: 0.000\nrs_nr: 0.000\n"
    "rc_nr: 0.000\n";
}  // namespace

TEST_F(InstanceCommands, InfoPrintsEveryValueInOrder) {
  Outcome run = Run("info " + Quote(Fixture("small.sm")));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, kSmallInfo);
  // The same project in Patterson, by extension and by --format.
  EXPECT_EQ(Run("info " + Quote(Fixture("small.rcp"))).out, kSmallInfo);
  // The format can be given by number or by name; both must lead to the same reader as the .rcp
  // extension.
  EXPECT_EQ(Run("info " + Quote(Fixture("small.rcp")) + " --format 1").out, kSmallInfo);
  EXPECT_EQ(Run("info " + Quote(Fixture("small.rcp")) + " --format Patterson").out, kSmallInfo);
}

TEST_F(InstanceCommands, InfoOnAMultiModeFile) {
  Outcome run = Run("info " + Quote(Fixture("small.mm")));
  EXPECT_EQ(run.code, 0) << run.err;
  // One string over three lines also fixes their order. The critical path is the 7 of the
  // single-mode project, while the average number of modes is 2 and the durations add up to 16
  // instead of 13.
  EXPECT_NE(run.out.find("multi_mode: yes\naverage_modes: 2.000\ncritical_path: 7\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("sum_durations: 16\n"), std::string::npos);
  EXPECT_NE(run.out.find("rf_nr: 1.000\n"), std::string::npos);
}

TEST_F(InstanceCommands, InfoRefusesWhatItCannotRead) {
  // The extension .txt settles no format, so info stops with 2 and its message names formats and
  // extensions to choose from. The same file loads once --format is given.
  Outcome run = Run("info " + Quote(Fixture("two_by_two_os.txt")));
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("openshop"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(".rcp"), std::string::npos);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Run("info " + Quote(Fixture("two_by_two_os.txt")) + " --format openshop").code, 0);

  // Here the format is known but the content does not fit it, hence 1 and not 2. The offending
  // line is quoted only in part, with dots for the rest.
  run = Run("info " + Quote(Fixture("small.sm")) + " --format dimacs");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "cannot read " + Fixture("small.sm") + " as dimacs\n" + Fixture("small.sm") +
                         ":1: expected a comment (c), problem (p), node (n) or edge (e) line, found "
                         "\"************************...\"\n");
  EXPECT_EQ(run.out, "");

  EXPECT_EQ(Run("info " + Quote(folder + "/missing.sm")).code, 2);
  EXPECT_EQ(Run("info " + Quote(Fixture("small.sm")) + " --format 9").code, 2);
  EXPECT_EQ(Run("info").code, 2);
}

TEST_F(InstanceCommands, InfoRefusesEveryMalformedFileWithItsLineAndReason) {
  for (const TMalformedFixture& f : kMalformedFixtures) {
    const std::string path = Fixture(std::string("malformed/") + f.file);
    Outcome run = Run("info " + Quote(path) + " --format " + f.format);
    EXPECT_EQ(run.code, 1) << f.file << run.out;
    EXPECT_EQ(run.out, "") << f.file;
    const std::string head =
        "cannot read " + path + " as " + f.format + "\n" + path + ":" + std::to_string(f.line) + ": ";
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with head without searching the whole text.
    EXPECT_EQ(run.err.rfind(head, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(f.phrase), std::string::npos) << run.err;
    // Exactly two lines: the file with its format, then the first fault with its line. Reading
    // must stop there and not add follow-up errors.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  }
  // convert says the same, and writes nothing.
  const std::string path = Fixture("malformed/cycle.sm"), out = folder + "/cycle.rcp";
  Outcome run = Run("convert " + Quote(path) + " " + Quote(out) + " --to patterson");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err.rfind("cannot read " + path + " as psplib\n" + path + ":23: arc 5 -> 2 does not run", 0), 0u)
      << run.err;
  // The input has to be read completely before the output is opened, or a failed conversion would
  // leave an empty file.
  EXPECT_FALSE(PathExists(out));
}

TEST_F(InstanceCommands, InfoWarnsAboutAnInstanceWithoutFeasibleSchedule) {
  // Activity 3 of the file asks 9 of resource 1, which has 5; the file is
  // well formed, so it loads and prints.
  const std::string path = folder + "/heavy.rcp";
  // The file has six activities with its start and end, hence the four that info counts. The third
  // activity line, 2 9 0 1 5, is the one in the warning: duration 2, 9 units of resource 1, none
  // of resource 2, one successor.
  std::ofstream(path) << "6 2\n5 3\n0 0 0 2 2 3\n3 2 1 2 4 5\n2 9 0 1 5\n4 1 3 1 6\n4 0 2 1 6\n0 0 0 0\n";
  Outcome run = Run("info " + Quote(path));
  EXPECT_EQ(run.code, 0) << run.err;
  // The warning goes to standard error and the exit code stays 0, so a script that reads the
  // values from standard output is not disturbed.
  EXPECT_EQ(run.err, "warning: " + path + ": activity 3 requests 9 units of renewable resource 1, above its "
                     "availability of 5\n");
  EXPECT_EQ(run.out.rfind("activities: 4\n", 0), 0u) << run.out;
  EXPECT_EQ(Run("info " + Quote(Fixture("small.rcp"))).err, "");
}

TEST_F(InstanceCommands, InfoSimplifiesLikeTheDatasetReset) {
  // Activity 2 takes no time; resource 2 holds every request.
  std::ofstream(folder + "/simple.rcp") << "5 2\n4 9\n0 0 0 1 2\n3 2 1 1 3\n0 1 1 1 4\n2 3 1 1 5\n0 0 0 0\n";
  Outcome plain = Run("info " + Quote(folder + "/simple.rcp"));
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_NE(plain.out.find("activities: 3\nresources: 2\n"), std::string::npos) << plain.out;
  Outcome simple = Run("info " + Quote(folder + "/simple.rcp") + " --simplify");
  ASSERT_EQ(simple.code, 0) << simple.err;
  EXPECT_NE(simple.out.find("activities: 2\nresources: 0\n"), std::string::npos) << simple.out;
  EXPECT_NE(simple.out.find("critical_path: 5\n"), std::string::npos);
}

// --time-limit adds "bound" and "bound_time" after root_bound; without it
// the output is as before.  It needs --bound-type and a number of seconds
// from 0 on.
TEST_F(InstanceCommands, InfoBoundWithinATimeLimit) {
  Outcome root = Run("info " + Quote(Fixture("small.sm")) + " --bound-type 9");
  ASSERT_EQ(root.code, 0) << root.err;
  EXPECT_EQ(root.out, std::string(kSmallInfo) + "root_bound: 11\n");
  // With a limit of 0 no time is left to improve on the root bound, so bound repeats its 11.
  Outcome zero = Run("info " + Quote(Fixture("small.sm")) + " --bound-type 9 --time-limit 0");
  ASSERT_EQ(zero.code, 0) << zero.err;
  // bound_time is the CPU time of the root bound (a few ms under the sanitizers).
  const std::string head = std::string(kSmallInfo) + "root_bound: 11\nbound: 11\nbound_time: ";
  EXPECT_EQ(zero.out.substr(0, head.size()), head) << zero.out;
  // The time varies from run to run, so only a digit after the label is asked for.
  EXPECT_NE(zero.out.find_first_of("0123456789", head.size()), std::string::npos) << zero.out;
  for (const char* file : {"small.mm", "small.rcs", "small.rcp", "two_by_three.jss"}) {
    Outcome run = Run("info " + Quote(Fixture(file)) + " --bound-type 9 --time-limit 0.5");
    EXPECT_EQ(run.code, 0) << file << ": " << run.err;
    EXPECT_NE(run.out.find("\nbound: "), std::string::npos) << file;
    EXPECT_NE(run.out.find("\nbound_time: "), std::string::npos) << file;
  }
  // In turn: no --bound-type, a negative limit, a limit that is no number, and no value at all.
  // The strings are not quoted, since they hold several arguments.
  for (const char* bad : {" --time-limit 1", " --bound-type 9 --time-limit -1", " --bound-type 9 --time-limit x",
                          " --bound-type 9 --time-limit"}) {
    Outcome run = Run("info " + Quote(Fixture("small.sm")) + bad);
    EXPECT_EQ(run.code, 2) << bad;
    EXPECT_EQ(run.out, "") << bad;
    EXPECT_NE(run.err.find("--time-limit"), std::string::npos) << bad << ": " << run.err;
  }
}

// A j30 instance whose root bound (65) is below its optimum (70): within a
// second the bound reaches the optimum (it takes some milliseconds).
TEST_F(InstanceCommands, InfoBoundRaisesTheRootBoundOfAPublicInstance) {
  REQUIRE_SHARED_DATA("psplib-sm/j30/j305_10.sm");
  Outcome run = Run("info " + Quote(SharedDataPath("psplib-sm/j30/j305_10.sm")) + " --bound-type 9 --time-limit 1");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\nroot_bound: 65\nbound: 70\nbound_time: "), std::string::npos) << run.out;
  // The label bound_time: with its blank is 12 characters long; atoll then reads the digits and
  // stops at the end of the line. The value is in milliseconds, so the limit of 1 second gives the
  // 1000 below.
  const long long ms = std::atoll(run.out.substr(run.out.find("bound_time: ") + 12).c_str());
  EXPECT_GE(ms, 0);
  EXPECT_LE(ms, 1000);
}

TEST_F(InstanceCommands, ConvertWritesTheOtherLayouts) {
  const std::string rcp = folder + "/small.rcp", sm = folder + "/back.sm", col = folder + "/small.col";
  // The project goes from PSPLIB to Patterson and back, and info must print the same text after
  // both steps, so neither writer may lose anything that info measures.
  Outcome run = Run("convert " + Quote(Fixture("small.sm")) + " " + Quote(rcp) + " --to patterson");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Run("info " + Quote(rcp)).out, kSmallInfo);
  EXPECT_EQ(Run("convert " + Quote(rcp) + " " + Quote(sm) + " --to PSPLIB").code, 0);
  EXPECT_EQ(Run("info " + Quote(sm)).out, kSmallInfo);
  // Fixes the place of this header line as well as its text: 73 characters come before it.
  EXPECT_EQ(ReadAll(sm).find("file with basedata            : (unknown)"), 73u);
  // Three nodes and three edges: every pair of the three activities is joined.
  EXPECT_EQ(Run("convert " + Quote(Fixture("small.prb")) + " " + Quote(col) + " --to dimacs").code, 0);
  EXPECT_EQ(ReadAll(col), "p 3 3\ne 1 2\ne 1 3\ne 2 3\n");
  // Writes over the rcp of the first conversion, since an existing output is refused only when it
  // is the input. --from is needed because the extension .txt settles no format.
  EXPECT_EQ(Run("convert " + Quote(Fixture("two_by_two_os.txt")) + " " + Quote(rcp) + " --to patterson --from 5").code,
            0);
  EXPECT_NE(Run("info " + Quote(rcp)).out.find("activities: 4\nresources: 4\n"), std::string::npos);
}

TEST_F(InstanceCommands, ConvertRefusesWithoutWritingAnything) {
  const std::string out = folder + "/out.rcp";
  EXPECT_EQ(Run("convert " + Quote(Fixture("small.sm")) + " " + Quote(out) + " --to xml").code, 2);
  EXPECT_EQ(Run("convert " + Quote(Fixture("small.sm")) + " " + Quote(out)).code, 2);
  // The output name and target format are good here; the reading fails, so the exit code is 1.
  Outcome run = Run("convert " + Quote(Fixture("small.sm")) + " " + Quote(out) + " --to patterson --from dimacs");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("cannot read"), std::string::npos);
  EXPECT_EQ(Run("convert " + Quote(Fixture("small.sm")) + " " + Quote(folder + "/no/such/dir/x.rcp") +
                " --to patterson")
                .code,
            1);
  EXPECT_FALSE(PathExists(out));
}

// A few files of every public set through both commands.
TEST_F(InstanceCommands, PublicFilesSample) {
  REQUIRE_SHARED_DATA("psplib-sm");
  // An empty format leaves the choice to the file extension; the openshop files need theirs named,
  // both for info and for convert.
  struct Folder {
    const char* path;
    const char* format;
    int loads;  // exit code of info
  };
  const Folder folders[] = {{"psplib-sm/j30", "", 0},       {"psplib-sm/j120", "", 0},   {"psplib-mm/j20", "", 0},
                            {"patterson", "", 0},           {"jobshop/la", "", 0},       {"binpacking", "", 0},
                            {"openshop", "openshop", 0},    {"dimacs", "", 0}};
  for (const Folder& f : folders) {
    std::vector<std::string> names;
    DIR* dir = opendir(SharedDataPath(f.path).c_str());
    if (dir == nullptr) {
      ADD_FAILURE() << "cannot open the folder " << SharedDataPath(f.path);
      continue;
    }
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      // Leaves out hidden entries, with them . and .., and the tables and optimum lists that lie
      // beside the instances.
      if (name[0] != '.' && name.find(".csv") == std::string::npos && name.find("opt") == std::string::npos)
        names.push_back(name);
    }
    closedir(dir);
    EXPECT_FALSE(names.empty()) << "no instance file in " << f.path;
    // readdir returns names in no fixed order; sorting before the cut to two makes each run test
    // the same files.
    std::sort(names.begin(), names.end());
    if (names.size() > 2) names.resize(2);
    for (const std::string& name : names) {
      const std::string path = SharedDataPath(std::string(f.path) + "/" + name);
      const std::string format = *f.format ? std::string(" --format ") + f.format : "";
      Outcome info = Run("info " + Quote(path) + format);
      EXPECT_EQ(info.code, f.loads) << path << ": " << info.err;
      if (f.loads != 0) continue;
      EXPECT_NE(info.out.find("rc_nr: "), std::string::npos) << path;
      const std::string rcp = folder + "/copy.rcp";
      EXPECT_EQ(Run("convert " + Quote(path) + " " + Quote(rcp) + " --to patterson" +
                    (*f.format ? std::string(" --from ") + f.format : ""))
                    .code,
                0)
          << path;
      // The Patterson copy keeps the single-mode values.
      if (std::string(f.path).find("mm") == std::string::npos) {
        // Compares the text in front of order_strength, which is the eight lines from activities
        // to sum_durations. Multi-mode folders are left out by the mm in their path.
        Outcome copy = Run("info " + Quote(rcp));
        EXPECT_EQ(copy.out.substr(0, copy.out.find("order_strength")),
                  info.out.substr(0, info.out.find("order_strength")))
            << path;
      }
    }
  }
}

TEST_F(InstanceCommands, ConvertNeverWritesOverItsInput) {
  const std::string in = folder + "/in.sm";
  std::system(("cp " + Quote(Fixture("small.sm")) + " " + Quote(in)).c_str());
  const std::string before = ReadAll(in);
  // Three spellings of one file: the same text, a detour through /./, and one through the parent
  // folder and back. The last two differ from the input as text, so the command has to compare the
  // files and not the names.
  for (const std::string& out : {in, folder + "/./in.sm", folder + "/../" + folder.substr(folder.rfind('/') + 1) + "/in.sm"}) {
    Outcome run = Run("convert " + Quote(in) + " " + Quote(out) + " --to patterson");
    EXPECT_EQ(run.code, 2) << out;
    EXPECT_TRUE(Contains(run.err, out + " is the input " + in + " itself")) << run.err;
    // Checked after each attempt, so that damage is reported with the spelling that caused it.
    EXPECT_EQ(ReadAll(in), before);
  }
}
