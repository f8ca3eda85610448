// The program entry and the loop over files. The options are parsed into
// one program_options_t (the command line first, then each response file
// in turn, the same objects throughout), turned into a check_settings_t,
// and every "-f" file goes through process_file: name line, parse with the
// checks, rewrite unless check-only, and the declaration records freed as
// the very last step. Covered end to end by tests/e2e/cases.

#include "driver/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <iostream>
#include <ostream>

#include "driver/file_pass.h"
#include "options/cmd_arg.h"
#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/program_options.h"
#include "options/response_file.h"
#include "output/fd_writer.h"
#include "output/report.h"

const char* const usage_text =    "ferrule by Tarvolin\n%s\n%s\n\n"
    "ferrule [options] [-f <file.java>] [options] [@<response file>]\n\n"
    "where 'options' are:\n"
    "\t-checkonly\tonly check file, do not rewrite\n"
    "\t-missingjavadoc <text>\tdefine text for missing javadoc\n"
    "\t-missingparam <text>\tdefine text for missing parameter\n"
    "\t-missingreturn <text>\tdefine text for missing return value\n"
    "\t-missingthrows <text>\tdefine text for missing throws\n"
    "\t-fixme <text>\tdefine substr for searching in javadoc\n"
    "\t-checkfixme\tperform search substr in javadoc\n"
    "Examples:\n"
    "ferrule -f myfile.java\n"
    "ferrule -f myfile.java -missingthrows \"In case if any error\"\n"
    "ferrule -f myfile1.java -f myfile2.java @my_file_list\n\n"
    "Note: javadoc tags {@docRoot}, {@link} are not handled properly\n";

namespace {

const char* const revision = "$Revision:1.0.1$";
const char* const version = "1.0.1";  // as the revision says
const char* const date = "$Date:Sun Mar 03 17:03:04 2002$";

// Prints the usage text with its two arguments in place of the "%s".
void print_usage(std::ostream& out) {
  std::string text;
  int filled = 0;
  for (const char* p = usage_text; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      text += filled++ == 0 ? revision : date;
      ++p;
    } else {
      text += *p;
    }
  }
  out << text << std::flush;
}

ssize_t write_to_fd(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

// The Java release `name` of "-source": 1 to 4 for "1.1" to "1.4", 5 to 25
// for "5", "1.5" to "1.8" and "6" to "25"; 0 for any other text.
int java_release(const std::string& name) {
  if (name.size() == 3 && name[0] == '1' && name[1] == '.' && name[2] >= '1' && name[2] <= '8')
    return name[2] - '0';
  if (name.empty() || name.size() > 2 || name[0] == '0')
    return 0;
  int release = 0;
  for (char c : name) {
    if (c < '0' || c > '9')
      return 0;
    release = release * 10 + (c - '0');
  }
  return release >= 5 && release <= 25 ? release : 0;
}


}  // namespace

int program_main(int argc, const char* const* argv) {
  fd_writer_t writer(STDOUT_FILENO, write_to_fd);
  std::ostream out(&writer);
  int result;
  if (argc <= 1) {
    print_usage(out);
    result = exit_usage;
  } else {
    result = run_command_line(argc, argv, out);
  }
  out.flush();
  if (writer.error() != 0) {
    std::cerr << "ferrule: cannot write the report: " << std::strerror(writer.error()) << '\n'
              << std::flush;
    return exit_file_failed;
  }
  return result;
}

int run_command_line(int argc, const char* const* argv, std::ostream& out) {
  program_options_t options;
  int r = parse_arguments(argc, argv, &options);
  if (r != 0)
    return r;
  return run_files(options, out);
}

int parse_arguments(int argc, const char* const* argv, program_options_t* options) {
  cmd_response_file_arg_t response_files;
  cmd_parser_t parser(/*ignore_unknown=*/false);
  options->register_on(&parser, &response_files);
  cmd_argv_source_t source(argc, argv);
  if (parser.parse(&source, /*report=*/true) != 0)
    return exit_option_error;
  for (size_t i = 0; i < response_files.count(); ++i) {
    if (!process_response_file(response_files.item(i).c_str(), options))
      return exit_option_error;
  }
  return 0;
}

check_settings_t make_settings(const program_options_t& options) {
  check_settings_t settings;
  if (options.missing_javadoc.is_defined())
    settings.missing_javadoc_text = options.missing_javadoc.value();
  if (options.missing_param.is_defined())
    settings.missing_param_text = options.missing_param.value();
  if (options.missing_return.is_defined())
    settings.missing_return_text = options.missing_return.value();
  if (options.missing_throws.is_defined())
    settings.missing_throws_text = options.missing_throws.value();
  if (options.fixme.is_defined())
    settings.fixme_text = options.fixme.value();
  settings.check_fixme = options.check_fixme.is_defined();
  settings.check_only = options.check_only.is_defined();
  settings.modern_java =
      options.source.is_defined() && java_release(options.source.value()) >= 5;
  return settings;
}

int run_files(const program_options_t& options, std::ostream& out) {
  report_format_t format = report_format_t::text;
  if (options.format.is_defined() && !report_format_named(options.format.value(), &format)) {
    std::cerr << "unknown format \"" << options.format.value()
              << "\" for \"-format\" (use text, gnu, checkstyle or sarif)\n"
              << std::flush;
    return exit_option_error;
  }
  if (options.source.is_defined() && java_release(options.source.value()) == 0) {
    std::cerr << "unknown release \"" << options.source.value()
              << "\" for \"-source\" (use 1.1 to 1.4, 5, 1.5 to 1.8 or 6 to 25)\n"
              << std::flush;
    return exit_option_error;
  }
  if (!options.files.is_defined()) {
    std::cerr << "no input file(s)\n" << std::flush;
    return exit_option_error;
  }
  return process_files(options.files, make_settings(options), format, out);
}

int process_files(const cmd_text_list_arg_t& files, const check_settings_t& settings,
                  report_format_t format, std::ostream& out) {
  std::string working_directory;
  if (format == report_format_t::sarif) {
    std::error_code ignored;
    working_directory = std::filesystem::current_path(ignored).string();
  }
  const std::unique_ptr<report_t> report =
      make_report(format, out, report_context_t{version, working_directory});
  int failures = 0;
  for (size_t i = 0; i < files.count(); ++i) {
    if (!process_file(files.item(i), settings, *report, out, std::cerr))
      ++failures;
    if (!out)
      return exit_file_failed;  // the report is lost: no further file is touched
  }
  report->end_run();
  if (!out)
    return exit_file_failed;
  return failures != 0 ? exit_file_failed : exit_ok;
}
