// The report of a dataset: classes by the sets' naming rule and by an
// indicator, the dates and order of the references, the replay of the
// bounds over them, the gap histogram, and the page and Markdown written
// for a small dataset with hostile texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BoundHistory.h"
#include "DatasetFile.h"
#include "DatasetReport.h"
#include "FakeHost.h"
#include "InstanceClasses.h"
#include "InstanceTestSupport.h"
#include "ReportCheck.h"
#include "ReportContent.h"
#include "ReportHtml.h"
#include "ReportMarkdown.h"
#include "Reports.h"

namespace {
// A dataset table from its text.
struct TTableOf {
  TCSVTable table;
  explicit TTableOf(const std::string& text) {
    TSession session;
    // `fmemopen` takes a pointer to non-const, but mode "r" does not write to the text. The text
    // has to live until `fclose`.
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(LoadCSVFile(session, table, file, ";"));
    std::fclose(file);
  }
  ~TTableOf() { ClearCSVTable(table); }
};

// The order of the columns is what `Row` fills in by position, so a column added or moved here
// needs the same change there.
const char* const kHeader =
    "ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time;CPM;Sum PT;# Act;"
    "CNC;OS;SP/I2;AD/I3;LA/I4;I5;TF/I6;# RR;RF/RR;RU/RR;RS/RR;RC/RR;# NR;RF/NR;RU/NR;RS/NR;RC/NR;# Modes\n";

// An instance row: ID, file, LB value and ref, UB value and ref, CPM, and
// the "RS/RR" column.
std::string Row(int id, const std::string& file, int lb, const std::string& lbRef, int ub, const std::string& ubRef,
                int cpm, const std::string& rs = "-1") {
  // Equal bounds count as closed only above 0, since 0 stands for no bound. Bounds 43 and 43 by
  // reference 1 give the optimum fields "43;1;0", while 54 and 87 give "0;0;0".
  const bool closed = lb == ub && ub > 0;
  const std::string opt = closed ? std::to_string(ub) + ";" + ubRef + ";0" : "0;0;0";
  // The eleven "-1" after the 100 fill "# Act" to "RU/RR", so that `rs` lands under "RS/RR". The
  // seven after it run to "# Modes".
  return std::to_string(id) + ";" + file + ";0;0;" + std::to_string(lb) + ";" + lbRef + ";0;" + std::to_string(ub) +
         ";" + ubRef + ";0;" + opt + ";" + std::to_string(cpm) + ";100;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;" + rs +
         ";-1;-1;-1;-1;-1;-1;-1\n";
}

// A small dataset of three references and texts that need escaping.
std::string SmallDataset() {
  // The title already contains "&amp;" as plain text. Correct escaping turns it into "&amp;amp;",
  // and a writer that took it for finished markup would be caught.
  std::string text = "Title;Bounds <b>&amp; \"friends\" | co\n";
  // The lone byte E9 followed by a space is not valid UTF-8, yet the same line holds a valid
  // two-byte character. The line therefore cannot be handled as purely one encoding or the other.
  text += "Description;Caf\xE9 au lait: a Latin-1 byte, and UTF-8 \xC3\xA9\n";
  text += "Format;sm\n";
  text += kHeader;
  // The indicator values are written with a decimal comma, as "0,250", and must be read as 0.25.
  text += Row(1, "j301_1.sm", 43, "1", 43, "1", 38, "0,250");
  text += Row(2, "j305_3.sm", 54, "CPM", 87, "2", 54, "0,500");
  // The folder in front of the name must not disturb the parameter, 13 as for the next row.
  text += Row(3, "dir/j3013_2.sm", 54, "Capacity LB", 69, "3", 32, "0,250");
  text += Row(4, "j3013_7.sm", 60, "3", 60, "2", 50, "1,000");
  // Fits no naming rule and has no indicator value, so it falls into the leftover class of either
  // grouping. The bar in its name would split a Markdown table cell.
  text += Row(5, "odd|name.sm", 10, "CPM", 12, "3", 10);
  // Reference 1 is the youngest and reference 3 has no usable date, so the order by date differs
  // from the order of the numbers.
  text += "# Record sets:\nID;1\n# Author(s);A. <Early>\n# Reference;Journal & Co\n# Date;2005\n";
  text += "ID;2\n# Author(s);B. Later\n# Date;1997-05-03\n";
  text += "ID;3\n# Author(s);C. Undated\n# Date;unknown\n";
  return text;
}

// A history source with given steps, as a bound history kept beside a
// dataset would feed the plot.
class TScriptedHistory : public TBoundHistorySource {
 public:
  std::vector<TRecordedBound> computed;
  std::map<int, std::vector<TRecordedBound>> steps;
  bool Exact() const override { return true; }
  std::vector<TRecordedBound> Computed() const override { return computed; }
  std::vector<TRecordedBound> BoundsOf(int reference) const override {
    // A reference without steps gives an empty list, so a test fills in only those it needs.
    auto found = steps.find(reference);
    return found == steps.end() ? std::vector<TRecordedBound>() : found->second;
  }
};
}  // namespace

