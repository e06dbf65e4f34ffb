// CRCPSP: the project scheduling engine.  It holds one resource-constrained
// project scheduling instance, single-mode or multi-mode, with its readers
// and writers, precedence network, time windows, bounds, reductions and
// indicators, behind the generic engine face of TEngine.
//
// Numbering: activities 0 .. N+1 (0 the dummy source, N+1 the dummy sink,
// 1 .. N the real ones); resources 1 .. R, the renewable ones first
// (1 .. Rr when multi-mode; all of them when single-mode); modes 1 .. the
// mode count of an activity.  Every arc runs from a lower to a higher
// activity number, and every pass that walks the network in index order
// relies on it.
//
// Contract:
//  - Getters answer 0 for arguments out of range; setters ignore them.
//  - After a successful Load: durations, both precedence lists and the
//    windows have N+2 entries; a real activity lists 0 as predecessor
//    exactly when it has no other one (and N+1 as successor likewise);
//    availabilities has R entries; multi-mode rows have mode count (times
//    R) entries.  The removals keep these rules.
//  - Load answers false and leaves an empty instance (N = 0, R = 0,
//    single-mode) when the file cannot be read in the chosen format, and
//    LoadError() then holds one reason "NAME:LINE: what was expected and
//    what was found", NAME being the name given by SetSourceName before
//    the load ("input" when none was given); after a successful load
//    LoadError() is empty.  Reset keeps both the name and the reason.
//  - Readers refuse what the model cannot hold rather than repair it: a
//    successor or predecessor outside the activities of the file; an arc
//    that does not run from a lower to a higher number (cycles and
//    self-loops included; the reason names the arc); a successor or
//    predecessor listed twice for one activity; a negative duration,
//    request or availability; a header count that disagrees with the
//    records that follow; a record cut short or a section missing; a
//    token that is no number where a number is required; a value beyond
//    the 32-bit range.  What real files need is kept: decimal PSPLIB
//    values are truncated, a Patterson successor count of 0 means no
//    successor, blank lines, CRLF line ends and a missing final line end
//    are fine, and a DIMACS edge u-v with u >= v, or one listed again, is
//    counted but adds no arc (an undirected graph may list its edges
//    either way).  So a loaded network never holds an arc twice.
//  - A well-formed file whose instance has no feasible schedule (an
//    activity that requests more of a renewable resource in every mode
//    than is available; non-renewable requests no mode choice can meet)
//    loads; Infeasibilities() says why no schedule exists.
//  - Readers never trust a count in a file: an instance above
//    kMaxActivities real activities, kMaxResources resources or
//    kMaxModes modes per activity, or one announcing more activities (or
//    request cells) than the rest of the file could hold, fails to load.
//  - Values read from files are 32-bit; sums and products of them are
//    formed in 64 bits and stored saturated to the 32-bit range.
//  - The engine owns every row, every string and bestSchedule.
//  - Reset also empties the satisfiability part, so no instance inherits
//    the variables of the one loaded before it.
//  - Where an indicator or bound formula would divide by zero it takes a
//    finite value, stated at the operation (Indicators.cpp,
//    TimeWindows.cpp).
//
// Files (one concern each):
//   Model.cpp          construction, destruction, elementary operations,
//                      modes, removal of activities, modes and resources,
//                      the readers' arc building, the kept rows
//   Parameters.cpp     Reset with the registration of parameters,
//                      indicators and trace levels; Indicator, Stop, Info
//   InstanceFormats.h/.cpp  the table of layouts: code, names, reader,
//                      extensions, the dataset Format row texts
//   Load.cpp           Load and Import: the reader of the table's row,
//                      preparation, the reason of a failed load
//   Feasibility.cpp    Infeasibilities: why a loaded instance has no
//                      feasible schedule
//   TextInput.h/.cpp   token and line reading shared by the readers
//   ReadPsplib.cpp     PSPLIB single- and multi-mode reader (format 0)
//   ReadPatterson.cpp  Patterson reader (formats 1 and -1)
//   ReadClassic.cpp    bin packing, job shop / flow shop, DIMACS graph and
//                      open shop readers (formats 2, 3, 4, 5)
//   ReadBoctor.cpp     Boctor multi-mode reader (format 6)
//   ReadCombined.cpp   combined satisfiability + Patterson reader (format 7)
//   Write.cpp          Save: PSPLIB, Patterson and DIMACS writers
//   TimeWindows.cpp    TimeWindows, SetUpperBound, Prepare,
//                      PropagateWindows, ResourceBound
//   Network.cpp        TransitiveClosure, ComputeParallelSets
//                      (rows of bits, read out as ascending rows)
//   Reductions.cpp     RemoveZeroDurations, RemoveRedundantResources,
//                      RemoveModes
//   Indicators.cpp     OrderStrength with the precedence matrix,
//                      NetworkIndicators, AverageModes and the resource
//                      indicators RF, RU, RS, RC
// Files of other folders that hold members of CRCPSP:
//   ../schedule/BestSchedule.cpp      RecordBest
//   ../schedule/ScheduleListings.cpp  ListSchedule, Show, ActivityLabel,
//                                     ModeNumber
//   ../bounds/Cascade.cpp             LowerBoundCascade, MaxOfBounds,
//                                     RootBound, the cascade statistics
//   ../bounds/R1ReleaseWork.cpp       R1 (release-time work bound)
//   ../bounds/R2ParallelMachines.cpp  R2 (parallel machines, LBpm)
//   ../bounds/R3Incompatible.cpp      R3 (incompatible pairs, triplets)
//   ../bounds/R4Energetic.cpp         R4 (energetic interval bound)
//   ../bounds/R5Timetable.cpp         R5 (critical sequence, timetable)
//   ../bounds/Probes.cpp              P1 .. P4 (destructive improvement)
//   ../bounds/RunBench.cpp            Run, the lower-bound bench
//   ../bounds/BudgetedBound.cpp       BoundWithinBudget (with BoundModel,
//                                     ListScheduler, ClauseSolver,
//                                     ClausePropagators, CpuBudget)
#ifndef ORVANEL_CRCPSP_H
#define ORVANEL_CRCPSP_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/TEngine.h"
#include "bounds/BoundData.h"
#include "bounds/BudgetedBound.h"
#include "bounds/CascadeStatistics.h"
#include "containers/TSetOfSets.h"
#include "containers/TVector.h"
#include "sat/TVANTIK.h"

