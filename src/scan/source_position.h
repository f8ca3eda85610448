#ifndef FERRULE_SCAN_SOURCE_POSITION_H_
#define FERRULE_SCAN_SOURCE_POSITION_H_

#include <cstdint>
#include <string_view>

// A line and a column, both counted from 1; columns count bytes, and
// carriage returns are not counted. Line 0 means unknown.
struct source_position_t {
  uint32_t line = 0;
  uint32_t column = 0;

  friend bool operator==(const source_position_t&, const source_position_t&) = default;
};

// Finds the column of an offset whose line is known (the scanner counts
// lines as it reads). It looks back from the offset to the line's start
// only for a line it has not seen last, so the columns of a file's
// positions, asked for in the order of the text, cost about the length of
// the lines that hold them, never a second pass over the text.
class column_finder_t {
 public:
  // The column of the byte at `offset` of `text`, which stands on `line`.
  // A carriage return before it on its line (there is none in a loaded
  // text but at line ends) would be counted.
  uint32_t column_of(std::string_view text, uint32_t offset, uint32_t line);

 private:
  uint32_t line_ = 0;   // the line last seen, 0 for none
  uint32_t start_ = 0;  // offset of its first byte
};

#endif  // FERRULE_SCAN_SOURCE_POSITION_H_