// The digits before the underscore are the set's size followed by the parameter: j3013_2 is 30 and
// then 13. The size comes from the activity count or the given set digits, or else from the known
// sets, and -1 means that no parameter can be told.
TEST(InstanceClasses, ParameterOfThePublicSetsNames) {
  struct TCase {
    const char* file;
    int activities;
    const char* setDigits;
    int parameter;
  };
  // Trying the longer size first matters: J10010 is 100 and 10, where the size 10 would leave
  // "010". 1210 does not begin with 120, so it is read as 12 and 10.
  const TCase cases[] = {
      {"j3013_2.sm", -1, "", 13},          // PSPLIB j30, "# Act" not computed
      {"data/j30/j3013_2.sm", 30, "", 13},  // "# Act" gives the set
      {"J50100_3.mm", -1, "", 100},         // MMLIB50
      {"J50100_3.mm", 50, "", 100},
      {"J10010_1.mm", -1, "", 10},          // MMLIB100: the longest set size first
      {"J1001_4.mm", 100, "", 1},
      {"j102_2.mm", -1, "", 2},             // PSPLIB multi-mode j10
      {"j1210_3.mm", -1, "", 10},           // j12, not j120
      {"j1201_1.sm", -1, "", 1},            // j120
      {"j6048_10.sm", 60, "", 48},
      {"k7712_3.rcp", -1, "77", 12},        // an unknown set: the digits every name shares
      {"k7712_3.rcp", -1, "", -1},
      {"j30_1.sm", 30, "", -1},             // nothing after the set's size
      {"pat1.rcp", -1, "", -1},             // not of the rule's form
      {"j3013.sm", -1, "", -1},
      {"j3013_x.sm", -1, "", -1},
      {"13_2.sm", -1, "", -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NameParameter(c.file, c.activities, c.setDigits), c.parameter) << c.file << " " << c.activities;
  // The result is the beginning shared by the digit runs 771, 7712 and 773. pat1.rcp is not of the
  // form and does not take part.
  EXPECT_EQ(SetDigits({"k771_1.rcp", "x/k7712_3.rcp", "k773_2.rcp", "pat1.rcp"}), "77");
  EXPECT_EQ(SetDigits({"j301_1.sm", "j3010_2.sm", "j302_1.sm"}), "30");
  EXPECT_EQ(SetDigits({"j3013_1.sm", "j3013_2.sm"}), "");  // one digit run: nothing to tell
  // 301 and 3019 share "301", but that would leave the first name without a parameter. The shared
  // part is cut to "30", which gives 1 and 19.
  EXPECT_EQ(SetDigits({"j301_1.sm", "j3019_2.sm"}), "30");  // each keeps a digit
}

TEST(InstanceClasses, GroupingKeys) {
  struct TCase {
    const char* key;
    bool known;
    TGrouping::TKind kind;
    const char* name;
  };
  // Case does not matter, and a short key such as RS means the "/RR" column, so "RS/NR" has to be
  // written out. A column of bounds is refused although the table has it.
  const TCase cases[] = {{"parameter", true, TGrouping::kParameter, "parameter"},
                         {"NONE", true, TGrouping::kNone, "none"},
                         {"RS", true, TGrouping::kIndicator, "RS/RR"},
                         {"rf", true, TGrouping::kIndicator, "RF/RR"},
                         {"NC", true, TGrouping::kIndicator, "CNC"},
                         {"CNC", true, TGrouping::kIndicator, "CNC"},
                         {"OS", true, TGrouping::kIndicator, "OS"},
                         {"RS/NR", true, TGrouping::kIndicator, "RS/NR"},
                         {"# Modes", true, TGrouping::kIndicator, "# Modes"},
                         {"LB value", false, TGrouping::kParameter, ""},
                         {"bogus", false, TGrouping::kParameter, ""}};
  for (const TCase& c : cases) {
    TGrouping grouping;
    ASSERT_EQ(ReadGrouping(c.key, grouping), c.known) << c.key;
    // After a refusal the grouping's fields are not looked at; the kind and name in those table
    // rows are fillers.
    if (!c.known) continue;
    EXPECT_EQ(grouping.kind, c.kind) << c.key;
    EXPECT_EQ(grouping.name, c.name) << c.key;
  }
}

TEST(InstanceClasses, ByParameterByIndicatorAndNone) {
  TTableOf small(SmallDataset());
  // A default `TGrouping` groups by the name's parameter. The classes come in order of number, 1,
  // 5, 13, where an order by text would put 13 before 5, and the instances without a parameter
  // come last.
  std::vector<TInstanceClass> classes = GroupInstances(small.table, TGrouping());
  ASSERT_EQ(classes.size(), 4u);
  EXPECT_EQ(classes[0].label, "1");
  EXPECT_EQ(classes[1].label, "5");
  EXPECT_EQ(classes[2].label, "13");
  EXPECT_EQ(classes[2].rows.size(), 2u);  // j3013_2 and j3013_7, in file order
  EXPECT_LT(classes[2].rows[0], classes[2].rows[1]);
  EXPECT_EQ(classes[3].label, kNoParameterClass);

  TGrouping rs;
  ASSERT_TRUE(ReadGrouping("RS", rs));
  classes = GroupInstances(small.table, rs);
  // The size is asserted before the elements are read. Instances 1 and 3 share 0.25, and instance
  // 5 has the -1 that stands for not computed.
  ASSERT_EQ(classes.size(), 4u);  // 0.25, 0.5, 1, not computed
  EXPECT_EQ(classes[0].label, "0.25");
  EXPECT_EQ(classes[0].rows.size(), 2u);
  EXPECT_EQ(classes[2].label, "1");
  EXPECT_EQ(classes[3].label, kNotComputedClass);

  TGrouping none;
  ASSERT_TRUE(ReadGrouping("none", none));
  classes = GroupInstances(small.table, none);
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].rows.size(), 5u);
}

