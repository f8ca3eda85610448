/*
 * Sends one finding per case through the report into a string stream and compares the whole
 * output, so a raw line end left in a file name or declaration name fails the case.
 */
#include "output/gnu_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(GnuReport, LineEndsInNamesAndMessagesStayOnTheLine) {
  const struct {
    const char* file;
    const char* declaration;
    const char* expected;
  } cases[] = {
      {"A.java", "run", "A.java:3:7: warning: run: no javadoc [missing-javadoc]\n"},
      {"\nod\rd\r\n.java", "a\n\nb\r", "\\nod\\rd\\r\\n.java:3:7: warning: a\\n\\nb\\r: no javadoc [missing-javadoc]\n"},
      {"B.java", "\r", "B.java:3:7: warning: \\r: no javadoc [missing-javadoc]\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    gnu_report_t report(out);
    finding_t f;
    f.kind = finding_kind_t::missing_javadoc;
    f.declaration = c.declaration;
    f.position = {3, 7};
    report.begin_file(c.file);
    // The report ignores the first argument: the name in the expected line comes from
    // f.declaration, which is why both are set.
    report.declaration_checked(c.declaration, {&f, 1}, nullptr);
    report.end_file(true, true, "");
    EXPECT_EQ(out.str(), c.expected) << c.file;
  }
}

}  // namespace
