// The Java token scanner. next_token drops white space, comments, modifiers
// and empty array brackets, and swallows whole every variable initializer
// ("=" up to the next "," or ";" outside parentheses and braces) and every
// block ("{" up to its matching close) except the one "{" announced by
// expect_body. Comments met between tokens are checked for "/**": the range
// of the last such comment stays in comment_ until the parser clears it.
// The first word after a reset fixes decl_start_. Characters are taken one
// at a time from the lex_t; word_ keeps its capacity, so nothing is
// allocated per character. Tested by scan/java_scanner_test.cc.

#include "scan/java_scanner.h"

#include <iostream>

#include "scan/char_class.h"

java_scanner_t::java_scanner_t(lex_t* reader)
    : reader_(reader),
      keywords_{
          {"package", tok_package},     {"import", tok_import},
          {"class", tok_class},         {"interface", tok_interface},
          {"extends", tok_extends},     {"implements", tok_implements},
          {"throws", tok_throws},
      },
      modifiers_{"public",    "protected", "private",  "static",
                 "abstract",  "final",     "native",   "synchronized",
                 "transient", "volatile",  "strictfp"} {
  auto note = [this](const std::string& w) {
    if (w.size() < 16)
      reserved_lengths_[static_cast<uint8_t>(w[0])] |=
          static_cast<uint16_t>(1u << w.size());
  };
  for (const auto& k : keywords_)
    note(k.first);
  for (const auto& m : modifiers_)
    note(m);
}

java_scanner_t::~java_scanner_t() = default;

int java_scanner_t::open(const std::string& name) { return reader_->open(name); }

int java_scanner_t::next_token() {
  for (;;) {
    char c;
    if (reader_->get(&c) != 0)
      return scan_end;
    if (is_space(c))
      continue;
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
  char c = first;
  for (;;) {
    word_ += c;
    if (reader_->get(&c) != 0)
      break;
    if (!is_word_char(c)) {
      reader_->unget();
      break;
    }
  }
  // Every keyword and modifier is 5 to 12 bytes of lower-case letters: a
  // word whose first byte and length match none of them is an identifier.
  uint16_t lengths = reserved_lengths_[static_cast<uint8_t>(word_[0])];
  if (word_.size() >= 16 || (lengths & (1u << word_.size())) == 0)
    return tok_ident;
  auto keyword = keywords_.find(word_);
  if (keyword != keywords_.end())
    return keyword->second;
  if (modifiers_.count(word_) != 0)
    return scan_skip_word;
  return tok_ident;
}

int java_scanner_t::skip_comment(char c, bool capture) {
  if (c != '/')
    return 0;
  uint32_t start = reader_->last_offset();
  char next;
  if (reader_->get(&next) != 0)
    return scan_end;  // a lone "/" at the very end is dropped
  if (next == '*')
    return skip_block_comment(start, capture);
  if (next == '/')
    return skip_line_comment();
  reader_->unget();
  return 0;
}

int java_scanner_t::skip_block_comment(uint32_t start, bool capture) {
  bool first = true;      // the character right after "/*"
  bool captured = false;  // this comment began with "/**"
  for (;;) {
    char c;
    if (reader_->get(&c) != 0)
      break;
    if (c == '*') {
      if (first && capture) {
        comment_.begin = start;
        captured = true;
      }
      if (reader_->get(&c) != 0)
        break;
      if (c == '/') {
        if (captured)
          comment_.end = reader_->last_offset();
        return scan_comment;
      }
      reader_->unget();
    }
    first = false;
  }
  return report("Unclosed multiline comment", scan_error);
}

int java_scanner_t::skip_line_comment() {
  char c;
  do {
    if (reader_->get(&c) != 0)
      return scan_end;
  } while (c != '\n');
  return scan_comment;
}

int java_scanner_t::skip_initializer() {
  int level = 0;
  for (;;) {
    char c;
    if (reader_->get(&c) != 0)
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
  char c;
  for (;;) {
    if (reader_->get(&c) != 0)
      return;
    if (c == quote)
      return;
    if (c == '\\' && reader_->get(&c) != 0)  // the escaped character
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
  int level = 1;
  for (;;) {
    char c;
    if (reader_->get(&c) != 0)
      break;
    int r = skip_comment(c, /*capture=*/false);
    if (r != 0 && r != scan_comment)
      break;
    switch (c) {
      case '{':
      case '(':
        ++level;
        break;
      case '}':
      case ')':
        if (--level == 0)
          return tok_block;
        break;
      case '"':
      case '\'':
        skip_quoted(c);
        break;
      default:
        break;
    }
  }
  return report("Unclosed block", scan_error);
}

int java_scanner_t::report(const char* message, int code) {
  reader_->print_position(std::cerr);
  std::cerr << message << '\n' << std::flush;
  return code;
}

int java_scanner_t::unexpected_char(char c) {
  reader_->print_position(std::cerr);
  // Only the byte's code is written, never the byte itself.
  std::cerr << "Unexpected char: " << " (0x" << std::hex
            << static_cast<unsigned>(static_cast<uint8_t>(c)) << std::dec
            << ")\n"
            << std::flush;
  return tok_bad_char;
}
