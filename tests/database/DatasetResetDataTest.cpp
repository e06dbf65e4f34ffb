// The reset against values computed here from the instance files alone:
// all PSPLIB j30 instances (skipped without the public data) and random
// Patterson instances.  The reference reads the files itself and follows
// the textbook definitions of every column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DatasetFile.h"
#include "DatasetReset.h"
#include "FakeHost.h"
#include "InstanceTestSupport.h"

namespace {
// A single-mode instance as the reference sees it: real activities 1..n,
// arcs between real activities only, requests per real activity.
struct Reference {
  // Counts real activities only, without the source and sink. The per-activity vectors below get n
  // + 1 entries so that they can be indexed from 1; entry 0 is unused.
  int n = 0;
  std::vector<int> duration;                // 1..n
  std::vector<std::vector<int>> successors;  // real successors, 1..n
  std::vector<std::vector<int>> request;     // [j][k]
  std::vector<int> capacity;
  // Set by ReadPsplib only; instances built in memory leave it false, and neither WritePatterson
  // nor Compute looks at it.
  bool ok = false;
};

// PSPLIB single-mode file.
Reference ReadPsplib(const std::string& path) {
  Reference ref;
  std::ifstream in(path);
  std::string line;
  int jobs = 0;
  while (std::getline(in, line)) {
    if (line.find("jobs (incl. supersource/sink )") != std::string::npos)
      jobs = std::atoi(line.substr(line.find(':') + 1).c_str());
    if (line.find("PRECEDENCE RELATIONS") != std::string::npos) break;
  }
  // The job count of the file includes the supersource and sink, so 32 jobs give 30 real
  // activities.
  ref.n = jobs - 2;
  ref.duration.assign(ref.n + 1, 0);
  ref.successors.assign(ref.n + 1, {});
  ref.request.assign(ref.n + 1, {});
  std::getline(in, line);  // column titles
  for (int job = 1; job <= jobs && std::getline(in, line); job++) {
    std::istringstream s(line);
    int number, modes, count;
    s >> number >> modes >> count;
    for (int i = 0; i < count; i++) {
      int successor;
      s >> successor;
      // File numbers are one higher than real numbers because the source is job 1. The arcs of the
      // source are skipped, and so are arcs to the sink: with n = 30, successor 32 becomes 31 and
      // is dropped.
      if (number >= 2 && successor - 1 <= ref.n) ref.successors[number - 1].push_back(successor - 1);
    }
  }
  // Skips the titles of the next table up to and including its dashed rule, so that the following
  // loop starts on the first job row.
  while (std::getline(in, line) && line.find("----") == std::string::npos) {
  }
  for (int job = 1; job <= jobs && std::getline(in, line); job++) {
    std::istringstream s(line);
    int number, mode, duration, value;
    s >> number >> mode >> duration;
    std::vector<int> values;
    while (s >> value) values.push_back(value);
    // Keeps rows 2 to n + 1, the real activities. The source and sink rows are read but not
    // stored, which keeps the index within the n + 1 entries.
    if (number >= 2 && number <= ref.n + 1) {
      ref.duration[number - 1] = duration;
      ref.request[number - 1] = values;
    }
  }
  while (std::getline(in, line) && line.find("RESOURCEAVAILABILITIES") == std::string::npos) {
  }
  std::getline(in, line);  // resource names
  std::getline(in, line);
  std::istringstream s(line);
  int value;
  while (s >> value) ref.capacity.push_back(value);
  ref.ok = ref.n > 0 && !ref.capacity.empty();
  return ref;
}

// Writes a reference instance as a Patterson file.
void WritePatterson(const Reference& ref, const std::string& path) {
  std::ostringstream out;
  const int r = static_cast<int>(ref.capacity.size());
  // The file counts source and sink as activities, so real activity j is written as number j + 1
  // and the sink as n + 2.
  out << ref.n + 2 << " " << r << "\n";
  for (int c : ref.capacity) out << c << " ";
  out << "\n0";
  for (int k = 0; k < r; k++) out << " 0";
  // The source precedes the activities without real predecessors.
  std::vector<bool> hasPredecessor(ref.n + 1, false);
  for (int j = 1; j <= ref.n; j++)
    for (int s : ref.successors[j]) hasPredecessor[s] = true;
  std::vector<int> first;
  for (int j = 1; j <= ref.n; j++)
    if (!hasPredecessor[j]) first.push_back(j);
  // At least one activity is listed whenever n is 1 or more: arcs run to higher numbers, so
  // activity 1 has no predecessor.
  out << " " << first.size();
  for (int j : first) out << " " << j + 1;
  out << "\n";
  for (int j = 1; j <= ref.n; j++) {
    out << ref.duration[j];
    for (int k = 0; k < r; k++) out << " " << ref.request[j][k];
    if (ref.successors[j].empty()) {
      // An activity without real successors gets one arc to the sink, so that it stays connected
      // to the end of the network.
      out << " 1 " << ref.n + 2;
    } else {
      out << " " << ref.successors[j].size();
      for (int s : ref.successors[j]) out << " " << s + 1;
    }
    out << "\n";
  }
  out << "0";
  for (int k = 0; k < r; k++) out << " 0";
  out << " 0\n";
  WriteText(path, out.str());
}

struct Columns {
  // Keyed by the kCol... column indices, so that ExpectColumns can walk the maps and look up each
  // field directly.
  std::map<int, long long> integers;  // column -> value
  std::map<int, double> reals;
  std::string lbRef, ubRef;
};

// Every derived column of a reset without simplification.
Columns Compute(const Reference& ref) {
  const int n = ref.n, r = static_cast<int>(ref.capacity.size());
  Columns c;
  // Critical path: arcs go from lower to higher numbers.
  std::vector<long long> es(n + 2, 0);
  long long cpm = 0, sum = 0;
  for (int j = 1; j <= n; j++) {
    // es[j] is final here, because every predecessor has a lower number and has already pushed its
    // finish time forward. A network not numbered in this order would give wrong times.
    long long finish = es[j] + ref.duration[j];
    sum += ref.duration[j];
    cpm = std::max(cpm, finish);
    for (int s : ref.successors[j]) es[s] = std::max(es[s], finish);
  }
  long long capacityBound = 0;
  for (int k = 0; k < r; k++) {
    long long work = 0;
    for (int j = 1; j <= n; j++) work += static_cast<long long>(ref.duration[j]) * ref.request[j][k];
    // Rounds the work content divided by the capacity up: work 9 on capacity 4 gives (9 + 3) / 4 =
    // 3. A resource nobody uses is skipped, so its capacity is never a divisor.
    if (work > 0) capacityBound = std::max(capacityBound, (work + ref.capacity[k] - 1) / ref.capacity[k]);
  }
  c.integers[kColLBValue] = std::max(cpm, capacityBound);
  // On a tie the reference is "CPM"; the capacity bound is named only when it is strictly larger.
  c.lbRef = cpm < capacityBound ? "Capacity LB" : "CPM";
  // Without resources nothing can delay an activity past its earliest start, so the critical path
  // is also attainable as an upper bound. With resources, running everything one after another
  // gives the sum.
  c.integers[kColUBValue] = r > 0 ? sum : cpm;
  c.ubRef = r > 0 ? "Sum PT" : "CPM";
  c.integers[kColCPM] = cpm;
  c.integers[kColSumPT] = sum;
  c.integers[kColActivities] = n;
  c.integers[kColRenewable] = r;
  c.integers[kColNonRenewable] = 0;

  // Order strength from the transitive closure.
  std::vector<std::vector<bool>> after(n + 1, std::vector<bool>(n + 1, false));
  // Goes from high to low numbers so that the row of each successor is complete before it is
  // merged into the row of j.
  for (int j = n; j >= 1; j--)
    for (int s : ref.successors[j]) {
      after[j][s] = true;
      for (int k = 1; k <= n; k++)
        if (after[s][k]) after[j][k] = true;
    }
  long long pairs = 0, arcs = 0;
  for (int j = 1; j <= n; j++) {
    arcs += ref.successors[j].size();
    for (int k = 1; k <= n; k++) pairs += after[j][k];
  }
  // One activity has no pairs, and the formula would divide by zero; -1 tells ExpectColumns to
  // skip the comparison of the value.
  c.reals[kColOS] = n > 1 ? 2.0 * pairs / (static_cast<double>(n) * (n - 1)) : -1;
  c.reals[kColCNC] = static_cast<double>(arcs) / n;
  // Levels.
  std::vector<int> pl(n + 1, 1), rl(n + 1, 0);
  // pl[j] becomes the number of activities on the longest chain ending in j, so an activity
  // without predecessors stays at level 1.
  for (int j = 1; j <= n; j++)
    for (int s : ref.successors[j]) pl[s] = std::max(pl[s], pl[j] + 1);
  int m = *std::max_element(pl.begin() + 1, pl.end());
  for (int j = n; j >= 1; j--) {
    rl[j] = m;
    // The latest level j can take without pushing a successor beyond its own latest level;
    // activities without successors stay at the last level m.
    for (int s : ref.successors[j]) rl[j] = std::min(rl[j], rl[s] - 1);
  }
  std::vector<long long> width(m + 2, 0);
  for (int j = 1; j <= n; j++) width[pl[j]]++;
  c.reals[kColSP] = n > 1 ? static_cast<double>(m - 1) / (n - 1) : 0;
  // Both cases would make the divisor below zero: m = 1 through 2m - 2, and m = n through n - m.
  if (m == 1 || m == n) {
    c.reals[kColAD] = 0;
  } else {
    double spread = 0;
    for (int l = 1; l <= m; l++) spread += std::fabs(width[l] - static_cast<double>(n) / m);
    c.reals[kColAD] = m * spread / ((n - m) * (2.0 * m - 2));
  }
  long long d = 0;
  // Counts the arcs that could exist between neighbouring levels: widths 2, 3, 1 give 2 * 3 + 3 *
  // 1 = 9.
  for (int l = 1; l < m; l++) d += width[l] * width[l + 1];
  std::vector<long long> lengthCount(m + 1, 0);
  int longest = 0;
  for (int j = 1; j <= n; j++)
    for (int s : ref.successors[j]) {
      // The index is at least 1, because every arc raises the level by at least one, and at most m
      // - 1.
      lengthCount[pl[s] - pl[j]]++;
      longest = std::max(longest, pl[s] - pl[j]);
    }
  const long long w1 = width[1];
  // Every activity above level 1 has an arc from the level just below, so n - w1 arcs of length 1
  // are unavoidable and only the surplus is measured. With widths 2 and 2 and three such arcs,
  // this is (3 - 4 + 2) / (4 - 4 + 2) = 0.5. The guard covers the zero divisor and the network
  // without arcs.
  c.reals[kColLA] = (d == 0 || d == n - w1) ? 1 : static_cast<double>(lengthCount[1] - n + w1) / (d - n + w1);
  if (arcs == 0 || arcs == n - w1) {
    c.reals[kColI5] = 1;
  } else {
    double weighted = static_cast<double>(lengthCount[1]);
    // Longer arcs weigh less: with m = 4, length 2 counts 0.5 and length 3 counts 0. The loop body
    // needs an arc of length 2, which implies m >= 3, so m - 2 is never zero here.
    for (int l = 2; l <= longest; l++) weighted += lengthCount[l] * static_cast<double>(m - 1 - l) / (m - 2);
    c.reals[kColI5] = (weighted - n + w1) / (arcs - n + w1);
  }
  if (m == n || m == 1) {
    c.reals[kColTF] = 0;
  } else {
    double slack = 0;
    // Adds up how many levels each activity can shift; the divisor below is zero for m = n and m =
    // 1, hence the branch above.
    for (int j = 1; j <= n; j++) slack += rl[j] - pl[j];
    c.reals[kColTF] = slack / ((static_cast<double>(n) - m) * (m - 1));
  }

  // Resource indicators over the renewable resources.
  long long requesting = 0;
  double constrainedness = 0, strength = 0;
  for (int k = 0; k < r; k++) {
    long long peak = 0, largest = 0;
    // No activity finishes after cpm in the earliest start schedule, so the profile cannot be
    // overrun.
    std::vector<long long> profile(cpm + 1, 0);
    for (int j = 1; j <= n; j++) {
      if (ref.request[j][k] >= 1) {
        requesting++;
        constrainedness += static_cast<double>(ref.request[j][k]) / ref.capacity[k];
      }
      // Taken over all activities, including those of zero duration, which add nothing to the
      // profile. The peak can therefore be below the largest request.
      largest = std::max<long long>(largest, ref.request[j][k]);
      for (long long t = es[j]; t < es[j] + ref.duration[j]; t++) profile[t] += ref.request[j][k];
    }
    for (long long v : profile) peak = std::max(peak, v);
    // A resource whose peak fits its capacity counts as 1. Otherwise the capacity is placed
    // between the largest request and the peak: capacity 5, largest 3 and peak 9 give 2 / 6 =
    // 0.333.
    strength += (peak != largest && ref.capacity[k] < peak)
                    ? static_cast<double>(ref.capacity[k] - largest) / (peak - largest)
                    : 1.0;
  }
  c.reals[kColRFRenewable] = r > 0 ? static_cast<double>(requesting) / (static_cast<double>(n) * r) : 0;
  c.reals[kColRURenewable] = static_cast<double>(requesting) / n;
  c.reals[kColRSRenewable] = r > 0 ? strength / r : 0;
  // Averages over the requests that are actually made, not over all activity and resource pairs;
  // without any request the divisor would be zero.
  c.reals[kColRCRenewable] = requesting > 0 ? constrainedness / requesting : 0;
  for (int k = kColRFNonRenewable; k <= kColRCNonRenewable; k++) c.reals[k] = 0;
  c.reals[kColModes] = 1;
  return c;
}

double RealOf(const char* text) {
  std::string s(text);
  // The table writes a decimal comma, while atof in the default C locale stops at anything but a
  // point.
  std::replace(s.begin(), s.end(), ',', '.');
  return std::atof(s.c_str());
}

// Compares row of table with the reference; the message names the row.
void ExpectColumns(const TCSVTable& table, int row, const Columns& c, const std::string& name) {
  // A failed ASSERT leaves only this function, so the caller goes on with the next row; it also
  // keeps the field lookups below off a row of the wrong length.
  ASSERT_EQ(CSVFieldCount(table, row), kDatasetColumns) << name;
  for (const auto& [column, value] : c.integers)
    EXPECT_EQ(CSVField(table, row, column), std::to_string(value)) << name << " " << kDatasetColumnNames[column];
  EXPECT_STREQ(CSVField(table, row, kColLBRef), c.lbRef.c_str()) << name;
  EXPECT_STREQ(CSVField(table, row, kColUBRef), c.ubRef.c_str()) << name;
  // A reset leaves no times and no optimum behind, so these fields must read exactly "0".
  for (int k : {kColLBTime, kColUBTime, kColOPTValue, kColOPTRef, kColOPTTime})
    EXPECT_STREQ(CSVField(table, row, k), "0") << name;
  for (const auto& [column, value] : c.reals) {
    const char* text = CSVField(table, row, column);
    // Three decimals with a comma.
    EXPECT_TRUE(std::strchr(text, ',') != nullptr && std::strlen(std::strchr(text, ',')) == 4) << name << " " << text;
    if (value < 0) continue;  // no reference value (OS of one activity)
    // Rounding to three decimals may be off by half a unit: 2/3 is written 0,667, which differs by
    // 0.00033. The 1e-9 absorbs floating-point noise at the limit.
    EXPECT_NEAR(RealOf(text), value, 0.0005 + 1e-9) << name << " " << kDatasetColumnNames[column];
  }
}

class ResetAgainstReference : public ::testing::Test {
 protected:
  // Declared before the session, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse.
  FakeHost host;
  TSession session{&host};
  ScratchFolder scratch;
};
}  // namespace

