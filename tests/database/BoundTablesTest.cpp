// The readers of published tables, on small texts in each layout and its
// faults, and the import that matches their rows to a dataset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoundTables.h"
#include "InstanceTestSupport.h"
#include "TableImport.h"

namespace {
// Feeds small literal tables to the three readers, then passes some of the results on to
// ImportTable. A reader turns a usable line into a row and an unusable one into a problem with its
// line number, and carries on; a bound or time the table does not give is -1. ImportTable matches
// rows to instances by file name and sorts them into result lines, infeasible, unused and
// not-in-dataset lists; WriteResultsFile puts such lines under a header on disk. The 13 lines of
// this head count in the line numbers that several tests expect.
const char* const kListHead =
    "==================================================================\n"
    "Authors's Name\t\t:A. Author / B. Author\n"
    "Authors's Email\t\t:someone@example.org\n"
    "Instance Set\t\t:J10\n"
    "Date\t\t\t    : 2/15/96\n"
    "=======================================================================\n"
    "Research Report: Solving Problems. Part I: Theory\n"
    "\t\t Research Reports 385, Institut fuer Betriebs-\n"
    "\t\t wirtschaftslehre, Kiel.\n"
    "=======================================================================\n"
    "Computer\t : IBM compatible Personal Computer\n"
    "Processor\t : 80486 dx\n"
    "=======================================================================\n";

// The file name is the second field; the eleven zeros after it leave the instance without any
// bound.
std::string Row(int id, const std::string& file) { return std::to_string(id) + ";" + file + ";0;0;0;0;0;0;0;0;0;0;0\n"; }

// A dataset table of instance rows named by files.
void Dataset(TCSVTable& table, const std::vector<std::string>& files) {
  std::string text = "Title;t\nID;Ref1;Ref2;Ref3\n";
  // IDs are the position in files plus 1, which is how the import tests know them.
  for (std::size_t i = 0; i < files.size(); i++) text += Row(static_cast<int>(i) + 1, files[i]);
  TableFromText(table, text);
}

// Puts a whole list into one string, so that a single comparison covers number, order and content
// of the lines.
std::string Lines(const std::vector<TResultLine>& lines) {
  std::string text;
  for (const TResultLine& l : lines)
    text += std::to_string(l.id) + ";" + l.type + ";" + std::to_string(l.value) + ";" + std::to_string(l.timeMs) + "\n";
  return text;
}
}  // namespace

TEST(BoundTables, SolutionListWithCpuTimes) {
  // The text starts with a byte-order mark and mixes tabs, blanks and both kinds of line end, none
  // of which may disturb the reading.
  const std::string text = std::string("\xEF\xBB\xBF") + kListHead +
                           "   Paramter Instance  Makespan\tCPU-Time[sec.]\n"
                           "-----------------------------------------------------------------------\n"
                           "       1,      1,\t16384,\t   0.00\r\n"
                           "       2,      2,\t   20,\t   0.12\r\n"
                           "      10,     10,\t   14\r\n"
                           "       2,      x,\t   20,\t   0.12\n"
                           "       2,      3,\t   20,\t   fast\n"
                           "\n";
  TBoundTable table;
  ReadSolutionList(text, table);
  EXPECT_FALSE(table.authorsPerRow);
  EXPECT_EQ(table.head.authors, "A. Author / B. Author");
  // Lowered from "J10", because the set name becomes the start of the instance file names.
  EXPECT_EQ(table.head.setName, "j10");
  EXPECT_EQ(table.head.date, "2/15/96");
  // Three head lines joined by blanks, except after a hyphen at the line end: "Betriebs-" and
  // "wirtschaftslehre" close up and keep the hyphen.
  EXPECT_EQ(table.head.reference,
            "Solving Problems. Part I: Theory Research Reports 385, Institut fuer Betriebs-wirtschaftslehre, Kiel.");
  EXPECT_EQ(table.head.hardware, "Computer: IBM compatible Personal Computer, Processor: 80486 dx");
  ASSERT_EQ(table.rows.size(), 3u);
  // The makespan 16384 is read as "no feasible schedule", not as a bound.
  EXPECT_TRUE(table.rows[0].infeasible);
  // 13 lines of head, the column header on 14 and the dashes on 15 put the first row on 16; the
  // two faulty rows are then 19 and 20.
  EXPECT_EQ(table.rows[0].line, 16);
  EXPECT_EQ(table.rows[1].parameter, 2);
  EXPECT_EQ(table.rows[1].upper, 20);
  // In the layout with CPU times a makespan counts as proven optimal, unlike in the one with
  // authors.
  EXPECT_TRUE(table.rows[1].optimum);
  // 0.12 seconds, kept as whole milliseconds.
  EXPECT_EQ(table.rows[1].timeMs, 120);
  EXPECT_EQ(table.rows[2].timeMs, -1);  // no time given: none invented
  ASSERT_EQ(table.problems.size(), 2u);
  EXPECT_EQ(table.problems[0].line, 19);
  EXPECT_NE(table.problems[0].text.find("expected \"parameter, instance, makespan, cpu-time\""), std::string::npos);
  // The problem quotes the line without its leading blanks but with its inner tabs.
  EXPECT_NE(table.problems[0].text.find("\"2,      x,\t   20,\t   0.12\""), std::string::npos);
  EXPECT_EQ(table.problems[1].line, 20);
  EXPECT_EQ(SolutionListName("j10", 2, 2, ".mm"), "j102_2.mm");
}

