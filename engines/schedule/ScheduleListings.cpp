// The listings of the instance's best schedule: ListSchedule (tab
// separated, appended to a growing text) and Show (fixed-width columns, to
// the file its caller gives), and the
// labels and mode numbers of activities of an instance with a
// satisfiability part.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
// printf into the end of a growing text; format is always a literal.
__attribute__((format(printf, 2, 3))) void Appendf(std::string& out, const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof small) {
    out.append(small, static_cast<std::size_t>(length));
    return;
  }
  std::vector<char> big(static_cast<std::size_t>(length) + 1);
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  out.append(big.data(), static_cast<std::size_t>(length));
}

// At most this many profile cells (instants times resources) are built;
// the rows past them are left out of the listing.
const long long kMaxProfileCells = 1 << 24;
}  // namespace

bool CRCPSP::HasSatisfiabilityPart() const {
  return Activities() >= 1 && satEngine.Variables() == static_cast<TLong>(Activities()) + 2;
}

int CRCPSP::ModeNumber(int a) const {
  const int g = constraintGroups.count;
  if (g <= 1) return 1;
  const int* G = constraintGroups.items;
  for (int i = 1; i <= g - 1; i++)
    if (a + 1 < G[i] || i == g - 1) return a + 2 - G[i - 1];
  return 1;
}

void CRCPSP::ActivityLabel(int a, std::string& label) const {
  label.clear();
  const int g = constraintGroups.count;
  const int names = constraintNames.count;
  const int* G = constraintGroups.items;
  auto name = [this](int k) -> const char* {
    const char* text = constraintNames.items[k];
    return text != nullptr ? text : "";
  };
  for (int i = 0; i < g; i++) {
    if (a + 1 >= G[i]) continue;
    if (names < 3)
      Appendf(label, "%d/%d", i, ModeNumber(a));
    else if (a >= 0 && a < names)
      Appendf(label, "%d[%s]", i, name(a));
    else
      Appendf(label, "%d", a + 1);
    return;
  }
  if (g >= 1 && a + 1 == G[g - 1]) {
    if (names < 3)
      Appendf(label, "%d/1", g);
    else if (a >= 0 && a < names)
      Appendf(label, "%d[%s]", g, name(a));
    else
      Appendf(label, "%d", a + 1);
    return;
  }
  Appendf(label, "%d", a + 1);
}

