// Reads four classic problems recast as project instances: bin packing
// (format 2), job shop / flow shop (3), a DIMACS graph (4) and open shop
// (5).
#include <string>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

bool CRCPSP::ReadBinPacking(FILE* file) {
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file);
  int items = 0, capacity = 0;
  do
    if (!in.NextInt(items)) return false;
  while (items < 1);
  do
    if (!in.NextInt(capacity)) return false;
  while (capacity < 1);
  if (!Fits(items, 1, bytes, 2)) return false;
  SetActivities(items);
  SetResources(1);
  SetAvailability(1, capacity);
  // Each item takes one unit of time, so a schedule's makespan is the
  // number of bins it uses.
  for (int i = 1; i <= items; i++) {
    int size;
    if (!in.NextInt(size)) return false;
    SetRequest(i, 1, size);
    SetDuration(i, 1);
  }
  return true;
}

bool CRCPSP::ReadJobShop(FILE* file) {
  const long long bytes = RemainingBytes(file);
  // The published job-shop files carry "#" comment lines in front (whose
  // sizes such as "6x6" would otherwise be taken for counts).
  TTokenStream in(file, true);
  in.SkipLine();
  int jobs = 0, machines = 0;
  do
    if (!in.NextInt(jobs)) return false;
  while (jobs < 1);
  do
    if (!in.NextInt(machines)) return false;
  while (machines < 1);
  // An operation is a machine and a time, at least four bytes.
  long long operations = static_cast<long long>(jobs) * machines;
  if (!Fits(operations, machines, bytes, 4)) return false;
  SetActivities(static_cast<int>(operations));
  SetResources(machines);
  for (int m = 1; m <= machines; m++) SetAvailability(m, 1);
  for (int a = 1; a <= operations; a++)
    for (int m = 1; m <= machines; m++) SetRequest(a, m, 0);
  for (int j = 0; j < jobs; j++)
    for (int k = 1; k < machines; k++) AppendArc(j * machines + k, j * machines + k + 1);
  LinkDummies();
  int completed = 0, pairs = 0;
  int machine, time;
  while (in.NextInt(machine)) {
    if (!in.NextInt(time)) return false;  // a pair cut short
    if (completed < jobs) {
      int a = completed * machines + pairs + 1;
      SetRequest(a, SaturateInt(static_cast<long long>(machine) + 1), 1);
      SetDuration(a, time);
    }
    if (++pairs == machines) {
      pairs = 0;
      completed++;
    }
  }
  return completed == jobs && pairs == 0;
}

namespace {
// Scans "<letter> %d %d" from the start of a line.
bool ScanTwo(const std::string& line, long long& first, long long& second) {
  const char* p = line.c_str() + 1;
  return ScanInt(p, first) && ScanInt(p, second);
}
}  // namespace

bool CRCPSP::ReadDimacs(FILE* file) {
  std::string line;
  long long nodes = 0, edges = 0;
  // Every line counts, the first one too: a file may begin with its
  // problem line, as the DIMACS writer's files do.
  while (ReadLine(file, line)) {
    if (line.empty()) continue;
    if (line[0] == 'p') {
      long long n, m;
      if (ScanTwo(line, n, m) && n >= 1) {
        if (!Fits(n, 0, -1, 0)) return false;
        nodes = n;
        edges = m;
        SetActivities(static_cast<int>(n));
        SetResources(0);
        for (int i = 1; i <= n; i++) SetDuration(i, 1);
      } else {
        nodes = 0;
      }
    } else if (line[0] == 'e' && nodes > 0) {
      long long u, v;
      if (ScanTwo(line, u, v)) {
        AppendArc(SaturateInt(u), SaturateInt(v));
        edges--;
      }
    }
  }
  LinkDummies();
  return nodes >= 1 && edges == 0;
}

bool CRCPSP::ReadOpenShop(FILE* file) {
  std::string title;
  ReadLine(file, title);
  const bool machineCapacities = title.find("MPOS") != std::string::npos;
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file);
  int jobs = 0, machines = 0;
  if (!in.NextInt(jobs) || !in.NextInt(machines) || jobs < 1 || machines < 1) return false;
  // Every operation has a processing time of at least two bytes.
  long long operations = static_cast<long long>(jobs) * machines;
  if (!Fits(operations, static_cast<long long>(machines) + jobs, bytes, 2)) return false;
  SetActivities(static_cast<int>(operations));
  SetResources(machines + jobs);
  for (int r = 1; r <= machines + jobs; r++) SetAvailability(r, 1);
  for (int a = 1; a <= operations; a++)
    for (int r = 1; r <= machines + jobs; r++) SetRequest(a, r, 0);
  if (machineCapacities)
    for (int m = 1; m <= machines; m++) {
      int v;
      if (!in.NextInt(v)) return true;
      SetAvailability(m, v);
    }
  for (int j = 0; j < jobs; j++)
    for (int k = 0; k < machines; k++) {
      int p;
      if (!in.NextInt(p)) return true;
      int a = j * machines + k + 1;
      SetDuration(a, p);
      SetRequest(a, k + 1, 1);
      SetRequest(a, machines + j + 1, 1);
    }
  return true;
}
