// The Java token scanner. next_token drops white space, comments, modifiers
// and empty array brackets, and swallows whole every variable initializer
// ("=" up to the next "," or ";" outside parentheses and braces) and every
// block ("{" up to its matching close) except the one "{" announced by
// expect_body. Comments met between tokens are checked for "/**": the range
// of the last such comment stays in comment_ until the parser clears it.
// The first word after a reset fixes decl_start_; the modifiers dropped
// and, in modern mode, the annotations read after a reset are collected
// for the declaration under way until the first "(" handed on, so that
// those of parameters do not count (read_type_params never records
// any); an annotation is kept as two views into the text, its name and
// its arguments, in a vector whose capacity is reused. Runs of characters that
// matter to no step (white space between tokens, the inside of comments,
// literals, blocks and initializers, the letters of a word) are passed over
// by the lex_t in one go, which leaves its line and offsets exactly as
// reading them one at a time would; every character that matters is taken
// and handled one at a time. word_ keeps its capacity, so nothing is
// allocated per character. Tested by scan/java_scanner_test.cc, which also
// compares every step with a character-at-a-time reading.
//
// Modern mode runs next_modern_token instead, which swallows more (see
// java_scanner.h) and tells some characters apart by what precedes or
// follows them: a "<" after a type declaration's name, or where a member
// begins, opens type parameters, handed on as tok_type_params; after any
// other name it opens type arguments, swallowed with their nested "<>"
// ("Map<K, List<V>>" closes on ">>"). Inside an initializer a "<" at the
// top level is taken for type arguments only when up to its matching ">"
// nothing but names, ".", ",", "?", "&", "[]", "@" and blanks come, so
// that "new HashMap<K, V>()" keeps its comma while "x < y, c = p > q"
// ends at the comma. note_token follows the tokens handed on: the keywords
// of type declarations announce a body, and the body of an enum begins
// with its constants, whose "(...)" arguments are swallowed. Contextual
// words ("record", "sealed", "permits", ...) are keywords only where a
// name follows them. The classic mode is unchanged.

#include "scan/java_scanner.h"

#include <algorithm>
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

// Modern mode: the characters that a Unicode escape may stand for where
// a token is read, besides names and white space.
constexpr bool is_escaped_separator(char c) {
  return c != '\0' && std::string_view("(){};,.=[@<*").find(c) != std::string_view::npos;
}

// Modern mode. "$" and the bytes from 0x80 up (UTF-8 letters) are word
// characters too.
constexpr bool is_modern_word_start(char c) {
  return is_word_start(c) || c == '$' || static_cast<uint8_t>(c) >= 0x80;
}
constexpr bool is_modern_word_char(char c) {
  return is_word_char(c) || c == '$' || static_cast<uint8_t>(c) >= 0x80;
}
constexpr lex_byte_set_t modern_word_chars = lex_byte_set_if(is_modern_word_char);
// Inside an initializer: a "<" may open type arguments.
constexpr lex_byte_set_t modern_initializer_stops = lex_byte_set(";,{}()\"'/<");
// Inside parentheses: nesting, literals and comments.
constexpr lex_byte_set_t paren_stops = lex_byte_set("()\"'/");
constexpr lex_byte_set_t paren_openers = lex_byte_set("(");
constexpr lex_byte_set_t paren_closers = lex_byte_set(")");
// Inside type arguments: nesting, parentheses of annotations, literals
// and comments.
constexpr lex_byte_set_t angle_stops = lex_byte_set("<>()\"'/");
constexpr lex_byte_set_t brace_stops = lex_byte_set("{");
// Every set the scanner searches for can be searched 32 bytes at a time.
static_assert(token_stops.has_nibbles && block_stops.has_nibbles &&
                  initializer_stops.has_nibbles && comment_stops.has_nibbles &&
                  string_stops.has_nibbles && char_stops.has_nibbles &&
                  modern_initializer_stops.has_nibbles && paren_stops.has_nibbles &&
                  angle_stops.has_nibbles && brace_stops.has_nibbles,
              "a stop set without nibble tables");

// How far type_arguments_at looks for the closing ">".
constexpr uint32_t type_argument_lookahead = 512;

}  // namespace

java_scanner_t::java_scanner_t(lex_t* reader, std::ostream* err, bool modern)
    : reader_(reader), err_(err), modern_(modern) {}

