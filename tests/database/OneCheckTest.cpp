// The check of one submitted schedule against what it gave before it was
// made one pass: on some 1,100 result rows of every kind (single-mode
// Patterson and PSPLIB, multi-mode, with a satisfiability part; wrong field
// counts, modes, realizations, texts that are no number) the verdict, the
// reason, the messages (the listing), the solution reports and the whole
// violation list (with the schedule as read) are those recorded in
// fixtures/check/recorded.txt.  With ORVANEL_RECORD_CHECKS=FILE set, the
// test writes what it finds to FILE instead of comparing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FileText.h"
#include "InstanceTestSupport.h"
#include "Session.h"
#include "Verification.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/ScheduleViolations.h"

namespace {
// A small deterministic generator (xorshift).
class TRandom {
 public:
  explicit TRandom(unsigned seed) : state(seed * 2654435761u + 1) {}
  int Below(int n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state % static_cast<unsigned>(n));
  }

 private:
  unsigned state;
};

// FNV-1a, 64 bits.
unsigned long long Hash(const std::string& text) {
  unsigned long long h = 1469598103934665603ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

struct TRow {
  const char* file;
  int format;
  std::string row;
};

std::string Join(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += ";" + std::to_string(v);
  return text;
}

// The rows: random ones of four instances of every kind, then hand-made
// oddities.
std::vector<TRow> Rows() {
  std::vector<TRow> rows;
  TRandom random(2025);
  // four.rcp: 1 -> 4 (as 2 -> 5), 3 -> 4; one resource of 3.
  for (int trial = 0; trial < 300; trial++) {
    std::vector<int> starts = {0, random.Below(5), random.Below(5), random.Below(5), random.Below(6), 0};
    if (random.Below(8) == 0) starts[random.Below(6)] = -1 - random.Below(2);
    if (random.Below(10) == 0) starts[0] = 1;
    starts[5] = 3 + random.Below(6);
    const int value = random.Below(4) == 0 ? starts[5] + random.Below(3) - 1 : starts[5];
    if (random.Below(12) == 0) starts.pop_back();
    if (random.Below(15) == 0) starts.push_back(random.Below(9));
    rows.push_back({"four.rcp", 1, "1;heuristic;" + std::to_string(value) + ";0" + Join(starts)});
  }
  // j301_1 from its optimal schedule, a few starts moved.
  const std::vector<int> optimal = {0,  8,  0,  0,  10, 31, 8,  4,  6,  6,  16, 13, 4,  15, 16, 13,
                                    23, 10, 13, 25, 29, 29, 36, 38, 32, 25, 15, 32, 18, 41, 35, 43};
  for (int trial = 0; trial < 200; trial++) {
    std::vector<int> starts = optimal;
    const int moves = random.Below(4);
    for (int k = 0; k < moves; k++) starts[1 + random.Below(31)] += random.Below(9) - 4;
    if (random.Below(20) == 0) starts.pop_back();
    rows.push_back({"j301_1.sm", 0, "1;heuristic;" + std::to_string(starts.back()) + ";0" + Join(starts)});
  }
  // small.mm: 3 real activities with 2, 3 and 1 modes; R 1 = 4, N 1 = 9.
  for (int trial = 0; trial < 300; trial++) {
    std::vector<int> modes = {1 + random.Below(2), 1 + random.Below(3), 1};
    if (random.Below(8) == 0) modes[random.Below(3)] = random.Below(2) == 0 ? 0 : 4;
    std::vector<int> starts = {0, random.Below(3), random.Below(3), 2 + random.Below(6), 0};
    starts[4] = 6 + random.Below(6);
    const int value = random.Below(5) == 0 ? starts[4] - 1 : starts[4];
    if (random.Below(12) == 0) starts.pop_back();
    if (random.Below(15) == 0) modes.pop_back();
    rows.push_back({"small.mm", 0, "1;heuristic;" + std::to_string(value) + ";0" + Join(modes) + Join(starts)});
  }
  // choice.rcs: activity 1 or 2 (variables 2, 3), exactly one of them.
  const char* const realizations[] = {"ttftt", "tfttt", "ttttt", "tffft", "fttft", "ttftf", "ttft", "ttfttt", "tFttt"};
  for (int trial = 0; trial < 300; trial++) {
    std::string realization = realizations[random.Below(9)];
    int realized = 0;
    for (char c : realization) realized += c != 'f' ? 1 : 0;
    std::vector<int> starts;
    for (int k = 0; k < realized; k++) starts.push_back(random.Below(7));
    if (!starts.empty() && random.Below(4) != 0) starts[0] = 0;
    if (random.Below(3) == 0) {
      const bool first = random.Below(2) == 0;
      realization = first ? "ttftt" : "tfttt";
      starts = first ? std::vector<int>{0, 0, 3, 7} : std::vector<int>{0, 0, 2, 6};
      if (random.Below(3) == 0) starts[1 + random.Below(3)] += random.Below(3) - 1;
    }
    if (random.Below(10) == 0 && !starts.empty()) starts.pop_back();
    const std::string last = starts.empty() ? "0" : std::to_string(starts.back());
    rows.push_back({"choice.rcs", 7, "1;heuristic;" + last + ";0;" + realization + Join(starts)});
  }
  // Oddities of every kind.
  const TRow odd[] = {
      {"four.rcp", 1, "1;heuristic;6;0"},
      {"four.rcp", 1, "1;heuristic;6.0;0;0;0;3;0;2;6"},
      {"four.rcp", 1, "1;heuristic;x;0;0;0;3;0;2;6"},
      {"four.rcp", 1, "1;heuristic;6;0;0;0;3;x;2;6"},
      {"four.rcp", 1, "1;heuristic;6;0;0;0;3;0;2;abc"},
      {"four.rcp", 1, "1;heuristic;99999999999;0;0;0;3;0;2;99999999999"},
      {"four.rcp", 1, "1;heuristic;6;0;0;0;3;0;2;6;7;8"},
      {"four.rcp", 1, "1;heuristic;-2;0;0;0;3;0;2;-2"},
      {"four.rcp", 1, "1;optimal;6;0;0;0;3;0;2;6"},
      {"five.rcp", 1, "1;heuristic;9;0;0;0;0;0;0;0;9"},
      {"five.rcp", 1, "1;heuristic;9;0;0;0;1;2;3;4;5"},
      {"j301_1.sm", 0, "1;heuristic;43;0"},
      {"j301_1.sm", 0, "1;heuristic;43;0;0"},
      {"small.mm", 0, "1;heuristic;11;0;1;1;1;0;0;2;6;11"},
      {"small.mm", 0, "1;heuristic;11;0;2;2;1;0;0;5;8;13"},
      {"small.mm", 0, "1;heuristic;11;0;x;1;1;0;0;2;6;11"},
      {"small.mm", 0, "1;heuristic;11;0;1;1;1;0;0;2;6"},
      {"small.mm", 0, "1;heuristic;11;0;1;1;1;0;0;2;6;11;12"},
      {"small.mm", 0, "1;heuristic;11;0;1;9;1;0;0;2;6;11"},
      {"small.mm", 0, "1;heuristic;11;0"},
      {"choice.rcs", 7, "1;heuristic;7;0"},
      {"choice.rcs", 7, "1;heuristic;7;0;ttftt"},
      {"choice.rcs", 7, "1;heuristic;7;0;ttftt;0;0;3;7;8"},
      {"choice.rcs", 7, "1;heuristic;7;0;ttftt;0;x;3;7"},
      {"choice.rcs", 7, "1;heuristic;7;0;fffff;0"},
      {"choice.rcs", 7, "1;heuristic;7;0;ttttf;0;0;0;4"},
      {"choice.rcs", 7, "1;heuristic;6;0;tfttt;0;0;2;6"},
      {"choice.rcs", 7, "1;heuristic;6;0;tftt;0;0;2;6"},
      {"choice.rcs", 7, "1;heuristic;7;0;ttftt;-1;0;3;7"},
  };
  for (const TRow& row : odd) rows.push_back(row);
  return rows;
}

std::unique_ptr<CRCPSP> Load(const std::string& path, int format) {
  std::unique_ptr<CRCPSP> engine(new CRCPSP());
  FILE* f = std::fopen(path.c_str(), "r");
  EXPECT_NE(f, nullptr) << path;
  if (f == nullptr) return engine;
  engine->SetParameter(0, format);
  EXPECT_TRUE(engine->Load(f)) << path;
  std::fclose(f);
  return engine;
}

std::vector<std::string> Split(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream in(row);
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  return fields;
}

// The schedule as read and every violation, field by field.
std::string Described(const TScheduleCheck& check) {
  std::ostringstream out;
  out << check.activities << " " << check.multiMode << check.satisfiability << " h" << check.horizon << " v"
      << check.value << " l" << check.lastField << "\n";
  for (std::size_t a = 0; a < check.starts.size(); a++)
    out << check.starts[a] << "/" << check.given[a] << "/" << check.modes[a] << "/" << check.durations[a] << "/"
        << check.realized[a] << " ";
  out << "\n";
  for (const TViolation& v : check.violations) {
    out << v.kind << " " << v.activity << " " << v.predecessor << " " << v.resource << " " << v.from << " " << v.to
        << " " << v.amount << " " << v.limit << " [";
    for (int a : v.involved) out << a << " ";
    out << "] " << v.text << "\n";
  }
  return out.str();
}

std::string Boxes(const FakeHost& host) {
  std::string all;
  for (const FakeHost::Box& box : host.boxes) all += box.caption + "\x1e" + box.text + "\x1f";
  return all;
}

// What the check of one row found: the verdict, the reason, hashes of the
// messages (verbose, then with the reports), of the reports and of the
// schedule as read with its violations.
struct TFound {
  bool verified = false, failed = false;
  std::size_t violations = 0;
  unsigned kinds = 0;  // bit k: a violation of kind k
  std::string reason, messages, reports, schedule;
  std::string Line(const std::string& row) const {
    char line[256];
    std::snprintf(line, sizeof line, "%016llx %d %d %zu %016llx %016llx %016llx %016llx", Hash(row), verified ? 1 : 0,
                  failed ? 1 : 0, violations, Hash(reason), Hash(messages), Hash(reports), Hash(schedule));
    return line;
  }
};

// The check of one row, once with the listing and once with the PSPLIB and
// QUARX reports, each on a freshly loaded instance.
TFound Check(const ScratchFolder& scratch, const TRow& r) {
  TFound found;
  const std::string path = DatabaseFixturePath(std::string("upload/") + r.file);
  const std::string datasetFile = scratch / "set.csv";
  TCSVTable results;
  TableFromText(results, r.row + "\n");
  for (int pass = 0; pass < 2; pass++) {
    FakeHost host;
    TSession session(&host);
    std::unique_ptr<CRCPSP> engine = Load(path, r.format);
    std::unique_ptr<CRCPSP> pictured = Load(path, r.format);
    std::string blocks;
    TVerifyOptions options;
    options.datasetFile = datasetFile;
    options.instanceID = 1;
    options.verbose = pass == 0;
    options.psplibReport = options.quarxReport = pass == 1;
    options.quarxBlocks = &blocks;
    // One pass gives the verdict, the messages and every violation; the
    // violations alone (without the verification) are the same.
    const TVerifyResult result = VerifyLoadedSolution(session, *engine, r.file, results.items[0], options);
    const bool verified = result.verified, failed = result.failed;
    const std::string& reason = result.reason;
    const TScheduleCheck& check = result.schedule;
    EXPECT_EQ(Described(CheckSubmittedSchedule(*pictured, Split(r.row))), Described(check)) << r.row;
    found.messages += Boxes(host) + "\x1d";
    if (pass == 0) {
      found.verified = verified;
      found.failed = failed;
      found.reason = reason;
      found.violations = check.violations.size();
      for (const TViolation& v : check.violations) found.kinds |= 1u << v.kind;
      found.schedule = Described(check);
    } else {
      EXPECT_EQ(verified, found.verified) << r.row;
      EXPECT_EQ(reason, found.reason) << r.row;
      const std::string report = PsplibReportName(datasetFile, r.file);
      found.reports = ReadAll(report) + "\x1d" + blocks;
      std::remove(report.c_str());
    }
  }
  return found;
}
}  // namespace