class CSchedule;
class TTokenStream;
struct TReadError;

// Why an instance that loaded has no feasible schedule:
//  - activity a (1 .. N), mode 0: every mode of a requests at least need
//    units of renewable resource, whose availability is below it;
//  - activity a, mode m: a has no mode that fits every renewable resource
//    although no single resource explains it; one entry per mode, naming
//    a resource that mode m overloads;
//  - activity 0: the non-renewable resource's smallest total (every
//    activity in its mode of least request) is need, above availability.
// The non-renewable check looks at each resource alone: a mode choice
// that only two resources together rule out is not seen.
struct TInfeasibility {
  int activity = 0;
  int mode = 0;
  int resource = 0;
  long long need = 0;
  int availability = 0;
};

// The transitive precedence relation among the activities as a triangular
// bit matrix: one bit per unordered pair {i, j}, i < j, at bit number
// (j - 1) + i * (2 * size - i - 3) / 2, size being the number of
// activities it was built for (N + 2).
class TPrecedenceMatrix {
 public:
  int size = 0;
  TVector<std::uint64_t> words;

  // size activities, no pair set.
  void Clear(int activities);
  void Release();
  long long Bit(int i, int j) const { return (j - 1) + static_cast<long long>(i) * (2LL * size - i - 3) / 2; }
  bool Get(int i, int j) const;  // either order; false out of range
  void Set(int i, int j);
  // Sets {i, k} for every k in first .. last whose pair {s, k} is set
  // (i < first, s < first): the rows of the matrix are contiguous, so this
  // works a word at a time.
  void OrRow(int i, int s, int first, int last);
  long long CountSet() const;
};

