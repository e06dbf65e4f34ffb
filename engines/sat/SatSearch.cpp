// The systematic search with learning.
#include "sat/TVANTIK.h"

TLong backtracks = 0;
TLong backtrackLimit = 10000;
TLong learnedCount = 0;
TLong lastLearnLevel = 0;

TLong TVANTIK::Branch() { return 0; }
bool TVANTIK::Search() { return !contradiction; }
bool TVANTIK::LearningAllowed(TLong) const { return false; }
int TVANTIK::Run() { return 0; }
void TVANTIK::Show(FILE*) {}
