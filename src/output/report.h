#ifndef FERRULE_OUTPUT_REPORT_H_
#define FERRULE_OUTPUT_REPORT_H_

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "check/finding.h"

// The formats of the report.
enum class report_format_t : uint8_t {
  text,        // the classic report
  gnu,         // FILE:LINE:COL: warning: DECL: MESSAGE [KIND]
  checkstyle,  // Checkstyle's XML
  sarif,       // one SARIF 2.1.0 log
};

// The format called `name` ("text", "gnu", "checkstyle", "sarif"); false
// for any other name.
bool report_format_named(std::string_view name, report_format_t* format);

// The report of a whole run: between the passes' begin_file and end_file
// calls, in file order, the checks' findings of that file.
class report_t : public finding_sink_t {
 public:
  // Whether the report's stream also carries the classic progress lines
  // ("process class NAME..."); only the classic report does.
  virtual bool shows_progress() const = 0;
  // Whether the report reads the edits the checks propose (their texts
  // become its fixes); when it does not and nothing else needs them, the
  // checks need not write them.
  virtual bool reads_edits() const { return false; }
  // A file's pass begins; `name` as given.
  virtual void begin_file(const std::string& name) = 0;
  // The file's loaded text, as the checks see it; it lives until end_file.
  virtual void file_text(std::string_view /*text*/) {}
  // The pass ended: `parsed` when the file was loaded and parsed without
  // error (a rewrite would then apply its edits), `passed` when it did not
  // fail at all; `errors` is what it wrote on the error stream.
  virtual void end_file(bool parsed, bool passed, std::string_view errors) = 0;
  // An input that is no file failed without a pass: a directory that
  // could not be read, `errors` being the message written on the error
  // stream. By default it is reported as a file that failed.
  virtual void input_failed(const std::string& name, std::string_view errors) {
    begin_file(name);
    end_file(/*parsed=*/false, /*passed=*/false, errors);
  }
  // After the last file.
  virtual void end_run() {}
};

// What a machine-readable report says about the tool and where it runs.
struct report_context_t {
  std::string_view tool_version;       // e.g. "1.0.1"
  std::string_view working_directory;  // absolute, for the files' locations
  std::string_view tool_information_uri;  // where the tool is described; empty: none
};

// The report of `format`, written to `out`, which must outlive it.
std::unique_ptr<report_t> make_report(report_format_t format, std::ostream& out,
                                      const report_context_t& context);

// Appends the finding's message as the machine-readable formats word it:
// "DECL: " and the line of the classic report without its leading tab,
// e.g. "read: buf: parameter not defined in javadoc".
void append_finding_message(const finding_t& finding, std::string* out);

#endif  // FERRULE_OUTPUT_REPORT_H_
