// Locking a dataset against the other processes that work on it, for the
// time of one operation, so that two writers at once lose nothing.
//
// Modes:
//  - exclusive, for an operation that reads a dataset in order to write it
//    back (reset, completion, upload, the single-solution check, a subset
//    written over a file): held for the whole read-change-write, the
//    best-known-solutions file and the reports named after the dataset
//    included;
//  - shared, for an operation that only reads it (statistics, generation,
//    the source of a subset): any number at once, never with a writer.
// Locks are advisory: Orvanel's own operations honour them, an editor does
// not.
//
// The lock is a flock on a companion file "<dataset>.lock", not on the
// dataset itself.  Every save replaces the dataset by renaming a complete
// new file over it (SafeFile.h), so a lock on the dataset would be a lock
// on a file the next save unlinks: a writer that waited on the old file
// would go on holding a lock that no one else sees, while a third process
// locks the new file.  The companion file is never replaced: it is created
// when first needed, holds no data, and is never removed (removing it while
// another process waits on it would split the lock in two again).
// flock rather than fcntl: a flock belongs to the open file, so closing
// some other descriptor of the file in the same process does not drop it,
// two sessions of one process exclude each other as two processes do, and
// the kernel drops it when its process ends however it ends: a lock file
// left by a process that died is no obstacle.
//
// The lock file is named after the dataset's real path (links and ".."
// resolved), so that every name of one dataset leads to one lock; for a
// dataset that does not exist yet, after the real path of its folder.
//
// Waiting: a lock held by another process in a conflicting mode is tried
// again every 50 ms for up to session.lockWaitSeconds; meanwhile the busy
// dialog, when open, shows "Waiting for <dataset>: in use by <holder>".
// Giving up, the operation changes nothing; the text
//   "\nThe dataset <path> is in use by <holder>: gave up after waiting <n>
//   seconds; nothing changed."   (exclusive; shared: "...; it was not
//   read.")
// is shown through session.ShowMessage under the operation's name (unless
// that name is null: the caller reports Refusal() itself).  <holder> is
// "process <pid> (<its command line>)" as /proc/locks tells, or "another
// process" where the system does not say.
//
// A reader of a dataset that does not exist goes on without a lock (and
// makes no lock file).  Nor is a lock file made beside a file that is no
// dataset: where there is no lock file yet and the file holds no column
// header row "ID;Ref1;Ref2;Ref3" (DatasetFile.h), the operation goes on
// unlocked and refuses the file itself.  A lock file that cannot be opened (no lock file yet in a folder this
// process cannot write to) does not stop a reader, nor a writer: such a
// process cannot save anything in that folder, so it can lose no one's
// work (its save fails and says so).  In a folder it can write to, a writer
// that cannot open the lock file is refused: "\nThe dataset <path> cannot
// be locked (<lock file>: <reason>): nothing changed."  A file system
// without flock lets every operation go on unlocked.
#ifndef ORVANEL_DATASETLOCK_H
#define ORVANEL_DATASETLOCK_H

#include <string>

#include "CSVTable.h"

class TSession;

enum class TLockMode { kShared, kExclusive };

class TDatasetLock {
 public:
  // Takes the lock, waiting as described above; function names the
  // operation in the message of a refusal (null: not shown).
  TDatasetLock(TSession& session, const std::string& datasetFile, TLockMode mode, const char* function);
  ~TDatasetLock();  // releases the lock
  TDatasetLock(const TDatasetLock&) = delete;
  TDatasetLock& operator=(const TDatasetLock&) = delete;

  // The operation may go on.
  bool Granted() const { return granted; }
  // Releases the lock before the end of the operation: once its files are
  // written, before the boxes that wait for the person.
  void Release();
  // The text of a refusal ("" when granted).
  const std::string& Refusal() const { return refusal; }

 private:
  int descriptor = -1;
  bool granted = false;
  std::string refusal;
};

// The companion lock file of a dataset.
std::string DatasetLockName(const std::string& datasetFile);

// Who holds a lock on the file open at descriptor: "process <pid>
// (<command line>)" for the first holder /proc/locks lists, followed by
// " and <n> other processes" when there are more; "" when not known.
std::string LockHolder(int descriptor);

// For a writer that holds the exclusive lock and was given the caller's
// table of the dataset: true when the file reads and holds something else
// than table (another process saved it since the caller read it); current
// then holds the file.  False leaves current empty: table is the dataset
// as it is (or the file does not read, and table is all there is).
bool DatasetChangedSince(TSession& session, const std::string& datasetFile, const TCSVTable& table,
                         TCSVTable& current);

#endif
