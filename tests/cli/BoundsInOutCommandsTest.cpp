// orvanel import-table, bound, export and audit, run as a user runs them:
// on copies of the bundled example, of fixtures and of the public tables,
// from a folder that holds no instance file.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "CommandFolder.h"
#include "TestPaths.h"
#include "Tools.h"

namespace {
class BoundsInOut : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. cp -r gives the copy the name
  // example only while no such folder exists; into an existing one it would nest the source as
  // example/examples, and the paths used below would miss it.
  void SetUp() override {
    ASSERT_TRUE(run.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " +
                          Quote(run.Path("example"))));
  }
  // The result is quoted for use inside a shell command line. To open a file from C++ or to match
  // a path in a message, use run.Path instead, since the quotes would become part of the name.
  std::string Path(const std::string& relative) const { return Quote(run.Path(relative)); }
  // Also quoted for the shell. These files are read where they lie, not copied, so a command may
  // take them as input but must not be given one as its output.
  std::string Fixture(const std::string& relative) const { return Quote(FixturePath("cli/fixtures/" + relative)); }
  CommandFolder run;
};

}  // namespace

// One bad row must not cost the good ones: the command exits with 1, yet still writes what it
// could use. Instances 1 to 4 get values, while 5 and 6 are listed as named by no row.
TEST_F(BoundsInOut, ImportListsEveryRowItCannotUseAndExitsOne) {
  Outcome r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Fixture("tables/faults.csv") +
                                 " -o " + Path("optima.csv"));
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  const std::string table = FixturePath("cli/fixtures/tables/faults.csv");
  // Compared as a whole, so an extra message fails the test too. Each message starts with the
  // table's path and line number, and a duplicate also names the line that came first.
  EXPECT_EQ(r.err, table +
                       ":6: expected an optimum such as 43, a range such as 104..105, or ..103 or 104.., found "
                       "\"forty\"\n" +
                       table + ":8: j3025_1.sm was given on line 7 already\n");
  EXPECT_TRUE(Contains(r.out, "4 rows used, 2 not used, 0 marked infeasible\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "1 rows name instances the dataset does not hold, such as j3099_9.sm (line 5)\n"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "Instances of the dataset that no row names:\n  instance 5: instances/j3037_4.sm\n"
                              "  instance 6: instances/j3046_5.sm\n"))
      << r.out;
  // What could be used is written, with no CPU time invented.
  const std::string results = ReadAll(run.Path("optima.csv"));
  EXPECT_TRUE(Contains(results, "# Reference;published table faults.csv\n"));
  // Four used rows give five results, because the range 70..76 for instance 2 becomes a lower
  // bound of 70 and a heuristic value of 76. An upper end alone, as for instance 3, gives just the
  // heuristic row.
  EXPECT_TRUE(Contains(results, "ID;Type;Value;Time;Solution\n1;optimal;43;0\n2;lower bound;70;0\n"
                                "2;heuristic;76;0\n3;heuristic;62;0\n4;optimal;93;0\n"))
      << results;
  // The results file is an ordinary submission.
  r = run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("optima.csv") + " --no-solutions");
  // The imported rows end after the time and carry no schedule, hence --no-solutions.
  EXPECT_EQ(r.code, 0) << r.out << r.err;

  // Outputs: never an input, an existing file only with --force.
  r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Fixture("tables/faults.csv") + " -o " +
                  Path("optima.csv"));
  // An existing output gives 1, and --force would lift that. The cases below give 2: the dataset
  // itself as output, a table that cannot be found, and a --columns list without a name column.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Contains(r.err, "exists; use --force to replace it")) << r.err;
  r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Fixture("tables/faults.csv") + " -o " +
                  Path("example/dataset.csv"));
  EXPECT_EQ(r.code, 2);
  r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Path("none.csv") + " -o " + Path("x.csv"));
  EXPECT_EQ(r.code, 2);
  r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Fixture("tables/faults.csv") + " -o " +
                  Path("x.csv") + " --columns lb,ub");
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(Contains(r.err, "--columns: name the column of the instance file names")) << r.err;
}

