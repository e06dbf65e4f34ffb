// Reads a PSPLIB file, single- or multi-mode (load format 0): the header
// counts, the precedence relations, the requests and durations of every
// mode and the availabilities.  Durations, requests and availabilities are
// whole numbers ("8.5" and "1e9" are refused, as every reader refuses
// them).  The tables must hold every job the header announces, in order,
// each line complete.
//
// TPsplibReader takes the file line by line; each section of the file has
// a reader of its own (Header, Precedences, BeforeRequests, Requests,
// Availabilities), which reads one line into the instance and says when
// the next section begins.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

namespace {
// Whether line contains mark, a run of one repeated character: most lines
// do not even hold the character.
bool Contains(const char* line, const char* mark) {
  return std::strchr(line, mark[0]) != nullptr && std::strstr(line, mark) != nullptr;
}

// Whether a token starts like a number (digit, sign or point).
bool NumberLike(const char* token) {
  return (*token >= '0' && *token <= '9') || *token == '-' || *token == '+' || *token == '.';
}

// The header values the reader needs, each taken at its first line.
struct THeaderValue {
  const char* key;   // what the line contains
  const char* what;  // what the value is, for reasons
  long long value = 0;
  bool seen = false;
};
}  // namespace

class TPsplibReader {
 public:
  TPsplibReader(CRCPSP& engine, TReadError& error, long long bytes) : e(engine), error(error), bytes(bytes) {
    e.largestModeCount = 0;
  }

  // One line of the file (number, ended in place at stop) in the section
  // the reader has come to; false with the reason in error.
  bool Line(char* line, char* stop, int number) {
    switch (section) {
      case kHeader: return Header(line, stop, number);
      case kPrecedences: return Precedences(line, stop, number);
      case kBeforeRequests: return BeforeRequests(line, number);
      case kRequests: return Requests(line, stop, number);
      case kAvailabilities: return Availabilities(line, stop, number);
    }
    return true;
  }

  // The availabilities are the last thing read.
  bool Done() const { return availabilitiesRead; }

  // After the last line read (last): false with the reason when the file
  // ended before its tables did.
  bool End(int last) {
    switch (section) {
      case kHeader:
        for (const THeaderValue& h : header)
          if (!h.seen) return error.Say(last, "the file ends without a header line giving %s", h.what);
        return error.Say(last, "the file ends without the precedence table (\"jobnr.    #modes  #successors   "
                               "successors\")");
      case kPrecedences:
        return error.Say(last, "the file ends inside the precedence table, after job %d of %d", nextJob - 1, jobs);
      case kBeforeRequests:
        return error.Say(last, "the file ends before the requests table");
      case kRequests:
        return error.Say(last, "the file ends inside the requests table, at job %d of %d", job, jobs);
      case kAvailabilities:
        // Without resources there is no availability line to wait for.
        if (!availabilitiesRead && e.Resources() > 0)
          return error.Say(last, "the file ends without the availabilities of the %d resources", e.Resources());
        break;
    }
    return true;
  }

 private:
  enum Section { kHeader, kPrecedences, kBeforeRequests, kRequests, kAvailabilities };

  CRCPSP& e;
  TReadError& error;
  const long long bytes;  // the size of the file
  Section section = kHeader;
  TVector<const char*> tokens;
  // Header.
  THeaderValue header[3] = {{"- renewable", "the number of renewable resources"},
                            {"- nonrenewable", "the number of non-renewable resources"},
                            {"supersource/sink", "the number of jobs"}};
  bool projectLine = false;  // the next line holds the project information
  int jobs = 0;              // N + 2: every job of the file, the dummies included
  // Precedences: the next job expected, the successors still expected on
  // continuation lines, whose they are and the line of its record.
  long long modeCells = 0;
  int nextJob = 1;
  long long successorsLeft = 0, successorCount = 0;
  int successorsOf = 0, recordLine = 0;
  // The job whose record last listed each job as a successor (repeats
  // are refused).
  std::vector<int> listedBy;
  // Requests: the job and mode expected next.
  int job = 1, mode = 1;
  bool availabilitiesRead = false;
  THorizon horizon;  // the sum of the durations must fit

