// TEngine: the common face of the algorithm engines (CRCPSP, TVANTIK).
//
// A host drives any engine through this class alone: integer parameters
// addressed by index (name, description, minimum, maximum, value), named
// indicators, trace-level descriptions, time and state limits with a stop
// test, a millisecond stopwatch, a random seed, an information record and
// the abstract run, load, save, import and show.
//
// Contract:
//  - The five parameter vectors are parallel and grow together only by
//    AddParameter; SetParameter may grow parameterValues alone (no range
//    check, no clamping), so Parameters() counts parameterValues.
//  - Name and description getters answer "none" out of range.
//  - The texts held in the name vectors are never freed by the engine.
//  - A derived engine registers its parameters, indicators and trace
//    levels once (in its constructor, or in its Reset while Parameters()
//    is 0), so a later Reset keeps the values a host has set.
//  - Run/Load/Save/Import/Show take an open text file; the caller opens
//    and closes it.
//
// Files: TEngine.cpp holds the fields, registration and limits;
// Random.cpp the generator shared by all engines; Clock.cpp the clock.
#ifndef ORVANEL_TENGINE_H
#define ORVANEL_TENGINE_H

#include <cstdint>
#include <cstdio>

#include "containers/TVector.h"

class TEngine {
 public:
  std::int32_t detailLevel;
  std::int32_t traceLevel;
  std::int64_t stateLimit;
  std::int64_t timeLimit;
  std::int32_t startClock = 0;
  std::int32_t highWaterMark;
  std::int64_t states;
  std::int64_t elapsed;
  bool stopRequested;
  std::int32_t seed;
  TVector<TLong> parameterValues;
  TVector<TLong> parameterMinima;
  TVector<TLong> parameterMaxima;
  TVector<const char*> parameterNames;
  TVector<const char*> parameterDescriptions;
  TVector<const char*> traceLevelNames;
  TVector<const char*> indicatorNames;
  TVector<const char*> indicatorDescriptions;

  TEngine();
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  // Slots 0 to 31, in this order.
  virtual ~TEngine();
  virtual int Parameters();
  virtual void SetParameter(int index, TLong value);
  virtual TLong Parameter(int index);
  virtual TLong ParameterMinimum(int index);
  virtual TLong ParameterMaximum(int index);
  virtual const char* ParameterName(int index);
  virtual const char* ParameterDescription(int index);
  virtual void SetTimeLimit(std::int64_t ms);
  virtual std::int64_t TimeLimit();
  virtual std::int64_t Elapsed();
  virtual void SetStateLimit(std::int64_t n);
  virtual std::int64_t StateLimit();
  virtual std::int64_t States();
  virtual void SetDetailLevel(int n);
  virtual int DetailLevel();
  virtual int HighWaterMark();
  virtual std::int32_t StartTimer();
  virtual std::int64_t MeasureTime();
  virtual void SetTraceLevel(int n);
  virtual int TraceLevel();
  virtual const char* TraceLevelName(int index);
  virtual bool Stop();
  virtual void SetSeed(int newSeed);
  virtual void Reset();
  virtual int Indicator(int index);
  virtual int Run() = 0;
  virtual bool Load(FILE* file) = 0;
  virtual bool Save(FILE* file) = 0;
  virtual bool Import(FILE* file) = 0;
  virtual void Show(FILE* file) = 0;
  virtual const char* Info(int item);

  // Registration, used by derived engines while they set themselves up.
  void AddParameter(const char* name, const char* description, TLong minimum, TLong maximum, TLong value);
  void AddIndicator(const char* name, const char* description);
  void AddTraceLevel(const char* description);
  int Indicators() const { return indicatorNames.count; }
  const char* IndicatorName(int index) const;
  const char* IndicatorDescription(int index) const;
  int TraceLevels() const { return traceLevelNames.count; }
};

// The processor (CPU) time of this process in milliseconds.
std::int32_t ProcessorClock();

// The random number generator shared by all engines: a Mersenne-Twister
// recurrence over 27 words with middle distance 7.  Seeding with 0 takes
// the processor clock.  Drawing before any seeding seeds from the clock.
void SeedRandom(std::uint32_t seed);
std::uint32_t RandomNumber();

#endif
