// The search text count that ends every declaration check. The text
// searched is what the check is about to put into the file (a regenerated
// or new comment, or nothing). Tested by check/fixme_search_test.cc and the
// end-to-end cases of check_fixme.case.

#include "check/fixme_search.h"

uint32_t count_occurrences(std::string_view text, std::string_view needle) {
  // An empty search text would match everywhere without moving on.
  if (needle.empty())
    return 0;
  uint32_t count = 0;
  for (size_t pos = text.find(needle); pos != std::string_view::npos;
       pos = text.find(needle, pos + needle.size()))
    ++count;
  return count;
}

bool stays_within_line_text(std::string_view needle) {
  const auto layout = [](char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n' ||
           c == '*' || c == '/';
  };
  return !needle.empty() && needle.find('\n') == std::string_view::npos &&
         !layout(needle.front()) && !layout(needle.back());
}
