// The comment parser: one forward pass over the bytes of a comment, from
// just after "/**" to just before the stars and "*/" that close it, a line
// at a time. The start of every line is dropped: its run of white space
// and stars (so blank comment lines vanish), or, inside a <pre> block, only
// its leading blanks, one run of stars and one blank after them (so the
// block keeps its indentation and its empty lines). An "@" that is the
// first character a line delivers begins a block tag, whose name runs to
// the next white space and whose text runs to the next such "@"; every
// other "@" (inline tags, e-mail addresses) is text. The text before the
// first tag is the description. Each tag is filed as soon as it is read:
// return, param, throws and exception tags apart from the general tags,
// with the problems it shows, in the order of the tags. On the way every
// block (the description and each tag as written) is recorded with its
// place in the text, for the layout that edits comments where they stand.
// Tested by javadoc_parser_test.cc.
#include "javadoc/javadoc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "scan/char_class.h"

namespace {

using namespace std::string_view_literals;

// White space other than the line feed.
bool is_blank(char c) { return c != '\n' && is_space(c); }

// White space within a line of a Markdown comment, as Java reads it
// there: blank, tab and form feed.
bool is_md_blank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// The length of the run of `c` at text[at..to).
uint32_t run_length(const char* text, uint32_t at, uint32_t to, char c) {
  uint32_t p = at;
  while (p < to && text[p] == c)
    ++p;
  return p - at;
}

// Dropped at the start of a line outside <pre>.
bool is_space_or_star(char c) { return c == '*' || is_space(c); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when text[at..limit) begins with `word`, letters in any case.
bool starts_with_folded(const char* text, uint32_t at, uint32_t limit, std::string_view word) {
  if (limit - at < word.size())
    return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != word[i])
      return false;
  }
  return true;
}

// The index of the first line feed in text[from..to), or `to`.
uint32_t find_line_end(const char* text, uint32_t from, uint32_t to) {
  const void* feed = std::memchr(text + from, '\n', to - from);
  return feed != nullptr ? static_cast<uint32_t>(static_cast<const char*>(feed) - text) : to;
}

bool is_in(const char* const* names, std::string_view name) {
  for (const char* const* entry = names; *entry != nullptr; ++entry) {
    // The first byte first: most entries differ there.
    if (!name.empty() && (*entry)[0] == name[0] && name == *entry)
      return true;
  }
  return false;
}

bool is_standard_tag_name(std::string_view name, javadoc_tags_t tags) {
  return is_in(standard_tag_names, name) ||
         (tags == javadoc_tags_t::current && is_in(current_tag_names, name));
}

// The text of a repeated @param or @throws: the two parts on two lines, or
// the one part that is not empty. A later part that the next parse would
// not give back at the start of a line (a star is dropped there, an "@"
// begins a tag) stays on the line of the earlier part, after a blank.
std::string merge_texts(const std::string& earlier, const std::string& later) {
  if (earlier.empty())
    return later;
  if (later.empty())
    return earlier;
  std::string merged;
  merged.reserve(earlier.size() + 1 + later.size());
  merged.append(earlier);
  merged.push_back(later[0] == '*' || later[0] == '@' ? ' ' : '\n');
  merged.append(later);
  return merged;
}

// The no-break space U+00A0 in UTF-8 at text[i].
bool is_no_break_space(const std::string& text, size_t i) {
  return i + 1 < text.size() && text[i] == '\xc2' && text[i + 1] == '\xa0';
}

// A byte of a Java identifier: an ASCII letter or digit, "_", "$", or a
// byte of a UTF-8 letter (any byte from 0x80 up, the no-break space not).
bool is_name_byte(const std::string& text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= 0x80)
    return !is_no_break_space(text, i) && !(i > 0 && c == 0xa0 && text[i - 1] == '\xc2');
  return is_letter(text[i]) || is_digit(text[i]) || c == '_' || c == '$';
}

