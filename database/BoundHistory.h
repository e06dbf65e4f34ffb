// The bounds of a dataset over its references, for the report's plot of
// closed instances and open time units in the order the references came.
//
// A source tells which bounds each reference gave.  There are two kinds:
//  - exact: every bound a reference gave when it was uploaded, as a
//    history kept beside the dataset records them;
//  - from the dataset as it stands (TCurrentBounds): only the bounds each
//    reference still holds.  A bound that a later reference improved on is
//    not in the dataset any more, so before that later reference the
//    instance counts as if the bound were not known: the figures of the
//    earlier references are what they contributed that still stands, not
//    what the benchmark looked like then.  The page says which kind it
//    shows (Exact).
// A reference's bounds are replayed on top of the bounds the tool
// computed ("CPM", "Capacity LB", "Sum PT"), which come first.
//
// The order of the references is their date order (ReferencesInDateOrder)
// or any order the caller gives; the last point is the dataset as it
// stands whenever the source holds its bounds (the current one always
// does).
#ifndef ORVANEL_BOUNDHISTORY_H
#define ORVANEL_BOUNDHISTORY_H

#include <map>
#include <string>
#include <vector>

#include "CSVTable.h"
#include "DatasetFile.h"
#include "RecordSets.h"

// One bound as a reference gave it: the instance's ID, the kind (an
// optimum is a lower and an upper bound at once) and the value.
struct TRecordedBound {
  int instance = 0;
  TBoundKind kind = kLowerBound;
  int value = 0;
};

class TBoundHistorySource {
 public:
  virtual ~TBoundHistorySource();
  // True when the source holds every bound each reference gave; false
  // when only those each reference holds now.
  virtual bool Exact() const = 0;
  // The bounds the tool computed, before any reference.
  virtual std::vector<TRecordedBound> Computed() const = 0;
  // The bounds of reference number (none for a withdrawn reference or one
  // the source does not know).
  virtual std::vector<TRecordedBound> BoundsOf(int reference) const = 0;
};

// The bounds each reference holds in the dataset now.
class TCurrentBounds : public TBoundHistorySource {
 public:
  explicit TCurrentBounds(const TCSVTable& dataset);
  bool Exact() const override { return false; }
  std::vector<TRecordedBound> Computed() const override { return computed; }
  std::vector<TRecordedBound> BoundsOf(int reference) const override;

 private:
  std::vector<TRecordedBound> computed;
  std::map<int, std::vector<TRecordedBound>> byReference;
};

// The state after one step of the replay.
struct TProgressPoint {
  int reference = 0;        // 0: the computed bounds
  int closed = 0;           // instances with LB = UB
  int open = 0;             // instances with LB < UB
  long long openUnits = 0;  // the sum of UB - LB over the open instances
};

// Replays the computed bounds (one point, when there are any), then the
// references of order one by one (one point each): every instance keeps
// the largest lower bound and the smallest upper bound given so far.
std::vector<TProgressPoint> ReplayBounds(const TBoundHistorySource& source, const std::vector<int>& order);

// A record set's date as far as it can be read: the first year (1900 to
// 2199, four digits standing alone) of "# Date" (else "# Submission
// date"), with month and day when an ISO date "YYYY-MM-DD" or "YYYY-MM"
// gives them.
struct TRecordDate {
  bool known = false;
  int year = 0, month = 0, day = 0;
  bool operator<(const TRecordDate& other) const {
    if (year != other.year) return year < other.year;
    if (month != other.month) return month < other.month;
    return day < other.day;
  }
};
TRecordDate ReadRecordDate(const std::string& text);
TRecordDate RecordSetDate(const TRecordSet& set);

// The record sets' numbers in date order: a set without a readable date
// takes the date of the set numbered before it (references are numbered
// in the order they were uploaded); equal dates keep number order.
std::vector<int> ReferencesInDateOrder(const std::vector<TRecordSet>& sets);

#endif
