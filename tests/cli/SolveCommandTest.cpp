// orvanel solve and info --solve, run as a user runs them: the results
// file's schedules pass the upload's own verification and an independent
// check (ScheduleOracle.h); the shards of a dataset together give the
// rows of an unsharded run; usage errors, the instances left out and the
// progress line.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandFolder.h"
#include "ScheduleOracle.h"
#include "TestPaths.h"
#include "rcpsp/CRCPSP.h"

namespace {
// One data row of a results file. id is the instance's position in the dataset, counted from 1;
// the time column is not kept.
struct TRow {
  int id = 0;
  std::string type;
  int value = 0;
  std::vector<int> fields;  // the solution
};

// The rows of a results file.
std::vector<TRow> Rows(const std::string& text) {
  std::vector<TRow> rows;
  // Skips the "#" lines before the column header. If the header is missing, find gives npos and
  // substr throws, which fails the test instead of giving an empty list.
  std::istringstream in(text.substr(text.find("ID;Type;Value;Time;Solution\n")));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, ';')) f.push_back(field);
    TRow row;
    // at and stoi throw on a short row or a field that is no number, so a damaged row cannot pass
    // as zeros.
    row.id = std::stoi(f.at(0));
    row.type = f.at(1);
    row.value = std::stoi(f.at(2));
    // Columns 0 to 3 are ID, type, value and time: "1;optimal;43;0.1;0;4" gives value 43 and the
    // fields 0 and 4.
    for (std::size_t k = 4; k < f.size(); k++) row.fields.push_back(std::stoi(f[k]));
    rows.push_back(row);
  }
  return rows;
}

class SolveCommand : public ::testing::Test {
 protected:
  // Quoted for use in a command line; code that opens the file itself takes run.Path without
  // quotes.
  std::string Path(const std::string& relative) const { return Quote(run.Path(relative)); }
  // A dataset of the given instance files (full paths), one format.
  void Dataset(const std::string& name, const std::string& format, const std::vector<std::string>& files) {
    std::string text = "Format;" + format + "\nID;Ref1;Ref2;Ref3\n";
    int id = 0;
    // IDs run from 1 in the order of files, which lets SolveAndUpload find a row's instance at
    // index id - 1.
    for (const std::string& f : files) text += std::to_string(++id) + ";" + f + ";0;0;0;0;0;0;0;0;0;0;0\n";
    WriteAll(run.Path(name), text);
  }
  // Solves, uploads and checks every row of the results file against its
  // instance file independently; answers the rows.
  std::vector<TRow> SolveAndUpload(const std::string& name, const std::vector<std::string>& files, int format,
                                   const std::map<std::string, int>& optima) {
    // The reset has to come before the upload: the last check expects one new upper bound per row,
    // and that needs bounds above the schedules found.
    Outcome r = run.Orvanel("reset " + Path(name));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // With 0.3 CPU seconds an instance may end without a proof, so rows of either type are
    // accepted below.
    r = run.Orvanel("solve " + Path(name) + " -o " + Path(name + ".results") + " --time-limit 0.3 --jobs 2");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, std::to_string(files.size()) + " of " + std::to_string(files.size()) +
                                    " instances solved"))
        << r.out;
    const std::string text = ReadAll(run.Path(name + ".results"));
    EXPECT_TRUE(Contains(text, "# Reference;orvanel ")) << text;
    EXPECT_TRUE(Contains(text, " solve: genetic algorithm")) << text;
    EXPECT_TRUE(Contains(text, "# Stop criteria;0.3 CPU seconds per instance, or the schedule proved optimal\n"));
    std::vector<TRow> rows = Rows(text);
    EXPECT_EQ(rows.size(), files.size());
    for (const TRow& row : rows) {
      const std::string& file = files.at(row.id - 1);
      CRCPSP e;
      // The helper returns a value, so gtest's ASSERT macros cannot be used in it; a failed EXPECT
      // is followed by continue where the rest of the check would have nothing to work on.
      FILE* in = std::fopen(file.c_str(), "r");
      EXPECT_NE(in, nullptr) << file;
      if (in == nullptr) continue;
      // The format is set before Load reads the file; the callers pass 0 for sm and mm and 1 for
      // rcp.
      e.SetParameter(0, format);
      EXPECT_TRUE(e.Load(in)) << file;
      std::fclose(in);
      const int n = e.Activities();
      // The vectors are indexed by activity number, with places 0 and n + 1 for the start and the
      // end of the project. Single-mode instances keep mode 1 throughout.
      std::vector<int> modes(n + 2, 1), starts;
      // A multi-mode solution lists n modes and then n + 2 starts: for 10 activities that is 22
      // fields, the starts beginning at index 10. A single-mode one has just the 12 starts.
      const std::size_t first = e.multiMode ? n : 0;
      EXPECT_EQ(row.fields.size(), first + n + 2) << file;
      // Leaves before the indexing below, which relies on this length.
      if (row.fields.size() != first + n + 2) continue;
      for (int a = 1; a <= n && e.multiMode; a++) modes[a] = row.fields[a - 1];
      starts.assign(row.fields.begin() + static_cast<long>(first), row.fields.end());
      EXPECT_EQ(ScheduleProblem(e, modes, starts), "") << file;
      // The last start belongs to the project's end, so it equals the makespan reported as the
      // value.
      EXPECT_EQ(row.value, starts.back()) << file;
      EXPECT_TRUE(row.type == "optimal" || row.type == "heuristic") << row.type;
      const std::string base = file.substr(file.rfind('/') + 1);
      auto known = optima.find(base);
      if (known != optima.end()) {
        // A valid schedule cannot be shorter than the known optimum, though a heuristic one may be
        // longer; a row claiming "optimal" must match it exactly. Files without an entry in optima
        // skip both checks.
        EXPECT_GE(row.value, known->second) << file;
        if (row.type == "optimal") {
          EXPECT_EQ(row.value, known->second) << file;
        }
      }
    }
    // The upload's own verification of every schedule (the reset left
    // the sums of the durations as upper bounds, above every schedule).
    r = run.Orvanel("upload " + Path(name) + " " + Path(name + ".results"));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_FALSE(Contains(r.out + r.err, "Invalid data")) << r.out;
    // The leading space keeps the number whole: " 7 new upper bounds" is not found in "17 new
    // upper bounds".
    EXPECT_TRUE(Contains(r.out, " " + std::to_string(rows.size()) + " new upper bounds")) << r.out;
    return rows;
  }
  CommandFolder run;
};