// The length of the identifier at text[at..], or 0 when none begins there
// (a digit cannot begin one).
// A Unicode escape of a name character ("\u00e9") counts as one, written
// as it stands.
size_t identifier_length(const std::string& text, size_t at) {
  size_t i = at;
  for (;;) {
    if (i >= text.size())
      break;
    uint32_t unit = 0;
    const size_t escape = unicode_escape_length(text, i, &unit);
    if (escape != 0 && is_escaped_name_unit(unit) &&
        !(i == at && unit < 0x80 && is_digit(static_cast<char>(unit)))) {
      i += escape;
      continue;
    }
    if (!is_name_byte(text, i) || (i == at && is_digit(text[i])))
      break;
    ++i;
  }
  return i - at;
}

// The length of the key at text[at..]: for @param an identifier or a type
// parameter "<T>", for @throws and @exception a qualified name; 0 when the
// text cannot begin one there.
size_t name_length(const std::string& text, size_t at, bool param) {
  if (param) {
    if (at < text.size() && text[at] == '<') {
      const size_t inner = identifier_length(text, at + 1);
      if (inner != 0 && at + 1 + inner < text.size() && text[at + 1 + inner] == '>')
        return inner + 2;
      return 0;
    }
    return identifier_length(text, at);
  }
  size_t i = at;
  for (;;) {
    const size_t part = identifier_length(text, i);
    if (part == 0)
      return i == at ? 0 : i - 1 - at;  // a trailing "." is not the name's
    i += part;
    if (i >= text.size() || text[i] != '.')
      return i - at;
    ++i;
  }
}

}  // namespace

std::string& trim_right(std::string& s) {
  size_t size = s.size();
  while (size > 0 && is_space(s[size - 1]))
    --size;
  s.resize(size);
  return s;
}

int32_t javadoc_t::parse(std::string_view source, std::vector<javadoc_problem_t>* problems,
                         javadoc_tags_t tags) {
  source_ = source;
  // Reading begins after "/**" and stops before the closing "*/" and the
  // stars right in front of it, which belong to the closer. A text too
  // short to have a body (or too long for 32-bit offsets, which no loaded
  // file is) is cut so that no index ever leaves it.
  pos_ = 3;
  size_t size = source.size();
  if (size < 5)
    end_ = pos_;
  else if (size - 2 > UINT32_MAX)
    end_ = UINT32_MAX;
  else
    end_ = static_cast<uint32_t>(size - 2);
  while (end_ > pos_ && source[end_ - 1] == '*')
    --end_;
  markdown_ = false;
  fence_char_ = 0;
  return parse_text(problems, tags);
}

int32_t javadoc_t::parse_markdown(std::string_view source,
                                  std::vector<javadoc_problem_t>* problems, javadoc_tags_t tags) {
  source_ = source;
  // Reading begins after the first "///" and runs to the end.
  pos_ = 3;
  if (source.size() < 3)
    end_ = pos_;
  else if (source.size() > UINT32_MAX)
    end_ = UINT32_MAX;
  else
    end_ = static_cast<uint32_t>(source.size());
  markdown_ = true;
  first_line_ = true;
  fence_char_ = 0;
  fence_length_ = 0;
  span_end_ = 0;
  // The white space after "///" that every line with content has.
  common_indent_ = UINT32_MAX;
  const char* text = source.data();
  for (uint32_t ls = 0; ls < end_;) {
    const uint32_t stop = find_line_end(text, ls, end_);
    uint32_t p = ls;
    while (p < stop && is_md_blank(text[p]))
      ++p;
    if (stop - p >= 3 && text[p] == '/' && text[p + 1] == '/' && text[p + 2] == '/')
      p += 3;
    const uint32_t after = p;
    while (p < stop && is_md_blank(text[p]))
      ++p;
    if (p < stop && p - after < common_indent_)
      common_indent_ = p - after;
    ls = stop + 1;
  }
  if (common_indent_ == UINT32_MAX)
    common_indent_ = 0;
  return parse_text(problems, tags);
}

