// File access of the command handlers.
#ifndef ORVANEL_FILES_H
#define ORVANEL_FILES_H

#include <cstdio>
#include <string>

// Opens a regular file for reading in text mode; null when it does not
// open or is a folder (which would read as an empty file).
FILE* OpenForReading(const std::string& path);

#endif