java_scanner_t::~java_scanner_t() = default;

int java_scanner_t::open(const std::string& name) { return reader_->open(name, *err_); }

int java_scanner_t::next_token() {
  if (body_closed_) {
    // The "}" handed on last closed a type body: a comment or a start met
    // before it belongs to no later declaration. Forgotten only now, so
    // that a check that had the "}" in view still saw them.
    body_closed_ = false;
    comment_.clear();
    reset_decl_start();
  }
  const int code = modern_ ? note_token(next_modern_token()) : next_classic_token();
  if (decl_start_set_)
    decl_token_seen_ = true;
  return code;
}

int java_scanner_t::next_classic_token() {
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
        paren_seen_ = true;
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
        body_closed_ = true;  // only a type body's "}" is handed on
        return tok_rbrace;
      case '=':
        return skip_initializer<false>();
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
    note_modifier(modifier_of(word_view_));
  }
}

void java_scanner_t::mark_decl_start(uint32_t at) {
  if (decl_start_set_)
    return;
  decl_start_ = at;
  decl_start_set_ = true;
}

int java_scanner_t::read_word(char first) {
  // Most words stand in the text as they are read (no carriage return in
  // them): viewed there, not copied.
  const uint32_t at = reader_->last_offset();
  std::string_view rest;
  if (reader_->position() == at + 1 && reader_->take_plain_run(word_chars, &rest)) {
    word_view_ = text().substr(at, rest.size() + 1);
    return reserved_word_code(word_view_);
  }
  word_.clear();
  word_.push_back(first);
  reader_->take_run(word_chars, &word_);
  word_view_ = word_;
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
  if (next == '/') {
    if (capture && markdown_ && byte_at(reader_->position()) == '/')
      return skip_markdown_comment(start, start_line);
    return skip_line_comment();
  }
  reader_->unget();
  return 0;
}

int java_scanner_t::skip_markdown_comment(uint32_t start, uint32_t start_line) {
  const std::string_view t = text();
  // As for a "/**" comment: one behind a declaration's first annotation or
  // modifier does not replace one in front of the declaration.
  const bool after_start = modern_ && decl_start_set_ && !decl_token_seen_;
  const bool captured = !(after_start && comment_.has_comment() && !comment_.after_start);
  for (;;) {
    char c;
    if (reader_->get_next_of(line_end_stops, &c) != 0)
      return scan_end;  // no line end: nothing can follow it to document
    // The line ends before its line feed and a carriage return in front.
    const uint32_t feed = reader_->last_offset();
    const uint32_t end = t[feed - 1] == '\r' ? feed - 2 : feed - 1;
    if (captured)
      comment_ = comment_range_t{start, end, start_line, after_start, /*markdown=*/true};
    // The next line continues the run when its blanks (blank, tab, form
    // feed: no line end) are followed by "///".
    uint32_t p = feed + 1;
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\f'))
      ++p;
    if (t.size() - p < 3 || t.substr(p, 3) != "///")
      return scan_comment;  // after its line feed
    while (reader_->position() < p + 3 && reader_->get(&c) == 0) {
    }
  }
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
          // Modern mode: behind the first annotation or modifier of a
          // declaration, before any of its tokens.
          const bool after_start = modern_ && decl_start_set_ && !decl_token_seen_;
          comment_range_t found{start, reader_->last_offset(), start_line, after_start};
          // One there stays where a comment in front of the declaration
          // was met: that is the declaration's.
          const bool in_front = comment_.has_comment() && !comment_.after_start;
          if (found.has_comment() && !(after_start && in_front))
            comment_ = found;
        }
        return scan_comment;
      }
    }
    // Only a star before a "/" (or a carriage return, or the end) can
    // close the comment; the reader passes over the others.
    if (reader_->get_next_of_before(comment_stops, '/', &c) != 0)
      return unclosed_comment();
  }
}

int java_scanner_t::skip_line_comment() {
  char c;
  if (reader_->get_next_of(line_end_stops, &c) != 0)
    return scan_end;
  return scan_comment;  // at its line feed
}