std::vector<std::string> Files(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(SharedDataPath(folder + "/" + n));
  return out;
}
}  // namespace

TEST_F(SolveCommand, SchedulesOfThePublicSetsPassTheUploadsVerification) {
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  // Keyed by file name without folder. Instances missing here, such as the Patterson ones, still
  // have their schedules checked, but not their distance from an optimum.
  const std::map<std::string, int> optima = {{"j301_1.sm", 43},   {"j305_10.sm", 70}, {"j3013_1.sm", 58},
                                             {"j102_2.mm", 20},   {"j2063_2.mm", 26}, {"J100100_1.mm", 51}};
  std::vector<std::string> sm = Files("psplib-sm/j30", {"j301_1.sm", "j305_10.sm", "j3013_1.sm", "j3046_7.sm"});
  for (const std::string& f : Files("psplib-sm/j60", {"j6013_1.sm", "j6047_9.sm"})) sm.push_back(f);
  sm.push_back(SharedDataPath("psplib-sm/j120/j12059_1.sm"));
  Dataset("sm.csv", "sm", sm);
  SolveAndUpload("sm.csv", sm, 0, optima);

  std::vector<std::string> mm = Files("psplib-mm/j10", {"j102_2.mm", "j1010_5.mm"});
  for (const std::string& f : Files("psplib-mm/j20", {"j2063_2.mm", "j2012_1.mm"})) mm.push_back(f);
  for (const std::string& f : Files("mmlib100", {"J100100_1.mm", "J10050_3.mm"})) mm.push_back(f);
  Dataset("mm.csv", "mm", mm);
  SolveAndUpload("mm.csv", mm, 0, optima);

  const std::vector<std::string> rcp = Files("patterson", {"pat1.rcp", "pat17.rcp", "pat50.rcp"});
  Dataset("rcp.csv", "rcp", rcp);
  SolveAndUpload("rcp.csv", rcp, 1, optima);
}

