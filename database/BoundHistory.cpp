// The bounds of a dataset over its references.
#include "BoundHistory.h"

#include <algorithm>
#include <cctype>

// Turns the bounds of a dataset into a progress curve over its references. TCurrentBounds sorts
// the known bounds by the reference credited with them, and ReplayBounds asks a source for one
// reference after another, merges the answers into a single running best per instance and takes a
// point after each step. The order it walks normally comes from ReferencesInDateOrder, which needs
// the dates that RecordSetDate reads from the free text of the record sets. The replay itself
// sorts nothing: it takes the references as they are given.
TBoundHistorySource::~TBoundHistorySource() = default;

TCurrentBounds::TCurrentBounds(const TCSVTable& dataset) {
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
      const TBoundFields bound = record.Bound(kind);
      if (!bound.Known()) continue;
      const TRecordedBound recorded{record.ID(), kind, bound.Value()};
      // A positive reference number goes first; a bound with neither such a number nor a computed
      // origin is left out of both lists, so the replay does not see it.
      if (bound.ReferenceNumber() > 0)
        byReference[bound.ReferenceNumber()].push_back(recorded);
      else if (bound.Computed())
        computed.push_back(recorded);
    }
  }
}

std::vector<TRecordedBound> TCurrentBounds::BoundsOf(int reference) const {
  const auto found = byReference.find(reference);
  return found == byReference.end() ? std::vector<TRecordedBound>() : found->second;
}

namespace {
struct TBest {
  int lower = 0, upper = 0;  // 0: none yet
};

void Apply(std::map<int, TBest>& best, const std::vector<TRecordedBound>& bounds) {
  for (const TRecordedBound& b : bounds) {
    if (b.value <= 0) continue;
    TBest& instance = best[b.instance];
    // An optimum passes both tests and so moves both sides. The upper side needs the extra test
    // for 0, since 0 means no bound yet and would otherwise beat every value.
    if (b.kind != kUpperBound && b.value > instance.lower) instance.lower = b.value;
    if (b.kind != kLowerBound && (instance.upper == 0 || b.value < instance.upper)) instance.upper = b.value;
  }
}

TProgressPoint Point(int reference, const std::map<int, TBest>& best) {
  TProgressPoint point;
  point.reference = reference;
  for (const auto& entry : best) {
    const TBest& b = entry.second;
    // An instance with one side missing counts neither as closed nor as open, and one whose lower
    // bound exceeds its upper bound is not counted either. With bounds 40 and 43 it adds 1 to open
    // and 3 to openUnits.
    if (b.lower <= 0 || b.upper <= 0) continue;
    if (b.lower == b.upper) point.closed++;
    if (b.lower < b.upper) {
      point.open++;
      point.openUnits += static_cast<long long>(b.upper) - b.lower;
    }
  }
  return point;
}
}  // namespace

std::vector<TProgressPoint> ReplayBounds(const TBoundHistorySource& source, const std::vector<int>& order) {
  std::map<int, TBest> best;
  std::vector<TProgressPoint> points;
  const std::vector<TRecordedBound> computed = source.Computed();
  if (!computed.empty()) {
    Apply(best, computed);
    points.push_back(Point(0, best));
  }
  for (int reference : order) {
    Apply(best, source.BoundsOf(reference));
    points.push_back(Point(reference, best));
  }
  return points;
}

TRecordDate ReadRecordDate(const std::string& text) {
  TRecordDate date;
  for (std::size_t i = 0; i < text.size(); i++) {
    // Only the first digit of a run goes on, so a year inside a longer number is not taken:
    // "120051" is one run of six digits and is passed over whole.
    if (!std::isdigit(static_cast<unsigned char>(text[i])) ||
        (i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]))))
      continue;
    std::size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) end++;
    if (end - i != 4) continue;
    const int year = std::stoi(text.substr(i, 4));
    if (year < 1900 || year > 2199) continue;
    date.known = true;
    date.year = year;
    // "-MM" and "-MM-DD" after it.
    auto two = [&text](std::size_t at, int low, int high) {
      if (at + 2 > text.size() || text[at - 1] != '-' || !std::isdigit(static_cast<unsigned char>(text[at])) ||
          !std::isdigit(static_cast<unsigned char>(text[at + 1])) ||
          (at + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 2]))))
        return 0;
      const int value = std::stoi(text.substr(at, 2));
      return value >= low && value <= high ? value : 0;
    };
    // For "2005-03-17" end is 4: the month is read at 5 and the day at 8, each after a hyphen. A
    // part that is missing or out of range stays 0, and without a month no day is tried.
    date.month = two(end + 1, 1, 12);
    if (date.month > 0) date.day = two(end + 4, 1, 31);
    return date;
  }
  return date;
}

TRecordDate RecordSetDate(const TRecordSet& set) {
  for (const char* key : {kRecordDateKey, kRecordSubmissionKey}) {
    const std::string* text = set.Field(key);
    if (text == nullptr) continue;
    const TRecordDate date = ReadRecordDate(*text);
    if (date.known) return date;
  }
  return TRecordDate();
}

std::vector<int> ReferencesInDateOrder(const std::vector<TRecordSet>& sets) {
  struct TDated {
    int number;
    TRecordDate date;
  };
  std::vector<TDated> dated;
  for (const TRecordSet& set : sets) {
    bool seen = false;
    for (const TDated& d : dated) seen = seen || d.number == set.number;
    if (!seen) dated.push_back({set.number, RecordSetDate(set)});
  }
  // Number order must come first: the carried date is that of the set numbered before, and the
  // stable sort below keeps this order among equal dates.
  std::sort(dated.begin(), dated.end(), [](const TDated& a, const TDated& b) { return a.number < b.number; });
  TRecordDate carried;  // before any date: first
  for (TDated& d : dated) {
    if (d.date.known)
      carried = d.date;
    else
      d.date = carried;
  }
  std::stable_sort(dated.begin(), dated.end(), [](const TDated& a, const TDated& b) { return a.date < b.date; });
  std::vector<int> order;
  for (const TDated& d : dated) order.push_back(d.number);
  return order;
}
