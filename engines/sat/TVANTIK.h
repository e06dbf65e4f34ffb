// TVANTIK: the satisfiability engine.  Its problems are sets of constraints
// over boolean variables 1..V:
//   cardinality     k, l1, ..., ln  (k >= 1)   at least k of the literals
//                                               hold; k = 1 is a clause
//   pseudo-boolean  -1, K, u1..um, w1..wm, g1..gm
//                                               w1*u1 + ... + wm*um <= K,
//                                               variables uj >= 1, weights
//                                               wj >= 0, groups gj >= 0;
//                                               the terms of one group are
//                                               consecutive and exactly one
//                                               variable of each group is
//                                               expected to end up true
//   removed         0                           skipped everywhere
// A literal is +v (v true) or -v (v false); 0 is never a literal.
//
// Contract for hosts (the project engine holds one by value):
//  - Parse(text, false) reads a "p sat" or "p satk" text (comments, commas,
//    tabs and line ends allowed); Load(file) reads a whole file the same way.
//    After it, assigned/values hold the root assignment: variable p is true
//    when assigned.Get(p) && values.Get(p) (IsTrue(p) says the same).
//  - Assign(literal, -1) at level 0 assigns and propagates; contradiction is
//    then set when the literal conflicts with the model, and stays set.
//    A literal whose variable is outside 1..V is ignored.
//  - Constraints are simplified permanently at level 0 (assigned literals
//    removed, satisfied constraints deleted and their positions reused).
//  - No operation crashes on malformed input.  Parse (and Load without
//    checkedReading), for the engine's own texts, is lenient: numbers that
//    are not numbers read as 0; a variable beyond the declared count
//    extends the problem;
//    a malformed constraint (bad pseudo-boolean layout, negative weight or
//    group, marker other than -1) is ignored and counted in malformedCount;
//    a variable count above kMaxVariables makes Parse/Load fail with
//    LoadError() set and an empty problem.
//  - ReadChecked (and Load when checkedReading is set) reads a file a user
//    handed over, where nothing may be read as something else: every
//    malformation fails the load with LoadError() "NAME:LINE: reason"
//    (NAME from SetSourceName) and an empty problem.  See ReadChecked.
//    The terms of a group written apart are brought together.
//  - Run() searches: 1 satisfiable (assigned/values then hold a partial
//    model that ModelComplete completes; after a stop at the backtrack
//    limit, 1 says only that the local search left no constraint known to
//    be violated), -1 unsatisfiable (proved), 0 unknown (the backtrack
//    limit stopped it and the local search did not repair it).  A run on
//    an engine whose contradiction was proved answers -1 at once.
//
// Files (one concern each):
//   SatContainers.cpp   TSetOfSetsSAT, TBitSet
//   SatStore.cpp        construction, Reset, InitVariables, variable growth,
//                       constraint validation, StoreConstraint,
//                       DeleteConstraint, branch weights
//   SatFormats.cpp      Preprocess, Parse, Load, Save, Import
//   SatPropagation.cpp  Assign, Propagate, Evaluate (both shapes), Conflict,
//                       Print
//   SatSearch.cpp       Branch, Search, Run, Show,
//                       learning rules
//   SatLocalSearch.cpp  LocalCheck, Penalty, LocalPropagate, LocalSearch
//   SatInfo.cpp         Info, Indicator, model checking and completion
#ifndef ORVANEL_TVANTIK_H
#define ORVANEL_TVANTIK_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/TEngine.h"
#include "containers/TVector.h"

// The engine's owning list of constraints (or of occurrence lists): each
// element is null or a TVector<TLong> owned by the set.
class TSetOfSetsSAT {
 public:
  TVector<void*> sets;

  TSetOfSetsSAT() = default;
  TSetOfSetsSAT(const TSetOfSetsSAT&) = delete;
  TSetOfSetsSAT& operator=(const TSetOfSetsSAT&) = delete;
  virtual ~TSetOfSetsSAT();

  // Deletes every element list; the count becomes 0.
  void DeleteAll();
  // Appends a new empty list and returns it.
  TVector<TLong>* AddEmpty();
  // DeleteAll, then the same count as other with a deep copy of each
  // element; a null element stays null.
  void CopyFrom(const TSetOfSetsSAT& other);