class CRCPSP : public TEngine {
 public:
  // Sane limits of what a reader accepts (see the contract above).  The
  // parallel sets are quadratic in the activities: at the limit, a network
  // without arcs holds some 25 million entries (about 100 MB).
  static constexpr int kMaxActivities = 5000;
  static constexpr int kMaxResources = 1000;
  static constexpr int kMaxModes = 100;
  static constexpr long long kMaxRequestCells = 1LL << 24;

  // --- fields, in order -------------------------------------------------
  TVector<int> durations;           // per activity 0 .. N+1
  TSetOfSets<int> predecessors;     // row a: direct predecessors
  TSetOfSets<int> successors;       // row a: direct successors
  TVector<int> availabilities;      // resource r at r-1; -1 while unread
  TSetOfSets<int> requests;         // row a: request for r at r-1
  TVector<int> earliestStarts;      // for the current horizon
  TVector<int> latestStarts;
  TVector<int> cpmEarliestStarts;   // pure critical-path pass
  TVector<int> cpmLatestStarts;
  TSetOfSets<int> minimalWork;      // row a, k-1: min duration x request
  TVector<int> maximalRequests;     // per resource: largest request
  CSchedule* bestSchedule = nullptr;
  int lowerBound = 0;
  int upperBound = -1;
  int multiMode = 0;
  int renewableResources = 0;       // Rr, meaningful when multi-mode
  TVector<int> selectedModes;       // per activity, 1 by default
  TSetOfSets<int> modeDurations;    // row a: duration of mode m at m-1
  TSetOfSets<int> modeRequests;     // row a: (r-1) * modeCount + (m-1)
  TVector<int> constraintGroups;    // combined format: group boundaries
  int multiplyFactor = 1;           // combined format: time scale
  TVector<char*> constraintNames;   // combined format: owned copies
  TVANTIK satEngine;                // the satisfiability part
  TSetOfSets<int> parallelSets;
  TSetOfSets<int> incompatibleSets;
  int criticalPathLength = 0;
  int totalDuration = 0;
  // Working data of the run operation.
  int incompatibleTriplets = -1;
  int distinctEarliestStarts = 0;
  int distinctLatestFinishes = 0;
  int executionsPerSecond = -1;     // negative: none measured
  std::int64_t stopMark = -1;       // negative: no stop requested
  std::int64_t deadline = -1;       // processor clock; negative: none
  std::int64_t countdown = -1;      // Stop calls until the next clock test
  int maxDuration = 0;
  int capacityLowerBound = 0;
  TVector<int> progressiveLevels;
  TVector<int> regressiveLevels;
  TVector<int> levelWidths;
  TVector<int> arcLengthCounts;
  TVector<double> networkIndicators;  // OS, CNC, I2, I3, I4, I5, I6
  TPrecedenceMatrix precedenceMatrix;
  // Lower bounds and the run bench (engines/bounds/).
  TCascadeStatistics cascadeStatistics;  // per quarter and step
  TVector<int> enabledSteps;             // explicit enable list (13 flags) or empty
  TVector<int> runStarts;                // the run's working start list
  TBoundData boundData;                  // relaxed data of the bound routines
  bool boundDataHeld = false;            // boundData fixed while one evaluation runs
  // The five files of the all-bounds test (TestType 4), opened as named.
  std::string benchFiles[5] = {"j309_1.sm", "j6029_8.sm", "j9025_9.sm", "j12013_10.sm", "j301_1.sm"};
  // Rows of emptied set lists, kept for the next lists the engine fills,
  // so that loading instance after instance does not allocate every row
  // anew.
  TVector<TVector<int>*> spareRows;

  CRCPSP();
  ~CRCPSP() override;
  CRCPSP(const CRCPSP&) = delete;
  CRCPSP& operator=(const CRCPSP&) = delete;

