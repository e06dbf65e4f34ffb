// The instance model: construction, elementary operations, modes and the
// removal of activities, modes and resources.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
// Removes position i of v (nothing when it has no such position).
void RemoveAt(TVector<int>& v, int i) {
  if (i < 0 || i >= v.count) return;
  for (int k = i + 1; k < v.count; k++) v.items[k - 1] = v.items[k];
  v.count--;
}

// Removes positions first .. first+n-1 of v, as far as they exist.
void RemoveRange(TVector<int>& v, int first, int n) {
  if (first < 0 || n <= 0 || first >= v.count) return;
  // The block is cut to what is left: with 6 entries, first = 4 and n = 5, only positions 4 and 5
  // go.
  if (first + n > v.count) n = v.count - first;
  for (int k = first + n; k < v.count; k++) v.items[k - n] = v.items[k];
  v.count -= n;
}

// Removes every x from v, keeping the order of the rest: the same as
// TVector::Remove, but searching and moving whole blocks, which is what the
// long rows of the dummies need.
void RemoveEvery(TVector<int>& v, int x) {
  int* begin = v.items;
  int* end = begin + v.count;
  int* p = std::find(begin, end, x);
  while (p != end) {
    // The blocks overlap, so this must be memmove. p stays where it is, because the entry after
    // the removed one has just moved there and may be x as well: 3 7 7 5 without 7 becomes 3 7 5,
    // then 3 5.
    std::memmove(p, p + 1, static_cast<std::size_t>(end - p - 1) * sizeof(int));
    --end;
    p = std::find(p, end, x);
  }
  v.count = static_cast<int>(end - begin);
}

// Deletes row i of a set list; later rows move down by one.
void RemoveRow(TSetOfSets<int>& sets, int i) {
  TVector<TVector<int>*>& rows = sets.sets;
  if (i < 0 || i >= rows.count) return;
  delete rows.items[i];
  for (int k = i + 1; k < rows.count; k++) rows.items[k - 1] = rows.items[k];
  // The last row now also stands one place lower. Clearing its old slot keeps two slots from
  // naming the same row.
  rows.items[rows.count - 1] = nullptr;
  rows.count--;
}
}  // namespace

// The names and the seven network indicators must be in place before Reset, which registers the
// former and zeroes the latter.
CRCPSP::CRCPSP() {
  for (int k = 0; k < 13; k++) {
    std::snprintf(usageNames[k], sizeof usageNames[k], "uLB%d", k);
    std::snprintf(usageDescriptions[k], sizeof usageDescriptions[k], "uLB%d - number of times this LB was usefull", k);
  }
  networkIndicators.SetCount(7);
  Reset();
}

CRCPSP::~CRCPSP() {
  delete bestSchedule;
  bestSchedule = nullptr;
  ClearConstraintNames();
  for (int k = 0; k < spareRows.count; k++) delete spareRows.items[k];
}

// Empties a set list and passes its rows to spareRows, from which ProvideRows serves the next
// list. This saves an allocation per row when instances are loaded or sets are rebuilt again and
// again.
void CRCPSP::ReleaseRows(TSetOfSets<int>& sets) {
  // Rows grown large (or more rows than any instance in reach needs) are
  // given back rather than kept.
  const int kMaxSpareRows = 4 * (kMaxActivities + 2);
  const int kMaxSpareCapacity = 4096;
  for (int i = 0; i < sets.sets.count; i++) {
    TVector<int>* row = sets.sets.items[i];
    if (row == nullptr) continue;
    // The slot is cleared before the row goes to the pool or is deleted, so the Resize below finds
    // no row that the list no longer owns.
    sets.sets.items[i] = nullptr;
    if (spareRows.count < kMaxSpareRows && row->capacity <= kMaxSpareCapacity) {
      row->count = 0;
      spareRows.Add(row);
    } else {
      delete row;
    }
  }
  sets.Resize(0, 0);
}

// Gives sets exactly n empty rows, none of them null. Its own old rows are released first, so they
// can be handed straight back; a pooled row is empty because ReleaseRows set its count to 0.
void CRCPSP::ProvideRows(TSetOfSets<int>& sets, int n) {
  ReleaseRows(sets);
  sets.Resize(n, 0);
  for (int i = 0; i < n; i++) sets.sets.items[i] = spareRows.count > 0 ? spareRows.items[--spareRows.count] : new TVector<int>;
}