// A published table of the whole j30 set read for the six instances of the
// example: the other 474 rows are counted, not failures.
TEST_F(BoundsInOut, ImportOfAWholeSetsTableIntoADatasetOfPartOfIt) {
  const std::string optima = SharedDataPath("psplib-sm/j30-optimum.csv");
  // The public tables need not be present on every machine, so their absence skips the test
  // instead of failing it.
  if (!PathExists(optima)) GTEST_SKIP() << "no public data at " << optima;
  Outcome r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Quote(optima) + " -o " +
                          Path("optima.csv"));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(Contains(r.out, "6 rows used, 0 not used, 0 marked infeasible\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "474 rows name instances the dataset does not hold, such as j301_2.sm (line 3)")) << r.out;
  EXPECT_TRUE(Contains(ReadAll(run.Path("optima.csv")), "1;optimal;43;0\n"));

  // A table of which no row is about the dataset is a failure.
  WriteAll(run.Path("other.csv"), "problem,optimum\nj601_1.sm,77\n");
  r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Path("other.csv") + " -o " + Path("o.csv"));
  // Unmatched rows alone are no failure, as the 474 above show; it takes a table without a single
  // match to give 1.
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "No row names an instance of the dataset")) << r.out;
}

TEST_F(BoundsInOut, ImportGivesEachAuthorItsOwnResultsFile) {
  Outcome r = run.Orvanel("import-table " + Path("example/dataset.csv") + " " + Fixture("tables/authors.txt") +
                                 " -o " + Path("best.csv"));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Written " + run.Path("best-1.csv") + ": 2 results of Kolisch and Sprecher")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Written " + run.Path("best-2.csv") + ": 1 results of Someone Else")) << r.out;
  EXPECT_TRUE(Contains(ReadAll(run.Path("best-1.csv")), "# Author(s);Kolisch and Sprecher\n"));
  EXPECT_TRUE(Contains(ReadAll(run.Path("best-2.csv")), "\n2;heuristic;76;0\n"));
  EXPECT_FALSE(PathExists(run.Path("best.csv")));
}

// The dataset is generated from the folder's file list: sort -V puts j102_2.mm ahead of
// j1010_1.mm, and awk's line number becomes the ID. The last check relies on that order, since it
// expects j102_2.mm under ID 1.
TEST_F(BoundsInOut, ImportThePublicListAndUploadIt) {
  REQUIRE_SHARED_DATA("psplib-mm/j10opt.mm");
  // A dataset of the j10 set, its files named as they lie in the folder.
  ASSERT_TRUE(run.Shell("cd " + Quote(SharedDataPath("psplib-mm/j10")) +
                        " && { printf 'Format;mm\\nID;Ref1;Ref2;Ref3\\n'; ls | sort -V | awk '{printf \"%d;j10/%s;0;0;"
                        "0;0;0;0;0;0;0;0;0\\n\", NR, $0}'; } >" +
                        Path("j10.csv")));
  Outcome r = run.Orvanel("import-table " + Path("j10.csv") + " " + Quote(SharedDataPath("psplib-mm/j10opt.mm")) +
                                 " -o " + Path("j10-optima.csv"));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  // 536 used and 104 infeasible rows add up to 640. The infeasible ones are listed by line but do
  // not change the exit code.
  EXPECT_TRUE(Contains(r.out, "536 rows used, 0 not used, 104 marked infeasible\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "  line 27: j101_1.mm\n")) << r.out;
  EXPECT_FALSE(Contains(r.out, "no row names")) << r.out;
  r = run.Orvanel("upload " + Path("j10.csv") + " " + Path("j10-optima.csv") + " --no-solutions");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "\n 536 new optimal solutions")) << r.out;
  // j102_2.mm: optimum 20 in 0.12 s, on line 1 of the set.
  EXPECT_TRUE(Contains(ReadAll(run.Path("j10.csv")), "\n1;j10/j102_2.mm;0;0;20;1;120;20;1;120;20;1;120\n"));
}

