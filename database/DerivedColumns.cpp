// The derived columns of an instance row.
#include "DerivedColumns.h"

#include "Host.h"
#include "rcpsp/CRCPSP.h"

// These ranges have to agree with the integer and real calls in ComputeDerivedColumns, which
// choose the format of each text.
bool TDerivedColumns::Real(int column) {
  return (column >= kColCNC && column <= kColTF) || (column >= kColRFRenewable && column <= kColRCRenewable) ||
         (column >= kColRFNonRenewable && column <= kColModes);
}

void ReduceInstance(CRCPSP& engine) {
  engine.RemoveZeroDurations();
  if (!engine.multiMode) {
    engine.RemoveRedundantResources();
    return;
  }
  // Removing a mode can make a resource redundant and the other way round, so both run until a
  // pass removes nothing. A pass that drops 1 resource and 2 modes counts 3 and is followed by
  // another.
  for (;;) {
    int removed = engine.RemoveRedundantResources();
    removed += engine.RemoveModes();
    if (removed == 0) break;
  }
}

TDerivedColumns ComputeDerivedColumns(CRCPSP& engine, bool simplify) {
  TDerivedColumns d;
  const bool satisfiability = engine.satEngine.Variables() > 0;
  // Comes before any figure is read, so that the bounds, counts and indicators all describe the
  // same reduced instance.
  if (!satisfiability && simplify) ReduceInstance(engine);
  d.criticalPath = satisfiability ? 0 : engine.criticalPathLength;
  d.capacityBound = satisfiability ? 0 : engine.capacityLowerBound;
  const int total = engine.totalDuration;
  engine.OrderStrength();
  engine.NetworkIndicators();
  d.lowerBound = d.criticalPath > d.capacityBound ? d.criticalPath : d.capacityBound;
  // A tie is credited to the critical path: 20 and 20 give "CPM", while 20 and 23 give 23 with
  // "Capacity LB".
  d.lowerRef = d.criticalPath < d.capacityBound ? "Capacity LB" : "CPM";
  const bool resources = engine.Resources() > 0;
  // With no resources to compete for, activities can start as early as their predecessors allow,
  // so the critical path length is itself attainable.
  d.upperBound = resources ? total : d.criticalPath;
  d.upperRef = resources ? "Sum PT" : "CPM";

  auto integer = [&](int column, int value) { d.texts[column] = Format("%d", value); };
  auto real = [&](int column, double value) { d.texts[column] = RealText(value); };
  integer(kColCPM, d.criticalPath);
  integer(kColSumPT, total);
  integer(kColActivities, engine.Activities());
  // Maps column order to the engine's indicator order; only the first two are swapped.
  static const int kNetworkIndex[7] = {1, 0, 2, 3, 4, 5, 6};  // CNC, OS, I2 .. I6
  for (int k = 0; k < 7; k++) real(kColCNC + k, engine.networkIndicators.Get(kNetworkIndex[k]));
  // The resource counts as the instance has them (after the
  // simplification, when it ran): renewable first, then the rest.
  integer(kColRenewable, engine.RenewableResources());
  for (bool renewable : {true, false}) {
    const int first = renewable ? kColRFRenewable : kColRFNonRenewable;
    real(first, engine.ResourceFactor(renewable));
    real(first + 1, engine.ResourceUse(renewable));
    real(first + 2, engine.ResourceStrength(renewable));
    real(first + 3, engine.ResourceConstrainedness(renewable));
  }
  integer(kColNonRenewable, engine.Resources() - engine.RenewableResources());
  real(kColModes, engine.AverageModes());
  return d;
}