  // --- TEngine slots (Parameters.cpp, Load.cpp, Write.cpp) ---------------
  bool Stop() override;                 // slot 22
  void Reset() override;                // slot 24
  int Indicator(int index) override;    // slot 25
  int Run() override;                   // slot 26: the run bench
  bool Load(FILE* file) override;       // slot 27: format = parameter 0
  bool Save(FILE* file) override;       // slot 28: format = parameter 1
  bool Import(FILE* file) override;     // slot 29: same as Load

  // --- load reasons (Load.cpp) ---------------------------------------------
  // The name the reason of a failed load gives the file (its path, as the
  // caller opened it).  Setting it also forgets the reason of the last
  // failed load, so that a caller that could not even open the next file
  // finds no stale reason.
  void SetSourceName(const std::string& name);
  const std::string& SourceName() const { return sourceName; }
  // "NAME:LINE: reason" of the last failed Load; empty after a successful
  // one (and before any).
  const std::string& LoadError() const { return loadError; }
  // The number a file gives activity a: one more in the layouts that list
  // the dummy source as 1 (PSPLIB, Patterson, combined), a otherwise.
  int FileActivityNumber(int a);

  // --- feasibility (Feasibility.cpp) ---------------------------------------
  // Every reason why the instance as loaded has no feasible schedule
  // (empty when none is seen): per real activity and renewable resource
  // whose smallest request over the activity's modes exceeds the
  // availability, then per non-renewable resource whose smallest total
  // (each activity in its mode of least request) exceeds it.
  void Infeasibilities(TVector<TInfeasibility>& reasons) const;
  // One reason as text, activity a named a + offset:
  //   "activity 6 requests 12 units of renewable resource 2 in every mode,
  //   above its availability of 10" (single-mode without "in every
  //   mode"); "activity 6 fits in none of its modes: mode 2 requests 12
  //   units of renewable resource 1, above its availability of 10"; "the
  //   modes of least request need 55 units of non-renewable resource 3 in
  //   total, above its availability of 42".
  std::string InfeasibilityText(const TInfeasibility& reason, int offset) const;
  void Show(FILE* file) override;       // slot 30: listing of bestSchedule, to file (null: none)
  const char* Info(int item) override;  // slot 31

  // --- elementary operations (Model.cpp) ---------------------------------
  void SetActivities(int n);
  int Activities() const { return durations.count > 2 ? durations.count - 2 : 0; }
  void SetResources(int r);
  int Resources() const { return availabilities.count; }
  int RenewableResources() const { return multiMode ? renewableResources : Resources(); }
  void SetRenewableResources(int k);
  int Duration(int i) const { return i >= 1 && i <= Activities() ? durations.items[i] : 0; }
  void SetDuration(int i, int d);
  void AddPrecedence(int a, int b);
  int PredecessorCount(int a) const;
  int Predecessor(int a, int k) const;  // k-th, 1-based
  int SuccessorCount(int a) const;
  int Successor(int a, int k) const;    // k-th, 1-based
  int Availability(int r) const { return r >= 1 && r <= Resources() ? availabilities.items[r - 1] : 0; }
  void SetAvailability(int r, int v);
  int Request(int a, int r) const {
    if (a < 1 || a > Activities() || r < 1 || r > Resources()) return 0;
    const TVector<int>* row = requests.Row(a);
    return row != nullptr ? row->Get(r - 1) : 0;
  }
  void SetRequest(int a, int r, int v);
  void SetMultiMode(int flag);
  int ModeCount(int a) const {
    if (a < 0 || a > Activities() + 1) return 0;
    return multiMode ? modeDurations.RowCount(a) : 1;
  }
  void SetModeCount(int a, int m);
  int ModeDuration(int a, int m) const;
  void SetModeDuration(int a, int m, int d);
  int ModeRequest(int a, int r, int m) const {
    if (!multiMode) return m == 1 ? Request(a, r) : 0;
    int modes = ModeCount(a);
    if (r < 1 || r > Resources() || m < 1 || m > modes) return 0;
    return modeRequests.Row(a)->Get((r - 1) * modes + (m - 1));
  }
  void SetModeRequest(int a, int r, int m, int v);
  void SelectMode(int a, int m);
  void SelectShortestModes();
  void SelectLongestModes();
  int MaxRequest(int a, int r) const;
  int MinRequest(int a, int r) const;
  int LastFinish(int i) const;
  void RemoveActivity(int i);
  void RemoveMode(int a, int m);
  void RemoveResource(int r);

