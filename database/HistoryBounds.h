// The report's bounds over the references as the dataset's bound history
// kept them (HistoryFile.h): every bound each reference gave when it was
// uploaded, including those a later reference improved on, so that each
// point of the plot is the dataset as it stood after that reference.
//
// The computed bounds come first: the dataset's "CPM" / "Capacity LB" and
// "Sum PT" where it holds them, else the critical path and the sum of the
// processing times of the row.  A withdrawn reference gives nothing, and
// an upper bound whose schedule was never verified is left out (it may be
// wrong; a withdrawal verifies it before it counts).
#ifndef ORVANEL_HISTORYBOUNDS_H
#define ORVANEL_HISTORYBOUNDS_H

#include <map>
#include <set>
#include <vector>

#include "BoundHistory.h"
#include "HistoryFile.h"

class THistoryBounds : public TBoundHistorySource {
 public:
  THistoryBounds(const TCSVTable& dataset, const TResultHistory& history);
  bool Exact() const override { return true; }
  std::vector<TRecordedBound> Computed() const override { return computed; }
  std::vector<TRecordedBound> BoundsOf(int reference) const override;

 private:
  std::vector<TRecordedBound> computed;
  std::map<int, std::vector<TRecordedBound>> byReference;
};

// Whether history holds a block for every record set of dataset that is
// not withdrawn: only then does it tell every bound each reference gave.
bool HistoryCoversRecordSets(const TCSVTable& dataset, const TResultHistory& history);

#endif
