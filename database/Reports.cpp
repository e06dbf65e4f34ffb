// The statistics of a dataset and the performance report of an upload.
#include "Reports.h"

#include <vector>

#include "DatasetChecks.h"
#include "DatasetFile.h"
#include "Session.h"

namespace {
// A percentage as the report shows it: the number with its percent sign,
// or "n/a" when the divisor is 0.
std::string Percent(double numerator, double divisor) {
  if (divisor == 0) return "n/a";
  return Format("%.2f%%", 100.0 * numerator / divisor);
}

// The value of list at i, -1 (missing) beyond its end.
int At(const TVector<int>& list, int i) { return i < list.count ? list.items[i] : -1; }

struct TReferenceCount {
  int reference;
  int counts[3];  // lower bounds, upper bounds, optimal solutions
};

void CountReference(std::vector<TReferenceCount>& references, int reference, int which) {
  if (reference <= 0) return;  // "CPM", "Sum PT", ... read as 0: no reference
  for (TReferenceCount& r : references) {
    if (r.reference == reference) {
      r.counts[which]++;
      return;
    }
  }
  TReferenceCount fresh{reference, {0, 0, 0}};
  fresh.counts[which] = 1;
  references.push_back(fresh);
}

void Show(TSession& session, const char* function, const std::string& text) {
  if (text.empty()) return;
  session.ShowMessage(function, text);
}
}  // namespace

std::string SetStatisticsText(const TCSVTable& dataset) {
  int n = 0, solved = 0, closed = 0, open = 0;
  std::vector<int> unknown, contradictions;  // IDs
  long long sumLB = 0, sumUB = 0, timeLB = 0, timeUB = 0, timeOPT = 0;
  int maxLB = 0, maxUB = 0, maxOPT = 0;
  double deviationLB = 0, deviationUB = 0;
  std::vector<TReferenceCount> references;
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    n++;
    const TBoundFields lower = record.Bound(kLowerBound), upper = record.Bound(kUpperBound),
                       optimum = record.Bound(kOptimum);
    const int lb = lower.Value(), ub = upper.Value(), opt = optimum.Value();
    const int cpm = record.CriticalPath().Integer();  // 0 when the row has no CPM column
    if (lb > 0) {
      sumLB += lb;
      int t = lower.Time();
      timeLB += t;
      if (t > maxLB) maxLB = t;
      CountReference(references, lower.ReferenceNumber(), 0);
      if (cpm > 0) deviationLB += static_cast<double>(lb - static_cast<long long>(cpm)) / cpm;
    }
    if (ub > 0) {
      sumUB += ub;
      int t = upper.Time();
      timeUB += t;
      if (t > maxUB) maxUB = t;
      CountReference(references, upper.ReferenceNumber(), 1);
      if (cpm > 0) deviationUB += static_cast<double>(ub - static_cast<long long>(cpm)) / cpm;
    }
    // Open, closed and solved need both bounds; LB above UB is a
    // contradiction, none of them.
    const TBoundState state = BoundStateOf(record);
    switch (state) {
      case kBoundsUnknown: unknown.push_back(record.ID()); break;
      case kBoundsContradict: contradictions.push_back(record.ID()); break;
      case kBoundsOpen: open++; break;
      case kBoundsClosed: closed++; break;
    }
    if (opt > 0) {
      if (state == kBoundsOpen || state == kBoundsClosed) solved++;
      int t = optimum.Time();
      timeOPT += t;
      if (t > maxOPT) maxOPT = t;
      CountReference(references, optimum.ReferenceNumber(), 2);
    }
  }
  // Rows no figure counts are named, never passed over in silence.
  const std::string leftOut = LeftOutRowsText(LeftOutRows(dataset));
  if (n == 0) return leftOut.empty() ? std::string() : "Set statistics:\nNumber of instances:\t0\n- " + leftOut;

  std::string text = Format("Set statistics:\nNumber of instances:\t%d", n);
  if (!leftOut.empty()) text += "\n- " + leftOut;
  text += Format("\n- Solved (exact proc.):\t%d (%s)", solved, Percent(solved, n).c_str());
  text += Format("\n- Closed (LB=UB):\t\t%d (%s)", closed, Percent(closed, n).c_str());
  text += Format("\n- Open (LB<UB):\t\t%d (%s)", open, Percent(open, n).c_str());
  if (!unknown.empty())
    text += Format("\n- Bounds not known (LB or UB):\t%d (%s): instances %s", static_cast<int>(unknown.size()),
                   Percent(static_cast<double>(unknown.size()), n).c_str(), InstanceIdList(unknown).c_str());
  if (!contradictions.empty())
    text += Format("\n- Contradictions (LB>UB):\t%d (%s): instances %s", static_cast<int>(contradictions.size()),
                   Percent(static_cast<double>(contradictions.size()), n).c_str(), InstanceIdList(contradictions).c_str());
  text += Format("\nAverage deviation over CPM:\n- Lower bound:\t\t%s\n- Upper bound:\t\t%s",
                 Percent(deviationLB, n).c_str(), Percent(deviationUB, n).c_str());
  text += Format("\nSum of lower bounds:\t%lld", sumLB);
  text += Format("\nSum of upper bounds:\t%lld", sumUB);
  text += Format("\nOpen time units:\t\t%lld (%s)", sumUB - sumLB,
                 Percent(static_cast<double>(sumUB - sumLB), static_cast<double>(sumLB)).c_str());
  text += Format("\nAvg CPU lower bounds:\t%.3fs (max %.3fs)", timeLB / (1000.0 * n), maxLB / 1000.0);
  text += Format("\nAvg CPU upper bounds:\t%.3fs (max %.3fs)", timeUB / (1000.0 * n), maxUB / 1000.0);
  text += Format("\nAvg CPU optimal sol.:\t%.3fs (max %.3fs)", timeOPT / (1000.0 * n), maxOPT / 1000.0);
  text += "\n";
  static const char* const kCounterLines[3] = {"\n- Lower bounds:\t\t%d (%s)", "\n- Upper bounds:\t\t%d (%s)",
                                               "\n- Optimal solutions:\t\t%d (%s)"};
  for (const TReferenceCount& r : references) {
    text += Format("\nReference %d:", r.reference);
    for (int k = 0; k < 3; k++)
      if (r.counts[k] > 0) text += Format(kCounterLines[k], r.counts[k], Percent(r.counts[k], n).c_str());
  }
  return text;
}