  int Count() const { return sets.count; }
  // Element i, or null when it is absent or i is out of range.
  TVector<TLong>* Get(int i) const { return i >= 0 && i < sets.count ? static_cast<TVector<TLong>*>(sets.items[i]) : nullptr; }
  // Element i, created empty when null (i must be within the count).
  TVector<TLong>& Use(int i);
};

// A fixed-size bit set: bit i is bit (i mod 32) of word (i div 32).
// "Absent" (no words) until Create.  Reads out of range answer false and
// writes out of range are ignored.
class TBitSet {
 public:
  TLong bits = 0;
  std::uint32_t* words = nullptr;

  TBitSet() = default;
  TBitSet(const TBitSet& other) { *this = other; }
  TBitSet& operator=(const TBitSet& other);  // deep copy (absent stays absent)
  ~TBitSet() { Release(); }

  // n bits, all clear; false (and absent) when the storage cannot be had.
  bool Create(TLong n);
  // Grows to n bits keeping the old ones (new bits clear); false on failure.
  bool Grow(TLong n);
  void Release();
  bool Present() const { return words != nullptr; }
  int Words() const { return bits > 0 ? (bits - 1) / 32 + 1 : 0; }

  bool Get(TLong i) const { return i >= 0 && i < bits && words != nullptr && ((words[i >> 5] >> (i & 31)) & 1u) != 0; }
  void Set(TLong i) {
    if (i >= 0 && i < bits && words != nullptr) words[i >> 5] |= 1u << (i & 31);
  }
  void Clear(TLong i) {
    if (i >= 0 && i < bits && words != nullptr) words[i >> 5] &= ~(1u << (i & 31));
  }
  void Put(TLong i, bool on) { on ? Set(i) : Clear(i); }
};

// One level of the (iterative) systematic search.
struct TSearchFrame {
  TLong decision = 0;
  TLong savedTrail = 0;        // trail count before the decision
  TLong savedAssignLog = 0;    // assignLog count before the decision
  TLong savedDeactivated = 0;  // deactivationLog count before the decision
  TLong scanFrom = 0;          // branchOrder position where this level's
                               // branching looks first
};

extern const TLong localSearchPasses;  // 4

class TVANTIK : public TEngine {
 public:
  // Largest variable count the engine accepts (about 40 bytes each).
  static constexpr TLong kMaxVariables = 10000000;

  // --- fields, in order -----------------------------------------------
  TSetOfSetsSAT constraints;         // the store; number = position
  TSetOfSetsSAT occurrences;         // 2V lists: 2v-2 for +v, 2v-1 for -v
                                     // (null while empty); pseudo-boolean
                                     // constraints register under +v
  TVector<TLong> activeConstraints;  // constraints active when the search
                                     // started (ascending); the current state
                                     // during the search is activeMark
  TVector<TLong> pendingConstraints; // constraints awaiting evaluation (a
                                     // max-heap without repeats)
  TVector<TLong> literalQueue;       // literals awaiting propagation
  TVector<TLong> freeSlots;          // removed positions, reused LIFO
  TBitSet values;                    // value of each variable (set = true)
  TBitSet rootValues;                // values when the last load ended
  TBitSet assigned;                  // variables that have a value
  TBitSet rootAssigned;              // assigned when the last load ended
  TLong loadedCount = 0;             // constraint positions after the load
  TSetOfSetsSAT learnedConstraints;  // learned by the last search
  bool contradiction = false;        // a conflict has been found (sticky)
  bool propagating = false;          // inside Propagate: queue, don't recurse
  TLong localSearchResult = 0;       // Penalty(false) of the last local search
  TVector<TLong> trail;              // assigned literals, in order
  TVector<TLong> decisions;          // decision literal of level l at l-1
  TLong level = 0;                   // current search level; 0 at the root
  TVector<TLong> variableLevel;      // level at which each variable was set
  TVector<TLong> reason;             // implying constraint; -1 decision or
                                     // outside assignment; -2 refuted decision
  TVector<TLong> branchWeight;       // per variable, from pseudo-booleans
  TLong learnLevelLimit = 3;         // learning allowed up to this level
  TLong learnMode = 0;               // learning rule 0..4
  TLong conflictLevel = 0;           // level of the last conflict
  // Search counters, kept per engine so that one engine's run never
  // changes another's learning or limit.
  TLong backtracks = 0;              // refuted decisions in the current run
  TLong backtrackLimit = 10000;      // the search gives up when reached
  TLong learnedCount = 0;            // constraints learned by this engine
  TLong lastLearnLevel = 0;          // level of the latest learning in this run