TEST_F(ResetAgainstReference, AllPsplibJ30Instances) {
  REQUIRE_SHARED_DATA("psplib-sm/j30/j301_1.sm");
  // Compute models the network exactly as read, so simplification, which may drop activities and
  // resources, has to be off.
  session.simplifyNetwork = false;
  const std::string folder = SharedDataPath("psplib-sm/j30");
  std::map<std::string, int> optimum;
  {
    std::ifstream in(SharedDataPath("psplib-sm/j30-optimum.csv"));
    std::string line;
    while (std::getline(in, line)) {
      size_t comma = line.find(',');
      if (comma != std::string::npos) optimum[line.substr(0, comma)] = std::atoi(line.c_str() + comma + 1);
    }
  }
  std::vector<std::string> names;
  for (int p = 1; p <= 48; p++)
    for (int i = 1; i <= 10; i++) names.push_back("j30" + std::to_string(p) + "_" + std::to_string(i) + ".sm");
  // These are three header rows, so instance i (from 0) is found in table row 3 + i below.
  std::string text = "Title;PSPLIB j30\nFormat;sm\nID;Ref1;Ref2;Ref3\n";
  for (size_t i = 0; i < names.size(); i++) text += std::to_string(i + 1) + ";" + names[i] + ";0;0\n";
  text += "# Record sets:\n";
  std::string path = scratch / "j30.csv";
  WriteText(path, text);
  // The instances are not in the working folder: one prompt, answered.
  host.folderAnswers = {folder};
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(outcome.instancesComputed, 480);
  EXPECT_TRUE(outcome.saved);

  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
  // Three header rows, one row for each of the 480 instances and the closing record-set row.
  ASSERT_EQ(table.count, 3 + 480 + 1);
  for (size_t i = 0; i < names.size(); i++) {
    int row = 3 + static_cast<int>(i);
    Reference ref = ReadPsplib(folder + "/" + names[i]);
    ASSERT_TRUE(ref.ok) << names[i];
    ExpectColumns(table, row, Compute(ref), names[i]);
    // The trivial bounds enclose the known optimum.
    ASSERT_TRUE(optimum.count(names[i])) << names[i];
    // The entry is known to exist from the check above; without it, operator[] would insert an
    // optimum of 0 and blur the failure.
    EXPECT_LE(ReadDecimal(CSVField(table, row, kColLBValue)), optimum[names[i]]) << names[i];
    EXPECT_GE(ReadDecimal(CSVField(table, row, kColUBValue)), optimum[names[i]]) << names[i];
  }
  EXPECT_STREQ(CSVField(table, table.count - 1, 0), "# Record sets:");
}

