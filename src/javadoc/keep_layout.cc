// The keep layout. A comment is edited where it stands: the check decides
// which blocks go and which tag lines are added, and this file turns that
// into the few byte edits that do it. Lines are found in the loaded text
// itself (carriage returns included), so that a new line can copy the
// prefix (blanks, star run, blanks) and the line end of the line it
// follows. The parsed blocks carry offsets into the comment without
// carriage returns; offsets_t maps them back into the file.
//
// Every addition is given a slot: a place where lines go in (at a line
// start, in front of a tag on the opening line, or in front of a closer
// that shares its line with text). Additions are placed one after the
// other in the usual order, so an addition that follows an earlier one
// joins its slot after it. Drops and slots are then sorted and joined,
// touching ones into one edit. Tested by javadoc/keep_layout_test.cc and
// end to end by tests/e2e/cases/layout_keep.case.

#include "javadoc/keep_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t no_seq = UINT32_MAX;

// White space within a line.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool is_white(char c) { return is_blank(c) || c == '\r' || c == '\n'; }

bool all_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_blank);
}

uint32_t line_start(std::string_view f, uint32_t p) {
  while (p > 0 && f[p - 1] != '\n')
    --p;
  return p;
}

// The first line feed at or after p, or the size of f.
uint32_t feed_at_or_after(std::string_view f, uint32_t p) {
  const size_t at = p < f.size() ? f.find('\n', p) : std::string_view::npos;
  return at == std::string_view::npos ? static_cast<uint32_t>(f.size()) : static_cast<uint32_t>(at);
}

// Where the first "*/" at or after `from` begins, or npos. Searched by its
// slash: the star of every inner line of a comment would stop a search
// for the star.
size_t closer_at_or_after(std::string_view f, size_t from) {
  for (size_t slash = from + 1; slash < f.size(); ++slash) {
    const void* hit = std::memchr(f.data() + slash, '/', f.size() - slash);
    if (hit == nullptr)
      break;
    slash = static_cast<size_t>(static_cast<const char*>(hit) - f.data());
    if (f[slash - 1] == '*')
      return slash - 1;
  }
  return std::string_view::npos;
}

// The line end made by the line feed at `feed` (with the carriage return
// in front of it, if any); empty when there is no line feed there.
std::string_view line_end_at(std::string_view f, uint32_t feed) {
  if (feed >= f.size())
    return {};
  if (feed > 0 && f[feed - 1] == '\r')
    return f.substr(feed - 1, 2);
  return f.substr(feed, 1);
}

// One past a line's prefix (blanks, a run of stars, blanks), reading the
// line from `ls` but never at or beyond `limit`.
uint32_t prefix_end(std::string_view f, uint32_t ls, uint32_t limit) {
  uint32_t p = ls;
  while (p < limit && is_blank(f[p]))
    ++p;
  while (p < limit && f[p] == '*')
    ++p;
  while (p < limit && is_blank(f[p]))
    ++p;
  return p;
}

// One past the blanks from `ls`.
uint32_t blanks_end(std::string_view f, uint32_t ls, uint32_t limit) {
  uint32_t p = ls;
  while (p < limit && is_blank(f[p]))
    ++p;
  return p;
}

// Appends one line's text. Right after a star (a prefix such as "*" or
// "/**") a "/" would close the comment: a blank goes between, which the
// comment's reader drops again.
void append_line_text(std::string_view text, std::string* out) {
  if (!text.empty() && text.front() == '/' && !out->empty() && out->back() == '*')
    out->push_back(' ');
  out->append(text);
}

// Appends `text`, its line feeds written as `le` followed by `prefix`.
void append_text(std::string_view text, std::string_view le, std::string_view prefix,
                 std::string* out) {
  size_t start = 0;
  for (;;) {
    const size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      append_line_text(text.substr(start), out);
      return;
    }
    append_line_text(text.substr(start, feed - start), out);
    out->append(le);
    out->append(prefix);
    start = feed + 1;
  }
}

// Appends one line: the prefix (without its trailing blanks when the text
// is empty), the text and the line end.
void append_line(std::string_view prefix, std::string_view text, std::string_view le,
                 std::string* out) {
  if (text.empty()) {
    while (!prefix.empty() && is_blank(prefix.back()))
      prefix.remove_suffix(1);
  }
  out->append(prefix);
  append_text(text, le, prefix, out);
  out->append(le);
}

// The file offsets of a comment's bytes, by their index in the comment
// without carriage returns.
class offsets_t {
 public:
  explicit offsets_t(const comment_site_t& site) : begin_(site.begin) {
    const std::string_view raw = site.file.substr(site.begin, site.end + 1 - site.begin);
    if (raw.size() == site.clean.size())
      return;
    map_.reserve(site.clean.size() + 1);
    for (uint32_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '\r')
        map_.push_back(site.begin + i);
    }
    map_.push_back(site.end + 1);
  }
  uint32_t operator()(uint32_t index) const {
    if (map_.empty())
      return begin_ + index;
    return index < map_.size() ? map_[index] : map_.back();
  }

 private:
  uint32_t begin_;
  std::vector<uint32_t> map_;  // empty when the comment holds no carriage return
};