TEST(InstanceClasses, ManyValuesAreBinnedInRoundIntervals) {
  std::string text = kHeader;
  // Forty different values are too many for a class each, which is what brings in the intervals.
  for (int i = 0; i < 40; i++)
    text += Row(i + 1, "x" + std::to_string(i) + ".sm", 10, "CPM", 20, "Sum PT", 10,
                RealText(0.13 + 0.017 * i));  // 0.130 .. 0.793
  TTableOf table(text);
  TGrouping rs;
  ASSERT_TRUE(ReadGrouping("RS", rs));
  const std::vector<TInstanceClass> classes = GroupInstances(table.table, rs);
  ASSERT_GE(classes.size(), 5u);
  ASSERT_LE(classes.size(), 10u);
  EXPECT_EQ(classes.front().label, "[0.1, 0.2)");
  EXPECT_EQ(classes.back().label.back(), ']');  // the last one closed
  // Every row has a value, so the classes together must hold all 40. A value lost at the border of
  // an interval, or counted on both sides, would change the sum.
  std::size_t rows = 0;
  for (const TInstanceClass& c : classes) rows += c.rows.size();
  EXPECT_EQ(rows, 40u);
}

TEST(BoundHistory, DatesOfRecordSetsAndTheirOrder) {
  struct TCase {
    const char* text;
    bool known;
    int year, month, day;
  };
  // A 0 marks a part that is not known. A month that cannot be, as in "2019-13-01", costs the
  // month and day but not the year, and a month given as a word is not read. Five digits in a row
  // are not taken for a year, nor is 1850.
  const TCase cases[] = {{"1997", true, 1997, 0, 0},        {"2019-05-03", true, 2019, 5, 3},
                         {"2019-05", true, 2019, 5, 0},     {"May 2019", true, 2019, 0, 0},
                         {"EJOR 96 (1997)", true, 1997, 0, 0}, {"2019-13-01", true, 2019, 0, 0},
                         {"unknown", false, 0, 0, 0},       {"12345", false, 0, 0, 0},
                         {"1850", false, 0, 0, 0},          {"", false, 0, 0, 0}};
  for (const TCase& c : cases) {
    const TRecordDate date = ReadRecordDate(c.text);
    EXPECT_EQ(date.known, c.known) << c.text;
    EXPECT_EQ(date.year, c.year) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
  // 1 (2005), 2 (1997), 3 (no date: after 2, numbered before it), 4
  // (no date fields at all, after 3).
  TTableOf small(SmallDataset() + "ID;4\n# Author(s);D. Silent\n");
  // An undated reference keeps its place after the one numbered before it, so 3 and 4 follow 2 and
  // come ahead of the 2005 of reference 1.
  EXPECT_EQ(ReferencesInDateOrder(ReadRecordSets(small.table)), (std::vector<int>{2, 3, 4, 1}));
}

TEST(BoundHistory, ReplayOfWhatEachReferenceHoldsNowEndsAtTheDataset) {
  TTableOf small(SmallDataset());
  const TCurrentBounds current(small.table);
  EXPECT_FALSE(current.Exact());
  // One point for the computed bounds and then one after each reference, so three references give
  // four points.
  const std::vector<TProgressPoint> points = ReplayBounds(current, {2, 3, 1});
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].reference, 0);  // the computed bounds: no upper bound yet
  EXPECT_EQ(points[0].closed, 0);
  EXPECT_EQ(points[0].open, 0);
  EXPECT_EQ(points[1].reference, 2);  // instance 2 open (54..87), 4 closed by its optimum
  // Instance 4's optimum by reference 2 settles it here, although its lower bound belongs to
  // reference 3, which has not been replayed yet.
  EXPECT_EQ(points[1].closed, 1);
  EXPECT_EQ(points[1].open, 1);
  EXPECT_EQ(points[1].openUnits, 33);
  EXPECT_EQ(points[2].closed, 1);  // instances 3 (54..69) and 5 (10..12) open too
  EXPECT_EQ(points[2].open, 3);
  EXPECT_EQ(points[2].openUnits, 33 + 15 + 2);
  // Reference 1 closes instance 1 in the last step, which ends the replay at 2 closed and 3 open.
  // The sums of the statistics differ by 33 + 15 + 2 = 50, as closed instances add nothing.
  const TSetStatistics now = ComputeSetStatistics(small.table);
  EXPECT_EQ(points.back().closed, now.closed);
  EXPECT_EQ(points.back().open, now.open);
  EXPECT_EQ(points.back().openUnits, now.sumUB - now.sumLB);
}

