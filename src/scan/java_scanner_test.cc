#include "scan/java_scanner.h"

#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scan/lex.h"

namespace {

using namespace std::string_literals;

// Collects what is written to std::cerr while it lives.
class capture_cerr_t {
 public:
  capture_cerr_t() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~capture_cerr_t() { std::cerr.rdbuf(old_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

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
  java_scanner_t scanner(&lex);
  scan_result_t result;
  capture_cerr_t err;
  int previous = 0;
  for (;;) {
    int code = scanner.next_token();
    if (!result.codes.empty())
      result.codes += ' ';
    result.codes += std::to_string(code);
    if (code == tok_ident)
      result.codes += "(" + scanner.word() + ")";
    if (code < 0)
      break;
    if (code == tok_ident &&
        (previous == tok_class || previous == tok_interface))
      scanner.expect_body();
    previous = code;
  }
  result.decl_start = scanner.has_decl_start()
                          ? std::to_string(scanner.decl_start())
                          : "none";
  const comment_range_t& c = scanner.comment_range();
  result.comment = std::to_string(c.begin) + ".." + std::to_string(c.end) +
                   (c.has_comment() ? "+" : "");
  result.errors = err.text();
  return result;
}

struct scan_case_t {
  const char* name;
  std::string input;
  scan_result_t expected;
};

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
      {"punctuation", "a.b.*;(),}",
       {"11(a) 2 11(b) 2 4 5 8 9 3 7 -1", "0", "0..0", ""}},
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
      {"a file that begins with a modifier", "public class A {}",
       {"14 11(A) 6 7 -1", "0", "0..0", ""}},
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
       {"14 11(A) 6 20 7 -1", "0", "0..0", ""}},
      {"a brace right after the body brace is a block", "interface I {{}}",
       {"15 11(I) 6 20 7 -1", "0", "0..0", ""}},
      {"a brace without a class name is a block", "{ } }",
       {"20 7 -1", "none", "0..0", ""}},
  };
  run_cases(cases, std::size(cases));
}

TEST(JavaScanner, Comments) {
  static const scan_case_t cases[] = {
      {"slash star star slash does not count", "/**/ int a;",
       {"11(int) 11(a) 5 -1", "5", "0..3", ""}},
      {"one blank inside does not count", "/** */", {"-1", "none", "0..5", ""}},
      {"one more byte counts", "/** x*/", {"-1", "none", "0..6+", ""}},
      {"with LF the line end is one byte", "/**\n*/", {"-1", "none", "0..5", ""}},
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

TEST(JavaScanner, ResetAndClearAreHonoured) {
  lex_t lex;
  lex.assign("T.java", "/** one */ int a; /**/ int b; /* c */ int c;");
  java_scanner_t scanner(&lex);
  EXPECT_EQ(scanner.decl_start(), UINT32_MAX);
  EXPECT_FALSE(scanner.has_decl_start());
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.decl_start(), 11u);
  EXPECT_EQ(scanner.comment_range().begin, 0u);
  EXPECT_EQ(scanner.comment_range().end, 9u);
  std::string text;
  scanner.copy_range(scanner.comment_range().begin,
                     scanner.comment_range().end, &text);
  EXPECT_EQ(text, "/** one */");
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.next_token(), tok_semicolon);
  scanner.reset_decl_start();
  scanner.comment_range().clear();
  EXPECT_FALSE(scanner.has_decl_start());
  EXPECT_EQ(scanner.next_token(), tok_ident);
  EXPECT_EQ(scanner.decl_start(), 23u);
  EXPECT_EQ(scanner.comment_range().begin, 18u);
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

TEST(JavaScanner, LeavesTheStreamInDecimal) {
  lex_t lex;
  lex.assign("T.java", "#");
  java_scanner_t scanner(&lex);
  capture_cerr_t err;
  EXPECT_EQ(scanner.next_token(), tok_bad_char);
  std::cerr << 26;
  EXPECT_EQ(err.text(), "T.java, 1 : Unexpected char:  (0x23)\n26");
}

TEST(JavaScanner, OpenForwardsToTheReader) {
  lex_t lex;
  java_scanner_t scanner(&lex);
  capture_cerr_t err;
  EXPECT_EQ(scanner.open("/nonexistent/N.java"), -2);
  EXPECT_EQ(err.text(), "lex_t: cannot open file \"/nonexistent/N.java\"\n");
  EXPECT_EQ(scanner.file_name(), "");
  EXPECT_EQ(scanner.next_token(), scan_end);
}

}  // namespace
