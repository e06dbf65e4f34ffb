// TGeneticSearch: the genetic algorithm of the solver's upper bounds (see
// GeneticSearch.h).
#include "solve/GeneticSearch.h"

#include <algorithm>

namespace {
// Members kept, mutation rate per position (list) and activity (modes),
// generations without a shorter schedule before a restart, share of the
// members a restart keeps (the best first).
const int kLeastMembers = 30, kMostMembers = 80;
// Per-position and per-activity chances: a list of 60 activities sees about 3 attempted swaps per
// child, some of them refused because an arc links the pair.
const double kListMutation = 0.05, kModeMutation = 0.04;
const long long kPatience = 60;

// The shifts of h make the result depend on the order of the values, so the same numbers at other
// positions hash differently.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

// Next only shifts and xors its state, so a state of 0 would stay 0 for good; hence the
// replacement by 1. The population size is n / 2 + 20 held within 30 to 80: n = 60 gives 50, n =
// 10 gives 30, n = 200 gives 80.
TGeneticSearch::TGeneticSearch(const TBoundModel& m, std::uint32_t seed) : model(m), scheme(m) {
  random = seed * 2654435761u + 0x6d2b79f5u;
  if (random == 0) random = 1;
  size = std::min(kMostMembers, std::max(kLeastMembers, m.n / 2 + 20));
  taken.assign(m.n + 2, 0);
}

std::uint32_t TGeneticSearch::Next() {
  random ^= random << 13;
  random ^= random >> 17;
  random ^= random << 5;
  return random;
}

// The binary search needs each successor list in ascending order.
bool TGeneticSearch::DirectArc(int a, int b) const {
  const std::vector<int>& s = model.successors[a];
  return std::binary_search(s.begin(), s.end(), b);
}

// Overuse is summed per resource and spare stock offsets nothing: uses of 13 and 6 against stocks
// of 10 and 8 give 3, not 1. The result is 0 exactly when every stock is kept.
long long TGeneticSearch::Excess(const std::vector<int>& modes) const {
  long long excess = 0;
  for (int k = 0; k < model.nonrenewable; k++) {
    long long used = 0;
    for (int i = 0; i <= model.n + 1; i++) used += model.Consumption(modes[i], k);
    excess += std::max(0LL, used - model.stock[k]);
  }
  return excess;
}

// Changes one activity's mode per step, taking the change that leaves the least excess. On failure
// modes keeps the changes made so far, so a caller must replace the vector or drop the member.
bool TGeneticSearch::Repair(std::vector<int>& modes) {
  if (model.nonrenewable == 0) return true;
  const int last = model.n + 1;
  std::vector<long long> used(model.nonrenewable, 0);
  for (int k = 0; k < model.nonrenewable; k++)
    for (int i = 0; i <= last; i++) used[k] += model.Consumption(modes[i], k);
  // Works from the running totals in used, so a trial change costs one step per resource instead
  // of a new sum over all activities.
  auto excessWith = [&](int i, int to) {
    long long excess = 0;
    for (int k = 0; k < model.nonrenewable; k++) {
      const long long u = used[k] - model.Consumption(modes[i], k) + model.Consumption(to, k);
      excess += std::max(0LL, u - model.stock[k]);
    }
    return excess;
  };
  long long excess = 0;
  for (int k = 0; k < model.nonrenewable; k++) excess += std::max(0LL, used[k] - model.stock[k]);
  // Each step lowers the excess, so the repair ends.
  while (excess > 0) {
    int bestActivity = -1, bestMode = -1, ties = 0;
    long long bestExcess = excess, bestGrowth = 0;
    for (int i = 1; i <= model.n; i++)
      for (int g = model.modeStart[i]; g < model.modeStart[i + 1]; g++) {
        if (g == modes[i]) continue;
        const long long now = excessWith(i, g);
        // Only a strict decrease qualifies; admitting equal excess could cycle between the same
        // modes forever.
        if (now >= excess) continue;
        const long long growth = static_cast<long long>(model.duration[g]) - model.duration[modes[i]];
        // Less excess wins first, then the smaller growth in duration: of two changes that both
        // leave 2, one adding 1 instant beats one adding 4.
        if (bestActivity < 0 || now < bestExcess || (now == bestExcess && growth < bestGrowth)) {
          bestExcess = now;
          bestGrowth = growth;
          bestActivity = i;
          bestMode = g;
          // ties counts the equally good changes; the k-th one replaces the choice with chance
          // 1/k, which gives all of them about the same chance without storing them.
          ties = 1;
        } else if (now == bestExcess && growth == bestGrowth && Below(++ties) == 0) {
          bestActivity = i;
          bestMode = g;
        }
      }
    // No single change helps any more. Two changes together might still fit the stocks, but they
    // are not tried.
    if (bestActivity < 0) return false;
    // The totals must be updated while modes still holds the old mode, since its consumption is
    // subtracted here.
    for (int k = 0; k < model.nonrenewable; k++)
      used[k] += model.Consumption(bestMode, k) - model.Consumption(modes[bestActivity], k);
    modes[bestActivity] = bestMode;
    excess = bestExcess;
  }
  return true;
}

// Modes are numbered across the whole model: those of activity i run from modeStart[i] to
// modeStart[i + 1] - 1, so the draw is an offset into that range.
void TGeneticSearch::RandomModes(std::vector<int>& modes) {
  const int last = model.n + 1;
  modes.resize(last + 1);
  for (int i = 0; i <= last; i++) modes[i] = model.modeStart[i] + Below(model.Modes(i));
}

void TGeneticSearch::ShortestModes(std::vector<int>& modes) {
  const int last = model.n + 1;
  modes.resize(last + 1);
  for (int i = 0; i <= last; i++) {
    int best = model.modeStart[i];
    for (int g = best + 1; g < model.modeStart[i + 1]; g++)
      if (model.duration[g] < model.duration[best]) best = g;
    modes[i] = best;
  }
}

// Builds the list by repeatedly choosing among the activities whose predecessors are all listed,
// which keeps every arc forward. The urgency used for the choice ignores the renewable resources.
void TGeneticSearch::SampleList(const std::vector<int>& modes, bool sample, std::vector<int>& list) {
  const int last = model.n + 1;
  latestFinish.assign(last + 1, 0);
  long long horizon = 0;
  for (int i = 0; i <= last; i++) horizon += model.duration[modes[i]];
  // Going down by number reads latestFinish of the successors, so each successor must have a
  // higher number than its predecessor.
  for (int i = last; i >= 0; i--) {
    long long f = horizon;
    for (int s : model.successors[i]) f = std::min(f, latestFinish[s] - model.duration[modes[s]]);
    latestFinish[i] = f;
  }
  std::vector<int> missing(last + 1, 0);
  for (int i = 0; i <= last; i++) missing[i] = static_cast<int>(model.predecessors[i].size());
  std::vector<int> eligible{0};
  std::vector<double> weight;
  list.clear();
  while (!eligible.empty()) {
    std::size_t pick = 0;
    if (sample && eligible.size() > 1) {
      // Regret-biased: weight (worst latest finish - own + 1)^2.
      long long worst = latestFinish[eligible[0]];
      for (int j : eligible) worst = std::max(worst, latestFinish[j]);
      weight.resize(eligible.size());
      double total = 0;
      for (std::size_t q = 0; q < eligible.size(); q++) {
        // The + 1 leaves the least urgent activity a chance. Latest finishes 10, 12 and 15 give
        // weights 36, 16 and 1; a draw of 40 passes the first, leaves 4 and picks the second.
        const double w = static_cast<double>(worst - latestFinish[eligible[q]] + 1);
        weight[q] = w * w;
        total += weight[q];
      }
      double draw = total * Uniform();
      // Stopping at the last candidate keeps pick in range even if rounding leaves draw slightly
      // too large.
      for (pick = 0; pick + 1 < eligible.size() && draw >= weight[pick]; pick++) draw -= weight[pick];
    } else {
      for (std::size_t q = 1; q < eligible.size(); q++)
        if (latestFinish[eligible[q]] < latestFinish[eligible[pick]] ||
            (latestFinish[eligible[q]] == latestFinish[eligible[pick]] && eligible[q] < eligible[pick]))
          pick = q;
    }
    const int j = eligible[pick];
    // Removal by moving the last element disturbs the order of eligible; the plain rule above does
    // not depend on it, because it settles ties by activity number.
    eligible[pick] = eligible.back();
    eligible.pop_back();
    list.push_back(j);
    for (int s : model.successors[j])
      if (--missing[s] == 0) eligible.push_back(s);
  }
}

// Needs a precedence-feasible list and a mode for each activity. Repair may change the modes
// first; Justify then rewrites starts and list, so the member passes on the order of its improved
// schedule. On false the member has no new schedule and must not be used.
bool TGeneticSearch::Evaluate(TMember& m) {
  if (MultiMode() && Excess(m.modes) > 0 && !Repair(m.modes)) return false;
  m.makespan = scheme.Forward(m.list, m.modes, m.starts);
  m.makespan = scheme.Justify(m.modes, m.starts, m.makespan, m.list);
  schedules++;
  std::uint64_t key = 1469598103934665603ULL;
  // The shift keeps the start clear of mode numbers below 2^20, so the two do not cancel each
  // other in the xor.
  for (std::size_t i = 0; i < m.starts.size(); i++) key = Mix(key, (static_cast<std::uint64_t>(m.starts[i]) << 20) ^ m.modes[i]);
  m.key = key;
  return true;
}

// Makes up to n random attempts, each building on the last one accepted. Every decoded attempt
// also counts in schedules.
void TGeneticSearch::ImproveModes(TMember& m) {
  TMember trial;
  for (int attempt = 0; attempt < model.n; attempt++) {
    const int i = 1 + Below(model.n);
    const int modes = model.Modes(i);
    if (modes < 2) continue;
    const int g = model.modeStart[i] + Below(modes);
    if (g == m.modes[i] || model.duration[g] >= model.duration[m.modes[i]]) continue;
    trial.modes = m.modes;
    trial.modes[i] = g;
    // Checked before Evaluate so that its repair never runs here and the trial differs from m in
    // one mode only.
    if (Excess(trial.modes) > 0) continue;
    trial.list = m.list;
    // Equal length is accepted, which lets several shorter modes accumulate before the makespan
    // drops.
    if (!Evaluate(trial) || trial.makespan > m.makespan) continue;
    std::swap(m, trial);
  }
}

// May move m into the population, so callers must not read it afterwards.
void TGeneticSearch::Consider(TMember& m) {
  if (m.makespan < 0) return;
  if (MultiMode() && !population.empty()) {
    long long least = population[0].makespan;
    for (const TMember& other : population) least = std::min(least, other.makespan);
    // Only members at least as short as all others get the costly mode search; it runs before the
    // comparison with best, so its gains count there.
    if (m.makespan <= least) ImproveModes(m);
  }
  if (bestMakespan < 0 || m.makespan < bestMakespan) {
    if (model.Check(m.starts, m.modes) == m.makespan) {
      bestMakespan = m.makespan;
      bestStarts = m.starts;
      bestModes = m.modes;
      improvements++;
      sinceImprovement = 0;
      improvedAt = generation;
      bestFoundNs = TCpuBudget::NowNs();
    }
  }
  // The duplicate test comes after the update of best, so a dropped member can still have set a
  // new best.
  for (const TMember& other : population)
    if (other.key == m.key && other.makespan == m.makespan) return;
  if (static_cast<int>(population.size()) < size) {
    population.push_back(std::move(m));
    return;
  }
  std::size_t worst = 0;
  for (std::size_t q = 1; q < population.size(); q++)
    if (population[q].makespan > population[worst].makespan) worst = q;
  // A tie with the worst also replaces it, so the population keeps changing when all lengths are
  // equal.
  if (m.makespan <= population[worst].makespan) population[worst] = std::move(m);
}

// Fills the population, after a restart around its single shortest member. Duplicates and failed
// repairs use up attempts too, so the limit of 4 * size ends the loop but can leave fewer members
// than size, or none.
void TGeneticSearch::Initialise(bool keepBest) {
  std::vector<TMember> kept;
  if (keepBest && !population.empty()) {
    std::sort(population.begin(), population.end(),
              [](const TMember& a, const TMember& b) { return a.makespan < b.makespan; });
    kept.push_back(population[0]);
  }
  population.swap(kept);
  for (int attempt = 0; static_cast<int>(population.size()) < size && attempt < 4 * size; attempt++) {
    TMember m;
    if (attempt == 0 && !keepBest)
      ShortestModes(m.modes);
    else
      RandomModes(m.modes);
    if (MultiMode() && !Repair(m.modes)) {
      ShortestModes(m.modes);
      if (!Repair(m.modes)) continue;
    }
    // The first attempt takes the plain latest-finish order; the later ones are sampled.
    SampleList(m.modes, attempt > 0, m.list);
    if (Evaluate(m)) Consider(m);
  }
  sinceImprovement = 0;
}

// Takes the mother's first q1 activities, the father's next ones up to q2, then the mother's rest.
// With mother 0 1 2 3 4 5, father 0 2 1 4 3 5, q1 = 2 and q2 = 4 the child is 0 1 2 4 3 5, with
// the father's modes for 2 and 4. Each part keeps its parent's order, so arcs stay forward if they
// do in both parents.
void TGeneticSearch::Crossover(const TMember& mother, const TMember& father, TMember& child) {
  const int count = static_cast<int>(mother.list.size());
  int q1 = Below(count + 1), q2 = Below(count + 1);
  if (q1 > q2) std::swap(q1, q2);
  std::fill(taken.begin(), taken.end(), 0);
  child.list.clear();
  child.modes = mother.modes;
  for (int p = 0; p < q1; p++) {
    child.list.push_back(mother.list[p]);
    taken[mother.list[p]] = 1;
  }
  for (int p = 0; p < count && static_cast<int>(child.list.size()) < q2; p++) {
    const int a = father.list[p];
    if (taken[a]) continue;
    child.list.push_back(a);
    taken[a] = 1;
    child.modes[a] = father.modes[a];
  }
  for (int p = 0; p < count; p++) {
    const int a = mother.list[p];
    if (taken[a]) continue;
    child.list.push_back(a);
    taken[a] = 1;
  }
}

void TGeneticSearch::Mutate(TMember& child) {
  const int count = static_cast<int>(child.list.size());
  // The bounds keep the first and last positions fixed. Testing the direct arc is enough: a longer
  // path between neighbours would need an activity between them.
  for (int p = 1; p + 2 < count; p++)
    if (Uniform() < kListMutation && !DirectArc(child.list[p], child.list[p + 1]))
      std::swap(child.list[p], child.list[p + 1]);
  if (!MultiMode()) return;
  // The draw can return the current mode, so with 3 modes the real change rate is about 2.7%.
  // Broken stocks are left to Evaluate.
  for (int i = 1; i <= model.n; i++)
    if (model.Modes(i) > 1 && Uniform() < kModeMutation) child.modes[i] = model.modeStart[i] + Below(model.Modes(i));
}

int TGeneticSearch::Tournament() {
  const int a = Below(static_cast<int>(population.size())), b = Below(static_cast<int>(population.size()));
  return population[a].makespan <= population[b].makespan ? a : b;
}

// Rejects starts and modes that fail the model's check, then decodes the rest again, so the member
// stored may differ from the schedule given.
void TGeneticSearch::Offer(const std::vector<int>& starts, const std::vector<int>& modes) {
  if (!Usable()) return;
  TMember m;
  m.modes = modes;
  m.starts = starts;
  m.makespan = model.Check(starts, modes);
  if (m.makespan < 0) return;
  m.list.resize(starts.size());
  for (std::size_t i = 0; i < starts.size(); i++) m.list[i] = static_cast<int>(i);
  // At equal starts the earlier finish goes first, so a predecessor of duration 0 at instant 5
  // precedes a successor running from 5 to 8.
  std::sort(m.list.begin(), m.list.end(), [&](int a, int b) {
    if (starts[a] != starts[b]) return starts[a] < starts[b];
    const long long fa = static_cast<long long>(starts[a]) + model.duration[modes[a]];
    const long long fb = static_cast<long long>(starts[b]) + model.duration[modes[b]];
    return fa != fb ? fa < fb : a < b;
  });
  if (Evaluate(m)) Consider(m);
}

long long TGeneticSearch::Run(TCpuBudget& budget, long long target, long long generations) {
  if (!Usable()) return bestMakespan;
  if (population.empty()) Initialise(false);
  if (population.empty()) return bestMakespan;
  for (long long g = 0; generations < 0 || g < generations; g++) {
    if (bestMakespan >= 0 && bestMakespan <= target) break;
    if (budget.Expired()) break;
    for (int c = 0; c < size; c++) {
      if (budget.Poll()) break;
      TMember child;
      Crossover(population[Tournament()], population[Tournament()], child);
      Mutate(child);
      // Children enter the population at once and can be parents within the same generation.
      if (Evaluate(child)) Consider(child);
      if (bestMakespan >= 0 && bestMakespan <= target) break;
    }
    generation++;
    // Consider resets the counter when best gets shorter; otherwise a restart follows once it
    // exceeds 60.
    if (++sinceImprovement > kPatience) Initialise(true);
  }
  return bestMakespan;
}