  // --- additions of this implementation -------------------------------
  bool acceptCnf = false;            // Parse also takes "p cnf" as "p sat"
  TSetOfSetsSAT* originalConstraints = nullptr;  // when set, Parse appends
                                     // each valid constraint as read (not
                                     // owned), for checking models later
  TLong malformedCount = 0;          // constraints ignored by the last Parse
  bool loadFailed = false;           // the last Parse/Load could not set up
  std::string loadErrorText;         // ... and why (LoadError())
  std::string sourceName;            // the name reasons give the text
  bool checkedReading = false;       // Load reads with ReadChecked
  std::vector<std::string> loadWarnings;  // of the last ReadChecked
  bool stoppedAtLimit = false;       // the last run reached backtrackLimit
  TVector<TLong> trailIndex;         // position of each variable in trail
  TVector<TLong> assignLog;          // variables in the order they got a value
  TVector<unsigned char> activeMark; // per constraint: active in the search
  TVector<TLong> deactivationLog;    // constraints made inactive, in order
  TVector<unsigned char> pendingMark;// per constraint: in pendingConstraints
  TVector<TSearchFrame> frames;      // one per search level (iterative search)
  TVector<TLong> groupMinimum;       // scratch: per term, its group's minimum
  TVector<TLong> explainList;        // scratch of the conflict explanation
  TVector<unsigned char> explainMark;
  TVector<TLong> localQueue;         // literals forced by the local search
  TVector<TLong> triedVariables;     // local search: tried in this pass
  TVector<unsigned char> triedMark;
  bool headerFound = false;          // the last Parse met a problem line
  bool localPropagating = false;     // inside the local propagation loop
  TVector<TLong> localWork;          // scratch of the local propagation
  TVector<TLong> unitScratch;        // scratch of the unit rule
  TVector<TLong> branchOrder;        // branching candidates by falling score
                                     // (lower number first on equal scores),
                                     // fixed while a search runs
  bool orderedBranching = true;      // false: Search scans all variables
                                     // for every decision (same choices)

  TVANTIK();
  ~TVANTIK() override;

  // --- TEngine slots ----------------------------------------------------
  void Reset() override;                  // slot 24
  int Indicator(int index) override;      // slot 25
  int Run() override;                     // slot 26: 1 SAT, -1 UNSAT, 0 unknown
  bool Load(FILE* file) override;         // slot 27: false on read/setup failure
  bool Save(FILE* file) override;         // slot 28: satk with the root units
  bool Import(FILE* file) override;       // slot 29: reads and discards
  void Show(FILE* file) override;         // slot 30: search state
  const char* Info(int item) override;    // slot 31

  // --- store (SatStore.cpp) ---------------------------------------------
  // Sets up V variables (V < 0 counts as 0); false, with loadError set and
  // no variables, when V exceeds kMaxVariables or cannot be allocated.
  bool InitVariables(TLong V);
  // Extends the problem to at least V variables (new ones unassigned).
  bool EnsureVariables(TLong V);
  TLong Variables() const { return occurrences.Count() / 2; }
  // Copies c into the store and registers its occurrences; -1 when c is
  // empty, removed or malformed.
  TLong StoreConstraint(const TVector<TLong>& c);
  // Removes constraint i from its occurrence lists, makes it the removed
  // shape and frees its position.
  void DeleteConstraint(TLong i);
  // Checks the shape of c and extends the variables to cover it; false
  // when c is malformed (or the variables cannot be extended).
  bool ValidConstraint(const TVector<TLong>& c);
  // Branch weights of every variable from the stored pseudo-booleans.
  void ComputeBranchWeights();
  // Evaluates c (not stored) at the root, stores it when it survives and
  // settles it against what its own implications propagated; the number,
  // or -1 when nothing was stored.
  TLong AddConstraint(TVector<TLong>& c);