enum class slot_kind_t : uint8_t {
  line,     // lines inserted at a line start
  opening,  // in front of a tag on the opening line: line, line end, prefix
  closer,   // in front of a closer that shares its line with text
  after,    // "///" lines: at the end of a line, each line end, prefix, line
  first,    // "///" lines: after the "///" of a first line whose text all goes
};

struct slot_t {
  slot_kind_t kind;
  uint32_t at;         // where the lines go in
  std::string prefix;  // of every line
  std::string_view le;
  std::string text;    // the lines so far
};

// A block or an added tag, as the placement of later additions sees it.
struct member_t {
  javadoc_group_t group;
  int32_t key;
  uint32_t pos;   // file offset: of the tag's "@", or of the slot
  uint32_t seq;   // order within a slot; no_seq for a block of the comment
  int32_t block;  // its index among the blocks, or -1 when added
  size_t slot;    // when added
};

bool output_before(const member_t& a, const member_t& b) {
  return a.pos != b.pos ? a.pos < b.pos : a.seq < b.seq;
}

class comment_writer_t {
 public:
  comment_writer_t(const comment_site_t& site, const std::vector<javadoc_block_t>& blocks,
                   std::span<const block_plan_t> plans, const comment_style_source_t& style)
      : f_(site.file), site_(site), blocks_(blocks), plans_(plans), style_(style), raw_(site),
        md_(site.markdown) {
    if (md_) {
      init_markdown();
      return;
    }
    cs_ = site.end - 1;  // the star of "*/"
    while (cs_ > site.begin + 3 && f_[cs_ - 1] == '*')
      --cs_;
    open_feed_ = feed_at_or_after(f_, site.begin);
    one_line_ = open_feed_ > site.end;
    const uint32_t ls = line_start(f_, site.begin);
    const std::string_view before = f_.substr(ls, site.begin - ls);
    indent_ = all_blank(before) ? before : f_.substr(ls, blanks_end(f_, ls, site.begin) - ls);
    if (!one_line_) {
      default_le_ = line_end_at(f_, open_feed_);
    } else {
      default_le_ = line_end_at(f_, feed_at_or_after(f_, site.end));
      if (default_le_.empty() && ls > 0)
        default_le_ = line_end_at(f_, ls - 1);
      if (default_le_.empty())
        default_le_ = "\n";
    }
  }

  // Markdown: whether dropping the planned blocks changes the white space
  // that the lines left with content have in common, which would change
  // what every other line reads as (a line indented four more is code).
  bool drops_change_indentation() const {
    uint32_t common = UINT32_MAX;
    size_t block = 0;  // the block of the line at ls
    for (uint32_t ls = line_start(f_, site_.begin); ls <= site_.end;
         ls = feed_at_or_after(f_, ls) + 1) {
      while (block + 1 < blocks_.size() && line_start(f_, raw(blocks_[block + 1].at)) <= ls)
        ++block;
      if (block > 0 && plans_[block].drop)
        continue;
      common = std::min(common, indentation_of(ls));
    }
    return common != UINT32_MAX && common != common_;
  }

  // Markdown: the white space after the "///" of the line at `ls` (the
  // first line's start when it is that line), or UINT32_MAX when the line
  // has no content.
  uint32_t indentation_of(uint32_t ls) const {
    const uint32_t feed = std::min(feed_at_or_after(f_, ls), site_.end + 1);
    uint32_t p = slashes(ls) + 3;
    const uint32_t after = p;
    while (p < feed && (f_[p] == ' ' || f_[p] == '\t' || f_[p] == '\f'))
      ++p;
    if (p < feed && !(p + 1 == feed && f_[p] == '\r'))
      return p - after;
    return UINT32_MAX;
  }

  void write(const new_tags_t& added, std::vector<byte_edit_t>* out) {
    if (one_line_ && added.size() != 0) {
      grow(added, out);
      return;
    }
    std::vector<byte_edit_t> parts;
    for (size_t i = 1; i < blocks_.size(); ++i) {
      if (!plans_[i].drop)
        continue;
      byte_edit_t e = md_ ? drop_markdown(i) : drop(i);
      // A drop that writes nothing and starts within the one before, which
      // writes nothing either, joins it now: join() would make the same
      // edit of them, and a run of many dropped tags takes no part each.
      if (!parts.empty() && e.text.empty() && e.to > e.from) {
        byte_edit_t& last = parts.back();
        if (last.text.empty() && last.to > last.from && e.from >= last.from &&
            e.from <= last.to) {
          last.to = std::max(last.to, e.to);
          continue;
        }
      }
      parts.push_back(std::move(e));
    }
    place(added);
    for (const slot_t& slot : slots_)
      parts.push_back(render(slot));
    join(&parts, out);
  }

 private:
  uint32_t raw(uint32_t index) const { return raw_(index); }
  bool has_description() const { return blocks_[0].content_end > 0; }
  // The file offset of the last byte of block i that is not white space.
  uint32_t last_content(size_t i) const { return raw(blocks_[i].content_end - 1); }

