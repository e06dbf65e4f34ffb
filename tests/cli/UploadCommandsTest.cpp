// orvanel upload, check, generate and subset, run as the user runs them on
// copies of the bundled example, from a folder that holds no instance file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "CommandRun.h"
#include "TestPaths.h"

namespace {
// Runs upload, check, generate, subset and a few related commands on a private copy of the bundled
// example, then looks at exit codes, messages and the files left behind. Orvanel starts the
// program in the empty "work" folder, while Path builds absolute names for the data next to it.
// Edit changes the example dataset before a run, so that an upload has something to improve.
// Across the tests, exit 0 means done, 1 means that data was refused or not applied, and 2 means
// bad usage or an unreadable input.
class UploadCommands : public ::testing::Test {
 protected:
  // The ASSERT on the preparation is a fatal failure, so the test body does not run on a
  // half-built folder.
  void SetUp() override {
    char pattern[] = "/tmp/orvanel-cli-upload-XXXXXX";
    folder = mkdtemp(pattern);
    // "work" stays empty, so instance paths in the dataset cannot be found by chance from the
    // current folder. The target "example" does not exist yet, which makes cp -r create it as the
    // copy itself instead of placing "examples" inside it.
    ASSERT_EQ(std::system(("mkdir " + Quote(folder + "/work") + " " + Quote(folder + "/out") + " && cp -r " +
                           Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " + Quote(folder + "/example"))
                              .c_str()),
              0);
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf " + Quote(folder)).c_str()), 0); }

  Outcome Orvanel(const std::string& arguments) {
    return RunShell(folder, "cd " + Quote(folder + "/work") + " && " + Program() + " " + arguments);
  }
  std::string Path(const std::string& relative) const { return folder + "/" + relative; }
  // The example dataset with one bound changed: sed expression applied.
  void Edit(const std::string& expression) {
    // sed exits 0 even when its expression matches nothing, so an edit that no longer fits the
    // example shows up only in the checks that follow the upload.
    ASSERT_EQ(std::system(("sed -i " + Quote(expression) + " " + Quote(Path("example/dataset.csv"))).c_str()), 0);
  }
  std::string folder;
};
}  // namespace

TEST_F(UploadCommands, UploadTheExampleResultsChangesNothing) {
  // Taken before the run, since upload works on the dataset file in place.
  const std::string before = ReadAll(Path("example/dataset.csv"));
  Outcome run = Orvanel("upload " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "Nothing changed since there are no new lower bounds, upper bounds nor optimal "
                                "solutions.\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "\nInstances: 6\n")) << run.out;  // the performance report
  EXPECT_EQ(ReadAll(Path("example/dataset.csv")), before);
}

TEST_F(UploadCommands, UploadRecordsANewUpperBound) {
  // Raises the upper bound of instance 2 from 76 to 100 and clears its optimum: the triples 76;1;0
  // 76;1;0 76;1;0 become 76;1;0 100;1;0 0;0;0. The 87 in the example results is then an
  // improvement, while against the original 76 it is not.
  Edit("s/^2;instances\\/j305_3.sm;0;0;76;1;0;76;1;0;76;1;0;/2;instances\\/j305_3.sm;0;0;76;1;0;100;1;0;0;0;0;/");
  Outcome run = Orvanel("upload " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "\nNew results:\n 1 new upper bounds\n")) << run.out;
  // The second triple is now 87;2;0, meaning value 87, reference 2, time 0. The lower bound keeps
  // reference 1 and the optimum stays empty, because 87 does not meet 76.
  EXPECT_TRUE(Contains(ReadAll(Path("example/dataset.csv")), "\n2;instances/j305_3.sm;0;0;76;1;0;87;2;0;0;0;0;"));
  // The upload appends its own record set, numbered 2 after the one the example already has; the
  // bound above refers to this number.
  EXPECT_TRUE(Contains(ReadAll(Path("example/dataset.csv")), "\nID;2\n# Author(s);Orvanel example\n"));
  // The dataset row holds only the value, so the schedule behind it goes to the BKS file beside
  // the dataset.
  EXPECT_TRUE(Contains(ReadAll(Path("example/dataset_BKS.csv")), "\n2;heuristic;87;0;0;0;10;"));
}

// Every result that is not applied is named, and the upload exits 1; it
// exits 0 only when every result was applied or found not better.
TEST_F(UploadCommands, ResultsNotAppliedMakeTheUploadExitOne) {
  WriteAll(Path("some.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n99;lower bound;50;0\n1;lower bound;40;0\n"
                             "2;Lower Bound;70;0\n");
  Outcome run = Orvanel("upload " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("some.csv")));
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "\n 1 results not applied:\n - line 3 (99): instance 99 is not in the set\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.err, "1 results not applied")) << run.err;
  // The same rows without instance 99: nothing is improved, yet the exit code is 0. The spelling
  // "Lower Bound" is accepted as a type too.
  WriteAll(Path("fine.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n1;lower bound;40;0\n2;Lower Bound;70;0\n");
  run = Orvanel("upload " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("fine.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
}

TEST_F(UploadCommands, AVoidedUploadExitsOneAndChangesNothing) {
  // An invalid bound stops the whole upload, unlike an unknown instance, which is only listed as
  // not applied.
  WriteAll(Path("bad.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n1;lower bound;50;0\n");
  const std::string before = ReadAll(Path("example/dataset.csv"));
  Outcome run = Orvanel("upload --psplib " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")));
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.out, "New lower bound invalid in instance 1.\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Invalid data found, nothing changed.\n")) << run.out;
  EXPECT_EQ(ReadAll(Path("example/dataset.csv")), before);
}

TEST_F(UploadCommands, UsageErrors) {
  // --psplib is a known option, as the test above shows, so the 2 here comes from --quarx.
  EXPECT_EQ(Orvanel("upload --psplib --quarx " + Quote(Path("example/dataset.csv")) + " " +
                    Quote(Path("example/results.csv")))
                .code,
            2);
  Outcome run = Orvanel("upload " + Quote(Path("none.csv")) + " " + Quote(Path("example/results.csv")));
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(Contains(run.err, "cannot read")) << run.err;
  // Both files are readable, which leaves the instance argument "x" as the cause.
  EXPECT_EQ(Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")) + " x").code,
            2);
  // SetUp makes "out" but not "nowhere"; generate does not create the missing target folder.
  EXPECT_EQ(Orvanel("generate " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("nowhere"))).code, 2);
}

TEST_F(UploadCommands, CheckListsTheSolution) {
  Outcome run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("example/results.csv")) + " 3");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "job:\tES\tST")) << run.out;
  EXPECT_TRUE(Contains(run.out, "| activities on progress")) << run.out;
  // The verdict is the last line, after the listing.
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), "instance 3: feasible, makespan 69\n");

  // Two different defects in one file: instance 1 has a bound but no schedule, and instance 2 has
  // five start times after its value and time where 32 are needed.
  WriteAll(Path("bad.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n1;lower bound;40;0\n"
                            "2;heuristic;80;0;0;0;0;0;0\n");
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")) + " 1");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, "holds no solution of instance 1")) << run.err;
  EXPECT_TRUE(Contains(run.out, "\ninstance 1: not checked: " + Path("bad.csv") + " holds no solution of it\n"))
      << run.out;
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")) + " 2");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.out, "does not have 32 start times (have 5)")) << run.out;
  // Takes the last line: the search starts at size() - 2 to skip the final newline, and + 1 steps
  // past the newline before the line. On empty output the subtraction wraps, rfind gives npos,
  // npos + 1 is 0, and the comparison fails without an exception.
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            "instance 2: infeasible: the schedule does not have 32 start times (have 5)\n");
  // The row has 32 start times and so passes the count check. The last activity starts at 59, so
  // the stated value 60 does not match the schedule.
  WriteAll(Path("late.csv"), "# Author(s);x\nID;Type;Value;Time;Solution\n" +
                                 std::string("6;heuristic;60;0;0;0;0;0;9;38;12;6;12;15;9;15;46;3;12;30;23;33;20;31;30;"
                                             "24;35;42;24;38;42;40;50;50;50;59\n"));
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("late.csv")) + " 6");
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            "instance 6: infeasible: value 60 is not the makespan 59 of its schedule\n");
  // Instance 4 has no row at all in bad.csv, which is reported as "no result" and not as the "no
  // solution" given for instance 1.
  run = Orvanel("check " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("bad.csv")) + " 4");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, "holds no result of instance 4")) << run.err;
}

