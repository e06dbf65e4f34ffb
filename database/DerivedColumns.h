// The derived columns of one instance row, as a dataset reset writes them:
// computed from the instance a project engine holds.
//
// ComputeDerivedColumns(engine, simplify) simplifies the instance first
// (zero durations, then redundant resources once for a single-mode
// instance, or with useless modes until nothing goes for a multi-mode one)
// when simplify is set and it has no satisfiability part, and answers the
// texts of
//  - the trivial bounds: LB value/ref (the larger of critical path and
//    capacity bound, "CPM" or "Capacity LB"), UB value/ref (the sum of
//    processing times, "Sum PT", or the critical path, "CPM", for an
//    instance without resources);
//  - the columns "CPM" to "# Modes" (fields 13 to 33), integers with "%d",
//    reals with three decimals and a decimal comma.
// An instance with a satisfiability part has critical path and capacity
// bound 0.  The engine's instance is changed (simplified, indicators
// computed).
#ifndef ORVANEL_DERIVEDCOLUMNS_H
#define ORVANEL_DERIVEDCOLUMNS_H

#include <string>

#include "DatasetFile.h"

class CRCPSP;

struct TDerivedColumns {
  int criticalPath = 0;
  int capacityBound = 0;
  int lowerBound = 0;              // LB value the reset writes
  const char* lowerRef = "CPM";    // "CPM" or "Capacity LB"
  int upperBound = 0;              // UB value the reset writes
  const char* upperRef = "Sum PT"; // "Sum PT" or "CPM"
  // texts[k] for k = kColCPM .. kColModes; empty below kColCPM.
  std::string texts[kDatasetColumns];
  // Whether field k holds a real (three decimals) rather than an integer.
  static bool Real(int column);
};

TDerivedColumns ComputeDerivedColumns(CRCPSP& engine, bool simplify);

// The reductions of the reset, on their own.
void ReduceInstance(CRCPSP& engine);

#endif