// Three shards cover the dataset once: their rows together are the rows
// of the unsharded run (the example's instances are all solved to
// optimality, so the values agree too).
TEST_F(SolveCommand, ShardsTogetherGiveTheUnshardedRows) {
  // Works on a copy, so that nothing is written into the source tree.
  ASSERT_TRUE(run.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " +
                        Path("example")));
  Outcome whole = run.Orvanel("solve " + Path("example/dataset.csv") + " -o " + Path("whole.csv") + " --time-limit 0.5");
  ASSERT_EQ(whole.code, 0) << whole.out << whole.err;
  EXPECT_EQ(whole.err, "");  // no progress line off a terminal
  std::map<int, std::string> together;
  for (int k = 1; k <= 3; k++) {
    const std::string out = "shard" + std::to_string(k) + ".csv";
    Outcome r = run.Orvanel("solve " + Path("example/dataset.csv") + " -o " + Path(out) + " --time-limit 0.5 --shard " +
                            std::to_string(k) + "/3");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "2 of 2 instances solved (0.5 CPU s each, 1 thread, shard " + std::to_string(k) +
                                    " of 3)"))
        << r.out;
    EXPECT_TRUE(Contains(ReadAll(run.Path(out)), ", shard " + std::to_string(k) + " of 3\n"));
    for (const TRow& row : Rows(ReadAll(run.Path(out)))) {
      // Shards deal out the positions in turn: shard 1 of 3 gets 1 and 4, shard 2 gets 2 and 5,
      // shard 3 gets 3 and 6. For position 5, (5 - 1) % 3 + 1 is 2.
      EXPECT_EQ((row.id - 1) % 3 + 1, k) << "position " << row.id << " in shard " << k;
      // An instance solved by two shards would show up here as already present.
      EXPECT_EQ(together.count(row.id), 0u) << row.id;
      together[row.id] = row.type + ";" + std::to_string(row.value);
    }
  }
  std::map<int, std::string> unsharded;
  for (const TRow& row : Rows(ReadAll(run.Path("whole.csv")))) unsharded[row.id] = row.type + ";" + std::to_string(row.value);
  // Equal sizes, together with the lookup of each unsharded ID below, mean that both maps hold the
  // same instances.
  ASSERT_EQ(together.size(), unsharded.size());
  // The same instances; where both runs proved optimality, the same
  // makespan, the known optimum (43, 76, 62, 93, 83, 57).
  const int optima[7] = {0, 43, 76, 62, 93, 83, 57};
  int optimal = 0;
  for (const auto& row : unsharded) {
    ASSERT_EQ(together.count(row.first), 1u) << row.first;
    // The two runs are held against the known optimum and not against each other: within the time
    // limit either may end with a longer heuristic schedule.
    for (const std::string& text : {row.second, together[row.first]})
      if (text.compare(0, 8, "optimal;") == 0) {
        EXPECT_EQ(text, "optimal;" + std::to_string(optima[row.first])) << row.first;
        optimal++;
      }
  }
  EXPECT_GE(optimal, 8);  // most of the twelve rows
  // The shards upload one after the other.
  for (int k = 1; k <= 3; k++) {
    Outcome up = run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("shard" + std::to_string(k) + ".csv"));
    EXPECT_EQ(up.code, 0) << up.out << up.err;
  }
}