int32_t javadoc_t::parse_text(std::vector<javadoc_problem_t>* problems, javadoc_tags_t tags) {
  problems_ = problems;
  first_problem_ = problems != nullptr ? problems->size() : 0;
  tags_ = tags;
  at_line_start_ = true;
  in_pre_ = false;
  code_depth_ = 0;
  code_in_key_ = false;
  error_count_ = 0;
  stopped_early_ = false;
  rest_reserved_ = false;

  blocks_.clear();
  if (keeps_blocks_) {
    // Room for a block per "@" at once, so that a comment of many tags is
    // not copied as its list grows.
    blocks_.reserve(1 + static_cast<size_t>(
                            std::count(source_.begin() + pos_, source_.begin() + end_, '@')));
  }
  javadoc_block_t& description = blocks_.emplace_back();
  description.at = pos_;
  content_end_ = 0;
  // A reader of the structure alone keeps no description. The description
  // takes room for a few lines at once (never more than the comment), so
  // that it does not grow a line at a time.
  if (keeps_tags_)
    description_.reserve(std::min<size_t>(end_ - pos_, 256));
  const bool more = read_text(keeps_tags_ ? &description_ : nullptr);
  blocks_[0].content_end = content_end_;
  blocks_[0].end = more ? pos_ - 1 : end_;
  if (more)
    read_tags();  // the "@" that ended the description is not stored
  std::vector<javadoc_problem_t> repeated;
  sort_named(&param_tags_, &repeated);
  sort_named(&throws_tags_, &repeated);
  if (!repeated.empty()) {
    // Among the others in the order of the text (after the stop, which
    // comes first).
    error_count_ += static_cast<int32_t>(repeated.size());
    if (problems_ != nullptr) {
      const auto by_place = [](const javadoc_problem_t& a, const javadoc_problem_t& b) {
        return a.at < b.at;
      };
      std::sort(repeated.begin(), repeated.end(), by_place);
      const auto from = static_cast<ptrdiff_t>(first_problem_ + (stopped_early_ ? 1 : 0));
      const auto middle = static_cast<ptrdiff_t>(problems_->size());
      problems_->insert(problems_->end(), repeated.begin(), repeated.end());
      std::inplace_merge(problems_->begin() + from, problems_->begin() + middle,
                         problems_->end(), by_place);
    }
  }
  trim_right(description_);
  // Many tags filed elsewhere may leave room behind: it goes, as the rest
  // of the check does not need it.
  if (other_tags_.capacity() > 2 * other_tags_.size() + 64)
    other_tags_.shrink_to_fit();
  return error_count_;
}

bool javadoc_t::skip_line_start() {
  const char* text = source_.data();
  if (markdown_) {
    // The line's blanks and "///" (the first line's are behind), then as
    // much of the common indentation as the line has.
    if (!first_line_) {
      while (pos_ < end_ && is_md_blank(text[pos_]))
        ++pos_;
      if (end_ - pos_ >= 3 && text[pos_] == '/' && text[pos_ + 1] == '/' && text[pos_ + 2] == '/')
        pos_ += 3;
    }
    first_line_ = false;
    for (uint32_t i = 0; i < common_indent_ && pos_ < end_ && is_md_blank(text[pos_]); ++i)
      ++pos_;
  } else if (!in_pre_) {
    while (pos_ < end_ && is_space_or_star(text[pos_]))
      ++pos_;
  } else {
    while (pos_ < end_ && is_blank(text[pos_]))
      ++pos_;
    const uint32_t stars = pos_;
    while (pos_ < end_ && text[pos_] == '*')
      ++pos_;
    if (pos_ != stars && pos_ < end_ && text[pos_] == ' ')
      ++pos_;  // a space; a tab there is the line's own
  }
  at_line_start_ = false;
  return pos_ < end_;
}

