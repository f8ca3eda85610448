// The comment writer. Its layout is fixed: "/**" and a line feed, then one
// block per section, every line of a block beginning with the indent in
// tabs and "* ", a full stop added after a block whose last character is a
// letter, a digit or one of "()[]<>" (never after the text of @see,
// @since, @version or @author), and
// "*/" after the indent at the end.
// The sections come in a fixed order: description, general tags as
// written, parameters by position, return, exceptions by key. Blocks are
// appended piece by piece, without building the tag lines first. Tested by
// javadoc_writer_test.cc, and together with the parser by javadoc_test.cc.
#include "javadoc/javadoc.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr char line_prefix[] = "* ";
constexpr size_t line_prefix_size = sizeof(line_prefix) - 1;

struct full_stop_table_t {
  bool after[256];
};

// Letters, digits and "()[]<>"; no byte from 0x80 up.
constexpr full_stop_table_t make_full_stop_table() {
  full_stop_table_t t{};
  for (int c = 'A'; c <= 'Z'; ++c)
    t.after[c] = true;
  for (int c = 'a'; c <= 'z'; ++c)
    t.after[c] = true;
  for (int c = '0'; c <= '9'; ++c)
    t.after[c] = true;
  for (unsigned char c : {'(', ')', '[', ']', '<', '>'})
    t.after[c] = true;
  return t;
}

constexpr full_stop_table_t full_stop_table = make_full_stop_table();

unsigned tab_count(int indent) { return indent > 0 ? static_cast<unsigned>(indent) : 0; }

void start_line(unsigned tabs, std::string* out) {
  append_tabs(tabs, out);
  out->append(line_prefix, line_prefix_size);
}

enum class full_stop_t { added, never };

// One block made of the given pieces in order: a comment line for every
// line of their concatenation.
void append_block(unsigned tabs, std::string* out,
                  std::initializer_list<std::string_view> pieces,
                  full_stop_t full_stop = full_stop_t::added) {
  start_line(tabs, out);
  for (std::string_view piece : pieces) {
    size_t start = 0;
    for (;;) {
      size_t feed = piece.find('\n', start);
      if (feed == std::string_view::npos) {
        out->append(piece.data() + start, piece.size() - start);
        break;
      }
      out->append(piece.data() + start, feed + 1 - start);
      start_line(tabs, out);
      start = feed + 1;
    }
  }
  // Never empty: the prefix was appended.
  if (full_stop == full_stop_t::added &&
      full_stop_table.after[static_cast<unsigned char>(out->back())])
    out->push_back('.');
  out->push_back('\n');
}

constexpr std::string_view param_name = "param";

// The general tags whose texts are not sentences: a reference, a version,
// a release, a name.
bool takes_full_stop(std::string_view name) {
  return name != "see" && name != "since" && name != "version" && name != "author";
}

}  // namespace

const char* const comment_line_prefix = line_prefix;

void append_tabs(unsigned count, std::string* out) { out->append(count, '\t'); }

void append_comment_block(int indent, std::string* out, const std::string& text) {
  append_block(tab_count(indent), out, {text});
}

param_entry_t param_entry(int32_t position, const javadoc_named_tag_t& tag) {
  return {position, tag.joined(), tag.key(), tag.text()};
}

void javadoc_t::generate(int indent, std::string* out, const param_entries_t& params,
                         const javadoc_tag_t& return_tag, const named_tag_set& throws,
                         bool is_new) const {
  unsigned tabs = tab_count(indent);
  // Room for the whole comment at once, so that a long one is never
  // copied as it grows: every text, per block its prefix, "@", two blanks,
  // a full stop and a line feed, and per line feed inside a text the
  // prefix of the line it begins.
  const size_t tab_bytes = tabs;
  // The parameters' part first: their count, their bytes and line feeds.
  struct param_room_t {
    size_t count = 0;
    size_t bytes = 0;
    size_t feeds = 0;
  } param_room;
  params.each(
      [](const param_entry_t& entry, void* context) {
        auto* r = static_cast<param_room_t*>(context);
        ++r->count;
        r->bytes += param_name.size() + entry.key.size() + entry.text.size();
        r->feeds += static_cast<size_t>(std::count(entry.text.begin(), entry.text.end(), '\n'));
      },
      &param_room);
  const size_t blocks = 1 + other_tags_.size() + param_room.count + throws.size() + 1;
  size_t feeds = param_room.feeds;
  auto text_room = [&feeds](std::string_view text) {
    feeds += static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return text.size();
  };
  size_t room = 4 + text_room(description_) + blocks * (tab_bytes + line_prefix_size + 5) +
                2 * tab_bytes + 3 + param_room.bytes;
  for (const javadoc_tag_t& tag : other_tags_)
    room += tag.name().size() + text_room(tag.text());
  room += return_tag.name().size() + text_room(return_tag.text());
  for (const javadoc_named_tag_t& entry : throws)
    room += entry.name().size() + entry.key().size() + text_room(entry.text());
  room += feeds * (tab_bytes + line_prefix_size);
  out->clear();
  out->reserve(room);
  out->assign("/**\n");
  append_block(tabs, out, {description_});
  for (const javadoc_tag_t& tag : other_tags_) {
    // A full stop would make a @see reference name something else, and
    // change a version, a release or a name.
    append_block(tabs, out, {"@", tag.name(), " ", tag.text()},
                 takes_full_stop(tag.name()) ? full_stop_t::added : full_stop_t::never);
  }
  // A text that followed its key without white space follows it so again.
  struct param_write_t {
    unsigned tabs;
    std::string* out;
  } write{tabs, out};
  params.each(
      [](const param_entry_t& entry, void* context) {
        auto* w = static_cast<param_write_t*>(context);
        append_block(w->tabs, w->out,
                     {"@", param_name, " ", entry.key, entry.joined ? "" : " ", entry.text});
      },
      &write);
  if (!return_tag.name().empty())
    append_block(tabs, out, {"@", return_tag.name(), " ", return_tag.text()});
  for (const javadoc_named_tag_t& entry : throws)
    append_block(tabs, out,
                 {"@", entry.name(), " ", entry.key(), entry.joined() ? "" : " ", entry.text()});
  append_tabs(tabs, out);
  out->append("*/");
  if (is_new) {
    out->push_back('\n');
    append_tabs(tabs, out);
  }
}

void generate_simple_comment(int indent, const std::string& text, std::string* out) {
  unsigned tabs = tab_count(indent);
  out->clear();
  out->reserve(4 + 3 * static_cast<size_t>(tabs) + line_prefix_size + text.size() + 5);
  out->assign("/**\n");
  append_block(tabs, out, {text});
  append_tabs(tabs, out);
  out->append("*/\n");
  append_tabs(tabs, out);
}
