// The comment parser: one forward pass over the bytes of a comment, from
// just after "/**" to just before "*/". At the start of every line the run
// of white space and stars is dropped (so blank comment lines vanish); the
// text up to the first "@" is the description, and every "@" begins a tag
// whose name runs to the next white space and whose text runs to the next
// "@". When everything is read, sort_tags moves return, param, throws and
// exception tags out of the general tags and reports the problems it sees,
// in the order of the tags. Tested by javadoc_parser_test.cc.
#include "javadoc/javadoc.h"

#include <cstring>
#include <ostream>

namespace {

enum : uint8_t {
  byte_space = 1,  // blank, tab, line feed, vertical tab, form feed, CR
  byte_star = 2,   // "*"
};

struct byte_table_t {
  uint8_t cls[256];
};

constexpr byte_table_t make_byte_table() {
  byte_table_t t{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    t.cls[c] = byte_space;
  t.cls[static_cast<unsigned char>('*')] = byte_star;
  return t;
}

constexpr byte_table_t byte_table = make_byte_table();

bool is_space(char c) {
  return (byte_table.cls[static_cast<unsigned char>(c)] & byte_space) != 0;
}

// Dropped while at the start of a line.
bool is_space_or_star(char c) {
  return byte_table.cls[static_cast<unsigned char>(c)] != 0;
}

bool is_standard_tag_name(const std::string& name) {
  for (const char* const* entry = standard_tag_names; *entry != nullptr; ++entry) {
    if (name == *entry)
      return true;
  }
  return false;
}

}  // namespace

std::string& trim_right(std::string& s) {
  size_t size = s.size();
  while (size > 0 && is_space(s[size - 1]))
    --size;
  s.resize(size);
  return s;
}

int32_t javadoc_t::parse(const std::string& source, std::ostream& messages) {
  source_ = &source;
  messages_ = &messages;
  pos_ = 2;
  // Reading stops before the closing "*/". A text too short to have a body
  // (or too long for 32-bit offsets, which no loaded file is) is cut so
  // that no index ever leaves it.
  size_t size = source.size();
  if (size < 2)
    end_ = 0;
  else if (size - 2 > UINT32_MAX)
    end_ = UINT32_MAX;
  else
    end_ = static_cast<uint32_t>(size - 2);
  at_line_start_ = true;
  error_count_ = 0;
  stopped_early_ = false;

  if (read_text(&description_))
    read_tags();  // the "@" that ended the description is not stored
  trim_right(description_);
  sort_tags();
  return error_count_;
}

bool javadoc_t::next_char(char* c) {
  const char* text = source_->data();
  while (pos_ < end_) {
    ++pos_;
    if (pos_ >= end_)
      break;
    char ch = text[pos_];
    if (at_line_start_) {
      if (is_space_or_star(ch))
        continue;  // line-start white space or star
      at_line_start_ = false;
    } else if (ch == '\n') {
      at_line_start_ = true;
    }
    *c = ch;
    return true;
  }
  return false;
}

// Appends what next_char would deliver up to the next "@" to *out, a run of
// bytes at a time. Returns true when it stopped at an "@" (consumed, not
// stored), false when nothing is left.
bool javadoc_t::read_text(std::string* out) {
  const char* text = source_->data();
  while (pos_ < end_) {
    ++pos_;
    if (pos_ >= end_)
      break;
    if (at_line_start_) {
      if (is_space_or_star(text[pos_]))
        continue;  // line-start white space or star
      at_line_start_ = false;
    }
    uint32_t start = pos_;
    for (;;) {
      char ch = text[pos_];
      if (ch == '@') {
        out->append(text + start, pos_ - start);
        return true;
      }
      if (ch == '\n') {
        out->append(text + start, pos_ + 1 - start);  // with its line feed
        at_line_start_ = true;
        break;
      }
      if (pos_ + 1 >= end_) {
        out->append(text + start, pos_ + 1 - start);
        pos_ = end_;
        return false;
      }
      ++pos_;
    }
  }
  return false;
}

void javadoc_t::read_tags() {
  std::string name;
  char c;
  while (next_char(&c)) {
    if (!is_space(c)) {
      name.push_back(c);  // an "@" too
      continue;
    }
    if (name.empty()) {
      // "@" followed by white space: the rest of the comment is not read.
      ++error_count_;
      stopped_early_ = true;
      write_message("Space after @ in javadoc. Javadoc parsing stoped");
      return;
    }
    // The white space that ended the name belongs to neither name nor text.
    read_tag_text(std::move(name));
    name.clear();
  }
  if (!name.empty())
    other_tags_.emplace_back(std::move(name));  // a name that ran to "*/"
}

void javadoc_t::read_tag_text(std::string&& name) {
  javadoc_tag_t& tag = other_tags_.emplace_back(std::move(name));
  read_text(&tag.text_);
  trim_right(tag.text_);
}

void javadoc_t::sort_tags() {
  size_t kept = 0;
  for (size_t i = 0; i < other_tags_.size(); ++i) {
    javadoc_tag_t& tag = other_tags_[i];
    const std::string& name = tag.name_;
    if (name == "return") {
      return_tag_ = std::move(tag);  // a later @return replaces an earlier one
    } else if (name == "param") {
      split_named_tag(&tag, &param_tags_);
    } else if (name == "throws" || name == "exception") {
      split_named_tag(&tag, &throws_tags_);
    } else {
      if (!is_standard_tag_name(name)) {
        ++error_count_;
        write_message(name, ": is not a standard JavaDoc tag");
      }
      if (kept != i)
        other_tags_[kept] = std::move(tag);
      ++kept;
    }
  }
  other_tags_.erase(other_tags_.begin() + static_cast<ptrdiff_t>(kept), other_tags_.end());
}

void javadoc_t::split_named_tag(javadoc_tag_t* tag, named_tag_set* set) {
  std::string& text = tag->text_;
  size_t size = text.size();
  size_t i = 0;
  while (i < size && is_space(text[i]))
    ++i;
  if (i == size) {
    ++error_count_;
    write_message("empty tag: ", tag->name_);
    return;  // dropped
  }
  size_t key_start = i;
  while (i < size && !is_space(text[i]))
    ++i;
  javadoc_named_tag_t entry(std::move(tag->name_), text.substr(key_start, i - key_start));
  while (i < size && is_space(text[i]))
    ++i;
  text.erase(0, i);  // the rest after the key and its white space

  auto at = set->lower_bound(entry);
  if (at != set->end() && !(entry < *at)) {
    ++error_count_;
    write_message("repeatly defined tag: ", entry.name(), " ", entry.key());
    // Old text, line feed, new text; the entry takes the later tag's name.
    std::string merged;
    merged.reserve(at->text().size() + 1 + text.size());
    merged.append(at->text());
    merged.push_back('\n');
    merged.append(text);
    entry.set_text(std::move(merged));
    at = set->erase(at);
  } else {
    entry.set_text(std::move(text));
  }
  set->emplace_hint(at, std::move(entry));
}

void javadoc_t::write_message(std::string_view a, std::string_view b,
                              std::string_view c, std::string_view d) {
  std::ostream& out = *messages_;
  for (std::string_view part : {a, b, c, d}) {
    if (!part.empty())
      out.write(part.data(), static_cast<std::streamsize>(part.size()));
  }
  out.put('\n');
  out.flush();
}
