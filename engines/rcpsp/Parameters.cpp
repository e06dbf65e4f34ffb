// The engine face of CRCPSP: Reset with the registration of parameters,
// indicators and trace levels, Indicator, Stop, Info, Run and Show.
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

// Runs in two parts: the instance data is cleared on every call, while parameters, indicators and
// trace levels are registered on the first call only.
void CRCPSP::Reset() {
  delete bestSchedule;
  bestSchedule = nullptr;
  // Hands the rows of the old network to the spare pool, where the next instance picks them up.
  SetActivities(0);
  availabilities.SetCount(0);
  maximalRequests.SetCount(0);
  precedenceMatrix.Release();
  multiMode = 0;
  renewableResources = 0;
  selectedModes.SetCount(0);
  ReleaseRows(modeDurations);
  ReleaseRows(modeRequests);
  incompatibleTriplets = -1;
  // The satisfiability part belongs to the instance: a new instance must
  // not inherit the variables of the one before.
  satEngine.Reset();

  constraintGroups.SetCount(0);
  // The old copies must be freed before the list starts again with its one fixed entry, "0|0".
  ClearConstraintNames();
  multiplyFactor = 1;
  AddConstraintName("0|0", 3);

  ReleaseRows(parallelSets);
  ReleaseRows(incompatibleSets);
  distinctEarliestStarts = 0;
  distinctLatestFinishes = 0;
  // Negative values mean "not set" here: Indicator then works out the rate itself, and Stop sees
  // neither a stop nor a deadline. Whoever sets a deadline must also set countdown to 0 or more,
  // because Stop reads the clock only when the countdown passes 0.
  executionsPerSecond = -1;
  stopMark = -1;
  deadline = -1;
  countdown = -1;
  progressiveLevels.SetCount(0);
  regressiveLevels.SetCount(0);
  levelWidths.SetCount(0);
  arcLengthCounts.SetCount(0);
  for (int k = 0; k < networkIndicators.count; k++) networkIndicators.items[k] = 0;
  ResetBoundState();

  // Once parameters exist, nothing below may run again, or each would be registered twice. It also
  // means that loading a new instance does not put the parameters back to their defaults.
  if (Parameters() != 0) return;
  TEngine::Reset();
  AddParameter("LoadFormat",
               "Load format: 0 - PSPLIB format (default); 1 - Patterson format; 2 - Binpacking instance; 3 - Jobshop or "
               "Flowshop instance; 4 - DIMACs graph format (only the network); 5 - Openshop instance;6 - Boctor format.",
               0, 7, 0);
  AddParameter("SaveFormat",
               "Save format: 0 - PSPLIB format (default); 1 - Patterson format; 2 - DIMACs graph format (only the network).",
               0, 2, 0);
  AddParameter("TestType",
               "TestType: 0 - lower bound; 1 - heuristics; 2 - branch-and-bound; 3 - min/max bound algorithm;4 - all "
               "bounds test;5 - minimum bound algorithm;6 - dynamic algorithm (min bound);7 - dynamic algorithm;8 - "
               "tunning;",
               0, 10, 4);
  AddParameter("Simulations", "Simulations: number of times the test is repeated, to increase precision on CPU time.", 1,
               1000000, 1);
  AddParameter("Parameter A", "Parameter A: generic parameter, to be used in the tests.", 0, 1000000, 0);
  AddParameter("Parameter B", "Parameter B: generic parameter, to be used in the tests.", 0, 1000000, 0);
  AddParameter("Parameter C", "Parameter C: generic parameter, to be used in the tests.", 0, 1000000, 0);
  AddParameter("Parameter D", "Parameter D: generic parameter, to be used in the tests.", 0, 1000000, 4);
  AddParameter("Parameter E", "Parameter E: generic parameter, to be used in the tests.", 0, 1000000, 100);
  AddParameter("Branch order",
               "Branch order: 0 - sum of time windows; 1 - LB order; 2 - random; 3 - activity number; 4 - lowest time "
               "windows high resource incompatibilities.",
               0, 4, 0);

  // The order of these calls must match the case numbers in Indicator, counted from 0: "UB" is 0,
  // "max PT" is 9 and "T2E" is 26. A new indicator in the middle would shift all that follow.
  AddIndicator("UB", "UB - Returns the best upper bound found in tests (or sum of processing times UB). ");
  AddIndicator("LB", "UB - Returns the best lower bound found in tests (or CPM LB). ");
  AddIndicator("N", "N - Returns the number of activities. ");
  AddIndicator("R", "R - Returns the number of resources. ");
  AddIndicator("Executions/sec", "Executions/sec - Returns the number of executions per second, on the last LB tested. ");
  AddIndicator("#ES", "#ES - number of distint ES times (used in LBpm). ");
  AddIndicator("#LF", "#LF - number of distint LF times (used in LBpm). ");
  AddIndicator("#IP", "#IP - number of incompatible pairs (used in LBip). ");
  AddIndicator("#IT", "#IT - number of incompatible triplets (used in LBit). ");
  AddIndicator("max PT", "max PT - maximal processing time of the jobs in the instance. ");
  AddIndicator("Del past CT", "Del past CT - number of times past CT data was deleted");
  AddIndicator("Del past cutset", "Del past cutset - number of times past cutset data was deleted");
  AddIndicator("Del past non dominated sets",
               "Del past non dominated sets - number of times past non dominated sets data was deleted");
  // These take the numbers 13 to 25, so uLB0 is indicator 13. The texts were filled in by the
  // constructor before it called Reset.
  for (int k = 0; k < 13; k++) AddIndicator(usageNames[k], usageDescriptions[k]);
  AddIndicator("T2E",
               "T2E - estimation on the time to end of the search (1000 mean it will the same time already taken).");

  AddTraceLevel("None");
  AddTraceLevel("Minimal - new UBs and minimal final resume");
  AddTraceLevel("Moderate - search tree minimal information");
  AddTraceLevel(
      "High - search tree moderate information, lower bounds minimal information, non dominated sets in parallel "
      "branching");
}

