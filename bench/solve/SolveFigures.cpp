// orvanel_solve_figures SET [--time-limit S] [--sample K] [--offset O]
//   [--csv FILE]
// The solver's figures on a public set of ../shared/data against the
// published best known upper bounds: every instance (or K instances spread
// evenly over the set, from position O of K), each solved once on this
// thread within S CPU seconds (default 1).  Prints one line per instance
// and the summary: instances whose schedule equals the best known upper
// bound, instances proved optimal, the mean gap to the best known upper
// bound, the CPU time.  With --csv, one row per instance
// "file,best,makespan,optimal,lower,found_ms,ms".
//
// Sets: j30, j60, j120 (jNN-optimum.csv), patterson (optimum.csv),
// mm-j10 .. mm-j20 (jNNopt.mm), mmlib100 (the smallest objective of the
// two commercial solvers' published results, whose lower bounds the
// summary compares with the solver's, also for j30 .. j120).
//
// A benchmark, not a test: run it alone, single-threaded, e.g.
//   nice -n 10 build/bench/orvanel_solve_figures j60 --time-limit 1
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bounds/CpuBudget.h"
#include "rcpsp/CRCPSP.h"
#include "solve/Solver.h"

namespace {
const std::string kData = std::string(ORVANEL_SHARED_DATA) + "/";

struct TInstance {
  std::string name, path;
  int best = -1;      // best known upper bound
  int peerLower = -1; // best lower bound of the commercial solvers' results
};

// Commercial solvers' results: "Model name;...;Objective;Lower bound;..."
// rows, names ending in _<file stem>.
void ReadSolverResults(const std::string& file, std::map<std::string, std::pair<int, int>>& out) {
  std::ifstream in(kData + "solver-results/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, ';')) f.push_back(field);
    if (f.size() < 5 || f[0] == "Model name") continue;
    const std::string stem = f[0].substr(f[0].rfind('_', f[0].rfind('_') - 1) + 1);
    int objective = -1, lower = -1;
    try {
      objective = std::stoi(f[3]);
      lower = std::stoi(f[4]);
    } catch (...) {
      continue;
    }
    auto at = out.find(stem);
    if (at == out.end()) {
      out[stem] = {objective, lower};
    } else {
      at->second.first = std::min(at->second.first, objective);
      at->second.second = std::max(at->second.second, lower);
    }
  }
}

std::vector<TInstance> Instances(const std::string& set) {
  std::vector<TInstance> out;
  std::string line;
  std::map<std::string, std::pair<int, int>> peers;
  if (set == "mmlib100") {
    ReadSolverResults("mmlib100-CPO-4W.csv", peers);
    ReadSolverResults("mmlib100-Optal-4W-2FDS.csv", peers);
    for (const auto& p : peers) {
      TInstance i;
      i.name = p.first + ".mm";
      i.path = kData + "mmlib100/" + i.name;
      i.best = p.second.first;
      i.peerLower = p.second.second;
      out.push_back(i);
    }
    return out;
  }
  if (set.compare(0, 3, "mm-") == 0) {
    const std::string name = set.substr(3);
    std::ifstream in(kData + "psplib-mm/" + name + "opt.mm");
    while (std::getline(in, line)) {
      for (char& c : line)
        if (c == ',') c = ' ';
      std::istringstream fields(line);
      int parameter = 0, instance = 0, makespan = 0;
      if (!(fields >> parameter >> instance >> makespan) || makespan >= 16384) continue;
      TInstance i;
      i.name = name + std::to_string(parameter) + "_" + std::to_string(instance) + ".mm";
      i.path = kData + "psplib-mm/" + name + "/" + i.name;
      i.best = makespan;
      out.push_back(i);
    }
    return out;
  }
  const bool patterson = set == "patterson";
  if (!patterson) {
    ReadSolverResults("rcpsp-CPO-4W.csv", peers);
    ReadSolverResults("rcpsp-Optal-4W-2FDS.csv", peers);
  }
  std::ifstream in(kData + (patterson ? "patterson/optimum.csv" : "psplib-sm/" + set + "-optimum.csv"));
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || line.compare(0, 7, "problem") == 0) continue;
    TInstance i;
    i.name = line.substr(0, comma);
    i.path = kData + (patterson ? "patterson/" : "psplib-sm/" + set + "/") + i.name;
    const std::string value = line.substr(comma + 1);
    const std::size_t range = value.find("..");
    try {
      i.best = std::stoi(range == std::string::npos ? value : value.substr(range + 2));
    } catch (...) {
      continue;
    }
    const std::string stem = i.name.substr(0, i.name.find('.'));
    auto peer = peers.find(stem);
    if (peer != peers.end()) i.peerLower = peer->second.second;
    out.push_back(i);
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: orvanel_solve_figures SET [--time-limit S] [--sample K] [--offset O] [--csv FILE]\n"
                 "SET: j30 j60 j120 patterson mm-j10 .. mm-j20 mmlib100\n");
    return 2;
  }
  const std::string set = argv[1];
  double seconds = 1;
  int sample = 0, offset = 0;
  std::string csv;
  for (int k = 2; k + 1 < argc; k += 2) {
    const std::string option = argv[k];
    if (option == "--time-limit") seconds = std::atof(argv[k + 1]);
    else if (option == "--sample") sample = std::atoi(argv[k + 1]);
    else if (option == "--offset") offset = std::atoi(argv[k + 1]);
    else if (option == "--csv") csv = argv[k + 1];
  }
  std::vector<TInstance> all = Instances(set);
  if (all.empty()) {
    std::fprintf(stderr, "no instances of %s in %s\n", set.c_str(), kData.c_str());
    return 1;
  }
  std::vector<TInstance> chosen;
  if (sample > 0 && sample < static_cast<int>(all.size())) {
    for (int k = 0; k < sample; k++)
      chosen.push_back(all[(static_cast<std::size_t>(k) * all.size() / sample + offset) % all.size()]);
  } else {
    chosen = all;
  }
  FILE* rows = csv.empty() ? nullptr : std::fopen(csv.c_str(), "w");
  if (rows != nullptr) std::fprintf(rows, "file,best,makespan,optimal,lower,found_ms,ms\n");
  int solved = 0, atBest = 0, optimal = 0, belowBest = 0, atPeerLower = 0, withPeer = 0;
  double gap = 0;
  long long ms = 0;
  for (const TInstance& i : chosen) {
    CRCPSP engine;
    FILE* f = std::fopen(i.path.c_str(), "r");
    if (f == nullptr) continue;
    const bool patterson = i.path.size() > 4 && i.path.compare(i.path.size() - 4, 4, ".rcp") == 0;
    engine.SetParameter(0, patterson ? 1 : 0);
    const bool loaded = engine.Load(f);
    std::fclose(f);
    if (!loaded) {
      std::printf("%s: does not load\n", i.name.c_str());
      continue;
    }
    TSolveOptions options;
    options.seconds = seconds;
    const TSolveResult r = SolveInstance(engine, options);
    ms += r.timeMs;
    if (!r.solved) {
      std::printf("%-16s best %5d  no schedule: %s\n", i.name.c_str(), i.best, r.reason.c_str());
      continue;
    }
    solved++;
    if (r.makespan <= i.best) atBest++;
    if (r.makespan < i.best) belowBest++;
    if (r.optimal) optimal++;
    if (i.peerLower >= 0) {
      withPeer++;
      if (r.lowerBound >= i.peerLower) atPeerLower++;
    }
    const double g = i.best > 0 ? 100.0 * (r.makespan - i.best) / i.best : 0;
    gap += g;
    std::printf("%-16s %6lld sch best %5d  makespan %5d  lower %5d%s  gap %5.2f%%  found %5lld ms  time %5lld ms\n",
                i.name.c_str(), r.schedules, i.best, r.makespan, r.lowerBound, r.optimal ? " optimal" : "        ", g,
                static_cast<long long>(r.foundMs), static_cast<long long>(r.timeMs));
    std::fflush(stdout);
    if (rows != nullptr)
      std::fprintf(rows, "%s,%d,%d,%d,%d,%lld,%lld\n", i.name.c_str(), i.best, r.makespan, r.optimal ? 1 : 0,
                   r.lowerBound, static_cast<long long>(r.foundMs), static_cast<long long>(r.timeMs));
  }
  if (rows != nullptr) std::fclose(rows);
  const int n = static_cast<int>(chosen.size());
  std::printf("\n%s at %g CPU s: %d instances, %d solved\n", set.c_str(), seconds, n, solved);
  std::printf("  at the best known upper bound: %d (%.1f%%), below it: %d\n", atBest, 100.0 * atBest / n, belowBest);
  std::printf("  optimal proved: %d (%.1f%%)\n", optimal, 100.0 * optimal / n);
  std::printf("  mean gap to the best known upper bound: %.3f%%\n", solved > 0 ? gap / solved : 0.0);
  if (withPeer > 0)
    std::printf("  lower bound at or above the commercial solvers' best: %d of %d (%.1f%%)\n", atPeerLower, withPeer,
                100.0 * atPeerLower / withPeer);
  std::printf("  CPU time: %.1f s in all\n", ms / 1000.0);
  return 0;
}
