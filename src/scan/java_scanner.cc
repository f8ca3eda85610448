// The Java token scanner. next_token drops white space, comments, modifiers
// and empty array brackets, and swallows whole every variable initializer
// ("=" up to the next "," or ";" outside parentheses and braces) and every
// block ("{" up to its matching close) except the one "{" announced by
// expect_body. Comments met between tokens are checked for "/**": the range
// of the last such comment stays in comment_ until the parser clears it.
// The first word after a reset fixes decl_start_. Runs of characters that
// matter to no step (white space between tokens, the inside of comments,
// literals, blocks and initializers, the letters of a word) are passed over
// by the lex_t in one go, which leaves its line and offsets exactly as
// reading them one at a time would; every character that matters is taken
// and handled one at a time. word_ keeps its capacity, so nothing is
// allocated per character. Tested by scan/java_scanner_test.cc, which also
// compares every step with a character-at-a-time reading.

#include "scan/java_scanner.h"

#include <ostream>

#include "scan/char_class.h"
#include "scan/reserved_words.h"

namespace {

// What each step stops at; every other character is passed over.
// Between tokens: anything but white space.
constexpr lex_byte_set_t token_stops = lex_byte_set_if([](char c) { return !is_space(c); });
// Inside a word: the characters that continue it.
constexpr lex_byte_set_t word_chars = lex_byte_set_if(is_word_char);
// Inside a skipped block: nesting, literals and comments.
constexpr lex_byte_set_t block_stops = lex_byte_set("{}()\"'/");
constexpr lex_byte_set_t block_openers = lex_byte_set("{(");
constexpr lex_byte_set_t block_closers = lex_byte_set("})");
// Inside an initializer: the same and its two ends.
constexpr lex_byte_set_t initializer_stops = lex_byte_set(";,{}()\"'/");
// Inside a block comment: a star, which may close it.
constexpr lex_byte_set_t comment_stops = lex_byte_set("*");
// Inside a line comment: its line feed.
constexpr lex_byte_set_t line_end_stops = lex_byte_set("\n");
// Inside a literal: its quote and the backslash.
constexpr lex_byte_set_t string_stops = lex_byte_set("\"\\");
constexpr lex_byte_set_t char_stops = lex_byte_set("'\\");

}  // namespace

java_scanner_t::java_scanner_t(lex_t* reader, std::ostream* err)
    : reader_(reader), err_(err) {}

java_scanner_t::~java_scanner_t() = default;

int java_scanner_t::open(const std::string& name) { return reader_->open(name, *err_); }

int java_scanner_t::next_token() {
  for (;;) {
    char c;
    if (reader_->get_next_of(token_stops, &c) != 0)
      return scan_end;  // white space is passed over
    int r = skip_comment(c, /*capture=*/true);
    if (r == scan_comment)
      continue;
    if (r != 0)
      return r;
    switch (c) {
      case '(':
        return tok_lparen;
      case ')':
        return tok_rparen;
      case '*':
        return tok_star;
      case ',':
        return tok_comma;
      case '.':
        return tok_dot;
      case ';':
        return tok_semicolon;
      case '}':
        return tok_rbrace;
      case '=':
        return skip_initializer();
      case '[':
        skip_brackets();
        continue;
      case '{':
        return read_block();
      default:
        break;
    }
    if (!is_word_start(c))
      return unexpected_char(c);
    mark_decl_start();
    word_offset_ = reader_->last_offset();
    word_line_ = static_cast<uint32_t>(reader_->line());
    r = read_word(c);
    if (r != scan_skip_word)
      return r;
  }
}

void java_scanner_t::mark_decl_start() {
  if (decl_start_set_)
    return;
  decl_start_ = reader_->last_offset();
  decl_start_set_ = true;
}

int java_scanner_t::read_word(char first) {
  word_.clear();
  word_.push_back(first);
  reader_->take_run(word_chars, &word_);
  return reserved_word_code(word_);
}

