// Reads a PSPLIB file, single- or multi-mode (load format 0): the header
// counts, the precedence relations, the requests and durations of every
// mode and the availabilities.  Durations, requests and availabilities may
// be decimal; they are truncated toward zero.
#include <cstring>
#include <string>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

namespace {
// The integer after the first ":" of a header line; false without one.
bool ValueAfterColon(const char* line, long long& value) {
  const char* colon = std::strchr(line, ':');
  if (colon == nullptr) return false;
  value = ParseInt(colon + 1);
  return true;
}

// Whether line contains mark, a run of one repeated character: most lines
// do not even hold the character.
bool Contains(const char* line, const char* mark) {
  return std::strchr(line, mark[0]) != nullptr && std::strstr(line, mark) != nullptr;
}

// The blank-separated tokens of a line ended by '\0', each ended in place.
struct TLineCursor {
  char* p;
  // The next token; null at the end of the line (and after it).
  const char* Next() {
    while (*p == ' ' || *p == '\t' || *p == '\r') p++;
    if (*p == '\0') return nullptr;
    char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r') p++;
    if (*p != '\0') *p++ = '\0';
    return start;
  }
};

enum Section { kHeader, kPrecedences, kBeforeRequests, kRequests, kAvailabilities };
}  // namespace

bool CRCPSP::ReadPsplib(FILE* file) {
  long long renewable = 0, nonrenewable = 0, jobs = 0;
  bool haveRenewable = false, haveNonrenewable = false, haveJobs = false;
  Section section = kHeader;
  int largestModeCount = 0;
  long long modeCells = 0;
  // Successors still expected on continuation lines, and whose they are.
  long long successorsLeft = 0;
  int successorsOf = 0;
  // Requests: whether the next line starts a job, and the job it continues.
  bool jobStart = true;
  int job = 0;
  bool availabilitiesRead = false;
  // The file is read whole (the reader reads it to its end anyway) and
  // taken line by line, each line ended in place.
  std::string text;
  ReadRest(file, text);
  TVector<const char*> tokens;
  char* const all = &text[0];
  const std::size_t size = text.size();
  const long long bytes = static_cast<long long>(size);

  for (std::size_t at = 0; !availabilitiesRead && at < size;) {
    char* line = all + at;
    char* stop = static_cast<char*>(std::memchr(line, '\n', size - at));
    if (stop == nullptr) stop = all + size;
    *stop = '\0';  // the terminator itself when the file has no final line end
    at = static_cast<std::size_t>(stop - all) + 1;
    switch (section) {
      case kHeader: {
        long long value;
        if (!haveRenewable && std::strstr(line, "- renewable") != nullptr && ValueAfterColon(line, value)) {
          renewable = value;
          haveRenewable = true;
        } else if (!haveNonrenewable && std::strstr(line, "- nonrenewable") != nullptr &&
                   ValueAfterColon(line, value)) {
          nonrenewable = value;
          haveNonrenewable = true;
        } else if (!haveJobs && std::strstr(line, "supersource/sink") != nullptr && ValueAfterColon(line, value)) {
          jobs = value - 2;
          haveJobs = true;
        } else if (haveRenewable && haveNonrenewable && haveJobs &&
                   std::strstr(line, "jobnr.    #modes  #successors   successors") != nullptr) {
          // Each real job takes a precedence line and a request line.
          if (renewable < 0 || nonrenewable < 0 || !Fits(jobs, renewable + nonrenewable, bytes, 8)) return false;
          SetActivities(static_cast<int>(jobs));
          SetResources(static_cast<int>(renewable + nonrenewable));
          SetMultiMode(1);
          SetRenewableResources(static_cast<int>(renewable));
          section = kPrecedences;
        }
        break;
      }
      case kPrecedences: {
        if (Contains(line, "****")) {
          section = kBeforeRequests;
          break;
        }
        const char* p = line;
        if (successorsLeft == 0) {
          long long number, modes, count;
          if (!ScanInt(p, number) || !ScanInt(p, modes) || !ScanInt(p, count)) break;
          int a = SaturateInt(number - 1);
          if (a >= 1 && a <= Activities()) {
            if (modes > kMaxModes) return false;
            modeCells += (modes > 0 ? modes : 0) * Resources();
            if (modeCells > kMaxRequestCells) return false;
            SetModeCount(a, static_cast<int>(modes));
            if (modes > largestModeCount) largestModeCount = static_cast<int>(modes);
          }
          successorsOf = a;
          successorsLeft = count > 0 ? count : 0;
        }
        long long s;
        while (successorsLeft > 0 && ScanInt(p, s)) {
          AppendArc(successorsOf, SaturateInt(s - 1));
          successorsLeft--;
        }
        break;
      }
      case kBeforeRequests:
        if (Contains(line, "----")) section = kRequests;
        break;
      case kRequests: {
        if (Contains(line, "****")) {
          section = kAvailabilities;
          break;
        }
        TLineCursor cursor{line};
        const char* token = cursor.Next();
        if (token == nullptr) break;
        if (jobStart) {
          job = SaturateInt(static_cast<long long>(ParseInt(token)) - 1);
          // The two dummies (and numbers that are no job) take one line.
          if (job < 1 || job > Activities()) break;
          token = cursor.Next();
        }
        const int mode = token != nullptr ? ParseInt(token) : 0;
        token = cursor.Next();
        const int duration = token != nullptr ? ParseDecimal(token) : 0;
        const int modes = ModeCount(job), R = Resources();
        // What SetModeDuration, SetDuration, SetModeRequest and SetRequest
        // do, with the rows looked up once per line.
        const bool known = mode >= 1 && mode <= modes;
        if (known) modeDurations.sets.items[job]->items[mode - 1] = duration;
        durations.items[job] = duration;
        int* cells = known ? modeRequests.sets.items[job]->items : nullptr;
        TVector<int>& plain = requests[job];
        if (plain.count < R) {
          int old = plain.count;
          plain.SetCount(R);
          for (int r = old; r < R; r++) plain.items[r] = 0;
        }
        for (int r = 0; r < R; r++) {
          token = cursor.Next();
          const int v = token != nullptr ? ParseDecimal(token) : 0;
          if (cells != nullptr) cells[r * modes + (mode - 1)] = v;
          plain.items[r] = v;
        }
        jobStart = mode == modes;
        break;
      }
      case kAvailabilities: {
        SplitTokens(line, stop, tokens);
        if (tokens.count == 0 || tokens.items[0][0] < '0' || tokens.items[0][0] > '9') break;
        for (int r = 1; r <= Resources(); r++)
          SetAvailability(r, r - 1 < tokens.count ? ParseDecimal(tokens.items[r - 1]) : 0);
        availabilitiesRead = true;
        break;
      }
    }
  }
  LinkDummies();
  // Without resources there is no availability line to wait for.
  if (!availabilitiesRead && !(section == kAvailabilities && Resources() == 0)) return false;
  if (largestModeCount <= 1) {
    multiMode = 0;
    ReleaseRows(modeDurations);
    ReleaseRows(modeRequests);
    selectedModes.SetCount(0);
  }
  return true;
}
