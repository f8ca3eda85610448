#ifndef FERRULE_JAVADOC_JAVADOC_H_
#define FERRULE_JAVADOC_JAVADOC_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The texts a comment model keeps for the views of its names and keys:
// the first ones in the object itself, which therefore is neither copied
// nor moved, then blocks that grow from 256 bytes, a long text in one of
// its own.
class kept_texts_t {
 public:
  kept_texts_t() = default;
  // The texts it keeps may lie in the object itself: it stays where it is.
  kept_texts_t(const kept_texts_t&) = delete;
  kept_texts_t& operator=(const kept_texts_t&) = delete;

  std::string_view keep(std::string_view text);

 private:
  // The first texts of a comment (its tags' names and keys) fit here.
  char first_[128] = {};
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = first_;  // the free room of the last block
  size_t left_ = sizeof first_;
  size_t block_size_ = 256;
};

// One tag as written: its name without the "@", and its text. An empty
// name stands for an absent tag. The name is a view (of the model that
// parsed it, or of a text that outlives the tag).
class javadoc_tag_t {
 public:
  javadoc_tag_t() = default;
  explicit javadoc_tag_t(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  // Index of the tag's "@" in the parsed comment; 0 for a tag made anew.
  uint32_t at() const { return at_; }

 private:
  friend class javadoc_t;  // the parser reads texts in place and moves them

  std::string_view name_;  // e.g. author or return, case kept
  std::string text_;       // may be empty
  uint32_t at_ = 0;
};

// A @param, @throws or @exception tag whose first word is split off as its
// key. Ordered by key alone, comparing bytes as unsigned values with the
// shorter string first on a common prefix. Name and key are views, as
// those of javadoc_tag_t are.
class javadoc_named_tag_t {
 public:
  javadoc_named_tag_t(std::string_view name, std::string_view key) : name_(name), key_(key) {}

  std::string_view name() const { return name_; }
  std::string_view key() const { return key_; }
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  // Index of the tag's "@" in the parsed comment (of the later tag, for a
  // merged one); 0 for an entry made anew.
  uint32_t at() const { return at_; }
  void set_at(uint32_t at) { at_ = at; }
  // True when the text follows the key directly, without white space
  // between them ("@param first: the first"): the writer keeps it so.
  bool joined() const { return joined_; }
  void set_joined(bool joined) { joined_ = joined; }

  bool operator<(const javadoc_named_tag_t& other) const;

 private:
  std::string_view name_;  // param, throws or exception
  std::string_view key_;   // the parameter or exception name as written
  std::string text_;       // the rest; may be empty or hold line feeds
  uint32_t at_ = 0;
  bool joined_ = false;  // no white space between key and text
};

class javadoc_t;

// Unique by key, iterated in key order: a sorted list, so that a tag costs
// no more than itself.
class named_tag_set {
 public:
  using const_iterator = std::vector<javadoc_named_tag_t>::const_iterator;

  named_tag_set() = default;
  named_tag_set(std::initializer_list<javadoc_named_tag_t> tags);
  template <typename It>
  named_tag_set(It first, It last) {
    for (; first != last; ++first)
      insert(*first);
  }

  const_iterator begin() const { return tags_.begin(); }
  const_iterator end() const { return tags_.end(); }
  size_t size() const { return tags_.size(); }
  bool empty() const { return tags_.empty(); }
  // The tag whose key is that of `probe`, or end().
  const_iterator find(const javadoc_named_tag_t& probe) const;
  // Adds `tag` unless a tag of its key is there; true when it did.
  bool insert(javadoc_named_tag_t tag);
  void reserve(size_t count) { tags_.reserve(count); }

 private:
  friend class javadoc_t;  // the parser sorts what it read at once

