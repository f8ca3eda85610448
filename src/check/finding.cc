// The kinds of finding with their identifiers and the texts of the classic
// report. A text holds "{tag}", "{detail}" and "{count}" where the
// finding's fields go; the search count has a singular and a plural text.
// The misspellings belong to the report. Tested by check/finding_test.cc.

#include "check/finding.h"

#include <string>

namespace {

struct kind_info_t {
  finding_kind_t kind;
  std::string_view id;
  std::string_view text;         // one occurrence, or every other kind
  std::string_view plural_text;  // fixme_count with two or more
};

constexpr kind_info_t kind_table[finding_kind_count] = {
    {finding_kind_t::missing_javadoc, "missing-javadoc", "\tno javadoc", {}},
    {finding_kind_t::param_not_documented, "param-not-documented",
     "\t{detail}: parameter not defined in javadoc", {}},
    {finding_kind_t::param_not_in_code, "param-not-in-code",
     "\t{detail}: parameter defined in javadoc but not exists in Java", {}},
    {finding_kind_t::throws_not_documented, "throws-not-documented",
     "\t{detail}: throws not defined in javadoc", {}},
    {finding_kind_t::throws_not_in_code, "throws-not-in-code",
     "\t{detail}: throws defined in javadoc but not exists in Java", {}},
    {finding_kind_t::return_for_void, "return-for-void",
     "\tjavadoc defined return value for void-method", {}},
    {finding_kind_t::return_not_documented, "return-not-documented",
     "\tjavadoc not define return value", {}},
    {finding_kind_t::tag_not_standard, "tag-not-standard", "{tag}: is not a standard JavaDoc tag",
     {}},
    {finding_kind_t::tag_repeated, "tag-repeated", "repeatly defined tag: {tag} {detail}", {}},
    {finding_kind_t::tag_empty, "tag-empty", "empty tag: {tag}", {}},
    {finding_kind_t::at_followed_by_space, "at-followed-by-space",
     "Space after @ in javadoc. Javadoc parsing stoped", {}},
    {finding_kind_t::fixme_count, "fixme-count",
     "\tthere is {count} occurence of {detail} in javadoc",
     "\tthere are {count} occurences of {detail} in javadoc"},
    {finding_kind_t::comment_misplaced, "comment-misplaced",
     "\tjavadoc comment after annotations or modifiers", {}},
};

constexpr bool table_follows_kinds() {
  for (int i = 0; i < finding_kind_count; ++i) {
    if (static_cast<int>(kind_table[i].kind) != i)
      return false;
  }
  return true;
}
static_assert(table_follows_kinds(), "kind_table is indexed by finding_kind_t");

const kind_info_t& info(finding_kind_t kind) { return kind_table[static_cast<int>(kind)]; }

}  // namespace

std::string_view finding_id(finding_kind_t kind) { return info(kind).id; }

void append_classic_message(const finding_t& finding, std::string* out) {
  const kind_info_t& k = info(finding.kind);
  std::string_view text = k.plural_text.empty() || finding.count == 1 ? k.text : k.plural_text;
  for (;;) {
    size_t open = text.find('{');
    if (open == std::string_view::npos)
      break;
    size_t close = text.find('}', open);
    out->append(text.substr(0, open));
    std::string_view field = text.substr(open + 1, close - open - 1);
    if (field == "tag")
      out->append(finding.tag);
    else if (field == "detail")
      out->append(finding.detail);
    else
      out->append(std::to_string(finding.count));
    text.remove_prefix(close + 1);
  }
  out->append(text);
}

std::string classic_message(const finding_t& finding) {
  std::string out;
  append_classic_message(finding, &out);
  return out;
}
