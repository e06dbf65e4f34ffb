// Where tests find their fixtures and the public benchmark data.
#ifndef ORVANEL_TESTPATHS_H
#define ORVANEL_TESTPATHS_H

#include <string>
#include <sys/stat.h>

inline std::string FixturePath(const std::string& relative) { return std::string(ORVANEL_TEST_FIXTURES) + "/" + relative; }
// The small instance files of the readers' tests, kept once: the database
// tests copy the ones their datasets name from here.
inline std::string InstanceFixturePath(const std::string& name) { return FixturePath("engines/rcpsp/fixtures/" + name); }
inline std::string SharedDataPath(const std::string& relative) { return std::string(ORVANEL_SHARED_DATA) + "/" + relative; }
inline bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Skips the calling test when the public data folder (or a file of it) is
// absent, as in a user's fresh checkout.
#define REQUIRE_SHARED_DATA(relative)                                               \
  do {                                                                              \
    if (!PathExists(SharedDataPath(relative))) GTEST_SKIP() << "no shared data: " << (relative); \
  } while (0)

#endif