  std::vector<javadoc_named_tag_t> tags_;  // by key
};
// A @param entry of a comment written anew. Its key and text are views
// (of the parsed comment, the declaration or the settings) that outlive
// the writing.
struct param_entry_t {
  int32_t position = 0;  // the parameter's, from 0; tags kept after the parameters follow them
  bool joined = false;   // the text follows the key without white space
  std::string_view key;
  std::string_view text;
};
// The @param entries in order of position, each position once.
using param_write_map = std::vector<param_entry_t>;

// The entry that writes `tag` back at `position`.
param_entry_t param_entry(int32_t position, const javadoc_named_tag_t& tag);

// The @param entries a writer reads, in order of position, handed out one
// by one as often as it asks: a list, or what a check made them from.
class param_entries_t {
 public:
  using visitor_t = void (*)(const param_entry_t& entry, void* context);
  virtual void each(visitor_t visit, void* context) const = 0;

 protected:
  ~param_entries_t() = default;
};

// The entries of a list.
class param_list_entries_t final : public param_entries_t {
 public:
  explicit param_list_entries_t(const param_write_map& list) : list_(list) {}
  void each(visitor_t visit, void* context) const override {
    for (const param_entry_t& entry : list_)
      visit(entry, context);
  }

 private:
  const param_write_map& list_;
};

// A problem of a comment's own syntax.
enum class javadoc_problem_kind_t : uint8_t {
  space_after_at,    // "@" followed by white space: the rest is not read
  tag_not_standard,  // a tag name that javadoc does not define
  tag_empty,         // @param, @throws or @exception without text
  tag_repeated,      // @param, @throws or @exception with a key seen before
};

// Its texts are views of the model that found it.
struct javadoc_problem_t {
  javadoc_problem_kind_t kind;
  std::string_view tag;  // the tag's name (empty for space_after_at)
  std::string_view key;  // tag_repeated: the key
  uint32_t at = 0;  // index of the tag's "@" in the comment
};

// Where a block of a comment belongs in the usual order of a comment:
// description, @param, @return, @throws and @exception, all other tags.
enum class javadoc_group_t : uint8_t { description, param, return_value, throws, other };

// The group of a block tag called `name` (without the "@").
javadoc_group_t group_of_tag(std::string_view name);

// One block of a comment as it stands in the parsed text: the description
// or one block tag, in the order of the text. Offsets are indices into the
// parsed comment text; name and key are views of the model.
struct javadoc_block_t {
  std::string_view name;     // the tag's name without "@"; empty for the description
  std::string_view key;      // @param, @throws, @exception: the first word of the text
  uint32_t at = 0;           // the tag's "@"; for the description, 3 (after "/**" or "///")
  uint32_t content_end = 0;  // one past its last byte that is not white space; 0: none
  uint32_t end = 0;          // the next tag's "@", or where reading stopped
};

// The 14 standard tag names followed by an empty end entry (nullptr).
extern const char* const standard_tag_names[15];

// The block tags that today's javadoc defines besides those, followed by
// an empty end entry.
extern const char* const current_tag_names[8];

// Which block tags are standard: those of the classic list, or those of
// today's javadoc (the classic list and current_tag_names).
enum class javadoc_tags_t : uint8_t { classic, current };

// Written after the indent at the start of every comment line: "* ".
extern const char* const comment_line_prefix;

// Removes every white-space character (blank, tab, line feed, vertical
// tab, form feed, carriage return) from the end of s; returns s.
std::string& trim_right(std::string& s);

// Appends `count` tab characters to *out.
void append_tabs(unsigned count, std::string* out);

// Appends one text block as one or more comment lines, each beginning with
// the indent and "* ", a full stop after a last letter, digit or one of
// "()[]<>", and a line feed. A negative indent counts as 0.
void append_comment_block(int indent, std::string* out, const std::string& text);

// Replaces *out with a comment holding `text` alone, laid out for insertion
// before a declaration: it ends with "*/", a line feed and the indent.
void generate_simple_comment(int indent, const std::string& text, std::string* out);

// One parsed javadoc comment.
class javadoc_t {
 public:
  javadoc_t();
  explicit javadoc_t(std::string description);

  javadoc_tag_t& return_tag() { return return_tag_; }
  named_tag_set& param_tags() { return param_tags_; }
  named_tag_set& throws_tags() { return throws_tags_; }

