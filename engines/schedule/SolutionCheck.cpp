// The check of one submitted schedule: the row read once, the verification
// and the collection of every violation in one walk over the activities.
#include "schedule/SolutionCheck.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
// printf into a new text; format is always a literal.
__attribute__((format(printf, 1, 2))) std::string Text(const char* format, ...) {
  // Short texts are formatted straight into this buffer. vsnprintf returns the full length without
  // the terminator, so 511 characters still fit, while 512 or more take the second pass below.
  char small[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) return std::string();
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
  // The extra byte holds the terminator. The argument list is started again below because the
  // first vsnprintf has consumed it.
  std::vector<char> big(static_cast<std::size_t>(length) + 1);
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  return std::string(big.data(), static_cast<std::size_t>(length));
}

// A field as a number: decimal, 0 when no number, saturated.
int Number(const std::string& text) {
  // strtol stops at the first character that is not a digit, so "12abc" gives 12 and an empty
  // field gives 0. A value such as 99999999999 ends as INT_MAX instead of wrapping to an unrelated
  // start or mode.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Activities are indexed from 0 inside the code but numbered from 1 in the messages: indices 1 and
// 4 are written as "2, 5".
std::string ActivityList(const std::vector<int>& activities) {
  std::string list;
  for (std::size_t i = 0; i < activities.size(); i++) {
    if (i > 0) list += ", ";
    list += Text("%d", activities[i] + 1);
  }
  return list;
}

const char* const kErrorRule = "\n=====================================";
// Mode and request lists break their line after this many entries.
const int kPerLine = 40;

// Judges one row in two independent ways: the verification stops at its first failure, while the
// collection of violations goes on to the end. Each has its own switch (verifying, collect) and
// its own copy of the activity order. The object holds references to the engine, row, options and
// result, so these must outlive it. Run appends to the order lists and is meant for one call per
// object.
class TChecker {
 public:
  TChecker(CRCPSP& engine, const std::vector<std::string>& fields, const TSolutionCheckOptions& options,
           TCheckSink* sink, TSolutionCheck& result)
      : engine(engine),
        instance(engine),
        fields(fields),
        count(static_cast<int>(fields.size())),
        options(options),
        sink(sink),
        result(result),
        check(result.schedule),
        n(engine.Activities()),
        id(options.instanceID) {}

  // The order of the steps matters. ReadRow has to see the instance before VerifyRow selects modes
  // or zeroes durations in it, and NonRenewable needs the modes that ReadRow accepted. The calls
  // also fix the order of the violation list: layout, modes or realization, non-renewable use,
  // time windows, precedences, renewable use, makespan.
  void Run() {
    Init();
    // Owns the schedule until Run returns; the member schedule only borrows it.
    std::unique_ptr<CSchedule> made;
    if (options.verify) {
      made.reset(new (std::nothrow) CSchedule(&engine, false));
      if (!made) {
        Show("Out of memory.");
        result.reason = "out of memory";
        // Only the verification is given up when no schedule can be made. result.failed stays
        // false, and the violations are still collected.
        verifying = false;
      }
      schedule = made.get();
    }
    ReadRow();
    // A failure in here clears verifying, so Walk then places nothing but still notes violations.
    if (verifying) VerifyRow();
    if (collect) NonRenewable();
    Walk();
    if (collect) {
      Renewable();
      // Both sides are the texts of the row, not numbers, so "57" and "057" count as different.
      if (check.value != check.lastField)
        Add(kViolationMakespan, Text("The Value %s is not the last start time of the row, %s (the start of the end "
                                     "activity).",
                                     check.value.c_str(), check.lastField.c_str()));
    }
    // Still true only if verification was asked for and no check failed, because each failure
    // clears it.
    if (verifying) {
      if (options.verbose) {
        // ListSchedule is given only the text to append to, so the schedule has to be recorded in
        // the engine first. Without verbose, a verified schedule is not recorded.
        engine.RecordBest(schedule);
        engine.ListSchedule(text);
      }
      result.placed = true;
      if (sink != nullptr) sink->Placed();
      // Without verbose nothing has been added to the text when every check held, so no message is
      // sent.
      if (text.size() > 1) Show(text);
    }
  }

 private:
  CRCPSP& engine;          // the verification's, which it changes
  const CRCPSP& instance;  // what the violations read (only what the verification leaves alone)
  const std::vector<std::string>& fields;
  const int count;
  const TSolutionCheckOptions& options;
  TCheckSink* sink;
  TSolutionCheck& result;
  TScheduleCheck& check;
  // Activities 1 to n are the real ones; 0 is the source and n + 1 the end. That is why the arrays
  // indexed by activity have n + 2 entries.
  const int n;
  const int id;

  // The verification goes on while verifying; the violations are
  // collected unless the row has no layout at all.
  bool verifying = false, collect = true;
  // Null when there is no verification; nothing may use it unless verifying is true.
  CSchedule* schedule = nullptr;
  std::string text;             // the message text of the verification
  std::vector<int> modesGiven;  // the modes of a multi-mode row as given
  // Entry i belongs to field first + i. With a satisfiability part only realized activities are in
  // it, so its length can be below n + 2.
  std::vector<int> order;       // the activity of each start field, as the violations read them
  std::vector<int> placeOrder;  // the same as the verification reads them (its realization)
  int first = 4;                // the first start field
  std::vector<int> latest;      // the latest starts the violations hold the starts to
  std::vector<long long> earliest;  // with a satisfiability part: the realized windows
  // Walk finds both kinds activity by activity; separate lists let the result show all the windows
  // before all the precedences.
  std::vector<TViolation> windowViolations, precedenceViolations;

  // An index outside the row gives an empty text, which Number turns into 0. A missing mode field
  // is therefore read as mode 0 and reported as out of range.
  std::string Field(int k) const { return k >= 0 && k < count ? fields[k] : ""; }

  void Show(const std::string& message) {
    if (sink != nullptr) sink->Message(message);
  }

  // The returned reference points into the vector and is valid only until the next violation is
  // added, so callers fill in the remaining fields at once.
  TViolation& Add(TViolationKind kind, const std::string& what, int activity = -1) {
    return Add(check.violations, kind, what, activity);
  }
  static TViolation& Add(std::vector<TViolation>& list, TViolationKind kind, const std::string& what, int activity) {
    TViolation v;
    v.kind = kind;
    v.activity = activity;
    v.text = what;
    list.push_back(v);
    return list.back();
  }

  // A failed check of the verification: the flag, the message (the given
  // one, or the text collected so far when inText), the reason; the
  // verification stops.
  void Fail(const std::string& message, bool inText, const std::string& why) {
    // Only state is changed here: the caller still has to return by itself where later steps
    // depend on the failed check. The collection of violations is not affected.
    result.failed = true;
    result.reason = why;
    if (inText) {
      text += message;
      Show(text);
    } else {
      Show(message);
    }
    verifying = false;
  }

  // Everything gets its full size and a neutral value here, so later steps can index 0 to n + 1
  // even when the row is too short. Activities with no start field keep kNoStart, and the checks
  // pass over them.
  void Init() {
    verifying = options.verify;
    check.activities = n;
    check.multiMode = instance.multiMode != 0;
    // A satisfiability part is recognised by having exactly one variable for each activity, source
    // and end included: 32 variables for n = 30. Variable v stands for activity v - 1 throughout.
    check.satisfiability = instance.satEngine.Variables() == static_cast<long long>(n) + 2;
    check.starts.assign(n + 2, kNoStart);
    check.given.assign(n + 2, false);
    check.modes.assign(n + 2, 1);
    check.durations.assign(n + 2, 0);
    check.realized.assign(n + 2, true);
    // With a satisfiability part, RealizedWindows later replaces this horizon and the latest
    // starts.
    check.horizon = instance.upperBound;
    check.value = Field(2);
    check.lastField = fields.empty() ? std::string() : fields.back();
    // The windows as loaded: a verified schedule moves the instance's.
    latest.assign(n + 2, 0);
    for (int a = 0; a <= n + 1; a++) latest[a] = instance.latestStarts.Get(a);
  }

  // --- reading the row ---------------------------------------------------

  // The layout, the modes, the realization and the starts of the row, with
  // the violations among them (on the instance as loaded: before the
  // verification assigns anything).
  void ReadRow() {
    if (n < 1) {
      Add(kViolationLayout, Text("The instance has no activities: there is no schedule to check."));
      // Without a usable layout there is nothing to compare, but the branches below still set the
      // first start field and what the verification reads.
      collect = false;
    } else if (check.multiMode && check.satisfiability) {
      Add(kViolationLayout, Text("The instance is multi-mode and has a satisfiability part, for which a results "
                                 "file has no solution layout."));
      collect = false;
    }
    if (check.multiMode) {
      // Fields 4 to n + 3 hold the modes and the starts follow. For n = 3 the modes are fields 4
      // to 6 and the starts fields 7 to 11, which makes 12 fields, or 2 * n + 6.
      first = n + 4;
      for (int a = 0; a <= n + 1; a++) order.push_back(a);
      modesGiven.assign(n + 2, 1);
      // Kept exactly as given, because check.modes replaces an invalid mode by 1 while the
      // verification must still see and reject it.
      for (int a = 1; a <= n; a++) modesGiven[a] = Number(Field(a + 3));
      if (!collect) return;
      // A wrong count is noted but does not stop the reading: the fields that exist are still
      // matched to activities and checked.
      if (count != 2 * n + 6)
        Add(kViolationLayout, Text("The row has %d mode and start fields; the instance needs %d modes and %d start "
                                   "times (%d fields).",
                                   count - 4, n, n + 2, 2 * n + 2));
      ReadModes();
    } else if (check.satisfiability) {
      // Field 4 is the realization string, so the starts begin one field later than in a plain
      // single-mode row.
      first = 5;
      if (!collect) return;
      Realize();
    } else {
      for (int a = 0; a <= n + 1; a++) order.push_back(a);
      if (!collect) return;
      if (count != n + 6)
        Add(kViolationLayout, Text("The row has %d start times; the instance needs %d, one for each activity.",
                                   count - 4, n + 2));
    }
    // Needs the modes and the realization settled first. The source, the end and activities not
    // carried out take no time.
    for (int a = 0; a <= n + 1; a++)
      check.durations[a] = a >= 1 && a <= n && check.realized[a] ? instance.ModeDuration(a, check.modes[a]) : 0;
    // Stops at whichever ends first. Surplus fields are ignored, and activities beyond the last
    // field stay without a start and with given false.
    for (int k = first, i = 0; k < count && i < static_cast<int>(order.size()); k++, i++) {
      check.starts[order[i]] = Number(fields[k]);
      check.given[order[i]] = true;
    }
    if (check.satisfiability) RealizedWindows();
  }

  void ReadModes() {
    for (int a = 1; a <= n; a++) {
      const int mode = modesGiven[a];
      const int modes = instance.ModeCount(a);
      if (mode < 1 || mode > modes) {
        TViolation& v = Add(kViolationMode,
                            Text("Activity %d has no mode %d (its modes are 1 to %d); it is drawn in mode 1.", a + 1,
                                 mode, modes),
                            a);
        v.amount = mode;
        v.limit = modes;
      } else {
        // An invalid mode leaves the default 1 in place, so durations and requests can still be
        // looked up for the later checks.
        check.modes[a] = mode;
      }
    }
  }

  // The realization string against the satisfiability part: the values its
  // load fixed, then every stored constraint under the whole realization.
  void Realize() {
    const std::string realization = Field(4);
    const int length = static_cast<int>(realization.size());
    if (length != n + 2)
      Add(kViolationRealization, Text("The realization string has %d letters; the instance needs %d, one for each "
                                      "activity.",
                                      length, n + 2));
    // Only the letter f leaves an activity out; any other letter, and any position past the end of
    // a short string, counts as carried out. For n = 2 the string "tf" leaves out activity index 1
    // and keeps 0, 2 and 3.
    for (int a = 0; a <= n + 1; a++) check.realized[a] = a >= length || realization[a] != 'f';
    const TVANTIK& sat = instance.satEngine;
    if (sat.contradiction)
      Add(kViolationRealization, Text("The satisfiability part of the instance contradicts itself: no realization "
                                      "can satisfy it."));
    // Only variables that the load already fixed are compared here, so this has to run before the
    // verification assigns the realization.
    for (int a = 0; a <= n + 1; a++) {
      const long long v = a + 1;
      if (sat.IsAssigned(v) && sat.values.Get(v) != check.realized[a])
        Add(kViolationRealization,
            Text("Activity %d is %s, but the satisfiability part requires it %s.", a + 1,
                 check.realized[a] ? "carried out" : "not carried out",
                 check.realized[a] ? "not to be carried out" : "to be carried out"),
            a);
    }
    // Truth of a literal under the row's realization: a negative literal holds when its variable
    // is off, so -5 is true when activity index 4 is left out. Variables above n + 2 belong to no
    // activity and take their value from the satisfiability part.
    auto value = [&](long long literal) {
      const long long v = literal < 0 ? -literal : literal;
      const bool on = v >= 1 && v <= n + 2 ? check.realized[v - 1] : sat.IsTrue(v);
      return literal > 0 ? on : !on;
    };
    for (int i = 0; i < sat.constraints.Count(); i++) {
      const TVector<TLong>* c = sat.constraints.Get(i);
      if (c == nullptr || c->count < 2 || c->items[0] == 0) continue;
      const TLong* x = c->items;
      // A positive head is the number of literals that must hold. For 2, 3, 5, -7 with variable 3
      // on and variables 5 and 7 off, the literals 3 and -7 hold, which gives 2 and meets the
      // constraint. Zero entries are passed over.
      if (x[0] > 0) {
        long long holding = 0;
        std::string literals;
        for (int k = 1; k < c->count; k++) {
          if (x[k] == 0) continue;
          if (value(x[k])) holding++;
          if (!literals.empty()) literals += ", ";
          literals += x[k] > 0 ? Text("%lld", static_cast<long long>(x[k])) : Text("not %lld", static_cast<long long>(-x[k]));
        }
        if (holding < x[0])
          Add(kViolationRealization, Text("Constraint %d of the satisfiability part asks at least %lld of the "
                                          "activities %s; the realization gives %lld.",
                                          i + 1, static_cast<long long>(x[0]), literals.c_str(), holding));
      } else if (x[0] == -1 && (c->count - 2) % 3 == 0) {
        // After the head -1 and the bound come three groups of m entries, of which the first
        // (literals) and the second (weights) are used here. With 8 entries m is 2: the literals
        // are at 2 and 3, their weights at 4 and 5. Constraints with other negative heads are not
        // evaluated.
        const int m = (c->count - 2) / 3;
        long long sum = 0;
        for (int j = 0; j < m; j++)
          if (value(x[2 + j])) sum += x[2 + m + j];
        if (sum > x[1])
          Add(kViolationRealization, Text("Constraint %d of the satisfiability part allows a weight of at most %lld; "
                                          "the realization gives %lld.",
                                          i + 1, static_cast<long long>(x[1]), sum));
      }
    }
    int realized = 0;
    for (int a = 0; a <= n + 1; a++)
      if (check.realized[a]) {
        // Activities enter in index order, which is how the start fields are assigned. For n = 2
        // and "tftt" the order is 0, 2, 3, so fields 5, 6 and 7 are their starts.
        order.push_back(a);
        realized++;
      }
    if (count != realized + 5)
      Add(kViolationLayout, Text("The row has %d start times; the realization carries out %d activities, each "
                                 "needs one.",
                                 count - 5, realized));
  }

  // Durations as the windows of a check with a satisfiability part take
  // them (not carried out: 0).
  int WindowDuration(int a) const { return a >= 1 && a <= n && check.realized[a] ? instance.Duration(a) : 0; }

  // The windows of the realized instance: its horizon is the sum of the
  // realized durations (what the verification's Prepare sets).
  void RealizedWindows() {
    // Summed in 64 bits and then saturated, so many long durations cannot wrap into a negative
    // horizon.
    long long sum = 0;
    for (int a = 1; a <= n; a++) sum += WindowDuration(a);
    check.horizon = SaturateInt(sum);
    earliest.assign(n + 2, 0);
    // Forward pass: the earliest start is the largest finish among the predecessors. It relies on
    // predecessors having smaller indices, since their values must be final when read. An activity
    // left out adds no time but still passes on its own earliest start.
    for (int a = 0; a <= n + 1; a++) {
      for (int k = 1; k <= instance.PredecessorCount(a); k++) {
        const int p = instance.Predecessor(a, k);
        if (p >= 0 && p <= n + 1) earliest[a] = std::max(earliest[a], earliest[p] + WindowDuration(p));
      }
    }
    // Never below the earliest start of the end activity, so a saturated horizon cannot push the
    // latest starts below that path.
    const long long H = std::max<long long>(check.horizon, earliest[n + 1]);
    std::vector<long long> late(n + 2, 0);
    // Backward pass, relying on successors having larger indices. With H = 10, a duration of 3 and
    // a successor whose latest start is 8, the result is the smaller of 10 - 3 and 8 - 3, which is
    // 5.
    for (int a = n + 1; a >= 0; a--) {
      long long start = H - WindowDuration(a);
      for (int k = 1; k <= instance.SuccessorCount(a); k++) {
        const int s = instance.Successor(a, k);
        if (s >= 0 && s <= n + 1) start = std::min(start, late[s] - WindowDuration(a));
      }
      late[a] = start;
    }
    for (int a = 0; a <= n + 1; a++) latest[a] = SaturateInt(late[a]);
  }

  // --- the verification's checks of the row --------------------------------

  void VerifyRow() {
    // Decides whether the row can be placed at all and fills placeOrder for Walk. From here on the
    // engine may change.
    const bool multi = check.multiMode, sat = check.satisfiability;
    if (multi && sat) {
      Fail(MultiModeSatisfiabilityText(id), false,
           "a multi-mode instance with a satisfiability part has no solution layout");
      return;
    }
    // A well-formed instance without any feasible schedule: its reason,
    // not the first activity that happens not to fit.  (With a
    // satisfiability part the realization decides which activities count.)
    if (!sat) {
      // The message lists all the reasons found, while result.reason takes only the first so that
      // it stays one line.
      TVector<TInfeasibility> reasons;
      engine.Infeasibilities(reasons);
      if (reasons.count > 0) {
        std::string message = std::string(kErrorRule) + Text("\nInstance %d has no feasible schedule:", id);
        for (int k = 0; k < reasons.count; k++) message += "\n" + engine.InfeasibilityText(reasons.items[k], 1);
        Fail(message, false, "the instance has no feasible schedule: " + engine.InfeasibilityText(reasons.items[0], 1));
        return;
      }
    }
    if (multi) {
      if (count != 2 * n + 6) {
        Fail(Text("Schedule of instance %d does not have %d modes and %d start times (have in total %d), one for "
                  "each activity.",
                  id, n, n + 2, count - 4),
             false,
             Text("the schedule does not have %d modes and %d start times (have in total %d)", n, n + 2, count - 4));
        return;
      }
      SelectModes();
    } else if (!sat) {
      // Every activity has a start in this layout, so the order is simply 0 to n + 1.
      for (int a = 0; a <= n + 1; a++) placeOrder.push_back(a);
      if (count != n + 6)
        Fail(Text("Schedule of instance %d does not have %d start times (have %d), one for each activity.", id, n + 2,
                  count - 4),
             false, Text("the schedule does not have %d start times (have %d)", n + 2, count - 4));
    } else if (count <= 5) {
      Fail(Text("Schedule of instance %d does not have the solution part.", id), false,
           "the schedule does not have the solution part");
    } else {
      AssignRealization();
    }
  }

  // Modes of activities 1..N and the non-renewable usage they give.
  void SelectModes() {
    for (int a = 0; a <= n + 1; a++) placeOrder.push_back(a);
    if (options.verbose) text += "\nActivity modes: \n";
    // The source is reported with start 0 whatever its field says; its real field is checked
    // later, when Walk places it.
    if (sink != nullptr) sink->SolutionLine(0, 1, 0);
    for (int a = 1; a <= n; a++) {
      const int mode = modesGiven[a];
      const int modes = engine.ModeCount(a);
      if (mode < 1 || mode > modes) {
        Fail(ModeOutOfRangeText(id, a, mode, modes), true,
             Text("activity %d has no mode %d (its modes are 1 to %d)", a + 1, mode, modes));
        return;
      }
      // The requests summed below follow the mode selected here. The violations pass the mode
      // explicitly instead and do not depend on this change.
      engine.SelectMode(a, mode);
      if (options.verbose) {
        text += Text("%d ", mode);
        if (a % kPerLine == 0) text += "\n";
      }
      // Sent after the range check, so the lines end before the first activity with an invalid
      // mode. Field n + 4 is the start of the source, hence n + 4 + a for activity a.
      if (sink != nullptr) sink->SolutionLine(a, mode, Number(Field(n + 4 + a)));
    }
    if (sink != nullptr) sink->SolutionLine(n + 1, 1, Number(check.lastField));

    // Resources are numbered from 1, the renewable ones first, so the non-renewable ones begin
    // right after them.
    for (int r = engine.RenewableResources() + 1; r <= engine.Resources(); r++) {
      long long usage = 0;
      for (int j = 1; j <= n; j++) usage += engine.Request(j, r);
      const int capacity = engine.Availability(r);
      if (options.verbose) {
        text += Text("\nResource %d (capacity %d): \n", r, capacity);
        AppendRequests(r, true);
        text += Text("\nTotal resource usage: %d\n", SaturateInt(usage));
      }
      // Using exactly the capacity is allowed. With capacity 10, requests of 4, 5 and 3 add up to
      // 12 and fail. The first resource over its capacity ends the verification, whereas
      // NonRenewable goes on through all of them.
      if (usage > capacity) {
        result.failed = true;
        result.reason = Text("the modes use %lld units of non-renewable resource %d, which has %d", usage, r, capacity);
        text += kErrorRule;
        text += Text("\nInstance %d\nError in setting activity modes of resource %d.\n", id, r);
        text += Text("\nResource capacity %d: %d\nResource usages: ", r, capacity);
        AppendRequests(r, false);
        text += Text(" total %d.", SaturateInt(usage));
        text += "\nPartial solution:\n";
        engine.ListSchedule(text);
        Show(text);
        verifying = false;
        return;
      }
    }
  }

  // Appends the requests of activities 1 to n in their selected modes, used both for the verbose
  // listing and for the failure message.
  void AppendRequests(int r, bool breakLines) {
    for (int j = 1; j <= n; j++) {
      text += Text("%d ", engine.Request(j, r));
      if (breakLines && j % kPerLine == 0) text += "\n";
    }
  }

  // The realization string: assigned literal by literal; the activities
  // left out get duration 0.
  void AssignRealization() {
    const std::string realization = Field(4);
    const int length = static_cast<int>(realization.size());
    // Must come before the loop, which reads letters 0 to n + 1 without checking the length.
    if (length != n + 2) {
      Fail(Text("\nSchedule of instance %d, in the SAT part does not have %d literals, have %d.", id, n + 2, length),
           true, Text("the realization string does not have %d literals (has %d)", n + 2, length));
      return;
    }
    TVANTIK& sat = engine.satEngine;
    int realized = 0;
    for (int i = 0; i <= n + 1; i++) {
      const bool on = realization[i] != 'f';
      // The literal is the activity index plus one, negative when it is left out: an f at index 1
      // assigns -2. Testing for a contradiction after each literal lets the message name the
      // activity at which it appeared.
      sat.Assign(on ? i + 1 : -(i + 1), -1);
      if (on) realized++;
      if (sat.contradiction) {
        std::string message = kErrorRule;
        message += Text("\nInstance %d\nError in setting activity-mode %d (SAT string: %s).\n", id, i + 1,
                        realization.c_str());
        message += "\nSource of SAT part";
        Fail(message, true, Text("the realization string contradicts the satisfiability part at activity %d", i + 1));
        return;
      }
    }
    if (options.verbose) text += Text("\nRealized activity modes (%d): ", realized);
    for (int i = 1; i <= n; i++) {
      // Durations have to be zeroed before Prepare is called, because it sets the horizon from the
      // durations that remain.
      if (!sat.values.Get(i + 1))
        engine.SetDuration(i, 0);
      else if (options.verbose)
        text += Text("%d ", i + 1);
    }
    engine.Prepare();
    for (int i = 0; i <= n + 1; i++)
      if (sat.values.Get(i + 1)) placeOrder.push_back(i);
    // Five fields come before the starts, and each realized activity has one start.
    if (count != realized + 5)
      Fail(Text("\nSchedule of instance %d does not have the SAT part or does not have %d start times (have %d), one "
                "for each activity mode realized.",
                id, realized, count - 5),
           true,
           Text("the schedule does not have %d start times, one for each realized activity (have %d)", realized,
                count - 5));
  }

  // --- the walk over the activities ------------------------------------------

  // Activity by activity: the verification places the given starts (and,
  // with a satisfiability part, the activities left out before a later
  // realized one at their earliest start); the violations of time windows
  // and precedences are noted.
  void Walk() {
    // The activities whose starts the verification places, in order.
    int placed = 0;
    // Counts the starts that can be placed: the smaller of the start fields present and the
    // activities expected.
    for (int k = first; k < count && placed < static_cast<int>(placeOrder.size()); k++) placed++;
    // With placeOrder 0, 2, 3 and only two start fields, this is 2: activity 1, left out, is still
    // placed before 2, and nothing after 2 is placed. With no start at all it is -1.
    const int lastGiven = placed > 0 ? placeOrder[placed - 1] : -1;
    int next = 0;  // in placeOrder
    for (int a = 0; a <= n + 1; a++) {
      if (collect) {
        // The start of an activity left out must be derived before its window is checked, and
        // before later activities read it as a predecessor.
        if (check.satisfiability && !check.realized[a]) DeriveStart(a);
        Window(a);
        Precedences(a);
      }
      // placeOrder is ascending, so stopping after lastGiven also keeps next within the starts
      // that exist.
      if (!verifying || a > lastGiven) continue;
      if (placeOrder[next] != a) {
        // Not realized: at its earliest start, before the next realized one.
        if (schedule->StartTime(a) < 0) schedule->PlaceEarliest(a, true);
        continue;
      }
      Place(a, Number(fields[first + next]));
      // Reached after a rejected start too, but verifying is then false and next is not used
      // again.
      next++;
    }
    for (TViolation& v : windowViolations) check.violations.push_back(v);
    for (TViolation& v : precedenceViolations) check.violations.push_back(v);
  }

  // Activities not carried out start where the verification's earliest
  // placement puts them: after the activities before them, at once.
  void DeriveStart(int a) {
    // An activity with earliest start 4 whose predecessor starts at 6 and takes 3 is put at 9.
    // Predecessors without a start are passed over. given stays false, which words the window
    // message differently and skips the precedence check.
    long long start = earliest[a];
    for (int k = 1; k <= instance.PredecessorCount(a); k++) {
      const int p = instance.Predecessor(a, k);
      if (p < 0 || p > n + 1 || check.starts[p] == kNoStart) continue;
      start = std::max(start, static_cast<long long>(check.starts[p]) + check.durations[p]);
    }
    check.starts[a] = SaturateInt(start);
  }

  // Lets an activity that uses no resource run past the horizon without a violation.
  bool AnyRequest(int a) const {
    for (int r = 1; r <= instance.Resources(); r++)
      if (Request(a, r) > 0) return true;
    return false;
  }

  void Window(int a) {
    // At most one violation per activity, the first that applies: a negative start, then a start
    // after the latest one, then a finish past the horizon. With latest start 13, horizon 15,
    // start 12 and duration 5, the start is accepted but the finish 17 is reported, provided the
    // activity uses a resource.
    const int s = check.starts[a];
    if (s == kNoStart) return;
    const long long finish = static_cast<long long>(s) + check.durations[a];
    std::string what;
    if (s < 0)
      what = Text("Activity %d starts at %d, before instant 0.", a + 1, s);
    else if (s > latest[a])
      what = Text("Activity %d %s at %d, after its latest start %d for the horizon %d.", a + 1,
                  check.given[a] ? "starts" : "(not carried out) would start", s, latest[a], check.horizon);
    else if (finish > check.horizon && AnyRequest(a))
      what = Text("Activity %d runs until %lld, past the horizon %d.", a + 1, finish, check.horizon);
    if (what.empty()) return;
    TViolation& v = Add(windowViolations, kViolationTimeWindow, what, a);
    v.amount = s;
    // The limit is the latest start in all three cases, also when the text is about instant 0 or
    // the horizon.
    v.limit = latest[a];
  }

  void Precedences(int a) {
    if (!check.given[a]) return;  // derived starts follow their predecessors
    const int s = check.starts[a];
    for (int k = 1; k <= instance.PredecessorCount(a); k++) {
      const int p = instance.Predecessor(a, k);
      if (p < 0 || p > n + 1 || check.starts[p] == kNoStart) continue;
      const long long finish = static_cast<long long>(check.starts[p]) + check.durations[p];
      // Starting at the very instant a predecessor finishes is allowed. A predecessor from 5 with
      // duration 3 finishes at 8, so a start of 8 passes and a start of 7 gives a violation from 7
      // to 8. Each broken predecessor gives its own violation.
      if (s >= finish) continue;
      TViolation& v = Add(precedenceViolations, kViolationPrecedence,
                          Text("Activity %d starts at %d, before its predecessor %d finishes at %lld.", a + 1, s, p + 1,
                               finish),
                          a);
      v.predecessor = p;
      v.from = s;
      v.to = finish;
    }
  }

  // The checks of CheckAndPlace (time window, precedences, resources) and
  // the placement.  Only PlaceEarliest reads the schedule's own windows, so
  // only an instance with a satisfiability part places with window update
  // (and the lower-bound cascade each such placement runs); the others
  // place without it: the same checks, messages, starts and profile, at a
  // fraction of the cost.
  bool CheckAndPlace(int activity, int start) {
    if (check.satisfiability) return schedule->CheckAndPlace(activity, start, false, false) >= 0;
    // This call only checks, so the placement follows separately once the start has been accepted.
    if (schedule->CheckAndPlace(activity, start, true, false) < 0) return false;
    schedule->Place(activity, start, false, -1, -1);
    return true;
  }

  void Place(int activity, int start) {
    // Multi-mode lines were already sent by SelectModes, so only single-mode ones are sent here,
    // before the check, which means a rejected start is reported too.
    if (!check.multiMode && sink != nullptr) sink->SolutionLine(activity, 1, start);
    std::string messages;
    // Points to a local text, so it has to be cleared right after the check, before that text goes
    // out of scope.
    schedule->checkMessages = &messages;
    const bool placed = CheckAndPlace(activity, start);
    schedule->checkMessages = nullptr;
    if (placed) return;
    result.failed = true;
    // The check's own message, without its line break and period.
    const std::size_t from = messages.find_first_not_of('\n');
    std::string why = messages.substr(from == std::string::npos ? messages.size() : from);
    if (!why.empty() && why.back() == '.') why.pop_back();
    result.reason = Text("activity %d cannot start at %d", activity + 1, start) + (why.empty() ? "" : ": " + why);
    // Records the partial schedule so that the listing below shows the activities placed before
    // the rejected one.
    engine.RecordBest(schedule);
    text += kErrorRule;
    text += Text("\nInstance %d\nError in setting activity %d to start in %d.\n", id, activity + 1, start);
    text += messages;
    text += "\nPartial solution:\n";
    engine.ListSchedule(text);
    Show(text);
    verifying = false;
  }

  // --- the violations of resources ---------------------------------------------

  int Request(int a, int r) const {
    // The one source of requests for the resource violations. It uses the modes accepted from the
    // row, and counts nothing for the source, the end or activities left out.
    if (a < 1 || a > n || !check.realized[a]) return 0;
    return instance.ModeRequest(a, r, check.modes[a]);
  }

  void NonRenewable() {
    for (int r = instance.RenewableResources() + 1; r <= instance.Resources(); r++) {
      // Non-renewable use does not depend on time, so the requests are simply added up, whether or
      // not the activities have a start.
      long long total = 0;
      for (int a = 1; a <= n; a++) total += Request(a, r);
      if (total > instance.Availability(r)) {
        TViolation& v = Add(kViolationNonRenewable,
                            Text("Non-renewable resource %d is used %lld in total by the chosen modes; its "
                                 "availability is %d.",
                                 r, total, instance.Availability(r)));
        v.resource = r;
        v.amount = total;
        v.limit = instance.Availability(r);
      }
    }
  }

  // Each renewable resource's use as steps; maximal runs above the
  // availability are the overloaded intervals.
  void Renewable() {
    struct TEvent {
      long long at;
      long long delta;
    };
    for (int r = 1; r <= instance.RenewableResources(); r++) {
      std::vector<TEvent> events;
      for (int a = 1; a <= n; a++) {
        const int d = check.durations[a];
        const int q = Request(a, r);
        // An activity without duration, request or start occupies nothing and would only add empty
        // steps.
        if (d <= 0 || q <= 0 || check.starts[a] == kNoStart) continue;
        events.push_back({check.starts[a], q});
        events.push_back({static_cast<long long>(check.starts[a]) + d, -q});
      }
      // Sorting by time alone is enough: the order within one instant does not matter, because all
      // its changes are added before the use is compared.
      std::sort(events.begin(), events.end(), [](const TEvent& x, const TEvent& y) { return x.at < y.at; });
      const long long capacity = instance.Availability(r);
      // With capacity 4, a use of 3 from 0 to 5 and a use of 2 from 3 to 8, the use is 3 at 0, 5
      // at 3 and 2 at 5. This gives one overload from 3 to 5 with peak 5.
      long long use = 0, peak = 0, from = 0;
      bool over = false;
      for (std::size_t i = 0; i < events.size();) {
        const long long at = events[i].at;
        // Taking all changes of an instant together means that an activity ending at t frees its
        // units for one starting at t.
        for (; i < events.size() && events[i].at == at; i++) use += events[i].delta;
        if (use > capacity && !over) {
          over = true;
          from = at;
          peak = use;
        } else if (use > capacity) {
          peak = std::max(peak, use);
        } else if (over) {
          // Each start has a matching end, so the use returns to 0 after the last event and, for a
          // capacity of 0 or more, an open interval is closed inside the loop.
          over = false;
          Overload(r, from, at, peak, capacity);
        }
      }
    }
  }

  void Overload(int r, long long from, long long to, long long peak, long long capacity) {
    std::vector<int> running;
    for (int a = 1; a <= n; a++) {
      const int d = check.durations[a];
      if (d <= 0 || Request(a, r) <= 0 || check.starts[a] == kNoStart) continue;
      const long long s = check.starts[a];
      // Both intervals are half open, so activities that merely touch the overload are left out.
      // For an overload from 3 to 5, one ending at 3 or starting at 5 is not listed, while one
      // running for only part of it is.
      if (s < to && s + d > from) running.push_back(a);
    }
    TViolation& v = Add(kViolationRenewable,
                        Text("Resource %d is overloaded from %lld to %lld: use up to %lld, availability %lld "
                             "(activities %s).",
                             r, from, to, peak, capacity, ActivityList(running).c_str()));
    v.resource = r;
    v.from = from;
    v.to = to;
    v.amount = peak;
    v.limit = capacity;
    v.involved = running;
  }
};
}  // namespace