bool javadoc_t::markdown_line_start() {
  const char* text = source_.data();
  const uint32_t stop = find_line_end(text, pos_, end_);
  // Up to three blanks more: four make an indented code block.
  uint32_t p = pos_;
  while (p < stop && p - pos_ < 3 && text[p] == ' ')
    ++p;
  if (p == stop || is_md_blank(text[p])) {
    if (p == stop && fence_char_ == 0)
      span_end_ = 0;  // a blank line ends the paragraph and any code span in it
    return false;
  }
  if (fence_char_ != 0) {
    // A closing fence: the fence's character, at least as many, and
    // nothing after them but white space.
    const uint32_t run = run_length(text, p, stop, fence_char_);
    uint32_t q = p + run;
    while (q < stop && is_md_blank(text[q]))
      ++q;
    if (run >= fence_length_ && q == stop)
      fence_char_ = 0;
    return false;
  }
  if (pos_ < span_end_)
    return false;  // inside a code span that began on an earlier line
  if (text[p] == '`' || text[p] == '~') {
    const uint32_t run = run_length(text, p, stop, text[p]);
    // A fence of backticks has none in its info string.
    const bool info_ok =
        text[p] == '~' || std::memchr(text + p + run, '`', stop - p - run) == nullptr;
    if (run >= 3 && info_ok) {
      fence_char_ = text[p];
      fence_length_ = run;
      return false;
    }
  }
  if (text[p] != '@' || code_depth_ != 0)
    return false;
  pos_ = p;
  return true;
}

void javadoc_t::follow_code_spans(uint32_t from, uint32_t to) {
  const char* text = source_.data();
  uint32_t p = std::max(from, span_end_);
  while (p < to) {
    const void* tick = std::memchr(text + p, '`', to - p);
    if (tick == nullptr)
      return;
    uint32_t at = static_cast<uint32_t>(static_cast<const char*>(tick) - text);
    if (at > from && text[at - 1] == '\\') {
      p = at + 1;  // an escaped backtick opens nothing
      continue;
    }
    const uint32_t run = run_length(text, at, end_, '`');
    // The span closes at the next run of as many backticks, within the
    // paragraph; without one the backticks are text.
    uint32_t q = at + run;
    uint32_t close = 0;
    while (q < end_) {
      const char c = text[q];
      if (c == '`') {
        const uint32_t other = run_length(text, q, end_, '`');
        if (other == run) {
          close = q + other;
          break;
        }
        q += other;
        continue;
      }
      if (c == '\n') {
        // A line with nothing after its "///" but white space ends the
        // paragraph.
        uint32_t r = q + 1;
        while (r < end_ && is_md_blank(text[r]))
          ++r;
        if (end_ - r >= 3 && text[r] == '/' && text[r + 1] == '/' && text[r + 2] == '/')
          r += 3;
        while (r < end_ && is_md_blank(text[r]))
          ++r;
        if (r == end_ || text[r] == '\n')
          break;
      }
      ++q;
    }
    if (close == 0) {
      p = at + run;
      continue;
    }
    if (close > to) {
      span_end_ = close;  // the next lines begin inside it
      return;
    }
    p = close;
  }
}

void javadoc_t::follow_pre(uint32_t from, uint32_t to) {
  const char* text = source_.data();
  while (from < to) {
    const void* open = std::memchr(text + from, '<', to - from);
    if (open == nullptr)
      return;
    uint32_t at = static_cast<uint32_t>(static_cast<const char*>(open) - text) + 1;
    if (!in_pre_) {
      // "<pre" followed by ">" or white space; what follows may be the
      // line feed that ends the line.
      if (starts_with_folded(text, at, end_, "pre") && at + 3 < end_ &&
          (text[at + 3] == '>' || is_space(text[at + 3]))) {
        in_pre_ = true;
        at += 3;
      }
    } else if (starts_with_folded(text, at, to, "/pre>")) {
      in_pre_ = false;
      at += 5;
    }
    from = at;
  }
}