TEST(OneCheck, VerdictListingReportsAndViolationsAsRecorded) {
  ScratchFolder scratch;
  const std::vector<TRow> rows = Rows();
  ASSERT_GT(rows.size(), 1000u);
  std::vector<std::string> lines;
  int verified = 0, kinds[8] = {0};
  for (const TRow& r : rows) {
    const TFound found = Check(scratch, r);
    lines.push_back(found.Line(r.row));
    verified += found.verified ? 1 : 0;
    for (int k = 0; k < 8; k++) kinds[k] += (found.kinds >> k) & 1u;
  }
  // Neither all rows verify nor none, and every kind of violation is among
  // them, many times.
  EXPECT_GT(verified, 100);
  EXPECT_LT(verified, 900);
  for (int k = 0; k < 8; k++) EXPECT_GE(kinds[k], 10) << "violations of kind " << k;
  if (const char* record = std::getenv("ORVANEL_RECORD_CHECKS")) {
    std::ofstream out(record);
    for (const std::string& line : lines) out << line << "\n";
    return;
  }
  std::istringstream recorded(ReadAll(FixturePath("database/fixtures/check/recorded.txt")));
  std::string line;
  std::size_t k = 0;
  for (; std::getline(recorded, line); k++) {
    ASSERT_LT(k, rows.size()) << "more recorded rows than rows";
    EXPECT_EQ(lines[k], line) << rows[k].file << ": " << rows[k].row;
  }
  EXPECT_EQ(k, rows.size()) << "rows not recorded";
}
