/*
 * Checks the text encoding functions on fixed byte strings, comparing exact output bytes.
 * Malformed input is covered for XML escaping, validation and replacement, with one U+FFFD
 * expected per bad byte; percent encoding is checked on a path that stays as it is and on one that
 * needs escapes.
 */
#include "output/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(TextEncoding, XmlAttributeValues) {
  const struct {
    // A std::string rather than a char pointer, so that the case with an embedded NUL keeps its
    // full length.
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain", "plain"},
      {"a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
      {"\t\n\r", "&#9;&#10;&#13;"},
      {"\x01\x1f\x7f"s + "\0"s, "\xef\xbf\xbd\xef\xbf\xbd\x7f\xef\xbf\xbd"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      // Malformed: a lone continuation byte, a truncated sequence, an
      // overlong form, a surrogate, beyond U+10FFFF, U+FFFE.
      {"a\x80z", "a\xef\xbf\xbdz"},
      {"\xc3", "\xef\xbf\xbd"},
      {"\xe2\x82z", "\xef\xbf\xbd\xef\xbf\xbdz"},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xef\xbf\xbe", "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    // The bracket already in the string must survive, which shows that the function appends and
    // does not overwrite.
    std::string out = "[";
    append_xml_escaped(c.text, &out);
    EXPECT_EQ(out, "[" + c.escaped) << c.text;
  }
}

TEST(TextEncoding, ValidUtf8KeepsWellFormedTextAndControls) {
  for (const char* valid : {"", "abc\t\x01", "caf\xc3\xa9", "\xf0\x9f\x98\x80!", "\xef\xbf\xbe"})
    EXPECT_TRUE(is_valid_utf8(valid)) << valid;
  for (const char* invalid : {"\xff", "a\xc3", "\xed\xa0\x80", "\xc0\xaf", "ok\x80"})
    EXPECT_FALSE(is_valid_utf8(invalid)) << invalid;
  EXPECT_EQ(valid_utf8("a\tb\x01\xc3\xa9"), "a\tb\x01\xc3\xa9");
  // 0xc3 wants a continuation byte, but "(" is none: the lead byte alone is replaced and "(" is
  // kept.
  EXPECT_EQ(valid_utf8("\xff\xc3("), "\xef\xbf\xbd\xef\xbf\xbd(");
  EXPECT_EQ(valid_utf8("\xef\xbf\xbe"), "\xef\xbf\xbe");  // JSON can hold it
}

TEST(TextEncoding, PercentEncoding) {
  EXPECT_EQ(percent_encoded("src/a-b_c.d~e/F.java"), "src/a-b_c.d~e/F.java");
  // The two bytes of "é" are escaped separately, as %C3%A9.
  EXPECT_EQ(percent_encoded("My Dir/#%?\xc3\xa9.java"), "My%20Dir/%23%25%3F%C3%A9.java");
}

}  // namespace
