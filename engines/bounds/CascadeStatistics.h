// The statistics by which the lower-bound cascade learns, per quarter of
// the schedule (the share of real activities placed: placed * 4 / N, at
// most 3), which of its steps are worth running, and the two settings
// that steer them.  Each engine holds its own (CRCPSP::cascadeStatistics):
// engines on separate threads never share them.
//
// Per quarter: a call counter, and per step k (0 .. 12; the lists hold
// 16 entries) a credit (usefulness), a use count (how often step k gave
// the final value), a countdown and a period.  A step without credit
// runs only when its countdown is 0; the countdown restarts at the
// period, which doubles each time (1 when it was 0).
#ifndef ORVANEL_CASCADESTATISTICS_H
#define ORVANEL_CASCADESTATISTICS_H

struct TCascadeStatistics {
  static constexpr int kQuarters = 4;
  static constexpr int kSteps = 16;
  int calls[kQuarters];
  int credit[kQuarters][kSteps];
  int uses[kQuarters][kSteps];
  int countdown[kQuarters][kSteps];
  int period[kQuarters][kSteps];
  // Initial credit of every step when the instance is reset (the engine's
  // run bench copies "Parameter D" here; 4 until then).
  int seedCredit = 4;
  // The cap of every credit (the run bench copies "Parameter E" here; 100
  // until then).
  int creditCap = 100;

  TCascadeStatistics() { Seed(); }
  // Every credit becomes seedCredit; counters, uses, countdowns and
  // periods 0.
  void Seed();
};

#endif
