// The figures of a set's statistics, computed in one place and shown by
// every view of them: the statistics box of the desktop and of `orvanel
// stats` (Reports.h), and the report page and its Markdown tables
// (DatasetReport.h), so that all of them show the same numbers.
//
// Over the instance rows (IsInstanceRow of DatasetFile.h) of a dataset, or
// over a given list of them (a class of the report): closed (LB = UB), open
// (LB < UB) and solved (OPT above 0, with both bounds known) instances;
// rows without both bounds and rows with LB above UB by their IDs; sums of
// the deviations of the bounds over CPM (a row without CPM adds nothing
// but counts in the average's divisor); sums of bounds and CPU times (64
// bits); the relative gaps (UB - LB) / LB of the open rows; the bounds each
// reference number (an integer above 0 in a ref column) holds, references
// in the order first counted.
//
// StatisticsFigures: the figures as the statistics text shows them, each
// with the text that begins its line there, a label for a table and its
// value ("6 (100.00%)"); the lines "Bounds not known" and "Contradictions"
// only when they count something.  A percentage whose divisor is 0 is
// "n/a".
#ifndef ORVANEL_SETSTATISTICS_H
#define ORVANEL_SETSTATISTICS_H

#include <string>
#include <vector>

#include "CSVTable.h"

struct TReferenceCount {
  int reference = 0;
  int counts[3] = {0, 0, 0};  // lower bounds, upper bounds, optimal solutions
};

struct TSetStatistics {
  int instances = 0, solved = 0, closed = 0, open = 0;
  std::vector<int> unknown, contradictions;  // instance IDs
  long long sumLB = 0, sumUB = 0;
  long long timeLB = 0, timeUB = 0, timeOPT = 0;  // ms
  int maxLB = 0, maxUB = 0, maxOPT = 0;           // ms
  double deviationLB = 0, deviationUB = 0;        // sums of (bound - CPM) / CPM
  double gapSum = 0;                              // sum of (UB - LB) / LB over the open rows
  std::vector<TReferenceCount> references;

  // Averages as the statistics show them (fractions, 0 without rows).
  double MeanDeviationLB() const { return instances > 0 ? deviationLB / instances : 0; }
  double MeanDeviationUB() const { return instances > 0 ? deviationUB / instances : 0; }
  // The mean relative gap of the open rows; 0 without any.
  double MeanGap() const { return open > 0 ? gapSum / open : 0; }
  // Rows neither open nor closed: bounds not known, or a contradiction.
  int Other() const { return instances - closed - open; }
};

TSetStatistics ComputeSetStatistics(const TCSVTable& dataset);
// The instance rows of rows added to s: a dataset read in slices, one
// slice after the other, gives what ComputeSetStatistics gives the whole.
void AddSetStatistics(TSetStatistics& s, const TCSVTable& rows);
// Over the given rows only (rows that are no instance rows are left out).
TSetStatistics ComputeSetStatistics(const TCSVTable& dataset, const std::vector<int>& rows);

struct TStatisticsFigure {
  std::string line;   // the text that begins its line: "\n- Closed (LB=UB):\t\t"
  std::string label;  // "Closed (LB=UB)"
  std::string value;  // "6 (100.00%)"
};
std::vector<TStatisticsFigure> StatisticsFigures(const TSetStatistics& statistics);

// "12.50%" (two decimals, one percent sign), or "n/a" when divisor is 0.
std::string StatisticsPercent(double numerator, double divisor);

#endif
