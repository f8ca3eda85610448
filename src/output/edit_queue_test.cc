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

std::string edited(const std::string& source_bytes, const std::vector<text_edit_t>& list,
                   line_ends_t line_ends = line_ends_t::line_feed) {
  lex_t source;  // loaded as the program loads a file
  source.assign("A.java", source_bytes);
  edit_queue_t edits;
  for (const text_edit_t& e : list)
    edits.append(e);
  std::ostringstream out;
  write_edited_text(out, source.text(), &edits, line_ends);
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

TEST(WriteEditedText, CrLfLineEnds) {
  static const struct {
    const char* what;
    std::string source;
    std::vector<text_edit_t> edits;
    std::string expected;
  } cases[] = {
      {"LF lines get CR LF", "a\nb\n", {}, "a\r\nb\r\n"},
      {"CR LF stays, a doubled CR goes", "a\r\r\nb\r\n", {}, "a\r\nb\r\n"},
      {"a lone CR ends a line with CR LF", "a\rb", {}, "a\r\nb"},
      {"no line end, nothing added", "abc", {{1, 1, "X"}}, "aXbc"},
      {"an edit's lines get CR LF, its own CRs go", "a\r\nb", {{3, 3, "/**\n*/\r\n"}},
       "a\r\n/**\r\n*/\r\nb"},
      {"an insertion in front of the CR of a line end", "a\r\nb", {{1, 1, "X"}}, "aX\r\nb"},
      {"an insertion between the CR and the LF", "a\r\nb", {{2, 2, "X"}}, "aX\r\nb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escape(edited(c.source, c.edits, line_ends_t::crlf)), escape(c.expected))
        << c.what;
}

TEST(KeptLineEnds, TheFirstLineEndDecides) {
  static const struct {
    std::string source;
    line_ends_t expected;
  } cases[] = {
      {"", line_ends_t::line_feed},          {"abc", line_ends_t::line_feed},
      {"a\r\nb\n", line_ends_t::crlf},      {"\r\n", line_ends_t::crlf},
      {"a\r\r\n", line_ends_t::crlf},       {"a\nb\r\n", line_ends_t::line_feed},
      {"a\rb\r\n", line_ends_t::line_feed},  // the lone CR, loaded as a LF, comes first
  };
  for (const auto& c : cases) {
    lex_t source;
    source.assign("A.java", c.source);
    EXPECT_EQ(kept_line_ends(source.text()), c.expected) << escape(c.source);
  }
}

// Cut anywhere outside the replaced bytes, even between a CR and its LF,
// the pieces make the whole text.
TEST(WriteEditedRange, PiecesMakeTheWhole) {
  const std::string source = "a\r\n/** x */\r\nint b;\r\n\r\n/** y\r\n*/c\n";
  edit_queue_t edits;
  edits.add_edit(3, 11, "/**\n* x.\n*/");
  edits.add_edit(14, 14, "/** new */\n");
  edits.add_edit(24, 31, "/** y. */");
  const uint32_t cuts[] = {0, 3, 14, 22, 24, static_cast<uint32_t>(source.size())};
  const uint32_t edit_index[] = {0, 0, 1, 2, 2, 3};  // first edit at or after each cut
  for (line_ends_t line_ends : {line_ends_t::line_feed, line_ends_t::crlf}) {
    edit_queue_t copy = edits;
    std::ostringstream whole;
    write_edited_text(whole, source, &copy, line_ends);
    std::ostringstream pieces;
    for (size_t i = 0; i + 1 < std::size(cuts); ++i)
      write_edited_range(pieces, source, cuts[i], cuts[i + 1], edits.begin() + edit_index[i],
                         edits.begin() + edit_index[i + 1], line_ends);
    EXPECT_EQ(escape(pieces.str()), escape(whole.str()));
  }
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
