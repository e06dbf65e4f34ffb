// Helpers of the satisfiability engine tests: reading a text into an
// engine, looking at constraints as plain vectors, capturing what the
// engine writes to a file or prints.
#ifndef ORVANEL_SAT_TEST_SUPPORT_H
#define ORVANEL_SAT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sat/TVANTIK.h"

// Parses a copy of text (the engine writes into the text it reads).
inline bool ParseText(TVANTIK& engine, const std::string& text, bool preprocessed = false) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  return engine.Parse(buffer.data(), preprocessed);
}

inline std::vector<int> Entries(const TVector<TLong>* c) {
  std::vector<int> entries;
  if (c != nullptr)
    for (int i = 0; i < c->count; i++) entries.push_back(c->items[i]);
  return entries;
}

inline std::vector<int> ConstraintAt(const TVANTIK& engine, int i) { return Entries(engine.constraints.Get(i)); }

// Occurrence list of a literal (empty when absent).
inline std::vector<int> OccurrencesOf(const TVANTIK& engine, int literal) {
  int index = literal > 0 ? 2 * literal - 2 : 2 * (-literal) - 1;
  return Entries(engine.occurrences.Get(index));
}

inline TVector<TLong> MakeConstraint(const std::vector<int>& entries) {
  TVector<TLong> c;
  for (int e : entries) c.Add(e);
  return c;
}

// What Save writes.
inline std::string SavedText(TVANTIK& engine) {
  FILE* file = std::tmpfile();
  engine.Save(file);
  std::string text;
  std::rewind(file);
  int ch;
  while ((ch = std::fgetc(file)) != EOF) text += static_cast<char>(ch);
  std::fclose(file);
  return text;
}

// Runs f with standard output captured; returns what was printed.
template <class F>
std::string Printed(F f) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

#endif
