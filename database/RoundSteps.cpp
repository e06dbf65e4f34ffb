// Round steps and trimmed numbers.
#include "RoundSteps.h"

#include <algorithm>
#include <cmath>

#include "Host.h"

// Rounds steps up to 1, 2, 2.5, 5 or 10 times a power of ten (30 gives 50) and trims written
// numbers.
double RoundStep(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(x)));
  const double f = x / power;
  return (f <= 1 + 1e-9 ? 1 : f <= 2 + 1e-9 ? 2 : f <= 2.5 + 1e-9 ? 2.5 : f <= 5 + 1e-9 ? 5 : 10) * power;
}

std::string TrimmedNumber(double value, int decimals) {
  std::string text = Format("%.*f", decimals, value);
  // Without a point the zeros count: "10" must not become "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

int StepDecimals(double step) {
  if (!(step > 0)) return 0;
  int decimals = 0;
  // 0.25 passes 2.5 and stops at 25: two decimals, six at most.
  for (double scaled = step; decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-6; scaled *= 10) decimals++;
  return decimals;
}
