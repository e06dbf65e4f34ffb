// Writing a file without loss: the text goes to a temporary file in the
// same folder, which replaces the old file by rename only when every byte
// was written and the file was closed without error.  On any failure the
// temporary file is removed and the old file stays byte for byte as it was.
#ifndef ORVANEL_SAFEFILE_H
#define ORVANEL_SAFEFILE_H

#include <cstdio>
#include <functional>
#include <string>

// writer receives the open temporary file and answers false to abandon the
// write.  Answers true when path now holds what writer wrote.
class TSession;

bool WriteFileSafely(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer);

// Test hook: when set, called with the temporary file's path before the
// rename; answering false makes the write fail there (a scripted failure).
extern std::function<bool(const std::string&)> safeWriteHook;

#endif
