// The "p sat" and "p satk" texts: reading and writing.
#include "sat/TVANTIK.h"

void TVANTIK::Preprocess(char*) {}
bool TVANTIK::Parse(char*, bool) { return true; }
bool TVANTIK::Load(FILE*) { return false; }
bool TVANTIK::Save(FILE*) { return false; }
bool TVANTIK::Import(FILE*) { return true; }
