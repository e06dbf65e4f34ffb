// Statistics of a dataset and the performance report of an upload.
//
// SetStatistics(dataset): the figures of SetStatistics.h as text (the
// report page shows the same ones): counts over the instance rows
// (IsInstanceRow of DatasetFile.h) of closed (LB = UB), open (LB < UB)
// and solved (OPT above 0) instances, average deviations of the bounds
// over CPM, sums of bounds, open time units, CPU times (milliseconds in
// the file, seconds in the text) and the bounds each reference number (an
// integer above 0 in a ref column) contributed, references in the order
// first counted.  Only a row with both bounds known (LB and UB above 0)
// can be open, closed or solved: rows without them are counted on a line
// of their own ("Bounds not known"), rows with LB above UB on another
// ("Contradictions"), each with the first ten instance IDs; both lines are
// left out when they count nothing.  Nothing is shown for a dataset
// without instance rows.
//
// ReportPerformance(L, U, RL, RU, CP): lists indexed by dataset row, -1 for
// a missing value (a list shorter than L reads -1 beyond its end): the
// dataset's bounds after an upload, the best lower and upper bound of the
// results file per row, and the CPM column.  Shown only when some row has a
// lower bound (L >= 0) and the results hold an upper or lower bound.
//
// Texts: every percentage carries one percent sign, in the box, on the
// terminal and in the log alike; the log record is the box text.  Both
// close the busy dialog, show the box titled "Message" and log the record
// under their own name ("SetStatistics", "ReportPerformance").
//
// Division by zero: a percentage whose divisor is 0 (a sum of bounds of 0)
// shows "n/a" in place of the number and its percent sign; a deviation
// term whose divisor (a bound) is 0 or missing adds nothing to its sum, but
// the row still counts in the average's divisor, as rows without CPM do.
// Sums and times are added in 64 bits, so large datasets do not overflow.
#ifndef ORVANEL_REPORTS_H
#define ORVANEL_REPORTS_H

#include <string>

#include "CSVTable.h"
#include "DatasetChecks.h"
#include "SetStatistics.h"

class TSession;

// The box texts; empty when nothing is to be shown.
std::string SetStatisticsText(const TCSVTable& dataset);
// The same from figures gathered elsewhere (a dataset read in slices) and
// the dataset's left-out rows (LeftOutRows).
std::string SetStatisticsText(const TSetStatistics& statistics, const std::vector<TRowProblem>& leftOutRows);
std::string PerformanceText(const TVector<int>& L, const TVector<int>& U, const TVector<int>& RL,
                            const TVector<int>& RU, const TVector<int>& CP);

// Shows the text (when not empty) and logs it, through the session's host.
void SetStatistics(TSession& session, const TCSVTable& dataset);
void SetStatistics(TSession& session, const TSetStatistics& statistics, const std::vector<TRowProblem>& leftOutRows);
void ReportPerformance(TSession& session, const TVector<int>& L, const TVector<int>& U, const TVector<int>& RL,
                       const TVector<int>& RU, const TVector<int>& CP);

#endif
