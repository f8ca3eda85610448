#include <gtest/gtest.h>

#include <string>

#include "output/edit_queue.h"
#include "parse/decl.h"
#include "parse/java_parser.h"
#include "scan/lex.h"
#include "support/test_support.h"

// Without a recorded declaration start a missing comment is reported, but
// nothing is queued and the search runs over an empty text.
TEST(DeclarationChecks, NoStartRecordedReportsAndQueuesNothing) {
  checker_t t("class A { int a, b; int f(int x) throws E { } A() { } }");
  t.parser.scanner.reset_decl_start();
  t.parser.nesting_depth = 1;
  auto* params = new param_list_t;
  params->add(new param_t(new name_t("int"), new name_t("x")));
  auto* method = new method_t(new name_t("int"), new name_t("f"), params);
  auto* throws = new name_list_t;
  throws->add(new name_t("E"));
  method->set_throws(throws);
  auto* fields = new name_list_t;
  fields->add(new name_t("a"));
  fields->add(new name_t("b"));

  testing::internal::CaptureStdout();
  t.parser.check_type(new name_t("A"));
  t.parser.check_field(fields);
  t.parser.check_method(method);
  t.parser.check_constructor(new constructor_t(new name_t("A"), new param_list_t));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "A:\n\tno javadoc\n\n"
            "a, b:\n\tno javadoc\n\n"
            "f:\n\tno javadoc\n\n"
            "A:\n\tno javadoc\n\n");
  EXPECT_EQ(t.edits.size(), 0u);
}
