#ifndef FERRULE_JAVADOC_KEEP_LAYOUT_H_
#define FERRULE_JAVADOC_KEEP_LAYOUT_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "javadoc/javadoc.h"

// The layout that edits a comment where it stands: only the lines that a
// change needs are written, each in the comment's own style, and every
// other byte of the file stays as it is, line ends included.

// How a file lays out the lines of its comments, relative to the
// indentation of the line that holds "/**".
struct comment_style_t {
  std::string prefix = " * ";  // in front of the text of each inner line
  std::string closer = " */";  // the last line
};

// The style that most of the multi-line doc comments of `text` (a whole
// source file) use, the first of them on a tie; " * " and " */" when the
// text has none. A doc comment counts when its "/**" begins its line
// (after blanks), which no line comment or one-line string does.
comment_style_t prevailing_comment_style(std::string_view text);

// A style, looked for when it is first needed.
using comment_style_source_t = std::function<const comment_style_t&()>;

// A change of the loaded text: the bytes from..to-1 replaced by `text`, an
// insertion in front of the byte at `from` when to == from.
struct byte_edit_t {
  uint32_t from = 0;
  uint32_t to = 0;
  std::string text;
};

// What happens to one block of a comment (see javadoc_block_t): its place
// in the usual order of a comment, and whether it goes.
struct block_plan_t {
  // Within @param and @throws: the position of what it documents (type
  // parameters, then parameters; the throws clause); -1 when none.
  int32_t key = -1;
  javadoc_group_t group = javadoc_group_t::other;
  bool drop = false;  // the tag goes with all its lines
};

// A tag line to add, in the usual order of a comment: group, then key. The
// line is "@", the name, the word and the text, each part after a blank
// and left out when empty; the parts are views that outlive the edits'
// making.
struct new_tag_t {
  javadoc_group_t group = javadoc_group_t::param;
  int32_t key = -1;
  std::string_view name;  // e.g. "param"
  std::string_view word;  // what it documents, e.g. "count"; empty for @return
  std::string_view text;  // e.g. "FIX ME: param"
};

// The tags to add, in the usual order, handed out one at a time: whoever
// plans them need not hold a line, or even an entry, per tag.
class new_tags_t {
 public:
  virtual size_t size() const = 0;
  // The tag at `index` (below size()).
  virtual new_tag_t at(size_t index) const = 0;

 protected:
  ~new_tags_t() = default;
};

// Tags held in a list, which must outlive it.
class new_tag_list_t final : public new_tags_t {
 public:
  explicit new_tag_list_t(std::span<const new_tag_t> tags) : tags_(tags) {}
  size_t size() const override { return tags_.size(); }
  new_tag_t at(size_t index) const override { return tags_[index]; }

 private:
  std::span<const new_tag_t> tags_;
};

// Replaces *out with the line of `tag`, e.g. "@param count FIX ME: param".
void tag_line(const new_tag_t& tag, std::string* out);

// A comment in the loaded text.
struct comment_site_t {
  std::string_view file;   // the whole loaded text
  uint32_t begin = 0;      // offset of the "/" of "/**"
  uint32_t end = 0;        // offset of the "/" of "*/"
  std::string_view clean;  // file[begin..end] without carriage returns, as parsed
  // A run of "///" lines: `begin` is the first "/" of the first, `end` the
  // last byte of the last line before its line end.
  bool markdown = false;
};

// Appends to *out, in file order and without overlap, the edits that
// drop the planned blocks and add `added` (in the usual order), each
// added line placed after the nearest earlier tag of its group, else after
// the last line of the nearest earlier group, else before the first later
// tag, else after the description, with the prefix and the line end of
// the line it follows. A comment on one line that must grow is laid out
// once as a block in `style`. `blocks` are the parse's blocks of
// site.clean and `plans` has one entry per block (the description's is
// not read). Nothing is appended when there is nothing to do. A Markdown
// comment is edited the same way in "///" lines, each added one copying
// the blanks, the "///" and the common indentation of the line it
// follows; its lines are only ever added and dropped, and none is dropped
// when that would change the white space that the lines left with content
// have in common (and so what the other lines read as): with no line
// added, which has that white space itself, nothing is appended then.
// `style` is asked for the style only when a line has no prefix of the
// comment's own to copy, so that a file whose comments all have inner
// lines is never searched for its style.
void keep_comment_edits(const comment_site_t& site, const std::vector<javadoc_block_t>& blocks,
                        std::span<const block_plan_t> plans, const new_tags_t& added,
                        const comment_style_source_t& style, std::vector<byte_edit_t>* out);
inline void keep_comment_edits(const comment_site_t& site,
                               const std::vector<javadoc_block_t>& blocks,
                               std::span<const block_plan_t> plans,
                               std::span<const new_tag_t> added, const comment_style_t& style,
                               std::vector<byte_edit_t>* out) {
  keep_comment_edits(site, blocks, plans, new_tag_list_t(added),
                     [&style]() -> const comment_style_t& { return style; }, out);
}

// Appends to *out the insertion of a new comment, `description` and then
// one line per entry of `tag_lines`, for the declaration that begins at
// `decl_start` of `file`: on lines of their own above the declaration's
// line, each starting with that line's leading white space, or, when the
// declaration does not begin its line, in front of it on the same line.
void keep_new_comment(std::string_view file, uint32_t decl_start, std::string_view description,
                      std::span<const std::string> tag_lines, const comment_style_t& style,
                      std::vector<byte_edit_t>* out);

// The same new comment as "///" lines, each "/// " and its text after the
// indentation of the declaration's line. False, with nothing appended,
// when the declaration does not begin its line: there a line comment would
// swallow the code after it.
bool keep_new_markdown_comment(std::string_view file, uint32_t decl_start,
                               std::string_view description,
                               std::span<const std::string> tag_lines,
                               std::vector<byte_edit_t>* out);

// Whether more of the doc comments of `text` (a whole source file) are
// runs of "///" lines than "/**" comments, each counted when it begins its
// line (after blanks) and documents something: no other comment and no
// package or import declaration follows it (a licence header does not
// count).
bool markdown_prevails(std::string_view text);

// The edit that takes the comment file[begin..end) out of its place with
// the white space it leaves: its lines, line ends included, when it has
// them to itself; else the blanks between it and the end of its line, or
// those after it up to the text that follows (the indentation or the
// blanks in front of it stay); text on both sides keeps one run of blanks
// between them, or gets a blank when it touches the comment on both sides.
byte_edit_t comment_removal(std::string_view file, uint32_t begin, uint32_t end);

// The insertion of `comment` (written as it is) in front of the
// declaration that begins at `decl_start` of `file`: on a line of its own
// above the declaration's line, with that line's leading white space and
// line end, or, when the declaration does not begin its line, in front of
// it on the same line, followed by a blank.
byte_edit_t moved_comment_insertion(std::string_view file, uint32_t decl_start,
                                    std::string_view comment);

// The bytes file[from..to) with the edits applied that lie in that range.
std::string apply_byte_edits(std::string_view file, uint32_t from, uint32_t to,
                             std::span<const byte_edit_t> edits);

#endif  // FERRULE_JAVADOC_KEEP_LAYOUT_H_