  // --- text formats (SatFormats.cpp) -----------------------------------
  // Blanks comment lines, turns commas, tabs and line ends into blanks and
  // collapses runs of blanks.
  static void Preprocess(char* text);
  // Reads a problem from a writable zero-terminated text; false only when
  // the variables cannot be set up (LoadError() says why).
  bool Parse(char* text, bool preprocessed);
  // Reads the length bytes of text as a file a user handed over; its first
  // line is line firstLine of the file that NAME names.  Lines are
  // comments ("c" first), the SATLIB end mark ("%": the rest is not read),
  // the one problem line "p sat V M", "p satk V M" (or, with acceptCnf,
  // "p cnf V M"), and constraints: integers separated by blanks, tabs or
  // commas, each constraint closed by 0.  Refused, with LoadError()
  // "NAME:LINE: reason" and an empty problem: no problem line, a second
  // one, anything before it but comments, a token that is no integer or
  // is beyond the 32-bit range, a variable beyond V (no extension), and a
  // satk constraint of no valid shape.  In the clause forms a 0 with no
  // literal before it is the empty clause (the formula is unsatisfiable)
  // and a last clause without its 0 still counts; in satk a lone 0 states
  // nothing (the writer's "0 0").  In the clause forms a clause count
  // other than M is a warning in loadWarnings ("NAME:LINE: warning:
  // ..."), not an error; the satk count is informative only.
  // After a contradiction the text is still checked to its end, but no
  // more constraints are stored.
  bool ReadChecked(const char* text, std::size_t length, int firstLine);
  // The reason of the last failed Load, Parse or ReadChecked; empty after
  // a successful one.
  const std::string& LoadError() const { return loadErrorText; }
  // Names the file for reasons and warnings; forgets the last reason.
  void SetSourceName(const std::string& name) {
    sourceName = name;
    loadErrorText.clear();
  }

  // --- propagation (SatPropagation.cpp) --------------------------------
  void Assign(TLong x, TLong r);
  void Propagate(TLong x);
  void Evaluate(TVector<TLong>& c, TLong number);
  void Conflict(TLong number);
  void Print(int detail, const TVector<TLong>& c, const char* prefix);

  // --- search (SatSearch.cpp) -------------------------------------------
  // Decision literal of the branching rule, 0 when none qualifies.
  TLong Branch();
  // The depth-first search from the current level; true when no
  // contradiction remains.
  bool Search();
  // Whether the learning rule allows learning at level L.
  bool LearningAllowed(TLong L) const;

  // --- local search (SatLocalSearch.cpp) --------------------------------
  int LocalCheck(TVector<TLong>& c);
  int Penalty(bool onlyPseudoBoolean);
  void LocalPropagate(TLong x);
  void LocalSearch();

  // --- assignment queries and models (SatInfo.cpp) ---------------------
  bool IsAssigned(TLong v) const { return assigned.Get(v); }
  bool IsTrue(TLong v) const { return assigned.Get(v) && values.Get(v); }
  bool IsFalse(TLong v) const { return assigned.Get(v) && !values.Get(v); }
  // Whether c holds under the current assignment, unassigned variables
  // counting as false (removed and malformed constraints hold).
  bool Satisfies(const TVector<TLong>& c) const;
  // Gives every unassigned variable a value that keeps the stored
  // constraints true where the search left the choice free (a variable that
  // occurs only negatively, or only in pseudo-booleans, becomes false; one
  // that occurs positively in a cardinality constraint becomes true).
  void ModelComplete();

 private:
  // Helpers of the files above.
  TVector<TLong>& OccurrenceList(TLong literal);
  const TVector<TLong>* Occurrences(TLong literal) const;
  void RemoveOccurrence(TLong literal, TLong number);
  void SatisfiedHandled(TVector<TLong>& c, TLong number);
  void EvaluateCardinality(TVector<TLong>& c, TLong number);
  void EvaluatePseudoBoolean(TVector<TLong>& c, TLong number);
  void PushPending(TLong number);
  TLong PopPending();
  void ClearPending();
  bool InTrail(TLong v) const;
  void Unassign(TLong v);
  void RestoreRoot();
  void SaveRoot();
  void Relabel(TLong L);
  void Learn(TLong L, TLong d);
  void ExplainConflict(TLong number);
  void SetLocal(TLong literal);
  void DrainLocal();
  void RunQueue();
  void Settle(TLong number);
  void EndLoad();
  long long BranchScore(TLong v) const;
  void OrderBranching();
  TLong BranchFrom(TLong& position);
  void SetLoadError(const char* what, long long value);
  // ReadChecked's failure: empty problem, LoadError() "NAME:LINE: reason".
  bool RefuseText(int line, const std::string& reason);
  static void GroupTerms(TVector<TLong>& c);
};

#endif
