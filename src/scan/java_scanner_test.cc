/*
 * Runs java_scanner_t over short Java texts held in tables and compares its token codes, words,
 * offsets and messages with expected strings. scan() and scan_modern() turn one run into text: the
 * first plays the parser's part by calling expect_body, the second leaves that to the scanner's
 * modern mode. A second scanner, built here on the reader's get and unget, gives the expected
 * output for longer sources and their cut-off beginnings, and both must leave the reader at the
 * same line and offset. Further tests cover resets, the error stream, opening, Markdown comments
 * and the reserved word tables.
 */
#include "scan/java_scanner.h"

#include <sstream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "scan/lex.h"
#include "scan/reserved_words.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

// What one run of scan() leaves behind, as text, so that a failed comparison is readable. The
// codes gather over the whole run, whereas decl_start and comment show the scanner's state after
// the final code. Reading on after a "}" token (7) wipes both, which is why rows whose codes end
// in "7 -1" expect "none" and "0..0".
struct scan_result_t {
  std::string codes;  // "11(int) 11(a) 5 -1": identifiers show their word
  std::string decl_start;  // the offset, or "none"
  std::string comment;     // "BEGIN..END", "+" when it counts
  std::string errors;      // standard error
};

// Scans `input` to its first negative code, calling expect_body after a
// "class" or "interface" keyword and the name that follows, as the parser
// does.
scan_result_t scan(const std::string& input) {
  lex_t lex;
  lex.assign("T.java", input);
  // Messages go to this string stream in place of standard error, so their exact text can be
  // compared.
  std::ostringstream err;
  java_scanner_t scanner(&lex, &err);
  scan_result_t result;
  int previous = 0;
  for (;;) {
    int code = scanner.next_token();
    if (!result.codes.empty())
      result.codes += ' ';
    result.codes += std::to_string(code);
    // The word belongs to the token just read, so it is copied into the result before the next
    // call can replace it.
    if (code == tok_ident)
      result.codes.append("(").append(scanner.word()).append(")");
    // The end of the text (-1) and an unclosed construct (-6) are both negative, so a run that
    // breaks off still records the code it stopped at.
    if (code < 0)
      break;
    // The announcement must be in place before the next read, because that read may meet the "{".
    // In "class A { { } }" it makes the first brace a body, 6, and the second is then skipped with
    // its contents as a block, 20.
    if (code == tok_ident &&
        (previous == tok_class || previous == tok_interface))
      scanner.expect_body();
    // A name is announced only directly after the keyword. In "class A extends B {" the code
    // before B is that of "extends", so B announces nothing.
    previous = code;
  }
  result.decl_start = scanner.has_decl_start()
                          ? std::to_string(scanner.decl_start())
                          : "none";
  const comment_range_t& c = scanner.comment_range();
  result.comment = std::to_string(c.begin) + ".." + std::to_string(c.end) +
                   (c.has_comment() ? "+" : "");
  result.errors = err.str();
  return result;
}

// One table row: the name serves failure messages alone, and expected is filled in the order
// codes, declaration start, comment range, messages.
struct scan_case_t {
  const char* name;
  std::string input;
  scan_result_t expected;
};

// EXPECT rather than ASSERT lets the other fields and rows be checked after a mismatch. The row's
// name and input go into each message because the failing source line is the same for all rows.
void run_cases(const scan_case_t* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const scan_case_t& c = cases[i];
    scan_result_t r = scan(c.input);
    EXPECT_EQ(r.codes, c.expected.codes) << c.name << ": " << c.input;
    EXPECT_EQ(r.decl_start, c.expected.decl_start) << c.name << ": " << c.input;
    EXPECT_EQ(r.comment, c.expected.comment) << c.name << ": " << c.input;
    EXPECT_EQ(r.errors, c.expected.errors) << c.name << ": " << c.input;
  }
}

TEST(JavaScanner, Tokens) {
  static const scan_case_t cases[] = {
      {"punctuation; a body's end forgets the start", "a.b.*;(),}",
       {"11(a) 2 11(b) 2 4 5 8 9 3 7 -1", "none", "0..0", ""}},
      {"white space", " \t\v\f\n\r\nx", {"11(x) -1", "7", "0..0", ""}},
      {"empty file", "", {"-1", "none", "0..0", ""}},
      {"keywords", "package import class interface extends implements throws",
       {"12 13 14 15 16 17 18 -1", "0", "0..0", ""}},
      {"modifiers give no token",
       "public protected private static abstract final native synchronized "
       "transient volatile strictfp x",
       {"11(x) -1", "0", "0..0", ""}},
      {"matching is exact and case-sensitive",
       "Class classes publicity _public class1 Public finals $",
       {"11(Class) 11(classes) 11(publicity) 11(_public) 11(class1) "
        "11(Public) 11(finals) 10 -1",
        "0", "0..0", "T.java, 1 : Unexpected char:  (0x24)\n"}},
      {"a file that begins with a modifier", "public class A {",
       {"14 11(A) 6 -1", "0", "0..0", ""}},
      {"the first word fixes decl_start, carriage returns counted",
       "\r\n  int a;\r\n  int b;", {"11(int) 11(a) 5 11(int) 11(b) 5 -1", "4",
                                    "0..0", ""}},
      {"a word running to the end", "abc", {"11(abc) -1", "0", "0..0", ""}},
      {"a keyword running to the end", "x class", {"11(x) 14 -1", "0", "0..0", ""}},
      {"a word stops at a byte from 0x80", "caf\xc3\xa9 x",
       {"11(caf) 10 10 11(x) -1", "0", "0..0",
        "T.java, 1 : Unexpected char:  (0xc3)\n"
        "T.java, 1 : Unexpected char:  (0xa9)\n"}},
      {"characters that start no token, each with its line",
       "$\n#\n7\n@\n\x80\n\xff\n\"\n'\n+!<\n]"s,
       {"10 10 10 10 10 10 10 10 10 10 10 10 -1", "none", "0..0",
        "T.java, 1 : Unexpected char:  (0x24)\n"
        "T.java, 2 : Unexpected char:  (0x23)\n"
        "T.java, 3 : Unexpected char:  (0x37)\n"
        "T.java, 4 : Unexpected char:  (0x40)\n"
        "T.java, 5 : Unexpected char:  (0x80)\n"
        "T.java, 6 : Unexpected char:  (0xff)\n"
        "T.java, 7 : Unexpected char:  (0x22)\n"
        "T.java, 8 : Unexpected char:  (0x27)\n"
        "T.java, 9 : Unexpected char:  (0x2b)\n"
        "T.java, 9 : Unexpected char:  (0x21)\n"
        "T.java, 9 : Unexpected char:  (0x3c)\n"
        "T.java, 10 : Unexpected char:  (0x5d)\n"}},
      {"a NUL byte", "a\0b"s,
       {"11(a) 10 11(b) -1", "0", "0..0",
        "T.java, 1 : Unexpected char:  (0x0)\n"}},
  };
  run_cases(cases, std::size(cases));
}

