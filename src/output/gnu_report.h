#ifndef FERRULE_OUTPUT_GNU_REPORT_H_
#define FERRULE_OUTPUT_GNU_REPORT_H_

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "output/report.h"

// One line per finding, "FILE:LINE:COL: warning: DECL: MESSAGE [KIND]", as
// compilers print them; a line feed or carriage return inside a name or
// message is written as "\n" or "\r". The lines of a declaration are
// written and flushed at once.
class gnu_report_t : public report_t {
 public:
  // `out` is not owned and must outlive the report.
  explicit gnu_report_t(std::ostream& out) : out_(out) {}

  bool shows_progress() const override { return false; }
  void begin_file(const std::string& name) override;
  void end_file(bool /*parsed*/, bool /*passed*/, std::string_view /*errors*/) override {}
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override;

 private:
  std::ostream& out_;
  std::string file_;     // the file's name on one line, and ":"
  std::string block_;    // kept from one block to the next
  std::string message_;  // likewise
};

#endif  // FERRULE_OUTPUT_GNU_REPORT_H_