// Starts a new network of activities 1..n between the dummies 0 (source) and n + 1 (sink), with
// all durations 0 and no arcs but source to activity and activity to sink. For n = 3 there are
// rows 0 to 4, and both successors[0] and predecessors[4] hold 1 2 3. The mode rows are not
// resized here, so SetMultiMode has to come afterwards.
void CRCPSP::SetActivities(int n) {
  if (n <= 0) {
    durations.SetCount(0);
    ReleaseRows(predecessors);
    ReleaseRows(successors);
    ReleaseRows(requests);
    ReleaseRows(minimalWork);
    return;
  }
  int last = n + 1;
  durations.SetCount(n + 2);
  for (int i = 0; i < n + 2; i++) durations.items[i] = 0;
  ProvideRows(predecessors, n + 2);
  ProvideRows(successors, n + 2);
  TVector<int>& first = successors[0];
  TVector<int>& end = predecessors[last];
  first.SetCount(n);
  end.SetCount(n);
  for (int i = 1; i <= n; i++) {
    first.items[i - 1] = i;
    predecessors[i].Add(0);
    end.items[i - 1] = i;
    successors[i].Add(last);
  }
  ProvideRows(requests, n + 2);
  ProvideRows(minimalWork, n + 2);
}

// Resources that stay keep their values and new ones start at 0. The request rows are left alone,
// since SetRequest lengthens them when needed.
void CRCPSP::SetResources(int r) {
  if (r < 0) return;
  int old = availabilities.count;
  availabilities.SetCount(r);
  for (int k = old; k < r; k++) availabilities.items[k] = 0;
  old = maximalRequests.count;
  maximalRequests.SetCount(r);
  for (int k = old; k < r; k++) maximalRequests.items[k] = 0;
  if (renewableResources > r) renewableResources = r;
}

// Works in multi-mode only, and after SetMultiMode, which would set the count back to all
// resources.
void CRCPSP::SetRenewableResources(int k) {
  if (multiMode && k >= 0 && k <= Resources()) renewableResources = k;
}

void CRCPSP::SetDuration(int i, int d) {
  if (i >= 1 && i <= Activities()) durations.items[i] = d;
}

// Adds the arc a -> b and keeps the rule that an activity is tied to a dummy only while it has no
// other link on that side. With n = 5, the arc 2 -> 4 takes 0 out of the predecessors of 4 and 6
// out of the successors of 2, with their mirror entries. Arcs that touch a dummy or do not ascend
// are ignored, which RemoveActivity relies on.
void CRCPSP::AddPrecedence(int a, int b) {
  int n = Activities();
  if (a < 1 || b > n || a >= b) return;
  int sink = n + 1;
  successors[a].Add(b);
  predecessors[b].Add(a);
  // The links to the dummies mirror each other (0 is a predecessor of b
  // exactly when the source lists b), so the long rows of the dummies are
  // only searched when there is something to take out of them.
  TVector<int>& before = predecessors[b];
  int had = before.count;
  bool fromSource = before.Remove(0) != had;
  TVector<int>& after = successors[a];
  had = after.count;
  bool toSink = after.Remove(sink) != had;
  if (fromSource) RemoveEvery(successors[0], b);
  if (toSink) RemoveEvery(predecessors[sink], a);
}

// The quick way to add many arcs: the dummy links are left as they are and are wrong until
// LinkDummies has run, once, after the last arc.
void CRCPSP::AppendArc(int a, int b) {
  if (a < 1 || b > Activities() || a >= b) return;
  successors[a].Add(b);
  predecessors[b].Add(a);
}