// An initializer is reduced to 19 and a block to 20, with the separator after an initializer still
// delivered. So "int[] a = {1, {2, 3}}, b;" reads as int, a, 19, 3, b, 5: the commas inside the
// braces are swallowed and the one after them is not. The rows with quotes, comments and division
// signs check that separators and braces hidden there do not end the skipping early.
TEST(JavaScanner, BracketsInitializersAndBlocks) {
  static const scan_case_t cases[] = {
      {"a field without brackets", "int a;", {"11(int) 11(a) 5 -1", "0", "0..0", ""}},
      {"empty brackets vanish", "int[] a [ \t] ;",
       {"11(int) 11(a) 5 -1", "0", "0..0", ""}},
      {"empty brackets at the end", "int[", {"11(int) -1", "0", "0..0", ""}},
      {"brackets holding a number", "int[5] a;",
       {"11(int) 10 10 11(a) 5 -1", "0", "0..0",
        "T.java, 1 : Unexpected char:  (0x35)\n"
        "T.java, 1 : Unexpected char:  (0x5d)\n"}},
      {"a field with modifiers, a call with two arguments and a second name",
       "  private static final int a = f(1, 2), b;",
       {"11(int) 11(a) 19 3 11(b) 5 -1", "2", "0..0", ""}},
      {"an array initializer", "int[] a = {1, {2, 3}}, b;",
       {"11(int) 11(a) 19 3 11(b) 5 -1", "0", "0..0", ""}},
      {"literals holding separators and escaped quotes",
       "String s = \"a;\\\",}\", c = ';', d = '\\'', e = \"\\\\\";",
       {"11(String) 11(s) 19 3 11(c) 19 3 11(d) 19 3 11(e) 19 5 -1", "0",
        "0..0", ""}},
      {"a method body holding braces in literals",
       "void f() { char c = '}'; String s = \"}{\\\"}\"; }",
       {"11(void) 11(f) 8 9 20 -1", "0", "0..0", ""}},
      {"a division sign in an initializer", "int a = b /',', c = d / e;",
       {"11(int) 11(a) 19 3 11(c) 19 5 -1", "0", "0..0", ""}},
      {"a division sign in a block", "void f() { x = a /'}'; y = a/(b); }",
       {"11(void) 11(f) 8 9 20 -1", "0", "0..0", ""}},
      {"comments in an initializer are skipped, never captured",
       "int a = /** x, y */ 1 // , z\n, b;",
       {"11(int) 11(a) 19 3 11(b) 5 -1", "0", "0..0", ""}},
      {"comments in a block are skipped, never captured",
       "void f() { /** } */ // }\n }",
       {"11(void) 11(f) 8 9 20 -1", "0", "0..0", ""}},
      {"a block ends at a parenthesis as well", "{ ) x",
       {"20 11(x) -1", "4", "0..0", ""}},
      {"a closing brace at level 0 does not end an initializer",
       "int a = 1 } ;", {"11(int) 11(a) 19 5 -1", "0", "0..0", ""}},
      {"the first brace after a class name opens the body", "class A { { } }",
       {"14 11(A) 6 20 7 -1", "none", "0..0", ""}},
      {"a brace right after the body brace is a block", "interface I {{}}",
       {"15 11(I) 6 20 7 -1", "none", "0..0", ""}},
      {"a brace without a class name is a block", "{ } }",
       {"20 7 -1", "none", "0..0", ""}},
  };
  run_cases(cases, std::size(cases));
}

TEST(JavaScanner, Comments) {
  static const scan_case_t cases[] = {
      {"slash star star slash does not count", "/**/ int a;",
       {"11(int) 11(a) 5 -1", "5", "0..0", ""}},
      {"a comment too short to count leaves the one before", "/** doc */ int/**/ a;",
       {"11(int) 11(a) 5 -1", "11", "0..9+", ""}},
      {"one blank inside does not count", "/** */", {"-1", "none", "0..0", ""}},
      {"one more byte counts", "/** x*/", {"-1", "none", "0..6+", ""}},
      {"with LF the line end is one byte", "/**\n*/", {"-1", "none", "0..0", ""}},
      {"with CR LF the carriage return counts", "/**\r\n*/",
       {"-1", "none", "0..6+", ""}},
      {"stars inside", "  /*** a **/", {"-1", "none", "2..11+", ""}},
      {"of two javadoc comments the second", "/** one */\n/** two */ int a;",
       {"11(int) 11(a) 5 -1", "22", "11..20+", ""}},
      {"a plain comment leaves an earlier range",
       "/** one */ /* two... */ /*/ x */ int a;",
       {"11(int) 11(a) 5 -1", "33", "0..9+", ""}},
      {"a later plain comment after a word", "x /** one */ /* *two */",
       {"11(x) -1", "0", "2..11+", ""}},
      {"a lone slash at the end is dropped", "int a; /",
       {"11(int) 11(a) 5 -1", "0", "0..0", ""}},
      {"a slash that starts no comment", "a / b",
       {"11(a) 10 11(b) -1", "0", "0..0",
        "T.java, 1 : Unexpected char:  (0x2f)\n"}},
      {"a line comment running to the end", "int a; // x",
       {"11(int) 11(a) 5 -1", "0", "0..0", ""}},
      {"a line comment ends at its line feed", "// x\r\nint a;",
       {"11(int) 11(a) 5 -1", "6", "0..0", ""}},
  };
  run_cases(cases, std::size(cases));
}

