// Publishing a dataset: the report page FOLDER/index.html (ReportHtml.h),
// with --schedules one page per instance whose best known solution is in
// the best-known-solutions file (FOLDER/schedules/instance-<ID>.html), and
// the Markdown tables (ReportMarkdown.h).  Used by `orvanel report` and the
// desktop's Report command; the caller reads the dataset (under its lock)
// and presents the outcome.
//
// Refusals, before anything is written:
//  - kInputInOutput: the folder holds one of the inputs (the dataset, the
//    best-known-solutions file with --schedules, an instance or resource
//    file the dataset names, found as given or beside the dataset), at any
//    depth, or is one of them; or the Markdown file is one of them;
//  - kExists: FOLDER/index.html (or the Markdown file) exists and force is
//    not set;
//  - kNotWritten: the folder exists and is no folder, or it cannot be
//    made.
// Then the schedule pages (an earlier report's schedule pages that this
// one does not write again are removed), the main page and the Markdown
// file are written, each whole or not at all (WriteTextSafely).  A
// schedule that cannot be drawn (its instance does not load, it names no
// instance) is named in problems and left out; the pages still go out.
// A missing best-known-solutions file is said on the page and in
// problems.  Nothing is shown through the host but what loading an
// instance shows (the folder prompt of the desktop).
#ifndef ORVANEL_DATASETREPORT_H
#define ORVANEL_DATASETREPORT_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "InstanceClasses.h"

class TSession;

struct TReportRequest {
  std::string dataset;   // the dataset file, as read into the table
  std::string folder;    // where index.html goes; empty: no page
  std::string markdown;  // the Markdown file; empty: none
  TGrouping grouping;
  std::string title;     // empty: the dataset's "Title"
  bool force = false;    // replace an existing report / Markdown file
  bool schedules = false;
  std::string generator;  // "orvanel 0.1.0"
  // "YYYY-MM-DD"; empty: today, or the day of SOURCE_DATE_EPOCH when that
  // is set (reproducible pages).
  std::string date;
};

struct TReportOutcome {
  enum TVerdict { kWritten, kInputInOutput, kExists, kNotWritten };
  TVerdict verdict = kWritten;
  std::string message;   // why refused or not written
  std::string page;      // FOLDER/index.html, when written
  int schedulePages = 0;
  std::vector<std::string> problems;  // what the report leaves out, each named
};

TReportOutcome WriteDatasetReport(TSession& session, TCSVTable& dataset, const TReportRequest& request);

// The page's date: request.date, else as described above.
std::string ReportDate(const std::string& given);

// Whether path lies inside folder (at any depth) or is folder, however
// either is named; false when either does not exist.
bool PathInsideFolder(const std::string& path, const std::string& folder);

#endif
