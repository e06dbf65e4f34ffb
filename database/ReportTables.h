// The tables of the report, cell by cell, made once and written by both
// the page (ReportHtml.h) and the Markdown file (ReportMarkdown.h), so
// that both show the same texts.
//
// A cell is a text with an optional link (the page only: an instance's
// file to its schedule page, a bound's reference to its row in the
// references table).  A numeric cell carries the number its column sorts
// by; "n/a" and empty cells carry none.
#ifndef ORVANEL_REPORTTABLES_H
#define ORVANEL_REPORTTABLES_H

#include <map>
#include <string>
#include <vector>

#include "ReportContent.h"

struct TReportCell {
  std::string text;
  std::string link;  // the text's link on the page; empty: none
  bool sortable = false;  // sortKey holds the number the column sorts by
  double sortKey = 0;
  bool heading = false;  // a row's heading (the summary's figure names)
};

struct TReportTable {
  std::vector<std::string> columns;
  std::vector<bool> numeric;  // per column: right-aligned numbers
  std::vector<std::vector<TReportCell>> rows;
  std::vector<TReportCell> total;  // a last row over all rows; empty: none
};

// Figure, Value: the statistics' figures.
TReportTable SummaryTable(const TReportContent& content);
// The class, Instances, Closed, Open, Other (only when some class has
// such rows), Mean gap of the open ones, Mean deviation of LB and of UB
// over CPM; the total row is the whole dataset (the summary's figures).
TReportTable ClassTable(const TReportContent& content);
// ID, File, LB, its reference, UB, its reference, Gap.  schedulePages
// maps an instance ID to the link of its schedule page.
TReportTable OpenTable(const TReportContent& content, const std::map<int, std::string>& schedulePages);
// No., Authors, Reference, Date, and the lower bounds, upper bounds and
// optima the reference holds now.
TReportTable ReferenceTable(const TReportContent& content);

// The page's anchor of reference number n: "reference-<n>".
std::string ReferenceAnchor(int number);
// "1 record set", "3 record sets".
std::string RecordSetsText(int count);

#endif