template <bool modern>
int java_scanner_t::skip_initializer() {
  const lex_byte_set_t& stops = modern ? modern_initializer_stops : initializer_stops;
  int level = 0;
  for (;;) {
    char c;
    if (reader_->get_next_of(stops, &c) != 0)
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
        if constexpr (modern)
          skip_literal(c);  // text blocks too
        else
          skip_quoted(c);
        break;
      case '<':
        // Only the modern stops hold "<": type arguments, whose commas do
        // not end the declarator.
        if constexpr (modern) {
          uint32_t end = 0;
          if (level == 0 && type_arguments_at(reader_->last_offset(), &end)) {
            while (reader_->last_offset() != end && reader_->get(&c) == 0) {
            }
          }
        }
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
      skip_literal(c);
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

// Modern mode.

int java_scanner_t::next_modern_token() {
  for (;;) {
    char c;
    if (reader_->get_next_of(token_stops, &c) != 0)
      return scan_end;
    int r = skip_comment(c, /*capture=*/true);
    if (r == scan_comment)
      continue;
    if (r != 0)
      return r;
    const uint32_t char_at = reader_->last_offset();  // where c begins, an escape too
    uint32_t unit = 0;
    const size_t escape = c == '\\' ? unicode_escape_length(text(), char_at, &unit) : 0;
    if (escape != 0 && unit < 0x80 && is_escaped_separator(static_cast<char>(unit))) {
      skip_bytes(escape - 1);  // a separator written as an escape
      c = static_cast<char>(unit);
    }
    switch (c) {
      case '(':
        if (enum_constants_ && previous_ == tok_ident) {
          r = skip_parens();  // an enum constant's arguments
          if (r != 0)
            return r;
          continue;
        }
        paren_seen_ = true;
        return tok_lparen;
      case ')':
        return tok_rparen;
      case '*':
        return tok_star;
      case ',':
        return tok_comma;
      case '.':
        if (byte_at(reader_->position()) == '.' && byte_at(reader_->position() + 1) == '.') {
          reader_->get(&c);  // the rest of "..."
          reader_->get(&c);
          continue;
        }
        return tok_dot;
      case ';':
        return tok_semicolon;
      case '}':
        body_closed_ = true;  // only a type body's "}" is handed on
        return tok_rbrace;
      case '=':
        return skip_initializer<true>();
      case '[':
        skip_brackets();
        continue;
      case '{':
        return read_block();
      case '@':
        mark_decl_start(char_at);
        r = read_annotation(/*record=*/true);
        if (r != 0)
          return r;
        continue;
      case '<':
        r = read_angle();
        if (r != 0)
          return r;
        continue;
      default:
        break;
    }
    if (c == '\xEF' && reader_->last_offset() == 0 && byte_at(1) == '\xBB' &&
        byte_at(2) == '\xBF') {
      reader_->get(&c);  // the rest of the byte order mark
      reader_->get(&c);
      continue;
    }
    if (escape != 0 && unit < 0x80 && is_space(static_cast<char>(unit))) {
      skip_bytes(escape - 1);  // white space written as an escape
      continue;
    }
    const bool escaped_start = escape != 0 && name_starts_at(char_at);
    if (!is_modern_word_start(c) && !escaped_start)
      return unexpected_char(c);
    mark_decl_start();
    word_offset_ = reader_->last_offset();
    word_line_ = static_cast<uint32_t>(reader_->line());
    r = read_modern_word(c);
    if (r == tok_ident && paren_seen_)
      take_qualified_this();
    if (r == scan_contextual)
      r = contextual_word();
    else if (r == scan_skip_word)
      note_modifier(modifier_of(word_view_));
    if (r != scan_skip_word)
      return r;
  }
}

int java_scanner_t::note_token(int code) {
  switch (code) {
    case tok_enum:
      enum_pending_ = true;
      body_expected_ = true;
      break;
    case tok_class:
    case tok_interface:
    case tok_record:
    case tok_at_interface:
      body_expected_ = true;
      break;
    case tok_body_open:
      ++body_depth_;
      enum_constants_ = enum_pending_;
      enum_pending_ = false;
      break;
    case tok_rbrace:
      if (body_depth_ > 0)
        --body_depth_;
      enum_constants_ = false;
      break;
    case tok_semicolon:
      enum_constants_ = false;
      break;
    default:
      break;
  }
  before_previous_ = previous_;
  previous_ = code;
  return code;
}

int java_scanner_t::read_modern_word(char first) {
  // As read_word: most words are viewed in the text. One that goes on in
  // an escape is copied from there.
  const uint32_t at = reader_->last_offset();
  std::string_view rest;
  if (first != '\\' && reader_->position() == at + 1 &&
      reader_->take_plain_run(modern_word_chars, &rest)) {
    uint32_t unit = 0;
    const size_t escape = unicode_escape_length(text(), reader_->position(), &unit);
    if (escape == 0 || !is_escaped_name_unit(unit)) {
      word_view_ = text().substr(at, rest.size() + 1);
      return modern_reserved_word_code(word_view_);
    }
    word_.assign(text().substr(at, rest.size() + 1));
  } else {
    word_.clear();
    word_.push_back(first);
  }
  const bool escaped = take_name_rest(&word_);
  word_view_ = word_;
  if (!escaped)
    return modern_reserved_word_code(word_);
  // A word with escapes: a keyword or modifier when what they stand for
  // spells one (only ASCII does), then handed on as that word; a name
  // keeps its escapes as written.
  std::string& plain = plain_word_;
  plain.clear();
  for (size_t i = 0; i < word_.size(); ++i) {
    uint32_t unit = 0;
    const size_t escape = unicode_escape_length(word_, i, &unit);
    if (escape == 0) {
      plain.push_back(word_[i]);
      continue;
    }
    if (unit >= 0x80)
      return tok_ident;
    plain.push_back(static_cast<char>(unit));
    i += escape - 1;
  }
  const int code = modern_reserved_word_code(plain);
  if (code != tok_ident) {
    word_.swap(plain);
    word_view_ = word_;
  }
  return code;
}

bool java_scanner_t::take_name_rest(std::string* out) {
  bool escaped = false;
  if (out->size() == 1 && (*out)[0] == '\\') {
    // The first character was the backslash of an escape.
    uint32_t unit = 0;
    const size_t escape = unicode_escape_length(text(), reader_->last_offset(), &unit);
    take_bytes(escape - 1, out);
    escaped = true;
  }
  for (;;) {
    reader_->take_run(modern_word_chars, out);
    uint32_t unit = 0;
    const size_t escape = unicode_escape_length(text(), reader_->position(), &unit);
    if (escape == 0 || !is_escaped_name_unit(unit))
      return escaped;
    take_bytes(escape, out);
    escaped = true;
  }
}

void java_scanner_t::take_bytes(size_t count, std::string* out) {
  for (size_t k = 0; k < count; ++k) {
    char c;
    if (reader_->get(&c) != 0)
      return;
    out->push_back(c);
  }
}

void java_scanner_t::skip_bytes(size_t count) {
  for (size_t k = 0; k < count; ++k) {
    char c;
    if (reader_->get(&c) != 0)
      return;
  }
}

bool java_scanner_t::name_starts_at(uint32_t at) const {
  const char c = byte_at(at);
  if (is_modern_word_start(c))
    return true;
  uint32_t unit = 0;
  return unicode_escape_length(text(), at, &unit) != 0 && is_escaped_name_unit(unit) &&
         !(unit < 0x80 && is_digit(static_cast<char>(unit)));
}

void java_scanner_t::take_qualified_this() {
  // After the word: ". NAME" any number of times, then ". this" that no
  // word character continues.
  const std::string_view t = text();
  uint32_t p = reader_->position();
  for (;;) {
    while (p < t.size() && is_space(t[p]))
      ++p;
    if (p >= t.size() || t[p] != '.')
      return;
    ++p;
    while (p < t.size() && is_space(t[p]))
      ++p;
    if (p >= t.size() || !is_modern_word_start(t[p]))
      return;
    const uint32_t name = p;
    while (p < t.size() && is_modern_word_char(t[p]))
      ++p;
    if (t.substr(name, p - name) == "this")
      break;
  }
  char c;
  while (reader_->position() != p && reader_->get(&c) == 0) {
  }
  word_ = "this";
  word_view_ = word_;
}

int java_scanner_t::contextual_word() {
  uint32_t at = 0;
  peek_past_space(&at);
  const bool name_follows = name_starts_at(at);
  const std::string_view word = word_view_;
  if (word == "record")
    return name_follows ? tok_record : tok_ident;
  if (word == "sealed") {
    if (!name_follows)
      return tok_ident;
    note_modifier(modifier_sealed);
    return scan_skip_word;
  }
  if (word == "non") {
    // "non-sealed": the rest taken, a modifier.
    const uint32_t p = reader_->position();
    if (text().substr(p, 7) != "-sealed" || is_modern_word_char(byte_at(p + 7)))
      return tok_ident;
    for (int k = 0; k < 7; ++k) {
      char c;
      reader_->get(&c);
    }
    note_modifier(modifier_non_sealed);
    return scan_skip_word;
  }
  if (word == "permits") {
    // The clause is swallowed up to the body's "{".
    if (!name_follows || !body_expected_)
      return tok_ident;
    char c;
    if (reader_->get_next_of(brace_stops, &c) != 0)
      return report("Unclosed permits clause", scan_error);
    reader_->unget();
    return scan_skip_word;
  }
  if (word == "default") {
    // After an annotation element's ")": its value, up to the ";".
    if (previous_ != tok_rparen) {
      note_modifier(modifier_default);
      return scan_skip_word;
    }
    const int r = skip_initializer<true>();
    return r == tok_initializer ? scan_skip_word : r;
  }
  if (word == "module" && previous_ == tok_import && name_follows)
    return scan_skip_word;  // "import module M;" reads as the import of M
  if (body_depth_ != 0 || body_expected_)
    return tok_ident;
  if (word == "open") {
    if (text().substr(at, 6) == "module" && !is_modern_word_char(byte_at(at + 6)))
      return scan_skip_word;
    return tok_ident;
  }
  // "module" at the top level, a name following.
  return name_follows ? skip_module() : int{tok_ident};
}

int java_scanner_t::skip_module() {
  char c;
  if (reader_->get_next_of(brace_stops, &c) != 0)
    return report("Unclosed module declaration", scan_error);
  const int r = read_block();
  return r == tok_block ? tok_module : r;
}

int java_scanner_t::read_annotation(bool record) {
  char c;
  if (reader_->get_next_of(token_stops, &c) != 0)
    return report("Unclosed annotation", scan_error);
  if (!is_modern_word_start(c))
    return unexpected_char(c);
  const uint32_t name_begin = reader_->last_offset();
  annotation_.clear();
  annotation_.push_back(c);
  reader_->take_run(modern_word_chars, &annotation_);
  if (annotation_ == "interface")
    return tok_at_interface;
  uint32_t at = 0;
  char next = peek_past_space(&at);
  // A qualified name: ". word" as often as it comes.
  while (next == '.' && is_modern_word_start(byte_at(at + 1))) {
    reader_->get_next_of(token_stops, &c);  // the "."
    reader_->get(&c);
    annotation_.push_back('.');
    annotation_.push_back(c);
    reader_->take_run(modern_word_chars, &annotation_);
    next = peek_past_space(&at);
  }
  if (annotation_ == "Override" || annotation_ == "java.lang.Override")
    override_seen_ = true;
  record = record && !paren_seen_;
  const std::string_view name = text().substr(name_begin, reader_->position() - name_begin);
  if (next != '(') {
    if (record)
      annotations_.push_back({name, {}});
    return 0;
  }
  reader_->get_next_of(token_stops, &c);  // the "("
  const uint32_t open = reader_->last_offset();
  const int r = skip_parens();
  if (r == 0 && record)
    annotations_.push_back({name, text().substr(open + 1, reader_->last_offset() - open - 1)});
  return r;
}

int java_scanner_t::skip_parens() {
  int level = 1;
  for (;;) {
    char c;
    if (reader_->get_next_of_nested(paren_stops, paren_openers, paren_closers, &level, &c) != 0)
      break;
    if (level == 0)
      return 0;
    int r = skip_comment(c, /*capture=*/false);
    if (r != 0 && r != scan_comment)
      break;
    if (c == '"' || c == '\'')
      skip_literal(c);
  }
  return report("Unclosed parenthesis", scan_error);
}

int java_scanner_t::read_angle() {
  // Type parameters after the name of a type (enums and annotation types
  // have none, which the grammar reports).
  const bool after_type_name =
      previous_ == tok_ident &&
      (before_previous_ == tok_class || before_previous_ == tok_interface ||
       before_previous_ == tok_record || before_previous_ == tok_enum ||
       before_previous_ == tok_at_interface);
  if (previous_ == tok_ident && !after_type_name)
    return skip_type_arguments();
  if (!after_type_name)
    mark_decl_start();  // a generic method or constructor
  return read_type_params();
}

int java_scanner_t::skip_type_arguments() {
  int level = 1;
  for (;;) {
    char c;
    if (reader_->get_next_of(angle_stops, &c) != 0)
      break;
    int r = skip_comment(c, /*capture=*/false);
    if (r == scan_comment)
      continue;
    if (r != 0)
      break;
    switch (c) {
      case '<':
        ++level;
        break;
      case '>':
        if (--level == 0)
          return 0;
        break;
      case '(':
        r = skip_parens();
        if (r != 0)
          return r;
        break;
      case '"':
      case '\'':
        skip_literal(c);
        break;
      default:
        break;
    }
  }
  return report("Unclosed type arguments", scan_error);
}

int java_scanner_t::read_type_params() {
  type_params_.clear();
  int level = 1;
  bool name_next = true;  // the next word at level 1 names a parameter
  for (;;) {
    char c;
    if (reader_->get_next_of(token_stops, &c) != 0)
      break;
    int r = skip_comment(c, /*capture=*/false);
    if (r == scan_comment)
      continue;
    if (r != 0)
      break;
    switch (c) {
      case '<':
        ++level;
        continue;
      case '>':
        if (--level == 0)
          return tok_type_params;
        continue;
      case ',':
        name_next = level == 1;
        continue;
      case '@':
        r = read_annotation(/*record=*/false);
        if (r < 0)
          return r;
        continue;
      default:
        break;
    }
    if (!is_modern_word_start(c) && !name_starts_at(reader_->last_offset()))
      continue;  // "&", "?", "." and "[]" of the bounds
    word_.clear();
    word_.push_back(c);
    take_name_rest(&word_);
    word_view_ = word_;
    if (level == 1 && name_next) {
      type_params_ += word_;
      type_params_ += ' ';
      name_next = false;
    }
  }
  return report("Unclosed type parameters", scan_error);
}

bool java_scanner_t::type_arguments_at(uint32_t at, uint32_t* end) const {
  const std::string_view t = text();
  const uint32_t limit = static_cast<uint32_t>(
      std::min<size_t>(t.size(), static_cast<size_t>(at) + type_argument_lookahead));
  int level = 1;
  for (uint32_t p = at + 1; p < limit; ++p) {
    const char c = t[p];
    if (is_modern_word_char(c) || is_space(c))
      continue;
    switch (c) {
      case '.':
      case ',':
      case '?':
      case '&':
      case '[':
      case ']':
      case '@':
        continue;
      case '<':
        ++level;
        continue;
      case '>':
        if (--level == 0) {
          *end = p;
          return true;
        }
        continue;
      default:
        return false;
    }
  }
  return false;
}

void java_scanner_t::skip_literal(char quote) {
  const uint32_t p = reader_->position();
  if (!modern_ || quote != '"' || byte_at(p) != '"' || byte_at(p + 1) != '"') {
    skip_quoted(quote);
    return;
  }
  char c;
  reader_->get(&c);  // the rest of the opening """
  reader_->get(&c);
  skip_text_block();
}

void java_scanner_t::skip_text_block() {
  char c;
  for (;;) {
    if (reader_->get_next_of(string_stops, &c) != 0)
      return;
    if (c == '\\') {
      if (reader_->get(&c) != 0)  // the character after a backslash
        return;
      continue;
    }
    const uint32_t p = reader_->position();
    if (byte_at(p) == '"' && byte_at(p + 1) == '"') {
      reader_->get(&c);  // the rest of the closing """
      reader_->get(&c);
      return;
    }
  }
}

char java_scanner_t::byte_at(uint32_t at) const {
  const std::string_view t = text();
  return at < t.size() ? t[at] : '\0';
}

char java_scanner_t::peek_past_space(uint32_t* at) const {
  const std::string_view t = text();
  uint32_t p = reader_->position();
  while (p < t.size() && is_space(t[p]))
    ++p;
  *at = p;
  return p < t.size() ? t[p] : '\0';
}
