// CSchedule: a partial or complete schedule of one project instance.
//
// This is the part of the class the project engine needs today: the
// engine owns its best schedule and deletes it through the virtual
// destructor, and its PSPLIB writer prints the start times of that
// schedule.  The placement, windows and listings grow here later.
#ifndef ORVANEL_CSCHEDULE_H
#define ORVANEL_CSCHEDULE_H

class CSchedule {
 public:
  virtual ~CSchedule();
  // Start instant of an activity; -1 when it is not placed.
  virtual int StartTime(int activity);
};

#endif