  // --- time windows and bounds (TimeWindows.cpp) -------------------------
  int TimeWindows(int horizon);
  void SetUpperBound(int u);
  void Prepare();
  int PropagateWindows(TVector<int>& E, TVector<int>& L, int a, int b, int g);
  int ResourceBound();
  // The forward pass of TimeWindows into ES (N+2 entries); stores and
  // returns the critical path length.
  int ForwardPass(TVector<int>& ES);
  // Whether activity p takes its duration in the windows: always, unless
  // the satisfiability engine has variables, where variable p + 1 (the
  // variable of activity p) must be assigned true.
  bool Realized(int p) const;

  // --- closure and parallel sets (Network.cpp) ---------------------------
  // Either list may be null.  Rows are ascending and free of repeats.
  void TransitiveClosure(TSetOfSets<int>* allSuccessors, TSetOfSets<int>* allPredecessors);
  void ComputeParallelSets(TSetOfSets<int>& parallel, TSetOfSets<int>* incompatible);

  // --- best schedule and listings (schedule/) -----------------------------
  // Keeps a clone of the schedule (null ignored) as bestSchedule; a start
  // of the sink becomes the upper bound (SetUpperBound).  Prints the
  // cascade statistics at trace level above 0.
  void RecordBest(CSchedule* schedule);
  // Appends the tab-separated listing of bestSchedule to text.
  void ListSchedule(std::string& text);
  // Whether the satisfiability engine has one variable per activity
  // (variable a + 1 stands for activity a).
  bool HasSatisfiabilityPart() const;
  // Mode number and label of activity a from the constraint groups and
  // names of the combined format.
  int ModeNumber(int a) const;
  void ActivityLabel(int a, std::string& label) const;