int java_scanner_t::skip_comment_after_slash(bool capture) {
  uint32_t start = reader_->last_offset();
  uint32_t start_line = static_cast<uint32_t>(reader_->line());
  char next;
  if (reader_->get(&next) != 0)
    return scan_end;  // a lone "/" at the very end is dropped
  if (next == '*')
    return skip_block_comment(start, start_line, capture);
  if (next == '/')
    return skip_line_comment();
  reader_->unget();
  return 0;
}

int java_scanner_t::skip_block_comment(uint32_t start, uint32_t start_line, bool capture) {
  char c;
  if (reader_->get(&c) != 0)
    return unclosed_comment();
  // A star right after "/*" makes a javadoc comment. It replaces the one
  // captured before only when it is long enough to count: a short one
  // such as "/**/" inside a declaration must not hide the comment in front
  // of it (which would then get a second comment on every rewrite).
  bool captured = c == '*' && capture;
  for (;;) {
    // A star followed by another character: that character is looked at
    // next, as the star's follower or as the start of a run.
    while (c == '*') {
      if (reader_->get(&c) != 0)
        return unclosed_comment();
      if (c == '/') {
        if (captured) {
          comment_range_t found{start, reader_->last_offset(), start_line};
          if (found.has_comment())
            comment_ = found;
        }
        return scan_comment;
      }
    }
    if (reader_->get_next_of(comment_stops, &c) != 0)
      return unclosed_comment();
  }
}

int java_scanner_t::skip_line_comment() {
  char c;
  if (reader_->get_next_of(line_end_stops, &c) != 0)
    return scan_end;
  return scan_comment;  // at its line feed
}

int java_scanner_t::skip_initializer() {
  int level = 0;
  for (;;) {
    char c;
    if (reader_->get_next_of(initializer_stops, &c) != 0)
      break;
    int r = skip_comment(c, /*capture=*/false);
    if (r != 0 && r != scan_comment)
      break;
    // After a skipped comment c is still its "/", which matches no case.
    switch (c) {
      case ';':
      case ',':
        if (level == 0) {
          reader_->unget();
          return tok_initializer;
        }
        break;
      case '{':
      case '(':
        ++level;
        break;
      case '}':
      case ')':
        if (level > 0)
          --level;
        break;
      case '"':
      case '\'':
        skip_quoted(c);
        break;
      default:
        break;
    }
  }
  return report("Unclosed variable initializer", scan_error);
}

void java_scanner_t::skip_quoted(char quote) {
  const lex_byte_set_t& stops = quote == '"' ? string_stops : char_stops;
  char c;
  for (;;) {
    if (reader_->get_next_of(stops, &c) != 0)
      return;
    if (c == quote)
      return;
    if (reader_->get(&c) != 0)  // the character after a backslash
      return;
  }
}

void java_scanner_t::skip_brackets() {
  char c;
  for (;;) {
    if (reader_->get(&c) != 0)
      return;
    if (c == ']')
      return;
    if (!is_space(c)) {
      reader_->unget();
      return;
    }
  }
}

int java_scanner_t::read_block() {
  if (body_expected_) {
    body_expected_ = false;
    return tok_body_open;
  }
  // "{" and "(" add a level and "}" and ")" take one away, passed over by
  // the reader until the one that closes the block.
  int level = 1;
  for (;;) {
    char c;
    if (reader_->get_next_of_nested(block_stops, block_openers, block_closers, &level, &c) != 0)
      break;
    if (level == 0)
      return tok_block;
    int r = skip_comment(c, /*capture=*/false);
    if (r != 0 && r != scan_comment)
      break;
    if (c == '"' || c == '\'')
      skip_quoted(c);
  }
  return report("Unclosed block", scan_error);
}

int java_scanner_t::unclosed_comment() {
  return report("Unclosed multiline comment", scan_error);
}

int java_scanner_t::report(const char* message, int code) {
  reader_->print_position(*err_);
  *err_ << message << '\n' << std::flush;
  return code;
}

int java_scanner_t::unexpected_char(char c) {
  reader_->print_position(*err_);
  // Only the byte's code is written, never the byte itself.
  *err_ << "Unexpected char: " << " (0x" << std::hex
        << static_cast<unsigned>(static_cast<uint8_t>(c)) << std::dec << ")\n"
        << std::flush;
  return tok_bad_char;
}