void javadoc_t::follow_code(uint32_t from, uint32_t to) {
  const char* text = source_.data();
  while (from < to) {
    if (code_depth_ == 0) {
      const void* open = std::memchr(text + from, '{', to - from);
      if (open == nullptr)
        return;
      uint32_t at = static_cast<uint32_t>(static_cast<const char*>(open) - text) + 1;
      for (std::string_view tag : {"@code"sv, "@literal"sv}) {
        // The tag's name ends at white space, at its "}" or at the end of
        // the comment's text.
        if (to - at >= tag.size() && std::memcmp(text + at, tag.data(), tag.size()) == 0 &&
            (at + tag.size() == end_ || is_space(text[at + tag.size()]) ||
             text[at + tag.size()] == '}')) {
          code_depth_ = 1;
          at += static_cast<uint32_t>(tag.size());
          break;
        }
      }
      from = at;
      continue;
    }
    const char c = text[from++];
    if (c == '{')
      ++code_depth_;
    else if (c == '}')
      --code_depth_;
  }
}

bool javadoc_t::read_text(std::string* out) {
  const char* text = source_.data();
  // The first text of a parse that outgrows a large room takes room for
  // the rest of the comment at once, so that a long text is not copied,
  // and held twice, each time it grows (the part of that room never
  // written is never touched). Only one: the rooms of many long tags
  // together would ask for many times the comment.
  constexpr size_t large_room = size_t{64} * 1024;
  while (pos_ < end_) {
    bool fence_line = false;
    if (at_line_start_) {
      if (!skip_line_start())
        return false;
      if (markdown_) {
        const char fence = fence_char_;
        if (markdown_line_start()) {
          ++pos_;
          return true;
        }
        // A line that opens, closes or lies in a fence is code.
        fence_line = fence != 0 || fence_char_ != 0;
      } else if (text[pos_] == '@' && code_depth_ == 0) {
        // Inside {@code} or {@literal} an "@" is text, wherever it is.
        ++pos_;
        return true;
      }
    }
    // The rest of the line with its line feed, or up to the end.
    const uint32_t start = pos_;
    const uint32_t stop = find_line_end(text, start, end_);
    if (!markdown_)
      follow_pre(start, stop);
    note_content(start, stop);
    if (!fence_line) {
      if (markdown_)
        follow_code_spans(start, stop);
      follow_code(start, stop);
    }
    if (out != nullptr && !rest_reserved_ && out->size() + (stop + 1 - start) > out->capacity() &&
        out->capacity() >= large_room) {
      out->reserve(out->size() + (end_ - start));
      rest_reserved_ = true;
    }
    if (stop == end_) {
      if (out != nullptr)
        out->append(text + start, stop - start);
      pos_ = end_;
      return false;
    }
    if (out != nullptr)
      out->append(text + start, stop + 1 - start);
    pos_ = stop + 1;
    at_line_start_ = true;
  }
  return false;
}

