#include "output/sarif_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "output/text_encoding.h"

namespace {

using json = nlohmann::json;

// What the library writes for `text`: the form append_json_string keeps.
std::string library_dump(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Both forms of the writer against the library, after a prefix that must
// stay; the text read back is the text itself when it was UTF-8.
void expect_as_library(const std::string& text) {
  const std::string expected = library_dump(text);
  std::string out = "[";
  const bool well_formed = append_json_string(text, &out);
  EXPECT_EQ(out, "[" + expected) << testing::PrintToString(text);
  EXPECT_EQ(well_formed, is_valid_utf8(text)) << testing::PrintToString(text);
  byte_buffer_t buffer;
  buffer.append("x");
  EXPECT_EQ(append_json_string(text, &buffer), well_formed) << testing::PrintToString(text);
  EXPECT_EQ(buffer.view(), "x" + expected) << testing::PrintToString(text);
  const json back = json::parse(expected);
  if (well_formed) {
    EXPECT_EQ(back.get<std::string>(), text) << testing::PrintToString(text);
  }
}

TEST(SarifJsonString, TrickyStringsAsTheLibraryWritesThem) {
  std::string controls;
  for (int c = 0; c < 0x20; ++c)
    controls.push_back(static_cast<char>(c));
  const std::string cases[] = {
      "",
      "plain text",
      "\"quoted\" and \\back\\slashed\\",
      "a/b</script>",     // "/" stays as it is
      controls,
      "del \x7f here",    // DEL is no control character for JSON
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",  // 2, 3 and 4 bytes
      "\xef\xbf\xbd",     // U+FFFD itself
      std::string("\xef\xbb\xbf") + "bom",
      std::string("nul\0inside", 10),
      "\x80",              // a lone continuation byte
      "\xbf\x80\x80",
      "\xc0\x80",          // overlong NUL
      "\xc1\xbf",
      "\xe0\x80\xaf",      // overlong, 3 bytes
      "\xe0\xa0",          // cut short at the end
      "\xed\xa0\x80",      // a surrogate
      "\xed\x9f\xbf",      // the last code point before them
      "\xf0\x8f\xbf\xbf",  // overlong, 4 bytes
      "\xf4\x8f\xbf\xbf",  // U+10FFFF
      "\xf4\x90\x80\x80",  // above it
      "\xf5\x80\x80\x80",
      "\xfe\xff",
      std::string("\xe2\x82") + "A",  // a sequence broken off by ASCII
      "\xe2\x82\xe2\x82\xac",  // by the start of another one
      "\xf0\x9f\x98",      // a 4-byte sequence cut short at the end
      "\xc3\n\xc3\xa9\t",
      // Stops at the edges of 16-byte blocks.
      "0123456789abcde\"0123456789abcdef\\0123456789abcdef\n",
      std::string("0123456789abcdef0123456789abcde\xc3\xa9") + "0123456789abcde\xe2\x82\xac",
      "0123456789abcdef0123456789abcdef\xe2\x82",
      std::string(100, '\x01'),  // each byte six: the buffer grows on the way
      std::string(1000, '\xff'),
  };
  for (const std::string& text : cases)
    expect_as_library(text);
}

TEST(SarifJsonString, RandomBytesAsTheLibraryWritesThem) {
  // Bytes of every class, the UTF-8 lead bytes whose second byte is
  // limited among them, then runs of plain text between.
  const unsigned char alphabet[] = {
      'a',  'Z',  ' ',  '/',  '"',  '\\', 0x00, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x1b, 0x1f, 0x7f,
      0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed, 0xee,
      0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xf8, 0xfe, 0xff,
  };
  std::mt19937 random(20260101);
  std::uniform_int_distribution<int> length(0, 48);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(alphabet)) - 1);
  std::uniform_int_distribution<int> any_byte(0, 255);
  std::uniform_int_distribution<int> kind(0, 9);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int i = length(random); i > 0; --i) {
      const int k = kind(random);
      if (k < 5)
        text.push_back(static_cast<char>(alphabet[pick(random)]));
      else if (k < 8)
        text.push_back(static_cast<char>(any_byte(random)));
      else
        text.append(static_cast<size_t>(length(random)), 'p');
    }
    expect_as_library(text);
    if (HasFailure())
      return;
  }
}

// The texts are literals, which outlive the finding whatever its fields
// hold.
finding_t finding(finding_kind_t kind, const char* declaration, const char* detail,
                  source_position_t position) {
  finding_t f;
  f.kind = kind;
  f.declaration = declaration;
  f.detail = detail;
  f.tag = "param";
  f.position = position;
  return f;
}