std::string PerformanceText(const TVector<int>& L, const TVector<int>& U, const TVector<int>& RL,
                            const TVector<int>& RU, const TVector<int>& CP) {
  int n = 0, j = 0, k = 0, optimal = 0;
  int bestUB = 0, closingUB = 0, bestLB = 0, closingLB = 0;
  long long sumL = 0, sumU = 0, sumRL = 0, sumRU = 0;
  double ubOverCPM = 0, ubOverLB = 0, ubOverUB = 0, lbOverCPM = 0, lbBelowLB = 0, lbBelowUB = 0;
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
      if (rl == l) bestLB++;
      if (rl == u) closingLB++;
      if (l > 0) lbBelowLB += static_cast<double>(l - rl) / l;
      if (u > 0) lbBelowUB += static_cast<double>(u - rl) / u;
      if (cp > 0) lbOverCPM += static_cast<double>(rl - cp) / cp;
    }
    if (ru >= 0) {
      j++;
      sumRU += ru;
      if (ru == u) bestUB++;
      if (ru == l) closingUB++;
      if (ru == rl) optimal++;
      if (l > 0) ubOverLB += static_cast<double>(ru - l) / l;
      if (u > 0) ubOverUB += static_cast<double>(ru - u) / u;
      if (cp > 0) ubOverCPM += static_cast<double>(ru - cp) / cp;
    }
  }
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
    if (k == n)
      text += Format("\n- Open time units: \n  - to LBs:\t\t%lld (%s)\n  - to UBs:\t\t%lld (%s)", sumL - sumRL,
                     Percent(static_cast<double>(sumL - sumRL), static_cast<double>(sumL)).c_str(), sumU - sumRL,
                     Percent(static_cast<double>(sumU - sumRL), static_cast<double>(sumU)).c_str());
  }
  return text;
}

void SetStatistics(TSession& session, const TCSVTable& dataset) {
  Show(session, "SetStatistics", SetStatisticsText(dataset));
}

void ReportPerformance(TSession& session, const TVector<int>& L, const TVector<int>& U, const TVector<int>& RL,
                       const TVector<int>& RU, const TVector<int>& CP) {
  Show(session, "ReportPerformance", PerformanceText(L, U, RL, RU, CP));
}
