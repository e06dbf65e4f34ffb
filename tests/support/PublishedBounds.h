// The published bounds of the public instance sets in ../shared/data:
// per instance file its best published lower bound and best known upper
// bound (the optimum when known).
//   psplib-sm/jNN-optimum.csv  "problem,value": value "x" (optimum), "a..b"
//                              (range), "..b" (upper bound only)
//   patterson/optimum.csv      "problem,optimum"
//   psplib-mm/jNNopt.mm        rows "parameter, instance, makespan, cpu";
//                              16384 marks an instance without a feasible
//                              schedule (no file)
#ifndef ORVANEL_PUBLISHED_BOUNDS_H
#define ORVANEL_PUBLISHED_BOUNDS_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace boundstest {

struct TPublished {
  std::string name;  // file name
  std::string path;  // full path
  int format = 0;    // load format
  int lower = -1;    // best published lower bound; -1 none
  int upper = -1;    // best known upper bound; -1 none
};

// The instances of one set: "j30", "j60", "j120", "patterson", or a
// multi-mode set "j10" .. "j20" (given as "mm-j10" and so on).  Empty when
// the data is absent.
inline std::vector<TPublished> PublishedSet(const std::string& set) {
  std::vector<TPublished> out;
  std::string line;
  if (set.compare(0, 3, "mm-") == 0) {
    const std::string name = set.substr(3);
    std::ifstream in(SharedDataPath("psplib-mm/" + name + "opt.mm"));
    while (std::getline(in, line)) {
      for (char& c : line)
        if (c == ',') c = ' ';
      std::istringstream fields(line);
      int parameter = 0, instance = 0, makespan = 0;
      if (!(fields >> parameter >> instance >> makespan) || makespan >= 16384) continue;
      TPublished p;
      p.name = name + std::to_string(parameter) + "_" + std::to_string(instance) + ".mm";
      p.path = SharedDataPath("psplib-mm/" + name + "/" + p.name);
      p.lower = p.upper = makespan;
      out.push_back(p);
    }
    return out;
  }
  const bool patterson = set == "patterson";
  std::ifstream in(SharedDataPath(patterson ? "patterson/optimum.csv" : "psplib-sm/" + set + "-optimum.csv"));
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || line.compare(0, 7, "problem") == 0) continue;
    TPublished p;
    p.name = line.substr(0, comma);
    p.path = SharedDataPath((patterson ? "patterson/" : "psplib-sm/" + set + "/") + p.name);
    p.format = patterson ? 1 : 0;
    const std::string value = line.substr(comma + 1);
    const std::size_t range = value.find("..");
    try {
      if (range == std::string::npos) {
        p.lower = p.upper = std::stoi(value);
      } else {
        if (range > 0) p.lower = std::stoi(value.substr(0, range));
        p.upper = std::stoi(value.substr(range + 2));
      }
    } catch (...) {
      continue;
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace boundstest

#endif