  // The prefix of the comment's inner lines: that of its first inner line
  // with text, else the blanks of a closer on its own line and "* ".
  std::string inner_prefix() const {
    if (one_line_)
      return std::string(indent_) + style_().prefix;
    for (uint32_t ls = open_feed_ + 1; ls <= site_.end; ls = feed_at_or_after(f_, ls) + 1) {
      const uint32_t feed = feed_at_or_after(f_, ls);
      const bool holds_closer = cs_ >= ls && cs_ < feed;
      const uint32_t limit = holds_closer ? cs_ : feed;
      const uint32_t p = prefix_end(f_, ls, limit);
      bool text = false;
      for (uint32_t q = p; q < limit && !text; ++q)
        text = !is_white(f_[q]);
      if (text)
        return std::string(f_.substr(ls, p - ls));
      if (holds_closer) {
        std::string prefix(f_.substr(ls, blanks_end(f_, ls, cs_) - ls));
        prefix.append("* ");
        return prefix;
      }
    }
    return std::string(indent_) + style_().prefix;
  }

  // The prefix of the line that holds the file offset x.
  std::string prefix_of_line(uint32_t x) const {
    const uint32_t ls = line_start(f_, x);
    if (ls <= site_.begin)
      return inner_prefix();
    return std::string(f_.substr(ls, prefix_end(f_, ls, x) - ls));
  }

  // The closer that ends lines written with `prefix`.
  std::string closer_for(std::string_view prefix) const {
    const size_t star = prefix.find('*');
    std::string closer(star == std::string_view::npos ? indent_ : prefix.substr(0, star));
    closer.append("*/");
    return closer;
  }

  byte_edit_t drop(size_t i) const {
    const javadoc_block_t& b = blocks_[i];
    const uint32_t at = raw(b.at);
    const uint32_t last = last_content(i);
    const bool on_opening = at < open_feed_;
    const bool shares_closer = feed_at_or_after(f_, last) > cs_;
    byte_edit_t e;
    if (on_opening)
      e.from = site_.begin + 3;
    else if (shares_closer)  // the closer keeps the line's indentation
      e.from = blanks_end(f_, line_start(f_, at), at);
    else
      e.from = line_start(f_, at);
    if (shares_closer) {
      e.to = cs_;
      if (!is_blank(f_[e.from - 1]))
        e.text = " ";
      // What is left must still be a doc comment: "/**" and "*/" more than
      // five bytes apart, as the scanner counts them.
      if (e.from == site_.begin + 3) {
        while (3 + e.text.size() + (site_.end - cs_) <= 5)
          e.text.push_back(' ');
      }
    } else if (on_opening) {
      // The opening line keeps its line end.
      const uint32_t feed = feed_at_or_after(f_, last);
      e.to = feed > 0 && f_[feed - 1] == '\r' ? feed - 1 : feed;
    } else if (i + 1 < blocks_.size()) {
      e.to = line_start(f_, raw(blocks_[i + 1].at));
    } else {
      e.to = line_start(f_, cs_);
    }
    return e;
  }

  // Markdown: the line at `ls` (the first line's start when it is that
  // line) has content after its "///".
  bool has_content(uint32_t ls) const {
    const uint32_t feed = std::min(feed_at_or_after(f_, ls), site_.end + 1);
    for (uint32_t p = slashes(ls) + 3; p < feed; ++p) {
      if (!is_white(f_[p]))
        return true;
    }
    return false;
  }

  // Markdown: the offset of the "///" of the line at `ls`.
  uint32_t slashes(uint32_t ls) const {
    return ls <= site_.begin ? site_.begin : blanks_end(f_, ls, site_.end);
  }

  // Markdown: where the line holding x ends, before its line end.
  uint32_t line_end_before(uint32_t x) const {
    const uint32_t feed = feed_at_or_after(f_, x);
    return feed > x && f_[feed - 1] == '\r' ? feed - 1 : feed;
  }

  std::string_view le_of_line(uint32_t x) const {
    const std::string_view le = line_end_at(f_, feed_at_or_after(f_, x));
    return le.empty() ? default_le_ : le;
  }

  // Markdown: the prefix of the line at `ls` for a line written after it:
  // its blanks, its "///" and the common indentation (a blank when no line
  // has content).
  std::string markdown_prefix(uint32_t ls) const {
    const uint32_t at = slashes(ls);
    std::string prefix(ls <= site_.begin ? indent_ : f_.substr(ls, at - ls));
    prefix.append("///");
    const uint32_t feed = std::min(feed_at_or_after(f_, ls), site_.end + 1);
    uint32_t p = at + 3;
    uint32_t n = 0;
    for (; n < common_ && p < feed && (f_[p] == ' ' || f_[p] == '\t' || f_[p] == '\f'); ++n)
      prefix.push_back(f_[p++]);
    for (; n < common_; ++n)
      prefix.push_back(' ');
    if (!any_content_)
      prefix.push_back(' ');
    return prefix;
  }