  // The header counts up to the precedence table's title line, which sets
  // up the instance.
  bool Header(char* line, char* stop, int number) {
    // The project information repeats the number of real jobs.
    if (projectLine) {
      SplitTokens(line, stop, tokens);
      if (tokens.count == 0) return true;
      projectLine = false;
      long long real = 0;
      if (header[2].seen && tokens.count >= 2 && IntegerToken(tokens.items[1], real) && real != header[2].value - 2)
        return error.Say(number, "the project information announces %lld jobs, the header %lld with source and sink",
                         real, header[2].value);
      return true;
    }
    if (std::strstr(line, "pronr.") != nullptr) {
      projectLine = true;
      return true;
    }
    bool taken = false;
    for (THeaderValue& h : header) {
      if (taken || h.seen || std::strstr(line, h.key) == nullptr) continue;
      const char* colon = std::strchr(line, ':');
      if (colon == nullptr) continue;
      taken = true;
      char* rest = line + (colon - line) + 1;
      SplitTokens(rest, stop, tokens);
      if (tokens.count == 0 || !IntegerToken(tokens.items[0], h.value))
        return error.Say(number, "expected %s after \":\", found %s", h.what,
                         tokens.count > 0 ? Quoted(tokens.items[0]).c_str() : "nothing");
      long long min = &h == &header[2] ? 3 : 0;
      if (h.value < min || h.value > INT_MAX)
        return error.Say(number, "%s", RangeReason(h.what, h.value, min, INT_MAX).c_str());
      h.seen = true;
    }
    if (taken || std::strstr(line, "jobnr.    #modes  #successors   successors") == nullptr) return true;
    for (const THeaderValue& h : header)
      if (!h.seen) return error.Say(number, "the precedence table begins before the header gave %s", h.what);
    const long long renewable = header[0].value, resources = header[0].value + header[1].value;
    // Each real job takes a precedence line and a request line.
    if (!CRCPSP::Fits(header[2].value - 2, resources, bytes, 8, error, number)) return false;
    jobs = static_cast<int>(header[2].value);
    listedBy.assign(jobs + 1, 0);
    e.SetActivities(jobs - 2);
    e.SetResources(static_cast<int>(resources));
    e.SetMultiMode(1);
    e.SetRenewableResources(static_cast<int>(renewable));
    section = kPrecedences;
    return true;
  }

  // A record (job number, mode count, successor count, successors) or the
  // continuation of one, up to the "****" line.
  bool Precedences(char* line, char* stop, int number) {
    if (Contains(line, "****")) {
      if (successorsLeft > 0)
        return error.Say(recordLine, "job %d announces %lld successors but lists %lld", successorsOf, successorCount,
                         successorCount - successorsLeft);
      if (nextJob <= jobs)
        return error.Say(number, "the precedence table ends after job %d; the header announces %d jobs", nextJob - 1,
                         jobs);
      section = kBeforeRequests;
      return true;
    }
    SplitTokens(line, stop, tokens);
    if (tokens.count == 0) return true;
    int first = 0;
    if (successorsLeft == 0) {
      if (!Record(number)) return false;
      first = 3;
    } else if (tokens.count > successorsLeft) {
      // A continuation line holds only the successors still expected:
      // this is the next record, and the count was too high.
      return error.Say(recordLine, "job %d announces %lld successors but lists %lld", successorsOf, successorCount,
                       successorCount - successorsLeft);
    }
    if (tokens.count - first > successorsLeft)
      return error.Say(number, "job %d lists more successors than its count of %lld", successorsOf, successorCount);
    for (int k = first; k < tokens.count; k++) {
      long long s;
      if (!IntegerToken(tokens.items[k], s))
        return error.Say(number, "expected a successor of job %d, found %s", successorsOf,
                         Quoted(tokens.items[k]).c_str());
      if (s < 1 || s > jobs)
        return error.Say(number, "successor %s of job %d is outside the jobs 1..%d the header announces",
                         Quoted(tokens.items[k]).c_str(), successorsOf, jobs);
      if (s <= successorsOf)
        return error.Say(number,
                         "arc %d -> %lld does not run from a lower to a higher number (jobs must be numbered in "
                         "precedence order)",
                         successorsOf, s);
      if (listedBy[s] == successorsOf) return error.Say(number, "job %d lists successor %lld twice", successorsOf, s);
      listedBy[s] = successorsOf;
      e.AppendArc(successorsOf - 1, static_cast<int>(s) - 1);
      successorsLeft--;
    }
    return true;
  }

