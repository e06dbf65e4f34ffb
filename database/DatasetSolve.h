// Schedules for the instances of a dataset: SolveInstance (solve/Solver.h)
// per instance row within a CPU budget each, on several threads, and the
// results file rows and header they make.
//
// SolveDataset(session, datasetFile, dataset, options) answers one entry
// per instance row of the shard (IsInstanceRow of DatasetFile.h), in row
// order:
//  - position: the row's place among the instance rows (1 for the first);
//    the shard K of N takes the rows whose position is K modulo N (K from
//    1 to N), so N runs with K = 1 .. N cover the dataset once;
//  - solved: the schedule (starts of activities 0 .. N+1, modes 1 .. of
//    each activity), its makespan, the proved lower bound, optimal when
//    they meet, and cpuMs, the CPU milliseconds from the start of the
//    instance's solve (its reading not counted) at which the schedule was
//    found;
//  - otherwise reason says why there is none: the instance did not load
//    ("the instance <path> did not load", or "the instance did not load:
//    FILE:LINE: ..." with the reader's reason), it has a satisfiability
//    part (the combined layout: its activities are optional, and results
//    files hold no schedules of it here), or the solver found none (its
//    reason: no feasible schedule, ...).
// Threads as in BoundDataset (DatasetBounds.h): the calling thread loads
// the instances through the session and hands each loaded engine to one
// of options.jobs workers.  options.progress (optional) is called on the
// calling thread with the instances done, their number and the seconds
// left (-1 before the first is done), a few times a second at most.
// options.cancelled (optional) is asked on the calling thread as often;
// once it answers true, the run ends as soon as the workers notice (their
// solves stop early): the answer's cancelled is then true and its entries
// are not to be used.
//
// SolutionLines(solutions, fields) makes the results rows: type
// "optimal" (lower bound = makespan) or "heuristic", the makespan, the
// CPU ms, then the solution fields the upload reads (multi-mode: the modes
// of activities 1 .. N first; then the starts of activities 0 .. N+1).
//
// No wx; shows nothing itself.
#ifndef ORVANEL_DATASETSOLVE_H
#define ORVANEL_DATASETSOLVE_H

#include <functional>
#include <string>
#include <vector>

#include "CSVTable.h"
#include "ResultsWriter.h"

class TSession;

struct TInstanceSolution {
  int row = 0;       // 0-based row of the dataset table
  int position = 0;  // 1-based among the instance rows
  int id = 0;
  std::string file;  // "Ref1"
  bool solved = false;
  bool optimal = false;
  bool multiMode = false;
  int makespan = 0;
  int lowerBound = 0;
  long long cpuMs = 0;
  std::vector<int> starts, modes;
  std::string reason;  // why there is no schedule
};

struct TSolveDatasetOptions {
  double seconds = 1;  // CPU seconds per instance
  int jobs = 1;        // worker threads, at least 1
  int shard = 1;       // K of "K/N", 1 .. shards
  int shards = 1;      // N
  std::function<void(int done, int total, double secondsLeft)> progress;
  std::function<bool()> cancelled;
};

struct TDatasetSolve {
  std::vector<TInstanceSolution> instances;
  bool cancelled = false;
};

TDatasetSolve SolveDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                           const TSolveDatasetOptions& options);

// The results rows of the solved entries, in their order, with their
// solution fields (parallel to the rows) in fields.
std::vector<TResultLine> SolutionLines(const std::vector<TInstanceSolution>& solutions,
                                       std::vector<std::vector<int>>& fields);

// The header of a solve's results file: authors "orvanel VERSION", the
// reference naming the methods, the processor (processor, may be empty),
// the threads and the stop criterion; dated today.
TResultsHeader SolveHeader(const std::string& program, const std::string& processor, double seconds, int jobs,
                           int shard, int shards);

// The processor, as the system names it ("" when it does not say).
std::string ProcessorName();

#endif
