#include "output/report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "output/sarif_report.h"

namespace {

using json = nlohmann::json;

finding_t finding(finding_kind_t kind, std::string_view declaration, std::string_view detail,
                  source_position_t position) {
  finding_t f;
  f.kind = kind;
  f.declaration = declaration;
  f.detail = detail;
  f.tag = "param";
  f.position = position;
  return f;
}

// One run over two files: "A.java" with a finding and a replacement, and
// "b/C.java" that failed to parse after one finding with an insertion.
std::string render(report_format_t format, std::string_view first_text = "class A {}\n") {
  std::ostringstream out;
  auto report = make_report(format, out, report_context_t{"9.9", "/work", "https://example.org/ferrule"});
  const finding_t a[] = {finding(finding_kind_t::param_not_documented, "run", "n", {1, 7})};
  const finding_t c[] = {finding(finding_kind_t::missing_javadoc, "C", "", {2, 3})};
  const edit_part_t replace_part{0, 4, true, "/**\n* x.\n*/"};
  proposed_edit_t replace;
  replace.parts = {&replace_part, 1};
  replace.replaces = true;
  replace.position = {1, 1};
  const edit_part_t insert_part{10, 0, false, "/**\n* y.\n*/\n"};
  proposed_edit_t insert;
  insert.parts = {&insert_part, 1};
  insert.position = {2, 3};
  report->begin_file("A.java");
  report->file_text(first_text);
  report->declaration_checked("run", a, &replace);
  report->end_file(true, true, "");
  report->begin_file("b/C.java");
  report->file_text("x\nclass C\n");
  report->declaration_checked("C", c, &insert);
  report->end_file(false, false, "b/C.java:2: Parse error before 7\n");
  report->end_run();
  return out.str();
}

TEST(Report, FormatNames) {
  const struct {
    const char* name;
    bool known;
    report_format_t format;
  } cases[] = {
      {"text", true, report_format_t::text},     {"gnu", true, report_format_t::gnu},
      {"checkstyle", true, report_format_t::checkstyle}, {"sarif", true, report_format_t::sarif},
      {"", false, report_format_t::text},        {"SARIF", false, report_format_t::text},
      {"xml", false, report_format_t::text},
  };
  for (const auto& c : cases) {
    report_format_t format = report_format_t::text;
    EXPECT_EQ(report_format_named(c.name, &format), c.known) << c.name;
    EXPECT_EQ(format, c.format) << c.name;
  }
}

TEST(Report, GnuAndCheckstyle) {
  EXPECT_EQ(render(report_format_t::gnu),
            "A.java:1:7: warning: run: n: parameter not defined in javadoc [param-not-documented]\n"
            "b/C.java:2:3: warning: C: no javadoc [missing-javadoc]\n");
  EXPECT_EQ(render(report_format_t::checkstyle),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"9.9\">\n"
            "<file name=\"A.java\">\n"
            "<error line=\"1\" column=\"7\" severity=\"warning\" message=\"run: n: parameter not "
            "defined in javadoc\" source=\"ferrule.param-not-documented\"/>\n"
            "</file>\n<file name=\"b/C.java\">\n"
            "<error line=\"2\" column=\"3\" severity=\"warning\" message=\"C: no javadoc\" "
            "source=\"ferrule.missing-javadoc\"/>\n"
            "<exception>b/C.java:2: Parse error before 7</exception>\n</file>\n</checkstyle>\n");
  EXPECT_EQ(render(report_format_t::text),
            "A.java:\nrun:\n\tn: parameter not defined in javadoc\n\nb/C.java:\nC:\n\tno javadoc\n\n");
}

TEST(Report, SarifLog) {
  const json log = json::parse(render(report_format_t::sarif));
  EXPECT_EQ(log["version"], "2.1.0");
  const json& run = log["runs"][0];
  const json& rules = run["tool"]["driver"]["rules"];
  ASSERT_EQ(rules.size(), static_cast<size_t>(finding_kind_count) + 1);
  for (int i = 0; i < finding_kind_count; ++i)
    EXPECT_EQ(rules[i]["id"], finding_id(static_cast<finding_kind_t>(i)));
  EXPECT_EQ(rules[finding_kind_count]["id"], "comment-layout");
  EXPECT_EQ(run["tool"]["driver"]["version"], "9.9");
  const json& results = run["results"];
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["ruleId"], "param-not-documented");
  EXPECT_EQ(results[0]["ruleIndex"], 1);
  EXPECT_EQ(results[0]["message"]["text"], "run: n: parameter not defined in javadoc");
  const json& location = results[0]["locations"][0]["physicalLocation"];
  EXPECT_EQ(location["artifactLocation"]["uri"], "A.java");
  EXPECT_EQ(location["region"], (json{{"startLine", 1}, {"startColumn", 7}}));
  const json& replacement = results[0]["fixes"][0]["artifactChanges"][0]["replacements"][0];
  EXPECT_EQ(replacement["deletedRegion"], (json{{"byteOffset", 0}, {"byteLength", 5}}));
  EXPECT_EQ(replacement["insertedContent"], (json{{"text", "/**\n* x.\n*/"}}));
  // The file that did not parse is not rewritten: no fix, and a notification.
  EXPECT_EQ(results[1]["ruleId"], "missing-javadoc");
  EXPECT_FALSE(results[1].contains("fixes"));
  const json& invocation = run["invocations"][0];
  EXPECT_EQ(invocation["executionSuccessful"], false);
  ASSERT_EQ(invocation["toolExecutionNotifications"].size(), 1u);
  EXPECT_EQ(invocation["toolExecutionNotifications"][0]["message"]["text"],
            "b/C.java:2: Parse error before 7");
}

