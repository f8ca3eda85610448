// The pass of one file. Its parts are destroyed in the reverse order of
// their making: the parser (and with it the declaration records) first,
// the reader last. Tested by driver/file_pass_test.cc and end to end.

#include "driver/file_pass.h"

#include <new>
#include <ostream>
#include <sstream>

#include "output/rewrite_file.h"

file_pass_t::file_pass_t(const check_settings_t& settings, std::ostream& out, std::ostream& err)
    : err_(err),
      own_report_(out),
      report_(own_report_),
      parser_(&source_, settings, parser_outputs_t{&edits_, &report_, &out, &err}) {}

file_pass_t::file_pass_t(const check_settings_t& settings, report_t& report, std::ostream& out,
                         std::ostream& err)
    : err_(err),
      own_report_(out),
      report_(report),
      parser_(&source_, settings,
              parser_outputs_t{&edits_, &report_, report.shows_progress() ? &out : &discard_,
                               &err}) {}

int file_pass_t::parse_file(const std::string& name) {
  // Locked until the pass ends: no other pass reads or replaces the file
  // in between.
  if (source_.open(name, err_, lex_lock_t::exclusive) != 0)
    return -2;
  report_.file_text(source_.text());
  return parser_.parse();
}

int file_pass_t::parse_text(const std::string& name, std::string_view bytes) {
  source_.assign(name, bytes);
  report_.file_text(source_.text());
  return parser_.parse();
}

bool file_pass_t::rewrite(const std::string& name) {
  return rewrite_file(name, source_.text(), &edits_, err_, source_.identity());
}

std::string file_pass_t::edited_text() {
  std::ostringstream out;
  edit_queue_t edits = edits_;
  write_edited_text(out, source_.text(), &edits);
  return out.str();
}

namespace {

// A stream buffer that passes everything on to another and keeps a copy.
class copying_buffer_t : public std::streambuf {
 public:
  explicit copying_buffer_t(std::streambuf* target) : target_(target) {}
  const std::string& copy() const { return copy_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    copy_.push_back(traits_type::to_char_type(c));
    return target_->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    copy_.append(s, static_cast<size_t>(n));
    return target_->sputn(s, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::string copy_;
};

}  // namespace

bool process_file(const std::string& name, const check_settings_t& settings, report_t& report,
                  std::ostream& out, std::ostream& err) {
  copying_buffer_t err_copy(err.rdbuf());
  std::ostream pass_err(&err_copy);
  bool parsed = false;
  bool passed = false;
  report.begin_file(name);
  try {
    file_pass_t pass(settings, report, out, pass_err);
    parsed = pass.parse_file(name) == 0;
    // After a failed write of the report no file is rewritten.
    if (parsed)
      passed = settings.check_only || (out && pass.rewrite(name));
  } catch (const std::bad_alloc&) {
    // The pass and all it held are gone; the file is not rewritten.
    parsed = passed = false;
    pass_err << name << ": not enough memory" << std::endl;
  }
  pass_err.flush();
  report.end_file(parsed, passed, err_copy.copy());
  return passed && out;
}

bool process_file(const std::string& name, const check_settings_t& settings, std::ostream& out,
                  std::ostream& err) {
  classic_report_t report(out);
  return process_file(name, settings, report, out, err);
}