  // Markdown: the common indentation of the lines, as the parser counts it.
  void init_markdown() {
    cs_ = site_.end + 1;
    open_feed_ = feed_at_or_after(f_, site_.begin);
    const uint32_t ls = line_start(f_, site_.begin);
    const std::string_view before = f_.substr(ls, site_.begin - ls);
    indent_ = all_blank(before) ? before : f_.substr(ls, blanks_end(f_, ls, site_.begin) - ls);
    default_le_ = line_end_at(f_, open_feed_);
    if (default_le_.empty() && ls > 0)
      default_le_ = line_end_at(f_, ls - 1);
    if (default_le_.empty())
      default_le_ = "\n";
    common_ = UINT32_MAX;
    for (uint32_t line = ls; line <= site_.end; line = feed_at_or_after(f_, line) + 1)
      common_ = std::min(common_, indentation_of(line));
    any_content_ = common_ != UINT32_MAX;
    if (!any_content_)
      common_ = 0;
  }

  // Markdown: the edit that drops block i with all its lines. When no
  // later block stays, the lines go with the line end in front of them
  // (on the first line only the text goes, "///" stays); else the lines up
  // to the next block's, or on the first line up to the "///" of the next
  // block that stays.
  byte_edit_t drop_markdown(size_t i) const {
    const uint32_t at = raw(blocks_[i].at);
    const uint32_t ls = line_start(f_, at);
    const bool first = ls <= site_.begin;
    size_t kept = i + 1;
    while (kept < blocks_.size() && plans_[kept].drop)
      ++kept;
    byte_edit_t e;
    if (kept == blocks_.size()) {
      // The line end in front of the block's first line goes with it.
      e.from = first ? site_.begin + 3 : ls - 1 - (ls >= 2 && f_[ls - 2] == '\r' ? 1 : 0);
      e.to = site_.end + 1;
    } else if (first) {
      e.from = site_.begin;
      e.to = slashes(line_start(f_, raw(blocks_[kept].at)));
    } else {
      e.from = ls;
      e.to = line_start(f_, raw(blocks_[i + 1].at));
    }
    return e;
  }

  // Markdown: the slot at the end of the last line of block i.
  size_t markdown_slot_after(size_t i) {
    const bool empty = i == 0 && !has_description();
    if (empty && blocks_.size() > 1 && line_start(f_, raw(blocks_[1].at)) <= site_.begin) {
      // Every tag goes, the first from the first line: the added lines
      // take their place there.
      return slot(slot_kind_t::first, site_.begin + 3, markdown_prefix(site_.begin),
                  le_of_line(site_.begin));
    }
    const uint32_t last = empty ? site_.begin : last_content(i);
    uint32_t first_line = line_start(f_, i == 0 ? site_.begin : raw(blocks_[i].at));
    if (i == 0 && !empty) {
      // The description's first line with content.
      while (first_line < last && !has_content(first_line))
        first_line = feed_at_or_after(f_, first_line) + 1;
    }
    return slot(slot_kind_t::after, line_end_before(last), markdown_prefix(first_line),
                le_of_line(last));
  }

  // The slot for lines that follow the last line of block i. Their
  // prefix is that of the line where the block begins (a later line of a
  // tag's text may be indented further), their line end that of its last
  // line.
  size_t slot_after_block(size_t i) {
    if (md_)
      return markdown_slot_after(i);
    const uint32_t last = last_content(i);
    const uint32_t feed = feed_at_or_after(f_, last);
    std::string prefix = i == 0 ? inner_prefix() : prefix_of_line(raw(blocks_[i].at));
    if (feed > cs_)
      return slot(slot_kind_t::closer, last + 1, std::move(prefix), default_le_);
    return slot(slot_kind_t::line, feed + 1, std::move(prefix), line_end_at(f_, feed));
  }

  // The slot for lines in front of block i.
  size_t slot_before_block(size_t i) {
    const uint32_t at = raw(blocks_[i].at);
    const uint32_t ls = line_start(f_, at);
    if (ls <= site_.begin)
      return slot(slot_kind_t::opening, at, md_ ? markdown_prefix(ls) : inner_prefix(),
                  default_le_);
    std::string_view le = line_end_at(f_, feed_at_or_after(f_, at));
    return slot(slot_kind_t::line, ls, std::string(f_.substr(ls, at - ls)),
                le.empty() ? default_le_ : le);
  }

  // The slot for lines that follow the opening line.
  size_t slot_after_opening() {
    if (md_)
      return markdown_slot_after(0);
    return slot(slot_kind_t::line, open_feed_ + 1, inner_prefix(), default_le_);
  }

