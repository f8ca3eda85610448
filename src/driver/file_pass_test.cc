#include "driver/file_pass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "check/check_settings.h"
#include "output/classic_report.h"
#include "output/edit_queue.h"
#include "output/gnu_report.h"
#include "support/test_support.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const char kSource[] = "class A {\r\n\tint x;\r\n}\r\n";
const char kRewritten[] =
    "/**\n* FIX ME: missing javadoc.\n*/\nclass A {\n\t/**\n\t* FIX ME: missing javadoc.\n\t*/\n"
    "\tint x;\n}\n";

TEST(ProcessFile, ReportsOnItsStreamsAndRewritesUnlessCheckOnly) {
  const struct {
    const char* what;
    const char* source;
    bool check_only;
    bool out_fails;  // the report stream is bad before the rewrite
    bool passes;
    const char* out;  // after the name line
    const char* err;
    const char* file_after;  // null: unchanged
  } cases[] = {
      {"a rewrite", kSource, false, false, true,
       "process class A...\nA:\n\tno javadoc\n\nx:\n\tno javadoc\n\n", "", kRewritten},
      {"check-only leaves the file", kSource, true, false, true,
       "process class A...\nA:\n\tno javadoc\n\nx:\n\tno javadoc\n\n", "", nullptr},
      {"a parse error fails the file and leaves it", "class A { int }", false, false, false,
       "process class A...\nA:\n\tno javadoc\n\n", "T.java:1: Parse error before 7\n", nullptr},
      {"a scanner error", "class A { #", false, false, false,
       "process class A...\nA:\n\tno javadoc\n\n",
       "T.java, 1 : Unexpected char:  (0x23)\nT.java:1: Parse error before 10\n", nullptr},
      {"no rewrite after the report failed", kSource, false, true, false, nullptr, "", nullptr},
  };
  for (const auto& c : cases) {
    temp_dir_t dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.write("T.java", c.source);
    check_settings_t settings;
    settings.check_only = c.check_only;
    std::ostringstream out, err;
    if (c.out_fails)
      out.setstate(std::ios::badbit);
    EXPECT_EQ(process_file(path, settings, out, err), c.passes) << c.what;
    if (c.out != nullptr) {
      EXPECT_EQ(out.str(), path + ":\n" + c.out) << c.what;
    }
    std::string expected_err = c.err;
    for (size_t at = 0; (at = expected_err.find("T.java", at)) != std::string::npos;
         at += path.size())
      expected_err.replace(at, 6, path);
    EXPECT_EQ(err.str(), expected_err) << c.what;
    EXPECT_EQ(read_file(path), c.file_after != nullptr ? c.file_after : c.source) << c.what;
  }
}

// With diff the report is silent: out carries the diff alone, and no file
// is written.
TEST(ProcessFile, DiffInPlaceOfTheRewrite) {
  const struct {
    const char* what;
    const char* source;
    bool keep_line_ends;
    bool passes, changes;
    const char* diff;  // after the two name lines
  } cases[] = {
      {"a CR LF file, one hunk", kSource, false, true, true,
       "@@ -1,3 +1,9 @@\n-class A {\r\n-\tint x;\r\n-}\r\n+/**\n+* FIX ME: missing javadoc.\n"
       "+*/\n+class A {\n+\t/**\n+\t* FIX ME: missing javadoc.\n+\t*/\n+\tint x;\n+}\n"},
      {"CR LF kept", kSource, true, true, true,
       "@@ -1,3 +1,9 @@\n+/**\r\n+* FIX ME: missing javadoc.\r\n+*/\r\n class A {\r\n"
       "+\t/**\r\n+\t* FIX ME: missing javadoc.\r\n+\t*/\r\n \tint x;\r\n }\r\n"},
      {"nothing to change", "/**\n* A.\n*/\nclass A {}\n", false, true, false, nullptr},
      {"a parse error", "class A { int }", false, false, false, nullptr},
  };
  for (const auto& c : cases) {
    temp_dir_t dir;
    const std::string path = dir.write("T.java", c.source);
    check_settings_t settings;
    pass_settings_t pass_settings;
    pass_settings.diff = true;
    pass_settings.keep_line_ends = c.keep_line_ends;
    std::ostringstream out, err, findings;
    gnu_report_t report(findings);  // shows no progress lines, as the program's
    const file_outcome_t outcome = process_file(path, settings, pass_settings, report, out, err);
    EXPECT_EQ(outcome.passed, c.passes) << c.what;
    EXPECT_EQ(outcome.changed, c.changes) << c.what;
    // An absolute name stays as it is.
    std::string expected;
    if (c.diff != nullptr) {
      expected.append("--- ").append(path).append("\n+++ ").append(path).append("\n");
      expected.append(c.diff);
    }
    EXPECT_EQ(out.str(), expected) << c.what;
    EXPECT_EQ(read_file(path), c.source) << c.what;
  }
}

