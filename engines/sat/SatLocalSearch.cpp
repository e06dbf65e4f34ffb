// The local search fallback.
#include "sat/TVANTIK.h"

const TLong localSearchPasses = 4;

int TVANTIK::LocalCheck(TVector<TLong>&) { return 1; }
int TVANTIK::Penalty(bool) { return 0; }
void TVANTIK::LocalPropagate(TLong) {}
void TVANTIK::LocalSearch() {}