  // --- lower bounds (bounds/) ---------------------------------------------
  // A lower bound on the makespan of any completion of the partial
  // schedule starts (-1 = not placed) inside the windows earliest/latest
  // (working copies the pre-check may rebuild), by the steps that bound
  // type allows; upperBound when no completion can beat it.
  int LowerBoundCascade(int type, TVector<int>& earliest, TVector<int>& latest, TVector<int>& starts);
  // The largest of the sink's earliest start and seven single bounds.
  int MaxOfBounds(const TVector<int>& earliest, const TVector<int>& latest);
  // The cascade of the given type on the windows of a schedule holding
  // only activity 0 (the one place the root bound is computed: the
  // budgeted bound, the run bench and the commands call it).
  int RootBound(int type = 9);
  // R1, the release-time work bound, on the given earliest starts (null:
  // computed by the forward pass, and lowerBound raised to the result).
  int R1(const TVector<int>* earliest = nullptr);
  // R1 over a subset of activities with their own durations (null: the
  // instance's); fills earliest by the forward pass and raises lowerBound.
  int R1(TVector<int>& earliest, const TVector<int>& subset, const TVector<int>* durations);
  // Bound routines on window lists (earliest starts as heads, latest
  // starts as tails); each answers a makespan no schedule inside the
  // windows can beat.  Their files give the variants.
  // R2: parallel machines.  Activities requesting more than B / (m + 1)
  // of a resource run at most m at a time: an m-machine problem with
  // heads and tails, bounded over the sets cut by each distinct earliest
  // start and latest finish (Carlier 1987; Carlier and Latapie 1991).
  int R2(const TVector<int>& earliest, const TVector<int>& latest, int variant);
  // R3: incompatible pairs and triplets.  Pairwise incompatible
  // activities (precedence or joint request) form a one-machine problem
  // whose preemptive bound holds; sets without a compatible triplet form
  // a two-machine one (Carlier 1982; Mingozzi et al. 1998).
  int R3(const TVector<int>& earliest, const TVector<int>& latest, int variant);
  // R4: energetic reasoning per renewable resource: the work that must
  // fall inside an interval of heads and tails cannot exceed its capacity
  // (Erschler and Lopez 1990; Baptiste, Le Pape and Nuijten 1999).
  int R4(const TVector<int>& earliest, const TVector<int>& latest, int variant);
  // R5: critical sequence / timetable.  A trial makespan fixes latest
  // starts; an activity that fits nowhere beside the compulsory parts of
  // the others disproves it (Stinson, Davis and Khumawala 1978).
  int R5(const TVector<int>& earliest, const TVector<int>& latest, int variant);
  // Probes, destructive improvement (Klein and Scholl 1999): assume the
  // sink ends at its earliest start, tighten copies of the window lists
  // (P1 precedence, timetable, pairs, energy; P2 without energy; P3 P1
  // with shaving; P4 precedence only, then MaxOfBounds) and answer > 0
  // when that empties a window (the sink's earliest start may rise by
  // that much), -1 nothing proven (the copies hold the tightened
  // windows), 0 nothing tried.
  int P1(TVector<int>& earliest, TVector<int>& latest);
  int P2(TVector<int>& earliest, TVector<int>& latest);
  int P3(TVector<int>& earliest, TVector<int>& latest);
  int P4(TVector<int>& earliest, TVector<int>& latest);
  // The budgeted bound: the root bound of the cascade of the given type,
  // raised by destructive improvement within seconds of processor time
  // of the calling thread (BudgetedBound.cpp): trial makespans proved
  // impossible by window propagation with shaving, then by a search with
  // clause learning that proves "no schedule ends by T" (lazy clause
  // generation, Ohrimenko, Stuckey and Codish 2009; Schutt et al. 2011)
  // over the instance's own modes, with mode elimination by the
  // non-renewable resources.  A list-scheduling upper bound ends the work
  // when the bound reaches it.  seconds <= 0 gives the root bound alone.
  // A budget that runs out never counts as a proof.  Uses only this
  // engine's own data (no process-wide state), so engines on separate
  // threads may bound at the same time; the instance is left as it was
  // (its bound data and cascade statistics aside).
  TBudgetedBound BoundWithinBudget(int type, double seconds);
  // The bound data, brought up to date unless an evaluation holds it.
  TBoundData& BoundData();
  // Seeds the cascade statistics, empties the enable list and the run's
  // start list (called by Reset).
  void ResetBoundState();
  // How often step k gave the cascade's value, over the four quarters.
  int CascadeUses(int step) const;
  // One evaluation of the run bench's bound number bound ("Parameter A":
  // 1 sink, 2 ResourceBound, 3 to 6 R2, R5, R4, R3 with variant type + 3,
  // 7 R1, 8 the cascade of type type, 9 RootBound, 10 to 13 the probing
  // loops of P4, P2, P1, P3, 14 MaxOfBounds) on windows E, L and starts S.
  int EvaluateBound(int bound, int type, const TVector<int>& E, const TVector<int>& L, const TVector<int>& S);

  // --- reductions (Reductions.cpp) ---------------------------------------
  int RemoveZeroDurations();
  int RemoveRedundantResources();
  int RemoveModes();

  // --- indicators (Indicators.cpp) ---------------------------------------
  double OrderStrength();
  void NetworkIndicators();
  double AverageModes();
  double ResourceFactor(bool renewable);
  double ResourceUse(bool renewable);
  double ResourceStrength(bool renewable);
  double ResourceConstrainedness(bool renewable);

