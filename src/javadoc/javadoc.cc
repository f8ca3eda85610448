// Placeholder: the comment model is built in its own change.
#include "javadoc/javadoc.h"

#include <ostream>

const char* const standard_tag_names[15] = {
    "author", "docRoot", "deprecated", "exception", "link", "param", "return",
    "see", "serial", "serialData", "serialField", "since", "throws", "version",
    nullptr};
const char* const comment_line_prefix = "* ";

javadoc_named_tag_t::~javadoc_named_tag_t() = default;
bool javadoc_named_tag_t::operator<(const javadoc_named_tag_t& other) const {
  return key_ < other.key_;
}
javadoc_t::javadoc_t() = default;
javadoc_t::javadoc_t(std::string description) : description_(std::move(description)) {}
int32_t javadoc_t::parse(const std::string&, std::ostream&) { return 0; }
void javadoc_t::generate(int, std::string* out, const param_write_map&,
                         const javadoc_tag_t&, const named_tag_set&, bool) const {
  out->clear();
}
void generate_simple_comment(int, const std::string&, std::string* out) { out->clear(); }
