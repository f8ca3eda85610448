#include "output/edit_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "scan/lex.h"


namespace {

using namespace std::string_literals;

std::string escape(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

std::string edited(const std::string& source_bytes, const std::vector<text_edit_t>& list) {
  lex_t source;  // loaded as the program loads a file
  source.assign("A.java", source_bytes);
  edit_queue_t edits;
  for (const text_edit_t& e : list)
    edits.append(e);
  std::ostringstream out;
  write_edited_text(out, source.text(), &edits);
  return out.str();
}

TEST(WriteEditedText, AppliesEditsInQueueOrder) {
  static const struct {
    const char* what;
    std::string source;
    std::vector<text_edit_t> edits;
    std::string expected;
  } cases[] = {
      {"no edits copies the text", "class A {}\n", {}, "class A {}\n"},
      {"insertion at 0", "class A {}\n", {{0, 0, "/** A */\n"}}, "/** A */\nclass A {}\n"},
      {"insertion in front of a byte", "ab", {{1, 0, "X"}}, "aXb"},
      {"replacement ending at the last byte", "int a;/** x */", {{6, 13, "/** y */"}},
       "int a;/** y */"},
      {"replacement of the whole text", "/** x */", {{0, 7, ""}}, ""},
      {"the byte after a replacement follows its text", "a/**x*/b", {{1, 6, "R"}}, "aRb"},
      {"several edits at one offset, insertion first", "x/**a*/y",
       {{1, 1, "I"}, {1, 1, "J"}, {1, 6, "R"}}, "xIJRy"},
      {"edits one after another", "a/*1*/b/*2*/c", {{1, 5, "1"}, {7, 11, "2"}, {12, 12, "3"}},
       "a1b23c"},
      {"CR LF line ends lose the CR", "a\r\nb\r\n", {}, "a\nb\n"},
      {"a lone CR is a line end, far from any edit", "a\rb c d e f", {{10, 10, "X"}}, "a\nb c d e Xf"},
      {"a final lone CR is a line end", "a\r", {}, "a\n"},
      {"CRs before a LF are dropped", "a\r\r\nb", {}, "a\nb"},
      {"CRs dropped before, between and after edits", "\r\na\r\n/**\r\n*/\r\nb\r\n",
       {{0, 0, "I\n"}, {5, 11, "/** */"}}, "I\n\na\n/** */\nb\n"},
      {"an edit's text is written unchanged", "a\r\nb", {{3, 3, "/**\r\n */\r\n"}},
       "a\n/**\r\n */\r\nb"},
      {"a NUL byte is kept", "a\0b\0"s, {{1, 1, "\0"s}}, "a\0\0b\0"s},
      {"an edit at the end writes nothing", "abc", {{3, 3, "X"}}, "abc"},
      {"edits beyond the end write nothing", "abc", {{3, 5, "X"}, {7, 9, "Y"}}, "abc"},
      {"an empty text takes no edit", "", {{0, 0, "X"}}, ""},
      // Edits the checks never make: nothing is read past the end, and no
      // byte is written twice.
      {"a replacement running past the end", "abc", {{1, 10, "X"}}, "aX"},
      {"a replacement up to the largest offset", "abc", {{0, UINT32_MAX, "X"}}, "X"},
      {"an edit behind a replacement", "abcdef", {{1, 3, "X"}, {2, 2, "Y"}}, "aXYef"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escape(edited(c.source, c.edits)), escape(c.expected)) << c.what;
}

TEST(WriteEditedText, AppendsTheEndEdit) {
  edit_queue_t edits;
  edits.add_edit(0, 0, "/** A */\n");
  std::ostringstream out;
  write_edited_text(out, "class A {}\r\n", &edits);
  ASSERT_EQ(edits.size(), 2u);
  const text_edit_t& end = *(edits.begin() + 1);
  EXPECT_EQ(end.from, 12u);
  EXPECT_EQ(end.to, 12u);
  EXPECT_EQ(end.text, "");
}

}  // namespace
