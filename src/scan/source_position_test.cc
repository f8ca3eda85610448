#include "scan/source_position.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ColumnFinder, ColumnsInAnyOrderOfAsking) {
  // Lines: 1 "ab", 2 "", 3 "\tcd e", 4 "f" (no final line feed).
  const std::string text = "ab\n\n\tcd e\nf";
  const struct {
    uint32_t offset;
    uint32_t line;
    uint32_t column;
  } asks[] = {
      {0, 1, 1}, {1, 1, 2}, {5, 3, 2}, {8, 3, 5}, {10, 4, 1},  // in text order
      {3, 2, 1},                                                // back to an earlier line
      {9, 3, 6},  // the line feed itself
      {0, 1, 1}, {11, 4, 2},  // the end of the text
      {99, 4, 2},             // beyond it: the end
  };
  column_finder_t finder;
  for (const auto& a : asks)
    EXPECT_EQ(finder.column_of(text, a.offset, a.line), a.column) << a.offset;
  column_finder_t fresh;  // a first question far into the text
  EXPECT_EQ(fresh.column_of(text, 8, 3), 5u);
  column_finder_t empty;
  EXPECT_EQ(empty.column_of("", 0, 1), 1u);
}

}  // namespace
