// Programs the tests run beside the tool (minisat, python3, xdotool,
// ImageMagick's import, xmllint, script): the test command installs them
// (scripts/deps.sh), so one that is missing fails the test that needs it
// instead of letting it pass unchecked.
#ifndef ORVANEL_TOOLS_H
#define ORVANEL_TOOLS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline bool HaveTool(const std::string& command) {
  return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Fails the calling test (and returns from it) when command is missing.
#define REQUIRE_TOOL(command, package)                                                                      \
  ASSERT_TRUE(HaveTool(command)) << (command) << " is missing: the test command installs it (scripts/deps.sh, " \
                                 << "Debian package " << (package) << ")"

#endif