TEST(BoundTables, SolutionListWithDatesAndAuthors) {
  // The column header names authors; without it, the first row decides.
  for (bool header : {true, false}) {
    // The first author text has a comma of its own, so all that follows the date must stay one
    // text. The second row is split at blanks alone, and the last one lacks the author.
    std::string text = std::string(kListHead) + (header ? "Parameter Instance Makespan Date Author\n" : "") +
                       "1, 1, 77, 12.03.2005, Kochetov, Stolyar\n"
                       "1 2 70 1999 A. Sprecher\n"
                       "1, 3, 16384, 1999, A. Sprecher\n"
                       "1, 4, 71, 1999\n";
    TBoundTable table;
    ReadSolutionList(text, table);
    EXPECT_TRUE(table.authorsPerRow) << header;
    ASSERT_EQ(table.rows.size(), 3u) << header;
    EXPECT_EQ(table.rows[0].author, "Kochetov, Stolyar");
    EXPECT_EQ(table.rows[0].date, "12.03.2005");
    EXPECT_EQ(table.rows[0].upper, 77);
    EXPECT_EQ(table.rows[0].lower, -1);  // a best known makespan proves no lower bound
    EXPECT_FALSE(table.rows[0].optimum);
    EXPECT_EQ(table.rows[1].author, "A. Sprecher");
    EXPECT_TRUE(table.rows[2].infeasible);
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_NE(table.problems[0].text.find("date, author"), std::string::npos);
  }
}

