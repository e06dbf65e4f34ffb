// Lower bounds proved for every instance of a dataset: the lower-bound
// cascade's root bound (CRCPSP::RootBound) per instance row, or with a time
// limit the bound raised within that budget (CRCPSP::BoundWithinBudget),
// on several threads.
//
// BoundDataset(session, datasetFile, dataset, options) answers one entry per
// instance row (IsInstanceRow of DatasetFile.h), in row order:
//  - bounded: the instance loaded and its bound is value, proved in cpuMs
//    milliseconds of CPU time (the bounding only, not the reading; with a
//    time limit the CPU time at which the final bound was proved, as
//    orvanel info's bound_time);
//  - otherwise reason says why there is no bound: the instance did not
//    load (its file or resource file is missing: "the instance <path> did
//    not load"; the reader refused it: "the instance did not load:
//    FILE:LINE: ..." with the reader's reason), or it has a
//    satisfiability part (its activities are optional, so a bound over all
//    of them does not hold for it).
// Without a time limit the values do not depend on options.jobs: each instance is loaded into
// an engine of its own (reset by the load) and bounded there alone.
//
// Threads: the calling thread loads the instances one after the other
// (LoadInstance, InstanceFiles.h, with the session's folders and prompts)
// and hands each loaded engine to one of options.jobs worker threads,
// which run only the engine's cascade: the session (one thread per
// session) and its host are used from the calling thread only, and no
// engine is in two threads' hands at once.  options.progress (optional) is called from the
// calling thread with the instances done, their number and the estimated
// seconds left (-1 before the first is done), a few times a second at
// most.
//
// No wx; shows nothing itself.
#ifndef ORVANEL_DATASETBOUNDS_H
#define ORVANEL_DATASETBOUNDS_H

#include <functional>
#include <string>
#include <vector>

#include "CSVTable.h"

class TSession;

struct TInstanceBound {
  int row = 0;         // 0-based row of the dataset table
  int id = 0;
  std::string file;    // "Ref1"
  bool bounded = false;
  int value = 0;
  long long cpuMs = 0;
  std::string reason;  // why there is no bound
};

struct TBoundOptions {
  int type = 9;  // cascade type 0 .. 9
  int jobs = 1;  // worker threads, at least 1
  // Above 0: CPU seconds per instance for CRCPSP::BoundWithinBudget (the
  // bound may then vary with the machine's speed); 0 the root bound alone.
  double seconds = 0;
  // The shard K of N: only the instance rows whose position among them
  // (1 for the first) is K modulo N (K from 1 to N).
  int shard = 1, shards = 1;
  std::function<void(int done, int total, double secondsLeft)> progress;
};

std::vector<TInstanceBound> BoundDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                                         const TBoundOptions& options);

#endif
