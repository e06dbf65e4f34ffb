// What the report page of a dataset shows.
#include "ReportContent.h"

#include <algorithm>
#include <cmath>

#include "DatasetFile.h"
#include "RecordSets.h"
#include "RoundSteps.h"

// Gathers what the report page shows into one TReportContent and bins the relative gaps.
// BuildReportContent computes the summary before the references, whose held counts are looked up
// in it, and completes the reference order before the replay. GapHistogram turns fractions into
// percent and takes its bin width from a tenth of the largest gap: with width 5 and a largest gap
// of 42, nine bins cover 0 to 45. The 1e-9 tolerances keep rounding errors from adding a bin or
// moving a gap off its bin edge, and the clamp puts a gap at the upper end in the last bin.
std::vector<THistogramBin> GapHistogram(const std::vector<double>& gaps) {
  std::vector<THistogramBin> bins;
  if (gaps.empty()) return bins;
  double largest = 0;
  for (double gap : gaps) largest = std::max(largest, 100 * gap);
  const double width = RoundStep(largest / 10);
  const int count = std::max(1, static_cast<int>(std::ceil(largest / width - 1e-9)));
  for (int b = 0; b < count; b++) bins.push_back({b * width, (b + 1) * width, 0});
  for (double gap : gaps) {
    const int b = static_cast<int>(std::floor(100 * gap / width + 1e-9));
    bins[std::max(0, std::min(count - 1, b))].count++;
  }
  return bins;
}

namespace {
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

TReportContent BuildReportContent(const TCSVTable& dataset, const std::string& datasetPath,
                                  const TGrouping& grouping, const TBoundHistorySource& history,
                                  const std::string& title) {
  TReportContent c;
  c.datasetName = BaseName(datasetPath);
  c.title = title;
  if (c.title.empty() && !DatasetHeadValue(dataset, "Title", c.title)) c.title = c.datasetName;
  DatasetHeadValue(dataset, "Description", c.description);
  DatasetHeadValue(dataset, "Format", c.format);

  c.summary = ComputeSetStatistics(dataset);
  c.instances = c.summary.instances;
  c.figures = StatisticsFigures(c.summary);

  c.grouping = grouping;
  for (TInstanceClass& group : GroupInstances(dataset, grouping)) {
    TReportClass reportClass;
    reportClass.label = group.label;
    // The statistics have to be taken here, before the next line moves group.rows away.
    reportClass.statistics = ComputeSetStatistics(dataset, group.rows);
    reportClass.rows = std::move(group.rows);
    c.classes.push_back(std::move(reportClass));
  }

  std::vector<double> gaps;
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance() || BoundStateOf(record) != kBoundsOpen) continue;
    const TBoundFields lower = record.Bound(kLowerBound), upper = record.Bound(kUpperBound);
    TOpenInstance open;
    open.id = record.ID();
    open.row = r;
    open.file = record.File().Text();
    open.lower = lower.Value();
    open.upper = upper.Value();
    open.lowerReference = lower.reference.Text();
    open.upperReference = upper.reference.Text();
    // The difference is taken in long long so that two int bounds cannot overflow it. The gap is a
    // fraction, not a percentage: LB 50 and UB 60 give 0.2.
    open.gap = static_cast<double>(static_cast<long long>(open.upper) - open.lower) / open.lower;
    gaps.push_back(open.gap);
    c.open.push_back(std::move(open));
  }
  // Rows that agree in both gap and ID keep their file order, since the sort is stable.
  std::stable_sort(c.open.begin(), c.open.end(), [](const TOpenInstance& a, const TOpenInstance& b) {
    return a.gap != b.gap ? a.gap > b.gap : a.id < b.id;
  });
  c.gaps = GapHistogram(gaps);

  const std::vector<TRecordSet> sets = ReadRecordSets(dataset);
  c.recordSets = static_cast<int>(sets.size());
  // counts stays as it was when the summary has no entry for number, so a record set that holds
  // nothing keeps its three zeros.
  auto holds = [&c](int number, int counts[3]) {
    for (const TReferenceCount& r : c.summary.references)
      if (r.reference == number)
        for (int k = 0; k < 3; k++) counts[k] = r.counts[k];
  };
  for (const TRecordSet& set : sets) {
    TReportReference reference;
    reference.number = set.number;
    reference.authors = set.FieldOr(kRecordAuthorKey, "");
    reference.reference = set.FieldOr(kRecordReferenceKey, "");
    reference.date = set.FieldOr(kRecordDateKey, "");
    if (RecordSetWithdrawn(set)) reference.withdrawn = set.FieldOr(kRecordWithdrawnKey, "");
    holds(set.number, reference.holds);
    c.references.push_back(std::move(reference));
  }
  std::vector<int> order = ReferencesInDateOrder(sets);
  for (const TReferenceCount& r : c.summary.references) {
    if (std::find(order.begin(), order.end(), r.reference) != order.end()) continue;
    // Bounds credited to a number without a record set (an audit finding):
    // shown, so that every bound of the dataset is accounted for.
    TReportReference reference;
    reference.number = r.reference;
    reference.hasRecordSet = false;
    holds(r.reference, reference.holds);
    c.references.push_back(std::move(reference));
    // Added to order so that the replay covers this number too, after those already in it. The
    // search above then finds it as well, so a number is never given a second row here.
    order.push_back(r.reference);
  }
  c.progress = ReplayBounds(history, order);
  c.progressExact = history.Exact();
  return c;
}
