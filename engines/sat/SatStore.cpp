// Construction, reset, variables and the constraint store.
#include "sat/TVANTIK.h"

TVANTIK::TVANTIK() { Reset(); }
TVANTIK::~TVANTIK() = default;
void TVANTIK::Reset() {}
bool TVANTIK::InitVariables(TLong) { return true; }
bool TVANTIK::EnsureVariables(TLong) { return true; }
TLong TVANTIK::StoreConstraint(const TVector<TLong>&) { return -1; }
void TVANTIK::DeleteConstraint(TLong) {}
bool TVANTIK::ValidConstraint(const TVector<TLong>&) { return false; }
void TVANTIK::ComputeBranchWeights() {}
TLong TVANTIK::AddConstraint(TVector<TLong>&) { return -1; }
