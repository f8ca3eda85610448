// The report in the form of compiler messages. Tested by
// output/report_test.cc and end to end.

#include "output/gnu_report.h"

#include <ostream>

namespace {

// Appends `text` with its line feeds and carriage returns as "\n", "\r".
void append_on_one_line(std::string_view text, std::string* out) {
  for (char c : text) {
    if (c == '\n')
      out->append("\\n");
    else if (c == '\r')
      out->append("\\r");
    else
      out->push_back(c);
  }
}

}  // namespace

void gnu_report_t::declaration_checked(std::string_view /*declaration*/,
                                       std::span<const finding_t> findings,
                                       const proposed_edit_t* /*edit*/) {
  if (findings.empty())
    return;
  block_.clear();
  for (const finding_t& f : findings) {
    append_on_one_line(file_, &block_);
    block_.push_back(':');
    block_.append(std::to_string(f.position.line));
    block_.push_back(':');
    block_.append(std::to_string(f.position.column));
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