TEST(BoundTables, OptimumCsvValues) {
  // A value is one number or a range with at most one end open: "104..105" gives 104 and 105
  // without an optimum, "90..90" is an optimum. Reversed ends, no ends, zero, negative,
  // fractional, empty and too large values are refused.
  struct Case {
    const char* value;
    // -1 stands for an open end; the zeros of the refused cases are not compared.
    int lower, upper;
    bool optimum, usable;
  } cases[] = {{"43", 43, 43, true, true},       {"104..105", 104, 105, false, true},
               {"..103", -1, 103, false, true},  {"104..", 104, -1, false, true},
               {"90..90", 90, 90, true, true},   {" 44 ", 44, 44, true, true},
               {"105..104", 0, 0, false, false}, {"..", 0, 0, false, false},
               {"4x", 0, 0, false, false},       {"0", 0, 0, false, false},
               {"-5", 0, 0, false, false},       {"", 0, 0, false, false},
               {"1.5", 0, 0, false, false},      {"99999999999", 0, 0, false, false}};
  for (const Case& c : cases) {
    TBoundTable table;
    ReadOptimumCsv(std::string("problem,optimum\nj301_1.sm,") + c.value + "\n", table);
    // The line ends up either as a row or as a problem, not as both.
    ASSERT_EQ(table.rows.size(), c.usable ? 1u : 0u) << c.value;
    ASSERT_EQ(table.problems.size(), c.usable ? 0u : 1u) << c.value;
    if (!c.usable) {
      EXPECT_EQ(table.problems[0].line, 2) << c.value;
      // There is no rows[0] to look at after a refusal.
      continue;
    }
    EXPECT_EQ(table.rows[0].name, "j301_1.sm");
    EXPECT_EQ(table.rows[0].lower, c.lower) << c.value;
    EXPECT_EQ(table.rows[0].upper, c.upper) << c.value;
    EXPECT_EQ(table.rows[0].optimum, c.optimum) << c.value;
  }
  TBoundTable table;
  ReadOptimumCsv("problem,optimum\nj301_1.sm,43,44\n\nj301_2.sm\n", table);
  ASSERT_EQ(table.problems.size(), 2u);
  EXPECT_EQ(table.problems[0].line, 2);
  EXPECT_EQ(table.problems[1].line, 4);
  // Neither the byte-order mark nor the carriage return may hide the header from the guess.
  EXPECT_EQ(GuessTableLayout("\xEF\xBB\xBFproblem,optimum\r\n"), kOptimumCsv);
  EXPECT_EQ(GuessTableLayout(kListHead), kSolutionList);
}

TEST(BoundTables, ColumnCsv) {
  std::vector<TColumn> columns;
  std::string reason;
  // Columns go by position, whatever the file's own header calls them; "-" passes over the second
  // one.
  ASSERT_TRUE(ParseColumns("file,-,lb,ub,seconds", columns, reason)) << reason;
  TBoundTable table;
  ReadColumnCsv("instance;paper;LB;UB;cpu\n"
                "a.sm;x;40;45;1.5\n"
                "b.sm;x;50;50;\n"
                "c.sm;x;;60;\n"
                "d.sm;x;;;\n"
                "e.sm;x;70;60;\n"
                "f.sm;x;7a;80;\n"
                "g.sm;x;1\n",
                columns, table);
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].lower, 40);
  EXPECT_EQ(table.rows[0].upper, 45);
  EXPECT_EQ(table.rows[0].timeMs, 1500);
  EXPECT_TRUE(table.rows[1].optimum);  // equal bounds prove the optimum
  // An empty cell leaves that bound open; one bound is enough for a row.
  EXPECT_EQ(table.rows[2].lower, -1);
  ASSERT_EQ(table.problems.size(), 4u);
  EXPECT_EQ(table.problems[0].line, 5);
  EXPECT_NE(table.problems[0].text.find("no bound"), std::string::npos);
  EXPECT_NE(table.problems[1].text.find("lower bound 70 above upper bound 60"), std::string::npos);
  EXPECT_NE(table.problems[2].text.find("\"7a\""), std::string::npos);
  // The column list sets the number of fields. An empty last field counts, so b.sm has five, while
  // g.sm stops at three.
  EXPECT_NE(table.problems[3].text.find("expected 5 fields"), std::string::npos);

  // A first line of figures is data, not a header.
  ASSERT_TRUE(ParseColumns("file,opt,ms", columns, reason));
  table = TBoundTable();
  ReadColumnCsv("a.sm,40,1200\nb.sm,41,\n", columns, table);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_TRUE(table.rows[0].optimum);
  // "ms" is taken as it stands, where "seconds" turned 1.5 into 1500.
  EXPECT_EQ(table.rows[0].timeMs, 1200);
  EXPECT_EQ(table.rows[1].timeMs, -1);

  // Refused for: no file column, file twice, no bound, a bound twice, an unknown name, and two
  // columns for the time.
  for (const char* bad : {"lb,ub", "file,file,lb", "file", "file,lb,lb", "file,lb,ub,wrong", "file,lb,seconds,ms"})
    EXPECT_FALSE(ParseColumns(bad, columns, reason)) << bad;
}

