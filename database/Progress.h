// Progress of a long read or write: what a table reader or writer reports
// once per line or row.  The session implements it (its busy dialog);
// TNoProgress reports nothing.
#ifndef ORVANEL_PROGRESS_H
#define ORVANEL_PROGRESS_H

class TProgress {
 public:
  virtual ~TProgress() = default;
  // text: what is being done ("Loading file"); n: steps done so far.
  virtual void ReportProgress(const char* text, int n) = 0;
};

class TNoProgress : public TProgress {
 public:
  void ReportProgress(const char*, int) override {}
};

#endif