// The values must not depend on --jobs, so the same dataset is bounded with one thread and with
// two. CPU times differ between runs and have to be cut off before the files can be compared.
TEST_F(BoundsInOut, BoundGivesTheSameBoundsForAnyJobsAndNoneAboveTheOptimum) {
  Outcome one = run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("one.csv"));
  EXPECT_EQ(one.code, 0) << one.out << one.err;
  EXPECT_EQ(one.err, "");  // no progress line off a terminal
  Outcome two = run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("two.csv") + " --jobs 2");
  EXPECT_EQ(two.code, 0) << two.out << two.err;
  EXPECT_TRUE(Contains(one.out, "6 of 6 instances bounded (cascade type 9, 1 thread)")) << one.out;
  const std::string a = ReadAll(run.Path("one.csv")), b = ReadAll(run.Path("two.csv"));
  EXPECT_TRUE(Contains(a, "# Reference;orvanel ")) << a;
  EXPECT_TRUE(Contains(a, " bound: root bound of the lower-bound cascade, type 9\n")) << a;
  // Values per instance, without the CPU times.
  auto values = [](const std::string& text) {
    // Skips the leading lines up to the column header, which must be present: substr throws if
    // find returns npos. The getline below then drops the header itself.
    std::istringstream in(text.substr(text.find("ID;Type")));
    std::string line, v;
    std::getline(in, line);
    while (std::getline(in, line)) v += line.substr(0, line.rfind(';')) + "\n";
    // Cutting at the last semicolon removes just the time: 2;lower bound;73;15 would become
    // 2;lower bound;73.
    return v;
  };
  EXPECT_EQ(values(a), values(b));
  // The known optima are 43, 76, 62, 93, 83, 57.
  EXPECT_EQ(values(a), "1;lower bound;43\n2;lower bound;73\n3;lower bound;54\n4;lower bound;84\n"
                       "5;lower bound;77\n6;lower bound;57\n");
  // None above the known optima: the upload accepts them (nothing new).
  Outcome up = run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("one.csv"));
  EXPECT_EQ(up.code, 0) << up.out;
  EXPECT_TRUE(Contains(up.out, "Nothing changed")) << up.out;

  // An instance that does not load has no bound, and says so.
  ASSERT_TRUE(run.Shell("sed -i 's#instances/j3046_5.sm#instances/absent.sm#' " + Path("example/dataset.csv")));
  // --force is needed because one.csv is still there from the first run.
  Outcome missing = run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("one.csv") + " --force");
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(Contains(missing.out, "5 of 6 instances bounded")) << missing.out;
  EXPECT_TRUE(Contains(missing.out, "Instances without a bound:\n  instance 6 (instances/absent.sm): the instance ")) << missing.out;
  // A file that opens but is refused: the reader's reason with its line.
  ASSERT_TRUE(run.Shell("cp " + Quote(FixturePath("engines/rcpsp/fixtures/malformed/cycle.sm")) + " " +
                        Path("example/instances/j3037_4.sm")));
  // Instance 6 still points to the absent file from the step before, so two instances fail in this
  // run. The check below looks only for instance 5's message.
  Outcome refused = run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("one.csv") + " --force");
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(Contains(refused.out, "  instance 5 (instances/j3037_4.sm): the instance did not load: " +
                                        run.Path("example/instances/j3037_4.sm") +
                                        ":23: arc 5 -> 2 does not run from a lower to a higher number (jobs "
                                        "must be numbered in precedence order)\n"))
      << refused.out;
  // The audit names the same reason.
  Outcome audit = run.Orvanel("audit " + Path("example/dataset.csv"));
  EXPECT_EQ(audit.code, 1);
  EXPECT_TRUE(Contains(audit.out, "instance 5 (line 10): the instance file does not load as a PSPLIB instance, the "
                                  "dataset's format: " +
                                      run.Path("example/instances/j3037_4.sm") + ":23: arc 5 -> 2 does not run"))
      << audit.out;
  EXPECT_EQ(run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("x.csv") + " --type 10").code, 2);
  // A refused option must leave no output file behind.
  EXPECT_FALSE(PathExists(run.Path("x.csv")));
  EXPECT_EQ(run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("x.csv") + " --jobs 0").code, 2);
}

