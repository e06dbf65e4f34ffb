// Writing a file without loss: the text is written to a temporary file in
// the same folder as it is made (a writer that gives up, or a failed
// write, removes it), flushed, synced to disk and closed, and only then
// renamed over the old file.  Every step
// goes through the session's file system (FileSystem.h); on any failure
// the temporary file is removed and the old file stays byte for byte as it
// was.  Every failed save counts in the session's savesFailed, and its
// reason (the system's, "No space left on device") is kept in the
// session's saveFailure until the next save.
//
// What is replaced:
//  - a name that is a symbolic link is followed to the file it leads to:
//    that file is replaced, the link stays a link;
//  - the new file keeps the permissions of the file it replaces, and its
//    owner and group where the process may set them (the usual
//    permissions for a new file);
//  - a file the user may not write (no write permission, or a read-only
//    file system) is not replaced: the save fails with that reason;
//  - a name that is no regular file (a device such as /dev/stdout, a
//    pipe) is written in place, every write, the flush and the close
//    checked; a folder is refused;
//  - temporary files left by a save whose process is gone (killed in the
//    middle) are removed the next time the same file is saved.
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

// The file a save of path replaces: path itself, or where the chain of
// symbolic links that path is ends (which may not exist yet).
std::string SaveTarget(const std::string& path);

// Why a save of path would fail before any text is made (its folder
// missing or not writable, a read-only file, a folder in its place), in
// the words the save would give; "" when nothing stands in its way.  For
// commands that work long before they write: they ask first.
std::string WhyNotWritable(const std::string& path);

// "<what><path>: <reason>" after a failed save (the session's saveFailure;
// just "<what><path>" when no reason is known), for the messages that
// name a file that could not be saved.
std::string SaveFailureText(const TSession& session, const std::string& what, const std::string& path);

// The temporary files a save of path makes are named path + ".tmp" + the
// process ID + "-" + six characters; this removes those of processes that
// are gone.  Answers how many it removed.
int RemoveStaleTemporaries(const std::string& path);

#endif