TEST(Report, SarifColumnsCountCodePoints) {
  // "é" is two bytes: byte column 7 is code point column 6 on line 1.
  const json log = json::parse(render(report_format_t::sarif, "/*\xc3\xa9*/ run\n"));
  EXPECT_EQ(log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]
               ["startColumn"],
            6);
}

TEST(Report, SarifLayoutNotesAndBinaryFixes) {
  std::ostringstream out;
  auto report = make_report(report_format_t::sarif, out, report_context_t{"1", "/w", ""});
  const edit_part_t same_part{0, 3, true, "/**/"};
  proposed_edit_t same;
  same.parts = {&same_part, 1};
  same.replaces = true;
  same.changes_text = false;
  // Not UTF-8: the bytes go as base64.
  const edit_part_t layout_part{5, 9, true, "/**\n* \xff.\n*/"};
  proposed_edit_t layout;
  layout.parts = {&layout_part, 1};
  layout.replaces = true;
  layout.position = {2, 1};
  report->begin_file("A.java");
  report->declaration_checked("same", {}, &same);
  report->declaration_checked("f", {}, &layout);
  report->end_file(true, true, "");
  report->end_run();
  const json log = json::parse(out.str());
  const json& results = log["runs"][0]["results"];
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["ruleId"], "comment-layout");
  EXPECT_EQ(results[0]["level"], "note");
  EXPECT_EQ(results[0]["message"]["text"], "f: the comment is rewritten in the fixed layout");
  EXPECT_EQ(results[0]["fixes"][0]["artifactChanges"][0]["replacements"][0]["insertedContent"],
            (json{{"binary", "LyoqCiog/y4KKi8="}}));
  EXPECT_EQ(log["runs"][0]["invocations"][0]["executionSuccessful"], true);
}

TEST(Report, SarifArtifactUris) {
  const struct {
    const char* name;
    const char* cwd;
    const char* uri;
  } cases[] = {
      {"A.java", "/w", "A.java"},
      {"./src/../src/B.java", "/w", "src/B.java"},
      {"/w/x/C.java", "/w", "x/C.java"},
      {"/wx/C.java", "/w", "file:///wx/C.java"},
      {"../o/D.java", "/w/p", "file:///w/o/D.java"},
      {"My Dir/\xc3\xa9#.java", "/w", "My%20Dir/%C3%A9%23.java"},
      {"/a/E.java", "/", "a/E.java"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sarif_report_t::artifact_uri(c.name, c.cwd), c.uri) << c.name;
}

}  // namespace