// With a time limit the root bounds (43, 73, 54, 84, 77, 57) are raised
// towards the known optima (43, 76, 62, 93, 83, 57), never past them; the
// reference says how they were proved.
TEST_F(BoundsInOut, BoundWithinATimeLimitRaisesTheRootBounds) {
  // Named run2 because run is the fixture's command folder, which is still needed below.
  Outcome run2 = run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("budget.csv") +
                             " --time-limit 0.5 --jobs 2");
  ASSERT_EQ(run2.code, 0) << run2.out << run2.err;
  const std::string text = ReadAll(run.Path("budget.csv"));
  EXPECT_TRUE(Contains(text, " bound: lower-bound cascade, type 9, raised within 0.5 CPU seconds per instance\n"))
      << text;
  const int root[6] = {43, 73, 54, 84, 77, 57}, optimum[6] = {43, 76, 62, 93, 83, 57};
  std::istringstream in(text.substr(text.find("ID;Type")));
  std::string line;
  std::getline(in, line);
  int rows = 0, raised = 0;
  while (std::getline(in, line)) {
    int id = 0, value = 0;
    // Both numbers have to be read, which also proves that the row's type is lower bound. The
    // range check on the next line must come before id - 1 is used as an index.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d;lower bound;%d;", &id, &value), 2) << line;
    ASSERT_TRUE(id >= 1 && id <= 6) << line;
    EXPECT_GE(value, root[id - 1]) << line;
    EXPECT_LE(value, optimum[id - 1]) << line;
    // Adds 1 when the bound is above the root bound. Instances 1 and 6 start at their optimum and
    // cannot count, so raised is at most 4 here.
    raised += value > root[id - 1];
    rows++;
  }
  // Without this count a file with no rows would pass the loop unchecked.
  EXPECT_EQ(rows, 6);
  // How far half a CPU second reaches depends on the machine, so one raised instance is enough.
  EXPECT_GT(raised, 0);
  Outcome up = run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("budget.csv"));
  EXPECT_EQ(up.code, 0) << up.out;
  for (const char* bad : {" --time-limit -1", " --time-limit x"})
    EXPECT_EQ(run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("y.csv") + bad).code, 2) << bad;
  EXPECT_FALSE(PathExists(run.Path("y.csv")));
}

// The command line is quoted twice: the inner quotes protect the binary and the paths, the outer
// ones make the whole line a single argument of script -c. The -e option passes on the command's
// exit status, so a failing bound run fails the assertion.
TEST_F(BoundsInOut, BoundShowsItsProgressOnATerminal) {
  REQUIRE_TOOL("script", "bsdutils");  // gives the command a terminal
  // script(1) runs the command on a pseudo-terminal.
  ASSERT_TRUE(run.Shell("script -qefc " +
                        Quote(Quote(ORVANEL_BINARY) + " bound " + Path("example/dataset.csv") + " -o " + Path("t.csv")) +
                        " /dev/null >" + Path("terminal.txt")));
  const std::string shown = ReadAll(run.Path("terminal.txt"));
  // How many are done at the first line depends on the machine's load;
  // the line is cleared before the summary.
  const std::size_t line = shown.find(" of 6 instances done");
  ASSERT_NE(line, std::string::npos) << shown;
  ASSERT_GE(line, 10u);
  EXPECT_EQ(shown.substr(line - 11, 10), "Bounding: ") << shown;
  // One character holds the whole count, since the example has six instances.
  EXPECT_TRUE(shown[line - 1] >= '0' && shown[line - 1] <= '6') << shown;
  // The carriage return and the erase-to-end-of-line sequence wipe the progress line. Searching
  // from line onwards makes sure they come after it.
  EXPECT_NE(shown.find("\r\033[K", line), std::string::npos) << shown;
  EXPECT_TRUE(Contains(shown, "6 of 6 instances bounded")) << shown;
}

