#include "check/fixme_search.h"

#include <gtest/gtest.h>

#include <string>

#include "check/finding.h"

TEST(FixmeSearch, CountsNonOverlappingExactOccurrences) {
  static const struct {
    const char* search;
    const char* text;
    uint32_t count;
  } cases[] = {
      {"FIX ME", "", 0},
      {"FIX ME", "nothing to fix", 0},
      {"FIX ME", "/**\n* FIX ME: missing javadoc.\n*/", 1},
      {"FIX ME", "FIX MEFIX ME", 2},
      {"FIX ME", "fix me Fix Me FIX me", 0},
      {"aa", "aaa", 1},
      {"aa", "aaaa", 2},
      {"a", "ba\nab", 2},
      // An empty search text finds nothing, and the search ends.
      {"", "FIX ME", 0},
      {"", "", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(count_occurrences(c.text, c.search), c.count) << c.search << " in " << c.text;
}

// Only a search text that no opener, prefix, closer or line end can be part
// of stays within a line's text.
TEST(FixmeSearch, StaysWithinLineTextOnlyWithoutLayoutAtItsEnds) {
  static const struct {
    const char* search;
    bool within;
  } cases[] = {
      {"FIX ME", true},   {"TODO", true},     {"a*b/c", true},   {"x", true},
      {"", false},        {" FIX", false},    {"FIX ", false},   {"*FIX", false},
      {"FIX*", false},    {"/FIX", false},    {"FIX/", false},   {"\tFIX", false},
      {"FIX\r", false},   {"FIX\nME", false}, {"\fX", false},    {"X\v", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stays_within_line_text(c.search), c.within) << c.search;
}

TEST(FixmeSearch, ReportLineHasSingularAndPluralAndKeepsTheSearchText) {
  finding_t finding;
  finding.kind = finding_kind_t::fixme_count;
  finding.detail = "TODO \xe9t\xe9";
  finding.count = 1;
  EXPECT_EQ(classic_message(finding), "\tthere is 1 occurence of TODO \xe9t\xe9 in javadoc");
  finding.count = 12;
  EXPECT_EQ(classic_message(finding), "\tthere are 12 occurences of TODO \xe9t\xe9 in javadoc");
}
