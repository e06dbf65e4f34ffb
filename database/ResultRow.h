// One result row's type, value and time, read as the upload reads them:
// a pure function of the three texts, whatever the dataset holds.
//
// The verdict:
//  - read: type, value and time hold the result; rounded tells that a
//    fractional lower bound was read as value (rounded down, or up when
//    within 1e-6 of the next whole number);
//  - not applied: the row is skipped with why ("type "x" is not optimal,
//    heuristic, upper bound or lower bound", "value "x" is negative",
//    "value "x" is beyond 32 bits", "value "x" of an optimal solution is
//    not a whole number", "time "x" is not a number", ...);
//  - invalid: the value is no number at all, which voids an upload (why:
//    "value "x" is not a number").
// checkReason is what a check of the row reports when the row cannot
// verify because of its value ("" when that is not the case).
#ifndef ORVANEL_RESULTROW_H
#define ORVANEL_RESULTROW_H

#include <string>

#include "ResultsFile.h"

enum class TRowVerdict { kRead, kNotApplied, kInvalid };

struct TParsedResult {
  TRowVerdict verdict = TRowVerdict::kRead;
  TResultType type = kTypeUnknown;
  int value = 0;
  int time = 0;
  bool rounded = false;
  std::string why;
  std::string checkReason;
};

TParsedResult ParseResultRow(const char* typeText, const char* valueText, const char* timeText);

#endif
