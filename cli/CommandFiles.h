// What the commands share about their files: reading a dataset with the
// command line's messages and exit codes, and guarding outputs.
#ifndef ORVANEL_COMMANDFILES_H
#define ORVANEL_COMMANDFILES_H

#include <string>
#include <vector>

#include "CSVTable.h"

// True when path names the same file as input (existing files by
// identity, others by their absolute, normalised path).
bool SameFile(const std::string& path, const std::string& input);

// True (with a line on stderr) when path exists and may not be replaced.
bool Protected(const std::string& path, bool force);

// True (with a line on stderr and commandExit 2) when output is one of the
// inputs, however named.
bool OutputIsInput(const std::string& output, const std::vector<std::string>& inputs);

// Reads and checks a dataset as opening it does.  False with a line on
// stderr and commandExit set when it cannot be read (2) or is refused (1).
bool ReadDatasetForCommand(const std::string& path, TCSVTable& table);

#endif
