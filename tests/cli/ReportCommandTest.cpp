// orvanel report, run as a user runs it: on copies of the bundled example
// and on a dataset of the PSPLIB j30 set (skipped without the public
// data); the page's figures against `orvanel stats`, the page as XML, its
// addresses, its plots and Markdown tables, the refusals, and the page
// rendered by a real browser (headless Chromium, installed by the test
// command).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "CommandFolder.h"
#include "ReportCheck.h"
#include "TestPaths.h"

namespace {
class ReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Shell("cp -r " + Quote(std::string(ORVANEL_SOURCE_DIR) + "/examples") + " " +
                          Quote(run.Path("example"))));
  }
  std::string Path(const std::string& relative) const { return Quote(run.Path(relative)); }

  // The example as the example job leaves it: reset, then the bundled
  // results uploaded (open instances, a best-known-solutions file).
  void UploadExample() {
    ASSERT_EQ(run.Orvanel("reset " + Path("example/dataset.csv")).code, 0);
    const Outcome upload = run.Orvanel("upload " + Path("example/dataset.csv") + " " + Path("example/results.csv"));
    ASSERT_EQ(upload.code, 0) << upload.out << upload.err;
  }

  // Every figure of `orvanel stats` on dataset is on the page with the same
  // text: the summary's figures in its table, the bounds each reference
  // holds in the references table.
  void ExpectFiguresOfStats(const std::string& dataset, const std::string& page) {
    const Outcome stats = run.Orvanel("stats " + Path(dataset));
    ASSERT_EQ(stats.code, 0);
    const std::string html = ReadAll(run.Path(page));
    std::map<std::string, std::string> shown;
    for (const auto& row : TableRows(html, "<table class=\"figures\">"))
      if (row.size() == 2) shown[row[0]] = row[1];
    std::map<int, std::vector<std::string>> held;
    for (const auto& row : TableRows(html, "<table class=\"sortable references\">"))
      if (row.size() == 7) held[std::atoi(row[0].c_str())] = row;
    int figures = 0;
    for (const auto& figure : StatisticsTextFigures(stats.out)) {
      const std::string& label = figure.first;
      if (label.compare(0, 10, "Reference ") == 0) {
        const int number = std::atoi(label.c_str() + 10);
        const int column = Contains(label, "Lower bounds") ? 4 : Contains(label, "Upper bounds") ? 5 : 6;
        ASSERT_EQ(held.count(number), 1u) << label;
        EXPECT_EQ(held[number][column], std::to_string(std::atoi(figure.second.c_str()))) << label;
        continue;
      }
      figures++;
      EXPECT_EQ(shown[label], figure.second) << label;
    }
    EXPECT_GE(figures, 12);
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(figures));
  }

  // The page parses, names nothing outside, and its plots are well-formed.
  void ExpectSelfContained(const std::string& page, int svgs) {
    const std::string html = ReadAll(run.Path(page));
    const TXmlCheck xml = CheckXml(PageAsXml(html));
    EXPECT_EQ(xml.error, "") << page;
    EXPECT_EQ(xml.rootName, "html");
    const std::vector<std::string> outside = OutsideReferences(html);
    EXPECT_TRUE(outside.empty()) << page << ": " << (outside.empty() ? "" : outside[0]);
    const std::vector<std::string> plots = SvgElements(html);
    EXPECT_EQ(static_cast<int>(plots.size()), svgs) << page;
    for (const std::string& svg : plots) EXPECT_EQ(CheckXml(svg).error, "") << svg.substr(0, 200);
  }

  CommandFolder run;
};
}  // namespace