void javadoc_t::read_tags() {
  const char* text = source_.data();
  // Each tag is filed as soon as it is read, so that the named ones are
  // held once; its text's room is reused for the next.
  javadoc_tag_t tag;
  for (;;) {
    // A block tag ends a <pre> block left open before it.
    in_pre_ = false;
    const uint32_t start = pos_;
    const uint32_t at = start - 1;
    while (pos_ < end_ && !is_space(text[pos_]))
      ++pos_;  // an "@" too
    const std::string_view written(text + start, pos_ - start);
    // A name handed to the visitor is not kept: it views the text.
    const std::string_view name = visit_name_ != nullptr ? written : texts_.keep(written);
    if (pos_ == end_) {
      if (!name.empty() && visit_name_ != nullptr) {
        visit_name_(name, visit_context_);
      } else if (!name.empty()) {
        javadoc_block_t& block = blocks_.emplace_back();
        block.name = name;
        block.at = at;
        block.content_end = pos_;
        block.end = end_;
        tag.name_ = name;  // ran to "*/"
        tag.text_.clear();
        tag.at_ = at;
        settle_tag(&tag);
        if (!keeps_blocks_)
          blocks_.pop_back();
      }
      return;
    }
    if (name.empty()) {
      // "@" followed by white space: the rest of the comment is not read.
      // Its problem comes before those of the tags read before it.
      stopped_early_ = true;
      ++error_count_;
      if (problems_ != nullptr)
        problems_->insert(problems_->begin() + static_cast<ptrdiff_t>(first_problem_),
                          {javadoc_problem_kind_t::space_after_at, {}, {}, at});
      return;
    }
    // The white space that ended the name belongs to neither name nor text.
    at_line_start_ = text[pos_] == '\n';
    ++pos_;
    content_end_ = pos_ - 1;  // the end of the name
    if (visit_name_ != nullptr) {
      visit_name_(name, visit_context_);
      tag.text_.clear();
      if (!read_text(&tag.text_))
        return;
      continue;
    }
    blocks_.emplace_back().name = name;
    tag.name_ = name;
    tag.text_.clear();
    tag.at_ = at;
    const bool more = read_text(&tag.text_);
    trim_right(tag.text_);
    javadoc_block_t& block = blocks_.back();
    block.at = at;
    block.content_end = content_end_;
    block.end = more ? pos_ - 1 : end_;
    settle_tag(&tag);
    if (!keeps_blocks_)
      blocks_.pop_back();
    if (!more)
      return;
  }
}

void javadoc_t::settle_tag(javadoc_tag_t* read_tag) {
  if (!keeps_tags_) {
    // The block's key alone.
    const std::string_view name = read_tag->name_;
    if (keeps_blocks_ && (name == "param"sv || name == "throws"sv || name == "exception"sv))
      split_named_tag(read_tag, &blocks_.back(), nullptr);
    return;
  }
  javadoc_tag_t& tag = *read_tag;
  // Compared as views: the length first, then the bytes.
  const std::string_view name = tag.name_;
  if (name == "return"sv) {
    // A later @return adds its text to an earlier one's, as a repeated
    // @param does: the rewrite loses neither.
    if (!return_tag_.name_.empty()) {
      // The later text goes on a line of its own, where its leading
      // white space would not be read back.
      size_t lead = 0;
      while (lead < tag.text_.size() && is_space(tag.text_[lead]))
        ++lead;
      tag.text_.erase(0, lead);
      tag.text_ = merge_texts(return_tag_.text_, tag.text_);
    }
    return_tag_.name_ = tag.name_;
    return_tag_.text_.swap(tag.text_);
    return_tag_.at_ = tag.at_;
  } else if (name == "param"sv) {
    split_named_tag(&tag, &blocks_.back(), &param_tags_);
  } else if (name == "throws"sv || name == "exception"sv) {
    split_named_tag(&tag, &blocks_.back(), &throws_tags_);
  } else {
    if (!is_standard_tag_name(tag.name_, tags_))
      add_problem(javadoc_problem_kind_t::tag_not_standard, tag.at_, name);
    if (other_tags_.empty()) {
      // Room for a tag per "@" from its own on.
      other_tags_.reserve(static_cast<size_t>(std::count(source_.begin() + tag.at_,
                                                         source_.begin() + end_, '@')));
    }
    other_tags_.push_back(std::move(tag));
  }
}

void javadoc_t::note_content(uint32_t from, uint32_t to) {
  const char* text = source_.data();
  while (to > from && is_space(text[to - 1]))
    --to;
  if (to > from)
    content_end_ = to;
}