// Rebuilds the dummy links from the real arcs, so running it again changes nothing. After
// SetActivities(3) and AppendArc(1, 2), activity 2 loses 0 and activity 1 loses 4; successors[0]
// becomes 1 3 and predecessors[4] becomes 2 3.
void CRCPSP::LinkDummies() {
  const int n = Activities(), sink = n + 1;
  if (n < 1) return;
  TVector<int>& first = successors[0];
  TVector<int>& end = predecessors[sink];
  first.SetCount(0);
  end.SetCount(0);
  for (int a = 1; a <= n; a++) {
    TVector<int>& before = predecessors[a];
    if (!(before.count == 1 && before.items[0] == 0)) RemoveEvery(before, 0);
    if (before.count == 0) before.Add(0);
    if (before.count == 1 && before.items[0] == 0) first.Add(a);
    TVector<int>& after = successors[a];
    if (!(after.count == 1 && after.items[0] == sink)) RemoveEvery(after, sink);
    if (after.count == 0) after.Add(sink);
    if (after.count == 1 && after.items[0] == sink) end.Add(a);
  }
}

int CRCPSP::PredecessorCount(int a) const { return a >= 0 && a <= Activities() + 1 ? predecessors.RowCount(a) : 0; }

// k counts from 1. The 0 returned for a bad position is also the number of the source, so callers
// should go by PredecessorCount.
int CRCPSP::Predecessor(int a, int k) const {
  if (a < 0 || a > Activities() + 1) return 0;
  const TVector<int>* row = predecessors.Row(a);
  return row != nullptr && k >= 1 && k <= row->count ? row->items[k - 1] : 0;
}

int CRCPSP::SuccessorCount(int a) const { return a >= 0 && a <= Activities() + 1 ? successors.RowCount(a) : 0; }

int CRCPSP::Successor(int a, int k) const {
  if (a < 0 || a > Activities() + 1) return 0;
  const TVector<int>* row = successors.Row(a);
  return row != nullptr && k >= 1 && k <= row->count ? row->items[k - 1] : 0;
}

void CRCPSP::SetAvailability(int r, int v) {
  if (r >= 1 && r <= Resources()) availabilities.items[r - 1] = v;
}

// Request rows start empty and grow on demand, with zeros in the gap: a first request v for
// resource 3 gives 0 0 v.
void CRCPSP::SetRequest(int a, int r, int v) {
  if (a < 1 || a > Activities() || r < 1 || r > Resources()) return;
  TVector<int>& row = requests[a];
  int old = row.count;
  if (old < r) {
    row.SetCount(r);
    for (int k = old; k < r; k++) row.items[k] = 0;
  }
  row.items[r - 1] = v;
}

// Switching on drops all earlier modes, selects mode 1 everywhere and makes every resource
// renewable. The sizes come from the current activities and resources, so both must be set before.
// Switching off leaves the mode data in place.
void CRCPSP::SetMultiMode(int flag) {
  multiMode = flag;
  if (!flag) return;
  int rows = Activities() > 0 ? Activities() + 2 : 0;
  renewableResources = Resources();
  ProvideRows(modeDurations, rows);
  ProvideRows(modeRequests, rows);
  selectedModes.SetCount(rows);
  for (int i = 0; i < rows; i++) selectedModes.items[i] = 1;
}

// Sets all durations and requests of the activity's modes to 0, whatever they were. The requests
// lie in one row, resource by resource with m cells each, so the count must be fixed before
// SetModeRequest is used. The selected mode is not touched.
void CRCPSP::SetModeCount(int a, int m) {
  if (!multiMode || a < 1 || a > Activities() || m > kMaxModes) return;
  if (m < 0) m = 0;
  TVector<int>& row = modeDurations[a];
  row.SetCount(m);
  for (int k = 0; k < m; k++) row.items[k] = 0;
  long long cells = static_cast<long long>(m) * Resources();
  TVector<int>& cellsRow = modeRequests[a];
  cellsRow.SetCount(static_cast<int>(cells));
  for (int k = 0; k < cells; k++) cellsRow.items[k] = 0;
}

// In single mode the activity's own duration stands for mode 1, so callers need not tell the two
// cases apart.
int CRCPSP::ModeDuration(int a, int m) const {
  if (!multiMode) return m == 1 ? Duration(a) : 0;
  if (m < 1 || m > ModeCount(a)) return 0;
  return modeDurations.Row(a)->items[m - 1];
}