TEST(BoundHistory, AnExactSourceShowsBoundsThatWereImprovedLater) {
  TScriptedHistory history;
  // Instance, kind of bound, value. These lower bounds stand before any reference is replayed.
  history.computed = {{1, kLowerBound, 40}, {2, kLowerBound, 50}};
  history.steps[1] = {{1, kUpperBound, 60}, {2, kUpperBound, 70}};
  history.steps[2] = {{1, kUpperBound, 45}, {2, kOptimum, 55}};
  history.steps[3] = {{1, kUpperBound, 50}};  // worse than what stands: no change
  const std::vector<TProgressPoint> points = ReplayBounds(history, {1, 2, 3});
  ASSERT_EQ(points.size(), 4u);
  // 60 - 40 and 70 - 50. Both upper bounds are replaced by the next reference, so a source that
  // knows just the present bounds could not show this point.
  EXPECT_EQ(points[1].openUnits, 20 + 20);
  EXPECT_EQ(points[2].closed, 1);
  // Instance 2 is closed by its optimum 55 and no longer counts, which leaves 45 - 40 for instance
  // 1.
  EXPECT_EQ(points[2].openUnits, 5);
  EXPECT_EQ(points[3].openUnits, 5);
}

TEST(ReportContent, GapHistogramInRoundBins) {
  // The gaps go in as fractions and the bins are in percent. A bin includes its lower border and
  // not its upper one, so 0.05 belongs to the bin from 5 to 10 and 0.12 to the one from 10 to 15.
  const std::vector<THistogramBin> bins = GapHistogram({0.05, 0.12, 0.5, 0.499});
  ASSERT_EQ(bins.size(), 10u);  // bins of 5% up to 50%
  EXPECT_DOUBLE_EQ(bins[0].to, 5);
  EXPECT_EQ(bins[1].count, 1);  // 5% opens the second bin
  EXPECT_EQ(bins[2].count, 1);
  // 49.9% belongs here anyway. 50% would open an eleventh bin if the last one did not include its
  // upper border.
  EXPECT_EQ(bins[9].count, 2);  // the largest gap is in the last, closed bin
  EXPECT_TRUE(GapHistogram({}).empty());
}

