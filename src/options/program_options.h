#ifndef FERRULE_OPTIONS_PROGRAM_OPTIONS_H_
#define FERRULE_OPTIONS_PROGRAM_OPTIONS_H_

#include "options/cmd_arg.h"

// The eight options of the command line, created in this order, all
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
};

#endif  // FERRULE_OPTIONS_PROGRAM_OPTIONS_H_