void CRCPSP::SetModeDuration(int a, int m, int d) {
  if (!multiMode) {
    if (m == 1) SetDuration(a, d);
    return;
  }
  if (a < 1 || a > Activities() || m < 1 || m > ModeCount(a)) return;
  modeDurations[a].items[m - 1] = d;
}

void CRCPSP::SetModeRequest(int a, int r, int m, int v) {
  if (!multiMode) {
    if (m == 1) SetRequest(a, r, v);
    return;
  }
  if (a < 1 || a > Activities()) return;
  int modes = ModeCount(a);
  if (r < 1 || r > Resources() || m < 1 || m > modes) return;
  TVector<int>& row = modeRequests[a];
  // With 3 modes, resource 2 in mode 3 is cell (2 - 1) * 3 + 2 = 5.
  int at = (r - 1) * modes + (m - 1);
  if (at < row.count) row.items[at] = v;
}

// Copies the mode's values into the plain duration and requests. A later SetModeDuration or
// SetModeRequest does not reach these copies until the mode is selected again.
void CRCPSP::SelectMode(int a, int m) {
  if (!multiMode || a < 1 || a > Activities() || m < 1 || m > ModeCount(a)) return;
  selectedModes[a] = m;
  SetDuration(a, ModeDuration(a, m));
  for (int r = 1; r <= Resources(); r++) SetRequest(a, r, ModeRequest(a, r, m));
}

// On a tie the later mode wins: durations 5 3 3 select mode 3. An activity without modes keeps its
// values.
void CRCPSP::SelectShortestModes() {
  if (!multiMode) return;
  for (int a = 1; a <= Activities(); a++) {
    int modes = ModeCount(a), best = 0;
    for (int m = 1; m <= modes; m++)
      if (best == 0 || ModeDuration(a, m) <= ModeDuration(a, best)) best = m;
    if (best > 0) SelectMode(a, best);
  }
}

void CRCPSP::SelectLongestModes() {
  if (!multiMode) return;
  for (int a = 1; a <= Activities(); a++) {
    int modes = ModeCount(a), best = 0;
    for (int m = 1; m <= modes; m++)
      if (best == 0 || ModeDuration(a, m) >= ModeDuration(a, best)) best = m;
    if (best > 0) SelectMode(a, best);
  }
}

// The current request is the starting value, so an activity without modes still has an answer.
int CRCPSP::MaxRequest(int a, int r) const {
  int best = Request(a, r);
  for (int m = 1, modes = ModeCount(a); m <= modes; m++) {
    int v = ModeRequest(a, r, m);
    if (v > best) best = v;
  }
  return best;
}

int CRCPSP::MinRequest(int a, int r) const {
  int best = Request(a, r);
  for (int m = 1, modes = ModeCount(a); m <= modes; m++) {
    int v = ModeRequest(a, r, m);
    if (v < best) best = v;
  }
  return best;
}

// The sum is taken in 64 bits, as a late start plus a duration may exceed an int.
int CRCPSP::LastFinish(int i) const { return SaturateInt(static_cast<long long>(latestStarts.Get(i)) + Duration(i)); }

