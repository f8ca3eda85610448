// The choice of a report format, and what the machine-readable formats
// share. Tested by output/report_test.cc and end to end by
// tests/e2e/cases/report_formats.case.

#include "output/report.h"

#include "output/checkstyle_report.h"
#include "output/classic_report.h"
#include "output/gnu_report.h"
#include "output/sarif_report.h"

bool report_format_named(std::string_view name, report_format_t* format) {
  static constexpr struct {
    std::string_view name;
    report_format_t format;
  } formats[] = {
      {"text", report_format_t::text},
      {"gnu", report_format_t::gnu},
      {"checkstyle", report_format_t::checkstyle},
      {"sarif", report_format_t::sarif},
  };
  for (const auto& f : formats) {
    if (f.name == name) {
      *format = f.format;
      return true;
    }
  }
  return false;
}

std::unique_ptr<report_t> make_report(report_format_t format, std::ostream& out,
                                      const report_context_t& context) {
  switch (format) {
    case report_format_t::gnu:
      return std::make_unique<gnu_report_t>(out);
    case report_format_t::checkstyle:
      return std::make_unique<checkstyle_report_t>(out, context);
    case report_format_t::sarif:
      return std::make_unique<sarif_report_t>(out, context);
    case report_format_t::text:
      break;
  }
  return std::make_unique<classic_report_t>(out);
}

void append_finding_message(const finding_t& finding, std::string* out) {
  out->append(finding.declaration);
  out->append(": ");
  const size_t start = out->size();
  append_classic_message(finding, out);
  if (start < out->size() && (*out)[start] == '\t')
    out->erase(start, 1);
}
