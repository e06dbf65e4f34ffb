// Reads four classic problems recast as project instances: bin packing
// (format 2), job shop / flow shop (3), a DIMACS graph (4) and open shop
// (5).  Each count a file announces must match what follows it.
#include <climits>
#include <cstring>
#include <string>
#include <unordered_set>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

namespace {
// Refuses whatever follows the last value a layout announces.
bool NothingMore(TTokenStream& in, TReadError& error, const char* what) {
  if (!in.More()) return true;
  return error.Say(in.Line(), "unexpected %s after %s", Quoted(in.Text()).c_str(), what);
}
}  // namespace

bool CRCPSP::ReadBinPacking(FILE* file) {
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file);
  TReadError error;
  int items = 0, capacity = 0;
  if (!in.Integer(items, 1, INT_MAX, error, "the number of items") ||
      !in.Integer(capacity, 0, INT_MAX, error, "the bin capacity"))
    return Refuse(error);
  if (!Fits(items, 1, bytes, 2, error, in.Line())) return Refuse(error);
  SetActivities(items);
  SetResources(1);
  SetAvailability(1, capacity);
  // Each item takes one unit of time, so a schedule's makespan is the
  // number of bins it uses.
  for (int i = 1; i <= items; i++) {
    int size;
    if (!in.Integer(size, 0, INT_MAX, error, "the size of item %d (of %d)", i, items)) return Refuse(error);
    SetRequest(i, 1, size);
    SetDuration(i, 1);
  }
  std::string what = "the " + std::to_string(items) + " item sizes the first line announces";
  if (!NothingMore(in, error, what.c_str())) return Refuse(error);
  return true;
}

bool CRCPSP::ReadJobShop(FILE* file) {
  THorizon horizon;
  const long long bytes = RemainingBytes(file);
  // The published job-shop files carry "#" comment lines in front (whose
  // sizes such as "6x6" would otherwise be taken for counts).
  TTokenStream in(file, true);
  TReadError error;
  in.SkipLine();
  int jobs = 0, machines = 0;
  if (!in.Integer(jobs, 1, INT_MAX, error, "the number of jobs") ||
      !in.Integer(machines, 1, INT_MAX, error, "the number of machines"))
    return Refuse(error);
  // An operation is a machine and a time, at least four bytes.
  const long long operations = static_cast<long long>(jobs) * machines;
  if (!Fits(operations, machines, bytes, 4, error, in.Line())) return Refuse(error);
  SetActivities(static_cast<int>(operations));
  SetResources(machines);
  for (int m = 1; m <= machines; m++) SetAvailability(m, 1);
  for (int a = 1; a <= operations; a++)
    for (int m = 1; m <= machines; m++) SetRequest(a, m, 0);
  for (int j = 0; j < jobs; j++)
    for (int k = 1; k < machines; k++) AppendArc(j * machines + k, j * machines + k + 1);
  LinkDummies();
  for (int j = 0; j < jobs; j++)
    for (int k = 0; k < machines; k++) {
      int machine, time;
      if (!in.Integer(machine, 0, machines - 1, error, "the machine of operation %d of job %d", k + 1, j + 1) ||
          !in.Integer(time, 0, INT_MAX, error, "the processing time of operation %d of job %d", k + 1, j + 1) ||
          !horizon.Add(j * machines + k + 1, Activities(), time, in.Line(), error))
        return Refuse(error);
      const int a = j * machines + k + 1;
      SetRequest(a, machine + 1, 1);
      SetDuration(a, time);
    }
  std::string what = "the " + std::to_string(jobs) + " jobs the file announces";
  if (!NothingMore(in, error, what.c_str())) return Refuse(error);
  return true;
}

namespace {
// Token k of a DIMACS line as a number in min..max into value; false with
// the reason.
bool DimacsNumber(const TVector<const char*>& tokens, int k, long long min, long long max, int line,
                  TReadError& error, const char* what, long long& value) {
  if (k >= tokens.count) return error.Say(line, "expected %s at the end of the line", what);
  if (!IntegerToken(tokens.items[k], value))
    return error.Say(line, "expected %s, found %s", what, Quoted(tokens.items[k]).c_str());
  if (value < min || value > max) return error.Say(line, "%s", RangeReason(what, value, min, max).c_str());
  return true;
}
}  // namespace

bool CRCPSP::ReadDimacs(FILE* file) {
  TReadError error;
  bool read = ReadDimacsLines(file, error);
  LinkDummies();
  return read || Refuse(error);
}