  // Parses `source` (the whole comment from "/**" through "*/", without
  // carriage returns), appending one entry to *problems (unless null) per
  // problem found, in the order of the report. Returns the number of
  // problems. Call at
  // most once: the model is added to, never cleared. `source` and
  // `problems` are used for the length of the call only; the problems'
  // texts view the model.
  int32_t parse(std::string_view source, std::vector<javadoc_problem_t>* problems,
                javadoc_tags_t tags = javadoc_tags_t::classic);
  // The same for a Markdown comment: `source` is its run of "///" lines,
  // from the first "/" through the last byte of the last line (without
  // its line end and without carriage returns). Every line's content is
  // what follows its blanks, its "///" and the white space that all lines
  // with content have in common; a block tag is an "@" that begins a
  // content line (after at most three more blanks) outside a fenced code
  // block and outside a code span.
  int32_t parse_markdown(std::string_view source, std::vector<javadoc_problem_t>* problems,
                         javadoc_tags_t tags = javadoc_tags_t::classic);

  // Replaces *out with the whole comment: description and general tags
  // from this object, parameters, return tag and throws entries from the
  // arguments. With `is_new` the text ends in a line feed and the indent;
  // without, it ends with "*/". A negative indent counts as 0.
  void generate(int indent, std::string* out, const param_entries_t& params,
                const javadoc_tag_t& return_tag, const named_tag_set& throws,
                bool is_new) const;
  void generate(int indent, std::string* out, const param_write_map& params,
                const javadoc_tag_t& return_tag, const named_tag_set& throws,
                bool is_new) const {
    generate(indent, out, param_list_entries_t(params), return_tag, throws, is_new);
  }

  // Makes the next parse leave the blocks of the tags out (blocks() then
  // holds the description alone): for a reader that never edits the
  // comment where it stands.
  void leave_blocks_out() { keeps_blocks_ = false; }
  // Makes the next parse record the blocks alone, the keys of @param,
  // @throws and @exception blocks included: no tag is filed and the
  // description is not kept (the model is empty), and only the stop is a
  // problem. For a reader of the comment's structure.
  void leave_tags_out() { keeps_tags_ = false; }
  // Makes the next parse hand the name of each block tag, in the order of
  // the text, to visit(name, context) instead of recording the blocks
  // (blocks() then holds the description's alone) and filing the tags or
  // keeping the description; the name views the parsed text for the call
  // only. Only the stop is a problem. For a reader of the tags' names
  // alone.
  using block_name_visitor_t = void (*)(std::string_view name, void* context);
  void visit_block_names(block_name_visitor_t visit, void* context) {
    keeps_blocks_ = false;
    keeps_tags_ = false;
    visit_name_ = visit;
    visit_context_ = context;
  }

  // True when the last parse stopped at an "@" followed by white space, so
  // the model lacks the rest of the comment.
  bool stopped_early() const { return stopped_early_; }
  // True when a {@code or {@literal (or, in a Markdown comment, a fenced
  // code block) was still open at the end of the comment: everything after
  // it was read as its text, so the comment is to be left as written (a
  // line added at its end would land inside it). The same when a {@code
  // opened inside a tag's key (a key that is no name runs to white space):
  // written back, the key of a repeated tag is dropped with the opener in
  // it.
  bool code_left_open() const { return code_depth_ > 0 || code_in_key_ || fence_char_ != 0; }
  // Gives back the room of the description and of the tags filed by the
  // parse (description(), param_tags(), throws_tags(), the @return and the
  // general tags then are empty). The blocks stay, and so do the names and
  // keys that views hold: they are kept apart.
  void release_model();
  // The text before the first block tag.
  const std::string& description() const { return description_; }
  // The description and every block tag as written, in the order of the
  // text (empty tags and repeated ones included); the first is the
  // description. After a parse that stopped early, the blocks before the
  // stop.
  const std::vector<javadoc_block_t>& blocks() const { return blocks_; }

 private:
  friend std::string dump_javadoc(const javadoc_t& doc);