TEST(JavaScanner, UnclosedConstructs) {
  static const scan_case_t cases[] = {
      {"an unclosed comment", "int a;\n/* x\n",
       {"11(int) 11(a) 5 -6", "0", "0..0",
        "T.java, 3 : Unclosed multiline comment\n"}},
      {"an unclosed comment ending in a star", "/* *",
       {"-6", "none", "0..0", "T.java, 1 : Unclosed multiline comment\n"}},
      {"an unclosed javadoc comment", "/** x",
       {"-6", "none", "0..0", "T.java, 1 : Unclosed multiline comment\n"}},
      {"an unclosed comment inside a method body", "void f() {\n /* x\n}\n",
       {"11(void) 11(f) 8 9 -6", "0", "0..0",
        "T.java, 4 : Unclosed multiline comment\n"
        "T.java, 4 : Unclosed block\n"}},
      {"an unclosed comment inside an initializer", "int a = /* x\n\n",
       {"11(int) 11(a) -6", "0", "0..0",
        "T.java, 3 : Unclosed multiline comment\n"
        "T.java, 3 : Unclosed variable initializer\n"}},
      {"an initializer running to the end", "int a = f(1;\n",
       {"11(int) 11(a) -6", "0", "0..0",
        "T.java, 2 : Unclosed variable initializer\n"}},
      {"a string running to the end of an initializer", "int a = \"x;",
       {"11(int) 11(a) -6", "0", "0..0",
        "T.java, 1 : Unclosed variable initializer\n"}},
      {"an escape at the very end", "int a = 'x\\",
       {"11(int) 11(a) -6", "0", "0..0",
        "T.java, 1 : Unclosed variable initializer\n"}},
      {"a lone slash at the end of an initializer", "int a = 1 /",
       {"11(int) 11(a) -6", "0", "0..0",
        "T.java, 1 : Unclosed variable initializer\n"}},
      {"a block running to the end", "void f() {\r\n{}\r\n",
       {"11(void) 11(f) 8 9 -6", "0", "0..0",
        "T.java, 3 : Unclosed block\n"}},
  };
  run_cases(cases, std::size(cases));
}

// The scanner read one character at a time with get and unget, step for
// step as the scanner is described, for comparison with the scanner that
// passes over runs.
class reference_scanner_t {
 public:
  // Neither pointer is owned. The reader must already hold its text and, like the stream, must
  // outlive the scanner.
  reference_scanner_t(lex_t* reader, std::ostream* err) : r_(reader), err_(err) {}

  int next_token() {
    // The state is wiped one call late, at the read after the "}", so that a caller holding the
    // "}" can still see the comment and the start that preceded it.
    if (body_closed) {
      body_closed = false;
      comment = comment_range_t{};
      decl_start = UINT32_MAX;
      decl_start_set = false;
    }
    for (;;) {
      char c;
      if (r_->get(&c) != 0)
        return scan_end;
      // The carriage return is not in this set. The rows with CR LF expect no message for it, so
      // the reader has to deal with it before a character arrives here.
      if (std::string_view(" \t\n\v\f").find(c) != std::string_view::npos)
        continue;
      // Three outcomes: a skipped comment starts the loop again, a negative code ends the scan,
      // and 0 means c is still to be handled. A slash that opens no comment comes back as 0 and
      // falls through the switch to be reported as 0x2f.
      int k = skip_comment(c, true);
      if (k == scan_comment)
        continue;
      if (k != 0)
        return k;
      switch (c) {
        case '(': return tok_lparen;
        case ')': return tok_rparen;
        case '*': return tok_star;
        case ',': return tok_comma;
        case '.': return tok_dot;
        case ';': return tok_semicolon;
        // Only marks the body as closed; the next call does the clearing.
        case '}': body_closed = true; return tok_rbrace;
        case '=': return skip_initializer();
        // Empty brackets give no token, so "int[] a" reads like "int a" and the loop simply goes
        // on.
        case '[': skip_brackets(); continue;
        case '{': return read_block();
        default: break;
      }
      // Digits may continue a word but not begin one: "class1" is a single identifier, while a
      // lone "7" is an unexpected character.
      if (!word_char(c) || (c >= '0' && c <= '9')) {
        // The cast to uint8_t keeps a byte such as 0x80 from being sign-extended to ffffff80 where
        // char is signed. std::dec puts the borrowed stream back to decimal, otherwise the line
        // number of the next message would come out in hexadecimal.
        r_->print_position(*err_);
        *err_ << "Unexpected char: " << " (0x" << std::hex
                  << static_cast<unsigned>(static_cast<uint8_t>(c)) << std::dec
                  << ")\n" << std::flush;
        return tok_bad_char;
      }
      // Set by the first word since the last reset, before it is known whether that word is a
      // modifier. "public class A" therefore starts at 0, although "public" gives no token. The
      // offset has to be taken now, as reading the rest of the word moves last_offset on.
      if (!decl_start_set) {
        decl_start = r_->last_offset();
        decl_start_set = true;
      }
      word.clear();
      for (;;) {
        word += c;
        if (r_->get(&c) != 0)
          break;
        // The character that ends the word is given back, since it may be a token itself: in "a.b"
        // the dot must be seen by the next call. When the text ends inside a word there is nothing
        // to give back.
        if (!word_char(c)) {
          r_->unget();
          break;
        }
      }
      // The codes are written as numbers here, independent of the look-up tables that the
      // ReservedWords test checks.
      static const std::map<std::string, int> keywords = {
          {"package", 12}, {"import", 13}, {"class", 14}, {"interface", 15},
          {"extends", 16}, {"implements", 17}, {"throws", 18}};
      static const std::set<std::string> modifiers = {
          "public", "protected", "private", "static", "abstract", "final",
          "native", "synchronized", "transient", "volatile", "strictfp"};
      auto k2 = keywords.find(word);
      if (k2 != keywords.end())
        return k2->second;
      // A modifier falls through to the outer loop and the next word is read in the same call. Its
      // text stays in word only until then, but the declaration start it set is kept.
      if (modifiers.count(word) == 0)
        return tok_ident;
    }
  }

  // These members are public because the overloads after the class read and set them directly.
  // word holds the last word read, keyword or modifier included, so it is meaningful as a name
  // only after tok_ident.
  std::string word;
  // Set from outside after a type's name and used up by the next "{" that next_token meets.
  bool body_expected = false;
  comment_range_t comment;
  uint32_t decl_start = UINT32_MAX;
  // Tells whether decl_start holds an offset; the declaration start is fixed by the first word
  // while this is false.
  bool decl_start_set = false;
  bool body_closed = false;