TEST_F(UploadCommands, GenerateWritesEveryInstance) {
  Outcome run = Orvanel("generate " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("out")) + " --prefix J");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "6 instance files written to")) << run.out;
  for (int id = 1; id <= 6; id++) EXPECT_TRUE(PathExists(Path("out/J" + std::to_string(id) + ".rcp"))) << id;
  // Patterson format: activity count (dummies included) and resources first.
  EXPECT_EQ(ReadAll(Path("out/J1.rcp")).rfind("32 ", 0), 0u) << ReadAll(Path("out/J1.rcp"));
  // Without --prefix the names start with "Instance"; the J files from the first run may stay in
  // the same folder.
  run = Orvanel("generate " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("out")));
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(PathExists(Path("out/Instance6.rcp")));
}

TEST_F(UploadCommands, SubsetPrintsItsMessage) {
  // The selection names 5, 3, 5, 1, 2 and 3; duplicates count once, which leaves 1, 2, 3 and 5, so
  // 4 instances. The inner quotes keep the shell from treating the semicolons as command
  // separators.
  Outcome run = Orvanel("subset " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("sub.csv")) + " '5;3;5;1-3'");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "\nSet file " + Path("sub.csv") + " created with 4 instances from " + Path("example/dataset.csv") +
                         " set. \nOpen the file and update the necessary data. Keep the ID of instances, to allow\nto "
                         "use the same result file for updating both, the set and the subset.\n");
  // The bundled instances all have an optimum, so "open" selects none; an empty subset is still a
  // success.
  run = Orvanel("subset " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("open.csv")) + " open");
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Contains(run.out, "created with 0 instances")) << run.out;
  // The parent folder "none" does not exist. The selection is valid, so this is a failed write (1)
  // and not a usage error (2).
  run = Orvanel("subset " + Quote(Path("example/dataset.csv")) + " " + Quote(Path("none/sub.csv")) + " open");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "\nFile " + Path("none/sub.csv") + " cannot be open.\n");
}