TEST_F(ReportCommand, TheExampleAsShippedAndAfterTheExampleJob) {
  Outcome r = run.Orvanel("report " + Path("example/dataset.csv") + " -o " + Path("shipped"));
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "Report written to " + run.Path("shipped") + "/index.html\n");
  ExpectFiguresOfStats("example/dataset.csv", "shipped/index.html");
  ExpectSelfContained("shipped/index.html", 3);  // no open instance: no histogram
  EXPECT_TRUE(Contains(ReadAll(run.Path("shipped/index.html")), "No instance is open"));

  UploadExample();
  r = run.Orvanel("report " + Path("example/dataset.csv") + " -o " + Path("report") + " --schedules --markdown " +
                  Path("tables.md") + " --title 'j30 <sample>'");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "with 6 schedule pages")) << r.out;
  ExpectFiguresOfStats("example/dataset.csv", "report/index.html");
  ExpectSelfContained("report/index.html", 4);
  const std::string html = ReadAll(run.Path("report/index.html"));
  EXPECT_TRUE(Contains(html, "<h1>j30 &lt;sample&gt;</h1>"));
  // Open instances link to their schedule pages, which are self-contained
  // and show the chart of the project's SVG writer.
  EXPECT_TRUE(Contains(html, "<a href=\"schedules/instance-2.html\">instances/j305_3.sm</a>")) << html;
  for (int id = 1; id <= 6; id++) {
    const std::string page = "report/schedules/instance-" + std::to_string(id) + ".html";
    ExpectSelfContained(page, 1);
    EXPECT_TRUE(Contains(ReadAll(run.Path(page)), "<svg class=\"chart\"")) << page;
    EXPECT_TRUE(Contains(ReadAll(run.Path(page)), "feasible")) << page;
  }
  const std::string markdown = ReadAll(run.Path("tables.md"));
  int tables = 0;
  EXPECT_EQ(MarkdownTableProblem(markdown, &tables), "") << markdown;
  EXPECT_EQ(tables, 3);
  EXPECT_TRUE(Contains(markdown, "# j30 &lt;sample&gt;\n"));
  EXPECT_TRUE(Contains(markdown, "| Open (LB&lt;UB) | 5 (83.33%) |")) << markdown;

  // Replaced with --force; schedule pages no longer drawn go with it.
  ASSERT_TRUE(run.Shell("touch " + Path("report/schedules/instance-99.html")));
  r = run.Orvanel("report " + Path("example/dataset.csv") + " -o " + Path("report") + " --schedules --force");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(PathExists(run.Path("report/schedules/instance-99.html")));
  EXPECT_TRUE(PathExists(run.Path("report/schedules/instance-6.html")));
}

