#include "check/changed_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string dump(std::span<const line_range_t> ranges) {
  std::string out;
  for (const line_range_t& r : ranges) {
    if (!out.empty())
      out += ' ';
    out += std::to_string(r.first);
    if (r.last != r.first)
      out += '-' + std::to_string(r.last);
  }
  return out;
}

TEST(ChangedLines, ReadsTheNewSideOfEachFile) {
  const struct {
    const char* diff;
    const char* file;
    const char* lines;
  } cases[] = {
      // Added and changed lines, joined where they meet; deletions add none.
      {"--- a/A.java\n+++ b/A.java\n@@ -1,0 +2,2 @@\n+x\n+y\n@@ -3 +4 @@\n-o\n+n\n"
       "@@ -9,2 +9,0 @@\n-p\n-q\n",
       "A.java", "2-4"},
      // Context lines count on the new side.
      {"--- A.java\n+++ A.java\n@@ -1,3 +1,4 @@\n a\n-b\n+c\n+d\n e\n", "A.java", "2-3"},
      // The same file twice, its hunks out of order.
      {"--- a/A.java\n+++ b/A.java\n@@ -7 +7 @@\n-a\n+b\n--- a/A.java\n+++ b/A.java\n@@ -1 +1 @@\n"
       "-a\n+b\n",
       "A.java", "1 7"},
      // git's prefixes go only with each other; a plain name keeps its "b/".
      {"--- /dev/null\n+++ b/src/N.java\n@@ -0,0 +1 @@\n+n\n", "src/N.java", "1"},
      {"--- b/X.java\n+++ b/X.java\n@@ -0,0 +1 @@\n+n\n", "b/X.java", "1"},
      // A quoted name with octal and letter escapes; a name that "./" begins.
      {"--- \"a/\\303\\251\\t.java\"\n+++ \"b/\\303\\251\\t.java\"\n@@ -1 +1 @@\n-a\n+b\n",
       "\xc3\xa9\t.java", "1"},
      {"--- a/A.java\n+++ b/A.java\n@@ -1 +1 @@\n-a\n+b\n", "./A.java", "1"},
      // A deleted file has no lines; neither has a file the diff does not name.
      {"--- a/A.java\n+++ /dev/null\n@@ -1 +0,0 @@\n-a\n", "A.java", ""},
      {"--- a/A.java\n+++ b/A.java\n@@ -1 +1 @@\n-a\n+b\n", "B.java", ""},
      // CR LF lines, and the marker of a missing last line end.
      {"--- a/A.java\r\n+++ b/A.java\r\n@@ -1 +1 @@\r\n-a\r\n\\ No newline at end of file\r\n"
       "+b\r\n",
       "A.java", "1"},
  };
  for (const auto& c : cases) {
    changed_lines_t changes;
    ASSERT_EQ(changes.parse(c.diff), 0u) << c.diff;
    EXPECT_EQ(dump(changes.lines_of(c.file)), c.lines) << c.diff;
  }
}

TEST(ChangedLines, NamesTheFirstLineItCannotRead) {
  const struct {
    const char* diff;
    size_t line;
  } errors[] = {
      {"@@ -1 +1 @@\n-a\n+b\n", 1},                                  // no file yet
      {"--- a/A.java\n+++ b/A.java\n@@ -1 +1\n", 3},                 // no closing "@@"
      {"--- a/A.java\n+++ b/A.java\n@@ -1 +99999999999 @@\n", 3},    // past 32 bits
      {"--- a/A.java\n+++ b/A.java\n@@ -1 +1,2 @@\n-a\n+b\n", 3},    // too short
      {"--- a/A.java\n+++ b/A.java\n@@ -1 +1 @@\n+a\n+b\n", 5},      // too long: "+b" is no header
      {"--- a/A.java\n+++ \"b/A.java\n", 2},                         // quote not closed
      {"--- a/A.java\n+++ \"b/\\q\"\n", 2},                          // unknown escape
  };
  for (const auto& e : errors) {
    changed_lines_t changes;
    EXPECT_EQ(changes.parse(e.diff), e.line) << e.diff;
    EXPECT_EQ(changes.files(), 0u) << e.diff;
  }
}

TEST(ChangedLines, TouchesMeetsEitherEnd) {
  const line_range_t ranges[] = {{3, 4}, {10, 10}};
  EXPECT_FALSE(touches(ranges, 1, 2));
  EXPECT_TRUE(touches(ranges, 1, 3));
  EXPECT_TRUE(touches(ranges, 4, 8));
  EXPECT_FALSE(touches(ranges, 5, 9));
  EXPECT_TRUE(touches(ranges, 10, 10));
  EXPECT_FALSE(touches(ranges, 11, 20));
  EXPECT_FALSE(touches({}, 1, 100));
}

}  // namespace
