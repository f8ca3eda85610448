#ifndef FERRULE_SCAN_JAVA_SCANNER_H_
#define FERRULE_SCAN_JAVA_SCANNER_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scan/declaration_attributes.h"
#include "scan/lex.h"
#include "scan/token.h"

// Offsets of the opening and the closing "/" of the last captured javadoc
// comment; for a Markdown comment (a run of "///" lines), of the first "/"
// and of the last byte of the last line before its line end.
struct comment_range_t {
  uint32_t begin = 0;       // offset of the "/" of "/**" (or of the first "///")
  uint32_t end = 0;         // offset of the "/" of "*/"
  uint32_t begin_line = 0;  // line of the "/" of "/**", from 1
  // Modern mode: it stands behind the declaration's first annotation or
  // modifier, with nothing but annotations and modifiers in front of it;
  // such a comment does not replace one met in front of the declaration.
  bool after_start = false;
  bool markdown = false;    // a run of "///" lines

  // A comment counts only when it spans more than six bytes; a Markdown
  // comment always does.
  bool has_comment() const { return markdown || end - begin > 5; }
  void clear() {
    begin = end = begin_line = 0;
    after_start = false;
    markdown = false;
  }
};

// Turns the characters of a lex_t into the tokens of the declaration
// grammar. Swallows white space, comments, modifiers, array brackets,
// initializers and blocks; records the last javadoc comment met between
// tokens, the offset at which the current declaration begins and the
// modifiers (and, in modern mode, the annotations) in front of it. Both the
// comment and the start are forgotten when the token after a type body's
// "}" is asked for: a comment left at a body's end documents nothing.
//
// In modern mode (Java 5 and later, for the modern grammar) it also
// swallows annotations (noting @Override), type arguments, "..." and the
// contextual modifiers, the arguments of enum constants, an annotation
// element's default value, a "permits" clause and a byte order mark; hands
// on a declaration's type parameters as one tok_type_params (their names
// in type_params()); reads "enum", "record", "@interface" and a whole
// module declaration as tokens; knows text blocks in initializers and
// blocks; reads "$" and the bytes from 0x80 up as word characters, and
// Unicode escapes ("\\u00e9", any number of "u") in names, where they stay
// as written, and between tokens, where one of white space is white
// space (a keyword or modifier spelled with escapes reads as such); and
// hands on a qualified receiver parameter's name ("Outer.this") as the
// word "this".
class java_scanner_t {
 public:
  // `reader` and `err`, where its messages go, are not owned and must
  // outlive the scanner.
  java_scanner_t(lex_t* reader, std::ostream* err, bool modern = false);
  java_scanner_t(const java_scanner_t&) = delete;
  java_scanner_t& operator=(const java_scanner_t&) = delete;
  virtual ~java_scanner_t();

  // Returns a token code (2 to 20, and 44 to 48 in modern mode), scan_end
  // (-1) at the end of the text, or scan_error (-6) after reporting an
  // unclosed comment, initializer, block, annotation or type parameter
  // list on the error stream.
  virtual int next_token();

  // Forwards to the reader: 0, or -2 when the file cannot be opened.
  int open(const std::string& name);

  // The last word read: a view of the loaded text where it spells the word
  // as it is, else of the scanner's copy; valid until the next token.
  std::string_view word() const { return word_view_; }
  // Where the last word read began: its offset and line.
  uint32_t word_offset() const { return word_offset_; }
  uint32_t word_line() const { return word_line_; }
  int32_t line() const { return reader_->line(); }
  const std::string& file_name() const { return reader_->file_name(); }

  // The next "{" opens a class or interface body (tok_body_open).
  void expect_body() { body_expected_ = true; }

  // Java 23 and later: a run of "///" lines met between tokens is a
  // javadoc comment, captured like a "/**" one (the later of the two wins).
  void read_markdown_comments(bool on) { markdown_ = on; }

  comment_range_t& comment_range() { return comment_; }
  const comment_range_t& comment_range() const { return comment_; }

  void copy_range(uint32_t from, uint32_t to, std::string* out) const {
    reader_->copy_range(from, to, out);
  }
  // The whole loaded text.
  std::string_view text() const { return reader_->text(); }

  uint32_t decl_start() const { return decl_start_; }
  bool has_decl_start() const { return decl_start_set_; }
  // Also forgets an @Override, the modifiers and the annotations met
  // since the last reset.
  void reset_decl_start() {
    decl_start_ = UINT32_MAX;
    decl_start_set_ = false;
    override_seen_ = false;
    modifiers_ = 0;
    annotations_.clear();
    paren_seen_ = false;
    decl_token_seen_ = false;
  }

  // The modifiers met since the last reset_decl_start before the first
  // tok_lparen handed on: those of the declaration under way, not those of
  // its parameters or components.
  modifier_set_t modifiers() const { return modifiers_; }
  // Modern mode: the annotations met so, in source order, without those
  // inside type parameters. Valid until the next reset_decl_start; the
  // views point into text().
  std::span<const annotation_t> annotations() const { return annotations_; }

  bool modern() const { return modern_; }
  // Modern mode: an @Override annotation came since the last
  // reset_decl_start.
  bool override_seen() const { return override_seen_; }
  // Modern mode: the names of the last tok_type_params, each followed by
  // one blank ("T E ").
  const std::string& type_params() const { return type_params_; }