TEST_F(SolveCommand, RefusesBadUsageAndNamesTheInstancesLeftOut) {
  ASSERT_TRUE(run.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " +
                        Path("example")));
  const std::string head = "solve " + Path("example/dataset.csv") + " -o " + Path("x.csv");
  for (const char* bad : {" --shard 0/3", " --shard 4/3", " --shard 3", " --shard a/b", " --shard 1/0",
                          " --shard /3", " --time-limit -1", " --jobs 0", " --time-limit x"}) {
    Outcome r = run.Orvanel(head + bad);
    EXPECT_EQ(r.code, 2) << bad;
    // Holds through the whole loop because a refused command writes no results file; nothing else
    // has created x.csv so far.
    EXPECT_FALSE(PathExists(run.Path("x.csv"))) << bad;
  }
  EXPECT_TRUE(Contains(run.Orvanel(head + " --shard 4/3").err, "--shard 4/3: expected K/N with 1 <= K <= N"));
  // bound takes the same shards.
  EXPECT_EQ(run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("x.csv") + " --shard 0/2").code, 2);
  Outcome bound = run.Orvanel("bound " + Path("example/dataset.csv") + " -o " + Path("b.csv") + " --shard 2/3");
  EXPECT_EQ(bound.code, 0) << bound.out << bound.err;
  std::set<int> bounded;
  for (const TRow& row : Rows(ReadAll(run.Path("b.csv")))) bounded.insert(row.id);
  // The same dealing as in solve: shard 2 of 3 holds positions 2 and 5.
  EXPECT_EQ(bounded, (std::set<int>{2, 5}));
  // An output path that is the dataset itself is refused as a usage error, as is a dataset that
  // does not exist.
  EXPECT_EQ(run.Orvanel("solve " + Path("example/dataset.csv") + " -o " + Path("example/dataset.csv")).code, 2);
  EXPECT_EQ(run.Orvanel("solve " + Path("none.csv") + " -o " + Path("x.csv")).code, 2);
  // An existing results file is kept: without --force the run ends with 1 and the contents stay as
  // they were.
  WriteAll(run.Path("x.csv"), "keep");
  EXPECT_EQ(run.Orvanel(head + " --time-limit 0.1").code, 1);
  EXPECT_EQ(ReadAll(run.Path("x.csv")), "keep");

  // An instance whose file is missing, one the reader refuses, and one of
  // the combined layout: listed, no row; the others are written; exit 1.
  ASSERT_TRUE(run.Shell("mv " + Path("example/instances/j3046_5.sm") + " " + Path("gone.sm")));
  WriteAll(run.Path("example/instances/j3037_4.sm"), "not an instance\n");
  // --force is needed because x.csv still holds "keep" from the check above.
  Outcome r = run.Orvanel(head + " --time-limit 0.2 --force");
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "4 of 6 instances solved")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Instances without a schedule:\n  instance 5 (instances/j3037_4.sm): the instance did "
                              "not load: " +
                                  run.Path("example/instances/j3037_4.sm") + ":"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "  instance 6 (instances/j3046_5.sm): the instance ")) << r.out;
  std::set<int> ids;
  for (const TRow& row : Rows(ReadAll(run.Path("x.csv")))) ids.insert(row.id);
  // Instances 5 and 6 have no row, while the four solved ones are written in spite of exit code 1.
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4}));

  WriteAll(run.Path("rcs.csv"), "Format;rcs\nID;Ref1;Ref2;Ref3\n1;" +
                                    FixturePath("database/fixtures/upload/choice.rcs") + ";0;0;0;0;0;0;0;0;0;0;0\n");
  r = run.Orvanel("solve " + Path("rcs.csv") + " -o " + Path("rcs-results.csv") + " --time-limit 0.1");
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "instance 1 (" + FixturePath("database/fixtures/upload/choice.rcs") +
                                  "): the instance has a satisfiability part (the combined layout)"))
      << r.out;
  // With no solved instance at all there is no results file, not even one with just the header.
  EXPECT_TRUE(Contains(r.out, "No results file written: no instance was solved")) << r.out;
  EXPECT_FALSE(PathExists(run.Path("rcs-results.csv")));
}

