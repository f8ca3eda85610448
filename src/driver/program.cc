// The program entry and the loop over files. The options are parsed into
// one program_options_t (the command line first, then each response file
// in turn, the same objects throughout), turned into a check_settings_t,
// and every "-f" file goes through process_file: name line, parse with the
// checks, rewrite unless check-only, and the declaration records freed as
// the very last step. Covered end to end by tests/e2e/cases.

#include "driver/program.h"

#include <cstdio>
#include <iostream>

#include "options/cmd_arg.h"
#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/program_options.h"
#include "options/response_file.h"
#include "output/edit_queue.h"
#include "output/rewrite_file.h"
#include "parse/decl.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

const char* const default_texts[5] = {
    "FIX ME: missing javadoc",  // missing_javadoc_text
    "FIX ME: param",            // missing_param_text
    "FIX ME: return",           // missing_return_text
    "FIX ME: throws",           // missing_throws_text
    "FIX ME",                   // fixme_text
};

const char* const usage_text =
    "ferrule by Tarvolin\n%s\n%s\n\n"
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
const char* const date = "$Date:Sun Mar 03 17:03:04 2002$";

// Prints the usage text with its two arguments in place of the "%s".
void print_usage() {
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
  std::cout << text << std::flush;
}

// Frees the declaration records when a file's pass ends, on every path.
class decl_scope_t {
 public:
  decl_scope_t() = default;
  decl_scope_t(const decl_scope_t&) = delete;
  decl_scope_t& operator=(const decl_scope_t&) = delete;
  ~decl_scope_t() { free_all_decls(); }
};

}  // namespace

int program_main(int argc, const char* const* argv) {
  if (argc <= 1) {
    print_usage();
    return exit_usage;
  }
  return run_command_line(argc, argv);
}

int run_command_line(int argc, const char* const* argv) {
  program_options_t options;
  int r = parse_arguments(argc, argv, &options);
  if (r != 0)
    return r;
  return run_files(options);
}

int parse_arguments(int argc, const char* const* argv, program_options_t* options) {
  cmd_response_file_arg_t response_files;
  cmd_parser_t parser(/*ignore_unknown=*/false);
  parser.add_args({&options->files, &options->check_only,
                   &options->missing_javadoc, &options->missing_param,
                   &options->missing_return, &options->missing_throws,
                   &response_files, &options->fixme, &options->check_fixme});
  cmd_argv_source_t source(argc, argv);
  if (parser.parse(&source, /*report=*/true) != 0)
    return exit_option_error;
  for (size_t i = 0; i < response_files.count(); ++i) {
    if (!process_response_file(response_files.item(i).c_str(), options))
      return exit_option_error;
  }
  return 0;
}

int run_files(const program_options_t& options) {
  if (!options.files.is_defined()) {
    std::cerr << "no input file(s)\n" << std::flush;
    return exit_option_error;
  }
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
  return process_files(options.files, settings);
}

int process_files(const cmd_text_list_arg_t& files, const check_settings_t& settings) {
  int failures = 0;
  for (size_t i = 0; i < files.count(); ++i) {
    if (!process_file(files.item(i), settings))
      ++failures;
  }
  return failures != 0 ? exit_file_failed : exit_ok;
}

bool process_file(const std::string& name, const check_settings_t& settings) {
  // Declared first so that it is destroyed last: the records go after the
  // parser, the queue and the reader.
  decl_scope_t records;
  lex_t source;
  edit_queue_t edits;
  bool result = false;
  {
    java_parser_t parser(&source, &edits, &settings.missing_javadoc_text,
                         &settings.missing_param_text,
                         &settings.missing_return_text,
                         &settings.missing_throws_text, &settings.fixme_text,
                         settings.check_fixme);
    std::cout << name << ":\n" << std::flush;
    int r = parser.parse_file(name);
    if (r != 0)
      result = false;
    else if (!settings.check_only)
      result = rewrite_file(name, source, &edits);
    else
      result = true;
  }
  edits.clear();
  return result;
}
