// The report page of a dataset and its schedule pages, as HTML.
//
// Each page is one self-contained file: styles inline, plots as inline
// SVG (ReportPlots.h), no script, font, image or style fetched from
// anywhere, no address outside the report's folder.  Everything is
// readable with scripts off; one small inline script makes the tables
// sortable by a click on a column's heading.  The markup is also
// well-formed XML (every element closed, attributes quoted, texts escaped,
// the script and styles free of "<" and "&"), so that any XML parser can
// check it.  Printable (a print style without navigation and sort
// buttons, no row split across pages) and readable on a narrow screen
// (tables scroll sideways in their own box, plots shrink to the width).
//
// The main page, in order: the header (title, description, instance
// rows, record sets, format, dataset file, the date made and the
// program's version), the summary (a few headline figures, then every
// figure of the statistics), the classes (table and bar plot), the open
// instances (table and gap histogram), the references (table and the
// plots over the references in date order, with a note saying whether
// they come from a bound history or from what each reference holds now),
// the schedule pages (when asked for) and a footer.
#ifndef ORVANEL_REPORTHTML_H
#define ORVANEL_REPORTHTML_H

#include <map>
#include <string>
#include <vector>

#include "ReportContent.h"

struct TReportPageOptions {
  std::string generator;  // "orvanel 0.1.0"
  std::string date;       // "2026-05-01"
  // --schedules: the pages written (instance ID -> link relative to the
  // main page), and a note on what could not be drawn; without
  // --schedules the section is left out.
  bool schedules = false;
  std::map<int, std::string> schedulePages;
  std::string schedulesNote;
};

std::string ReportHtml(const TReportContent& content, const TReportPageOptions& options);

// One instance's schedule page: the best known solution drawn by the
// schedule chart's SVG writer.
struct TSchedulePage {
  int id = 0;
  std::string file;            // the instance file as the dataset names it
  std::string bounds;          // "LB 54 [CPM], UB 87 [1]"
  std::string solution;        // "heuristic, makespan 87"
  std::string verdict;         // "feasible" or "2 violations"
  std::string svg;             // the chart, an inline <svg> element
};
std::string SchedulePageHtml(const TReportContent& content, const TSchedulePage& page,
                             const TReportPageOptions& options);

#endif