void CRCPSP::WriteListing(std::string& head, std::string& rest, bool fixedWidth) {
  const int n = Activities();
  const int last = n + 1;
  const int R = Resources();
  const bool sat = HasSatisfiabilityPart();
  const bool multi = multiMode != 0;
  // A factor below 1 would divide by zero or flip instants; it reads as 1.
  const int factor = multiplyFactor >= 1 ? multiplyFactor : 1;
  CSchedule* best = bestSchedule;
  auto startOf = [best](int a) { return best != nullptr ? best->StartTime(a) : 0; };
  auto realized = [this, sat](int a) { return !sat || satEngine.IsTrue(a + 1); };
  auto mode = [this, last](int a) { return a == 0 || a == last ? 1 : selectedModes.Get(a); };
  std::string label;

  // Profile rows: R usage counts and the running activities per instant.
  long long rows = static_cast<long long>(LastFinish(last)) + 2;
  if (rows < 0) rows = 0;
  if (rows * (R > 0 ? R : 1) > kMaxProfileCells) rows = kMaxProfileCells / (R > 0 ? R : 1);
  const int T = static_cast<int>(rows);
  std::vector<long long> usage;
  std::vector<std::vector<int>> running;

  // 1. Start line.
  if (best != nullptr) {
    if (fixedWidth) head += "\n";
    for (int a = 0; a <= last; a++)
      if (realized(a)) Appendf(head, "%d ", startOf(a));
    head += "\n";
    usage.assign(static_cast<std::size_t>(T) * R, 0);
    running.assign(T, std::vector<int>());
  }
  // 2. Mode line.
  if (multi) {
    for (int a = 1; a <= n; a++) Appendf(head, "%d ", selectedModes.Get(a));
    head += "\n";
  } else if (sat) {
    for (int a = 0; a <= n; a++) {
      if (!realized(a)) continue;
      ActivityLabel(a, label);
      Appendf(head, "%s ", label.c_str());
    }
    head += "\n";
  }
  // 3. Job table header.
  if (multi || sat) {
    if (!fixedWidth)
      rest += "\njob/mod:\tES\tST\tjob/mod:\tES\tST\tjob/mod:\tES\tST\n";
    else if (factor < 2)
      rest += "\njob/mod:   ES  ST   job/mod:   ES  ST   job/mod:   ES  ST   \n";
    else
      rest += "\njob/mod:     ES    ST   job/mod:     ES    ST   job/mod:     ES    ST   \n";
  } else {
    rest += fixedWidth ? "\njob:  ES  ST   job:  ES  ST   job:  ES  ST   job:  ES  ST   \n"
                       : "\njob:\tES\tST\tjob:\tES\tST\tjob:\tES\tST\tjob:\tES\tST\n";
  }
  // 4. Job table rows, entering each placed activity into the profile.
  const int perLine = multi || sat ? 3 : 4;
  int printed = 0;
  for (int a = 0; a <= last; a++) {
    if (sat && !realized(a)) continue;
    const int es = earliestStarts.Get(a), st = startOf(a);
    if (multi) {
      Appendf(rest, fixedWidth ? "%5d/%2d: %3d %3d   " : "%d/%d:\t%d\t%d\t", a + 1, mode(a), es, st);
    } else if (sat) {
      ActivityLabel(a, label);
      if (factor == 1)
        Appendf(rest, fixedWidth ? "%8s: %3d %3d   " : "%s:\t%d\t%d\t", label.c_str(), es, st);
      else
        Appendf(rest, fixedWidth ? "%8s: %5.2f %5.2f   " : "%s:\t%5.2f\t%5.2f\t", label.c_str(),
                static_cast<double>(es) / factor, static_cast<double>(st) / factor);
    } else {
      Appendf(rest, fixedWidth ? "%3d: %3d %3d   " : "%d:\t%d\t%d\t", a + 1, es, st);
    }
    if (++printed % perLine == 0) rest += "\n";
    if (best == nullptr || st < 0) continue;
    const long long end = static_cast<long long>(st) + Duration(a);
    for (long long t = st; t < end && t < T; t++) {
      for (int r = 1; r <= R; r++) usage[static_cast<std::size_t>(t) * R + (r - 1)] += Request(a, r);
      running[t].push_back(a);
    }
  }
  // 5. Time header.
  rest += "\n";
  rest += fixedWidth ? (factor == 1 ? "\ntime" : "\ntime ") : "\ntime\t";
  for (int r = 1; r <= R; r++) Appendf(rest, fixedWidth ? " %2d" : "%2d\t", Availability(r));
  rest += "| activities on progress";
  // 6. Profile lines, one per instant at which the profile changes.
  if (best == nullptr) return;
  for (int t = 0; t < T; t++) {
    if (t > 0 && running[t] == running[t - 1]) {
      bool same = true;
      for (int r = 0; r < R && same; r++)
        same = usage[static_cast<std::size_t>(t) * R + r] == usage[static_cast<std::size_t>(t - 1) * R + r];
      if (same) continue;
    }
    if (factor == 1)
      Appendf(rest, fixedWidth ? "\n%4d" : "\n%4d\t", t);
    else
      Appendf(rest, fixedWidth ? "\n%5.2f" : "\n%5.2f\t", static_cast<double>(t) / factor);
    for (int r = 0; r < R; r++)
      Appendf(rest, fixedWidth ? " %2lld" : " %2lld\t", usage[static_cast<std::size_t>(t) * R + r]);
    rest += "| ";
    const std::vector<int>& here = running[t];
    for (std::size_t e = 0; e < here.size(); e++) {
      if ((e + 1) % 10 == 0) {
        rest += fixedWidth ? (factor == 1 ? "\n    " : "\n     ") : "\n\t";
        for (int r = 0; r < R; r++) rest += fixedWidth ? "   " : "\t";
        rest += "| ";
      }
      const int a = here[e];
      if (multi) {
        Appendf(rest, "%d/%d ", a + 1, mode(a));
      } else if (sat) {
        ActivityLabel(a, label);
        Appendf(rest, "%s ", label.c_str());
      } else {
        Appendf(rest, "%d ", a + 1);
      }
    }
  }
}

void CRCPSP::ListSchedule(std::string& text) {
  std::string head, rest;
  WriteListing(head, rest, false);
  text += head;
  text += rest;
}

void CRCPSP::Show(FILE* file) {
  if (file == nullptr) return;
  std::string head, rest;
  WriteListing(head, rest, true);
  std::fputs(head.c_str(), file);
  std::fputs(rest.c_str(), file);
}