// Joins every predecessor to every successor before cutting i out, so activities ordered only
// through i stay ordered. In the chain 1 -> 2 -> 3, removing 2 adds 1 -> 3, and activity 3 is then
// renumbered 2.
void CRCPSP::RemoveActivity(int i) {
  int n = Activities();
  if (i < 1 || i > n) return;
  int sink = n + 1;
  // Copies: AddPrecedence changes the rows walked here.
  TVector<int> before = predecessors[i];
  TVector<int> after = successors[i];
  for (int p = 0; p < before.count; p++)
    for (int s = 0; s < after.count; s++) AddPrecedence(before.items[p], after.items[s]);
  // These rows may be those of the dummies too, when i was tied to the source or the sink.
  for (int p = 0; p < before.count; p++) successors[before.items[p]].Remove(i);
  for (int s = 0; s < after.count; s++) predecessors[after.items[s]].Remove(i);
  // A neighbour that lost its last link on one side is linked to the dummy
  // of that side again, so the network keeps its source-to-sink rule.
  for (int p = 0; p < before.count; p++) {
    int q = before.items[p];
    if (q >= 1 && q <= n && successors[q].count == 0) {
      successors[q].Add(sink);
      predecessors[sink].Add(q);
    }
  }
  for (int s = 0; s < after.count; s++) {
    int q = after.items[s];
    if (q >= 1 && q <= n && predecessors[q].count == 0) {
      predecessors[q].Add(0);
      successors[0].Add(q);
    }
  }
  // Every number above i drops by one, the sink's included. The rows themselves still stand at
  // their old places here and move down below.
  for (int a = 0; a <= sink; a++) {
    if (a == i) continue;
    for (TSetOfSets<int>* rows : {&predecessors, &successors}) {
      TVector<int>* row = rows->sets.Get(a);
      if (row == nullptr) continue;
      for (int k = 0; k < row->count; k++)
        if (row->items[k] > i) row->items[k]--;
    }
  }
  RemoveRow(predecessors, i);
  RemoveRow(successors, i);
  RemoveRow(requests, i);
  RemoveRow(minimalWork, i);
  RemoveAt(durations, i);
  // Start times that have not been computed have no position i, and RemoveAt then does nothing.
  RemoveAt(earliestStarts, i);
  RemoveAt(latestStarts, i);
  RemoveAt(cpmEarliestStarts, i);
  RemoveAt(cpmLatestStarts, i);
  if (multiMode) {
    RemoveAt(selectedModes, i);
    RemoveRow(modeDurations, i);
    RemoveRow(modeRequests, i);
  }
}

void CRCPSP::RemoveMode(int a, int m) {
  int modes = ModeCount(a);
  if (!multiMode || a < 1 || a > Activities() || m < 1 || m > modes) return;
  TVector<int>& cells = modeRequests[a];
  // Runs from the last resource to the first, so a removal does not shift the cells still to be
  // taken out: with 3 modes and 2 resources, mode 2 goes as cell 4, then cell 1.
  for (int r = Resources(); r >= 1; r--) RemoveAt(cells, (r - 1) * modes + (m - 1));
  RemoveAt(modeDurations[a], m - 1);
  // The selected mode keeps pointing at the same mode; when that mode is
  // the one removed, mode 1 is selected with its values.
  int& selected = selectedModes[a];
  if (selected > m) {
    selected--;
  } else if (selected == m) {
    selected = 1;
    // modes is the count before the removal. When the last mode goes, there is nothing to copy,
    // and the duration and requests stay as they were.
    if (modes > 1) SelectMode(a, 1);
  }
}

void CRCPSP::RemoveResource(int r) {
  int R = Resources();
  if (r < 1 || r > R) return;
  bool renewable = r <= RenewableResources();
  RemoveAt(maximalRequests, r - 1);
  RemoveAt(availabilities, r - 1);
  for (int a = 0; a < requests.Count(); a++) {
    TVector<int>* row = requests.sets.items[a];
    if (row != nullptr) RemoveAt(*row, r - 1);
  }
  // The minimal work rows have columns for the renewable resources only, which are the lowest
  // numbers.
  if (renewable)
    for (int a = 0; a < minimalWork.Count(); a++) {
      TVector<int>* row = minimalWork.sets.items[a];
      if (row != nullptr) RemoveAt(*row, r - 1);
    }
  if (multiMode) {
    for (int a = 0; a < modeRequests.Count(); a++) {
      TVector<int>* row = modeRequests.sets.items[a];
      int modes = modeDurations.RowCount(a);
      // A resource's requests are one block as wide as the mode count: with 3 modes, resource 2
      // takes cells 3 to 5.
      if (row != nullptr && modes > 0) RemoveRange(*row, (r - 1) * modes, modes);
    }
    if (r <= renewableResources) renewableResources--;
  }
}

void CRCPSP::ClearConstraintNames() {
  for (int k = 0; k < constraintNames.count; k++) delete[] constraintNames.items[k];
  constraintNames.SetCount(0);
}

// Stores its own terminated copy, so text needs no terminator and may be freed afterwards. The
// copy belongs to constraintNames until ClearConstraintNames deletes it.
void CRCPSP::AddConstraintName(const char* text, int length) {
  if (length < 0) length = 0;
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  constraintNames.Add(copy);
}
