// Run, the engine's bench for lower bounds: TestType 0 evaluates one
// bound again and again on a prepared partial schedule to measure its
// speed; TestType 4 runs eleven bound settings over five benchmark files
// of the working folder, at four stages of a schedule.
#include <cstdio>
#include <cstring>

#include "bounds/CascadeStatistics.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
// The name of a file without its folders.
const char* BaseName(const std::string& path) {
  // The result points into the caller's string, so it is valid only while that string lives and
  // stays unchanged. "data/j30.sm" gives "j30.sm"; a path without a separator comes back whole.
  const char* name = path.c_str();
  for (const char* p = name; *p != '\0'; p++)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

// bound selects the case in EvaluateBound and type the form of that bound; repetitions is the
// least number of evaluations to time, unless BoundTest's time cap comes first.
struct TSetting {
  int bound, repetitions, type;
};
const TSetting kSettings[11] = {{8, 25000, 0}, {8, 25000, 1}, {8, 20000, 2}, {8, 2000, 3},  {8, 1000, 4},    {8, 1000, 5},
                                {8, 1000, 6},  {8, 500, 8},   {8, 200, 9},   {14, 1000, 9}, {9, 1000000, 0}};
}  // namespace

int CRCPSP::Run() {
  cascadeStatistics.seedCredit = static_cast<int>(Parameter(7));
  cascadeStatistics.creditCap = static_cast<int>(Parameter(8));
  // The run's working data; the start list survives, as the all-bounds
  // test hands it to the bound test through it.
  enabledSteps.SetCount(0);
  // Stays -1 when no bound was timed, as when BoundTest returns early on an empty instance.
  executionsPerSecond = -1;
  StartTimer();
  // Read once before any test runs: AllBoundsTest sets parameter 2 to 0, and this local copy keeps
  // the dispatch below unaffected.
  const TLong test = Parameter(2);
  if (test == 0) BoundTest();
  MeasureTime();
  if (test == 4) AllBoundsTest();
  return 0;
}

int CRCPSP::EvaluateBound(int bound, int type, const TVector<int>& E, const TVector<int>& L, const TVector<int>& S) {
  const int last = Activities() + 1;
  // R2 to R5 number their variants from 3, so type 2 becomes variant 5, the fixpoint form of R5.
  const int variant = type + 3;
  switch (bound) {
    case 1: return E.Get(last);
    case 2: return ResourceBound();
    case 3: return R2(E, L, variant);
    case 4: return R5(E, L, variant);
    case 5: return R4(E, L, variant);
    case 6: return R3(E, L, variant);
    case 7: return R1(&E);
    case 8: {
      // The cascade takes its lists by non-const reference; copies let every timed repetition
      // start from the same windows.
      TVector<int> e(E), l(L), s(S);
      return LowerBoundCascade(type, e, l, s);
    }
    case 9: return RootBound();
    case 10: {
      // Raises the instance's own sink entry, each time from its windows.
      for (;;) {
        // P4 works on fresh copies, so only the sink's raise carries over between rounds. It also
        // outlasts this call: the next repetition starts from the raised entry.
        TVector<int> e(earliestStarts), l(latestStarts);
        const int answer = P4(e, l);
        if (answer <= 0) break;
        earliestStarts[last] = SaturateInt(static_cast<long long>(earliestStarts[last]) + answer);
      }
      return earliestStarts.Get(last);
    }
    case 11:
    case 12:
    case 13: {
      int (CRCPSP::*probe)(TVector<int>&, TVector<int>&) = bound == 11 ? &CRCPSP::P2 : bound == 12 ? &CRCPSP::P1 : &CRCPSP::P3;
      // Unlike case 10, the raised sink lives in a local copy, so each evaluation repeats the
      // whole climb from E.
      TVector<int> working(E);
      for (;;) {
        TVector<int> e(working), l(L);
        const int answer = (this->*probe)(e, l);
        if (answer <= 0) break;
        working[last] = SaturateInt(static_cast<long long>(working[last]) + answer);
      }
      return working.Get(last);
    }
    case 14: return MaxOfBounds(E, L);
    default: return E.Get(last);
  }
}

