// The statistics of a dataset and the performance report of an upload.
#include "Reports.h"

#include "DatasetChecks.h"
#include "Session.h"
#include "SetStatistics.h"

namespace {
std::string Percent(double numerator, double divisor) { return StatisticsPercent(numerator, divisor); }

// The value of list at i, -1 (missing) beyond its end.
int At(const TVector<int>& list, int i) { return i < list.count ? list.items[i] : -1; }

// An empty text means there is nothing to report, so neither box nor log record is made for it.
void Show(TSession& session, const char* function, const std::string& text) {
  if (text.empty()) return;
  session.ShowMessage(function, text);
}
}  // namespace

// Goes through the dataset's figures and its left-out rows separately, then leaves all wording to
// the overload below, so both ways of gathering give the same text.
std::string SetStatisticsText(const TCSVTable& dataset) {
  return SetStatisticsText(ComputeSetStatistics(dataset), LeftOutRows(dataset));
}

std::string SetStatisticsText(const TSetStatistics& statistics, const std::vector<TRowProblem>& leftOutRows) {
  const int n = statistics.instances;
  // Rows no figure counts are named, never passed over in silence.
  const std::string leftOut = LeftOutRowsText(leftOutRows);
  // Without instances there are no figures, but left-out rows are still reported under a count of
  // 0. If there are none either, the empty result makes Show do nothing.
  if (n == 0) return leftOut.empty() ? std::string() : "Set statistics:\nNumber of instances:\t0\n- " + leftOut;
  std::string text = "Set statistics:";
  bool first = true;
  for (const TStatisticsFigure& figure : StatisticsFigures(statistics)) {
    text += figure.line + figure.value;
    // Relies on the first figure being the number of instances; another order would put this note
    // under the wrong line.
    if (first && !leftOut.empty()) text += "\n- " + leftOut;  // under the number of instances
    first = false;
  }
  text += "\n";
  // Indexed by the same k as counts, so the order has to stay lower, upper, optimal. Each format
  // takes an int and then a string.
  static const char* const kCounterLines[3] = {"\n- Lower bounds:\t\t%d (%s)", "\n- Upper bounds:\t\t%d (%s)",
                                               "\n- Optimal solutions:\t\t%d (%s)"};
  for (const TReferenceCount& r : statistics.references) {
    text += Format("\nReference %d:", r.reference);
    // Kinds with a count of 0 get no line; percentages are of all n instances, not of the
    // reference's own bounds.
    for (int k = 0; k < 3; k++)
      if (r.counts[k] > 0) text += Format(kCounterLines[k], r.counts[k], Percent(r.counts[k], n).c_str());
  }
  return text;
}

