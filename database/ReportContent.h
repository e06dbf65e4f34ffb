// What the report page of a dataset shows, read from the dataset alone:
// the figures the page and its Markdown tables are written from
// (ReportHtml.h, ReportMarkdown.h).
//
//  - header: the dataset's "Title" (or the title given), "Description",
//    "Format", its instance rows and record sets;
//  - summary: the statistics (SetStatistics.h), the same figures as the
//    statistics text;
//  - classes: the instance classes of the grouping (InstanceClasses.h),
//    each with its statistics (count, closed, open, the mean gap of its
//    open instances, the mean deviations over CPM);
//  - open instances (LB < UB): ID, file, both bounds with their
//    references, the relative gap (UB - LB) / LB; largest gap first, ties
//    by ID;
//  - gap histogram: the open instances' relative gaps in bins of a round
//    width in percent (1, 2, 2.5 or 5 times a power of ten, about ten
//    bins), from 0 up to the largest gap;
//  - references: one row per record set, in file order, with its authors,
//    reference and date and the bounds it holds now; a reference number
//    that holds bounds but has no record set gets a row too;
//  - progress: closed instances and open time units after each reference
//    in date order (BoundHistory.h), from the source given, with the
//    source's kind.
#ifndef ORVANEL_REPORTCONTENT_H
#define ORVANEL_REPORTCONTENT_H

#include <string>
#include <vector>

#include "BoundHistory.h"
#include "CSVTable.h"
#include "InstanceClasses.h"
#include "ReportPlots.h"
#include "SetStatistics.h"

struct TReportClass {
  std::string label;
  std::vector<int> rows;
  TSetStatistics statistics;
};

struct TOpenInstance {
  int id = 0;
  int row = -1;
  std::string file;  // "Ref1" as the dataset holds it
  int lower = 0, upper = 0;
  std::string lowerReference, upperReference;  // "3", "CPM", ...
  double gap = 0;                              // (UB - LB) / LB
};

struct TReportReference {
  int number = 0;
  bool hasRecordSet = true;
  std::string authors, reference, date;  // as the record set gives them
  int holds[3] = {0, 0, 0};              // lower bounds, upper bounds, optima held now
  std::string withdrawn;                 // "<when>;<why>" of a withdrawn record set, else ""
};

struct TReportContent {
  // header
  std::string title, description, format;
  std::string datasetName;  // the file's name, without folders
  int instances = 0, recordSets = 0;
  // summary
  TSetStatistics summary;
  std::vector<TStatisticsFigure> figures;
  // by class
  TGrouping grouping;
  std::vector<TReportClass> classes;
  // open instances
  std::vector<TOpenInstance> open;
  std::vector<THistogramBin> gaps;  // percent
  // references
  std::vector<TReportReference> references;
  std::vector<TProgressPoint> progress;
  bool progressExact = false;
};

// title: the page's title; empty: the dataset's "Title" (else its file's
// name).
TReportContent BuildReportContent(const TCSVTable& dataset, const std::string& datasetPath,
                                  const TGrouping& grouping, const TBoundHistorySource& history,
                                  const std::string& title = "");

// The bins of the histogram of gaps (fractions, as TOpenInstance::gap).
std::vector<THistogramBin> GapHistogram(const std::vector<double>& gaps);

#endif
