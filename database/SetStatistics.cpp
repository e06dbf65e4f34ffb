// The figures of a set's statistics.
#include "SetStatistics.h"

#include "DatasetFile.h"
#include "Host.h"

// Adds up the figures of a set row by row and turns the sums into lines of text. AddRow does the
// counting for one instance row, and the three entry points differ only in which rows they feed
// it. The sums stay raw (fractions, milliseconds) in TSetStatistics, so slices can be added one
// after another; StatisticsFigures divides and formats them at the end. Percentages go through
// StatisticsPercent, which answers "n/a" for a divisor of 0.
std::string StatisticsPercent(double numerator, double divisor) {
  if (divisor == 0) return "n/a";
  return Format("%.2f%%", 100.0 * numerator / divisor);
}

namespace {
// which is the index into counts: 0 lower bound, 1 upper bound, 2 optimum. The linear search keeps
// the references in the order they first appear.
void CountReference(std::vector<TReferenceCount>& references, int reference, int which) {
  if (reference <= 0) return;  // "CPM", "Sum PT", ... read as 0: no reference
  for (TReferenceCount& r : references) {
    if (r.reference == reference) {
      r.counts[which]++;
      return;
    }
  }
  TReferenceCount fresh;
  fresh.reference = reference;
  fresh.counts[which] = 1;
  references.push_back(fresh);
}

// Each bound is counted on its own when it is above 0, so a row with one bound still adds to that
// bound's sum, times and references.
void AddRow(TSetStatistics& s, const TInstanceRecord& record) {
  s.instances++;
  const TBoundFields lower = record.Bound(kLowerBound), upper = record.Bound(kUpperBound),
                     optimum = record.Bound(kOptimum);
  const int lb = lower.Value(), ub = upper.Value(), opt = optimum.Value();
  const int cpm = record.CriticalPath().Integer();  // 0 when the row has no CPM column
  if (lb > 0) {
    s.sumLB += lb;
    const int t = lower.Time();
    s.timeLB += t;
    if (t > s.maxLB) s.maxLB = t;
    CountReference(s.references, lower.ReferenceNumber(), 0);
    // Adds a fraction, not a percentage: LB 55 over CPM 50 adds 0.1. The test of cpm also keeps
    // the division from a zero divisor.
    if (cpm > 0) s.deviationLB += static_cast<double>(lb - static_cast<long long>(cpm)) / cpm;
  }
  if (ub > 0) {
    s.sumUB += ub;
    const int t = upper.Time();
    s.timeUB += t;
    if (t > s.maxUB) s.maxUB = t;
    CountReference(s.references, upper.ReferenceNumber(), 1);
    if (cpm > 0) s.deviationUB += static_cast<double>(ub - static_cast<long long>(cpm)) / cpm;
  }
  // Open, closed and solved need both bounds; LB above UB is a
  // contradiction, none of them.
  const TBoundState state = BoundStateOf(lb, ub);
  // Each row falls into one of the four states. The first two keep the ID, because the statistics
  // text lists those instances.
  switch (state) {
    case kBoundsUnknown: s.unknown.push_back(record.ID()); break;
    case kBoundsContradict: s.contradictions.push_back(record.ID()); break;
    case kBoundsOpen:
      s.open++;
      // LB 40 and UB 50 add 0.25.
      s.gapSum += static_cast<double>(static_cast<long long>(ub) - lb) / lb;
      break;
    case kBoundsClosed: s.closed++; break;
  }
  if (opt > 0) {
    // Solved overlaps open and closed, so the three shares need not add up to 100%. An optimum on
    // a row with unknown or contradicting bounds is not counted as solved, but its time and
    // reference still are.
    if (state == kBoundsOpen || state == kBoundsClosed) s.solved++;
    const int t = optimum.Time();
    s.timeOPT += t;
    if (t > s.maxOPT) s.maxOPT = t;
    CountReference(s.references, optimum.ReferenceNumber(), 2);
  }
}
}  // namespace

