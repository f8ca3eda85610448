#include "output/classic_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A stream buffer that records what it holds at every flush.
struct recording_buf_t : std::stringbuf {
  std::vector<std::string> at_sync;
  int sync() override {
    at_sync.push_back(str());
    return 0;
  }
};

TEST(ClassicReport, OneBlockPerDeclarationFlushedWhole) {
  recording_buf_t buf;
  std::ostream out(&buf);
  classic_report_t report(out);
  finding_t missing;
  missing.kind = finding_kind_t::missing_javadoc;
  finding_t empty;
  empty.kind = finding_kind_t::tag_empty;
  empty.tag = "param";
  finding_t param;
  param.kind = finding_kind_t::param_not_documented;
  param.detail = "n";
  const finding_t first[] = {missing};
  const finding_t second[] = {empty, param};
  proposed_edit_t edit;
  report.declaration_checked("a, b", first, nullptr);
  report.declaration_checked("quiet", {}, &edit);  // an edit alone writes nothing
  report.declaration_checked("run", second, &edit);
  const std::string block1 = "a, b:\n\tno javadoc\n\n";
  const std::string block2 = "run:\nempty tag: param\n\tn: parameter not defined in javadoc\n\n";
  EXPECT_EQ(buf.str(), block1 + block2);
  EXPECT_EQ(buf.at_sync, (std::vector<std::string>{block1, block1 + block2}));
}

TEST(ClassicReport, LongBlockComesOutWholeAndFlushedAtItsEnd) {
  // Far more than the part the report writes at a time, with lines of
  // several lengths so that no part boundary falls on a line's end only.
  recording_buf_t buf;
  std::ostream out(&buf);
  classic_report_t report(out);
  std::vector<finding_t> findings(20000);
  std::vector<std::string> names(findings.size());  // what the findings view
  std::string expected = "m:\n";
  for (size_t i = 0; i < findings.size(); ++i) {
    findings[i].kind = finding_kind_t::param_not_documented;
    char name[16];
    std::snprintf(name, sizeof name, "a%zu", i * 7919 % 100003);
    names[i] = name;
    findings[i].detail = names[i];
    expected.append("\t").append(name).append(": parameter not defined in javadoc\n");
  }
  expected += "\n";
  ASSERT_GT(expected.size(), 4u * 64 * 1024);
  report.declaration_checked("m", findings, nullptr);
  EXPECT_EQ(buf.str(), expected);
  EXPECT_EQ(buf.at_sync, (std::vector<std::string>{expected}));
}

}  // namespace