TEST(TableImport, MatchingAndConversion) {
  TCSVTable dataset;
  // Folders do not matter for the match, so the two j104_1.mm cannot be told apart and neither may
  // receive the bound.
  Dataset(dataset, {"sets/j10/j102_2.mm", "j102_3.mm", "a/j104_1.mm", "b/j104_1.mm", "j105_5.mm"});
  TBoundTable table;
  ReadSolutionList(std::string(kListHead) +
                       "2, 2, 20, 0.5\n"
                       "2, 3, 16384, 0.0\n"
                       "4, 1, 30, 1\n"
                       "9, 9, 30, 1\n"
                       "2, 2, 21, 0.5\n",
                   table);
  TImportOptions options;
  options.tableName = "j10opt.mm";
  TImportOutcome outcome;
  ASSERT_TRUE(ImportTable(dataset, table, options, outcome));
  EXPECT_EQ(outcome.setName, "j10");
  // The head names just the set; the extension has to come from the dataset's files.
  EXPECT_EQ(outcome.extension, ".mm");
  ASSERT_EQ(outcome.files.size(), 1u);
  EXPECT_EQ(Lines(outcome.files[0].lines), "1;optimal;20;500\n");
  EXPECT_EQ(outcome.rowsUsed, 1);
  ASSERT_EQ(outcome.infeasible.size(), 1u);
  EXPECT_EQ(outcome.infeasible[0].id, 2);  // named, but no bound
  ASSERT_EQ(outcome.unused.size(), 2u);
  EXPECT_EQ(outcome.unused[0].text, "several instances of the dataset are named j104_1.mm");
  EXPECT_EQ(outcome.unused[1].text, "j102_2.mm was given on line 14 already");
  // A row of an instance the dataset does not hold is no problem.
  ASSERT_EQ(outcome.notInDataset.size(), 1u);
  EXPECT_EQ(outcome.notInDataset[0].text, "j109_9.mm");
  // The two instances named j104_1.mm count as without a row, since theirs was ambiguous; the
  // infeasible j102_3.mm does not.
  ASSERT_EQ(outcome.instancesWithoutRow.size(), 3u);
  EXPECT_EQ(outcome.instancesWithoutRow[2].file, "j105_5.mm");
  const TResultsHeader& h = outcome.files[0].header;
  EXPECT_EQ(h.authors, "A. Author / B. Author");
  EXPECT_EQ(h.date, "2/15/96");
  EXPECT_EQ(h.stopCriteria, "unknown");

  // The options override the head; a set without a name cannot be read.
  options.set = "j12";
  options.authors = "Someone";
  ASSERT_TRUE(ImportTable(dataset, table, options, outcome));
  // With set j12 the first row means j122_2.mm, which the dataset lacks. The import still
  // succeeds, and the count of the previous call is gone from the reused outcome.
  EXPECT_EQ(outcome.rowsUsed, 0);
  EXPECT_EQ(outcome.files[0].header.authors, "Someone");
  TBoundTable headless;
  ReadSolutionList("1, 1, 20, 0.5\n", headless);
  // The override has to go, or it would supply the name that the headless list is missing.
  options.set.clear();
  EXPECT_FALSE(ImportTable(dataset, headless, options, outcome));
  EXPECT_NE(outcome.reason.find("--set"), std::string::npos);
}

