#ifndef FERRULE_DRIVER_PROGRAM_H_
#define FERRULE_DRIVER_PROGRAM_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "check/check_settings.h"
#include "driver/file_pass.h"
#include "driver/input_list.h"
#include "output/report.h"

class baseline_t;
class changed_lines_t;
struct program_options_t;

// Exit codes of the program.
enum exit_code : int {
  exit_ok = 0,            // every named file was processed without failure
  exit_findings = 1,      // "-failonfindings": no file failed, but there were findings
  exit_option_error = 2,  // an option or response-file error, or no input file
  exit_file_failed = 4,   // at least one file failed, or the report could not be written
  exit_usage = 5,         // no arguments: the usage text was printed
};

// The usage text, a format with two "%s": the revision and the date.
extern const char* const usage_text;

// The program entry: the usage text and 5 without arguments, otherwise
// the options parsed by parse_arguments (2 when they cannot be) and the
// files processed by run_files: 0, 1, 2 or 4. The report goes to standard
// output through a writer that notices a failed write; messages go to
// standard error. SIGPIPE and SIGXFSZ are ignored from here on, so that a
// closed pipe and a file size limit come back as failed writes.
int program_main(int argc, const char* const* argv);

// Parses the command line, then each response file it named, into
// `options`. Returns 0, or 2 after the messages were printed.
int parse_arguments(int argc, const char* const* argv, program_options_t* options);

// Turns the options into the settings of the checks.
check_settings_t make_settings(const program_options_t& options);

// Everything a run does with its inputs, from the options.
struct run_settings_t {
  check_settings_t checks;
  pass_settings_t pass;                           // "-diff", "-keeplineends"
  report_format_t format = report_format_t::text;  // "-format"
  bool fail_on_findings = false;                  // "-failonfindings"
  unsigned jobs = 1;                              // "-j": passes at the same time
  const baseline_t* baseline = nullptr;           // "-baseline"; not owned
  std::string write_baseline;                     // "-writebaseline" FILE; empty: none
  const changed_lines_t* changes = nullptr;       // "-changes"; not owned
  bool source_given = false;                      // "-source" was given
};

// Refuses an unknown "-format" (2), expands the inputs, refuses an empty
// list of them (2), builds the settings and processes the inputs (0, 1 or
// 4).
int run_files(const program_options_t& options, std::ostream& out);

// Processes every input of the list in order; a directory that could not
// be read is one line on standard error and a failed file. The report is
// in the settings' format, or, with diff, nothing but the diffs. 4 when
// any input failed; else 1 with fail_on_findings when a finding was
// reported (with diff: when a file would change); else 0. A report that
// can no longer be written ends the run with 4 after the file at which
// that was noticed.
int process_inputs(const std::vector<input_t>& inputs, const run_settings_t& settings,
                   std::ostream& out);

#endif  // FERRULE_DRIVER_PROGRAM_H_