  size_t slot(slot_kind_t kind, uint32_t at, std::string prefix, std::string_view le) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].kind == kind && slots_[i].at == at)
        return i;
    }
    slots_.push_back(slot_t{kind, at, std::move(prefix), le, {}});
    return slots_.size() - 1;
  }

  // The line of `tag`, in room kept from one line to the next.
  std::string_view line_of(const new_tag_t& tag) {
    tag_line(tag, &line_);
    return line_;
  }

  void place(const new_tags_t& added) {
    std::vector<member_t> members;
    for (size_t i = 1; i < blocks_.size(); ++i) {
      if (!plans_[i].drop)
        members.push_back(member_t{plans_[i].group, plans_[i].key, raw(blocks_[i].at), no_seq,
                                   static_cast<int32_t>(i), 0});
    }
    uint32_t seq = 0;
    for (size_t t = 0; t < added.size(); ++t) {
      const new_tag_t tag = added.at(t);
      const std::string_view line = line_of(tag);
      const member_t* anchor = nullptr;
      // The nearest earlier tag of its own group.
      for (const member_t& m : members) {
        if (m.group != tag.group || m.key < 0 || m.key >= tag.key)
          continue;
        if (anchor == nullptr || m.key > anchor->key ||
            (m.key == anchor->key && output_before(*anchor, m)))
          anchor = &m;
      }
      // The last tag of the nearest earlier group.
      for (int g = static_cast<int>(tag.group) - 1;
           anchor == nullptr && g > static_cast<int>(javadoc_group_t::description); --g) {
        for (const member_t& m : members) {
          if (static_cast<int>(m.group) == g && (anchor == nullptr || output_before(*anchor, m)))
            anchor = &m;
        }
      }
      // Else the first later tag: with no earlier one, every tag there is
      // is later.
      const member_t* later = nullptr;
      for (const member_t& m : members) {
        if (anchor == nullptr && m.block >= 0 && (later == nullptr || output_before(m, *later)))
          later = &m;
      }
      size_t s = 0;
      if (anchor != nullptr)
        s = anchor->block < 0 ? anchor->slot : slot_after_block(static_cast<size_t>(anchor->block));
      else if (later != nullptr)
        s = slot_before_block(static_cast<size_t>(later->block));
      else if (has_description())
        s = slot_after_block(0);
      else
        s = slot_after_opening();
      slot_t& target = slots_[s];
      switch (target.kind) {
        case slot_kind_t::line:
          append_line(target.prefix, line, target.le, &target.text);
          break;
        case slot_kind_t::opening:
          append_text(line, target.le, target.prefix, &target.text);
          target.text.append(target.le);
          target.text.append(target.prefix);
          break;
        case slot_kind_t::first:
          if (target.text.empty()) {
            target.text.append(std::string_view(target.prefix).substr(indent_.size() + 3));
            append_text(line, target.le, target.prefix, &target.text);
            break;
          }
          [[fallthrough]];
        case slot_kind_t::closer:
        case slot_kind_t::after:
          target.text.append(target.le);
          target.text.append(target.prefix);
          append_text(line, target.le, target.prefix, &target.text);
          break;
      }
      members.push_back(member_t{tag.group, tag.key, target.at, seq++, -1, s});
    }
  }

  byte_edit_t render(const slot_t& slot) const {
    byte_edit_t e{slot.at, slot.at, slot.text};
    if (slot.kind == slot_kind_t::closer) {
      // The closer moves to a line of its own.
      e.to = cs_;
      e.text.append(slot.le);
      e.text.append(closer_for(slot.prefix));
      e.text.erase(e.text.size() - 2);  // the "*/" itself stays
    }
    return e;
  }

  // A comment on one line that must grow, laid out once as a block.
  void grow(const new_tags_t& added, std::vector<byte_edit_t>* out) {
    const std::string prefix = std::string(indent_) + style_().prefix;
    const std::string_view le = default_le_;
    // Room for it all at once, so that a comment of many added tags is not
    // copied as it grows: each line with its line feeds written out (and a
    // blank that a "/" after a star may take), then the comment's own text
    // twice over for its description and tag.
    size_t room = 3 + 2 * static_cast<size_t>(site_.end + 1 - site_.begin) + indent_.size() +
                  style_().closer.size() + 2 * (prefix.size() + le.size() + 1);
    for (size_t t = 0; t < added.size(); ++t) {
      const std::string_view line = line_of(added.at(t));
      const size_t feeds = static_cast<size_t>(std::count(line.begin(), line.end(), '\n'));
      room += line.size() + (feeds + 1) * (prefix.size() + le.size() + 1);
    }
    std::string text;
    text.reserve(room);
    text.append("/**");
    text.append(le);
    if (has_description()) {
      const uint32_t from = blocks_[0].at;
      uint32_t p = raw(from);
      p = blanks_end(f_, p, cs_);
      append_line(prefix, f_.substr(p, raw(blocks_[0].content_end) - p), le, &text);
    }
    // The comment's own tag (there is at most one) in its place among the
    // added ones.
    const bool kept = blocks_.size() > 1 && !plans_[1].drop;
    bool written = !kept;
    for (size_t t = 0; t < added.size(); ++t) {
      const new_tag_t tag = added.at(t);
      if (!written && (plans_[1].group < tag.group ||
                       (plans_[1].group == tag.group && plans_[1].key >= 0 &&
                        plans_[1].key < tag.key))) {
        append_own_tag(prefix, le, &text);
        written = true;
      }
      append_line(prefix, line_of(tag), le, &text);
    }
    if (!written)
      append_own_tag(prefix, le, &text);
    text.append(indent_);
    text.append(style_().closer);
    out->push_back(byte_edit_t{site_.begin, site_.end + 1, std::move(text)});
  }

  void append_own_tag(const std::string& prefix, std::string_view le, std::string* text) const {
    const uint32_t from = raw(blocks_[1].at);
    append_line(prefix, f_.substr(from, raw(blocks_[1].content_end) - from), le, text);
  }

  // Sorts the parts and joins those that touch into one edit each.
  static void join(std::vector<byte_edit_t>* parts, std::vector<byte_edit_t>* out) {
    std::stable_sort(parts->begin(), parts->end(), [](const byte_edit_t& a, const byte_edit_t& b) {
      return a.from != b.from ? a.from < b.from : (a.to == a.from && b.to != b.from);
    });
    const size_t first = out->size();
    for (byte_edit_t& p : *parts) {
      if (out->size() > first && p.from <= out->back().to) {
        byte_edit_t& joined = out->back();
        joined.to = std::max(joined.to, p.to);
        joined.text.append(p.text);
      } else {
        out->push_back(std::move(p));
      }
    }
  }

  std::string_view f_;
  const comment_site_t& site_;
  const std::vector<javadoc_block_t>& blocks_;
  std::span<const block_plan_t> plans_;
  const comment_style_source_t& style_;
  offsets_t raw_;
  uint32_t cs_ = 0;         // the first star of the closing run
  uint32_t open_feed_ = 0;  // the first line feed after "/**"
  bool one_line_ = false;   // no line feed before "*/"
  bool md_ = false;         // a run of "///" lines
  uint32_t common_ = 0;     // Markdown: the common indentation after "///"
  bool any_content_ = false;  // Markdown: some line has content
  std::string_view indent_;      // the white space in front of "/**"
  std::string_view default_le_;  // the line end where no line gives one
  std::vector<slot_t> slots_;
  std::string line_;  // the line of the added tag being written
};