 private:
  // Plain ASCII ranges, so a byte from 0x80 ends a word whatever the locale or the sign of char.
  // "$" is no word character either, as in the scanner's classic mode.
  static bool word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_';
  }

  // Prints the reader's present position, which for an unclosed construct is the end of the text,
  // and returns the code so that a caller can report and return in one step.
  int report(const char* message) {
    r_->print_position(*err_);
    *err_ << message << '\n' << std::flush;
    return scan_error;
  }

  // Returns 0 when c starts no comment, scan_comment after skipping one, scan_end when the text
  // ends behind a lone slash or in a line comment, and scan_error after reporting an unclosed
  // comment. capture is false inside blocks and initializers, so comments there do not touch the
  // stored range.
  int skip_comment(char c, bool capture) {
    if (c != '/')
      return 0;
    // Offset of the slash itself, taken before the next get moves last_offset on.
    uint32_t start = r_->last_offset();
    char n;
    // A slash as the very last byte gives the end of the text and no message, so "int a; /" ends
    // with -1.
    if (r_->get(&n) != 0)
      return scan_end;
    if (n == '/') {
      do {
        if (r_->get(&n) != 0)
          return scan_end;
      } while (n != '\n');
      return scan_comment;
    }
    // The character after a slash must be given back. In the block text "a /'}'" the quote would
    // otherwise be lost, and the brace behind it would end the block too early.
    if (n != '*') {
      r_->unget();
      return 0;
    }
    bool first = true, captured = false;
    for (;;) {
      if (r_->get(&n) != 0)
        break;
      if (n == '*') {
        if (first && capture)
          captured = true;
        if (r_->get(&n) != 0)
          break;
        if (n == '/') {
          if (captured && r_->last_offset() - start > 5) {
            comment.begin = start;
            comment.end = r_->last_offset();
          }
          return scan_comment;
        }
        r_->unget();
      }
      first = false;
    }
    return report("Unclosed multiline comment");
  }

  // Skips to the closing quote, which may lie on a later line. A backslash takes the next
  // character with it, so in '\'' the middle quote does not close the literal. If the text ends
  // first it just returns; the caller's next get fails and reports the construct around it.
  void skip_quoted(char quote) {
    char c;
    for (;;) {
      if (r_->get(&c) != 0 || c == quote)
        return;
      if (c == '\\' && r_->get(&c) != 0)
        return;
    }
  }

  // Shared by initializers (level 0, ends at "," or ";") and blocks.
  int skip_nested(bool initializer) {
    // A block starts at 1 because its "{" has already been read; an initializer starts at 0
    // because "=" opens nothing.
    int level = initializer ? 0 : 1;
    char c;
    for (;;) {
      if (r_->get(&c) != 0)
        break;
      int k = skip_comment(c, false);
      // A skipped comment leaves c as "/", which none of the tests that follow match, so the loop
      // goes on. The end of the text or an error leads to the report at the end; after an unclosed
      // comment that is the second message.
      if (k != 0 && k != scan_comment)
        break;
      // The separator is given back so that next_token returns it as its own token after
      // tok_initializer. At a deeper level it is part of the value: in "f(1, 2), b" the first
      // comma is met at level 1 and the second at level 0.
      if (initializer && (c == ';' || c == ',') && level == 0) {
        r_->unget();
        return tok_initializer;
      }
      // Braces and parentheses share one counter and are not matched by kind, which is why "{ )"
      // already makes a complete block.
      if (c == '{' || c == '(')
        ++level;
      // An initializer ignores a closing brace or parenthesis at level 0, so "int a = 1 } ;" runs
      // on to the semicolon. A block ends as soon as the count comes down to 0: in "{ f(); }" it
      // goes 1, 2, 1, 0.
      if (c == '}' || c == ')') {
        if (initializer && level > 0)
          --level;
        else if (!initializer && --level == 0)
          return tok_block;
      }
      if (c == '"' || c == '\'')
        skip_quoted(c);
    }
    return report(initializer ? "Unclosed variable initializer" : "Unclosed block");
  }

  int skip_initializer() { return skip_nested(true); }

  int read_block() {
    // The flag is cleared on use, so one announcement opens one body. In "interface I {{}}" the
    // first brace gives tok_body_open and the second starts a block.
    if (body_expected) {
      body_expected = false;
      return tok_body_open;
    }
    return skip_nested(false);
  }

  // Passes over blanks up to "]". Anything else is given back and the "[" is dropped without a
  // token, so "int[5] a" goes on with "5" and then "]", both unexpected characters.
  void skip_brackets() {
    char c;
    for (;;) {
      if (r_->get(&c) != 0 || c == ']')
        return;
      if (std::string_view(" \t\n\v\f").find(c) == std::string_view::npos) {
        r_->unget();
        return;
      }
    }
  }

  lex_t* r_;
  std::ostream* err_;
};

// These overloads give both scanners the same face, so that trace() can be written once:
// java_scanner_t is asked through its methods, reference_scanner_t through its public members.
const comment_range_t& comment_of(const java_scanner_t& s) { return s.comment_range(); }
const comment_range_t& comment_of(const reference_scanner_t& s) { return s.comment; }
std::string word_of(const java_scanner_t& s) { return std::string(s.word()); }
std::string word_of(const reference_scanner_t& s) { return s.word; }
std::string start_of(const java_scanner_t& s) {
  return s.has_decl_start() ? std::to_string(s.decl_start()) : "none";
}
std::string start_of(const reference_scanner_t& s) {
  return s.decl_start_set ? std::to_string(s.decl_start) : "none";
}
void expect_body(java_scanner_t* s) { s->expect_body(); }
void expect_body(reference_scanner_t* s) { s->body_expected = true; }

// Every code with its word, the reader's line and last offset, the comment
// range and the declaration start after it, and standard error, from a
// scanner of type S over `input`.
template <typename S>
std::string trace(const std::string& input, bool wide_search = true) {
  lex_t lex;
  lex.use_wide_search(wide_search);
  lex.assign("T.java", input);
  std::ostringstream err;
  S scanner(&lex, &err);
  std::string out;
  int previous = 0;
  for (;;) {
    int code = scanner.next_token();
    const comment_range_t& range = comment_of(scanner);
    out += std::to_string(code) + "(" + (code == tok_ident ? word_of(scanner) : "") +
           ") line " + std::to_string(lex.line()) + " last " +
           std::to_string(lex.last_offset()) + " comment " +
           std::to_string(range.begin) + ".." + std::to_string(range.end) +
           " start " + start_of(scanner) + "\n";
    if (code < 0)
      break;
    if (code == tok_ident && (previous == tok_class || previous == tok_interface))
      expect_body(&scanner);
    previous = code;
  }
  // The messages are appended in one piece at the end. Their own order is compared, but not their
  // place between the tokens.
  return out + err.str();
}