  // --- readers (one file each) --------------------------------------------
  // Each reads its layout into the instance as it stands, without a reset
  // before and without preparation after (Load does both); true on
  // success.
  bool ReadPsplib(FILE* file);
  bool ReadPatterson(FILE* file);
  bool ReadBinPacking(FILE* file);
  bool ReadJobShop(FILE* file);
  bool ReadDimacs(FILE* file);
  bool ReadOpenShop(FILE* file);
  bool ReadBoctor(FILE* file);
  bool ReadCombined(FILE* file);

 private:
  // Load reasons: the file's name for them, the reason of the last failed
  // load, and the line at which the reader starts (the Patterson part of a
  // combined file starts inside it).
  std::string sourceName;
  std::string loadError;
  int startLine = 1;
  // Makes error the load's reason ("NAME:LINE: text"); false.
  bool Refuse(const TReadError& error);
  // The same for a reason without a line ("NAME: text").
  bool Refuse(const std::string& text);
  // The name reasons give the file.
  const char* NameForReasons() const { return sourceName.empty() ? "input" : sourceName.c_str(); }
  // Writers.
  void WritePsplib(FILE* file);
  void WritePatterson(FILE* file);
  void WriteDimacs(FILE* file);
  // The readers' way to AddPrecedence: arcs are appended (with the same
  // validity rule) and the links to the dummies are settled once at the
  // end by LinkDummies, which leaves the rows exactly as AddPrecedence
  // would have, without searching the long rows of the dummies per arc.
  void AppendArc(int a, int b);
  void LinkDummies();
  // The availabilities and records of a Patterson file; false with the
  // reason in error when one is missing or wrong.
  bool ReadPattersonRecords(TTokenStream& in, int total, int resources, TReadError& error);
  // The PSPLIB reader on the whole text of a file (ended in place line by
  // line); false with the reason in error.  largestModeCount is the
  // largest mode count of its precedence table.  Its section readers
  // (TPsplibReader, ReadPsplib.cpp) fill the instance as a reader does.
  bool ReadPsplibText(std::string& text, TReadError& error);
  int largestModeCount = 0;
  friend class TPsplibReader;
  // The lines of a DIMACS graph; false with the reason in error.
  bool ReadDimacsLines(FILE* file, TReadError& error);
  // Whether a reader may set up n real activities and r resources; bytes
  // is what is left of the file (negative when unknown) and
  // bytesPerActivity the least an activity takes in it.  When not, error
  // says why, at line.
  static bool Fits(long long n, long long r, long long bytes, long long bytesPerActivity, TReadError& error,
                   int line);
  void ClearConstraintNames();
  // Empties sets, keeping its rows (emptied) for reuse.
  void ReleaseRows(TSetOfSets<int>& sets);
  // sets gets n empty rows, kept ones first.
  void ProvideRows(TSetOfSets<int>& sets, int n);
  void AddConstraintName(const char* text, int length);
  // Resource range of one type: first .. last (empty when last < first).
  void ResourceRange(bool renewable, int& first, int& last) const;
  bool RequestsResource(int j, int k) const;
  // Listings: sections 1 and 2 into head, the rest into rest.
  void WriteListing(std::string& head, std::string& rest, bool fixedWidth);
  // Probe with the propagation rules of flags (TPropagator); gallop
  // searches the trials above a refuted one; bounds adds MaxOfBounds.
  int Probe(TVector<int>& earliest, TVector<int>& latest, int flags, bool gallop, bool bounds);
  // The run bench: TestType 0 and 4.
  void BoundTest();
  void AllBoundsTest();

  // Texts of indicators 13 .. 25, formatted once for the engine's life.
  char usageNames[13][8];
  char usageDescriptions[13][48];
};

// Number of set bits of a word (without relying on a processor
// instruction the build may not enable).
inline int BitCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// Saturates a 64-bit value to the 32-bit range of the engine's fields.
inline int SaturateInt(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

#endif
