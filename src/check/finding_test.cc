#include "check/finding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

finding_t make(finding_kind_t kind, std::string_view tag, std::string_view detail,
               uint32_t count = 0) {
  finding_t f;
  f.kind = kind;
  f.tag = tag;
  f.detail = detail;
  f.count = count;
  return f;
}

TEST(Finding, EveryKindHasItsIdentifierAndItsClassicLine) {
  using k = finding_kind_t;
  const struct {
    finding_t finding;
    const char* id;
    const char* line;
  } cases[] = {
      {make(k::missing_javadoc, "", ""), "missing-javadoc", "\tno javadoc"},
      {make(k::param_not_documented, "", "count"), "param-not-documented",
       "\tcount: parameter not defined in javadoc"},
      {make(k::param_not_in_code, "", "x"), "param-not-in-code",
       "\tx: parameter defined in javadoc but not exists in Java"},
      {make(k::throws_not_documented, "", "IOException"), "throws-not-documented",
       "\tIOException: throws not defined in javadoc"},
      {make(k::throws_not_in_code, "", "E"), "throws-not-in-code",
       "\tE: throws defined in javadoc but not exists in Java"},
      {make(k::return_for_void, "", ""), "return-for-void",
       "\tjavadoc defined return value for void-method"},
      {make(k::return_not_documented, "", ""), "return-not-documented",
       "\tjavadoc not define return value"},
      {make(k::tag_not_standard, "Return", "Return"), "tag-not-standard",
       "Return: is not a standard JavaDoc tag"},
      {make(k::tag_repeated, "exception", "E"), "tag-repeated", "repeatly defined tag: exception E"},
      {make(k::tag_empty, "param", "param"), "tag-empty", "empty tag: param"},
      {make(k::at_followed_by_space, "", ""), "at-followed-by-space",
       "Space after @ in javadoc. Javadoc parsing stoped"},
      {make(k::fixme_count, "", "FIX ME", 1), "fixme-count",
       "\tthere is 1 occurence of FIX ME in javadoc"},
      {make(k::fixme_count, "", "{tag}", 12), "fixme-count",
       "\tthere are 12 occurences of {tag} in javadoc"},
      {make(k::comment_misplaced, "", "", 0), "comment-misplaced",
       "\tjavadoc comment after annotations or modifiers"},
  };
  std::set<int> kinds;
  for (const auto& c : cases) {
    EXPECT_EQ(finding_id(c.finding.kind), c.id);
    EXPECT_EQ(classic_message(c.finding), c.line) << c.id;
    std::string appended = "x";
    append_classic_message(c.finding, &appended);
    EXPECT_EQ(appended, std::string("x") + c.line) << c.id;
    kinds.insert(static_cast<int>(c.finding.kind));
  }
  EXPECT_EQ(kinds.size(), static_cast<size_t>(finding_kind_count));
}

TEST(Finding, IdentifiersAreDistinct) {
  std::set<std::string_view> ids;
  for (int i = 0; i < finding_kind_count; ++i)
    ids.insert(finding_id(static_cast<finding_kind_t>(i)));
  EXPECT_EQ(ids.size(), static_cast<size_t>(finding_kind_count));
}

}  // namespace