// A style as views into the text, the closer without its "*/"; a null
// prefix stands for a comment with no inner text, whose closer's blanks
// and "* " make it.
struct style_count_t {
  std::string_view prefix, closer;
  size_t count = 0;
};

// The style of the multi-line doc comment text[begin..end] (end: its
// closing "/"), relative to its opening line's indentation; false when
// it has none that can be told.
bool style_of(std::string_view text, uint32_t begin, uint32_t end, std::string_view* prefix,
              std::string_view* closer) {
  const uint32_t open_feed = feed_at_or_after(text, begin);
  if (open_feed > end)
    return false;
  const uint32_t ls = line_start(text, begin);
  const std::string_view indent = text.substr(ls, begin - ls);
  if (!all_blank(indent))
    return false;
  uint32_t cs = end - 1;
  while (cs > begin + 3 && text[cs - 1] == '*')
    --cs;
  const uint32_t closer_line = line_start(text, cs);
  // The part of a line after the indentation of "/**", or false when the
  // line does not begin with it.
  auto relative = [&](uint32_t line, uint32_t to, std::string_view* out) {
    if (text.substr(line, indent.size()) != indent || to < line + indent.size())
      return false;
    *out = text.substr(line + indent.size(), to - line - indent.size());
    return true;
  };
  // The prefix of the first inner line with text; empty lines tell nothing.
  bool have_prefix = false;
  for (uint32_t line = open_feed + 1; line <= closer_line && !have_prefix;
       line = feed_at_or_after(text, line) + 1) {
    const uint32_t limit = line == closer_line ? cs : feed_at_or_after(text, line);
    const uint32_t p = prefix_end(text, line, limit);
    bool has_text = false;
    for (uint32_t q = p; q < limit && !has_text; ++q)
      has_text = !is_white(text[q]);
    if (!has_text)
      continue;
    if (!relative(line, p, prefix))
      return false;
    have_prefix = true;
  }
  if (blanks_end(text, closer_line, cs) == cs) {
    // The closer on a line of its own; with no inner text, its blanks and
    // "* " make the prefix (told apart by the caller: an empty view).
    if (!relative(closer_line, cs, closer))
      return false;
    if (!have_prefix)
      *prefix = std::string_view();
    return true;
  }
  if (!have_prefix)
    return false;
  const size_t star = prefix->find('*');
  *closer = star == std::string_view::npos ? std::string_view() : prefix->substr(0, star);
  return true;
}

}  // namespace

void tag_line(const new_tag_t& tag, std::string* out) {
  out->assign("@");
  out->append(tag.name);
  for (std::string_view part : {tag.word, tag.text}) {
    if (part.empty())
      continue;
    out->push_back(' ');
    out->append(part);
  }
}

