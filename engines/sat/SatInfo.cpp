// Information record, indicators and model checks.
#include "sat/TVANTIK.h"

const char* TVANTIK::Info(int item) { return TEngine::Info(item); }
int TVANTIK::Indicator(int) { return 0; }
bool TVANTIK::Satisfies(const TVector<TLong>&) const { return true; }
void TVANTIK::ModelComplete() {}
