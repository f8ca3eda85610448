#ifndef FERRULE_OUTPUT_CLASSIC_REPORT_H_
#define FERRULE_OUTPUT_CLASSIC_REPORT_H_

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "output/report.h"

// The classic text report: the file's name and ":" when its pass begins,
// then one block per declaration with findings, made of the declaration's
// name and ":", one line per finding and an empty line; each written and
// flushed at once.
class classic_report_t : public report_t {
 public:
  // `out` is not owned and must outlive the report.
  explicit classic_report_t(std::ostream& out) : out_(out) {}

  bool shows_progress() const override { return true; }
  void begin_file(const std::string& name) override;
  void end_file(bool /*parsed*/, bool /*passed*/, std::string_view /*errors*/) override {}
  // Nothing: the message on the error stream is all.
  void input_failed(const std::string& /*name*/, std::string_view /*errors*/) override {}
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override;

 private:
  std::ostream& out_;
  std::string block_;  // kept from one block to the next
};

#endif  // FERRULE_OUTPUT_CLASSIC_REPORT_H_
