// Round steps for bins and axes, and numbers written without trailing
// zeros: shared by the instance classes and the report's plots.
#ifndef ORVANEL_ROUNDSTEPS_H
#define ORVANEL_ROUNDSTEPS_H

#include <string>

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least x
// (1 for x not above 0).
double RoundStep(double x);
// value with at most decimals decimals, trailing zeros left out: "0.25",
// "12", never "-0".
std::string TrimmedNumber(double value, int decimals);
// The decimals that tell apart the multiples of step (0 for 1 and above).
int StepDecimals(double step);

#endif
