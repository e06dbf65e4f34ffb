// TEngine fields, registration, limits and information record.
#include "base/TEngine.h"

namespace {
// Keeps the registered lists and run counters that the engines share. A derived engine fills the
// lists through AddParameter, AddIndicator and AddTraceLevel, and a host reads them back by index.
// StartTimer sets the origin that both MeasureTime and Stop subtract, so it belongs before the
// work being timed. Reset empties the lists along with the limits, so entries have to be
// registered again after it.
const char kNone[] = "none";

// A null entry gives the same text as an index out of range, so callers need no null test.
const char* TextAt(const TVector<const char*>& texts, int index) {
  if (index < 0 || index >= texts.count) return kNone;
  return texts.items[index] != nullptr ? texts.items[index] : kNone;
}
}  // namespace

// A virtual call from here could not reach a derived Reset, so derived engines do their own
// registration.
TEngine::TEngine() { TEngine::Reset(); }

TEngine::~TEngine() = default;

int TEngine::Parameters() { return parameterValues.count; }

void TEngine::SetParameter(int index, TLong value) {
  if (index < 0) return;
  parameterValues[index] = value;
}

TLong TEngine::Parameter(int index) {
  if (index < 0) return 0;
  return parameterValues[index];
}

TLong TEngine::ParameterMinimum(int index) {
  if (index < 0) return 0;
  return parameterMinima[index];
}

TLong TEngine::ParameterMaximum(int index) {
  if (index < 0) return 0;
  return parameterMaxima[index];
}

const char* TEngine::ParameterName(int index) { return TextAt(parameterNames, index); }

const char* TEngine::ParameterDescription(int index) { return TextAt(parameterDescriptions, index); }

void TEngine::SetTimeLimit(std::int64_t ms) { timeLimit = ms; }
std::int64_t TEngine::TimeLimit() { return timeLimit; }
std::int64_t TEngine::Elapsed() { return elapsed; }
void TEngine::SetStateLimit(std::int64_t n) { stateLimit = n; }
std::int64_t TEngine::StateLimit() { return stateLimit; }
std::int64_t TEngine::States() { return states; }
void TEngine::SetDetailLevel(int n) { detailLevel = n; }
int TEngine::DetailLevel() { return detailLevel; }
int TEngine::HighWaterMark() { return highWaterMark; }

std::int32_t TEngine::StartTimer() {
  startClock = ProcessorClock();
  return startClock;
}

std::int64_t TEngine::MeasureTime() {
  // The clock already counts milliseconds: clocks per second is 1000.
  elapsed = static_cast<std::int64_t>(ProcessorClock()) - startClock;
  return elapsed;
}

void TEngine::SetTraceLevel(int n) { traceLevel = n; }
int TEngine::TraceLevel() { return traceLevel; }
const char* TEngine::TraceLevelName(int index) { return TextAt(traceLevelNames, index); }

// Only reports: it leaves stopRequested as it is. A limit of 0 or below means no limit.
bool TEngine::Stop() {
  if (stopRequested) return true;
  if (timeLimit > 0) {
    std::int64_t spent = static_cast<std::int64_t>(ProcessorClock()) - startClock;
    // Compares whole seconds: with a limit of 1500 ms, 1999 ms spent gives 1 < 1 and goes on,
    // while 2000 ms gives 1 < 2 and stops.
    if (timeLimit / 1000 < spent / 1000) return true;
  }
  if (stateLimit > 0 && stateLimit < states) return true;
  return false;
}

void TEngine::SetSeed(int newSeed) {
  // -1 keeps the stored seed but still reseeds, which restarts the same sequence; a stored seed of
  // 0 makes SeedRandom take the clock.
  if (newSeed != -1) seed = newSeed;
  SeedRandom(static_cast<std::uint32_t>(seed));
}

// Leaves startClock and the shared random generator untouched; setting seed to 0 here does not
// reseed.
void TEngine::Reset() {
  detailLevel = 10;
  traceLevel = 0;
  stateLimit = 0;
  timeLimit = 0;
  highWaterMark = 0;
  states = 0;
  elapsed = 0;
  stopRequested = false;
  seed = 0;
  parameterValues.SetCount(0);
  parameterMinima.SetCount(0);
  parameterMaxima.SetCount(0);
  parameterNames.SetCount(0);
  parameterDescriptions.SetCount(0);
  traceLevelNames.SetCount(0);
  indicatorNames.SetCount(0);
  indicatorDescriptions.SetCount(0);
}

int TEngine::Indicator(int) { return 0; }

const char* TEngine::Info(int item) {
  switch (item) {
    case 1: return "Unknown";
    case 2: return "0.0";
    case 3: return "1900/01/01";
    case 4: return "Unknown";
    case 5: return "None";
    case 6: return "None";
    default: return "Information not available";
  }
}

void TEngine::AddParameter(const char* name, const char* description, TLong minimum, TLong maximum, TLong value) {
  // Appends at the common count so the five vectors stay parallel even
  // after SetParameter grew parameterValues alone.
  int at = parameterNames.count;
  parameterNames.SetCount(at);
  parameterNames.Add(name);
  parameterDescriptions.SetCount(at);
  parameterDescriptions.Add(description);
  parameterMinima.SetCount(at);
  parameterMinima.Add(minimum);
  parameterMaxima.SetCount(at);
  parameterMaxima.Add(maximum);
  // With 3 parameters registered and SetParameter(5, v) called before, at is 3: slot 3 is written,
  // slot 5 keeps v and Parameters() stays 6.
  parameterValues[at] = value;
}

void TEngine::AddIndicator(const char* name, const char* description) {
  indicatorNames.Add(name);
  indicatorDescriptions.Add(description);
}

void TEngine::AddTraceLevel(const char* description) { traceLevelNames.Add(description); }

const char* TEngine::IndicatorName(int index) const { return TextAt(indicatorNames, index); }
const char* TEngine::IndicatorDescription(int index) const { return TextAt(indicatorDescriptions, index); }