TSetStatistics ComputeSetStatistics(const TCSVTable& dataset) {
  TSetStatistics s;
  AddSetStatistics(s, dataset);
  return s;
}

void AddSetStatistics(TSetStatistics& s, const TCSVTable& rows) {
  for (int r = 0; r < rows.count; r++) {
    const TInstanceRecord record(rows, r);
    if (record.IsInstance()) AddRow(s, record);
  }
}

// Row numbers outside the table are skipped, and a row listed twice counts twice.
TSetStatistics ComputeSetStatistics(const TCSVTable& dataset, const std::vector<int>& rows) {
  TSetStatistics s;
  for (int r : rows) {
    if (r < 0 || r >= dataset.count) continue;
    const TInstanceRecord record(dataset, r);
    if (record.IsInstance()) AddRow(s, record);
  }
  return s;
}

std::vector<TStatisticsFigure> StatisticsFigures(const TSetStatistics& s) {
  const int n = s.instances;
  std::vector<TStatisticsFigure> figures;
  auto add = [&figures](const char* line, const char* label, const std::string& value) {
    figures.push_back({line, label, value});
  };
  // Formats a count with its share of all instances: 3 of 8 gives "3 (37.50%)".
  auto counted = [n](int count) { return Format("%d (%s)", count, StatisticsPercent(count, n).c_str()); };
  add("\nNumber of instances:\t", "Number of instances", Format("%d", n));
  add("\n- Solved (exact proc.):\t", "Solved (exact proc.)", counted(s.solved));
  add("\n- Closed (LB=UB):\t\t", "Closed (LB=UB)", counted(s.closed));
  add("\n- Open (LB<UB):\t\t", "Open (LB<UB)", counted(s.open));
  if (!s.unknown.empty())
    add("\n- Bounds not known (LB or UB):\t", "Bounds not known (LB or UB)",
        counted(static_cast<int>(s.unknown.size())) + ": instances " + InstanceIdList(s.unknown));
  if (!s.contradictions.empty())
    add("\n- Contradictions (LB>UB):\t", "Contradictions (LB>UB)",
        counted(static_cast<int>(s.contradictions.size())) + ": instances " + InstanceIdList(s.contradictions));
  // The divisor is every instance, also those that added no deviation: a sum of 0.4 over 4
  // instances gives 10.00%.
  add("\nAverage deviation over CPM:\n- Lower bound:\t\t", "Average deviation over CPM: Lower bound",
      StatisticsPercent(s.deviationLB, n));
  add("\n- Upper bound:\t\t", "Average deviation over CPM: Upper bound", StatisticsPercent(s.deviationUB, n));
  add("\nSum of lower bounds:\t", "Sum of lower bounds", Format("%lld", s.sumLB));
  add("\nSum of upper bounds:\t", "Sum of upper bounds", Format("%lld", s.sumUB));
  // Sums of 1000 (LB) and 1100 (UB) give "100 (10.00%)".
  add("\nOpen time units:\t\t", "Open time units",
      Format("%lld (%s)", s.sumUB - s.sumLB,
             StatisticsPercent(static_cast<double>(s.sumUB - s.sumLB), static_cast<double>(s.sumLB)).c_str()));
  // Turns a sum of milliseconds into average seconds: 2500 ms over 2 instances is 1.250s. An empty
  // set divides by 1 and shows 0.000s. The maxima are divided by 1000 alone.
  const double divisor = 1000.0 * (n > 0 ? n : 1);
  add("\nAvg CPU lower bounds:\t", "Avg CPU lower bounds",
      Format("%.3fs (max %.3fs)", s.timeLB / divisor, s.maxLB / 1000.0));
  add("\nAvg CPU upper bounds:\t", "Avg CPU upper bounds",
      Format("%.3fs (max %.3fs)", s.timeUB / divisor, s.maxUB / 1000.0));
  add("\nAvg CPU optimal sol.:\t", "Avg CPU optimal sol.",
      Format("%.3fs (max %.3fs)", s.timeOPT / divisor, s.maxOPT / 1000.0));
  return figures;
}