// examples/report holds what the example job writes (scripts/example.sh),
// but for the day it was made and the program's version.
TEST_F(ReportCommand, TheSampleInExamplesIsWhatTheExampleJobWrites) {
  UploadExample();
  const Outcome r = run.Orvanel("report " + Path("example/dataset.csv") + " -o " + Path("example/report") +
                                " --schedules --markdown " + Path("example/report/report.md") + " --force");
  ASSERT_EQ(r.code, 0) << r.err;
  auto undated = [](const std::string& text) {
    std::string kept, line;
    std::istringstream in(text);
    while (std::getline(in, line))
      if (!Contains(line, "by orvanel ")) kept += line + "\n";
    return kept;
  };
  std::vector<std::string> files = {"index.html", "report.md"};
  for (int id = 1; id <= 6; id++) files.push_back("schedules/instance-" + std::to_string(id) + ".html");
  for (const std::string& file : files)
    EXPECT_EQ(undated(ReadAll(run.Path("example/report/" + file))),
              undated(ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/report/" + file)))
        << file << ": run scripts/example.sh and copy build-example/example/report to examples/report";
}

TEST_F(ReportCommand, RefusalsAndUsage) {
  const std::string dataset = Path("example/dataset.csv");
  const std::string before = ReadAll(run.Path("example/dataset.csv"));
  struct TCase {
    std::string arguments;
    int code;
    const char* message;
  };
  ASSERT_TRUE(run.Shell("mkdir -p " + Path("old") + " && echo old >" + Path("old/index.html")));
  ASSERT_TRUE(run.Shell("printf 'ID;Ref4;Ref2;Ref3\\n' >" + Path("refused.csv")));
  const TCase cases[] = {
      {"report " + Path("missing.csv") + " -o " + Path("out"), 2, "cannot read"},
      {"report " + Path("refused.csv") + " -o " + Path("out"), 1, "column header"},
      {"report " + dataset + " -o " + Path("example"), 2, "holds the input"},  // the dataset's folder
      {"report " + dataset + " -o " + Path(""), 2, "holds the input"},         // above it
      {"report " + dataset + " -o " + Path("example/instances"), 2, "holds the input"},  // the instances
      {"report " + dataset + " --markdown " + dataset, 2, "is the input"},
      {"report " + dataset + " -o " + Path("old"), 1, "exists; use --force to replace it"},
      {"report " + dataset, 2, "give the folder of the page"},
      {"report " + dataset + " --markdown " + Path("t.md") + " --schedules", 2, "give -o FOLDER"},
      {"report " + dataset + " -o " + Path("out") + " --group-by colour", 2, "--group-by colour: expected"},
      {"report " + dataset + " -o " + Path("example/dataset.csv/x"), 1, "cannot be made"},
  };
  for (const TCase& c : cases) {
    const Outcome r = run.Orvanel(c.arguments);
    EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << c.arguments << "\n" << r.err;
  }
  EXPECT_FALSE(PathExists(run.Path("out")));
  EXPECT_FALSE(PathExists(run.Path("example/index.html")));
  EXPECT_FALSE(PathExists(run.Path("index.html")));
  EXPECT_EQ(ReadAll(run.Path("old/index.html")), "old\n");
  EXPECT_EQ(ReadAll(run.Path("example/dataset.csv")), before);

  // --schedules without a best-known-solutions file: the page says so,
  // the command names it and exits 1.
  const Outcome r = run.Orvanel("report " + dataset + " -o " + Path("out") + " --schedules");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Contains(r.err, "No best-known-solutions file")) << r.err;
  EXPECT_TRUE(Contains(ReadAll(run.Path("out/index.html")), "No best-known-solutions file"));
}

TEST_F(ReportCommand, J30GroupsIntoFortyEightParameterClassesOfTen) {
  REQUIRE_SHARED_DATA("psplib-sm/j30-optimum.csv");
  // A fresh dataset of the 480 instances, reset, with the published optima
  // of the first 240 recorded: half closed, half open.
  std::string text = "Title;PSPLIB j30\nDescription;The 480 single-mode instances of 30 activities\nFormat;sm\n"
                     "ID;Ref1;Ref2;Ref3\n";
  int id = 0;
  for (int parameter = 1; parameter <= 48; parameter++)
    for (int instance = 1; instance <= 10; instance++)
      text += std::to_string(++id) + ";" + SharedDataPath("psplib-sm/j30/j30") + std::to_string(parameter) + "_" +
              std::to_string(instance) + ".sm;0;0\n";
  WriteAll(run.Path("j30.csv"), text + "# Record sets:\n");
  ASSERT_EQ(run.Orvanel("reset " + Path("j30.csv")).code, 0);
  ASSERT_TRUE(run.Shell("head -241 " + Quote(SharedDataPath("psplib-sm/j30-optimum.csv")) + " >" + Path("half.csv")));
  ASSERT_EQ(run.Orvanel("import-table " + Path("j30.csv") + " " + Path("half.csv") + " -o " + Path("optima.csv") +
                        " --author 'R. Kolisch and A. Sprecher' --date 1997")
                .code,
            0);
  ASSERT_EQ(run.Orvanel("upload " + Path("j30.csv") + " " + Path("optima.csv") + " --no-solutions").code, 0);

  Outcome r = run.Orvanel("report " + Path("j30.csv") + " -o " + Path("parameter") + " --markdown " + Path("j30.md"));
  ASSERT_EQ(r.code, 0) << r.err;
  ExpectFiguresOfStats("j30.csv", "parameter/index.html");
  ExpectSelfContained("parameter/index.html", 4);
  const std::string html = ReadAll(run.Path("parameter/index.html"));
  const auto classes = TableRows(html, "<table class=\"sortable classes\">");
  ASSERT_EQ(classes.size(), 48u);
  for (int k = 0; k < 48; k++) {
    EXPECT_EQ(classes[k][0], std::to_string(k + 1));
    EXPECT_EQ(classes[k][1], "10") << "class " << k + 1;
    EXPECT_EQ(classes[k][2], k < 24 ? "10" : "0") << "class " << k + 1;  // the optima of parameters 1 to 24
  }
  const auto total = TableRows(html, "<table class=\"sortable classes\">", "<tfoot>");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_EQ(total[0][1], "480");
  EXPECT_EQ(TableRows(html, "<table class=\"sortable open\">").size(), 240u);
  EXPECT_EQ(MarkdownTableProblem(ReadAll(run.Path("j30.md"))), "");

  // Binned by an indicator, and in one class: every instance in one class.
  for (const char* key : {"RS", "OS", "none"}) {
    r = run.Orvanel("report " + Path("j30.csv") + " -o " + Path(key) + " --group-by " + key);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string page = ReadAll(run.Path(std::string(key) + "/index.html"));
    int instances = 0;
    const auto rows = TableRows(page, "<table class=\"sortable classes\">");
    for (const auto& row : rows) instances += std::atoi(row[1].c_str());
    EXPECT_EQ(instances, 480) << key;
    EXPECT_EQ(rows.size() == 1, std::string(key) == "none") << key;
  }
}

TEST_F(ReportCommand, ABrowserRendersThePageWideAndNarrow) {
  const char* const chromium = "/usr/bin/chromium";
  ASSERT_EQ(access(chromium, X_OK), 0) << "Chromium is missing: scripts/deps.sh installs Debian's chromium";
  ASSERT_EQ(std::system("command -v convert >/dev/null"), 0) << "ImageMagick is missing: scripts/deps.sh installs it";
  UploadExample();
  ASSERT_EQ(run.Orvanel("report " + Path("example/dataset.csv") + " -o " + Path("report") + " --schedules").code, 0);
  // Two windows at once: a desktop's, and a phone's on the page without
  // its script, as a reader with scripts off sees it (headless Chromium
  // takes no screenshot with scripts switched off).  The network is not
  // needed and not asked for.
  const std::string page = ReadAll(run.Path("report/index.html"));
  const std::size_t script = page.find("<script>"), scriptEnd = page.find("</script>");
  ASSERT_NE(script, std::string::npos);
  WriteAll(run.Path("report/without-script.html"), page.substr(0, script) + page.substr(scriptEnd + 9));
  auto shot = [&](const std::string& name, const char* size, const char* file) {
    return std::string(chromium) +
           " --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update"
           " --disable-sync --no-first-run --hide-scrollbars --user-data-dir=" +
           Path("profile-" + name) + " --window-size=" + size + " --screenshot=" + Path(name + ".png") + " " +
           Quote("file://" + run.Path(std::string("report/") + file)) + " >" + Path(name + ".log") + " 2>&1";
  };
  ASSERT_TRUE(run.Shell(shot("wide", "1280,1600", "index.html") + " & " +
                        shot("narrow", "390,1600", "without-script.html") + " & wait"));
  for (const char* name : {"wide", "narrow"}) {
    const std::string png = run.Path(std::string(name) + ".png");
    ASSERT_TRUE(PathExists(png)) << ReadAll(run.Path(std::string(name) + ".log"));
    // Not blank: many colours (text, the plots' blue and orange), and the
    // page's ink far from the white background.
    const Outcome measure =
        RunShell(run.Path(""), "convert " + Quote(png) + " -format '%k %[fx:standard_deviation]' info:");
    int colours = 0;
    double deviation = 0;
    ASSERT_EQ(std::sscanf(measure.out.c_str(), "%d %lf", &colours, &deviation), 2) << measure.out << measure.err;
    EXPECT_GT(colours, 50) << name;
    EXPECT_GT(deviation, 0.05) << name;
    // The plots' orange is there (an open bar).
    const Outcome orange = RunShell(
        run.Path(""), "convert " + Quote(png) + " -fill black +opaque '#e69f00' -fill white -opaque '#e69f00' "
                      "-format '%[fx:mean]' info:");
    EXPECT_GT(std::atof(orange.out.c_str()), 0.001) << name;
    // Kept beside the test program, to look at.
    ASSERT_TRUE(run.Shell("cp " + Quote(png) + " " + Quote(std::string("report-") + name + ".png")));
  }
}
