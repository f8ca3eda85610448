// Reading one response file into the program's options: a parser over the
// same option objects as the command line (so a flag or text option
// given again is a duplicate, while "-f" entries accumulate) and a
// tokenizing file source. The response-file option is not registered, so a
// response file cannot name another one. The specific message of an error
// comes first, "error in response file: PATH" always last. Tested end to
// end by tests/e2e/cases/response_files.case.

#include "options/response_file.h"

#include <cstring>
#include <iostream>

#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/cmd_status.h"
#include "options/program_options.h"

bool process_response_file(const char* path, program_options_t* options) {
  cmd_parser_t parser(/*ignore_unknown=*/false);
  options->register_on(&parser, /*response_files=*/nullptr);
  cmd_file_source_t source(path);
  int status = parser.parse(&source, /*report=*/true);
  if (status == cmd_ok)
    return true;
  if (status == cmd_read_error)
    std::cerr << path << ": " << std::strerror(source.error_number()) << '\n';
  std::cerr << "error in response file: " << path << '\n' << std::flush;
  return false;
}
