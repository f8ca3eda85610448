// The search text count that ends every declaration check. The text
// searched is what the check is about to put into the file (a regenerated
// or new comment, or nothing); occurrences are found left to right by exact
// byte comparison and never overlap. An empty search text counts nothing.
// Tested by check/fixme_search_test.cc and the e2e cases check_fixme.case.

#include "parse/java_parser.h"

#include <cstddef>
#include <ostream>
#include <string>

int java_parser_t::report_fixme(const std::string& text, std::ostream& report) {
  if (!check_fixme)
    return 0;
  const std::string& needle = *fixme_text;
  // An empty search text would match everywhere without moving on.
  if (needle.empty())
    return 0;
  size_t count = 0;
  size_t pos = text.find(needle);
  while (pos != std::string::npos) {
    ++count;
    pos = text.find(needle, pos + needle.size());
  }
  if (count == 0)
    return 0;
  bool one = count == 1;
  report << '\t' << (one ? "there is " : "there are ") << count
         << (one ? " occurence of " : " occurences of ") << needle
         << " in javadoc\n";
  return 1;
}