  // The head of a new precedence record: job number, mode count,
  // successor count (the tokens of the line).
  bool Record(int number) {
    long long values[3] = {0, 0, 0};
    for (int k = 0; k < 3; k++) {
      static const char* const kWhat[3] = {"a job number", "the number of modes", "the number of successors"};
      if (k >= tokens.count)
        return error.Say(number, "expected %s at the end of the line (job number, modes, successors)", kWhat[k]);
      if (!IntegerToken(tokens.items[k], values[k]))
        return error.Say(number, "expected %s, found %s", kWhat[k], Quoted(tokens.items[k]).c_str());
    }
    if (values[0] != nextJob) {
      if (values[0] > jobs && nextJob > jobs)
        return error.Say(number, "job %lld is beyond the %d jobs the header announces", values[0], jobs);
      return error.Say(number, "expected job %d, found job %s", nextJob, Quoted(tokens.items[0]).c_str());
    }
    if (values[1] < 1 || values[1] > CRCPSP::kMaxModes)
      return error.Say(number, "the number of modes of job %d is %lld, outside 1..%d", nextJob, values[1],
                       CRCPSP::kMaxModes);
    if (values[2] < 0 || values[2] > jobs - nextJob)
      return error.Say(number, "the number of successors of job %d is %lld, outside 0..%d", nextJob, values[2],
                       jobs - nextJob);
    const int a = nextJob - 1;
    if (a >= 1 && a <= e.Activities()) {
      modeCells += values[1] * e.Resources();
      if (modeCells > CRCPSP::kMaxRequestCells)
        return error.Say(number, "the modes ask for more than the %lld requests read", CRCPSP::kMaxRequestCells);
      e.SetModeCount(a, static_cast<int>(values[1]));
      if (values[1] > e.largestModeCount) e.largestModeCount = static_cast<int>(values[1]);
    }
    successorsOf = nextJob++;
    successorsLeft = successorCount = values[2];
    recordLine = number;
    return true;
  }

  // Between the tables: up to the requests table's "----" line.
  bool BeforeRequests(const char* line, int number) {
    if (Contains(line, "----")) {
      section = kRequests;
    } else if (Contains(line, "****")) {
      return error.Say(number, "expected the requests table (its \"----\" line), found the end of a section");
    }
    return true;
  }

  // One mode of one job: its line starts with the job number when it is
  // the job's first mode, then the mode, the duration and the requests.
  bool Requests(char* line, char* stop, int number) {
    if (Contains(line, "****")) {
      if (job <= jobs)
        return error.Say(number, "the requests table ends before mode %d of job %d; the header announces %d jobs",
                         mode, job, jobs);
      section = kAvailabilities;
      return true;
    }
    SplitTokens(line, stop, tokens);
    if (tokens.count == 0) return true;
    if (job > jobs) return error.Say(number, "a request line after the last of the %d jobs the header announces", jobs);
    const int a = job - 1;
    const int modes = a >= 1 && a <= e.Activities() ? e.ModeCount(a) : 1;
    const int R = e.Resources();
    // A job's first line starts with its number; the lines of its
    // further modes leave it out.
    const int head = mode == 1 ? 1 : 0;
    if (head == 0 && tokens.count == 3 + R)
      return error.Say(number, "job %d lists %d of the %d modes its precedence line announces", job, mode - 1, modes);
    if (tokens.count != head + 2 + R) {
      if (tokens.count < head + 2 + R)
        return error.Say(number, "job %d mode %d: expected %d numbers (%smode, duration and %d requests), found %d", job,
                         mode, head + 2 + R, head ? "job, " : "", R, tokens.count);
      return error.Say(number, "job %d mode %d: unexpected %s after the requests for the %d resources", job, mode,
                       Quoted(tokens.items[head + 2 + R]).c_str(), R);
    }
    long long value;
    if (head == 1 && (!IntegerToken(tokens.items[0], value) || value != job))
      return error.Say(number, "expected job %d, found %s", job, Quoted(tokens.items[0]).c_str());
    if (!IntegerToken(tokens.items[head], value) || value != mode)
      return error.Say(number, "expected mode %d of job %d, found %s", mode, job, Quoted(tokens.items[head]).c_str());
    // The duration, then one request per resource.
    for (int k = head + 1; k < tokens.count; k++) {
      const int r = k - head - 1;  // 0: the duration
      if (!IntegerToken(tokens.items[k], value))
        return error.Say(number, "expected the %s of job %d mode %d, found %s", r == 0 ? "duration" : "request", job,
                         mode, Quoted(tokens.items[k]).c_str());
      if (value < 0 || value > INT_MAX) {
        char what[96];
        if (r == 0)
          std::snprintf(what, sizeof what, "the duration of job %d mode %d", job, mode);
        else
          std::snprintf(what, sizeof what, "the request of job %d mode %d for resource %d", job, mode, r);
        return error.Say(number, "%s", RangeReason(what, value, 0, INT_MAX).c_str());
      }
      if (a < 1 || a > e.Activities()) continue;  // the dummies' values are not kept
      const int v = static_cast<int>(value);
      if (r == 0 && !horizon.Add(a, e.Activities(), v, number, error)) return false;
      if (r == 0) {
        e.SetModeDuration(a, mode, v);
        e.SetDuration(a, v);
      } else {
        e.SetModeRequest(a, r, mode, v);
        e.SetRequest(a, r, v);
      }
    }
    if (mode == modes) {
      job++;
      mode = 1;
    } else {
      mode++;
    }
    return true;
  }

