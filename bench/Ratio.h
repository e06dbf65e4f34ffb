// Ratios between benchmarks measured in the same run: after all
// benchmarks ran, each registered pair is printed as
//   "<name> / <baseline> = <x>"
// from their real times, so figures read as "x times the time to just
// read the same files".  Register pairs from any benchmark file:
//   static bool r = RegisterRatio("LoadTable", "ReadBytes");
#ifndef ORVANEL_BENCH_RATIO_H
#define ORVANEL_BENCH_RATIO_H

#include <string>

bool RegisterRatio(const std::string& name, const std::string& baseline);

#endif