TEST(SarifReport, TheFixGoesWithTheDeclarationsFirstResult) {
  std::ostringstream out;
  sarif_report_t report(out, report_context_t{"1", "/w", ""});
  const edit_part_t part{0, 2, true, "/**\n* R.\n*/"};
  proposed_edit_t edit;
  edit.parts = {&part, 1};
  edit.replaces = true;
  edit.position = {1, 1};
  const edit_part_t layout_part{40, 45, true, "/**\n* L.\n*/"};
  proposed_edit_t layout;
  layout.parts = {&layout_part, 1};
  layout.replaces = true;
  layout.position = {4, 1};
  const finding_t three[] = {
      finding(finding_kind_t::param_not_documented, "run", "n", {3, 9}),
      finding(finding_kind_t::tag_not_standard, "run", "foo", {2, 4}),
      finding(finding_kind_t::return_not_documented, "run", "", {3, 9}),
  };
  const finding_t alone[] = {finding(finding_kind_t::missing_javadoc, "x", "", {5, 2})};
  // A file without results, and one that did not parse, with nothing but
  // a layout note: nothing of them is written, and the next file's first
  // result is the log's.
  report.begin_file("Empty.java");
  report.end_file(true, true, "");
  report.begin_file("Broken.java");
  report.declaration_checked("b", {}, &layout);
  report.end_file(false, false, "Broken.java:1: Parse error\n");
  report.begin_file("A.java");
  report.file_text("/*\n * @foo\n\t\xc3\xa9nt run(int n) {\n/* */ x; }\n");
  report.declaration_checked("run", three, &edit);
  report.declaration_checked("x", alone, nullptr);  // no edit: no fix, no pointer
  report.declaration_checked("y", {}, &layout);
  report.end_file(true, true, "");
  // The same declaration in a file that did not parse: no fix, so nothing
  // to point to.
  report.begin_file("C.java");
  report.declaration_checked("run", three, &edit);
  report.declaration_checked("y", {}, &layout);
  report.end_file(false, false, "C.java:9: Parse error\n");
  report.end_run();
  const json log = json::parse(out.str());
  const json& results = log["runs"][0]["results"];
  ASSERT_EQ(results.size(), 8u);
  const json& holder = results[0];
  ASSERT_TRUE(holder.contains("fixes"));
  EXPECT_EQ(holder["fixes"][0]["description"]["text"], "Rewrite the comment of run");
  EXPECT_FALSE(holder.contains("relatedLocations"));
  const json& place = holder["locations"][0]["physicalLocation"];
  EXPECT_EQ(place["region"], (json{{"startLine", 3}, {"startColumn", 8}}));  // "é" is one point
  for (int i : {1, 2}) {
    EXPECT_FALSE(results[i].contains("fixes")) << i;
    EXPECT_EQ(results[i]["relatedLocations"],
              (json::array({{{"message", {{"text", "run: the fix is given with the "
                                                   "param-not-documented result here"}}},
                             {"physicalLocation", place}}})))
        << i;
  }
  EXPECT_EQ(results[1]["ruleId"], "tag-not-standard");
  EXPECT_FALSE(results[3].contains("fixes"));
  EXPECT_FALSE(results[3].contains("relatedLocations"));
  EXPECT_EQ(results[4]["ruleId"], "comment-layout");
  EXPECT_TRUE(results[4].contains("fixes"));
  EXPECT_FALSE(results[4].contains("relatedLocations"));
  for (int i : {5, 6, 7}) {
    EXPECT_EQ(results[i]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], "C.java");
    EXPECT_FALSE(results[i].contains("fixes")) << i;
    EXPECT_FALSE(results[i].contains("relatedLocations")) << i;
  }
  EXPECT_EQ(log["runs"][0]["invocations"][0]["toolExecutionNotifications"].size(), 2u);
}

TEST(SarifReport, ColumnsCountCodePoints) {
  // ASCII lines in front of the first byte from 0x80 up, lines of
  // multibyte text longer than a block of 16 bytes, and one more byte
  // column than a line has.
  std::string long_line;
  for (int i = 0; i < 23; ++i)
    long_line += "\xc3\xa9";
  long_line += "\xe2\x82\xac\xf0\x9f\x98\x80 name";
  const std::string lines[] = {"class A {", "  int a;", long_line, "ascii again after it",
                               "\t\xc3\xa9x y"};
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  const struct {
    uint32_t line, column;
  } positions[] = {{2, 7}, {1, 1}, {3, static_cast<uint32_t>(lines[2].size()) - 3},
                   {4, 7},  {5, 5}, {5, 6}, {3, 1}, {2, 9}};
  std::ostringstream out;
  sarif_report_t report(out, report_context_t{"1", "/w", ""});
  report.begin_file("A.java");
  report.file_text(text);
  std::vector<finding_t> findings;
  for (const auto& p : positions)
    findings.push_back(finding(finding_kind_t::missing_javadoc, "a", "", {p.line, p.column}));
  report.declaration_checked("a", findings, nullptr);
  report.end_file(true, true, "");
  report.end_run();
  const json results = json::parse(out.str())["runs"][0]["results"];
  ASSERT_EQ(results.size(), std::size(positions));
  for (size_t i = 0; i < std::size(positions); ++i) {
    const std::string& line = lines[positions[i].line - 1];
    uint32_t points = 1;
    for (size_t b = 0; b + 1 < positions[i].column && b < line.size() + 1; ++b)
      points += (static_cast<uint8_t>((line + "\n")[b]) & 0xc0) != 0x80 ? 1 : 0;
    EXPECT_EQ(results[i]["locations"][0]["physicalLocation"]["region"]["startColumn"], points)
        << positions[i].line << ":" << positions[i].column;
  }
}

}  // namespace
