#include "driver/recorded_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Both streams into one log, in order: each run of one stream's bytes
// after "<tag>:", each flush as "<tag>!".
class log_buf_t : public std::streambuf {
 public:
  log_buf_t(char tag, std::string* log, char* last) : tag_(tag), log_(log), last_(last) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (*last_ != tag_) {
      log_->push_back(tag_);
      log_->push_back(':');
      *last_ = tag_;
    }
    log_->append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    log_->push_back(tag_);
    log_->push_back('!');
    *last_ = 0;
    return 0;
  }

 private:
  char tag_;
  std::string* log_;
  char* last_;
};

// A report that writes every call it gets, with what it was given, on its
// stream.
class log_report_t : public report_t {
 public:
  explicit log_report_t(std::ostream& out) : out_(out) {}
  bool shows_progress() const override { return true; }
  bool reads_edits() const override { return true; }
  void begin_file(const std::string& name) override { out_ << "[begin " << name << "]"; }
  void file_text(std::string_view text) override { out_ << "[text " << text << "]"; }
  void end_file(bool parsed, bool passed, std::string_view errors) override {
    out_ << "[end " << parsed << passed << " " << errors << "]" << std::flush;
  }
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override {
    out_ << "[decl " << declaration;
    for (const finding_t& f : findings)
      out_ << " " << finding_id(f.kind) << "/" << f.detail;
    if (edit != nullptr) {
      for (const edit_part_t& part : edit->parts)
        out_ << " edit " << part.from << "-" << part.to << "=" << part.text;
    }
    out_ << "]";
  }

 private:
  std::ostream& out_;
};

// prefix, n and suffix.
std::string numbered(const char* prefix, int n, const char* suffix) {
  std::string text(prefix);
  text.append(std::to_string(n));
  text.append(suffix);
  return text;
}

// One pass's calls, as a pass makes them on its report and streams; `n`
// makes passes differ in length and text.
void run_pass(int n, report_t& report, std::ostream& out, std::ostream& err) {
  report.begin_file(numbered("F", n, ".java"));
  report.file_text(numbered("class F", n, " {}"));
  out << "process class F" << n << "..." << std::flush;
  for (int d = 0; d < n; ++d) {
    std::vector<finding_t> findings(static_cast<size_t>(d % 3));
    // The findings' texts, too, live only during the call.
    const std::string detail = numbered("a long parameter name past the short string ", d, "");
    const std::string path = numbered("F#m", d, "(int)");
    for (finding_t& f : findings) {
      f.kind = finding_kind_t::param_not_documented;
      f.detail = detail;
      f.path = path;
      f.tag = "t";
    }
    // The texts live only during the call, as a check's do.
    std::string text = numbered("/** comment ", d, " of a length past the short string */");
    edit_part_t part{static_cast<uint32_t>(d), static_cast<uint32_t>(d + 3), true, text};
    proposed_edit_t edit;
    edit.parts = std::span<const edit_part_t>(&part, 1);
    report.declaration_checked(numbered("m", d, ""), findings, d % 2 == 0 ? &edit : nullptr);
    text.assign(text.size(), 'x');
  }
  err << "F" << n << ".java: a message" << std::endl;
  out << "done" << n << "\n";
  report.end_file(true, n % 2 == 0, numbered("F", n, ".java: a message\n"));
}

// What the pass writes when it runs right on the streams and the report.
std::string direct(int n) {
  std::string log;
  char last = 0;
  log_buf_t out_buf('o', &log, &last), err_buf('e', &log, &last);
  std::ostream out(&out_buf), err(&err_buf);
  log_report_t report(out);
  run_pass(n, report, out, err);
  return log;
}

// A record reused for pass after pass, played back after each, reads as
// each pass run right there, whether the calls are recorded or handed at
// once to a formatter on the record.
TEST(PassRecord, ReusedRecordPlaysBackEachPassAsRunDirectly) {
  for (bool formats : {false, true}) {
    pass_record_t record;
    record.set_shows_progress(true);
    if (formats)
      record.format_with(std::make_unique<log_report_t>(record.out()));
    size_t total_findings = 0;
    for (int n : {5, 1, 8, 0, 3}) {
      std::string log;
      char last = 0;
      log_buf_t out_buf('o', &log, &last), err_buf('e', &log, &last);
      std::ostream out(&out_buf), err(&err_buf);
      log_report_t report(out);
      run_pass(n, record.report(), record.out(), record.err());
      record.play_back(report, out, err);
      EXPECT_EQ(log, direct(n)) << "formats " << formats << ", pass " << n;
      size_t findings = 0;
      for (int d = 0; d < n; ++d)
        findings += static_cast<size_t>(d % 3);
      EXPECT_EQ(record.formatted_findings(), formats ? findings : 0u) << n;
      total_findings += findings;
      record.clear();
      EXPECT_EQ(record.formatted_findings(), 0u);
    }
    EXPECT_GT(total_findings, 0u);
  }
}

}  // namespace
