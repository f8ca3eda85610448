// The Checkstyle XML report. Tested by output/report_test.cc and end to
// end, where xmllint reads every document.

#include "output/checkstyle_report.h"

#include <ostream>

#include "output/text_encoding.h"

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
    block_.append(std::to_string(f.position.line));
    block_.append("\" column=\"");
    block_.append(std::to_string(f.position.column));
    block_.append("\" severity=\"warning\" message=\"");
    message_.clear();
    append_finding_message(f, &message_);
    append_xml_escaped(message_, &block_);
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
