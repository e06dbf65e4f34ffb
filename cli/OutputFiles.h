// Guards of the commands that write a file: no output replaces one of the
// command's inputs, and an existing file is replaced only when asked for.
#ifndef ORVANEL_OUTPUTFILES_H
#define ORVANEL_OUTPUTFILES_H

#include <string>

// True (with "<output> is the <what> <input> itself; choose another
// file" on standard error) when output and input are the same file,
// however named.
bool OutputIsInput(const std::string& output, const std::string& input, const char* what);

// True (with "<path> exists; use --force to replace it" on standard
// error) when path exists and force was not given.
bool ExistsWithoutForce(const std::string& path, bool force);

// True (with "<path> cannot be written: <why>" on standard error) when a
// save of path would fail (WhyNotWritable, SafeFile.h): asked before a
// command does any work or saves anything else.
bool OutputNotWritable(const std::string& path);

#endif