// The search resumes behind the inserted text. Replacing "\n" by "\r\n" in "a\nb" writes at 1 and
// looks on from 3; starting at 2 would find the new line feed again and never finish. from must
// not be empty.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Over a table of sources, each also with CR LF and with CR line ends and
// cut after every byte (so that every construct is also left unclosed at
// the end of the text), the scanner gives the same codes, words, lines,
// offsets, comment ranges, declaration starts and messages as the
// character-at-a-time reading, with the reader's wide search and without.
TEST(JavaScanner, SameAsReadingOneCharacterAtATime) {
  // The source with "\0" carries the s suffix, since a plain literal would end at the NUL byte
  // when made into a string.
  static const std::string sources[] = {
      "package a.b;\nimport c.*;\n/** The class. */\npublic class A extends B {\n"
      "  /** A field. */ private static final int x = f(1, \"a;\\\"}\") / 2, y;\n"
      "  int[] z [ ] = { 1, {2} };\n"
      "  /**\n   * A method.\n   * @param a the a\n   */\n"
      "  public void m(int a) throws E { if (a < b) { s = \"}\\\\\"; c = '\\''; }\n"
      "    /* } */ // }\n    x = a / b; }\n"
      "  { /** inside */ } static { }\n  A() {}\n}\n",
      "interface I {{}} /**/ /***/ /*** a **/ /*/ x */ / $#7@\x80\xff\0]"s,
      "int a = /* x\n\n, b;\nvoid f() {\n /** y */ \"\\\n\" '\\\r\n' }\n",
      "abc\rdef ghi\r\r\njkl",
      "/** one */\n/** two */ int a; // tail",
  };
  for (const std::string& source : sources) {
    for (const std::string& text :
         {source, replace_all(source, "\n", "\r\n"), replace_all(source, "\n", "\r")}) {
      // The bound is inclusive: n runs from the empty text to the whole one.
      for (size_t n = 0; n <= text.size(); ++n) {
        std::string cut = text.substr(0, n);
        const std::string expected = trace<reference_scanner_t>(cut);
        // The cuts grow one byte at a time and ASSERT stops at the first difference, so the input
        // printed is the shortest failing beginning of that text.
        ASSERT_EQ(trace<java_scanner_t>(cut), expected) << "input: " << cut;
        ASSERT_EQ(trace<java_scanner_t>(cut, /*wide_search=*/false), expected)
            << "narrow search, input: " << cut;
      }
    }
  }
}

// Follows three declarations in one text, resetting the start and the comment after each of the
// first two semicolons.
TEST(JavaScanner, ResetAndClearAreHonoured) {
  lex_t lex;
  lex.assign("T.java", "/** one */ int a; /**/ int b; /* c */ int c;");
  std::ostringstream err;
  java_scanner_t scanner(&lex, &err);
  // Before any word has been read the start is the largest 32-bit value and not 0, because 0 is a
  // valid offset.
  EXPECT_EQ(scanner.decl_start(), UINT32_MAX);
  EXPECT_FALSE(scanner.has_decl_start());
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.decl_start(), 11u);
  EXPECT_EQ(scanner.comment_range().begin, 0u);
  EXPECT_EQ(scanner.comment_range().end, 9u);
  std::string text;
  // copy_range takes an inclusive end, like the stored range: 0 to 9 gives the ten characters of
  // the comment.
  scanner.copy_range(scanner.comment_range().begin,
                     scanner.comment_range().end, &text);
  EXPECT_EQ(text, "/** one */");
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.next_token(), tok_semicolon);
  // Without the reset the start would stay at 11, as a word sets it only while it is unset. After
  // it, the second "int" sets it to 23.
  scanner.reset_decl_start();
  scanner.comment_range().clear();
  EXPECT_FALSE(scanner.has_decl_start());
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.decl_start(), 23u);
  EXPECT_EQ(scanner.comment_range().begin, 0u);  // "/**/" captures nothing
  EXPECT_FALSE(scanner.comment_range().has_comment());
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.next_token(), tok_semicolon);
  scanner.reset_decl_start();
  scanner.comment_range().clear();
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.decl_start(), 38u);
  EXPECT_EQ(scanner.comment_range().begin, 0u);
  EXPECT_EQ(scanner.comment_range().end, 0u);
  EXPECT_EQ(scanner.line(), 1);
  EXPECT_EQ(scanner.file_name(), "T.java");
}

// If the stream were left in hexadecimal after the character code, 26 would be printed as "1a".
TEST(JavaScanner, LeavesTheStreamInDecimal) {
  lex_t lex;
  lex.assign("T.java", "#");
  std::ostringstream err;
  java_scanner_t scanner(&lex, &err);
  EXPECT_EQ(scanner.next_token(), tok_bad_char);
  err << 26;
  EXPECT_EQ(err.str(), "T.java, 1 : Unexpected char:  (0x23)\n26");
}

// The failure shows as a return value of -2 and as a message on the scanner's own stream. The
// scanner stays usable afterwards: it has no file name and reads as an empty text.
TEST(JavaScanner, OpenForwardsToTheReader) {
  lex_t lex;
  std::ostringstream err;
  java_scanner_t scanner(&lex, &err);
  EXPECT_EQ(scanner.open("/nonexistent/N.java"), -2);
  EXPECT_EQ(err.str(), "lex_t: cannot open file \"/nonexistent/N.java\"\n");
  EXPECT_EQ(scanner.file_name(), "");
  EXPECT_EQ(scanner.next_token(), scan_end);
}

}  // namespace

namespace {

struct modern_case_t {
  const char* name;
  std::string input;
  // Codes as in scan_result_t, a tok_type_params as "47[T U]", then
  // " @Override" when one was seen, " start N" for the declaration start
  // and " err: ..." for the error stream.
  const char* expected;
};

// Scans `input` in modern mode to its first negative code; the scanner
// announces bodies itself.
std::string scan_modern(const std::string& input, bool wide_search = true) {
  lex_t lex;
  lex.use_wide_search(wide_search);
  lex.assign("T.java", input);
  std::ostringstream err;
  java_scanner_t scanner(&lex, &err, /*modern=*/true);
  std::string codes;
  for (;;) {
    int code = scanner.next_token();
    if (!codes.empty())
      codes += ' ';
    codes += std::to_string(code);
    if (code == tok_ident)
      codes.append("(").append(scanner.word()).append(")");
    if (code == tok_type_params) {
      std::string names = scanner.type_params();
      // Each name in type_params() is followed by a separator, and the last one is dropped so that
      // "T U" prints as "[T U]". The check is needed because pop_back on an empty string is
      // undefined.
      if (!names.empty())
        names.pop_back();
      codes += "[" + names + "]";
    }
    if (code < 0)
      break;
  }
  // Read after the last code, like the start below. Rows that end in "7 -1" therefore show no
  // start, because the closed body has wiped it.
  if (scanner.override_seen())
    codes += " @Override";
  if (scanner.has_decl_start())
    codes += " start " + std::to_string(scanner.decl_start());
  if (!err.str().empty())
    codes += " err: " + err.str();
  return codes;
}

}  // namespace