void CRCPSP::BoundTest() {
  const int n = Activities();
  if (n < 1) return;
  // Run emptied this list, so all 13 steps are switched on again before timing.
  enabledSteps.SetCount(13);
  for (int k = 0; k < 13; k++) enabledSteps.items[k] = 1;
  TVector<int> E, L, S;
  {
    // The schedule exists only in this block; its windows and starts are copied out before it is
    // destroyed.
    CSchedule schedule(this, false);
    schedule.Place(0, 0, true, -1, -1);
    const TLong placing = Parameter(6);
    for (int i = 1; i <= placing && i < n; i++)
      if (schedule.PlaceEarliest(i, true) < 0) break;
    E = schedule.windowEarliest;
    L = schedule.windowLatest;
    S = schedule.starts;
  }
  // Starts handed over by the all-bounds test.
  for (int j = 0; j < S.count && j < runStarts.count; j++)
    if (S.items[j] < 0 && runStarts.items[j] >= 0) S.items[j] = runStarts.items[j];

  const int bound = static_cast<int>(Parameter(4)), type = static_cast<int>(Parameter(5));
  const TLong simulations = Parameter(3);
  const std::int32_t began = ProcessorClock();
  long long count = 0, spent = 0;
  for (;;) {
    lowerBound = EvaluateBound(bound, type, E, L, S);
    count++;
    spent = static_cast<long long>(ProcessorClock()) - began;
    // Short runs go on past the requested count until 100 ms have passed, and slow ones stop after
    // 10 s. At 50 ms each, 500 requested evaluations end after about 200, giving 20 per second.
    if ((count >= simulations && spent > 99) || spent > 9999) break;
  }
  executionsPerSecond = spent > 0 ? SaturateInt(count * 1000 / spent) : SaturateInt(count * 1000);
  if (traceLevel > 0) std::printf("\n %d executions / second", executionsPerSecond);
}

void CRCPSP::AllBoundsTest() {
  // Makes the nested Run calls below go to BoundTest instead of back into this method.
  SetParameter(2, 0);
  for (const std::string& file : benchFiles) {
    std::printf("\n-------------------------------------\n%s:", BaseName(file));
    std::fflush(stdout);
    FILE* in = std::fopen(file.c_str(), "r");
    if (in == nullptr) continue;
    const bool loaded = Load(in);
    std::fclose(in);
    const int n = Activities();
    if (!loaded || n < 1) continue;
    CSchedule schedule(this, false);
    schedule.Place(0, 0, true, -1, -1);
    // Each stage adds a quarter of the indices to the same schedule. With n = 30, n / 4 is 7, so
    // the stages reach indices 6, 13 and 20, and the rest stay unplaced.
    for (int q = 0; q <= 3; q++) {
      if (q >= 1)
        for (int a = (q - 1) * (n / 4); a <= q * (n / 4) - 1; a++) schedule.PlaceEarliest(a, true);
      std::printf("\n\nScheduled activities: %d\n", schedule.placedCount);
      for (const TSetting& setting : kSettings) {
        SetParameter(4, setting.bound);
        SetParameter(3, setting.repetitions);
        SetParameter(5, setting.type);
        // Reset for every setting, because an evaluation may change the instance's own windows and
        // bound. runStarts carries the stage's starts into BoundTest, which builds its own
        // schedule.
        earliestStarts = schedule.windowEarliest;
        latestStarts = schedule.windowLatest;
        runStarts = schedule.starts;
        lowerBound = schedule.windowEarliest.Get(n + 1);
        Run();
        std::printf(" LB%dM%d: %d.", setting.bound, setting.type, lowerBound);
        std::fflush(stdout);
      }
    }
  }
}
