// The Checkstyle XML report. Tested by output/report_test.cc and end to
// end, where xmllint reads every document.

#include "output/checkstyle_report.h"

#include <charconv>
#include <ostream>

#include "output/text_encoding.h"

namespace {

// Appends `text` escaped as append_xml_escaped escapes it, its first bytes
// that stand for themselves (printable ASCII but the five markup
// characters) in one piece.
void append_escaped(std::string_view text, std::string* out) {
  size_t plain = 0;
  while (plain < text.size()) {
    const auto c = static_cast<unsigned char>(text[plain]);
    if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
      break;
    ++plain;
  }
  out->append(text.substr(0, plain));
  if (plain < text.size())
    append_xml_escaped(text.substr(plain), out);
}

void append_number(uint32_t n, std::string* out) {
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out->append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

checkstyle_report_t::checkstyle_report_t(std::ostream& out, const report_context_t& context)
    : out_(out), version_(context.tool_version) {}

void checkstyle_report_t::begin_document() {
  if (begun_)
    return;
  begun_ = true;
  block_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"";
  append_xml_escaped(version_, &block_);
  block_.append("\">\n");
  out_ << block_;
}

void checkstyle_report_t::begin_file(const std::string& name) {
  begin_document();
  block_ = "<file name=\"";
  append_xml_escaped(name, &block_);
  block_.append("\">\n");
  out_ << block_;
}

void checkstyle_report_t::declaration_checked(std::string_view /*declaration*/,
                                              std::span<const finding_t> findings,
                                              const proposed_edit_t* /*edit*/) {
  if (findings.empty())
    return;
  block_.clear();
  for (const finding_t& f : findings) {
    block_.append("<error line=\"");
    append_number(f.position.line, &block_);
    block_.append("\" column=\"");
    append_number(f.position.column, &block_);
    block_.append("\" severity=\"warning\" message=\"");
    message_.clear();
    append_finding_message(f, &message_);
    append_escaped(message_, &block_);
    block_.append("\" source=\"ferrule.");
    block_.append(finding_id(f.kind));
    block_.append("\"/>\n");
  }
  out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
  out_.flush();
}

void checkstyle_report_t::end_file(bool /*parsed*/, bool passed, std::string_view errors) {
  block_.clear();
  if (!passed) {
    while (!errors.empty() && errors.back() == '\n')
      errors.remove_suffix(1);
    block_.append("<exception>");
    append_xml_escaped(errors, &block_);
    block_.append("</exception>\n");
  }
  block_.append("</file>\n");
  out_ << block_ << std::flush;
}

void checkstyle_report_t::end_run() {
  begin_document();
  out_ << "</checkstyle>\n" << std::flush;
}
