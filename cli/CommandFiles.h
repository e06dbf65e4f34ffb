// Reading the dataset of a command with the command line's messages and
// exit codes (the guards of the files a command writes: OutputFiles.h).
#ifndef ORVANEL_COMMANDFILES_H
#define ORVANEL_COMMANDFILES_H

#include <string>

#include "CSVTable.h"

class TSession;

// Reads and checks a dataset as opening it does, under the dataset's
// shared lock (DatasetLock.h).  False with a line on stderr and
// commandExit set when it cannot be read (2) or is refused (1), or with
// the lock's message and 1 when another process held it too long.
bool ReadDatasetForCommand(TSession& session, const std::string& path, TCSVTable& table);

#endif
