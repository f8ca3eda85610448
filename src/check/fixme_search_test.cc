#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "output/edit_queue.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

TEST(ReportFixme, CountsNonOverlappingExactOccurrences) {
  static const struct {
    bool check_fixme;
    const char* search;
    const char* text;
    const char* line;  // "" when nothing is written
  } cases[] = {
      {false, "FIX ME", "FIX ME FIX ME", ""},
      {true, "FIX ME", "", ""},
      {true, "FIX ME", "nothing to fix", ""},
      {true, "FIX ME", "/**\n* FIX ME: missing javadoc.\n*/",
       "\tthere is 1 occurence of FIX ME in javadoc\n"},
      {true, "FIX ME", "FIX MEFIX ME", "\tthere are 2 occurences of FIX ME in javadoc\n"},
      {true, "FIX ME", "fix me Fix Me FIX me", ""},
      {true, "aa", "aaa", "\tthere is 1 occurence of aa in javadoc\n"},
      {true, "aa", "aaaa", "\tthere are 2 occurences of aa in javadoc\n"},
      {true, "a", "ba\nab", "\tthere are 2 occurences of a in javadoc\n"},
      // An empty search text finds nothing, and the search ends.
      {true, "", "FIX ME", ""},
      {true, "", "", ""},
  };
  for (const auto& c : cases) {
    lex_t source;
    edit_queue_t edits;
    std::string texts[4] = {"j", "p", "r", "t"};
    std::string search = c.search;
    java_parser_t parser(&source, &edits, &texts[0], &texts[1], &texts[2],
                         &texts[3], &search, c.check_fixme);
    std::ostringstream report;
    int result = parser.report_fixme(c.text, report);
    EXPECT_EQ(report.str(), c.line) << c.search << " in " << c.text;
    EXPECT_EQ(result, *c.line == '\0' ? 0 : 1) << c.search << " in " << c.text;
  }
}

TEST(ReportFixme, PrintsTheSearchTextUnchanged) {
  lex_t source;
  edit_queue_t edits;
  std::string texts[4] = {"j", "p", "r", "t"};
  std::string search = "TODO \xe9t\xe9";
  java_parser_t parser(&source, &edits, &texts[0], &texts[1], &texts[2],
                       &texts[3], &search, /*check_fixme=*/true);
  std::ostringstream report;
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "x TODO \xe9t\xe9";
  EXPECT_EQ(parser.report_fixme(text, report), 1);
  EXPECT_EQ(report.str(), "\tthere are 12 occurences of TODO \xe9t\xe9 in javadoc\n");
}
