// TGeneticSearch: short schedules of a TBoundModel by a genetic algorithm
// over activity lists and mode vectors (Hartmann 1998, 2001), every child
// decoded by the serial scheme and improved by forward-backward
// improvement (Valls, Ballestin and Quintanilla 2005), the improved
// schedule's start order becoming the child's list.
//
// The population starts from regret-biased random sampling on latest
// finish times (Drexl 1991; Kolisch 1996) with random mode vectors; it
// evolves by two-point crossover of lists and modes, swaps of adjacent
// activities not linked by an arc, and random mode changes; children
// replace the worst members unless an equal schedule is already there.
// Mode vectors are kept within the stocks of the non-renewable resources
// by a greedy repair (the change that lowers the excess most).  A
// population that stops improving is restarted around its best member.
//
// Contract:
//  - Usable() is false when the serial scheme cannot be used (too long a
//    horizon); Run then does nothing.
//  - best holds the shortest schedule found (bestMakespan -1: none); it
//    keeps every constraint of the model (checked by TBoundModel::Check
//    before it is taken).
//  - Run continues the same search where the last call stopped, until the
//    budget runs out, a schedule reaches target, or generations
//    generations have passed (negative: no limit).  Deterministic for a
//    given seed and sequence of calls.
//  - Offer(starts, modes) adds a schedule found elsewhere to the
//    population (and to best when shorter).
#ifndef ORVANEL_GENETICSEARCH_H
#define ORVANEL_GENETICSEARCH_H

#include <cstdint>
#include <vector>

#include "bounds/BoundModel.h"
#include "bounds/CpuBudget.h"
#include "solve/SerialScheme.h"

class TGeneticSearch {
 public:
  TGeneticSearch(const TBoundModel& model, std::uint32_t seed);

  bool Usable() const { return scheme.Usable(); }
  // Answers bestMakespan.
  long long Run(TCpuBudget& budget, long long target, long long generations = -1);
  void Offer(const std::vector<int>& starts, const std::vector<int>& modes);

  std::vector<int> bestStarts, bestModes;
  long long bestMakespan = -1;
  long long schedules = 0;     // schedules decoded
  long long improvements = 0;  // times best got shorter
  std::int64_t bestFoundNs = 0;  // thread CPU time (TCpuBudget::NowNs) when best was found
  // Generations since best last got shorter.
  long long Stalled() const { return generation - improvedAt; }

 private:
  struct TMember {
    std::vector<int> list, modes, starts;
    long long makespan = -1;
    std::uint64_t key = 0;  // hash of the starts and modes
  };
  const TBoundModel& model;
  TSerialScheme scheme;
  std::uint32_t random;
  int size = 0;  // members kept
  std::vector<TMember> population;
  long long generation = 0, sinceImprovement = 0, improvedAt = 0;
  std::vector<char> taken;
  std::vector<long long> latestFinish;

  std::uint32_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }
  bool DirectArc(int a, int b) const;
  bool MultiMode() const { return model.multiMode; }
  long long Excess(const std::vector<int>& modes) const;
  // Brings modes within the stocks; false when the greedy repair fails.
  bool Repair(std::vector<int>& modes);
  void RandomModes(std::vector<int>& modes);
  void ShortestModes(std::vector<int>& modes);
  // A list by regret-biased sampling on latest finish (under modes);
  // sample false: the plain latest-finish order.
  void SampleList(const std::vector<int>& modes, bool sample, std::vector<int>& list);
  // Decodes and improves member m (list and modes set); true when it is
  // a schedule (always, unless the modes break a stock).
  bool Evaluate(TMember& m);
  void Consider(TMember& m);
  void Initialise(bool keepBest);
  // Multi-mode: single mode changes to shorter modes within the stocks,
  // each kept when the schedule of the same list gets no longer.
  void ImproveModes(TMember& m);
  void Crossover(const TMember& mother, const TMember& father, TMember& child);
  void Mutate(TMember& child);
  int Tournament();
};

#endif
