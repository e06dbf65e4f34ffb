/*
 * Checks the session's dialogs and messages against a recording host, and the two file-saving
 * functions against real files in a temporary folder. FakeHost keeps what the session passes on,
 * so the tests compare those records after the calls. FaultyFileSystem is given to the session and
 * armed to fail a chosen call of a chosen step, after which the target file must still hold its
 * previous content. The saving tests therefore depend on order: known content is written first,
 * then a failure is provoked, then the file is read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FakeHost.h"
#include "FaultyFileSystem.h"
#include "Host.h"
#include "SafeFile.h"

namespace {
// Binary mode keeps the bytes as they are on disk; a file that does not open gives an empty
// string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TempFolder {
 public:
  TempFolder() {
    // A writable array, because mkdtemp puts the generated name in place of the six X characters.
    char pattern[] = "/tmp/orvanel-test-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};
}  // namespace

TEST(Host, MessagesAreDataAndCloseTheBusyDialog) {
  FakeHost host;
  TSession session{&host};
  session.OpenBusyDialog();
  session.OpenBusyDialog();  // replaces the dialog that is open
  EXPECT_EQ(host.opened, 2);
  EXPECT_EQ(host.closed, 1);
  session.ReportProgress("Saving file", 3);
  // Above the upper end of the scale: 1500 reaches the host as 1000.
  session.UpdateProgress(1500, "clamped");
  // The percent signs must arrive unchanged, which shows the text is never used as a format
  // string. Showing a message also closes the busy dialog, hence the second close.
  session.ShowMessage("InitiateLBUB", "\nFile 100%s_%d.csv saved.");
  EXPECT_FALSE(session.BusyDialogOpen());
  EXPECT_EQ(host.closed, 2);
  session.ReportProgress("after", 1);  // no dialog: nothing
  ASSERT_EQ(host.pulses.size(), 1u);
  EXPECT_EQ(host.pulses[0], "Saving file, 3 steps done.");
  ASSERT_EQ(host.values.size(), 1u);
  EXPECT_EQ(host.values[0].first, 1000);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "Message");
  EXPECT_EQ(host.boxes[0].text, "\nFile 100%s_%d.csv saved.");
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].function, "InitiateLBUB");
  EXPECT_EQ(host.records[0].text, "\nFile 100%s_%d.csv saved.");
}

TEST(Host, FolderPromptsFromTheScript) {
  FakeHost host;
  TSession session{&host};
  // An empty answer stands for a cancelled prompt. The third call finds no answer left and also
  // returns false, but is still recorded as a prompt.
  host.folderAnswers = {"/data/instances", ""};
  std::string folder;
  session.OpenBusyDialog();
  EXPECT_TRUE(session.AskFolder("Where is j301_1.sm?", ".", folder));
  EXPECT_FALSE(session.BusyDialogOpen());
  EXPECT_EQ(folder, "/data/instances");
  EXPECT_FALSE(session.AskFolder("again", ".", folder));
  EXPECT_FALSE(session.AskFolder("queue empty", ".", folder));
  EXPECT_EQ(host.prompts.size(), 3u);
}

TEST(Host, FormatBuildsLongTexts) {
  // The result is 3002 characters long and must not be cut.
  std::string big(3000, 'a');
  EXPECT_EQ(Format("%s|%d", big.c_str(), 7), big + "|7");
  EXPECT_EQ(Format("%.3f", 1.5), "1.500");
}

TEST(WriteFileSafely, ReplacesOnlyWhenComplete) {
  FaultyFileSystem files;
  TSession session(nullptr, &files);
  TempFolder folder;
  const std::string path = folder.path + "/set.csv";
  ASSERT_TRUE(WriteFileSafely(session, path, [](FILE* f) { return std::fputs("old;1\n", f) >= 0; }));
  EXPECT_EQ(ReadAll(path), "old;1\n");

  // The writer gives up half-way: the old file stays byte for byte.
  EXPECT_FALSE(WriteFileSafely(session, path, [](FILE* f) {
    // Four bytes are written before the callback returns false, so there is partial output to
    // discard.
    std::fputs("new;", f);
    return false;
  }));
  EXPECT_EQ(ReadAll(path), "old;1\n");

  // Any step failing: creating the temporary file, the write, the flush,
  // the fsync, the close, the rename.  A text of three pieces fails at
  // each of its writes in turn.
  const std::string big(150000, 'x');
  for (int step = 0; step < FaultyFileSystem::kSteps; step++) {
    // n selects which call of the step fails. Three is enough because the big text takes three
    // writes.
    for (int n = 1; n <= 3; n++) {
      SCOPED_TRACE(testing::Message() << FaultyFileSystem::Name(FaultyFileSystem::TStep(step)) << " " << n);
      files.Arm(FaultyFileSystem::TStep(step), n);
      bool written = WriteFileSafely(session, path, [&](FILE* f) { return std::fputs(big.c_str(), f) >= 0; });
      // A step that happens once fails at n = 1 and is not reached again at n = 2, so that save
      // succeeds and ends the inner loop. The write step fails for all three values.
      EXPECT_EQ(written, !files.failed);
      if (written) {
        EXPECT_EQ(files.calls[FaultyFileSystem::kWrite], 3);
        EXPECT_EQ(ReadAll(path), big);
        // Zero disarms the fault, so the old content can be put back for the next step's
        // comparison.
        files.Arm(FaultyFileSystem::kWrite, 0);
        ASSERT_TRUE(WriteFileSafely(session, path, [](FILE* f) { return std::fputs("old;1\n", f) >= 0; }));
        break;
      }
      // The failure is reported under the target's name, not that of the temporary file.
      EXPECT_EQ(files.failedFile, path);
      EXPECT_EQ(ReadAll(path), "old;1\n");
    }
  }

  // Nothing is left behind in the folder.
  std::string listing;
  // The -A option lists names starting with a dot too, so a hidden temporary file would show up.
  FILE* ls = popen(("ls -A '" + folder.path + "'").c_str(), "r");
  char line[256];
  while (std::fgets(line, sizeof line, ls)) listing += line;
  pclose(ls);
  EXPECT_EQ(listing, "set.csv\n");

  ASSERT_TRUE(WriteFileSafely(session, path, [](FILE* f) { return std::fputs("new;2\n", f) >= 0; }));
  EXPECT_EQ(ReadAll(path), "new;2\n");
}

TEST(WriteFileSafely, FolderThatCannotBeWritten) {
  TSession session;
  if (geteuid() == 0) {
    // root writes anywhere: use a folder that does not exist instead.
    EXPECT_FALSE(WriteFileSafely(session, "/nonexistent-folder/x.csv", [](FILE*) { return true; }));
    return;
  }
  TempFolder folder;
  // The owner may list and enter the folder but not create files in it.
  chmod(folder.path.c_str(), 0500);
  EXPECT_FALSE(WriteFileSafely(session, folder.path + "/x.csv", [](FILE*) { return true; }));
  // Write permission is needed again for the destructor to delete anything left inside.
  chmod(folder.path.c_str(), 0700);
}

TEST(AppendTextSafely, AppendsOrCreatesAndKeepsWhatItCannotRead) {
  FaultyFileSystem files;
  TSession session(nullptr, &files);
  TempFolder folder;
  const std::string path = folder.path + "/report.txt";
  ASSERT_TRUE(AppendTextSafely(session, path, "first\n"));
  ASSERT_TRUE(AppendTextSafely(session, path, "second"));
  EXPECT_EQ(ReadAll(path), "first\nsecond");
  // A failing rename makes the append fail, so appending also replaces the file as a whole and
  // leaves the old text intact.
  files.Arm(FaultyFileSystem::kRename, 1);
  EXPECT_FALSE(AppendTextSafely(session, path, "third"));
  EXPECT_EQ(ReadAll(path), "first\nsecond");
  if (geteuid() != 0) {  // root reads anything
    // Writable but unreadable: the old text cannot be carried over, so the append must refuse
    // instead of leaving only "third". Reading is allowed again before the comparison.
    chmod(path.c_str(), 0200);
    EXPECT_FALSE(AppendTextSafely(session, path, "third"));
    chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadAll(path), "first\nsecond");
  }
}
