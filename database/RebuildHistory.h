// The history of a dataset written before the history was kept, made again
// from the results files its keeper kept: RebuildHistory matches each file
// to a record set by its header rows ("# Author(s)", "# Reference",
// "# Date", all three equal, as the upload copied them) and re-reads its
// rows as the upload reads them (ID or file name, type, value with a
// lower bound's fraction rounded as the upload does, time).  Rows are kept
// unverified: a withdrawal verifies a schedule before it makes it the best.
//
// Only record sets without a block get one (a block the upload wrote is its
// own record and stays); the files are taken in reference order.  The
// dataset is never changed; the history is written under the dataset's
// exclusive lock through WriteFileSafely.  A history that does not read is
// not written over (refused).  Each file that matches no record set, or
// one that has its block already, is named in outcome.notes.
// No wx; never throws.
#ifndef ORVANEL_REBUILDHISTORY_H
#define ORVANEL_REBUILDHISTORY_H

#include <string>
#include <vector>

class TSession;

struct TRebuildOutcome {
  bool refused = false;
  int blocksAdded = 0;
  int rowsKept = 0;
  std::vector<std::string> notes;
  bool saved = false;
  std::string message;
};

TRebuildOutcome RebuildHistory(TSession& session, const std::string& datasetFile,
                               const std::vector<std::string>& resultsFiles);

#endif
