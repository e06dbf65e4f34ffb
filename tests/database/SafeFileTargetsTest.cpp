// What a save replaces: the file a symbolic link leads to (the link stays),
// never a file its owner made read-only, a device or pipe written in place
// with every step checked, permissions and owner kept, temporary files of
// processes that died removed; and why a save failed, in the system's words.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DatasetReset.h"
#include "FakeHost.h"
#include "InstanceTestSupport.h"
#include "SafeFile.h"

namespace {
bool Write(TSession& session, const std::string& path, const std::string& text) {
  return WriteFileSafely(session, path, [&](FILE* f) { return std::fputs(text.c_str(), f) >= 0; });
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The ID of a process that has ended (and been waited for).
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}
}  // namespace

TEST(SaveTargets, ALinkIsFollowedAndStaysALink) {
  ScratchFolder scratch;
  ASSERT_EQ(mkdir((scratch / "real").c_str(), 0700), 0);
  WriteText(scratch / "real/set.csv", "old\n");
  ASSERT_EQ(symlink("real/set.csv", (scratch / "link.csv").c_str()), 0);
  // A chain of two links, the second relative to its own folder.
  ASSERT_EQ(symlink("../link.csv", (scratch / "real/again.csv").c_str()), 0);
  EXPECT_EQ(SaveTarget(scratch / "real/again.csv"), scratch / "real/../real/set.csv");

  TSession session;
  ASSERT_TRUE(Write(session, scratch / "real/again.csv", "new\n"));
  EXPECT_TRUE(IsLink(scratch / "link.csv"));
  EXPECT_TRUE(IsLink(scratch / "real/again.csv"));
  EXPECT_EQ(ReadText(scratch / "real/set.csv"), "new\n");
  // A link to a file not there yet creates it.
  ASSERT_EQ(symlink("real/later.csv", (scratch / "later.csv").c_str()), 0);
  ASSERT_TRUE(Write(session, scratch / "later.csv", "made\n"));
  EXPECT_TRUE(IsLink(scratch / "later.csv"));
  EXPECT_EQ(ReadText(scratch / "real/later.csv"), "made\n");
}

TEST(SaveTargets, ADatasetGivenByALinkIsResetThroughIt) {
  ScratchFolder scratch;
  ASSERT_EQ(mkdir((scratch / "real").c_str(), 0700), 0);
  const std::string instances = FixtureFolder() + "/instances/";
  WriteText(scratch / "real/set.csv",
            "Title;link\nFormat;rcp\nID;Ref1;Ref2;Ref3\n1;" + instances + "chain3.rcp;0;0\n");
  ASSERT_EQ(symlink("real/set.csv", (scratch / "set.csv").c_str()), 0);
  FakeHost host;
  TSession session(&host);
  TResetOutcome outcome = InitiateLBUB(session, scratch / "set.csv", true);
  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(IsLink(scratch / "set.csv"));
  EXPECT_NE(ReadText(scratch / "real/set.csv").find("1;" + instances + "chain3.rcp;0;0;"), std::string::npos)
      << ReadText(scratch / "real/set.csv");
  // The lock beside the real file, none beside the link.
  EXPECT_TRUE(PathExists(scratch / "real/set.csv.lock"));
  EXPECT_FALSE(PathExists(scratch / "set.csv.lock"));
}

TEST(SaveTargets, ReadOnlyFilesAreRefusedAndModesKept) {
  ScratchFolder scratch;
  const std::string path = scratch / "set.csv";
  WriteText(path, "old\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  TSession session;
  EXPECT_FALSE(Write(session, path, "new\n"));
  EXPECT_EQ(ReadText(path), "old\n");
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(session.savesFailed, 1);
  // root may write anywhere, but a file made read-only stays as it is.
  EXPECT_EQ(session.saveFailure, geteuid() == 0 ? "the file is read-only" : "Permission denied");
  EXPECT_EQ(SaveFailureText(session, "\nResults cannot be saved in ", path),
            "\nResults cannot be saved in " + path + ": " + session.saveFailure);

  // Other permissions are kept by the save, and the owner where the
  // process may set it.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  }
  ASSERT_TRUE(Write(session, path, "new\n"));
  EXPECT_EQ(session.saveFailure, "");
  EXPECT_EQ(ReadText(path), "new\n");
  EXPECT_EQ(ModeOf(path), 0640u);
  if (geteuid() == 0) {
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
}

TEST(SaveTargets, DevicesAreWrittenInPlaceAndFoldersRefused) {
  TSession session;
  // A full disk: the write is checked, the device stays a device.
  EXPECT_FALSE(Write(session, "/dev/full", std::string(100000, 'x')));
  EXPECT_EQ(session.saveFailure, "No space left on device");
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
  EXPECT_TRUE(Write(session, "/dev/null", "gone\n"));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  ScratchFolder scratch;
  ASSERT_EQ(mkdir((scratch / "set.csv").c_str(), 0700), 0);
  EXPECT_FALSE(Write(session, scratch / "set.csv", "x\n"));
  EXPECT_EQ(session.saveFailure, "Is a directory");

  // A pipe: what is written reaches the reader.
  ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
  FILE* reader = popen(("cat '" + scratch / "pipe" + "'").c_str(), "r");
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(Write(session, scratch / "pipe", "through\n"));
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, reader), nullptr);
  pclose(reader);
  EXPECT_STREQ(line, "through\n");
}

TEST(SaveTargets, TemporaryFilesOfProcessesThatDiedAreRemoved) {
  ScratchFolder scratch;
  const std::string path = scratch / "set.csv";
  WriteText(path, "old\n");
  const std::string pid = std::to_string(GonePid());
  const std::string gone = path + ".tmp" + pid + "-a1B2c3";
  const std::string alive = path + ".tmp" + std::to_string(getppid()) + "-a1B2c3";
  const std::string other = path + ".tmpa1B2c3";                        // not of the project's naming
  const std::string another = scratch / ("other.csv.tmp" + pid + "-a1B2c3");  // of another file
  for (const std::string& name : {gone, alive, other, another}) WriteText(name, "left\n");
  TSession session;
  ASSERT_TRUE(Write(session, path, "new\n"));
  EXPECT_FALSE(PathExists(gone));
  for (const std::string& name : {alive, other, another}) EXPECT_TRUE(PathExists(name)) << name;
  EXPECT_EQ(ReadText(path), "new\n");
}
