// The report page and the schedule pages as HTML.
#include "ReportHtml.h"

#include "Host.h"
#include "ReportPlots.h"
#include "ReportTables.h"
#include "RoundSteps.h"
#include "TextEncoding.h"

namespace {
// Styles of every page; no "<" or "&" (the page is also well-formed XML).
const char* const kStyle = R"(
:root { --closed: #0072b2; --open: #e69f00; --other: #b0b0b0; --ink: #222; --muted: #5f6368;
  --line: #dde1e6; --band: #f5f7f9; }
* { box-sizing: border-box; }
body { margin: 0; color: var(--ink); background: #fff;
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", "Helvetica Neue", Arial, sans-serif; }
header, main, footer { max-width: 1240px; margin: 0 auto; padding: 0 16px; }
header { padding-top: 20px; padding-bottom: 4px; border-bottom: 4px solid var(--closed); }
h1 { font-size: 1.75em; margin: 0 0 4px; line-height: 1.2; }
h2 { font-size: 1.3em; margin: 36px 0 10px; padding-bottom: 4px; border-bottom: 1px solid var(--line); }
h2 small { font-weight: normal; color: var(--muted); font-size: 0.75em; }
p { margin: 6px 0; }
.description { font-size: 1.05em; }
.meta, .note, figcaption, footer { color: var(--muted); }
.note, figcaption { font-size: 0.92em; }
nav { margin: 10px 0 8px; display: flex; flex-wrap: wrap; gap: 4px 16px; }
nav a { white-space: nowrap; }
a { color: #005a8c; }
.tiles { display: flex; flex-wrap: wrap; gap: 12px; margin: 12px 0 16px; }
.tile { flex: 1 1 150px; border: 1px solid var(--line); border-radius: 8px; padding: 10px 14px;
  background: var(--band); }
.tile span { display: block; color: var(--muted); font-size: 0.9em; }
.tile b { display: block; font-size: 1.7em; line-height: 1.2; font-variant-numeric: tabular-nums; }
.tile.closed { border-left: 6px solid var(--closed); }
.tile.open { border-left: 6px solid var(--open); }
.pair { display: flex; flex-wrap: wrap; gap: 20px 28px; align-items: flex-start; }
.pair > div { flex: 1 1 auto; min-width: 0; max-width: 100%; }
.pair > figure { flex: 1 1 300px; min-width: 0; max-width: 540px; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; margin: 4px 0; }
th, td { padding: 3px 9px; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
thead th { background: var(--band); border-bottom: 2px solid var(--line); white-space: nowrap; }
tfoot td { font-weight: bold; border-top: 2px solid var(--line); }
.n { text-align: right; white-space: nowrap; }
table.figures th { font-weight: normal; }
table.open td:nth-child(2) { white-space: nowrap; }
th button { font: inherit; font-weight: bold; color: inherit; background: none; border: 0; padding: 0;
  cursor: pointer; text-align: inherit; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
figure { margin: 8px 0; }
svg.plot { display: block; max-width: 100%; height: auto; font-family: inherit; }
svg.plot text { font-family: inherit; }
svg.chart { display: block; max-width: 100%; height: auto; }
.swatch { display: inline-block; width: 0.8em; height: 0.8em; vertical-align: baseline; margin-right: 3px; }
ul.pages { columns: 6 7em; padding-left: 1.2em; }
footer { margin-top: 40px; padding-top: 10px; padding-bottom: 24px; border-top: 1px solid var(--line);
  font-size: 0.9em; }
@media (max-width: 600px) {
  body { font-size: 14px; }
  th, td { padding: 3px 6px; }
  h1 { font-size: 1.45em; }
  .pair > figure { flex-basis: 100%; }
}
@media print {
  body { font-size: 10pt; }
  nav, th button::after { display: none; }
  header { border-bottom-width: 2px; }
  h2 { break-after: avoid; }
  tr, figure, .tile { break-inside: avoid; }
  .scroll { overflow: visible; }
  a { color: inherit; text-decoration: none; }
}
)";

// Sorting of the tables of class "sortable" by a click on a heading: the
// headings become buttons; numbers sort by their data-v, texts by their
// text; a second click reverses.  No "<" or "&" in it.
const char* const kSortScript = R"(
(function () {
  function key(cell) {
    var v = cell.getAttribute('data-v');
    if (v !== null) return parseFloat(v);
    return cell.textContent.trim().toLowerCase();
  }
  function compare(a, b) {
    var na = typeof a === 'number', nb = typeof b === 'number';
    if (na !== nb) return na ? -1 : 1;
    return a === b ? 0 : (a > b ? 1 : -1);
  }
  Array.prototype.forEach.call(document.querySelectorAll('table.sortable'), function (table) {
    var heads = table.tHead.rows[0].cells;
    Array.prototype.forEach.call(heads, function (th, column) {
      var button = document.createElement('button');
      button.type = 'button';
      while (th.firstChild) button.appendChild(th.firstChild);
      th.appendChild(button);
      button.addEventListener('click', function () {
        var body = table.tBodies[0];
        var rows = Array.prototype.slice.call(body.rows);
        var up = th.getAttribute('aria-sort') !== 'ascending';
        Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
        th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
        rows.sort(function (x, y) {
          var c = compare(key(x.cells[column]), key(y.cells[column]));
          return up ? c : -c;
        });
        rows.forEach(function (row) { body.appendChild(row); });
      });
    });
  });
})();
)";

// Short form of MarkupText for the plain texts joined into markup below. Text that already
// contains tags or entities must not pass through it, or they would show as characters on the
// page.
std::string M(const std::string& text) { return MarkupText(text); }

// Builds one cell as a th or td, as the caller's tag says. The class "n" comes from the column and
// the rest from the cell itself, so a heading cell in a numeric column gets both class and scope.
std::string Cell(const TReportCell& cell, bool numeric, const char* tag) {
  std::string out = std::string("<") + tag;
  if (numeric) out += " class=\"n\"";
  if (cell.heading) out += " scope=\"row\"";
  // The sort script prefers data-v to the visible text. With a key of 9.5, a cell showing "9.5%"
  // sorts before one showing "10%"; compared as text, "10%" would come first. Ten significant
  // digits keep whole numbers of up to ten digits exact.
  if (cell.sortable) out += " data-v=\"" + Format("%.10g", cell.sortKey) + "\"";
  out += ">";
  // The link is escaped as well as the text, because a bare "&" or a quote inside href would break
  // the attribute and the page as XML.
  out += cell.link.empty() ? M(cell.text) : "<a href=\"" + M(cell.link) + "\">" + M(cell.text) + "</a>";
  return out + "</" + tag + ">";
}

// rowIds: an id per row (empty: none).
std::string Table(const TReportTable& table, const std::string& cls, const std::vector<std::string>& rowIds = {}) {
  // The outer div is the box that scrolls, so a wide table does not widen the page. The head row
  // must stay in thead: the sort script reads its headings through table.tHead.
  std::string out = "<div class=\"scroll\"><table class=\"" + cls + "\">\n<thead><tr>";
  // numeric is indexed by column for the headings, the body rows and the total row alike, so it
  // needs an entry for each cell of the longest of them.
  for (std::size_t k = 0; k < table.columns.size(); k++)
    out += std::string("<th scope=\"col\"") + (table.numeric[k] ? " class=\"n\"" : "") + ">" + M(table.columns[k]) +
           "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < table.rows.size(); r++) {
    // rowIds may be shorter than the rows or hold empty strings; those rows simply get no id.
    out += r < rowIds.size() && !rowIds[r].empty() ? "<tr id=\"" + M(rowIds[r]) + "\">" : "<tr>";
    for (std::size_t k = 0; k < table.rows[r].size(); k++)
      out += Cell(table.rows[r][k], table.numeric[k], table.rows[r][k].heading ? "th" : "td");
    out += "</tr>\n";
  }
  out += "</tbody>\n";
  // The total goes into tfoot, not into the body: the sort script reorders only the rows of the
  // first tbody, so the total stays last whichever column is clicked.
  if (!table.total.empty()) {
    out += "<tfoot><tr>";
    for (std::size_t k = 0; k < table.total.size(); k++) out += Cell(table.total[k], table.numeric[k], "td");
    out += "</tr></tfoot>\n";
  }
  return out + "</table></div>\n";
}

// Stops after the head; the caller opens the body. The meta elements close themselves with "/>"
// because the page must also parse as XML. The styles go in as they are, which works only while
// kStyle holds no "<" or "&".
std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
         M(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n";
}

std::string Footer(const TReportContent& c, const TReportPageOptions& o) {
  return "<footer><p>Made by " + M(o.generator) + " on " + M(o.date) + " from " + M(c.datasetName) +
         ". Every figure on this page is read from the dataset file; nothing is fetched from elsewhere.</p></footer>\n";
}

// cls is read through the pointer, so a plain tile passes "" and not null. An empty detail leaves
// out the second span altogether.
std::string Tile(const char* cls, const std::string& name, const std::string& value, const std::string& detail) {
  return std::string("<div class=\"tile") + (*cls ? " " : "") + cls + "\"><span>" + M(name) + "</span><b>" +
         M(value) + "</b>" + (detail.empty() ? "" : "<span>" + M(detail) + "</span>") + "</div>\n";
}

std::string Summary(const TReportContent& c) {
  const TSetStatistics& s = c.summary;
  std::string out = "<section id=\"summary\">\n<h2>Summary</h2>\n<div class=\"tiles\">\n";
  out += Tile("", "Instances", std::to_string(s.instances), RecordSetsText(c.recordSets));
  out += Tile("closed", "Closed (LB = UB)", std::to_string(s.closed), StatisticsPercent(s.closed, s.instances));
  out += Tile("open", "Open (LB < UB)", std::to_string(s.open), StatisticsPercent(s.open, s.instances));
  // The share is measured against the lower bounds, not the upper: sums of 200 and 230 give 30
  // open time units, set against 200, which is 15 percent.
  out += Tile("", "Open time units", std::to_string(s.sumUB - s.sumLB),
              StatisticsPercent(static_cast<double>(s.sumUB - s.sumLB), static_cast<double>(s.sumLB)) +
                  " of the lower bounds");
  out += "</div>\n";
  // The class "figures" lacks "sortable", so the script leaves this table alone and its rows keep
  // the order SummaryTable gives them.
  out += Table(SummaryTable(c), "figures");
  out += "<p class=\"note\">The figures of the statistics (<code>orvanel stats</code>): deviations over the critical "
         "path are averaged over all instances; CPU times are the averages and largest times the dataset records for "
         "its bounds.</p>\n</section>\n";
  return out;
}

std::string Classes(const TReportContent& c) {
  const TGrouping& g = c.grouping;
  // The same three kinds are told apart again for classTitle below, with shorter words for the
  // plot. A new kind of grouping has to be added in both places, or it falls through to g.name.
  const std::string by = g.kind == TGrouping::kParameter ? "parameter of the instance names"
                         : g.kind == TGrouping::kNone ? "all instances together"
                                                      : g.name + " (binned)";
  std::string out = "<section id=\"classes\">\n<h2>By class <small>" + M(by) + "</small></h2>\n";
  // The early return closes the section itself. Each way out of these section builders has to do
  // so, or the elements after it would be nested wrongly.
  if (c.classes.empty()) return out + "<p>No instance rows.</p>\n</section>\n";
  std::vector<TClassBar> bars;
  // Bars are added in the order of c.classes, so each bar belongs to the class at the same
  // position there. Clicking a heading reorders only the table, never the plot.
  for (const TReportClass& rc : c.classes)
    bars.push_back({rc.label, rc.statistics.closed, rc.statistics.open, rc.statistics.Other()});
  const std::string classTitle =
      g.kind == TGrouping::kParameter ? "parameter" : g.kind == TGrouping::kNone ? "" : g.name;
  out += "<div class=\"pair\">\n<div>" + Table(ClassTable(c), "sortable classes") + "</div>\n";
  out += "<figure>" + ClassBarsSvg(bars, "Closed and open instances per class", classTitle) +
         "<figcaption>Closed and open instances per class.</figcaption></figure>\n</div>\n";
  // The minus sign is a numeric reference because XML predefines just five named entities and
  // "&minus;" is not among them; an XML parser would reject the page over it.
  out += "<p class=\"note\">Mean gap: the mean of (UB &#8722; LB) / LB over the open instances of the class. LB "
         "and UB over CPM: the mean deviations of the bounds over the critical path, as in the summary, averaged over "
         "all instances of the class.";
  if (c.summary.Other() > 0) out += " Other: instances without both bounds, or with LB above UB.";
  out += "</p>\n</section>\n";
  return out;
}

std::string OpenInstances(const TReportContent& c, const TReportPageOptions& o) {
  // "&lt;" is spelled out because this literal does not pass through M. The count is that of
  // c.open, the list the table and the ids below are built from.
  std::string out = "<section id=\"open\">\n<h2>Open instances <small>" + std::to_string(c.open.size()) +
                    " with LB &lt; UB</small></h2>\n";
  if (c.open.empty())
    return out + "<p>No instance is open: every instance with both bounds known is closed.</p>\n</section>\n";
  std::vector<std::string> ids;
  // The ids follow c.open, and Table pairs them with rows by position. OpenTable therefore has to
  // keep that order, or an "instance-7" anchor would land on another instance's row.
  for (const TOpenInstance& open : c.open) ids.push_back("instance-" + std::to_string(open.id));
  out += "<div class=\"pair\">\n<div>" + Table(OpenTable(c, o.schedulePages), "sortable open", ids) + "</div>\n";
  // The bins share one width, so the first speaks for all: from 0 to 5 gives 5. BuildReportContent
  // adds a gap for each open instance, so the empty case arises only for content filled in another
  // way, where c.gaps[0] must not be read.
  const double width = c.gaps.empty() ? 0 : c.gaps[0].to - c.gaps[0].from;
  out += "<figure>" + GapHistogramSvg(c.gaps, "Relative gaps of the open instances") +
         "<figcaption>Relative gaps (UB &#8722; LB) / LB of the " + std::to_string(c.open.size()) +
         " open instances, in bins of " + M(TrimmedNumber(width, StepDecimals(width))) +
         "%.</figcaption></figure>\n</div>\n";
  out += "<p class=\"note\">Largest gap first. Ref: the reference that holds the bound, or the bound the tool "
         "computed (CPM: the critical path; Capacity LB: the resource capacity bound; Sum PT: the sum of processing "
         "times).</p>\n</section>\n";
  return out;
}

std::string References(const TReportContent& c) {
  std::string out = "<section id=\"references\">\n<h2>References <small>" + RecordSetsText(c.recordSets) +
                    "</small></h2>\n";
  std::vector<std::string> ids;
  // Row ids come from ReferenceAnchor, so a link to one of these rows has to be built with the
  // same function. As with the open instances, they are matched to the table's rows by position.
  for (const TReportReference& r : c.references) ids.push_back(ReferenceAnchor(r.number));
  if (c.references.empty())
    out += "<p>No record set: no bound of this dataset is credited to a reference.</p>\n";
  else
    out += Table(ReferenceTable(c), "sortable references", ids);
  out += "<p class=\"note\">Held: the bounds of the dataset credited to the reference now.</p>\n";
  // Without progress points the section ends after the table and its note, with no plots and no
  // remark on where they come from.
  if (c.progress.empty()) return out + "</section>\n";

  // Both series are filled in one pass, so point k of either plot stands for the same reference
  // and carries the same label and tip.
  std::vector<TLinePoint> closed, units;
  std::string order;
  for (const TProgressPoint& p : c.progress) {
    // Reference 0 stands for the bounds computed without any reference. The label is the short
    // text for the plot; name is the longer one for the tip and the note. A reference 3 dated 2001
    // has the label "3" and the name "reference 3 (2001)".
    std::string label = p.reference == 0 ? "computed" : std::to_string(p.reference);
    std::string name = p.reference == 0 ? "the computed bounds" : "reference " + std::to_string(p.reference);
    // The date is looked up by number among the table's references. When none is found the name
    // stays bare, so no empty parentheses appear.
    for (const TReportReference& r : c.references)
      if (r.number == p.reference && !r.date.empty()) name += " (" + r.date + ")";
    // One tip serves both plots and so gives all three figures, such as "after reference 3 (2001):
    // 40 closed, 8 open, 120 open time units".
    const std::string tip =
        "after " + name + Format(": %d closed, %d open, %lld open time units", p.closed, p.open, p.openUnits);
    closed.push_back({label, tip, static_cast<double>(p.closed)});
    units.push_back({label, tip, static_cast<double>(p.openUnits)});
    if (!order.empty()) order += ", ";
    order += name;
  }
  const std::string axis = "references in date order";
  out += "<div class=\"pair\">\n<figure>" + StepLineSvg(closed, "Closed instances after each reference", axis,
                                                        "closed instances") +
         "</figure>\n<figure>" +
         StepLineSvg(units, "Open time units after each reference", axis, "open time units") + "</figure>\n</div>\n";
  // order is escaped here as a whole, since it contains dates copied from the dataset as they
  // stand there.
  out += "<p class=\"note\">In date order: " + M(order) + ". Open time units: the sum of UB &#8722; LB over the "
         "instances open at that point.</p>\n";
  // The two kinds of progress look alike in the plots, so the note must say which one is shown. If
  // reference 5 improved an upper bound of reference 2, only a history can still show what
  // reference 2 had reached; the replay from present holdings cannot.
  if (c.progressExact)
    out += "<p class=\"note history\">From the dataset's bound history: each point is the dataset as it stood after "
           "that reference.</p>\n";
  else
    out += "<p class=\"note history\">Built from what each reference holds now: the dataset keeps only the best bound "
           "of each kind, so a bound that a later reference improved on is gone, and each point counts only the bounds "
           "of that reference and the earlier ones that still stand. The last point is the dataset as it is.</p>\n";
  return out + "</section>\n";
}

// Returns an empty string when schedules were not asked for, so the caller can append the result
// without a test. When they were asked for but none was drawn, the section still appears with a
// count of 0 and the note, if there is one.
std::string Schedules(const TReportPageOptions& o) {
  if (!o.schedules) return std::string();
  std::string out = "<section id=\"schedules\">\n<h2>Schedules <small>" + std::to_string(o.schedulePages.size()) +
                    " best known solutions drawn</small></h2>\n";
  if (!o.schedulesNote.empty()) out += "<p class=\"note\">" + M(o.schedulesNote) + "</p>\n";
  if (!o.schedulePages.empty()) {
    out += "<ul class=\"pages\">\n";
    // The map is ordered by its key, so the links come out by rising instance ID whatever order
    // the pages were added in.
    for (const auto& page : o.schedulePages)
      out += "<li><a href=\"" + M(page.second) + "\">instance " + std::to_string(page.first) + "</a></li>\n";
    out += "</ul>\n";
  }
  return out + "</section>\n";
}
}  // namespace

std::string ReportHtml(const TReportContent& c, const TReportPageOptions& o) {
  // The dash is written as its three UTF-8 bytes, matching the charset declared in Head. The space
  // after it is needed: a hex escape takes in every hex digit that follows, and the "d" of
  // "dataset" is one.
  std::string out = Head(c.title + " \xE2\x80\x94 dataset report");
  out += "<body>\n<header>\n<h1>" + M(c.title) + "</h1>\n";
  if (!c.description.empty()) out += "<p class=\"description\">" + M(c.description) + "</p>\n";
  // meta is put together as plain text and escaped once when it is written out. Escaping a part
  // earlier would turn an "&" in it into a visible "&amp;".
  std::string meta = Format("%d instances, ", c.instances) + RecordSetsText(c.recordSets);
  if (!c.format.empty()) meta += ", format " + c.format;
  meta += "; dataset " + c.datasetName + ", made " + o.date + " by " + o.generator;
  out += "<p class=\"meta\">" + M(meta) + "</p>\n";
  // Each link relies on the id that the matching section builder writes; renaming one there
  // without changing it here leaves a dead link.
  out += "<nav><a href=\"#summary\">Summary</a><a href=\"#classes\">By class</a><a href=\"#open\">Open "
         "instances</a><a href=\"#references\">References</a>";
  // This tests the same flag as Schedules, so the link appears exactly when its section does.
  if (o.schedules) out += "<a href=\"#schedules\">Schedules</a>";
  out += "</nav>\n</header>\n<main>\n";
  out += Summary(c);
  out += Classes(c);
  out += OpenInstances(c, o);
  out += References(c);
  out += Schedules(o);
  out += "</main>\n" + Footer(c, o);
  // The script looks for its tables as soon as it runs and waits for no load event, so it has to
  // come after them. Placed in the head it would find none and the headings would never become
  // buttons.
  out += "<script>" + std::string(kSortScript) + "</script>\n</body>\n</html>\n";
  return out;
}

// Shares Head and Footer with the main page, and so its styles and origin line, but leaves out the
// sort script, since the page has no table of its own.
std::string SchedulePageHtml(const TReportContent& c, const TSchedulePage& page, const TReportPageOptions& o) {
  const std::string title = Format("Instance %d", page.id) + " \xE2\x80\x94 " + c.title;
  std::string out = Head(title);
  out += "<body>\n<header>\n<h1>" + M(Format("Instance %d", page.id)) + " <small>" + M(page.file) + "</small></h1>\n";
  out += "<p class=\"meta\">" + M(c.title) + "; dataset " + M(c.datasetName) + "</p>\n";
  // The links climb one folder, so this page must be stored one level below the main page, and the
  // main page must be named index.html. "#open" is the id written by OpenInstances.
  out += "<nav><a href=\"../index.html\">Report</a><a href=\"../index.html#open\">Open instances</a></nav>\n"
         "</header>\n";
  out += "<main>\n<section>\n<h2>Best known solution</h2>\n";
  out += "<p>" + M(page.solution) + "; the schedule checked against the instance file: " + M(page.verdict) + ".</p>\n";
  out += "<p>Bounds in the dataset: " + M(page.bounds) + ".</p>\n";
  // page.svg is finished markup and goes in as it is; escaped, it would show as text. It has to be
  // well-formed itself for the whole page to parse as XML.
  out += "<figure>" + page.svg + "</figure>\n</section>\n</main>\n";
  out += Footer(c, o);
  out += "</body>\n</html>\n";
  return out;
}
