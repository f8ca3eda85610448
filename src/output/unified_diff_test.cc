#include "output/unified_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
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

// The lines of `text`, each with its line feed (the last one may lack it).
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t feed = text.find('\n', at);
    const size_t end = feed == std::string::npos ? text.size() : feed + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// `stored` with the hunks of `diff` applied, as a patch program reads
// them; a line of the diff that does not fit (context or removed lines
// other than the old text's, counts other than the header's) is a
// failure of the test.
std::string apply_diff(const std::string& stored, const std::string& diff, const std::string& what) {
  const std::vector<std::string> old_lines = split_lines(stored);
  std::vector<std::string> lines = split_lines(diff);
  EXPECT_GE(lines.size(), 3u) << what;
  std::string out;
  size_t old_at = 0;   // the next old line to copy
  size_t new_count = 0;  // the lines written so far
  size_t k = 2;          // past the "---" and "+++" lines
  while (k < lines.size()) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(std::sscanf(lines[k].c_str(), "@@ -%u,%u +%u,%u @@", &a, &b, &c, &d), 4)
        << what << ": " << lines[k];
    const size_t hunk_old = b == 0 ? a : a - 1;
    EXPECT_EQ(b == 0 && d == 0 ? hunk_old : c - (d == 0 ? 0 : 1),
              b == 0 && d == 0 ? hunk_old : new_count + (hunk_old - old_at))
        << what << ": " << lines[k];
    for (; old_at < hunk_old && old_at < old_lines.size(); ++old_at, ++new_count)
      out += old_lines[old_at];
    unsigned seen_old = 0, seen_new = 0;
    for (++k; k < lines.size() && lines[k].rfind("@@ ", 0) != 0; ++k) {
      std::string text = lines[k].substr(1);
      if (k + 1 < lines.size() && lines[k + 1] == "\\ No newline at end of file\n")
        text.pop_back();
      const char mark = lines[k][0];
      if (mark == ' ' || mark == '-') {
        EXPECT_TRUE(old_at < old_lines.size() && old_lines[old_at] == text) << what << ": " << lines[k];
        ++old_at;
        ++seen_old;
      }
      if (mark == ' ' || mark == '+') {
        out += text;
        ++new_count;
        ++seen_new;
      }
      if (k + 1 < lines.size() && lines[k + 1][0] == '\\')
        ++k;
    }
    EXPECT_EQ(seen_old, b) << what;
    EXPECT_EQ(seen_new, d) << what;
  }
  for (; old_at < old_lines.size(); ++old_at)
    out += old_lines[old_at];
  return out;
}

// Random texts of short and empty lines, with and without a last line
// feed, and random edits (insertions, replacements and removals, texts of
// several lines or none): applied to the old text, each diff gives the
// text the edits make, and edits that change the text always give a diff.
// The seed is fixed, so every run tries the same texts.
TEST(UnifiedDiff, RandomEditsApplyToTheirText) {
  std::mt19937 random(7);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  auto some_lines = [&](uint32_t most) {
    std::string text;
    const uint32_t count = below(most + 1);
    for (uint32_t i = 0; i < count; ++i) {
      text.append(below(3), static_cast<char>('a' + below(3)));
      text.push_back('\n');
    }
    if (below(2) == 0)
      text.append(1 + below(2), 'z');  // a last line without a line feed
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string stored = some_lines(round % 2 == 0 ? 12 : 40);
    std::vector<text_edit_t> edits;
    std::string edited;
    const uint32_t size = static_cast<uint32_t>(stored.size());
    uint32_t at = 0;  // the bytes before it are in `edited`
    while (at < size && below(3) != 0) {
      const uint32_t from = at + below(size - at);
      const uint32_t room = size - from;
      // Nothing (an insertion) or 2 to 8 bytes, from to to both replaced.
      const uint32_t length = room >= 2 && below(2) == 0 ? 2 + below(std::min(7u, room - 1)) : 0;
      std::string text = below(3) == 0 ? std::string() : some_lines(3);
      edited.append(stored, at, from - at).append(text);
      const uint32_t to = length == 0 ? from : from + length - 1;
      edits.push_back(text_edit_t{from, to, std::move(text)});
      at = length == 0 ? from : to + 1;
      if (length == 0)
        edited.push_back(stored[at++]);  // the next edit comes after this byte
    }
    edited.append(stored, at);
    const std::string what = "round " + std::to_string(round);
    const diff_result_t r = diff_of(stored, edits, line_ends_t::line_feed);
    // No diff for edits that change nothing; the other way round a diff
    // may come of edits on neighbouring lines that undo each other, and
    // it then gives the text back as it was.
    if (!r.changed) {
      EXPECT_EQ(edited, stored) << what;
    }
    if (r.changed) {
      EXPECT_EQ(apply_diff(stored, r.diff, what), edited) << what << "\n" << r.diff;
    }
  }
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
