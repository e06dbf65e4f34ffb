// Save: writes the instance in the layout of parameter 1 (SaveFormat):
// PSPLIB, Patterson or a DIMACS graph.  The PSPLIB and Patterson files
// read back into the same instance.
#include <string>

#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
const char kStars[] = "************************************************************************";
const char kDashes[] = "------------------------------------------------------------------------";
}  // namespace

bool CRCPSP::Save(FILE* file) {
  if (file == nullptr) return false;
  TLong format = Parameter(1);
  // Refusing here means that nothing has been written for an empty instance or an unknown format;
  // the default case below is therefore format 2.
  if (Activities() < 1 || format < 0 || format > 2) return false;
  switch (format) {
    case 0: WritePsplib(file); break;
    case 1: WritePatterson(file); break;
    default: WriteDimacs(file); break;
  }
  // Reports the errors the stream has seen so far. Output still in its buffer can fail later, when
  // the caller flushes or closes the file.
  return std::ferror(file) == 0;
}

void CRCPSP::WritePsplib(FILE* file) {
  const int n = Activities(), R = Resources(), renewable = RenewableResources();
  // The horizon written is the sum of the longest durations. The mode selection changed for it is
  // not switched back before returning.
  SelectLongestModes();
  long long horizon = 0;
  for (int i = 1; i <= n; i++) horizon += Duration(i);

  // The parenthesis opened here is closed by the first character of the large format below, after
  // the start times or "unknown".
  std::fprintf(file, "%s\nfile with basedata            : (", kStars);
  if (bestSchedule != nullptr) {
    for (int i = 1; i <= n; i++) std::fprintf(file, "%d ", bestSchedule->StartTime(i));
  } else {
    std::fputs("unknown", file);
  }
  // The arguments follow the order of the conversions across all the joined strings, so a field
  // added in the middle needs its argument at the same place. Jobs are n + 2 because both dummies
  // count.
  std::fprintf(file,
               ")\ninitial value random generator: \n%s\nprojects                      :  1\njobs (incl. "
               "supersource/sink ):  %d\nhorizon                       :  %d\nRESOURCES\n  - renewable                 :  "
               "%d   R\n  - nonrenewable              :  %d   N\n  - doubly constrained        :  0   D\n%s\nPROJECT "
               "INFORMATION:\npronr.  #jobs rel.date duedate tardcost  MPM-Time\n\t1     %d      0       10        1 "
               "      10\n%s\nPRECEDENCE RELATIONS:\njobnr.    #modes  #successors   successors\n",
               kStars, n + 2, SaturateInt(horizon), renewable, multiMode ? R - renewable : 0, kStars, n, kStars);

  // Job numbers in the file start at 1: activity 0 is job 1 and the end dummy n + 1 is job n + 2,
  // hence the + 1 here and on the successors. The dummies are written with one mode.
  for (int a = 0; a <= n + 1; a++) {
    int modes = multiMode && a >= 1 && a <= n ? ModeCount(a) : 1;
    int count = SuccessorCount(a);
    std::fprintf(file, "%4d %d %2d ", a + 1, modes, count);
    for (int k = 1; k <= count; k++) std::fprintf(file, "%d ", Successor(a, k) + 1);
    std::fputs("\n", file);
  }

  // Both lines are built in one pass so that names and capacities share the same column order. The
  // header is used twice, above the requests and above the availabilities.
  std::string header, capacities;
  char cell[32];
  for (int k = 1; k <= R; k++) {
    bool isRenewable = k <= renewable;
    // Non-renewable resources are numbered from 1 again: with two renewable ones, resource 3 is
    // written as N 1.
    std::snprintf(cell, sizeof cell, "  %c%2d", isRenewable ? 'R' : 'N', isRenewable ? k : k - renewable);
    header += cell;
    std::snprintf(cell, sizeof cell, " %2d", Availability(k));
    capacities += cell;
  }
  std::fprintf(file, "%s\nREQUESTS/DURATIONS:\njobnr. mode duration%s\n%s\n", kStars, header.c_str(), kDashes);

  for (int a = 0; a <= n + 1; a++) {
    bool dummy = a == 0 || a == n + 1;
    if (multiMode) {
      int modes = dummy ? 1 : ModeCount(a);
      for (int m = 1; m <= modes; m++) {
        // The dummies get zeros directly, without asking for mode data of activities 0 and n + 1.
        int duration = dummy ? 0 : ModeDuration(a, m);
        // The job number appears on the row of the first mode alone; later rows put four blanks in
        // its place, as wide as the number and its space, so the columns stay aligned.
        if (m == 1)
          std::fprintf(file, "%3d %d%6d ", a + 1, 1, duration);
        else
          std::fprintf(file, "    %d%6d ", m, duration);
        for (int k = 1; k <= R; k++) std::fprintf(file, " %2d", dummy ? 0 : ModeRequest(a, k, m));
        std::fputs("\n", file);
      }
    } else {
      std::fprintf(file, "%3d 1%6d ", a + 1, Duration(a));
      for (int k = 1; k <= R; k++) std::fprintf(file, " %2d", Request(a, k));
      std::fputs("\n", file);
    }
  }
  std::fprintf(file, "%s\nRESOURCEAVAILABILITIES:\n%s\n%s\n%s\n", kStars, header.c_str(), capacities.c_str(), kStars);
}

