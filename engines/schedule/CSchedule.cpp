// CSchedule: destruction and start times.
#include "schedule/CSchedule.h"

CSchedule::~CSchedule() = default;

// Nothing is placed in a schedule without placements.
int CSchedule::StartTime(int) { return -1; }