  // The first line that starts with a number: one availability per
  // resource (title lines before it are passed over).
  bool Availabilities(char* line, char* stop, int number) {
    SplitTokens(line, stop, tokens);
    const int R = e.Resources();
    if (Contains(line, "****") && R > 0)
      return error.Say(number, "expected the availabilities of the %d resources, found the end of a section", R);
    if (tokens.count == 0 || !NumberLike(tokens.items[0])) return true;  // titles
    for (int r = 1; r <= R; r++) {
      long long value;
      if (r - 1 >= tokens.count)
        return error.Say(number, "expected the availability of resource %d (of %d) at the end of the line", r, R);
      if (!IntegerToken(tokens.items[r - 1], value))
        return error.Say(number, "expected the availability of resource %d, found %s", r,
                         Quoted(tokens.items[r - 1]).c_str());
      if (value < 0 || value > INT_MAX) {
        char what[64];
        std::snprintf(what, sizeof what, "the availability of resource %d", r);
        return error.Say(number, "%s", RangeReason(what, value, 0, INT_MAX).c_str());
      }
      e.SetAvailability(r, static_cast<int>(value));
    }
    if (tokens.count > R)
      return error.Say(number, "unexpected %s after the availabilities of the %d resources",
                       Quoted(tokens.items[R]).c_str(), R);
    availabilitiesRead = true;
    return true;
  }
};

bool CRCPSP::ReadPsplib(FILE* file) {
  // The file is read whole (the reader reads it to its end anyway) and
  // taken line by line, each line ended in place.
  std::string text;
  ReadRest(file, text);
  TReadError error;
  bool read = ReadPsplibText(text, error);
  LinkDummies();
  if (!read) return Refuse(error);
  if (largestModeCount <= 1) {
    multiMode = 0;
    ReleaseRows(modeDurations);
    ReleaseRows(modeRequests);
    selectedModes.SetCount(0);
  }
  return true;
}

bool CRCPSP::ReadPsplibText(std::string& text, TReadError& error) {
  char* const all = &text[0];
  const std::size_t size = text.size();
  TPsplibReader reader(*this, error, static_cast<long long>(size));
  int number = 0;  // the line's number
  for (std::size_t at = 0; !reader.Done() && at < size;) {
    char* line = all + at;
    char* stop = static_cast<char*>(std::memchr(line, '\n', size - at));
    if (stop == nullptr) stop = all + size;
    *stop = '\0';  // the terminator itself when the file has no final line end
    at = static_cast<std::size_t>(stop - all) + 1;
    number++;
    if (!reader.Line(line, stop, number)) return false;
  }
  return reader.End(number > 0 ? number : 1);
}