// This layout has no place for modes, so the durations and requests written are those that
// Duration and Request return at the time of the call.
void CRCPSP::WritePatterson(FILE* file) {
  const int n = Activities(), R = Resources();
  std::fprintf(file, "%-7d %-7d \n", n + 2, R);
  for (int k = 1; k <= R; k++) std::fprintf(file, "%-7d ", Availability(k));
  std::fputs("\n", file);
  // Stops before the end dummy, whose row follows the loop.
  for (int a = 0; a <= n; a++) {
    std::fprintf(file, "%-7d ", Duration(a));
    for (int k = 1; k <= R; k++) std::fprintf(file, "%-7d ", Request(a, k));
    int count = SuccessorCount(a);
    // An activity without successors is linked to the end dummy, number n + 2 in the file, so that
    // the network still closes there.
    if (count == 0) {
      std::fprintf(file, "%-7d %-7d ", 1, n + 2);
    } else {
      std::fprintf(file, "%-7d ", count);
      for (int k = 1; k <= count; k++) {
        std::fprintf(file, "%-7d ", Successor(a, k) + 1);
        // Long successor lists are broken after the 19th, 39th, ... entry.
        if (k < count && (k + 1) % 20 == 0) std::fputs("\n ", file);
      }
    }
    std::fputs("\n", file);
  }
  // The end dummy's row: R + 1 zeros for its duration and requests, then a zero for its successor
  // count.
  for (int k = 0; k <= R; k++) std::fprintf(file, "%-7d ", 0);
  std::fprintf(file, "%-7d \n", 0);
}

void CRCPSP::WriteDimacs(FILE* file) {
  // Nodes are the real activities 1 .. N and both ends of an edge are
  // activity numbers, as the DIMACS reader takes them; the links to the
  // dummies are no edges of the graph.
  const int n = Activities();
  // The "p" line comes first and states the number of edges, so they are counted in a pass of
  // their own. Both loops must apply the same test, or the count would not match the lines that
  // follow. With n = 3 and links 1-2, 1-3, 2-4 and 3-4, the last two lead to the end dummy and the
  // line reads "p 3 2".
  long long edges = 0;
  for (int i = 1; i <= n; i++)
    for (int k = 1, count = SuccessorCount(i); k <= count; k++)
      if (Successor(i, k) <= n) edges++;
  std::fprintf(file, "p %d %ld\n", n, static_cast<long>(edges));
  for (int i = 1; i <= n; i++)
    for (int k = 1, count = SuccessorCount(i); k <= count; k++) {
      int s = Successor(i, k);
      if (s <= n) std::fprintf(file, "e %ld %ld\n", static_cast<long>(i), static_cast<long>(s));
    }
}