TEST(ReportContent, TheSmallDataset) {
  TTableOf small(SmallDataset());
  const TCurrentBounds history(small.table);
  const TReportContent c = BuildReportContent(small.table, "/some/where/small.csv", TGrouping(), history);
  EXPECT_EQ(c.datasetName, "small.csv");
  EXPECT_EQ(c.instances, 5);
  EXPECT_EQ(c.recordSets, 3);
  ASSERT_EQ(c.open.size(), 3u);
  EXPECT_EQ(c.open[0].id, 2);  // the larger gap first: 33/54, 15/54, 2/10
  EXPECT_EQ(c.open[0].upperReference, "2");
  EXPECT_EQ(c.open[1].lowerReference, "Capacity LB");
  ASSERT_EQ(c.references.size(), 3u);
  EXPECT_EQ(c.references[0].authors, "A. <Early>");
  // `holds` counts lower bounds, upper bounds and optima, in that order. Instance 4 counts twice
  // for reference 2, once for its upper bound 60 and once for the same value as optimum.
  EXPECT_EQ(c.references[1].holds[1], 2);  // reference 2 holds two upper bounds and an optimum
  EXPECT_EQ(c.references[1].holds[2], 1);
  EXPECT_EQ(c.references[2].holds[0], 1);
  EXPECT_EQ(c.references[2].holds[1], 2);
  // The figures are those of the statistics text, in its order.
  std::string text = "Set statistics:";
  for (const TStatisticsFigure& figure : c.figures) text += figure.line + figure.value;
  // A prefix test: the statistics text may go on after these figures, but it must start with them,
  // unchanged and in this order.
  EXPECT_EQ(SetStatisticsText(small.table).rfind(text, 0), 0u);
  EXPECT_FALSE(c.progressExact);
  EXPECT_EQ(c.progress.size(), 4u);
}

TEST(ReportContent, PageAndMarkdownOfHostileTexts) {
  TTableOf small(SmallDataset());
  const TCurrentBounds history(small.table);
  const TReportContent c = BuildReportContent(small.table, "small.csv", TGrouping(), history);
  TReportPageOptions options;
  options.generator = "orvanel 0.1.0";
  options.date = "2026-05-01";
  const std::string html = ReportHtml(c, options);
  // Parsed as XML, which is stricter than a browser: an unclosed element or an unescaped "<" or
  // "&" from the dataset's texts is reported as an error.
  const TXmlCheck xml = CheckXml(PageAsXml(html));
  EXPECT_EQ(xml.error, "") << html;
  EXPECT_EQ(xml.rootName, "html");
  EXPECT_EQ(xml.elements.at("svg"), 4);  // classes, gaps, two over the references
  EXPECT_EQ(xml.elements.count("script"), 1u);
  // The message reads element 0 of a list that is empty when the check passes. That is fine
  // because gtest evaluates the message only on failure.
  EXPECT_TRUE(OutsideReferences(html).empty()) << OutsideReferences(html)[0];
  for (const std::string& svg : SvgElements(html)) EXPECT_EQ(CheckXml(svg).error, "") << svg;
  // Texts are escaped and made UTF-8 (the Latin-1 byte as U+00E9).
  EXPECT_NE(html.find("<h1>Bounds &lt;b&gt;&amp;amp; &quot;friends&quot; | co</h1>"), std::string::npos);
  EXPECT_NE(html.find("Caf\xC3\xA9 au lait"), std::string::npos);
  EXPECT_NE(html.find("A. &lt;Early&gt;"), std::string::npos);
  // A bound's reference links to its row.
  EXPECT_NE(html.find("<a href=\"#reference-2\">2</a>"), std::string::npos);
  EXPECT_NE(html.find("<tr id=\"reference-2\">"), std::string::npos);
  EXPECT_NE(html.find("Built from what each reference holds now"), std::string::npos);
  // Without --schedules there is no schedules section.
  EXPECT_EQ(html.find("id=\"schedules\""), std::string::npos);

  const std::string markdown = ReportMarkdown(c, options);
  int tables = 0;
  EXPECT_EQ(MarkdownTableProblem(markdown, &tables), "") << markdown;
  EXPECT_EQ(tables, 3);
  // The C++ string holds one backslash before the bar, which keeps the bar as text within its
  // cell.
  EXPECT_NE(markdown.find("odd\\|name.sm"), std::string::npos) << markdown;
  // The gap is relative to the lower bound: (87 - 54) / 54 = 61.11%.
  EXPECT_NE(markdown.find("| 2 | j305_3.sm | 54 | CPM | 87 | 2 | 61.11% |"), std::string::npos) << markdown;
}

