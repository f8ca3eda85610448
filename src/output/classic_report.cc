// The classic report renderer. Tested by output/classic_report_test.cc and
// end to end by every case of tests/e2e/cases.

#include "output/classic_report.h"

#include <cstddef>
#include <ostream>

void classic_report_t::begin_file(const std::string& name) { out_ << name << ":\n" << std::flush; }

void classic_report_t::declaration_checked(std::string_view declaration,
                                           std::span<const finding_t> findings,
                                           const proposed_edit_t* /*edit*/) {
  if (findings.empty())
    return;
  block_.clear();
  block_.append(declaration);
  block_.append(":\n");
  // A block of many findings goes out in parts, so that it is never held
  // whole; nothing else is written in between, so the bytes are the same.
  constexpr size_t part_size = size_t{64} * 1024;
  for (const finding_t& finding : findings) {
    append_classic_message(finding, &block_);
    block_.push_back('\n');
    if (block_.size() >= part_size) {
      out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
      block_.clear();
    }
  }
  block_.push_back('\n');
  out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
  out_.flush();
}
