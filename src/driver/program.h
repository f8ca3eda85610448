#ifndef FERRULE_DRIVER_PROGRAM_H_
#define FERRULE_DRIVER_PROGRAM_H_

#include <iosfwd>
#include <string>

#include "check/check_settings.h"
#include "output/report.h"

struct program_options_t;
class cmd_text_list_arg_t;

// Exit codes of the program.
enum exit_code : int {
  exit_ok = 0,            // every named file was processed without failure
  exit_option_error = 2,  // an option or response-file error, or no "-f"
  exit_file_failed = 4,   // at least one file failed, or the report could not be written
  exit_usage = 5,         // no arguments: the usage text was printed
};

// The usage text, a format with two "%s": the revision and the date.
extern const char* const usage_text;

// The program entry: the usage text and 5 without arguments, otherwise the
// result of run_command_line. The report goes to standard output through
// a writer that notices a failed write; messages go to standard error.
int program_main(int argc, const char* const* argv);

// Creates the options, parses the command line and the response files, and
// processes the files: 0, 2 or 4. The report goes to `out`.
int run_command_line(int argc, const char* const* argv, std::ostream& out);

// Parses the command line, then each response file it named, into
// `options`. Returns 0, or 2 after the messages were printed.
int parse_arguments(int argc, const char* const* argv, program_options_t* options);

// Turns the options into the settings of the checks.
check_settings_t make_settings(const program_options_t& options);

// Refuses an unknown "-format" or an empty file list (2), builds the
// settings and processes the files (0 or 4).
int run_files(const program_options_t& options, std::ostream& out);

// Processes every file of the list in order, reporting in `format`; 4 when
// any failed, else 0.
// A report that can no longer be written ends the run with 4 after the
// file at which that was noticed.
int process_files(const cmd_text_list_arg_t& files, const check_settings_t& settings,
                  report_format_t format, std::ostream& out);

#endif  // FERRULE_DRIVER_PROGRAM_H_