void keep_comment_edits(const comment_site_t& site, const std::vector<javadoc_block_t>& blocks,
                        std::span<const block_plan_t> plans, const new_tags_t& added,
                        const comment_style_source_t& style, std::vector<byte_edit_t>* out) {
  bool drops = false;
  for (size_t i = 1; i < blocks.size() && i < plans.size(); ++i)
    drops = drops || plans[i].drop;
  if ((!drops && added.size() == 0) || blocks.empty() || plans.size() < blocks.size())
    return;
  comment_writer_t writer(site, blocks, plans, style);
  // An added line has the common white space itself, which keeps it.
  if (site.markdown && drops && added.size() == 0 && writer.drops_change_indentation()) {
    // The tags that name nothing stay: without them the other lines would
    // read otherwise.
    return;
  }
  const size_t first = out->size();
  writer.write(added, out);
  if (site.markdown)
    return;
  // What is left must still be a doc comment: "/**" and "*/" more than
  // five bytes apart, as the scanner counts them ("/**" and "*/" on the
  // next line is not one).
  int64_t apart = static_cast<int64_t>(site.end) - site.begin;
  for (size_t i = first; i < out->size(); ++i) {
    const byte_edit_t& e = (*out)[i];
    apart += static_cast<int64_t>(e.text.size()) - (static_cast<int64_t>(e.to) - e.from);
  }
  if (apart > 5)
    return;
  const std::string pad(static_cast<size_t>(6 - apart), ' ');
  const uint32_t after_opening = site.begin + 3;
  if (first < out->size() && (*out)[first].from == after_opening)
    (*out)[first].text.insert(0, pad);
  else
    out->insert(out->begin() + static_cast<std::ptrdiff_t>(first),
                byte_edit_t{after_opening, after_opening, pad});
}

byte_edit_t comment_removal(std::string_view file, uint32_t begin, uint32_t end) {
  uint32_t before = begin;
  while (before > 0 && is_blank(file[before - 1]))
    --before;
  uint32_t after = end;
  while (after < file.size() && is_blank(file[after]))
    ++after;
  const bool line_ends_after = after == file.size() || file[after] == '\n' ||
                               (file[after] == '\r' && after + 1 < file.size() &&
                                file[after + 1] == '\n');
  const bool line_starts_before = before == 0 || file[before - 1] == '\n';
  if (line_starts_before && line_ends_after) {
    const uint32_t feed = feed_at_or_after(file, after);
    return byte_edit_t{before, feed < file.size() ? feed + 1 : feed, {}};
  }
  if (line_ends_after)
    return byte_edit_t{before, after, {}};  // the text in front ends the line
  if (line_starts_before || before < begin)
    return byte_edit_t{begin, after, {}};  // the indentation or the blanks in front stay
  if (after > end)
    return byte_edit_t{begin, end, {}};  // the blanks after it stay
  return byte_edit_t{begin, end, " "};
}

byte_edit_t moved_comment_insertion(std::string_view file, uint32_t decl_start,
                                    std::string_view comment) {
  const uint32_t ls = line_start(file, decl_start);
  const std::string_view before = file.substr(ls, decl_start - ls);
  std::string text;
  if (!all_blank(before)) {
    text.reserve(comment.size() + 1);
    text.append(comment);
    text.push_back(' ');
    return byte_edit_t{decl_start, decl_start, std::move(text)};
  }
  std::string_view le = line_end_at(file, feed_at_or_after(file, decl_start));
  if (le.empty() && ls > 0)
    le = line_end_at(file, ls - 1);
  if (le.empty())
    le = "\n";
  text.reserve(before.size() + comment.size() + le.size());
  text.append(before);
  text.append(comment);
  text.append(le);
  return byte_edit_t{ls, ls, std::move(text)};
}

void keep_new_comment(std::string_view file, uint32_t decl_start, std::string_view description,
                      std::span<const std::string> tag_lines, const comment_style_t& style,
                      std::vector<byte_edit_t>* out) {
  const uint32_t ls = line_start(file, decl_start);
  const std::string_view before = file.substr(ls, decl_start - ls);
  const std::string_view indent =
      all_blank(before) ? before : file.substr(ls, blanks_end(file, ls, decl_start) - ls);
  std::string_view le = line_end_at(file, feed_at_or_after(file, decl_start));
  if (le.empty() && ls > 0)
    le = line_end_at(file, ls - 1);
  if (le.empty())
    le = "\n";
  const std::string prefix = std::string(indent) + style.prefix;
  std::string text;
  // Room for it all at once: each line's prefix, text and line end (a
  // description of several lines may take more).
  size_t room = 2 * (indent.size() + le.size()) + 8 + style.closer.size() +
                prefix.size() + description.size() + le.size();
  for (const std::string& line : tag_lines)
    room += prefix.size() + line.size() + le.size() + 1;
  text.reserve(room);
  if (all_blank(before)) {
    text.append(indent);
    text.append("/**");
    text.append(le);
    append_line(prefix, description, le, &text);
    for (const std::string& line : tag_lines)
      append_line(prefix, line, le, &text);
    text.append(indent);
    text.append(style.closer);
    text.append(le);
    out->push_back(byte_edit_t{ls, ls, std::move(text)});
    return;
  }
  // The declaration does not begin its line: the comment goes in front of
  // it on that line.
  if (tag_lines.empty()) {
    text.append("/** ");
    append_text(description, le, prefix, &text);
    text.append(" */ ");
  } else {
    text.append("/**");
    text.append(le);
    append_line(prefix, description, le, &text);
    for (const std::string& line : tag_lines)
      append_line(prefix, line, le, &text);
    text.append(indent);
    text.append(style.closer);
    text.push_back(' ');
  }
  out->push_back(byte_edit_t{decl_start, decl_start, std::move(text)});
}

