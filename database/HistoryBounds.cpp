// The report's bounds read from the dataset's bound history.
#include "HistoryBounds.h"

#include "RecordSets.h"

namespace {
std::set<int> WithdrawnReferences(const TCSVTable& dataset) {
  std::set<int> withdrawn;
  for (const TRecordSet& set : ReadRecordSets(dataset))
    if (RecordSetWithdrawn(set)) withdrawn.insert(set.number);
  return withdrawn;
}
}  // namespace

THistoryBounds::THistoryBounds(const TCSVTable& dataset, const TResultHistory& history) {
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    const TBoundFields lower = record.Bound(kLowerBound), upper = record.Bound(kUpperBound);
    const int cpm = record.CriticalPath().NotComputed() ? 0 : record.CriticalPath().Integer();
    const int sum = record.SumPT().NotComputed() ? 0 : record.SumPT().Integer();
    // A bound that is not both known and computed falls back to the critical path (lower) or the
    // duration sum (upper). With no usable lower bound and a critical path of 40, the entry is 40;
    // were that not computed either, the 0 would be dropped below.
    const int lowerValue = lower.Known() && lower.Computed() ? lower.Value() : cpm;
    const int upperValue = upper.Known() && upper.Computed() ? upper.Value() : sum;
    if (lowerValue > 0) computed.push_back({record.ID(), kLowerBound, lowerValue});
    if (upperValue > 0) computed.push_back({record.ID(), kUpperBound, upperValue});
  }
  const std::set<int> withdrawn = WithdrawnReferences(dataset);
  for (const THistoryBlock& block : history.blocks) {
    // A withdrawn reference gets no entry in byReference, so BoundsOf answers an empty list for
    // it.
    if (withdrawn.count(block.reference) > 0) continue;
    std::vector<TRecordedBound>& bounds = byReference[block.reference];
    for (const THistoryRow& row : block.rows) {
      if (row.check == kCheckUnverified) continue;
      // The optimum is tested first and each row adds at most one entry: a row that gives an
      // optimum and also a lower bound is recorded as the optimum alone.
      if (row.Gives(kOptimum))
        bounds.push_back({row.instance, kOptimum, row.value});
      else if (row.Gives(kLowerBound))
        bounds.push_back({row.instance, kLowerBound, row.value});
      else if (row.Gives(kUpperBound))
        bounds.push_back({row.instance, kUpperBound, row.value});
    }
  }
}

// Returns a copy, which the caller may change freely; find, unlike operator[], adds no entry for
// an unknown reference.
std::vector<TRecordedBound> THistoryBounds::BoundsOf(int reference) const {
  const auto found = byReference.find(reference);
  return found == byReference.end() ? std::vector<TRecordedBound>() : found->second;
}

// Withdrawn record sets need no block in the history, and a dataset without record sets counts as
// covered.
bool HistoryCoversRecordSets(const TCSVTable& dataset, const TResultHistory& history) {
  for (const TRecordSet& set : ReadRecordSets(dataset))
    if (!RecordSetWithdrawn(set) && history.Block(set.number) == nullptr) return false;
  return true;
}
