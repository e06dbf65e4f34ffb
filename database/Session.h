// The session: everything the database keeps between calls, held by the
// caller and passed to every database operation as its first argument.
//
// A session holds
//  - the host (Host.h): what the operations ask of a person goes through
//    it; with none given a silent host answers (no output, folder prompts
//    cancelled);
//  - the state of the busy dialog the operations open, pulse and close;
//  - the file system through which every save goes (FileSystem.h; the
//    system's own unless another is given);
//  - the options: simplifyNetwork (the desktop's "not Simplify" unchecked),
//    and the folders looked in when an instance or resource file does not
//    open, before the person is asked;
//  - the instance-file state of LoadInstance (InstanceFiles.h): the cached
//    dataset and resource tables, the folder prefixes and the instance
//    format carried over from one dataset to the next.  Every cache of
//    dataset and resource tables lives here, in TInstanceFileState, and
//    nowhere else; each is used only while its file keeps the stamp it
//    was read with (FileStamp.h), and is read again otherwise;
//  - how long an operation waits for a dataset that another process has
//    locked (DatasetLock.h) before it gives up.
//
// Who holds one: the command line builds one per command, the desktop's
// main window owns one for its lifetime, each test makes a fresh one.
// Sessions are independent: nothing is shared between two of them.
// One thread per session; the operations are not reentrant on a session.
//
// Contract of the host routing below:
//  - Texts are data, never format strings: file names may hold "%".
//  - ReportProgress and UpdateProgress do nothing while no busy dialog is
//    open.  OpenBusyDialog replaces a dialog that is open.
//  - ShowMessage closes the busy dialog, shows the text in a box titled
//    "Message" and writes the same text as a log record at message level
//    with the operation's name as the record's function name.
//  - AskFolder closes the busy dialog first and answers false when the
//    person cancels.
//
// Cancelling a long operation.  An operation that can stop half-way and
// leave every file as it was polls CancelRequested() where it reports
// progress (at least once per instance or row).  When it answers true the
// operation stops: it saves nothing, or takes back what it wrote (files
// written as a group: TStagedFiles, StagedFiles.h), says so in its
// message ("... cancelled: ... nothing changed"), and marks its outcome
// cancelled.  The reset and completion (DatasetReset.h), the audit
// (Audit.h) and the instance generation (Generation.h) do so; any other
// long command (a bound, a solve, a report) joins by polling the same way.
//  - A cancel is offered only while a TCancelScope of the session lives:
//    the caller that can take a stopped operation opens one around the
//    call.  Busy dialogs opened meanwhile carry a Cancel button
//    (THost::BusyOpenCancellable), also when an operation closes and opens
//    the dialog again around a message or a folder prompt.
//  - CancelRequested asks the host only inside a scope (false outside
//    one); a request seen is latched until the outermost scope ends.
//  - Cancelled() reads the latch alone and RequestCancel() sets it: both
//    are safe from other threads (the workers of an operation that runs
//    several at once stop when they see it; a signal handler or a
//    watchdog may request a stop), while CancelRequested belongs to the
//    session's own thread, as every host call does.
#ifndef ORVANEL_SESSION_H
#define ORVANEL_SESSION_H

#include <atomic>
#include <memory>
#include <ctime>
#include <string>

#include "FileStamp.h"
#include "FileSystem.h"
#include "Host.h"
#include "Progress.h"

struct TInstanceFileState;

// A few minutes: longer than a reset or an upload of a large dataset
// usually takes, short enough that a process that hangs is noticed.
const double kDefaultLockWaitSeconds = 300;

class TSession : public TProgress {
 public:
  explicit TSession(THost* host = nullptr, TFileSystem* files = nullptr);
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;
  ~TSession();

  // The host (the silent one when none was given).
  THost& Host() const { return *host; }
  // The file system of every save.
  TFileSystem& Files() const { return *files; }
  // Replaces the host (null: the silent one) and answers the one before,
  // for a step that must ask nothing and show nothing.
  THost* ReplaceHost(THost* replacement);

  // --- options ---
  // The dataset reset and the instance generation simplify each
  // instance's network first while this is true.
  bool simplifyNetwork = true;
  // Looked in once per dataset when an instance file (resource file) does
  // not open under the current folder prefix, before the host is asked; a
  // folder in which the file opens becomes the prefix.  Empty: the host is
  // asked at once (the desktop).  The command line sets them from its
  // options.
  std::string fallbackInstanceFolder;
  std::string fallbackResourceFolder;
  // Seconds an operation waits for a dataset locked by another process
  // (DatasetLock.h); 0 tries once.  The command line sets it from --wait.
  double lockWaitSeconds = kDefaultLockWaitSeconds;
  // The time written into records of when something happened (a
  // withdrawal); 0 reads the clock.  Tests set it for texts they compare.
  std::time_t recordTime = 0;
  // recordTime (or now) as "YYYY-MM-DD HH:MM UTC".
  std::string RecordTimeText() const;

  // Saves that failed (WriteFileSafely and its kin), counted for callers
  // that answer with an exit code: each one is also named in a message.
  int savesFailed = 0;
  // Why the last save failed, in the system's words ("No space left on
  // device"); empty after a save that succeeded.
  std::string saveFailure;

  // --- instance-file state (InstanceFiles.h, InstanceFileState.h) ---
 private:
  std::unique_ptr<TInstanceFileState> ownInstanceFiles;  // before the reference to it

 public:
  TInstanceFileState& instanceFiles;

  // --- the host routing ---
  void OpenBusyDialog();
  void CloseBusyDialog();
  bool BusyDialogOpen() const { return busyOpen; }
  // Pulses the busy dialog with "<text>, <n> steps done.".
  void ReportProgress(const char* text, int n) override;
  // Sets the busy dialog to value (0 to 1000) with message.
  void UpdateProgress(int value, const std::string& message);
  // The message of a database operation (see the contract above).
  void ShowMessage(const char* function, const std::string& text);
  // ShowMessage in the middle of an operation: the busy dialog is opened
  // again after the box when it was open before.
  void ShowMessageAndGoOn(const char* function, const std::string& text);
  // A box with its own caption, not logged (the file-format refusals and
  // the template messages); the busy dialog is closed first.
  void ShowBox(const std::string& caption, const std::string& text);
  // A log record at message level without a box.
  void LogMessage(const char* function, const std::string& text);
  // A folder prompt; the busy dialog is closed first.
  bool AskFolder(const std::string& message, const std::string& start, std::string& folder);

  // --- cancelling (see the contract above) ---
  bool CancelRequested();
  bool Cancelled() const { return cancelled.load(); }
  void RequestCancel() { cancelled.store(true); }
  bool CancelOffered() const { return cancelScopes > 0; }

 private:
  friend class TCancelScope;
  THost* host;
  TFileSystem* files;
  bool busyOpen = false;
  int cancelScopes = 0;
  std::atomic<bool> cancelled{false};
};

// Offers a cancel of the operations run on session while it lives (see
// the contract above).  Scopes nest; the outermost one clears the latch
// when it starts and when it ends.
class TCancelScope {
 public:
  explicit TCancelScope(TSession& session);
  ~TCancelScope();
  TCancelScope(const TCancelScope&) = delete;
  TCancelScope& operator=(const TCancelScope&) = delete;

 private:
  TSession& session;
};

#endif
