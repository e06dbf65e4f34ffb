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
bool ValueAfterColon(const std::string& line, long long& value) {
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  value = ParseInt(line.c_str() + colon + 1);
  return true;
}

enum Section { kHeader, kPrecedences, kBeforeRequests, kRequests, kAvailabilities };
}  // namespace

bool CRCPSP::ReadPsplib(FILE* file) {
  const long long bytes = RemainingBytes(file);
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
  std::string line;
  TVector<const char*> tokens;

  while (!availabilitiesRead && ReadLine(file, line)) {
    switch (section) {
      case kHeader: {
        long long value;
        if (!haveRenewable && line.find("- renewable") != std::string::npos && ValueAfterColon(line, value)) {
          renewable = value;
          haveRenewable = true;
        } else if (!haveNonrenewable && line.find("- nonrenewable") != std::string::npos &&
                   ValueAfterColon(line, value)) {
          nonrenewable = value;
          haveNonrenewable = true;
        } else if (!haveJobs && line.find("supersource/sink") != std::string::npos && ValueAfterColon(line, value)) {
          jobs = value - 2;
          haveJobs = true;
        } else if (haveRenewable && haveNonrenewable && haveJobs &&
                   line.find("jobnr.    #modes  #successors   successors") != std::string::npos) {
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
        if (line.find("****") != std::string::npos) {
          section = kBeforeRequests;
          break;
        }
        const char* p = line.c_str();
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
          AddPrecedence(successorsOf, SaturateInt(s - 1));
          successorsLeft--;
        }
        break;
      }
      case kBeforeRequests:
        if (line.find("----") != std::string::npos) section = kRequests;
        break;
      case kRequests: {
        if (line.find("****") != std::string::npos) {
          section = kAvailabilities;
          break;
        }
        SplitTokens(line, tokens);
        if (tokens.count == 0) break;
        int first = 0;
        if (jobStart) {
          job = SaturateInt(static_cast<long long>(ParseInt(tokens.items[0])) - 1);
          // The two dummies (and numbers that are no job) take one line.
          if (job < 1 || job > Activities()) break;
          first = 1;
        }
        int mode = first < tokens.count ? ParseInt(tokens.items[first]) : 0;
        int duration = first + 1 < tokens.count ? ParseDecimal(tokens.items[first + 1]) : 0;
        SetModeDuration(job, mode, duration);
        SetDuration(job, duration);
        for (int r = 1; r <= Resources(); r++) {
          int at = first + 1 + r;
          int v = at < tokens.count ? ParseDecimal(tokens.items[at]) : 0;
          SetModeRequest(job, r, mode, v);
          SetRequest(job, r, v);
        }
        jobStart = mode == ModeCount(job);
        break;
      }
      case kAvailabilities: {
        SplitTokens(line, tokens);
        if (tokens.count == 0 || tokens.items[0][0] < '0' || tokens.items[0][0] > '9') break;
        for (int r = 1; r <= Resources(); r++)
          SetAvailability(r, r - 1 < tokens.count ? ParseDecimal(tokens.items[r - 1]) : 0);
        availabilitiesRead = true;
        break;
      }
    }
  }
  // Without resources there is no availability line to wait for.
  if (!availabilitiesRead && !(section == kAvailabilities && Resources() == 0)) return false;
  if (largestModeCount <= 1) {
    multiMode = 0;
    modeDurations.Resize(0, 0);
    modeRequests.Resize(0, 0);
    selectedModes.SetCount(0);
  }
  return true;
}