// Each call builds a new checker that writes straight into the result, so no state passes from one
// row to the next except what the verification changed in the instance.
TSolutionCheck CheckSolution(CRCPSP& instance, const std::vector<std::string>& fields,
                             const TSolutionCheckOptions& options, TCheckSink* sink) {
  TSolutionCheck result;
  TChecker(instance, fields, options, sink, result).Run();
  return result;
}

TScheduleCheck CheckSubmittedSchedule(const CRCPSP& instance, const std::vector<std::string>& fields) {
  TSolutionCheckOptions options;
  // Also leaves the messages and the verdict fields unused: only the row as read and its
  // violations are returned.
  options.verify = false;
  // Without the verification nothing changes the instance.
  return CheckSolution(const_cast<CRCPSP&>(instance), fields, options, nullptr).schedule;
}

std::string ViolationLines(const TScheduleCheck& check) {
  // One line for each violation, in the order they were collected; empty when there are none.
  std::string lines;
  for (const TViolation& v : check.violations) lines += v.text + "\n";
  return lines;
}

std::string MultiModeSatisfiabilityText(int instanceID) {
  return Text("\nSchedule of instance %d cannot be verified: the instance is multi-mode and has a satisfiability "
              "part, for which a results file has no solution layout.",
              instanceID);
}

std::string ModeOutOfRangeText(int instanceID, int activity, int mode, int modes) {
  // The activity comes in as an index from 0 and is printed as its number plus one, while the mode
  // is printed as given, so index 3 with mode 5 reads "activity 4 has no mode 5".
  return std::string(kErrorRule) +
         Text("\nInstance %d\nError in setting activity modes: activity %d has no mode %d (its modes are 1 to %d).\n",
              instanceID, activity + 1, mode, modes);
}