void javadoc_t::split_named_tag(javadoc_tag_t* tag, javadoc_block_t* block, named_tag_set* set) {
  if (set != nullptr && set->tags_.empty()) {
    // Room for a tag per "@" left, so that a comment of many tags is not
    // copied as its list grows.
    // Counted from the tag's own "@": the next one, which ended its text,
    // lies before pos_.
    set->tags_.reserve(static_cast<size_t>(std::count(source_.begin() + tag->at_,
                                                      source_.begin() + end_, '@')));
  }
  std::string& text = tag->text_;
  size_t size = text.size();
  size_t i = 0;
  while (i < size && is_space(text[i]))
    ++i;
  if (i == size) {
    if (set != nullptr)
      add_problem(javadoc_problem_kind_t::tag_empty, tag->at_, tag->name_);
    return;  // dropped
  }
  size_t key_start = i;
  const size_t name_end = name_length(text, i, tag->name_ == "param"sv);
  bool joined = false;
  if (name_end != 0) {
    i += name_end;
    joined = i < size && !is_space(text[i]) && !is_no_break_space(text, i);
  } else {
    while (i < size && !is_space(text[i]))
      ++i;
  }
  block->key = texts_.keep(std::string_view(text).substr(key_start, i - key_start));
  if (block->key.find("{@code") != std::string_view::npos ||
      block->key.find("{@literal") != std::string_view::npos)
    code_in_key_ = true;
  if (set == nullptr)
    return;  // the key alone
  javadoc_named_tag_t entry(tag->name_, block->key);
  entry.set_at(tag->at_);
  entry.set_joined(joined);
  for (;;) {
    if (i < size && is_space(text[i]))
      ++i;
    else if (is_no_break_space(text, i))
      i += 2;
    else
      break;
  }
  text.erase(0, i);  // the rest after the key and its white space
  entry.set_text(std::move(text));
  // Sorted and merged when everything is read (sort_named).
  set->tags_.push_back(std::move(entry));
}

void javadoc_t::sort_named(named_tag_set* set, std::vector<javadoc_problem_t>* repeated) {
  std::vector<javadoc_named_tag_t>& tags = set->tags_;
  const size_t n = tags.size();
  bool sorted = true;
  for (size_t i = 1; i < n && sorted; ++i)
    sorted = tags[i - 1] < tags[i];
  if (sorted)
    return;  // every key once, in order: most comments
  // In key order, and in the order of the text within a key: sorted as a
  // list of places, then moved along the cycles of that order, so that no
  // second list of tags is made.
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i)
    order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&tags](uint32_t a, uint32_t b) {
    return tags[a] < tags[b] || (!(tags[b] < tags[a]) && a < b);
  });
  for (size_t i = 0; i < n; ++i) {
    if (order[i] == i)
      continue;
    javadoc_named_tag_t held = std::move(tags[i]);
    size_t j = i;
    for (;;) {
      const size_t k = order[j];
      order[j] = static_cast<uint32_t>(j);
      if (k == i) {
        tags[j] = std::move(held);
        break;
      }
      tags[j] = std::move(tags[k]);
      j = k;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (kept == 0 || tags[kept - 1] < tags[i]) {
      if (kept != i)
        tags[kept] = std::move(tags[i]);
      ++kept;
      continue;
    }
    // A key given before: the entry takes the later tag's name and place;
    // the merged text begins with the earlier one's, when it has one.
    javadoc_named_tag_t& earlier = tags[kept - 1];
    javadoc_named_tag_t& later = tags[i];
    repeated->push_back({javadoc_problem_kind_t::tag_repeated, later.name(), later.key(), later.at()});
    if (!earlier.text().empty())
      later.set_joined(earlier.joined());
    later.set_text(merge_texts(earlier.text(), later.text()));
    earlier = std::move(later);
  }
  tags.erase(tags.begin() + static_cast<ptrdiff_t>(kept), tags.end());
}

void javadoc_t::add_problem(javadoc_problem_kind_t kind, uint32_t at, std::string_view tag,
                            std::string_view key) {
  ++error_count_;
  if (problems_ != nullptr)
    problems_->push_back({kind, tag, key, at});
}
