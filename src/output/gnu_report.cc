// The report in the form of compiler messages. Tested by
// output/report_test.cc and end to end.

#include "output/gnu_report.h"

#include <charconv>
#include <ostream>

namespace {

// Appends `text` with its line feeds and carriage returns as "\n", "\r",
// the bytes between them in one piece.
void append_on_one_line(std::string_view text, std::string* out) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r')
      continue;
    out->append(text.substr(from, i - from));
    out->append(c == '\n' ? "\\n" : "\\r");
    from = i + 1;
  }
  out->append(text.substr(from));
}

void append_number(uint32_t n, std::string* out) {
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out->append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

void gnu_report_t::begin_file(const std::string& name) {
  file_.clear();
  append_on_one_line(name, &file_);
  file_.push_back(':');
}

void gnu_report_t::declaration_checked(std::string_view /*declaration*/,
                                       std::span<const finding_t> findings,
                                       const proposed_edit_t* /*edit*/) {
  if (findings.empty())
    return;
  block_.clear();
  for (const finding_t& f : findings) {
    block_.append(file_);
    append_number(f.position.line, &block_);
    block_.push_back(':');
    append_number(f.position.column, &block_);
    block_.append(": warning: ");
    message_.clear();
    append_finding_message(f, &message_);
    append_on_one_line(message_, &block_);
    block_.append(" [");
    block_.append(finding_id(f.kind));
    block_.append("]\n");
  }
  out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
  out_.flush();
}