// Annotations, type arguments and modifiers leave no token, yet they can move the start: "
// @A(...) int f;" starts at 2, the offset of its "@". Bytes are counted even when passed over, so
// a class after a three-byte byte order mark starts at 3. Names written with escapes keep their
// spelling, while an escaped keyword or separator gives the same code as the plain one.
TEST(JavaScanner, ModernTokens) {
  static const modern_case_t cases[] = {
      {"type keywords announce their bodies",
       "enum E { } record R() { } @interface A { } class C { }",
       "44 11(E) 6 7 45 11(R) 8 9 6 7 46 11(A) 6 7 14 11(C) 6 7 -1"},
      {"a type's type parameters, names only",
       "class G<T extends B<? super T> & I<int[]>, @A U> {",
       "14 11(G) 47[T U] 6 -1 start 0"},
      {"a member's type parameters, where it begins",
       "  <T, E extends Throwable> T f();", "47[T E] 11(T) 11(f) 8 9 5 -1 start 2"},
      {"type arguments after a name vanish, closed by >> and >>>",
       "Map<K, List<V>> m; A<B<C<D>>> n; java.util.List<?>x;",
       "11(Map) 11(m) 5 11(A) 11(n) 5 11(java) 2 11(util) 2 11(List) 11(x) 5 -1 start 0"},
      {"varargs vanish, a dot stays", "void f(String... a, int[]... b, a.B c)",
       "11(void) 11(f) 8 11(String) 11(a) 3 11(int) 11(b) 3 11(a) 2 11(B) 11(c) 9 -1 start 0"},
      {"annotations vanish, the first starts the declaration",
       "  @A(x = \")\", y = {1, (2)}) @b.C @D () int f;",
       "11(int) 11(f) 5 -1 start 2"},
      {"@Override in full or not; not its look-alikes",
       "@java.lang.Override void f(); ", "11(void) 11(f) 8 9 5 -1 @Override start 0"},
      {"@Overrides is another annotation", "@Overrides void f();",
       "11(void) 11(f) 8 9 5 -1 start 0"},
      {"type-use annotations inside types", "Outer.@A Inner a; String @A [] b;",
       "11(Outer) 2 11(Inner) 11(a) 5 11(String) 11(b) 5 -1 start 0"},
      {"sealed and non-sealed are modifiers before a name",
       "sealed interface S permits A, B { } non-sealed class C { }",
       "15 11(S) 6 7 14 11(C) 6 7 -1"},
      {"contextual words are names elsewhere",
       "int record, sealed; boolean permits(int module) { } int x = non-sealed;",
       "11(int) 11(record) 3 11(sealed) 5 11(boolean) 11(permits) 8 11(int) 11(module) 9 20 "
       "11(int) 11(x) 19 5 -1 start 0"},
      {"non followed by more letters is a name", "non-sealedX",
       "11(non) 10 11(sealedX) -1 start 0 err: T.java, 1 : Unexpected char:  (0x2d)\n"},
      {"default starts an element's value after its parentheses",
       "int v() default 1; String[] n() default {\"a\", \"b\"}; default void f() {}",
       "11(int) 11(v) 8 9 5 11(String) 11(n) 8 9 5 11(void) 11(f) 8 9 20 -1 start 0"},
      {"enum constants' arguments vanish, bodies are blocks",
       "enum E { A(1, (2)) { }, B(\")\"); E(int x) { } }",
       "44 11(E) 6 11(A) 20 3 11(B) 5 11(E) 8 11(int) 11(x) 9 20 7 -1"},
      {"a module declaration at the top level is one token",
       "open module a.b { requires c; } class A { module m; }",
       "48 14 11(A) 6 11(module) 11(m) 5 7 -1"},
      {"a module import is an import", "import module java.base; class A {",
       "13 11(java) 2 11(base) 5 14 11(A) 6 -1 start 0"},
      {"type arguments keep their commas in an initializer",
       "Map<K, V> m = new HashMap<K, V>(), n = new X<A<B>, C>(), o;",
       "11(Map) 11(m) 19 3 11(n) 19 3 11(o) 5 -1 start 0"},
      {"comparisons do not hide a declarator",
       "boolean b = x < y, c = p > q; int i = a < b ? 1 : 2, j;",
       "11(boolean) 11(b) 19 3 11(c) 19 5 11(int) 11(i) 19 3 11(j) 5 -1 start 0"},
      {"text blocks hold quotes, braces and comment marks",
       "String s = \"\"\"\n  \"}\" // \\\"\"\" /* {\n  \"\"\", t; void f() { x = \"\"\"\n}\"\"\"; }",
       "11(String) 11(s) 19 3 11(t) 5 11(void) 11(f) 8 9 20 -1 start 0"},
      {"an empty string is no text block", "String s = \"\", t = \"\" + \"}\";",
       "11(String) 11(s) 19 3 11(t) 19 5 -1 start 0"},
      {"a byte order mark at the start is passed over", "\xEF\xBB\xBF" "class A {",
       "14 11(A) 6 -1 start 3"},
      {"$, _ and UTF-8 letters make names", "int $a, _b, \xC3\xA9t\xC3\xA9;",
       "11(int) 11($a) 3 11(_b) 3 11(\xC3\xA9t\xC3\xA9) 5 -1 start 0"},
      {"a qualified receiver is handed on as the word this, only in parentheses",
       "a.this b; void f(A this, int x); B(Outer Outer.Mid . this) { } g(Outer.thisx, a.b)",
       "11(a) 2 11(this) 11(b) 5 11(void) 11(f) 8 11(A) 11(this) 3 11(int) 11(x) 9 5 11(B) 8 "
       "11(Outer) 11(this) 9 20 11(g) 8 11(Outer) 2 11(thisx) 3 11(a) 2 11(b) 9 -1 start 0"},
      {"escapes in names stay as written, any number of u",
       "int caf\\u00e9, \\uuuu0061b, x\\u0024; void f(\\u00e9 \\u0078);",
       "11(int) 11(caf\\u00e9) 3 11(\\uuuu0061b) 3 11(x\\u0024) 5 11(void) 11(f) 8 "
       "11(\\u00e9) 11(\\u0078) 9 5 -1 start 0"},
      {"an escaped keyword or modifier reads as one; an escaped blank is white space",
       "p\\u0075blic\\u0020cl\\u0061ss A { \\u0009int\\u000a\\u000d x; }",
       "14 11(A) 6 11(int) 11(x) 5 7 -1"},
      {"separators written as escapes", "class A \\u007b int a\\u002c b\\u003b \\u0040Deprecated "
       "void f\\u0028\\u0029 \\u007b x(); } \\u007d",
       "14 11(A) 6 11(int) 11(a) 3 11(b) 5 11(void) 11(f) 8 9 20 7 -1"},
      {"an escaped @ starts the declaration at its backslash", "  \\u0040A int f;",
       "11(int) 11(f) 5 -1 start 2"},
      {"an escaped digit, no-break space or bad escape cannot begin a name",
       "int \\u0031a;",
       "11(int) 10 11(u0031a) 5 -1 start 0 err: T.java, 1 : Unexpected char:  (0x5c)\n"},
      {"an escape of no name character ends the name", "int a\\u00a0;",
       "11(int) 11(a) 10 11(u00a0) 5 -1 start 0 err: T.java, 1 : Unexpected char:  (0x5c)\n"},
      {"a backslash without four hex digits is no escape", "int \\u00g1;",
       "11(int) 10 11(u00g1) 5 -1 start 0 err: T.java, 1 : Unexpected char:  (0x5c)\n"},
      {"type parameters with escapes", "class G<\\u0054, U\\u00e9> {",
       "14 11(G) 47[\\u0054 U\\u00e9] 6 -1 start 0"},
      {"an escaped name after record makes a record", "record \\u0052(int a) {",
       "45 11(\\u0052) 8 11(int) 11(a) 9 6 -1 start 0"},
      {"an unclosed annotation argument", "@A(\"x\"",
       "-6 start 0 err: T.java, 1 : Unclosed parenthesis\n"},
      {"unclosed type arguments", "List<String x;",
       "11(List) -6 start 0 err: T.java, 1 : Unclosed type arguments\n"},
      {"unclosed type parameters", "class A<T {",
       "14 11(A) -6 start 0 err: T.java, 1 : Unclosed type parameters\n"},
  };
  for (const modern_case_t& c : cases) {
    EXPECT_EQ(scan_modern(c.input), c.expected) << c.name << ": " << c.input;
    // Long enough for the reader's wide search, which must agree with
    // the narrow one, and both with the bytes taken one by one.
    const std::string padded = c.input + std::string(40, ' ');
    // The added blanks contain no line end and yield no token, so codes, offsets and the lines in
    // messages must all stay the same.
    EXPECT_EQ(scan_modern(padded), c.expected) << c.name << ", padded: " << c.input;
    EXPECT_EQ(scan_modern(padded, /*wide_search=*/false), c.expected)
        << c.name << ", padded, narrow search: " << c.input;
  }
}