TEST_F(SolveCommand, ShowsItsProgressOnATerminal) {
  // The progress line is shown on a terminal alone, so script(1) supplies a pseudo-terminal;
  // without the tool the test is skipped.
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give a terminal";
  ASSERT_TRUE(run.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " +
                        Path("example")));
  // Quoted twice on purpose: the inner quotes are for the shell that script starts, the outer ones
  // keep the whole command a single argument of -c. The -e option passes on the command's exit
  // status, and the typescript goes to /dev/null while the terminal output is captured.
  ASSERT_TRUE(run.Shell("script -qefc " +
                        Quote(Quote(ORVANEL_BINARY) + " solve " + Path("example/dataset.csv") + " -o " +
                              Path("t.csv") + " --time-limit 0.2") +
                        " /dev/null >" + Path("terminal.txt")));
  const std::string shown = ReadAll(run.Path("terminal.txt"));
  const std::size_t line = shown.find(" of 6 instances done");
  ASSERT_NE(line, std::string::npos) << shown;
  // Guards the subtraction below, which would wrap round for an unsigned position under 10.
  ASSERT_GE(line, 10u);
  // "Solving:" has 8 characters, and a space and a one-digit count follow, so the text begins 10
  // characters before " of 6 instances done".
  EXPECT_EQ(shown.substr(line - 10, 8), "Solving:") << shown;
  // A carriage return and ESC [K move to the start of the line and erase it, so the progress does
  // not remain under the later output.
  EXPECT_NE(shown.find("\r\033[K", line), std::string::npos) << shown;
  EXPECT_TRUE(Contains(shown, "6 of 6 instances solved")) << shown;
}

// info --solve prints the best schedule of one instance in any layout.
TEST_F(SolveCommand, InfoPrintsTheScheduleOfOneInstance) {
  struct TCase {
    const char* file;
    int format;
  };
  // The number beside each file is the format given to CRCPSP for reading it back: 0 for sm and
  // mm, 1 for rcp, 3 for jss.
  for (const TCase& c : {TCase{"small.sm", 0}, TCase{"small.mm", 0}, TCase{"small.rcp", 1},
                         TCase{"two_by_three.jss", 3}}) {
    const std::string path = FixturePath("engines/rcpsp/fixtures/") + c.file;
    Outcome r = run.Orvanel("info " + Quote(path) + " --solve --time-limit 0.5");
    ASSERT_EQ(r.code, 0) << c.file << ": " << r.err;
    const std::size_t at = r.out.find("\nmakespan: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    int makespan = -1, lower = -1;
    long long ms = -1;
    // Room for the 7 characters that %7s may store and the closing NUL.
    char optimal[8] = "";
    // sscanf returns 4 only if the labels appear in this order and each value could be read.
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "\nmakespan: %d\nmakespan_time: %lld\noptimal: %7s\nlower_bound: %d",
                          &makespan, &ms, optimal, &lower),
              4)
        << r.out;
    EXPECT_TRUE(std::string(optimal) == "yes" || std::string(optimal) == "no");
    EXPECT_LE(lower, makespan);
    // The schedule is called optimal exactly when the lower bound meets the makespan; a gap must
    // be reported as "no".
    EXPECT_EQ(std::string(optimal) == "yes", lower == makespan) << r.out;
    const std::size_t s = r.out.find("\nschedule: ");
    ASSERT_NE(s, std::string::npos) << r.out;
    std::vector<int> fields;
    // "\nschedule: " is 11 characters long, so the fields start at s + 11; searching from s + 1
    // passes over the leading line end and finds the one that closes the line.
    std::stringstream in(r.out.substr(s + 11, r.out.find('\n', s + 1) - s - 11));
    std::string field;
    while (std::getline(in, field, ';')) fields.push_back(std::stoi(field));
    CRCPSP e;
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    e.SetParameter(0, c.format);
    ASSERT_TRUE(e.Load(f));
    std::fclose(f);
    const int n = e.Activities();
    std::vector<int> modes(n + 2, 1);
    // Number of mode fields before the starts: n for a multi-mode instance, otherwise 0, which
    // also leaves the loop below without a step.
    const int first = e.multiMode ? n : 0;
    ASSERT_EQ(static_cast<int>(fields.size()), first + n + 2) << r.out;
    for (int a = 1; a <= first; a++) modes[a] = fields[a - 1];
    const std::vector<int> starts(fields.begin() + first, fields.end());
    EXPECT_EQ(ScheduleProblem(e, modes, starts), "") << c.file;
    EXPECT_EQ(starts.back(), makespan);
  }
  // --solve without --time-limit is a usage error, and nothing is printed to standard output.
  Outcome r = run.Orvanel("info " + Quote(FixturePath("engines/rcpsp/fixtures/small.sm")) + " --solve");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
}