bool keep_new_markdown_comment(std::string_view file, uint32_t decl_start,
                               std::string_view description,
                               std::span<const std::string> tag_lines,
                               std::vector<byte_edit_t>* out) {
  const uint32_t ls = line_start(file, decl_start);
  const std::string_view indent = file.substr(ls, decl_start - ls);
  if (!all_blank(indent))
    return false;
  std::string_view le = line_end_at(file, feed_at_or_after(file, decl_start));
  if (le.empty() && ls > 0)
    le = line_end_at(file, ls - 1);
  if (le.empty())
    le = "\n";
  const std::string prefix = std::string(indent) + "/// ";
  std::string text;
  append_line(prefix, description, le, &text);
  for (const std::string& line : tag_lines)
    append_line(prefix, line, le, &text);
  out->push_back(byte_edit_t{ls, ls, std::move(text)});
  return true;
}

namespace {

// Whether a doc comment that ends before `at` documents something: what
// follows it is no other comment and no package or import declaration
// (the licence header in front of them documents nothing).
bool documents_something(std::string_view text, size_t at) {
  while (at < text.size() && (is_white(text[at]) || text[at] == '\f' || text[at] == '\v'))
    ++at;
  const std::string_view rest = text.substr(at);
  if (rest.empty() || rest.starts_with("/*") || rest.starts_with("//"))
    return false;
  for (std::string_view word : {std::string_view("package"), std::string_view("import")}) {
    if (rest.starts_with(word) &&
        (rest.size() == word.size() || is_white(rest[word.size()]) || rest[word.size()] == ';'))
      return false;
  }
  return true;
}

}  // namespace

bool markdown_prevails(std::string_view text) {
  size_t runs = 0;
  size_t blocks = 0;
  for (uint32_t ls = 0; ls < text.size();) {
    uint32_t feed = feed_at_or_after(text, ls);
    const uint32_t p = blanks_end(text, ls, feed);
    const std::string_view rest = text.substr(p, feed - p);
    if (rest.starts_with("///")) {
      // The run's last line.
      for (;;) {
        const uint32_t next = feed + 1;
        if (next >= text.size())
          break;
        const uint32_t next_feed = feed_at_or_after(text, next);
        const uint32_t q = blanks_end(text, next, next_feed);
        if (!text.substr(q, next_feed - q).starts_with("///"))
          break;
        feed = next_feed;
      }
      runs += documents_something(text, feed) ? 1 : 0;
    } else if (rest.starts_with("/**") && !rest.starts_with("/**/")) {
      const size_t close = closer_at_or_after(text, p + 3);
      if (close == std::string_view::npos)
        break;
      blocks += documents_something(text, close + 2) ? 1 : 0;
      feed = feed_at_or_after(text, static_cast<uint32_t>(close));
    }
    ls = feed + 1;
  }
  return runs > blocks;
}

comment_style_t prevailing_comment_style(std::string_view text) {
  // A doc comment counts when its "/**" begins its line (after blanks):
  // then it is no part of a line comment or of a string on one line, and
  // the search is one memchr-driven pass.
  std::vector<style_count_t> counts;
  size_t i = 0;
  while ((i = text.find("/**", i)) != std::string_view::npos) {
    const uint32_t begin = static_cast<uint32_t>(i);
    const uint32_t ls = line_start(text, begin);
    if (!all_blank(text.substr(ls, begin - ls))) {
      i += 3;
      continue;
    }
    const size_t close = closer_at_or_after(text, i + 2);
    if (close == std::string_view::npos)
      break;
    const uint32_t end = static_cast<uint32_t>(close + 1);
    std::string_view prefix, closer;
    if (end - begin > 5 && style_of(text, begin, end, &prefix, &closer)) {
      auto found = std::find_if(counts.begin(), counts.end(), [&](const style_count_t& s) {
        return s.prefix == prefix && s.closer == closer &&
               (s.prefix.data() != nullptr) == (prefix.data() != nullptr);
      });
      if (found == counts.end())
        counts.push_back(style_count_t{prefix, closer, 1});
      else
        ++found->count;
    }
    i = end + 1;
  }
  comment_style_t best;
  size_t best_count = 0;
  for (const style_count_t& s : counts) {
    if (s.count <= best_count)
      continue;
    best_count = s.count;
    best.closer.assign(s.closer);
    best.closer.append("*/");
    if (s.prefix.data() != nullptr) {
      best.prefix.assign(s.prefix);
    } else {
      best.prefix.assign(s.closer);
      best.prefix.append("* ");
    }
  }
  return best;
}

std::string apply_byte_edits(std::string_view file, uint32_t from, uint32_t to,
                             std::span<const byte_edit_t> edits) {
  std::string text;
  uint32_t next = from;
  for (const byte_edit_t& e : edits) {
    if (e.from < next || e.to > to)
      continue;
    text.append(file.substr(next, e.from - next));
    text.append(e.text);
    next = e.to;
  }
  text.append(file.substr(next, to - next));
  return text;
}
