// Reading the dataset or results file a command names.
//
// A file that does not open is a usage error: "cannot read <path>" on
// standard error, exit code 2.  A file the database refuses (a wrong
// column header, an empty dataset, binary data, a folder, a line beyond
// 64 MB) is a failure, exit code 1: the refusal box goes to standard
// output as every box does, and standard error gets one line naming the
// file and the reason.  Both answer true when the file was accepted and
// then leave the exit code alone.
#ifndef ORVANEL_INPUTFILES_H
#define ORVANEL_INPUTFILES_H

#include <string>

#include "CSVTable.h"

class TSession;

bool ReadDatasetArgument(TSession& session, const std::string& path, TCSVTable& table);
bool ReadResultsArgument(TSession& session, const std::string& path, TCSVTable& table);

#endif
