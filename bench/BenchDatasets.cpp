/*
 * Writes the dataset and results files the benchmarks read, each at its first request, and returns
 * the kept path on later ones. Row contents are arithmetic on the row number alone, so a given
 * size yields the same text in each run. The results generator recomputes the bounds with the
 * helpers the dataset generator uses, so its values fit without reading the dataset back. The
 * paths are static and unlocked, so requests must come from one thread.
 */
#include "BenchDatasets.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <unistd.h>

// mkstemp fills in the X's in place, so name must be a writable array. Closing the descriptor
// leaves the empty file on disk, holding the name until the caller reopens it by path and later
// removes it.
std::string TempFile() {
  char name[] = "/tmp/orvanel-bench-dataset-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  return name;
}

const std::string& CompleteDataset() {
  static struct TFile {
    std::string path;
    ~TFile() {
      if (!path.empty()) std::remove(path.c_str());
    }
  } file;
  std::string& path = file.path;
  // An empty path doubles as the mark that nothing has been written yet.
  if (!path.empty()) return path;
  path = TempFile();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("Title;Complete\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;"
             "OPT ref;OPT time;CPM;Sum PT;# Act;CNC;OS;SP/I2;AD/I3;LA/I4;I5;TF/I6;# RR;RF/RR;RU/RR;RS/RR;RC/RR;# NR;"
             "RF/NR;RU/NR;RS/NR;RC/NR;# Modes\n",
             f);
  for (int i = 1; i <= kCompleteRows; i++) {
    std::fprintf(f, "%d;j30%d_%d.sm;0;0;%d;CPM;0;%d;Sum PT;0;0;0;0;%d;%d;30", i, i / 10 + 1, i % 10 + 1, 40 + i % 17,
                 120 + i % 50, 40 + i % 17, 120 + i % 50);
    // Row 1 with k = 1 gives (7 + 13) % 1000 = 20, padded to "1,020".
    for (int k = 0; k < 7; k++) std::fprintf(f, ";%d,%03d", k % 2, (i * 7 + k * 13) % 1000);
    std::fputs(";4", f);
    for (int k = 0; k < 4; k++) std::fprintf(f, ";0,%03d", (i * 3 + k * 17) % 1000);
    std::fputs(";0;0,000;0,000;0,000;0,000;1,000\n", f);
  }
  std::fputs("# Record sets:\n", f);
  std::fclose(f);
  return path;
}

namespace {
// Files made by the generators, removed at the end of the program.
struct TGeneratedFiles {
  // Keyed by {rows, results}, with 0 results for the dataset itself. Inserting into a map moves no
  // entry, so references returned earlier stay valid when more files are made.
  std::map<std::pair<int, int>, std::string> paths;
  ~TGeneratedFiles() {
    // The commands leave the lock file of a dataset beside it.
    for (const auto& entry : paths) {
      std::remove(entry.second.c_str());
      std::remove((entry.second + ".lock").c_str());
    }
  }
};
TGeneratedFiles generated;

// The bounds of row i of a generated dataset: LB, UB (equal on every third
// row: closed), and whether the row is open.
int GeneratedLower(int i) { return 40 + i % 17; }
// Open rows have a gap of 6 to 12: row 1 gets 41 and 41 + 6 + 1 = 48, while row 3 gets 43 twice.
int GeneratedUpper(int i) { return i % 3 == 0 ? GeneratedLower(i) : GeneratedLower(i) + 6 + i % 7; }
}  // namespace

const std::string& GeneratedDataset(int rows) {
  std::string& path = generated.paths[{rows, 0}];
  if (!path.empty()) return path;
  path = TempFile();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(f, "Title;Generated set of %d instances\nDescription;benchmark\nNumber;%d\nFormat;sm\n", rows, rows);
  std::fputs("ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time;CPM;"
             "Sum PT;# Act;CNC;OS;SP/I2;AD/I3;LA/I4;I5;TF/I6;# RR;RF/RR;RU/RR;RS/RR;RC/RR;# NR;RF/NR;RU/NR;RS/NR;"
             "RC/NR;# Modes\n",
             f);
  for (int i = 1; i <= rows; i++) {
    const int lb = GeneratedLower(i), ub = GeneratedUpper(i), cpm = 38 + i % 11;
    char lbRef[16], ubRef[16];
    if (i % 4 == 0)
      std::snprintf(lbRef, sizeof lbRef, "CPM");
    else
      std::snprintf(lbRef, sizeof lbRef, "%d", 1 + i % 5);
    if (i % 5 == 0)
      std::snprintf(ubRef, sizeof ubRef, "Sum PT");
    else
      std::snprintf(ubRef, sizeof ubRef, "%d", 1 + i % 5);
    std::fprintf(f, "%d;j30%d_%d.sm;0;0;%d;%s;%d;%d;%s;%d;", i, i / 10 + 1, i % 10 + 1, lb, lbRef, i % 4 == 0 ? 0 : 1000 + i % 9000,
                 ub, ubRef, i % 5 == 0 ? 0 : 2000 + i % 7000);
    // Of the closed rows only the even ones carry an optimum: row 6 gets 46, set 2 and time 3006,
    // row 3 keeps zeros.
    if (lb == ub && i % 2 == 0)
      std::fprintf(f, "%d;%d;%d", lb, 1 + i % 5, 3000 + i % 5000);
    else
      std::fputs("0;0;0", f);
    std::fprintf(f, ";%d;%d;30", cpm, 120 + i % 50);
    for (int k = 0; k < 7; k++) std::fprintf(f, ";%d,%03d", k % 2, (i * 7 + k * 13) % 1000);
    std::fputs(";4", f);
    for (int k = 0; k < 4; k++) std::fprintf(f, ";0,%03d", (i * 3 + k * 17) % 1000);
    std::fputs(";0;0,000;0,000;0,000;0,000;1,000\n", f);
  }
  std::fputs("# Record sets:\n", f);
  for (int set = 1; set <= 5; set++)
    std::fprintf(f,
                 "ID;%d\n# Author(s);Author %d\n# Reference;Paper %d\n# Date;2024\n# Hardware / software;PC\n"
                 "# Stop criteria;1 s\n# Submission date;2024\n",
                 set, set, set);
  std::fclose(f);
  return path;
}

// Needs results of at least 1: the stride divides by it, and key 0 belongs to the dataset.
const std::string& GeneratedResults(int rows, int results) {
  std::string& path = generated.paths[{rows, results}];
  if (!path.empty()) return path;
  path = TempFile();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("# Author(s);bench\n# Reference;generated results\n# Date;today\n# Hardware / software;PC\n"
             "# Stop criteria;none\n# Submission date;today\nID;Type;Value;Time;Solution\n",
             f);
  // Open rows spread over the whole set (every third row is closed).
  const long long stride = rows / results > 1 ? rows / results : 1;
  int written = 0;
  // With 1,000,000 rows and 1,000 results the stride is 1000, so i runs 1, 1001, 2001; row 2001 is
  // closed and id moves on to 2002. Closed rows are never adjacent, so id moves by at most one.
  for (long long i = 1; i <= rows && written < results; i += stride) {
    int id = static_cast<int>(i);
    while (id <= rows && GeneratedLower(id) == GeneratedUpper(id)) id++;
    if (id > rows) break;
    if (written % 2 == 0)
      std::fprintf(f, "%d;lower bound;%d;12\n", id, GeneratedLower(id) + 1);
    else
      std::fprintf(f, "%d;heuristic;%d;15\n", id, GeneratedUpper(id) - 1);
    written++;
  }
  std::fclose(f);
  return path;
}
