// What the main window shows of its open files besides the pages: the
// window title ("Orvanel" alone, or "<dataset name> - Orvanel", or
// "<dataset name>, <results name> - Orvanel", file names without their
// folders) and the status bar: the dataset's path, the results file's
// path, the instance count with how many are closed (LB = UB) and open
// (LB < UB), and the record sets.
#ifndef ORVANEL_OPENFILESSTATUS_H
#define ORVANEL_OPENFILESSTATUS_H

#include <string>

#include <wx/string.h>

#include "CSVTable.h"

class MyFrame;

struct TDatasetCounts {
  int instances = 0;
  int closed = 0;
  int open = 0;
  int unknown = 0;     // without both bounds
  int contradict = 0;  // LB above UB
  int recordSets = 0;  // "ID;<reference>" rows
};
TDatasetCounts CountDataset(const TCSVTable& dataset);

// "" for a file not open.
wxString WindowTitle(const std::string& dataset, const std::string& results);
// The status bar's fields, in order: dataset, results, instances, record
// sets.
const int kStatusFields = 4;
void StatusTexts(const std::string& dataset, const std::string& results, const TCSVTable& table,
                 wxString texts[kStatusFields]);

// Title and status bar of frame as its files are now.
void ShowOpenFiles(MyFrame& frame);

#endif
