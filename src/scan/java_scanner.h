#ifndef FERRULE_SCAN_JAVA_SCANNER_H_
#define FERRULE_SCAN_JAVA_SCANNER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/lex.h"
#include "scan/token.h"

// Offsets of the opening and the closing "/" of the last captured javadoc
// comment.
struct comment_range_t {
  uint32_t begin = 0;       // offset of the "/" of "/**"
  uint32_t end = 0;         // offset of the "/" of "*/"
  uint32_t begin_line = 0;  // line of the "/" of "/**", from 1

  // A comment counts only when it spans more than six bytes.
  bool has_comment() const { return end - begin > 5; }
  void clear() { begin = end = begin_line = 0; }
};

// Turns the characters of a lex_t into the tokens of the declaration
// grammar. Swallows white space, comments, modifiers, array brackets,
// initializers and blocks; records the last javadoc comment met between
// tokens and the offset at which the current declaration begins.
class java_scanner_t {
 public:
  // `reader` and `err`, where its messages go, are not owned and must
  // outlive the scanner.
  java_scanner_t(lex_t* reader, std::ostream* err);
  java_scanner_t(const java_scanner_t&) = delete;
  java_scanner_t& operator=(const java_scanner_t&) = delete;
  virtual ~java_scanner_t();

  // Returns a token code (2 to 20), scan_end (-1) at the end of the text,
  // or scan_error (-6) after reporting an unclosed comment, initializer or
  // block on the error stream.
  virtual int next_token();

  // Forwards to the reader: 0, or -2 when the file cannot be opened.
  int open(const std::string& name);

  const std::string& word() const { return word_; }
  // Where the last word read began: its offset and line.
  uint32_t word_offset() const { return word_offset_; }
  uint32_t word_line() const { return word_line_; }
  int32_t line() const { return reader_->line(); }
  const std::string& file_name() const { return reader_->file_name(); }

  // The next "{" opens a class or interface body (tok_body_open).
  void expect_body() { body_expected_ = true; }

  comment_range_t& comment_range() { return comment_; }
  const comment_range_t& comment_range() const { return comment_; }

  void copy_range(uint32_t from, uint32_t to, std::string* out) const {
    reader_->copy_range(from, to, out);
  }
  // The whole loaded text.
  std::string_view text() const { return reader_->text(); }

  uint32_t decl_start() const { return decl_start_; }
  bool has_decl_start() const { return decl_start_set_; }
  void reset_decl_start() {
    decl_start_ = UINT32_MAX;
    decl_start_set_ = false;
  }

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
  // After "=": tok_initializer with the ending "," or ";" put back, or
  // scan_error after reporting.
  int skip_initializer();
  void skip_quoted(char quote);
  void skip_brackets();
  // After "{": tok_body_open, tok_block, or scan_error after reporting.
  int read_block();
  // Returns a keyword's code, scan_skip_word for a modifier, else tok_ident
  // (scan/reserved_words.h).
  int read_word(char first);
  void mark_decl_start();
  // Writes the position prefix and `message` on the error stream, flushed;
  // returns `code`.
  int report(const char* message, int code);
  // report "Unclosed multiline comment" with scan_error.
  int unclosed_comment();
  int unexpected_char(char c);

  lex_t* reader_;                         // not owned
  std::ostream* err_;                     // not owned
  std::string word_;                      // the last word read
  uint32_t word_offset_ = 0;              // where it began
  uint32_t word_line_ = 0;
  bool body_expected_ = false;            // next "{" opens a body
  comment_range_t comment_;               // last captured javadoc comment
  uint32_t decl_start_ = UINT32_MAX;      // first word since the last reset
  bool decl_start_set_ = false;           // decl_start_ holds an offset
};

#endif  // FERRULE_SCAN_JAVA_SCANNER_H_
