#include "output/checkstyle_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "output/text_encoding.h"

namespace {

TEST(CheckstyleReport, MessagesEscapedAsXmlAttributes) {
  // Printable ASCII goes in one piece up to the first byte that needs
  // more; from there on the message is escaped byte by byte.
  const char* const names[] = {
      "plain",  "a&b",          "x<y>z",          "\"q\" 'a'",  "tab\there",
      "caf\xc3\xa9", "bad\xff\xfe", "\x01start", "del\x7f", "end\xc3",
      "long plain name before the end &", "it's",
  };
  for (const char* name : names) {
    std::ostringstream out;
    checkstyle_report_t report(out, report_context_t{"1", "", ""});
    finding_t f;
    f.kind = finding_kind_t::missing_javadoc;
    f.declaration = name;
    f.position = {2, 5};
    report.begin_file("A.java");
    report.declaration_checked(name, {&f, 1}, nullptr);
    report.end_file(true, true, "");
    std::string message;
    append_xml_escaped(std::string(name) + ": no javadoc", &message);
    const std::string expected = "<error line=\"2\" column=\"5\" severity=\"warning\" message=\"" +
                                 message + "\" source=\"ferrule.missing-javadoc\"/>\n";
    EXPECT_NE(out.str().find(expected), std::string::npos) << name << "\n" << out.str();
  }
}

}  // namespace