TEST(FilePass, EditedTextLeavesTheQueueForTheRewrite) {
  check_settings_t settings;
  std::ostringstream out, err;
  file_pass_t pass(settings, out, err);
  ASSERT_EQ(pass.parse_text("T.java", kSource), 0);
  const size_t queued = pass.edits().size();
  EXPECT_EQ(pass.edited_text(), kRewritten);
  EXPECT_EQ(pass.edited_text(), kRewritten);
  EXPECT_EQ(pass.edits().size(), queued);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(pass.source().file_name(), "T.java");
}

TEST(ProcessFile, ALongFileIsRewrittenInBatchesWithTheSameBytes) {
  // Far more edits than one batch, with comments of every kind, CR LF and
  // lone CR line ends, and insertions right after replacements.
  std::string text = "class Big {\r\n";
  for (int i = 0; i < 700; ++i) {
    text += "\t/** Field " + std::to_string(i) + " */\r\n\tint f" + std::to_string(i) + ";\r";
    text += i % 3 == 0 ? "\n" : "\r\n";
    text += "\tint g" + std::to_string(i) + "(int a) { return a; }\n";
  }
  text += "}\r\n";
  for (bool keep : {false, true}) {
    check_settings_t settings;
    std::ostringstream out, err;
    file_pass_t reference(settings, out, err);
    ASSERT_EQ(reference.parse_text("Big.java", text), 0);
    pass_settings_t pass_settings;
    pass_settings.keep_line_ends = keep;
    ASSERT_GT(reference.edits().size(), 1000u);
    temp_dir_t dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.write("Big.java", text);
    std::ostringstream out2, err2;
    classic_report_t report(out2);
    ASSERT_TRUE(process_file(path, settings, pass_settings, report, out2, err2).passed)
        << err2.str();
    // What the queue of a whole pass writes, from the same loaded text.
    edit_queue_t edits = reference.edits();
    std::ostringstream expected;
    write_edited_text(expected, reference.source().text(), &edits,
                      reference.line_ends(pass_settings));
    EXPECT_EQ(read_file(path), expected.str()) << "keep line ends: " << keep;
    std::ifstream leftover(path + ".new");
    EXPECT_FALSE(leftover.good());
  }
}

TEST(ProcessFile, AParseErrorAfterTheFirstBatchLeavesTheFileAndNoNewFile) {
  std::string text = "class Big {\n";
  for (int i = 0; i < 600; ++i)
    text += "\tint f" + std::to_string(i) + ";\n";
  text += "\tint }\n";
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.write("Big.java", text);
  check_settings_t settings;
  std::ostringstream out, err;
  EXPECT_FALSE(process_file(path, settings, out, err));
  EXPECT_EQ(read_file(path), text);
  std::ifstream leftover(path + ".new");
  EXPECT_FALSE(leftover.good());
}

}  // namespace