 private:
  // After a "/": 0 when no comment starts here (the next character is put
  // back), scan_comment after skipping one, scan_end at the end of the
  // text, scan_error after reporting an unclosed comment. With `capture`
  // a javadoc comment's range goes into comment_.
  int skip_comment(char c, bool capture) {
    return c == '/' ? skip_comment_after_slash(capture) : 0;
  }
  int skip_comment_after_slash(bool capture);
  int skip_block_comment(uint32_t start, uint32_t start_line, bool capture);
  int skip_line_comment();
  // After the "//" of a "///" line: the run of such lines that it begins
  // (each line's blanks, "///" and text, up to a line that is not one),
  // captured; the reader stops after the last line's line feed.
  int skip_markdown_comment(uint32_t start, uint32_t start_line);
  // After "=": tok_initializer with the ending "," or ";" put back, or
  // scan_error after reporting. The modern one also passes over text
  // blocks and over the commas inside type arguments.
  template <bool modern>
  int skip_initializer();
  void skip_quoted(char quote);
  void skip_brackets();
  // After "{": tok_body_open, tok_block, or scan_error after reporting.
  int read_block();
  // Returns a keyword's code, scan_skip_word for a modifier, else tok_ident
  // (scan/reserved_words.h).
  int read_word(char first);
  // The declaration starts at `at` (by default where the last character
  // read began) unless its start is known.
  void mark_decl_start(uint32_t at);
  void mark_decl_start() { mark_decl_start(reader_->last_offset()); }
  // Writes the position prefix and `message` on the error stream, flushed;
  // returns `code`.
  int report(const char* message, int code);
  // report "Unclosed multiline comment" with scan_error.
  int unclosed_comment();
  int unexpected_char(char c);

  int next_classic_token();
  // Modern mode (java_scanner.cc says what each step swallows).
  int next_modern_token();
  // Tracks the token handed on: bodies expected and open, enum constants.
  int note_token(int code);
  int read_modern_word(char first);
  // After a name's first character in *out (a lone "\\" when an escape
  // begins it): the rest of the name, Unicode escapes included, appended.
  // Returns whether the name holds an escape.
  bool take_name_rest(std::string* out);
  // The next `count` bytes, appended to *out or passed over; fewer at the
  // end of the text.
  void take_bytes(size_t count, std::string* out);
  void skip_bytes(size_t count);
  // A name begins at offset `at`: a word character or an escape of one
  // that is no digit.
  bool name_starts_at(uint32_t at) const;
  // Inside parentheses, after a name: a qualified receiver's rest
  // (".this", "Inner.this" after "Outer") taken, the word becoming "this";
  // else nothing is read.
  void take_qualified_this();
  // A word that scan_contextual names: its token code, scan_skip_word when
  // it is dropped (a modifier, or a clause swallowed), or scan_error.
  int contextual_word();
  // After "@": tok_at_interface, 0 after swallowing an annotation, or
  // scan_error. With `record` the annotation joins annotations_ unless a
  // "(" has been handed on since the last reset.
  int read_annotation(bool record);
  // Adds the bits of a modifier just read, unless a "(" has been handed on
  // since the last reset.
  void note_modifier(modifier_set_t bits) {
    if (!paren_seen_)
      modifiers_ |= bits;
  }
  // After "<": tok_type_params, 0 after swallowing type arguments, or
  // scan_error.
  int read_angle();
  int skip_type_arguments();
  int read_type_params();
  // After "(": the balanced parentheses swallowed; scan_error at the end.
  int skip_parens();
  // An annotation element's default value, up to its ";".
  int skip_default_value();
  // "module NAME {...}" after "module": tok_module or scan_error.
  int skip_module();
  // At a "<" inside an initializer: whether type arguments start here
  // (only names, ".", ",", "?", "&", "[]", "@" and nested "<>" up to the
  // matching ">"); if so *end is the offset of that ">".
  bool type_arguments_at(uint32_t at, uint32_t* end) const;
  // After the opening quote of a literal, the text block rest included.
  void skip_literal(char quote);
  void skip_text_block();
  // The byte at offset `at`, or 0 beyond the text.
  char byte_at(uint32_t at) const;
  // The first byte from the reading position on that is no white space
  // (0 at the end), and its offset.
  char peek_past_space(uint32_t* at) const;

  lex_t* reader_;                         // not owned
  std::ostream* err_;                     // not owned
  std::string word_;                      // the last word read, when copied
  std::string_view word_view_;            // it, in the text or in word_
  uint32_t word_offset_ = 0;              // where it began
  uint32_t word_line_ = 0;
  bool body_expected_ = false;            // next "{" opens a body
  comment_range_t comment_;               // last captured javadoc comment
  uint32_t decl_start_ = UINT32_MAX;      // first word since the last reset
  bool decl_start_set_ = false;           // decl_start_ holds an offset
  bool modern_ = false;                   // the modern grammar's tokens
  bool markdown_ = false;                 // "///" runs are javadoc comments
  bool override_seen_ = false;            // @Override since the last reset
  bool enum_pending_ = false;             // the next body opened is an enum's
  bool enum_constants_ = false;           // among an enum's constants
  int32_t previous_ = 0;                  // the last token handed on
  int32_t before_previous_ = 0;           // the one before it
  uint32_t body_depth_ = 0;               // open type bodies
  std::string type_params_;               // names of the last type parameters
  std::string annotation_;                // name of the annotation being read
  modifier_set_t modifiers_ = 0;          // modifiers since the last reset
  std::vector<annotation_t> annotations_; // annotations since the last reset
  bool paren_seen_ = false;               // a tok_lparen since the last reset
  bool body_closed_ = false;              // the last token handed on was a "}"
  bool decl_token_seen_ = false;          // a token handed on since decl_start_ was set
  std::string plain_word_;                // a word with escapes, as they spell it
};

#endif  // FERRULE_SCAN_JAVA_SCANNER_H_
