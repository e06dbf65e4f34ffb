// Writing a file without loss: the text is made whole in memory first,
// then written to a temporary file in the same folder, flushed, synced to
// disk and closed, and only then renamed over the old file.  Every step
// goes through the session's file system (FileSystem.h); on any failure
// the temporary file is removed and the old file stays byte for byte as it
// was.  The new file keeps the permissions of the file it replaces (the
// usual ones for a new file).  Every failed save counts in the session's
// savesFailed.
#ifndef ORVANEL_SAFEFILE_H
#define ORVANEL_SAFEFILE_H

#include <cstdio>
#include <functional>
#include <string>

class TSession;

// writer receives a file to write the whole text to and answers false to
// abandon the write.  Answers true when path now holds what writer wrote.
bool WriteFileSafely(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer);

// The two halves of WriteFileSafely, for files put in place together
// (StagedFiles.h): WriteFileAside does every step but the rename and
// leaves the old file as it is, with the new text in temporary (a file
// beside path; cleared on failure); PutFileInPlace renames it over path
// (on failure the temporary file is removed and the old file stays).
// Each failure counts in savesFailed.
bool WriteFileAside(TSession& session, const std::string& path, const std::function<bool(FILE*)>& writer,
                    std::string& temporary);
bool PutFileInPlace(TSession& session, const std::string& temporary, const std::string& path);

// True when both names lead to the same existing file (the same file
// however it is named: relative, with "..", through a link).
bool IsSameFile(const std::string& a, const std::string& b);

// The same with the text given.
bool WriteTextSafely(TSession& session, const std::string& path, const std::string& text);
// Appends text to the file at path (a file that does not exist is
// created): the old text and the new one are written safely together.
// False, the file unchanged, when the old file cannot be read or the new
// one cannot be written.
bool AppendTextSafely(TSession& session, const std::string& path, const std::string& text);

#endif
