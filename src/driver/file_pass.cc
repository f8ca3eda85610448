// The pass of one file. Its parts are destroyed in the reverse order of
// their making: the parser (and with it the declaration records) first,
// the reader last. Tested by driver/file_pass_test.cc and end to end.

#include "driver/file_pass.h"

#include <ostream>
#include <sstream>

#include "output/rewrite_file.h"

file_pass_t::file_pass_t(const check_settings_t& settings, std::ostream& out, std::ostream& err)
    : err_(err),
      report_(out),
      parser_(&source_, settings, parser_outputs_t{&edits_, &report_, &out, &err}) {}

int file_pass_t::parse_file(const std::string& name) { return parser_.parse_file(name); }

int file_pass_t::parse_text(const std::string& name, std::string_view bytes) {
  source_.assign(name, bytes);
  return parser_.parse();
}

bool file_pass_t::rewrite(const std::string& name) {
  return rewrite_file(name, source_.text(), &edits_, err_);
}

std::string file_pass_t::edited_text() {
  std::ostringstream out;
  edit_queue_t edits = edits_;
  write_edited_text(out, source_.text(), &edits);
  return out.str();
}

bool process_file(const std::string& name, const check_settings_t& settings, std::ostream& out,
                  std::ostream& err) {
  file_pass_t pass(settings, out, err);
  out << name << ":\n" << std::flush;
  if (pass.parse_file(name) != 0)
    return false;
  if (settings.check_only)
    return true;
  // After a failed write of the report no file is rewritten.
  if (!out)
    return false;
  return pass.rewrite(name);
}
