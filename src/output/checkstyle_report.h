#ifndef FERRULE_OUTPUT_CHECKSTYLE_REPORT_H_
#define FERRULE_OUTPUT_CHECKSTYLE_REPORT_H_

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "output/report.h"

// Checkstyle's XML report: one <file> element per file with one <error>
// per finding (severity "warning", source "ferrule." and the kind); a file
// that failed also holds an <exception> element with what its pass wrote
// on the error stream. Written as the run goes, each declaration's
// elements and each file's end flushed at once.
class checkstyle_report_t : public report_t {
 public:
  // `out` is not owned and must outlive the report.
  checkstyle_report_t(std::ostream& out, const report_context_t& context);

  bool shows_progress() const override { return false; }
  void begin_file(const std::string& name) override;
  void end_file(bool parsed, bool passed, std::string_view errors) override;
  void end_run() override;
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override;

 private:
  void begin_document();

  std::ostream& out_;
  std::string version_;
  bool begun_ = false;
  std::string block_;    // kept from one block to the next
  std::string message_;  // likewise
};

#endif  // FERRULE_OUTPUT_CHECKSTYLE_REPORT_H_
