// The properties the fuzz targets check on every input, shared with the
// test that replays their findings: each answers "" when the input keeps
// the property, else what broke.
//  - An instance text, read with one load format: a load that succeeds
//    gives an instance keeping every model rule (InstanceInvariants.h)
//    and no reason; written out as Patterson it reads back, strictly,
//    with the same network and values.  A load that fails leaves an empty
//    instance and one reason "fuzz:LINE: ..." naming a line of the text.
//  - A satisfiability text, read as orvanel sat reads a file: a refusal
//    has the same shape; a text that reads holds exactly the clauses a
//    plain reference reading finds (CNF texts), an empty clause makes it
//    contradictory, and on at most 12 variables the search's answer
//    (when not unknown) agrees with trying every assignment.
#ifndef ORVANEL_FUZZ_ORACLES_H
#define ORVANEL_FUZZ_ORACLES_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "InstanceInvariants.h"
#include "rcpsp/CRCPSP.h"
#include "sat/TVANTIK.h"

namespace fuzzoracles {

// A read-only FILE over bytes, in memory (fmemopen refuses size 0: an empty
// text is /dev/null).  Null when none can be made: the caller reports it,
// an input never passes unread.
inline FILE* OpenBytes(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::fopen("/dev/null", "r");
  return fmemopen(const_cast<std::uint8_t*>(data), size, "r");
}

// What the Patterson writer writes; false when no memory stream can be made.
inline bool WrittenAsPatterson(CRCPSP& e, std::string& text) {
  char* buffer = nullptr;
  std::size_t length = 0;
  FILE* file = open_memstream(&buffer, &length);
  if (file == nullptr) return false;
  e.SetParameter(1, 1);
  e.Save(file);
  std::fclose(file);
  text.assign(buffer, length);
  std::free(buffer);
  return true;
}

inline std::string CheckInstanceInput(int format, const std::uint8_t* data, std::size_t size) {
  FILE* file = OpenBytes(data, size);
  if (file == nullptr) return "the input cannot be opened as a file";
  CRCPSP e;
  e.SetSourceName("fuzz");
  e.SetParameter(0, format);
  const bool loaded = e.Load(file);
  std::fclose(file);
  const int lines = invariants::LineCount(reinterpret_cast<const char*>(data), size);
  if (!loaded) return invariants::BrokenFailure(e, "fuzz", lines);
  if (!e.LoadError().empty()) return "a load that succeeded left a reason: " + e.LoadError();
  std::string broken = invariants::BrokenRule(e);
  if (!broken.empty()) return broken;
  // What loads can be written and read back: the Patterson writer's text
  // is a file the strict reader must take, with the same project (the
  // selected modes of a multi-mode one).
  std::string text;
  if (!WrittenAsPatterson(e, text)) return "the Patterson copy cannot be written";
  FILE* copy = OpenBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (copy == nullptr) return "the Patterson copy cannot be opened as a file";
  CRCPSP back;
  back.SetSourceName("copy");
  back.SetParameter(0, 1);
  const bool reread = back.Load(copy);
  std::fclose(copy);
  if (!reread) return "the Patterson copy does not read back: " + back.LoadError();
  if (back.Activities() != e.Activities() || back.Resources() != e.Resources()) return "the copy has other counts";
  for (int a = 0; a <= e.Activities() + 1; a++) {
    if (invariants::Row(back.successors, a) != invariants::Row(e.successors, a))
      return invariants::Say("the copy has other successors", a);
    if (back.Duration(a) != e.Duration(a)) return invariants::Say("the copy has another duration", a);
    for (int r = 1; r <= e.Resources(); r++)
      if (back.Request(a, r) != e.Request(a, r)) return invariants::Say("the copy has another request", a, r);
  }
  for (int r = 1; r <= e.Resources(); r++)
    if (back.Availability(r) != e.Availability(r)) return invariants::Say("the copy has another availability", r);
  return "";
}

// The clauses of a CNF ("p cnf" or "p sat") text as plainly as they can be
// read: lines beginning with "c" (after blanks) skipped, the "p" line
// skipped, "%" ends the text; integers split at blanks, tabs, commas and
// line ends; each 0 ends a clause (an empty one too); a last clause
// without 0 counts.  Only meant for texts the engine accepted.
inline std::vector<std::vector<long long>> ReferenceClauses(const std::string& text) {
  std::vector<std::vector<long long>> clauses;
  std::vector<long long> clause;
  bool open = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t first = line.find_first_not_of(" \t,\r\f\v");
    if (first == std::string::npos || line[first] == 'c') continue;
    if (line[first] == '%') break;
    if (line[first] == 'p') continue;
    for (char& ch : line)
      if (ch == ',' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v') ch = ' ';
    std::istringstream tokens(line);
    long long v;
    while (tokens >> v) {
      if (v == 0) {
        clauses.push_back(clause);
        clause.clear();
        open = false;
      } else {
        clause.push_back(v);
        open = true;
      }
    }
  }
  if (open) clauses.push_back(clause);
  return clauses;
}

inline bool Holds(const std::vector<std::vector<long long>>& clauses, unsigned assignment) {
  for (const auto& clause : clauses) {
    bool holds = false;
    for (long long l : clause) {
      const bool value = (assignment >> ((l < 0 ? -l : l) - 1)) & 1u;
      if (value == (l > 0)) holds = true;
    }
    if (!holds) return false;
  }
  return true;
}

inline std::string CheckSatInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  TVANTIK engine;
  TSetOfSetsSAT original;
  engine.acceptCnf = true;
  engine.SetSourceName("fuzz");
  engine.originalConstraints = &original;
  const bool loaded = engine.ReadChecked(text, size, 1);
  if (!loaded) {
    const std::string& reason = engine.LoadError();
    if (engine.Variables() != 0 || engine.constraints.Count() != 0) return "a refusal left a problem";
    const std::string prefix = "fuzz:";
    if (reason.rfind(prefix, 0) != 0) return "reason does not begin with the name: " + reason;
    const long long line = std::atoll(reason.c_str() + prefix.size());
    if (line < 1 || line > invariants::LineCount(text, size)) return "reason names no line of the text: " + reason;
    return "";
  }
  if (!engine.LoadError().empty()) return "a load that succeeded left a reason";
  const TLong V = engine.Variables();
  // Every kept constraint stays within the variables.
  for (int i = 0; i < original.Count(); i++) {
    const TVector<TLong>* c = original.Get(i);
    if (c == nullptr || c->count == 0) return "an empty constraint was kept";
    if (c->items[0] > 0)
      for (int k = 1; k < c->count; k++)
        if (c->items[k] == 0 || c->items[k] > V || -c->items[k] > V) return "a literal outside the variables";
  }
  const std::string whole(text, size);
  if (whole.find("satk") != std::string::npos) return "";  // the reference below reads clauses only
  const auto clauses = ReferenceClauses(whole);
  bool empty = false;
  for (const auto& clause : clauses) empty = empty || clause.empty();
  if (empty && !engine.contradiction) return "an empty clause did not make the formula contradictory";
  if (!engine.contradiction) {
    // Until the first contradiction the engine keeps each clause as read.
    if (static_cast<std::size_t>(original.Count()) != clauses.size()) return "another number of clauses was read";
    for (int i = 0; i < original.Count(); i++) {
      const TVector<TLong>* c = original.Get(i);
      if (c->count != static_cast<int>(clauses[i].size()) + 1 || c->items[0] != 1) return "a clause was read otherwise";
      for (std::size_t k = 0; k < clauses[i].size(); k++)
        if (c->items[k + 1] != clauses[i][k]) return "a literal was read otherwise";
    }
  }
  if (V > 12) return "";
  bool satisfiable = false;
  for (unsigned assignment = 0; assignment < (1u << V) && !satisfiable; assignment++)
    satisfiable = Holds(clauses, assignment);
  const int answer = engine.Run();
  if (answer == 1 && !satisfiable) return "answered satisfiable for an unsatisfiable formula";
  if (answer == -1 && satisfiable) return "answered unsatisfiable for a satisfiable formula";
  return "";
}

}  // namespace fuzzoracles

#endif