// No output overwrites an input: a subset written over its own dataset
// (however the name is written) is a usage error; an existing subset file
// is replaced only with --force.
TEST_F(UploadCommands, SubsetNeverOverwritesItsDatasetAndReplacesOnlyWithForce) {
  const std::string dataset = Path("example/dataset.csv");
  const std::string before = ReadAll(dataset);
  // The symbolic link gives the dataset a second name that shares no text with the first, so only
  // a comparison of the files themselves can detect it.
  ASSERT_EQ(std::system(("ln -s " + Quote(dataset) + " " + Quote(Path("link.csv"))).c_str()), 0);
  for (const std::string& same : {dataset, Path("example/../example/dataset.csv"), Path("link.csv")}) {
    SCOPED_TRACE(same);
    // --force permits replacing an existing output but must not lift the ban on overwriting the
    // input, so both variants expect exit 2.
    for (const char* force : {"", " --force"}) {
      Outcome run = Orvanel("subset " + Quote(dataset) + " " + Quote(same) + " 1-3" + force);
      EXPECT_EQ(run.code, 2) << run.out << run.err;
      EXPECT_TRUE(Contains(run.err, same + " is the dataset " + dataset + " itself")) << run.err;
      EXPECT_EQ(ReadAll(dataset), before);
    }
  }
  // Recognisable content that is no dataset, so that any write to the file would show.
  WriteAll(Path("sub.csv"), "keep me\n");
  Outcome run = Orvanel("subset " + Quote(dataset) + " " + Quote(Path("sub.csv")) + " 1-3");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(run.err, Path("sub.csv") + " exists; use --force to replace it")) << run.err;
  EXPECT_EQ(ReadAll(Path("sub.csv")), "keep me\n");
  run = Orvanel("subset " + Quote(dataset) + " " + Quote(Path("sub.csv")) + " 1-3 --force");
  EXPECT_EQ(run.code, 0) << run.err;
  // A row for instance 3 can come only from the new subset, which proves that "keep me" was
  // replaced.
  EXPECT_TRUE(Contains(ReadAll(Path("sub.csv")), "\n3;"));
}