  int32_t parse_text(std::vector<javadoc_problem_t>* problems, javadoc_tags_t tags);
  // Drops the start of a line (see javadoc_parser.cc); false when nothing
  // is left.
  bool skip_line_start();
  // Markdown: after skip_line_start, true when the line begins a block
  // tag, with pos_ moved to its "@"; follows fences at the line's start.
  bool markdown_line_start();
  // Markdown: follows the code spans of source[from..to), one line's text.
  void follow_code_spans(uint32_t from, uint32_t to);
  // Follows "<pre" and "</pre>" through source[from..to), one line's text.
  void follow_pre(uint32_t from, uint32_t to);
  // Follows "{@code" and "{@literal" and the braces that balance them
  // through source[from..to).
  void follow_code(uint32_t from, uint32_t to);
  // Appends the text up to the next "@" that begins a line to *out (to
  // nothing when out is null).
  // Returns true when it stopped at such an "@" (consumed, not stored),
  // false when nothing is left.
  bool read_text(std::string* out);
  void read_tags();
  // Files the tag just read, whose block is the last one: into the return
  // tag, a named set or the general tags, with its problems.
  void settle_tag(javadoc_tag_t* read_tag);
  // Splits the key off the tag's text into the block and files the tag
  // into *set; with a null set, the key alone.
  void split_named_tag(javadoc_tag_t* tag, javadoc_block_t* block, named_tag_set* set);
  // Sorts the tags of `set`, added in the order of the text, by key and
  // merges those of one key; appends a tag_repeated problem for each later
  // one to *repeated.
  void sort_named(named_tag_set* set, std::vector<javadoc_problem_t>* repeated);
  // Moves the content end past the last character of text[from..to) that
  // is not white space, if there is one.
  void note_content(uint32_t from, uint32_t to);
  void add_problem(javadoc_problem_kind_t kind, uint32_t at, std::string_view tag = {},
                   std::string_view key = {});

  kept_texts_t texts_;                     // what the names and keys view
  std::string description_;                // text before the first tag
  std::vector<javadoc_tag_t> other_tags_;  // general tags in order
  std::vector<javadoc_block_t> blocks_;    // every block as written
  javadoc_tag_t return_tag_;               // the @return (repeated ones merged), or empty
  named_tag_set param_tags_;               // @param by key
  named_tag_set throws_tags_;              // @throws and @exception by key
  // Parse state, set by parse before it reads a character.
  uint32_t pos_ = 0;                       // index of the next character
  uint32_t end_ = 0;                       // index at which reading stops
  std::string_view source_;                // the comment being parsed
  bool at_line_start_ = true;              // the next character begins a line
  bool in_pre_ = false;                    // inside a <pre> block
  uint32_t code_depth_ = 0;                // open braces of a {@code} or {@literal}
  bool code_in_key_ = false;               // a {@code or {@literal inside a tag's key
  int32_t error_count_ = 0;                // problems found so far
  std::vector<javadoc_problem_t>* problems_ = nullptr;  // where they go
  javadoc_tags_t tags_ = javadoc_tags_t::classic;      // which are standard
  bool stopped_early_ = false;             // parse stopped at "@" + blank
  uint32_t content_end_ = 0;               // of the block being read
  bool rest_reserved_ = false;             // a text took room for the rest
  bool markdown_ = false;                  // a run of "///" lines
  size_t first_problem_ = 0;               // the size of *problems_ when the parse began
  bool keeps_blocks_ = true;               // the blocks of the tags are recorded
  bool keeps_tags_ = true;                 // the tags are filed
  block_name_visitor_t visit_name_ = nullptr;  // given each block tag's name, or null
  void* visit_context_ = nullptr;              // for visit_name_
  bool first_line_ = true;                 // Markdown: still on the first line
  uint32_t common_indent_ = 0;             // Markdown: white space all lines share
  char fence_char_ = 0;                    // Markdown: "`" or "~" inside a fence, else 0
  uint32_t fence_length_ = 0;              // of the fence that opened it
  uint32_t span_end_ = 0;                  // Markdown: one past the code span open at a line end
};

// For tests (defined beside them, in the test binary): the whole model on
// one line, "desc{D} tags[N{T} ...] return{T} params[N K{T} ...]
// throws[N K{T} ...]", the return part only when the return tag has a name.
std::string dump_javadoc(const javadoc_t& doc);

#endif  // FERRULE_JAVADOC_JAVADOC_H_
