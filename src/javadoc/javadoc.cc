// The comment model: the tag types, the ordering of named tags and the
// table of standard tag names. The parser is in javadoc_parser.cc, the
// writer in javadoc_writer.cc; javadoc_test.cc covers the ordering.
#include "javadoc/javadoc.h"

#include <algorithm>
#include <cstring>

// Order matters only for reading; the parser searches the whole table up to
// the end entry.
const char* const standard_tag_names[15] = {
    "author", "docRoot", "deprecated", "exception", "link", "param", "return",
    "see", "serial", "serialData", "serialField", "since", "throws", "version",
    nullptr};

const char* const current_tag_names[8] = {"apiNote", "hidden", "implNote", "implSpec",
                                          "provides", "spec", "uses", nullptr};

std::string_view kept_texts_t::keep(std::string_view text) {
  if (text.empty())
    return {};
  constexpr size_t largest_block = size_t{16} << 10;
  char* to;
  if (text.size() > largest_block / 4) {
    // A block of its own; the last block keeps its room for the next.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
    to = blocks_.back().get();
  } else {
    if (text.size() > left_) {
      // Never smaller than the text, which may exceed the early blocks.
      const size_t room = std::max(block_size_, text.size());
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(room));
      next_ = blocks_.back().get();
      left_ = room;
      if (block_size_ < largest_block)
        block_size_ *= 2;
    }
    to = next_;
    next_ += text.size();
    left_ -= text.size();
  }
  std::memcpy(to, text.data(), text.size());
  return {to, text.size()};
}

named_tag_set::named_tag_set(std::initializer_list<javadoc_named_tag_t> tags) {
  for (const javadoc_named_tag_t& tag : tags)
    insert(tag);
}

named_tag_set::const_iterator named_tag_set::find(const javadoc_named_tag_t& probe) const {
  auto at = std::lower_bound(tags_.begin(), tags_.end(), probe);
  return at != tags_.end() && !(probe < *at) ? at : tags_.end();
}

bool named_tag_set::insert(javadoc_named_tag_t tag) {
  // Most come in key order: at the end, without a search.
  if (tags_.empty() || tags_.back() < tag) {
    tags_.push_back(std::move(tag));
    return true;
  }
  auto at = std::lower_bound(tags_.begin(), tags_.end(), tag);
  if (at != tags_.end() && !(tag < *at))
    return false;
  tags_.insert(at, std::move(tag));
  return true;
}

javadoc_group_t group_of_tag(std::string_view name) {
  if (name == "param")
    return javadoc_group_t::param;
  if (name == "return")
    return javadoc_group_t::return_value;
  if (name == "throws" || name == "exception")
    return javadoc_group_t::throws;
  return javadoc_group_t::other;
}

// memcmp compares as unsigned bytes, so a key holding bytes from 0x80 up
// sorts after every ASCII key; on a common prefix the shorter key is first.
bool javadoc_named_tag_t::operator<(const javadoc_named_tag_t& other) const {
  size_t common = key_.size() < other.key_.size() ? key_.size() : other.key_.size();
  int order = common == 0 ? 0 : std::memcmp(key_.data(), other.key_.data(), common);
  if (order != 0)
    return order < 0;
  return key_.size() < other.key_.size();
}

javadoc_t::javadoc_t() = default;

javadoc_t::javadoc_t(std::string description) : description_(std::move(description)) {}

void javadoc_t::release_model() {
  std::string().swap(description_);
  std::vector<javadoc_tag_t>().swap(other_tags_);
  param_tags_ = named_tag_set();
  throws_tags_ = named_tag_set();
  return_tag_ = javadoc_tag_t();
}