bool CRCPSP::ReadDimacsLines(FILE* file, TReadError& error) {
  std::string line;
  TVector<const char*> tokens;
  long long nodes = 0, edges = 0, edgeLines = 0;
  int number = 0, problemLine = 0;
  std::unordered_set<long long> edgesSeen;  // u * (nodes + 1) + v of each arc
  // Every line counts, the first one too: a file may begin with its
  // problem line, as the DIMACS writer's files do.
  while (ReadLine(file, line)) {
    number++;
    SplitTokens(line, tokens);
    if (tokens.count == 0) continue;
    const char* kind = tokens.items[0];
    if (kind[0] == 'c') continue;
    if (std::strcmp(kind, "p") == 0) {
      if (problemLine > 0) return error.Say(number, "a second problem line (the first is line %d)", problemLine);
      problemLine = number;
      // "p N M" as the DIMACS writer has it, or the standard "p edge N M"
      // and "p col N M".
      int k = 1;
      if (tokens.count > 1 && (std::strcmp(tokens.items[1], "edge") == 0 || std::strcmp(tokens.items[1], "col") == 0))
        k = 2;
      if (!DimacsNumber(tokens, k, 1, INT_MAX, number, error, "the number of nodes", nodes) ||
          !DimacsNumber(tokens, k + 1, 0, INT_MAX, number, error, "the number of edges", edges))
        return false;
      if (tokens.count > k + 2)
        return error.Say(number, "unexpected %s after the numbers of nodes and edges", Quoted(tokens.items[k + 2]).c_str());
      if (!Fits(nodes, 0, -1, 0, error, number)) return false;
      SetActivities(static_cast<int>(nodes));
      SetResources(0);
      for (int i = 1; i <= nodes; i++) SetDuration(i, 1);
    } else if (std::strcmp(kind, "e") == 0) {
      if (problemLine == 0) return error.Say(number, "an edge line before the problem line");
      long long u = 0, v = 0;
      if (!DimacsNumber(tokens, 1, 1, nodes, number, error, "the first node of the edge", u) ||
          !DimacsNumber(tokens, 2, 1, nodes, number, error, "the second node of the edge", v))
        return false;
      if (tokens.count > 3)
        return error.Say(number, "unexpected %s after the two nodes of the edge", Quoted(tokens.items[3]).c_str());
      // Only u < v adds an arc, and an edge listed again adds none; every
      // edge line counts.
      if (u < v && edgesSeen.insert(u * (nodes + 1) + v).second) AppendArc(static_cast<int>(u), static_cast<int>(v));
      edgeLines++;
    } else if (std::strcmp(kind, "n") != 0) {  // a node descriptor (weights) is not part of the network
      return error.Say(number, "expected a comment (c), problem (p), node (n) or edge (e) line, found %s",
                       Quoted(kind).c_str());
    }
  }
  if (problemLine == 0) return error.Say(number, "the file ends without a problem line (\"p edge NODES EDGES\")");
  if (edgeLines != edges)
    return error.Say(problemLine, "the problem line announces %lld edges, the file has %lld", edges,
                     edgeLines);
  return true;
}

bool CRCPSP::ReadOpenShop(FILE* file) {
  THorizon horizon;
  std::string title;
  ReadLine(file, title);
  const bool machineCapacities = title.find("MPOS") != std::string::npos;
  const long long bytes = RemainingBytes(file);
  TTokenStream in(file, false, 2);
  TReadError error;
  int jobs = 0, machines = 0;
  if (!in.Integer(jobs, 1, INT_MAX, error, "the number of jobs") ||
      !in.Integer(machines, 1, INT_MAX, error, "the number of machines"))
    return Refuse(error);
  // Every operation has a processing time of at least two bytes.
  const long long operations = static_cast<long long>(jobs) * machines;
  if (!Fits(operations, static_cast<long long>(machines) + jobs, bytes, 2, error, in.Line())) return Refuse(error);
  SetActivities(static_cast<int>(operations));
  SetResources(machines + jobs);
  for (int r = 1; r <= machines + jobs; r++) SetAvailability(r, 1);
  for (int a = 1; a <= operations; a++)
    for (int r = 1; r <= machines + jobs; r++) SetRequest(a, r, 0);
  if (machineCapacities)
    for (int m = 1; m <= machines; m++) {
      int v;
      if (!in.Integer(v, 0, INT_MAX, error, "the capacity of machine %d", m)) return Refuse(error);
      SetAvailability(m, v);
    }
  for (int j = 0; j < jobs; j++)
    for (int k = 0; k < machines; k++) {
      int p;
      if (!in.Integer(p, 0, INT_MAX, error, "the processing time of job %d on machine %d", j + 1, k + 1) ||
          !horizon.Add(j * machines + k + 1, Activities(), p, in.Line(), error))
        return Refuse(error);
      const int a = j * machines + k + 1;
      SetDuration(a, p);
      SetRequest(a, k + 1, 1);
      SetRequest(a, machines + j + 1, 1);
    }
  std::string what = "the " + std::to_string(jobs) + " jobs the file announces";
  if (!NothingMore(in, error, what.c_str())) return Refuse(error);
  return true;
}