TEST(TableImport, RangesAndAuthorsGiveTheirOwnLinesAndFiles) {
  TCSVTable dataset;
  Dataset(dataset, {"j601_1.sm", "j601_2.sm", "j601_3.sm", "j601_4.sm"});
  TBoundTable csv;
  ReadOptimumCsv("problem,optimum\nj601_1.sm,77\nj601_2.sm,68..70\nj601_3.sm,..91\nj601_4.sm,60..\n", csv);
  TImportOptions options;
  options.tableName = "j60-optimum.csv";
  TImportOutcome outcome;
  ASSERT_TRUE(ImportTable(dataset, csv, options, outcome));
  ASSERT_EQ(outcome.files.size(), 1u);
  // An exact value gives one optimal line, "68..70" a lower bound and a heuristic line under the
  // same ID, and an open range just the side it has. A table without times gives time 0.
  EXPECT_EQ(Lines(outcome.files[0].lines),
            "1;optimal;77;0\n2;lower bound;68;0\n2;heuristic;70;0\n3;heuristic;91;0\n4;lower bound;60;0\n");
  // The CSV has no head to cite, so the table's name serves as the reference.
  EXPECT_EQ(outcome.files[0].header.reference, "published table j60-optimum.csv");
  EXPECT_TRUE(outcome.instancesWithoutRow.empty());

  TBoundTable list;
  ReadSolutionList("Instance Set : J60\nParameter Instance Makespan Date Author\n"
                   "1, 1, 77, 2001, A\n1, 2, 69, 2003, B\n1, 3, 91, 2002, A\n",
                   list);
  ASSERT_TRUE(ImportTable(dataset, list, options, outcome));
  // A results file has one header with one authors field, so the rows are divided by author: A
  // gets instances 1 and 3, B gets 2.
  ASSERT_EQ(outcome.files.size(), 2u);
  EXPECT_EQ(outcome.files[0].header.authors, "A");
  // The dates of all of A's rows, joined because the header has one field for them.
  EXPECT_EQ(outcome.files[0].header.date, "2001, 2002");
  EXPECT_EQ(Lines(outcome.files[0].lines), "1;heuristic;77;0\n3;heuristic;91;0\n");
  EXPECT_EQ(outcome.files[1].header.authors, "B");
  EXPECT_EQ(Lines(outcome.files[1].lines), "2;heuristic;69;0\n");
  // Rows with authors are heuristic unless this option says otherwise.
  options.listType = kTypeOptimal;
  ASSERT_TRUE(ImportTable(dataset, list, options, outcome));
  EXPECT_EQ(Lines(outcome.files[1].lines), "2;optimal;69;0\n");

  // A single file keeps its name; with several the number goes before the extension. A dot in a
  // folder name or at the very start of the file name begins no extension, so there the number
  // goes at the end.
  EXPECT_EQ(NumberedResultsName("out/res.csv", 1, 1), "out/res.csv");
  EXPECT_EQ(NumberedResultsName("out/res.csv", 2, 3), "out/res-2.csv");
  EXPECT_EQ(NumberedResultsName("out.d/res", 1, 2), "out.d/res-1");
  EXPECT_EQ(NumberedResultsName(".res", 1, 2), ".res-1");
}

TEST(ResultsWriter, HeaderTextsStayOneFieldOfOneLine) {
  // A semicolon would split the header field and a line feed would end its line, so they become a
  // comma and a blank; the tab also turns into a blank, and the one at the end is dropped.
  EXPECT_EQ(HeaderFieldText("a;b\nc\td "), "a,b c d");
  EXPECT_EQ(HeaderFieldText("  "), "unknown");
  ScratchFolder scratch;
  TResultsHeader header;
  header.authors = "X; Y";
  TSession session;
  ASSERT_TRUE(WriteResultsFile(session, scratch / "r.csv", header, {{3, kTypeLowerBound, 40, 12}}));
  // The fields left unset are written as "unknown", so the header has all its lines whatever the
  // caller filled in.
  EXPECT_EQ(ReadText(scratch / "r.csv"),
            "# Author(s);X, Y\n# Reference;unknown\n# Date;unknown\n# Hardware / software;unknown\n"
            "# Stop criteria;unknown\n# Submission date;unknown\nID;Type;Value;Time;Solution\n3;lower bound;40;12\n");
}
