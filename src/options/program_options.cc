#include "options/program_options.h"

#include "options/cmd_parser.h"

void program_options_t::register_on(cmd_parser_t* parser,
                                    cmd_response_file_arg_t* response_files) {
  if (response_files != nullptr) {
    parser->add_args({&files, &check_only, &missing_javadoc, &missing_param, &missing_return,
                      &missing_throws, response_files, &fixme, &check_fixme, &format, &source});
  } else {
    parser->add_args({&files, &check_only, &missing_javadoc, &missing_param, &missing_return,
                      &missing_throws, &fixme, &check_fixme, &format, &source});
  }
  parser->add_args({&directories, &diff, &fail_on_findings, &keep_line_ends, &jobs, &layout,
                    &scope, &disable});
  parser->add_args({&baseline, &write_baseline, &changes});
}
