// Reading a result row's type, value and time.
#include "ResultRow.h"

#include <climits>
#include <cstring>

#include "DatasetFile.h"
#include "Host.h"

namespace {
TParsedResult NotApplied(TParsedResult parsed, const std::string& why) {
  parsed.verdict = TRowVerdict::kNotApplied;
  parsed.why = why;
  return parsed;
}
}  // namespace

TParsedResult ParseResultRow(const char* typeText, const char* valueText, const char* timeText) {
  TParsedResult parsed;
  parsed.type = ResultTypeOf(typeText);
  if (parsed.type == kTypeUnknown)
    return NotApplied(parsed, Format("type \"%s\" is not optimal, heuristic, upper bound or lower bound", typeText));
  const TResultValue value = ReadResultValue(valueText);
  if (value.read == kNotANumber) {
    parsed.verdict = TRowVerdict::kInvalid;
    parsed.why = Format("value \"%s\" is not a number", valueText);
    if (parsed.type != kTypeLowerBound) parsed.checkReason = parsed.why;
    return parsed;
  }
  if (value.read == kBeyond32Bits || value.negative)
    return NotApplied(parsed, Format(value.negative ? "value \"%s\" is negative" : "value \"%s\" is beyond 32 bits",
                                     valueText));
  parsed.value = value.whole;
  if (value.fractional) {
    if (parsed.type != kTypeLowerBound) {
      // A schedule's makespan is a whole number: such a value names none.
      parsed.checkReason = Format("value \"%s\" is not a whole number", valueText);
      return NotApplied(parsed, Format("value \"%s\" of %s is not a whole number", valueText,
                                       parsed.type == kTypeOptimal ? "an optimal solution" : "a heuristic solution"));
    }
    // A lower bound stays a bound rounded down; a value within 1e-6 of the
    // next whole number is that number written by a program.
    if (value.nearNext) {
      if (parsed.value == INT_MAX) return NotApplied(parsed, Format("value \"%s\" is beyond 32 bits", valueText));
      parsed.value++;
    }
    parsed.rounded = true;
  }
  const TNumberText time = ReadTime(timeText, parsed.time);
  // A sign is the only "-" a time that reads can hold ("-0,5" reads as 0).
  if (time == kNumberRead && std::strchr(timeText, '-') != nullptr) parsed.time = -1;
  if (time != kNumberRead || parsed.time < 0)
    return NotApplied(parsed, Format(time == kNotANumber    ? "time \"%s\" is not a number"
                                     : time == kBeyond32Bits ? "time \"%s\" is beyond 32 bits"
                                                             : "time \"%s\" is negative",
                                     timeText));
  return parsed;
}