TEST(DatasetReport, OutputFolderRulesAndTheDate) {
  ScratchFolder scratch;
  const std::string dataset = scratch / "set.csv";
  WriteText(dataset, SmallDataset());
  FakeSession fake;
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(fake.session, dataset, table, split), kFileAccepted);
  TReportRequest request;
  request.dataset = dataset;
  request.generator = "orvanel test";
  request.date = "2026-05-01";

  // Three requests that would put output on or beside the dataset: its own folder, the dataset as
  // the folder, and the dataset as the Markdown file. Each is refused, and the dataset is compared
  // afterwards.
  request.folder = scratch.path;  // holds the dataset
  TReportOutcome outcome = WriteDatasetReport(fake.session, table, request);
  EXPECT_EQ(outcome.verdict, TReportOutcome::kInputInOutput);
  EXPECT_FALSE(PathExists(scratch / "index.html"));
  request.folder = scratch / "set.csv";  // is the dataset
  EXPECT_EQ(WriteDatasetReport(fake.session, table, request).verdict, TReportOutcome::kInputInOutput);
  // Does not exist yet, and neither does its parent. The page written there further down shows
  // that both are created.
  request.folder = scratch / "out/deeper";
  request.markdown = dataset;  // the Markdown file is the dataset
  EXPECT_EQ(WriteDatasetReport(fake.session, table, request).verdict, TReportOutcome::kInputInOutput);
  EXPECT_EQ(ReadText(dataset), SmallDataset());

  request.markdown = scratch / "tables.md";
  outcome = WriteDatasetReport(fake.session, table, request);
  EXPECT_EQ(outcome.verdict, TReportOutcome::kWritten) << outcome.message;
  EXPECT_EQ(outcome.page, scratch / "out/deeper/index.html");
  EXPECT_NE(ReadText(outcome.page).find("made 2026-05-01 by orvanel test"), std::string::npos);
  EXPECT_TRUE(PathExists(scratch / "tables.md"));
  // The same request again, now with the page in place and `force` still false.
  outcome = WriteDatasetReport(fake.session, table, request);
  EXPECT_EQ(outcome.verdict, TReportOutcome::kExists);
  request.force = true;
  EXPECT_EQ(WriteDatasetReport(fake.session, table, request).verdict, TReportOutcome::kWritten);
  // `force` is still set, so this is not refused as an existing report. A plain file stands where
  // the folder should be.
  request.folder = scratch / "tables.md";  // no folder
  EXPECT_EQ(WriteDatasetReport(fake.session, table, request).verdict, TReportOutcome::kNotWritten);
  EXPECT_TRUE(fake.host.boxes.empty());
  // Loaded without `TTableOf`, so the table has to be cleared by hand.
  ClearCSVTable(table);

  EXPECT_EQ(ReportDate("2020-01-02"), "2020-01-02");
  // 86400 seconds are one day after the start of 1970 in UTC, hence January 2.
  setenv("SOURCE_DATE_EPOCH", "86400", 1);
  EXPECT_EQ(ReportDate(""), "1970-01-02");
  // Removed again so that the next call, and tests that run later in this process, do not see it.
  // The date is then no longer fixed, so only the length of the form YYYY-MM-DD is checked.
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(ReportDate("").size(), 10u);
}