// Without an instance every indicator is 0, as it is for an unknown index.
int CRCPSP::Indicator(int index) {
  int n = Activities();
  if (n == 0 || index < 0 || index > 26) return 0;
  switch (index) {
    case 0: return upperBound;
    case 1: return lowerBound;
    case 2: return n;
    case 3: return Resources();
    case 4: {
      if (executionsPerSecond >= 0) return executionsPerSecond;
      std::int64_t spent = Elapsed();
      // Guards the division below when no time has been measured yet.
      if (spent <= 0) return 0;
      // Rounded half up; in floating point so large state counts cannot
      // overflow.
      double rate = static_cast<double>(States()) * 1000.0 / static_cast<double>(spent) + 0.5;
      // 500 states in 300 ms give 1666.67 + 0.5, cut to 1667. The cap comes before the conversion,
      // since converting a double beyond the int range is undefined.
      return rate >= 2147483647.0 ? 2147483647 : static_cast<int>(rate);
    }
    case 5: return distinctEarliestStarts;
    case 6: return distinctLatestFinishes;
    case 7: {
      long long pairs = 0;
      // Goes over the rows of the real activities and leaves out the dummies. A pair listed in the
      // rows of both its activities counts twice.
      for (int j = 1; j <= n; j++) pairs += incompatibleSets.RowCount(j);
      return SaturateInt(pairs);
    }
    case 8: return incompatibleTriplets;
    case 9: return maxDuration;
    default:
      // 13 to 25 count how often each step gave the cascade's value; 10 to
      // 12 and 26 are always 0.
      if (index >= 13 && index <= 25) return CascadeUses(index - 13);
      return 0;
  }
}

// Meant to be called very often, so the cheap tests come first and the clock is read only when the
// countdown has run out. Calls change countdown and may set stopMark.
bool CRCPSP::Stop() {
  if (stopRequested) return true;
  if (stopMark >= 0) return true;
  if (deadline >= 0) {
    // The old value is tested, so a countdown of 10 lets ten calls pass and the eleventh reads the
    // clock.
    std::int64_t before = countdown--;
    if (before == 0) {
      std::int64_t clock = ProcessorClock();
      if (clock >= deadline) {
        // Makes the stop lasting: later calls return at the stopMark test without reading the
        // clock. A mark that is already set is kept.
        if (stopMark < 0) stopMark = 0;
        return true;
      }
      MeasureTime();
      if (Elapsed() <= 1000) {
        countdown = 10;
      } else {
        // Half the states expected before the deadline at the rate so far.
        double expected = static_cast<double>(deadline - clock) * static_cast<double>(States()) * 0.5 * 1000.0 /
                          (static_cast<double>(Elapsed()) * 1000.0);
        // The lower bound keeps the clock from being read at nearly every call close to the
        // deadline; the upper bound limits how far a fast search can run past it.
        countdown = expected < 5 ? 5 : expected > 100 ? 100 : static_cast<std::int64_t>(expected);
      }
    }
  }
  // Applies with or without a deadline. A limit of 0 or less means none.
  if (StateLimit() > 0 && States() >= StateLimit()) return true;
  return false;
}

// The texts are literals, so the caller must not free or change them.
const char* CRCPSP::Info(int item) {
  switch (item) {
    case 1: return "RCPSP";
    case 2: return "1.0";
    case 3: return "2014/11/03";
    case 4: return "The Orvanel developers";
    case 5: return "orvanel@users.noreply.invalid";
    case 6: return "Base RCPSP engine.";
    default: return "Information not available";
  }
}

// Run is in ../bounds/RunBench.cpp, Show in ../schedule/ScheduleListings.cpp.
