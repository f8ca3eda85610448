#include "check/finding_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/declaration_check.h"

namespace {

TEST(FindingKey, PathHoldsTheParameterTypesAsWrittenWithoutGenericsAndAnnotations) {
  const enclosing_type_t outer[] = {{declaration_kind_t::class_type, "Outer", 0, {}},
                                    {declaration_kind_t::class_type, "Inner", 0, {}}};
  const struct {
    declaration_kind_t kind;
    std::vector<parameter_t> params;
    const char* path;
  } cases[] = {
      {declaration_kind_t::method, {{"int", "a"}, {"String[]", "b"}}, "Outer.Inner#f(int,String[])"},
      {declaration_kind_t::method,
       {{"", "<T>"}, {"java.util.Map<String, List<T>>", "m"}, {"@A(x = \"(\\\"\", y = ')') int", "i"}},
       "Outer.Inner#f(java.util.Map,int)"},
      {declaration_kind_t::constructor, {{"String @NonNull ...", "s"}}, "Outer.Inner#f(String...)"},
      {declaration_kind_t::method, {}, "Outer.Inner#f()"},
      {declaration_kind_t::field, {}, "Outer.Inner#f"},
      {declaration_kind_t::class_type, {{"", "<T>"}}, "Outer.Inner.f"},
  };
  for (const auto& c : cases) {
    declaration_t d;
    d.kind = c.kind;
    d.name = "f";
    d.params = c.params;
    d.enclosing_types = outer;
    std::string path;
    append_declaration_path(d, &path);
    EXPECT_EQ(path, c.path) << c.path;
  }
}

TEST(FindingKey, KeyIsOneEscapedLineThatReadsBackAsAKey) {
  finding_t f;
  f.kind = finding_kind_t::tag_repeated;
  f.tag = "param";
  f.detail = "a\tb";
  f.path = "A#m(int)";
  const std::string key = finding_key("dir\\x\n.java", f);
  EXPECT_EQ(key, "dir\\\\x\\n.java\tA#m(int)\ttag-repeated\tparam a\\tb");
  EXPECT_TRUE(is_finding_key(key));
  const char* const bad[] = {
      "A.java\tA\tmissing-javadoc",           // three fields
      "A.java\tA\tmissing-javadoc\t\tx",      // five
      "\tA\tmissing-javadoc\t",               // no file
      "A.java\t\tmissing-javadoc\t",          // no path
      "A.java\tA\tMissing-Javadoc\t",         // no kind
      "A.java\tA\\q\tmissing-javadoc\t",      // unknown escape
      "A.java\tA\tmissing-javadoc\t\\",       // a backslash at the end
      "A.java\tA\tmissing-javadoc\tx\ry",     // a bare carriage return
  };
  for (const char* line : bad)
    EXPECT_FALSE(is_finding_key(line)) << line;
}

}  // namespace
