#ifndef FERRULE_CHECK_FIXME_SEARCH_H_
#define FERRULE_CHECK_FIXME_SEARCH_H_

#include <cstdint>
#include <string_view>

// The number of times `needle` occurs in `text`, found left to right by
// exact byte comparison, never overlapping. An empty needle occurs nowhere.
uint32_t count_occurrences(std::string_view text, std::string_view needle);

// Whether every occurrence of `needle` in a doc comment lies within the
// text of one line, whatever the comment's layout: it holds no line feed,
// and neither begins nor ends with white space, a star or a slash, of
// which the layout (the opener, each line's prefix, the closer) is made.
// Then a comment counts it the same in any layout.
bool stays_within_line_text(std::string_view needle);

#endif  // FERRULE_CHECK_FIXME_SEARCH_H_