// An invalid selection is a usage error naming the bad item; nothing is
// written.  The subset's Number row holds the subset's count.
TEST_F(UploadCommands, SubsetSelectionsAndTheNumberRow) {
  const std::string dataset = Path("example/dataset.csv");
  // Quote keeps the empty item as a real argument, so the program sees an empty selection and not
  // a missing one. "3-1" runs backwards and "2-" lacks its end.
  for (const std::string item : {"a-b", "", "3-1", "1-10:0", "-5", "2-"}) {
    SCOPED_TRACE(item);
    // "--" ends the options, so that "-5" is the selection.
    Outcome run = Orvanel("subset " + Quote(dataset) + " " + Quote(Path("sub.csv")) + " -- " + Quote(item));
    EXPECT_EQ(run.code, 2) << run.out << run.err;
    // An empty selection has no item to name, so it gets a message of its own.
    EXPECT_TRUE(Contains(run.err, item.empty() ? "the selection is empty" : "item \"" + item + "\": ")) << run.err;
    EXPECT_EQ(run.out, "");
    // sub.csv must be absent after every round, or a later item would meet an existing file and
    // could fail for that reason instead.
    EXPECT_FALSE(PathExists(Path("sub.csv")));
  }
  Outcome run = Orvanel("subset " + Quote(dataset) + " " + Quote(Path("sub.csv")) + " 2-4");
  EXPECT_EQ(run.code, 0) << run.err;
  // The range 2-4 includes both ends: 2, 3 and 4 make 3, where the example itself has 6.
  EXPECT_TRUE(Contains(ReadAll(Path("sub.csv")), "\nNumber;3\n")) << ReadAll(Path("sub.csv"));
}

