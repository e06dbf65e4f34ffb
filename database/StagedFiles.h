// Files written as one group, so that a run that stops half-way (a cancel,
// Session.h) leaves every file as it was.
//
// Write makes the whole text and writes it to a temporary file beside its
// name (flushed, synced, closed: every step of WriteFileSafely but the
// rename, SafeFile.h), leaving the old file in place.  Commit renames the
// temporary files over their names, in the order written, and answers the
// names whose rename failed (each one's old file stays as it was).
// Discard, or the destructor of a group neither committed nor discarded,
// removes every temporary file.  Writing one name twice puts the later
// text in place.  Every failure counts in the session's savesFailed; the
// caller names the files in its messages.
#ifndef ORVANEL_STAGEDFILES_H
#define ORVANEL_STAGEDFILES_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class TSession;

class TStagedFiles {
 public:
  explicit TStagedFiles(TSession& session) : session(session) {}
  ~TStagedFiles() { Discard(); }
  TStagedFiles(const TStagedFiles&) = delete;
  TStagedFiles& operator=(const TStagedFiles&) = delete;

  // False when the text could not be written aside (nothing is staged).
  bool Write(const std::string& path, const std::function<bool(FILE*)>& writer);
  std::vector<std::string> Commit();
  void Discard();
  int Count() const { return static_cast<int>(staged.size()); }

 private:
  struct TStaged {
    std::string path, temporary;
  };
  TSession& session;
  std::vector<TStaged> staged;
};

#endif