// The exports are judged by Python's own json and csv modules, not by code of this program. Reset
// and upload come first to put the computed indicators and reference numbers into the dataset
// being compared.
TEST_F(BoundsInOut, ExportReadBackByAJsonParserGivesTheDatasetsFigures) {
  REQUIRE_TOOL("python3", "python3");
  ASSERT_EQ(std::system("python3 -c 'import json, csv' >/dev/null 2>&1"), 0) << "python3 without json and csv";
  // Indicators computed (decimal commas), an author with quotes.
  ASSERT_EQ(run.Orvanel("reset " + Path("example/dataset.csv")).code, 0);
  ASSERT_EQ(run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("example/results.csv")).code, 0);
  // The four backslashes are halved by C++ and again by sed, so the dataset holds "Orvanel"
  // \example. Both the quotes and the backslash have to be escaped in the JSON for the script's
  // author check to pass.
  ASSERT_TRUE(run.Shell("sed -i 's/^# Author(s);Orvanel example/# Author(s);\"Orvanel\" \\\\example/' " +
                        Path("example/dataset.csv")));
  Outcome r = run.Orvanel("export " + Path("example/dataset.csv") + " --json " + Path("out.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  r = run.Orvanel("export " + Path("example/dataset.csv") + " --csv " + Path("out.csv"));
  ASSERT_EQ(r.code, 0) << r.err;
  // The script reads the dataset by position: names on the fifth line, bound groups from columns
  // 4, 7 and 10, critical path in 13, indicators in 14 to 33 with decimal commas. A bound of 0 or
  // less must be exported as null. The raw string keeps backslashes as Python needs them and ends
  // at the first closing parenthesis followed by a double quote.
  WriteAll(run.Path("check.py"), R"(import csv, json, sys
dataset, exported, table = sys.argv[1:4]
data = json.load(open(exported, encoding='utf-8'))
rows = [line.rstrip('\n').split(';') for line in open(dataset)]
instances = [r for r in rows if len(r) >= 13 and r[0].isdigit() and int(r[0]) > 0]
assert len(data['instances']) == len(instances) == 6, len(data['instances'])
def num(text):
    return float(text.replace(',', '.'))
names = rows[4]
for row, item in zip(instances, data['instances']):
    assert item['id'] == int(row[0]) and item['file'] == row[1]
    assert item['critical_path'] == int(row[13])
    for key, col in (('lower_bound', 4), ('upper_bound', 7), ('optimum', 10)):
        bound = item[key]
        if int(row[col]) <= 0:
            assert bound is None, (key, row)
            continue
        assert bound['value'] == int(row[col]) and bound['time'] == int(row[col + 2]), (key, row)
        ref = row[col + 1]
        assert bound['reference'] == (int(ref) if ref.isdigit() else ref), (key, bound, ref)
    for k in range(14, 34):
        value = item['indicators'][names[k]]
        assert isinstance(value, (int, float)) and abs(value - num(row[k])) < 1e-9, (names[k], value, row[k])
sets = data['record_sets']
assert [s['number'] for s in sets] == [1], sets
assert sets[0]['author'] == '"Orvanel" \\example', sets[0]['author']
with open(table, newline='') as f:
    lines = list(csv.DictReader(f))
assert len(lines) == 6
for row, line in zip(instances, lines):
    assert line['File'] == row[1] and float(line['CNC']) == num(row[16]) and line['UB value'] == row[7]
print('ok')
)");
  // Both streams go to check.out so that a failing Python assertion appears in the test's message.
  ASSERT_TRUE(run.Shell("python3 " + Path("check.py") + " " + Path("example/dataset.csv") + " " + Path("out.json") +
                        " " + Path("out.csv") + " >" + Path("check.out") + " 2>&1"))
      << ReadAll(run.Path("check.out"));
  // Standard output by default; the dataset is never the output.
  r = run.Orvanel("export " + Path("example/dataset.csv"));
  EXPECT_EQ(r.code, 0);
  // JSON is the default format, and the text must be identical to what --json wrote to the file.
  EXPECT_EQ(r.out, ReadAll(run.Path("out.json")));
  EXPECT_EQ(run.Orvanel("export " + Path("example/dataset.csv") + " --csv " + Path("example/dataset.csv")).code, 2);
  // Both formats in one run are refused, as is the dataset as output above.
  EXPECT_EQ(run.Orvanel("export " + Path("example/dataset.csv") + " --csv a --json b").code, 2);
}

// The fixture holds one case of each kind of finding, so every kind must be counted exactly once.
// A new kind of finding that this dataset triggers would change the total of 13.
TEST_F(BoundsInOut, AuditReportsEachContradictionOnceAndExitsOne) {
  // The fixture with its instance files, laid out as its paths expect.
  const std::string fixtures = FixturePath("database/fixtures");
  ASSERT_TRUE(run.Shell("mkdir -p " + Path("data/upload/sub") + " " + Path("data/instances") + " && cp " +
                        Quote(fixtures + "/audit/contradictions.csv") + " " +
                        Quote(fixtures + "/audit/contradictions_BKS.csv") + " " + Path("data") + " && cp " +
                        Quote(fixtures + "/upload/j301_1.sm") + " " + Path("data/upload") + " && cp " +
                        Quote(fixtures + "/upload/sub/j301_1.sm") + " " + Path("data/upload/sub") + " && cp " +
                        Quote(fixtures + "/instances/chain3.rcp") + " " + Path("data/instances")));
  const std::string before = ReadAll(run.Path("data/contradictions.csv"));
  Outcome r = run.Orvanel("audit " + Path("data/contradictions.csv"));
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  // 8 of 10 are loaded because one instance file is missing and one does not load.
  EXPECT_TRUE(Contains(r.out, "10 instances (8 loaded from their files), 2 record sets: 13 findings\n")) << r.out;
  for (const char* kind : {"lower bound above upper bound", "optimum outside the bounds",
                           "bound below the trivial lower bound (impossible)", "lower bound weaker than the trivial bound",
                           "reference to no record set", "record set that no bound refers to", "duplicate ID",
                           "instance file missing", "instance file does not load",
                           "derived column differs from a fresh computation", "row that is no instance row",
                           "number that is no whole number", "upper bound without its row in the best-known solutions"})
    EXPECT_TRUE(Contains(r.out, std::string("\n 1 ") + kind + "\n")) << kind << "\n" << r.out;
  // The 13 findings are split by what they concern: 11 on instances, 1 on a plain line and 1 on a
  // record set.
  EXPECT_EQ(Occurrences(r.out, "\ninstance "), 11) << r.out;
  EXPECT_EQ(Occurrences(r.out, "\nline 14: "), 1) << r.out;
  EXPECT_EQ(Occurrences(r.out, "\nrecord set "), 1) << r.out;
  // The audit only reports: the dataset must be unchanged afterwards.
  EXPECT_EQ(ReadAll(run.Path("data/contradictions.csv")), before);

  // A dataset without instance rows is no clean bill.
  WriteAll(run.Path("empty.csv"), "Title;nothing yet\nID;Ref1;Ref2;Ref3\n1;a.sm;0;0\n");
  // The row 1;a.sm;0;0 has too few fields to count as an instance row, so the dataset is treated
  // as empty and the audit fails instead of finding nothing wrong.
  r = run.Orvanel("audit " + Path("empty.csv"));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Contains(r.err, "has no instance rows")) << r.err;
}