TEST_F(ResetAgainstReference, RandomPattersonInstances) {
  session.simplifyNetwork = false;
  // The fixed seed makes a failure repeatable. All instances share this one generator, so adding
  // or moving a draw changes every instance after it.
  std::mt19937 random(20240611);
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<Reference> instances;
  std::string text = "Format;rcp\nID;Ref1;Ref2;Ref3\n";
  for (int i = 1; i <= 60; i++) {
    Reference ref;
    // The ranges include the edge cases of Compute: a single activity, no resources at all and,
    // with density 0, no arcs.
    ref.n = draw(1, 14);
    int r = draw(0, 3);
    ref.duration.assign(ref.n + 1, 0);
    ref.successors.assign(ref.n + 1, {});
    ref.request.assign(ref.n + 1, std::vector<int>(r, 0));
    for (int k = 0; k < r; k++) ref.capacity.push_back(draw(1, 8));
    int density = draw(0, 60);
    for (int j = 1; j <= ref.n; j++) {
      ref.duration[j] = draw(0, 9);
      // One draw in three gives no request; the others stay between 1 and the capacity, so no
      // activity asks for more than is available.
      for (int k = 0; k < r; k++) ref.request[j][k] = draw(0, 2) == 0 ? 0 : draw(1, ref.capacity[k]);
      // Considers only higher numbers as successors, which keeps the network free of cycles and in
      // the order Compute relies on.
      for (int s = j + 1; s <= ref.n; s++)
        if (draw(0, 99) < density) ref.successors[j].push_back(s);
    }
    std::string name = "r" + std::to_string(i) + ".rcp";
    WritePatterson(ref, scratch / name);
    instances.push_back(ref);
    // The full scratch path is written, unlike in the j30 test, where the bare file names lead to
    // a folder prompt.
    text += std::to_string(i) + ";" + scratch.path + "/" + name + ";0;0\n";
  }
  std::string path = scratch / "random.csv";
  WriteText(path, text);
  TResetOutcome outcome = InitiateLBUB(session, path, true);
  EXPECT_EQ(outcome.instancesComputed, 60);
  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
  // Two header rows precede the instances here, so instance i is in row 2 + i, while its name
  // counts from 1.
  for (int i = 0; i < 60; i++) ExpectColumns(table, 2 + i, Compute(instances[i]), "r" + std::to_string(i + 1));
}
