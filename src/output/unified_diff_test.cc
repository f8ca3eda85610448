#include "output/unified_diff.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/edit_queue.h"
#include "scan/lex.h"

namespace {

struct diff_result_t {
  bool changed;
  std::string diff;
};

// The diff of `stored` loaded as the program loads a file, with `edits`.
diff_result_t diff_of(const std::string& stored, const std::vector<text_edit_t>& list,
                      line_ends_t line_ends) {
  lex_t source;
  source.assign("A.java", stored);
  edit_queue_t edits;
  for (const text_edit_t& e : list)
    edits.append(e);
  std::ostringstream out;
  const bool changed =
      write_unified_diff(out, "A.java", stored, source.text(), edits, line_ends);
  return {changed, out.str()};
}

const std::string ten_lines = "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\n";

TEST(UnifiedDiff, HunksFromTheEdits) {
  static const struct {
    const char* what;
    std::string stored;
    std::vector<text_edit_t> edits;
    line_ends_t line_ends;
    std::string expected;  // empty: no diff
  } cases[] = {
      {"no edit", ten_lines, {}, line_ends_t::line_feed, ""},
      {"an edit that writes what was there", "a /** x */ b\n", {{2, 9, "/** x */"}},
       line_ends_t::line_feed, ""},
      {"an insertion at a line start adds lines only", ten_lines, {{6, 6, "new\n"}},
       line_ends_t::line_feed,
       "@@ -1,5 +1,6 @@\n l1\n l2\n+new\n l3\n l4\n l5\n"},
      {"a replacement inside a line, 3 lines of context, cut at the end", ten_lines,
       {{24, 25, "X"}}, line_ends_t::line_feed,
       "@@ -6,5 +6,5 @@\n l6\n l7\n l8\n-l9\n+X\n l10\n"},
      {"changes 7 lines apart make two hunks, the second numbered after the first",
       ten_lines, {{0, 0, "a\nb\n"}, {24, 25, "X"}}, line_ends_t::line_feed,
       "@@ -1,3 +1,5 @@\n+a\n+b\n l1\n l2\n l3\n"
       "@@ -6,5 +8,5 @@\n l6\n l7\n l8\n-l9\n+X\n l10\n"},
      {"changes 6 lines apart share a hunk", ten_lines, {{0, 1, "A"}, {21, 22, "8"}},
       line_ends_t::line_feed,
       "@@ -1,10 +1,10 @@\n-l1\n+A\n l2\n l3\n l4\n l5\n l6\n l7\n-l8\n+8\n l9\n l10\n"},
      {"edits on one line are one change", "ab\ncd\n", {{0, 0, "x"}, {1, 1, "y"}},
       line_ends_t::line_feed, "@@ -1,2 +1,2 @@\n-ab\n+xayb\n cd\n"},
      {"a last line without line feed, changed", "a\nb", {{2, 2, "x"}},
       line_ends_t::line_feed,
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+xb\n"
       "\\ No newline at end of file\n"},
      {"a last line without line feed as context", "a\nb", {{0, 0, "x\n"}},
       line_ends_t::line_feed,
       "@@ -1,2 +1,3 @@\n+x\n a\n b\n\\ No newline at end of file\n"},
      {"the whole text replaced by nothing", "/** a */", {{0, 7, ""}}, line_ends_t::line_feed,
       "@@ -1,1 +0,0 @@\n-/** a */\n\\ No newline at end of file\n"},
      {"an edit at the end of the text writes nothing", "a\n", {{2, 2, "x"}},
       line_ends_t::line_feed, ""},
      {"CR LF lines losing their CR: the whole file, one hunk", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n",
       {{21, 21, "x"}}, line_ends_t::line_feed,
       "@@ -1,8 +1,8 @@\n-a\r\n-b\r\n-c\r\n-d\r\n-e\r\n-f\r\n-g\r\n-h\r\n"
       "+a\n+b\n+c\n+d\n+e\n+f\n+g\n+xh\n"},
      {"CR LF lines kept: only the edit, its text with CR LF", "a\r\nb\r\nc\r\nd\r\ne\r\n",
       {{9, 9, "x\ny"}}, line_ends_t::crlf,
       "@@ -1,5 +1,6 @@\n a\r\n b\r\n c\r\n-d\r\n+x\r\n+yd\r\n e\r\n"},
      {"a CR LF file kept with one LF line: the whole file", "a\r\nb\nc\r\n", {{0, 0, "x"}},
       line_ends_t::crlf, "@@ -1,3 +1,3 @@\n-a\r\n-b\n-c\r\n+xa\r\n+b\r\n+c\r\n"},
      {"lone carriage returns: the old side as stored", "a\rb\n", {{0, 0, "x"}},
       line_ends_t::line_feed, "@@ -1,1 +1,2 @@\n-a\rb\n+xa\n+b\n"},
      {"a CR LF file whose edits change nothing but the line ends", "a\r\n", {{0, 0, ""}},
       line_ends_t::line_feed, "@@ -1,1 +1,1 @@\n-a\r\n+a\n"},
  };
  for (const auto& c : cases) {
    const diff_result_t r = diff_of(c.stored, c.edits, c.line_ends);
    const std::string expected =
        c.expected.empty() ? "" : "--- ./A.java\n+++ ./A.java\n" + c.expected;
    EXPECT_EQ(r.diff, expected) << c.what;
    EXPECT_EQ(r.changed, !c.expected.empty()) << c.what;
  }
}

TEST(UnifiedDiff, LongDiffComesOutWhole) {
  // Far longer than the part written at a time, in both kinds of change:
  // from the edits, and the whole file when a line end changes.
  std::string stored, replaced, removed, added;
  for (int i = 0; i < 20000; ++i) {
    const std::string n = std::to_string(i);
    stored.append("l").append(n).append("\n");
    replaced.append("r").append(n).append("\n");
    removed.append("-l").append(n).append("\n");
    added.append("+r").append(n).append("\n");
  }
  const uint32_t last = static_cast<uint32_t>(stored.size() - 1);
  const diff_result_t r = diff_of(stored, {{0, last, replaced}}, line_ends_t::line_feed);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.diff, "--- ./A.java\n+++ ./A.java\n@@ -1,20000 +1,20000 @@\n" + removed + added);
  // CR LF line ends change every line: the same lines, each with its CR.
  std::string crlf_added;
  for (int i = 0; i < 20000; ++i)
    crlf_added.append("+r").append(std::to_string(i)).append("\r\n");
  const diff_result_t whole = diff_of(stored, {{0, last, replaced}}, line_ends_t::crlf);
  EXPECT_EQ(whole.diff,
            "--- ./A.java\n+++ ./A.java\n@@ -1,20000 +1,20000 @@\n" + removed + crlf_added);
}

TEST(UnifiedDiff, NamesAsPatchAndGitReadThem) {
  static const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"src/a/B.java", "./src/a/B.java"},
      {"./src//./B.java", "./src/B.java"},
      {"/abs/A.java", "/abs/A.java"},
      {"../up/A.java", "../up/A.java"},
      {"src/../A.java", "src/../A.java"},
      {"My Folder/A.java", "./My Folder/A.java\t"},
      {"caf\xc3\xa9.java", "./caf\xc3\xa9.java"},
      {"a\"b.java", "\"./a\\\"b.java\""},
      {"a\\b c.java", "\"./a\\\\b c.java\""},
      {"a\tb\nc\x01.java", "\"./a\\tb\\nc\\001.java\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_diff_name(c.name, &out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

}  // namespace