// A multi-mode results file of the shape researchers publish: instances
// named by file, times with a decimal comma, a stray control byte in a
// free-text header row, fractional lower bounds (one written by a program
// as 22,999999 for 23).  Every schedule is recorded; the fractional bounds
// are named.  A heuristic value with a fraction names no schedule: not
// applied, the rest goes on.  A lost best-known-solutions file comes back
// from the same results without touching the dataset.
TEST_F(UploadCommands, AResearchersMultiModeFileUploadsWhole) {
  ASSERT_EQ(std::system(("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/tests/cli/fixtures/mm-results") + " " +
                         Quote(Path("mm")))
                            .c_str()),
            0);
  Outcome run = Orvanel("upload " + Quote(Path("mm/dataset.csv")) + " " + Quote(Path("mm/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  // 22,999999 counts as 23 although cutting off the fraction would give 22, while 19,5 goes down
  // to 19. Reading a fraction does not count as "not applied", so the exit code stays 0.
  EXPECT_TRUE(Contains(run.out, "\n 2 fractional lower bounds read as whole numbers:\n"
                                " - line 8 (j102_2.mm): lower bound \"19,5\" read as 19\n"
                                " - line 9 (j1046_6.mm): lower bound \"22,999999\" read as 23\n"))
      << run.out;
  const std::string dataset = ReadAll(Path("mm/dataset.csv"));
  // An optimal result of 20 fills the lower bound, upper bound and optimum triples together. Its
  // time 0,5 becomes 0 here, while the BKS row checked below keeps 0,5.
  EXPECT_TRUE(Contains(dataset, "\n1;j102_2.mm;0;0;20;1;0;20;1;0;20;1;0;13\n")) << dataset;
  // Both bounds are 23, but the optimum triple stays 0;0;0: no row of this file calls the solution
  // optimal, and equal bounds alone do not fill it.
  EXPECT_TRUE(Contains(dataset, "\n2;j1046_6.mm;0;0;23;1;1;23;1;1;0;0;0;15\n")) << dataset;
  EXPECT_TRUE(Contains(dataset, "\n3;j1010_1.mm;0;0;17;CPM;0;17;1;0;0;0;0;17\n")) << dataset;
  // The space after \x02 matters: a hex escape takes in every hex digit that follows, so a "C"
  // placed directly behind it would become part of the character.
  EXPECT_TRUE(Contains(dataset, "\n# Hardware / software;Intel\x02 Core 2, 2 GB RAM\n")) << "the header as given";
  const std::string bks = ReadAll(Path("mm/dataset_BKS.csv"));
  for (const char* row : {"\n1;optimal;20;0,5;", "\n2;heuristic;23;1,2;", "\n3;heuristic;17;0;"})
    EXPECT_TRUE(Contains(bks, row)) << row << "\n" << bks;
  // The dataset is read again as it was written.
  EXPECT_EQ(Orvanel("stats " + Quote(Path("mm/dataset.csv"))).code, 0);

  // The schedules file's rows lost: an upload of the same results brings
  // them back.
  WriteAll(Path("mm/dataset_BKS.csv"), bks.substr(0, bks.find("\n1;") + 1));
  // The BKS file now ends after its header rows, while the dataset still holds the values. No
  // result is better than what is recorded, so the three schedules are restored as belonging to
  // known bounds and both files end up byte for byte as before.
  run = Orvanel("upload " + Quote(Path("mm/dataset.csv")) + " " + Quote(Path("mm/results.csv")));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "\n 3 schedules of recorded upper bounds restored\n")) << run.out;
  EXPECT_EQ(ReadAll(Path("mm/dataset.csv")), dataset);
  EXPECT_EQ(ReadAll(Path("mm/dataset_BKS.csv")), bks);
  // With the schedules back, audit has nothing to say about a schedule.
  run = Orvanel("audit " + Quote(Path("mm/dataset.csv")));
  EXPECT_FALSE(Contains(run.out, "schedule")) << run.out;

  // A fractional heuristic value: named, not applied, exit 1; the other
  // rows are applied.
  std::string fractional = ReadAll(Path("mm/results.csv"));
  // 24 is the length of the text searched for and must change with it. If the row were missing,
  // find would give npos and replace would throw.
  fractional.replace(fractional.find("j1010_1.mm;heuristic;17;"), 24, "j1010_1.mm;heuristic;16,5;");
  // 28 is the length of "j1046_6.mm;heuristic;23;1,2;", so the copy starts at the schedule of that
  // row. substr runs to the end of the file, so any rows after it are copied along.
  fractional += "j1046_6.mm;optimal;23;3;" + fractional.substr(fractional.find("j1046_6.mm;heuristic;23;1,2;") + 28);
  WriteAll(Path("mm/fractional.csv"), fractional);
  run = Orvanel("upload " + Quote(Path("mm/dataset.csv")) + " " + Quote(Path("mm/fractional.csv")));
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, " - line 11 (j1010_1.mm): value \"16,5\" of a heuristic solution is not a whole "
                                "number\n"))
      << run.out;
  // The appended optimal row fills the empty optimum triple with value 23, reference 2, time 3.
  // The upper bound keeps reference 1, since an equal value does not displace it. The exit code is
  // 1 although this row was applied.
  EXPECT_TRUE(Contains(ReadAll(Path("mm/dataset.csv")), "\n2;j1046_6.mm;0;0;23;1;1;23;1;1;23;2;3;15\n"));
}
