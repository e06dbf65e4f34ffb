// The table of instance layouts: every load format has one row, found by
// code, by name and by extension, and the loader reads each fixture of a
// layout with the row's reader.
#include <gtest/gtest.h>

#include <string>

#include "RcpspTestSupport.h"
#include "rcpsp/InstanceFormats.h"

using namespace rcpsptest;

// A row's position equals its code, so a new layout must be added at the end of the table, and the
// count and name lists here extended with it.
TEST(InstanceFormats, OneRowPerCodeInOrder) {
  ASSERT_EQ(kInstanceFormatCount, 8);
  const char* const names[] = {"psplib", "patterson", "binpacking", "jobshop", "dimacs", "openshop", "boctor",
                               "combined"};
  for (int code = 0; code < 8; code++) {
    const TInstanceFormat* f = InstanceFormatOfCode(code);
    ASSERT_NE(f, nullptr) << code;
    EXPECT_EQ(f->code, code);
    EXPECT_STREQ(f->name, names[code]);
    // The pointers are compared, so every lookup must return the table's own row and not an equal
    // copy.
    EXPECT_EQ(InstanceFormatNamed(names[code]), f);
    // The decimal code is accepted wherever a name is.
    EXPECT_EQ(InstanceFormatNamed(std::to_string(code)), f);
  }
  EXPECT_EQ(InstanceFormatOfCode(-1), nullptr);
  EXPECT_EQ(InstanceFormatOfCode(8), nullptr);
  // Names match in either letter case but are not trimmed: the trailing blank below is enough to
  // miss.
  EXPECT_EQ(InstanceFormatNamed("PSPLIB"), InstanceFormatOfCode(0));
  EXPECT_EQ(InstanceFormatNamed("8"), nullptr);
  EXPECT_EQ(InstanceFormatNamed(""), nullptr);
  EXPECT_EQ(InstanceFormatNamed("psplib "), nullptr);
}

TEST(InstanceFormats, Extensions) {
  // The extension is what follows the last dot of the last path component. So "dir.sm/file" has
  // none, "x.sm.txt" is judged by .txt, and ".sm" counts although nothing precedes the dot.
  struct Case {
    const char* path;
    int code;  // -1: none
  } cases[] = {{"a.sm", 0},       {"dir/A.MM", 0},  {"x.rcp", 1}, {"x.bpp", 2},     {"x.jss", 3},
               {"x.col", 4},      {"x.prb", 6},     {"x.rcs", 7}, {"x.txt", -1},    {"noextension", -1},
               {"dir.sm/file", -1}, {"x.sm.txt", -1}, {".sm", 0},   {"x.s", -1},      {"x.", -1}};
  for (const Case& c : cases) {
    const TInstanceFormat* f = InstanceFormatOfFile(c.path);
    EXPECT_EQ(f != nullptr ? f->code : -1, c.code) << c.path;
  }
}

TEST(InstanceFormats, MessageTexts) {
  // The flag adds the numeric codes to the list, which also moves the "or" from before the last
  // name to before the numbers.
  EXPECT_EQ(InstanceFormatNames(true),
            "psplib, patterson, binpacking, jobshop, dimacs, openshop, boctor, combined or 0 to 7");
  EXPECT_EQ(InstanceFormatNames(false), "psplib, patterson, binpacking, jobshop, dimacs, openshop, boctor or combined");
  // This list does not run in code order, and openshop is absent because no extension selects it.
  EXPECT_EQ(InstanceFormatExtensions(),
            ".sm .mm psplib, .rcp patterson, .prb boctor, .rcs combined, .bpp binpacking, .jss jobshop, .col dimacs");
  // The display names are for reading and may contain blanks; the lookup names above are single
  // words.
  const char* const display[] = {"PSPLIB", "Patterson", "bin packing", "job shop", "DIMACS", "open shop", "Boctor",
                                 "combined"};
  for (int code = 0; code < 8; code++) EXPECT_STREQ(InstanceFormatOfCode(code)->displayName, display[code]);
}

// Each fixture loads with the code its extension chooses, and the engine
// numbers the file's activities as the row says.
TEST(InstanceFormats, TheLoaderReadsEachLayoutWithItsRow) {
  struct Case {
    const char* fixture;
    int code;
    int firstFileNumber;  // the file's number of the dummy source
  } cases[] = {{"small.sm", 0, 1},   {"small.mm", 0, 1},        {"small.rcp", 1, 1},
               {"items.bpp", 2, 0},  {"two_by_three.jss", 3, 0}, {"graph.col", 4, 0},
               {"two_by_two_os.txt", 5, 0}, {"small.prb", 6, 0}, {"small.rcs", 7, 1}};
  for (const Case& c : cases) {
    const std::string path = FixturePath(std::string("engines/rcpsp/fixtures/") + c.fixture);
    const TInstanceFormat* byExtension = InstanceFormatOfFile(path);
    // The open shop fixture ends in .txt, which selects no layout, so its code has to be given by
    // the caller.
    if (c.code != 5) {
      ASSERT_NE(byExtension, nullptr) << c.fixture;
      EXPECT_EQ(byExtension->code, c.code) << c.fixture;
    }
    // A new engine for each fixture keeps one layout's state out of the next.
    CRCPSP e;
    ASSERT_TRUE(LoadPath(e, c.code, path)) << c.fixture << ": " << e.LoadError();
    EXPECT_GT(e.Activities(), 0) << c.fixture;
    // Activity 0 is the engine's dummy source. Files that list the dummies call it 1, and for the
    // others it stays 0.
    EXPECT_EQ(e.FileActivityNumber(0), c.firstFileNumber) << c.fixture;
  }
}
