// The violation pass beside the verification: reads a results row the way
// VerifyUpperBound does and collects every violation instead of the first.
#include "schedule/ScheduleViolations.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rcpsp/CRCPSP.h"

namespace {
// printf into a new text; format is always a literal.
__attribute__((format(printf, 1, 2))) std::string Text(const char* format, ...) {
  // Most messages fit here. vsnprintf returns the full length even when it cuts the text, which
  // tells whether the second, exactly sized pass is needed, for instance for a long activity list.
  char small[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) return std::string();
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
  std::vector<char> big(static_cast<std::size_t>(length) + 1);
  // The first vsnprintf has used up args, so the list must be started again before it is read a
  // second time.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  return std::string(big.data(), static_cast<std::size_t>(length));
}

// As the verification reads a field: decimal, 0 when no number, saturated.
int Number(const std::string& text) {
  // Text after the digits is ignored, so "12x" reads as 12. Where long is no wider than int,
  // strtol does the clamping itself and the two tests below never apply.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Takes indexes and shows them as index + 1: 0 and 3 become "1, 4".
std::string ActivityList(const std::vector<int>& activities) {
  std::string list;
  for (std::size_t i = 0; i < activities.size(); i++) {
    if (i > 0) list += ", ";
    list += Text("%d", activities[i] + 1);
  }
  return list;
}

// One pass over one row. It keeps references to the instance, the fields and the result, so all
// three must outlive it, and Run is meant to be called once, on a fresh check. The steps share
// their state through check: modes and realization come first, durations and starts follow from
// them, and the resource and time tests read the result.
class TPass {
 public:
  TPass(const CRCPSP& instance, const std::vector<std::string>& fields, TScheduleCheck& check)
      : instance(instance), fields(fields), check(check), n(instance.Activities()) {}

  void Run() {
    check.activities = n;
    check.multiMode = instance.multiMode != 0;
    check.satisfiability = instance.satEngine.Variables() == static_cast<long long>(n) + 2;
    // Every vector is sized and filled with defaults before the first early return, so a caller
    // can index 0..N+1 even when the row could not be read.
    check.starts.assign(n + 2, kNoStart);
    check.given.assign(n + 2, false);
    check.modes.assign(n + 2, 1);
    check.durations.assign(n + 2, 0);
    check.realized.assign(n + 2, true);
    check.horizon = instance.upperBound;
    check.value = Field(2);
    check.lastField = fields.empty() ? std::string() : fields.back();
    if (n < 1) {
      Add(kViolationLayout, Text("The instance has no activities: there is no schedule to check."));
      return;
    }
    const int count = static_cast<int>(fields.size());
    std::vector<int> order;  // the activity of each start field
    // Index of the first start field. The four leading fields come before it, and modes or a
    // realization string push it further back.
    int first = 4;
    if (check.multiMode && check.satisfiability) {
      Add(kViolationLayout, Text("The instance is multi-mode and has a satisfiability part, for which a results "
                                 "file has no solution layout."));
      return;
    }
    if (check.multiMode) {
      // Four leading fields, n modes and n + 2 starts. With n = 3 that is 12 fields: modes in
      // 4..6, starts in 7..11.
      if (count != 2 * n + 6)
        Add(kViolationLayout, Text("The row has %d mode and start fields; the instance needs %d modes and %d start "
                                   "times (%d fields).",
                                   count - 4, n, n + 2, 2 * n + 2));
      ReadModes();
      first = n + 4;
      for (int a = 0; a <= n + 1; a++) order.push_back(a);
    } else if (check.satisfiability) {
      first = 5;
      Realize(count, order);
    } else {
      // Four leading fields and n + 2 starts: with n = 3 a row has 9 fields.
      if (count != n + 6)
        Add(kViolationLayout, Text("The row has %d start times; the instance needs %d, one for each activity.",
                                   count - 4, n + 2));
      for (int a = 0; a <= n + 1; a++) order.push_back(a);
    }
    // Has to come after ReadModes and Realize, since both the mode and the realization decide the
    // duration. The first and last activity take 0.
    for (int a = 0; a <= n + 1; a++)
      check.durations[a] = a >= 1 && a <= n && check.realized[a] ? instance.ModeDuration(a, check.modes[a]) : 0;
    // Pairs the fields with the activities in order and stops at the shorter side. Missing starts
    // stay kNoStart, which the later steps skip, and surplus fields are ignored, the layout
    // violation being already noted.
    for (int k = first, i = 0; k < count && i < static_cast<int>(order.size()); k++, i++) {
      check.starts[order[i]] = Number(fields[k]);
      check.given[order[i]] = true;
    }
    // Must run before Windows: it fills in the missing starts and also replaces the horizon and
    // the latest starts that Windows tests against.
    if (check.satisfiability) DeriveStarts();
    NonRenewable();
    Windows();
    Precedences();
    Renewable();
    // Compared as texts, so "012" and "12" differ although both read as 12.
    if (check.value != check.lastField)
      Add(kViolationMakespan, Text("The Value %s is not the last start time of the row, %s (the start of the end "
                                   "activity).",
                                   check.value.c_str(), check.lastField.c_str()));
  }

 private:
  const CRCPSP& instance;
  const std::vector<std::string>& fields;
  TScheduleCheck& check;
  const int n;
  std::vector<int> latest;  // the latest starts the check holds the starts to

  // Fields past the end of a short row read as empty, which Number turns into 0.
  std::string Field(int k) const { return k >= 0 && k < static_cast<int>(fields.size()) ? fields[k] : ""; }

  // The returned reference is good only until the next Add, because the vector may move its
  // elements when it grows. Callers fill in the remaining members at once.
  TViolation& Add(TViolationKind kind, const std::string& text, int activity = -1) {
    TViolation v;
    v.kind = kind;
    v.activity = activity;
    v.text = text;
    check.violations.push_back(v);
    return check.violations.back();
  }

  // Resources are numbered from 1 with the renewable ones first; those above RenewableResources()
  // are non-renewable.
  bool Renewable(int r) const { return r >= 1 && r <= instance.RenewableResources(); }

  // The one place where requests are read, so the end activities and those not carried out count
  // as 0 in every resource test.
  int Request(int a, int r) const {
    if (a < 1 || a > n || !check.realized[a]) return 0;
    return instance.ModeRequest(a, r, check.modes[a]);
  }

  void ReadModes() {
    for (int a = 1; a <= n; a++) {
      // Activity 1 has its mode in field 4, activity 5 in field 8. A missing field reads as mode 0
      // and is reported like any other mode out of range.
      const int mode = Number(Field(a + 3));
      const int modes = instance.ModeCount(a);
      if (mode < 1 || mode > modes) {
        // check.modes keeps its default of 1 here, so the later lookups of duration and request
        // still get a mode in range; the rejected number survives only in the violation.
        TViolation& v = Add(kViolationMode,
                            Text("Activity %d has no mode %d (its modes are 1 to %d); it is drawn in mode 1.", a + 1,
                                 mode, modes),
                            a);
        v.amount = mode;
        v.limit = modes;
      } else {
        check.modes[a] = mode;
      }
    }
  }

  // The realization string against the satisfiability part: the values its
  // load fixed, then every stored constraint under the whole realization.
  void Realize(int count, std::vector<int>& order) {
    const std::string realization = Field(4);
    const int length = static_cast<int>(realization.size());
    if (length != n + 2)
      Add(kViolationRealization, Text("The realization string has %d letters; the instance needs %d, one for each "
                                      "activity.",
                                      length, n + 2));
    // Only the letter 'f' leaves an activity out. Activities beyond the end of a short string
    // count as carried out, and surplus letters are not looked at.
    for (int a = 0; a <= n + 1; a++) check.realized[a] = a >= length || realization[a] != 'f';
    const TVANTIK& sat = instance.satEngine;
    if (sat.contradiction)
      Add(kViolationRealization, Text("The satisfiability part of the instance contradicts itself: no realization "
                                      "can satisfy it."));
    for (int a = 0; a <= n + 1; a++) {
      // Variables count from 1, so activity index a is variable a + 1, the same number the
      // messages show.
      const long long v = a + 1;
      if (sat.IsAssigned(v) && sat.values.Get(v) != check.realized[a])
        Add(kViolationRealization,
            Text("Activity %d is %s, but the satisfiability part requires it %s.", a + 1,
                 check.realized[a] ? "carried out" : "not carried out",
                 check.realized[a] ? "not to be carried out" : "to be carried out"),
            a);
    }
    // Truth of a literal under the row's own realization, not under the engine's values, for the
    // variables 1..n + 2. A negative literal holds when its activity is left out: -4 is true if
    // index 3 is not carried out.
    auto value = [&](long long literal) {
      const long long v = literal < 0 ? -literal : literal;
      const bool on = v >= 1 && v <= n + 2 ? check.realized[v - 1] : sat.IsTrue(v);
      return literal > 0 ? on : !on;
    };
    for (int i = 0; i < sat.constraints.Count(); i++) {
      const TVector<TLong>* c = sat.constraints.Get(i);
      if (c == nullptr || c->count < 2 || c->items[0] == 0) continue;
      const TLong* x = c->items;
      // A positive head is the least number of literals that must hold. For 2, 3, -5, 7, at least
      // two of "3 in", "5 out", "7 in" are needed; with 3 and 5 in and 7 out only one holds, and
      // the constraint is reported.
      if (x[0] > 0) {
        long long holding = 0;
        std::string literals;
        for (int k = 1; k < c->count; k++) {
          // A zero entry names no variable, so it neither counts nor appears in the message.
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
        // Head -1 is a weight limit: x[1] is the limit, followed by three blocks of m entries,
        // first the literals, then their weights; the third block is not read here. With 8 entries
        // m is 2, the literals are x[2] and x[3], their weights x[4] and x[5]. Weights 3 and 4
        // that both count give 7, which breaks a limit of 5.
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
        // The row lists starts only for activities carried out, by rising index. For n = 3 and
        // "ttftt" the order is 0, 1, 3, 4, and the row needs 4 + 1 + 4 = 9 fields.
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

  // Activities not carried out start where the verification's earliest
  // placement puts them: after the activities before them, at once.
  void DeriveStarts() {
    // The windows of the realized instance: its horizon is the sum of the
    // realized durations (what the verification's Prepare sets).
    long long sum = 0;
    // A long long sum, since many int durations can exceed int before the result is saturated.
    for (int a = 1; a <= n; a++) sum += WindowDuration(a);
    check.horizon = SaturateInt(sum);
    // Forward pass: the earliest start is the largest finish among the predecessors. It reads
    // earliest[p] as final, so it relies on predecessors having smaller indexes.
    std::vector<long long> earliest(n + 2, 0);
    for (int a = 0; a <= n + 1; a++) {
      for (int k = 1; k <= instance.PredecessorCount(a); k++) {
        const int p = instance.Predecessor(a, k);
        if (p >= 0 && p <= n + 1) earliest[a] = std::max(earliest[a], earliest[p] + WindowDuration(p));
      }
    }
    const long long H = std::max<long long>(check.horizon, earliest[n + 1]);
    std::vector<long long> late(n + 2, 0);
    // Backward pass, relying in the same way on successors having larger indexes. With H = 9, an
    // activity of duration 2 before the end starts by 7, and one of duration 3 before that by
    // min(9 - 3, 7 - 3) = 4.
    for (int a = n + 1; a >= 0; a--) {
      long long start = H - WindowDuration(a);
      for (int k = 1; k <= instance.SuccessorCount(a); k++) {
        const int s = instance.Successor(a, k);
        if (s >= 0 && s <= n + 1) start = std::min(start, late[s] - WindowDuration(a));
      }
      late[a] = start;
    }
    latest.assign(n + 2, 0);
    for (int a = 0; a <= n + 1; a++) latest[a] = SaturateInt(late[a]);
    // Going up by index lets a chain of left-out activities build on starts derived a moment
    // earlier. A predecessor given at 5 with duration 3 moves the start to 8 even if the window
    // alone would allow 4. given stays false, so Precedences passes over these.
    for (int a = 0; a <= n + 1; a++) {
      if (check.realized[a]) continue;
      long long start = earliest[a];
      for (int k = 1; k <= instance.PredecessorCount(a); k++) {
        const int p = instance.Predecessor(a, k);
        if (p < 0 || p > n + 1 || check.starts[p] == kNoStart) continue;
        start = std::max(start, static_cast<long long>(check.starts[p]) + check.durations[p]);
      }
      check.starts[a] = SaturateInt(start);
    }
  }

  void NonRenewable() {
    for (int r = instance.RenewableResources() + 1; r <= instance.Resources(); r++) {
      // Such a resource is consumed once for the whole project, so the requests are summed without
      // regard to time or duration.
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

  // Looks at renewable and non-renewable resources alike.
  bool AnyRequest(int a) const {
    for (int r = 1; r <= instance.Resources(); r++)
      if (Request(a, r) > 0) return true;
    return false;
  }

  void Windows() {
    // A filled latest means that DeriveStarts has set the limits for its own horizon; otherwise
    // the latest starts of the instance apply.
    if (latest.empty()) {
      latest.assign(n + 2, 0);
      for (int a = 0; a <= n + 1; a++) latest[a] = instance.latestStarts.Get(a);
    }
    for (int a = 0; a <= n + 1; a++) {
      const int s = check.starts[a];
      if (s == kNoStart) continue;
      // Widened before adding, because a start saturated at INT_MAX plus a duration would overflow
      // int.
      const long long finish = static_cast<long long>(s) + check.durations[a];
      // At most one violation per activity, the first that fits: before 0, after the latest start,
      // past the horizon. With horizon 10 and latest start 9, a start at 8 with duration 3 passes
      // the first two tests and fails the third, but only if the activity requests something.
      std::string text;
      if (s < 0)
        text = Text("Activity %d starts at %d, before instant 0.", a + 1, s);
      else if (s > latest[a])
        text = Text("Activity %d %s at %d, after its latest start %d for the horizon %d.", a + 1,
                    check.given[a] ? "starts" : "(not carried out) would start", s, latest[a], check.horizon);
      else if (finish > check.horizon && AnyRequest(a))
        text = Text("Activity %d runs until %lld, past the horizon %d.", a + 1, finish, check.horizon);
      if (text.empty()) continue;
      TViolation& v = Add(kViolationTimeWindow, text, a);
      v.amount = s;
      v.limit = latest[a];
    }
  }

  void Precedences() {
    for (int a = 0; a <= n + 1; a++) {
      if (!check.given[a]) continue;  // derived starts follow their predecessors
      const int s = check.starts[a];
      for (int k = 1; k <= instance.PredecessorCount(a); k++) {
        const int p = instance.Predecessor(a, k);
        if (p < 0 || p > n + 1 || check.starts[p] == kNoStart) continue;
        // Starting exactly at the finish is allowed: a predecessor at 3 with duration 4 finishes
        // at 7, so a start at 6 is reported and one at 7 is not. Each broken arc gives its own
        // violation.
        const long long finish = static_cast<long long>(check.starts[p]) + check.durations[p];
        if (s >= finish) continue;
        TViolation& v = Add(kViolationPrecedence,
                            Text("Activity %d starts at %d, before its predecessor %d finishes at %lld.", a + 1, s,
                                 p + 1, finish),
                            a);
        v.predecessor = p;
        v.from = s;
        v.to = finish;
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
    // Worked through: with availability 4, one activity using 3 over [0, 5) and another using 2
    // over [3, 8), the use is 3 at 0, 5 at 3, 2 at 5 and 0 at 8. That gives one overload from 3 to
    // 5 with peak 5.
    for (int r = 1; r <= instance.Resources(); r++) {
      if (!Renewable(r)) continue;
      std::vector<TEvent> events;
      for (int a = 1; a <= n; a++) {
        const int d = check.durations[a];
        const int q = Request(a, r);
        // Activities without duration, request or start occupy nothing and add no steps. Overload
        // filters in the same way, so its list matches the use counted here.
        if (d <= 0 || q <= 0 || check.starts[a] == kNoStart) continue;
        events.push_back({check.starts[a], q});
        events.push_back({static_cast<long long>(check.starts[a]) + d, -q});
      }
      // Sorting by time alone is enough, since the order among equal instants does not affect the
      // sum taken below.
      std::sort(events.begin(), events.end(), [](const TEvent& x, const TEvent& y) { return x.at < y.at; });
      const long long capacity = instance.Availability(r);
      long long use = 0, peak = 0, from = 0;
      bool over = false;
      for (std::size_t i = 0; i < events.size();) {
        const long long at = events[i].at;
        // All steps of one instant are added before the use is judged. An activity ending at 5
        // thus makes room for one starting at 5, and no false peak appears between the two.
        for (; i < events.size() && events[i].at == at; i++) use += events[i].delta;
        // from is fixed when the use first rises above the capacity; further changes above it only
        // raise the peak, so neighbouring overloaded stretches become one violation. Each start
        // step has a matching end step, so the use returns to 0 and closes an open run.
        if (use > capacity && !over) {
          over = true;
          from = at;
          peak = use;
        } else if (use > capacity) {
          peak = std::max(peak, use);
        } else if (over) {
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
      // Half-open overlap: an activity that ends at from or starts at to is not listed. The list
      // covers the whole interval, so it can name activities that do not all run at the moment of
      // the peak.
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

// The pass writes straight into check, which is complete once Run returns, also when Run stops
// early on a layout it cannot read.
TScheduleCheck CheckSubmittedSchedule(const CRCPSP& instance, const std::vector<std::string>& fields) {
  TScheduleCheck check;
  TPass(instance, fields, check).Run();
  return check;
}

// Each text ends with a line break, the last one too; a schedule without violations gives an empty
// string.
std::string ViolationLines(const TScheduleCheck& check) {
  std::string lines;
  for (const TViolation& v : check.violations) lines += v.text + "\n";
  return lines;
}