TEST(JavaScanner, BodyEndForgetsTheCommentWhenTheNextTokenIsRead) {
  // The "}" itself still shows the comment before it, for a check that
  // has the "}" in view; the token after it shows only what follows.
  static const struct {
    const char* input;
    bool modern;
    const char* after_rbrace;  // comment range and start once "}" is read
    const char* after_next;    // the same after the next token
  } cases[] = {
      {"class A { /** Stray. */ } class B {", false, "10..22 start 0", "0..0 start 26"},
      {"class A { /** Stray. */ } /** B. */ class B {", false, "10..22 start 0",
       "26..34 start 36"},
      {"enum E { A /** Stray. */ } @D class B {", true, "11..23 start 0", "0..0 start 27"},
      {"record R() { int x; /** S. */ } final class B {", true, "20..28 start 0",
       "0..0 start 32"},
  };
  // Each text is read up to its first "}" token and the state is noted there, then again one token
  // later. In the first row the comment lies at 10..22 and the "}" at 24; the next token is
  // "class" at 26, which becomes the new start.
  for (const auto& c : cases) {
    lex_t lex;
    lex.assign("T.java", c.input);
    std::ostringstream err;
    java_scanner_t scanner(&lex, &err, c.modern);
    // Captures the scanner by reference, so each call shows its state at that moment.
    auto state = [&scanner] {
      const comment_range_t& r = scanner.comment_range();
      return std::to_string(r.begin) + ".." + std::to_string(r.end) + " start " +
             (scanner.has_decl_start() ? std::to_string(scanner.decl_start()) : "none");
    };
    int code = 0;
    while (code != tok_rbrace && code >= 0) {
      code = scanner.next_token();
      // Classic mode has to be told about the body. Otherwise the "{" after A would be skipped as
      // a block together with its "}", and the loop would run on to a negative code.
      if (code == tok_ident && !c.modern && scanner.word() == "A")
        scanner.expect_body();
    }
    // ASSERT, since the two states compared next mean nothing unless the scan really stands at a
    // "}".
    ASSERT_EQ(code, tok_rbrace) << c.input;
    EXPECT_EQ(state(), c.after_rbrace) << c.input;
    scanner.next_token();
    EXPECT_EQ(state(), c.after_next) << c.input;
  }
}

// The mark is expected when nothing but annotations or modifiers lies between the start and the
// comment. It is not expected once a type, a name or type parameters have been read, when a
// comment already stands in front of the declaration, or in classic mode.
TEST(JavaScanner, CommentBehindAnnotationsOrModifiersIsMarked) {
  static const struct {
    const char* input;
    bool modern;
    bool after_start;  // of the comment captured last
  } cases[] = {
      {"@A /** c */ int f;", true, true},
      {"public @A(x = 1) /** c */ static @B void f();", true, true},
      {"@A\n/**\n * c\n */\npublic final class C {", true, true},
      {"/** c */ @A public int f;", true, false},
      {"int /** c */ f;", true, false},
      {"public <T> /** c */ void f();", true, false},
      {"void f(@A /** c */ int x);", true, false},
      {"public /** c */ int f;", false, false},
      // The comment in front stays the declaration's.
      {"/** c */ @A /** d */ int f;", true, false},
  };
  for (const auto& c : cases) {
    lex_t lex;
    lex.assign("T.java", c.input);
    std::ostringstream err;
    java_scanner_t scanner(&lex, &err, c.modern);
    // The loop needs no body, as the condition reads the tokens. None of the texts contains a "}",
    // so the comment range is still in place at the end.
    while (scanner.next_token() >= 0) {
    }
    EXPECT_TRUE(scanner.comment_range().has_comment()) << c.input;
    EXPECT_EQ(scanner.comment_range().after_start, c.after_start) << c.input;
    // Clearing must drop the mark along with the range, or it would carry over to the next
    // declaration.
    scanner.comment_range().clear();
    EXPECT_FALSE(scanner.comment_range().after_start) << c.input;
  }
}

