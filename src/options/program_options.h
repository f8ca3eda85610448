#ifndef FERRULE_OPTIONS_PROGRAM_OPTIONS_H_
#define FERRULE_OPTIONS_PROGRAM_OPTIONS_H_

#include "options/cmd_arg.h"

class cmd_parser_t;

// The ten options of the command line, created in this order, all
// optional. They live for the whole run and are shared by the parsers of
// the command line and of every response file.
struct program_options_t {
  cmd_text_list_arg_t files{"-f", false};
  cmd_flag_arg_t check_only{"-checkonly", false};
  cmd_text_arg_t missing_param{"-missingparam", false};
  cmd_text_arg_t missing_return{"-missingreturn", false};
  cmd_text_arg_t missing_throws{"-missingthrows", false};
  cmd_text_arg_t missing_javadoc{"-missingjavadoc", false};
  cmd_text_arg_t fixme{"-fixme", false};
  cmd_flag_arg_t check_fixme{"-checkfixme", false};
  cmd_text_arg_t format{"-format", false};
  cmd_text_arg_t source{"-source", false};

  // Registers the options on `parser`, the one list that the command line
  // and the response files read: on the command line with the "@" option
  // `response_files` among them, in a response file (null), which cannot
  // name another one, without it.
  void register_on(cmd_parser_t* parser, cmd_response_file_arg_t* response_files);
};

#endif  // FERRULE_OPTIONS_PROGRAM_OPTIONS_H_
