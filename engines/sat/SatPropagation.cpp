// Assignment, unit propagation, constraint evaluation and conflicts.
#include "sat/TVANTIK.h"

void TVANTIK::Assign(TLong, TLong) {}
void TVANTIK::Propagate(TLong) {}
void TVANTIK::Evaluate(TVector<TLong>&, TLong) {}
void TVANTIK::Conflict(TLong) { contradiction = true; }
void TVANTIK::Print(int, const TVector<TLong>&, const char*) {}