// In "@A int x;" the "@" is merely an unexpected character, so the declaration starts at the word
// A, offset 1. Modern mode would start it at the "@".
TEST(JavaScanner, ClassicModeKeepsModernWordsAndCharactersAsBefore) {
  // The words and characters that the modern mode reads differently.
  static const scan_case_t cases[] = {
      {"enum, record and module are names", "enum record module;",
       {"11(enum) 11(record) 11(module) 5 -1", "0", "0..0", ""}},
      {"an annotation is an unexpected character", "@A int x;",
       {"10 11(A) 11(int) 11(x) 5 -1", "1", "0..0", "T.java, 1 : Unexpected char:  (0x40)\n"}},
      {"so is a dollar sign", "int $x;",
       {"11(int) 10 11(x) 5 -1", "0", "0..0", "T.java, 1 : Unexpected char:  (0x24)\n"}},
  };
  run_cases(cases, std::size(cases));
}

namespace {

// Java 23 and later: a run of "///" lines is captured as one comment, from
// its first "/" to the last byte before the last line's line end; the
// later of it and a "/**" comment wins. Off, "///" is a line comment.
TEST(JavaScanner, MarkdownCommentRuns) {
  static const struct {
    const char* what;
    const char* input;
    const char* comment;  // "BEGIN..END", "+" when it counts, "m" for Markdown
    int32_t line;         // the reader's line once "a" is read
  } cases[] = {
      {"one line", "/// x\nint a;", "0..4+m", 2},
      {"an empty line of its own", "///\nint a;", "0..2+m", 2},
      {"a run, indentation differing", "  /// x\n\t/// y\n ///\nint a;", "2..18+m", 4},
      {"CR LF: the carriage return of the last line is left out", "/// x\r\n/// y\r\nint a;",
       "0..11+m", 3},
      {"four slashes are a line of the run", "/// x\n//// y\nint a;", "0..11+m", 3},
      {"a blank line ends the run", "/// x\n\n/// y\nint a;", "7..11+m", 4},
      {"a line of blanks ends it too", "/// x\n  \n/// y\nint a;", "9..13+m", 4},
      {"a // line ends it", "/// x\n// y\n/// z\nint a;", "11..15+m", 4},
      {"\"// /\" is no line of it", "/// x\n// / y\nint a;", "0..4+m", 3},
      {"a /** */ comment before it: the nearer wins", "/** doc */\n/// x\nint a;", "11..15+m", 3},
      {"a /** */ comment after it: the nearer wins", "/// x\n/** doc */ int a;", "6..15+", 2},
      {"inside a block it is not captured", "/// x\nvoid f() {\n/// y\n} int a;", "0..4+m", 4},
      {"after code on its line", "int b; /// x\n/// y\nint a;", "7..17+m", 3},
      {"no line end: the end of the text", "int a; /// x", "0..0", 1},
  };
  for (const auto& c : cases) {
    // Each row runs with Markdown comments on and off, with a fresh reader and scanner so that
    // nothing is carried from one pass to the other.
    for (bool on : {true, false}) {
      lex_t lex;
      lex.assign("T.java", c.input);
      std::ostringstream err;
      java_scanner_t scanner(&lex, &err, /*modern=*/true);
      scanner.read_markdown_comments(on);
      std::string got;
      int32_t line = 0;
      for (int code = scanner.next_token(); code >= 0; code = scanner.next_token()) {
        // The state is caught at the moment "a" is read, because comments behind it would change
        // it. In "int a; /// x" this gives 0..0, the comment not having been reached yet.
        if (code == tok_ident && scanner.word() == "a") {
          const comment_range_t& r = scanner.comment_range();
          got = std::to_string(r.begin) + ".." + std::to_string(r.end) +
                (r.has_comment() ? "+" : "") + (r.markdown ? "m" : "");
          line = scanner.line();
        }
      }
      if (got.empty()) {
        const comment_range_t& r = scanner.comment_range();
        got = std::to_string(r.begin) + ".." + std::to_string(r.end);
      }
      const std::string expected = c.comment;
      if (on) {
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
      } else if (expected.back() == 'm' || expected == "0..0") {
        // Off: only "/**" comments count.
        EXPECT_TRUE(got.find('m') == std::string::npos) << c.what;
      }
      EXPECT_EQ(err.str(), "") << c.what;
    }
  }
}

// Each reserved word gives its code, in the modern look-up too; a word of
// the same first letter and length that is none of them, or differs in
// case, gives tok_ident; the modern words are reserved in the modern
// look-up alone.
TEST(ReservedWords, EachWordHasItsCodeAndItsNeighboursNone) {
  // Looks in both tables, because a changed word might happen to be a word of the other one.
  auto is_reserved = [](std::string_view w) {
    for (const reserved_word_t& r : reserved_words)
      if (r.text == w)
        return true;
    for (const reserved_word_t& r : modern_extra_words)
      if (r.text == w)
        return true;
    return false;
  };
  for (const reserved_word_t& r : reserved_words) {
    EXPECT_EQ(reserved_word_code(r.text), r.code) << r.text;
    // The modern look-up has to contain the classic words too, with unchanged codes.
    EXPECT_EQ(modern_reserved_word_code(r.text), r.code) << r.text;
  }
  for (const reserved_word_t& r : modern_extra_words) {
    EXPECT_EQ(modern_reserved_word_code(r.text), r.code) << r.text;
    EXPECT_EQ(reserved_word_code(r.text), tok_ident) << r.text;
  }
  // Spans let the two tables go through the same loop whatever their lengths.
  for (std::span<const reserved_word_t> words :
       {std::span<const reserved_word_t>(reserved_words),
        std::span<const reserved_word_t>(modern_extra_words)}) {
    for (const reserved_word_t& r : words) {
      for (size_t i = 0; i < r.text.size(); ++i) {
        for (const char c : {'x', 'Z', '_'}) {
          std::string near(r.text);
          // Changes one character and keeps the length. From "class" come "Class", "Zlass" and
          // "_lass" at position 0, then "cxass", "cZass", "c_ass" and so on. Subtracting 32 turns
          // a lower-case ASCII letter into its capital, which checks that case matters.
          near[i] = i == 0 && c == 'x' ? static_cast<char>(near[0] - 32) : c;
          // The replacement may change nothing, as with "x" at position 1 of "extends"; such a
          // word is rightly reserved and is left out.
          if (near == r.text || is_reserved(near))
            continue;
          EXPECT_EQ(reserved_word_code(near), tok_ident) << near;
          EXPECT_EQ(modern_reserved_word_code(near), tok_ident) << near;
        }
      }
    }
  }
  // Lengths and beginnings that could mislead a look-up: an empty word, single letters, a keyword
  // with more letters behind it and a modifier written twice.
  for (std::string_view w : {"", "a", "p", "classes", "abstractabstract"}) {
    EXPECT_EQ(reserved_word_code(w), tok_ident) << w;
    EXPECT_EQ(modern_reserved_word_code(w), tok_ident) << w;
  }
}

}  // namespace