// Reset followed by upload must leave a dataset without contradictions. The second half then
// breaks one value, so the clean result is known not to come from an audit that finds nothing.
TEST_F(BoundsInOut, TheExampleAfterTheReadmeJobAuditsClean) {
  ASSERT_EQ(run.Orvanel("reset " + Path("example/dataset.csv")).code, 0);
  ASSERT_EQ(run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("example/results.csv")).code, 0);
  Outcome r = run.Orvanel("audit " + Path("example/dataset.csv"));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "6 instances (6 loaded from their files), 1 record sets: no contradiction found.\n"))
      << r.out;
  // One bound made impossible is found.
  ASSERT_TRUE(run.Shell("sed -i 's/^1;instances\\/j301_1.sm;0;0;43;1;0;43;1;0;/"
                        "1;instances\\/j301_1.sm;0;0;43;1;0;37;1;0;/' " +
                        Path("example/dataset.csv")));
  // The edit lowers instance 1's upper bound from 43 to 37, just under its critical path of 38.
  // sed also succeeds when its pattern matches nothing, so it is this exit code that shows the
  // edit took hold.
  r = run.Orvanel("audit " + Path("example/dataset.csv"));
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_TRUE(Contains(r.out, "instance 1 (line 6): upper bound 37 (reference 1) below the critical path 38")) << r.out;
}

// Runs the example script as a user would, with the binary, the public data and an output folder
// as arguments. It covers the full set of 480 instances, and its output is kept in a file for the
// checks and failure messages.
TEST_F(BoundsInOut, TheEndToEndScriptOnJ30) {
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  const std::string script = std::string(ORVANEL_SOURCE_DIR) + "/examples/j30-bounds.sh";
  ASSERT_TRUE(run.Shell("bash " + Quote(script) + " " + Quote(ORVANEL_BINARY) + " " + Quote(SharedDataPath("")) + " " +
                        Path("j30") + " >" + Path("script.txt") + " 2>&1"))
      << ReadAll(run.Path("script.txt"));
  const std::string shown = ReadAll(run.Path("script.txt"));
  EXPECT_TRUE(Contains(shown, "480 of 480 instances bounded")) << shown;
  // The audit at this scale checks that none of the 480 bounds contradicts the rest of the
  // dataset.
  EXPECT_TRUE(Contains(shown, "480 instances (480 loaded from their files), 1 record sets: no contradiction found.\n"))
      << shown;
  EXPECT_TRUE(PathExists(run.Path("j30/j30.json")));
  EXPECT_TRUE(PathExists(run.Path("j30/j30-export.csv")));
}