// One pass over the rows gathers counts and sums, and the text is built from them afterwards. n
// counts rows with a lower bound in the dataset, j those with an upper bound in the results and k
// those with a lower bound there.
std::string PerformanceText(const TVector<int>& L, const TVector<int>& U, const TVector<int>& RL,
                            const TVector<int>& RU, const TVector<int>& CP) {
  int n = 0, j = 0, k = 0, optimal = 0;
  int bestUB = 0, closingUB = 0, bestLB = 0, closingLB = 0;
  long long sumL = 0, sumU = 0, sumRL = 0, sumRU = 0;
  double ubOverCPM = 0, ubOverLB = 0, ubOverUB = 0, lbOverCPM = 0, lbBelowLB = 0, lbBelowUB = 0;
  // L decides how many rows are read; entries of the other lists beyond its end are ignored.
  for (int i = 0; i < L.count; i++) {
    const long long l = L.items[i], u = At(U, i), rl = At(RL, i), ru = At(RU, i), cp = At(CP, i);
    if (l >= 0) {
      n++;
      sumL += l;
    }
    if (u >= 0) sumU += u;
    if (rl >= 0) {
      k++;
      sumRL += rl;
      // Because rl is at least 0 here, it can never equal a missing bound, which is -1. The same
      // holds for the comparisons with ru below.
      if (rl == l) bestLB++;
      // A lower bound from the results that meets the dataset's upper bound closes the instance;
      // ru equal to l does the same from the other side.
      if (rl == u) closingLB++;
      // The cast comes before the division, which would otherwise drop the fraction: l = 50 and rl
      // = 48 add 2 / 50 = 0.04.
      if (l > 0) lbBelowLB += static_cast<double>(l - rl) / l;
      if (u > 0) lbBelowUB += static_cast<double>(u - rl) / u;
      if (cp > 0) lbOverCPM += static_cast<double>(rl - cp) / cp;
    }
    if (ru >= 0) {
      j++;
      sumRU += ru;
      if (ru == u) bestUB++;
      if (ru == l) closingUB++;
      // Counted in this branch only, so a row needs both results, and they must be equal.
      if (ru == rl) optimal++;
      if (l > 0) ubOverLB += static_cast<double>(ru - l) / l;
      if (u > 0) ubOverUB += static_cast<double>(ru - u) / u;
      if (cp > 0) ubOverCPM += static_cast<double>(ru - cp) / cp;
    }
  }
  // Past this point n is above 0, and at least one of the two sections below is written.
  if (n == 0 || (j == 0 && k == 0)) return std::string();

  std::string text = Format("\nInstances: %d", n);
  if (optimal > 0) text += Format("\nOptimal results:\t\t%d (%s)", optimal, Percent(optimal, n).c_str());
  if (j > 0) {
    text += Format("\nUpper Bounds:\t\t%d", j);
    text += Format("\n- Average deviations:\n  - over CPM:\t\t%s\n  - over best LB:\t\t%s\n  - over best UB:\t\t%s",
                   Percent(ubOverCPM, j).c_str(), Percent(ubOverLB, j).c_str(), Percent(ubOverUB, j).c_str());
    text += Format("\n- Best Known:\t\t%d (%s)", bestUB, Percent(bestUB, n).c_str());
    text += Format("\n- Closed (using best LBs):\t%d (%s)", closingUB, Percent(closingUB, n).c_str());
    text += Format("\n- Sum of time units:\t%lld", sumRU);
    // The totals are compared only when as many rows have a result as have a dataset bound; a
    // partial upload would show a difference caused by missing rows. With sumRU 210 and sumL 200,
    // 10 units are open, 10 / 200 of the lower bounds.
    if (j == n)
      text += Format("\n- Open time units: \n  - to LBs:\t\t%lld (%s)\n  - to UBs:\t\t%lld (%s)", sumRU - sumL,
                     Percent(static_cast<double>(sumRU - sumL), static_cast<double>(sumL)).c_str(), sumRU - sumU,
                     Percent(static_cast<double>(sumRU - sumU), static_cast<double>(sumU)).c_str());
  }
  if (k > 0) {
    text += Format("\nLower Bounds:\t\t%d", k);
    text += Format("\n- Average deviations:\n  - over CPM:\t\t%s\n  - below best LB:\t\t%s\n  - below best UB:\t\t%s",
                   Percent(lbOverCPM, k).c_str(), Percent(lbBelowLB, k).c_str(), Percent(lbBelowUB, k).c_str());
    text += Format("\n- Best Known:\t\t%d (%s)", bestLB, Percent(bestLB, n).c_str());
    text += Format("\n- Closed (using best UBs):\t%d (%s)", closingLB, Percent(closingLB, n).c_str());
    text += Format("\n- Sum of time units:\t\t%lld", sumRL);
    // Here the results are subtracted from the dataset's sums, the reverse of the upper bounds, so
    // lower bounds that lie below them give positive distances.
    if (k == n)
      text += Format("\n- Open time units: \n  - to LBs:\t\t%lld (%s)\n  - to UBs:\t\t%lld (%s)", sumL - sumRL,
                     Percent(static_cast<double>(sumL - sumRL), static_cast<double>(sumL)).c_str(), sumU - sumRL,
                     Percent(static_cast<double>(sumU - sumRL), static_cast<double>(sumU)).c_str());
  }
  return text;
}

// Both overloads pass the same function name, so their records look alike however the figures were
// gathered.
void SetStatistics(TSession& session, const TCSVTable& dataset) {
  Show(session, "SetStatistics", SetStatisticsText(dataset));
}

void SetStatistics(TSession& session, const TSetStatistics& statistics, const std::vector<TRowProblem>& leftOutRows) {
  Show(session, "SetStatistics", SetStatisticsText(statistics, leftOutRows));
}

// The order of the lists matters and the compiler cannot check it, as all five have one type:
// dataset lower and upper, results lower and upper, then CPM.
void ReportPerformance(TSession& session, const TVector<int>& L, const TVector<int>& U, const TVector<int>& RL,
                       const TVector<int>& RU, const TVector<int>& CP) {
  Show(session, "ReportPerformance", PerformanceText(L, U, RL, RU, CP));
}
