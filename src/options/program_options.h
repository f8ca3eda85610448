#ifndef FERRULE_OPTIONS_PROGRAM_OPTIONS_H_
#define FERRULE_OPTIONS_PROGRAM_OPTIONS_H_

#include <vector>

#include "options/cmd_arg.h"

class cmd_parser_t;

// The tags of the inputs in program_options_t::inputs.
enum input_tag : int {
  input_file = 0,       // "-f"
  input_directory = 1,  // "-dir"
};

// The options of the command line, all optional. They live for the whole
// run and are shared by the parsers of the command line and of every
// response file.
struct program_options_t {
  // Every "-f" and "-dir" value in the order given, tagged input_file or
  // input_directory; declared first, as the two options below fill it.
  std::vector<cmd_tagged_value_t> inputs;
  cmd_ordered_list_arg_t files{"-f", input_file, &inputs};
  cmd_flag_arg_t check_only{"-checkonly", false};
  cmd_text_arg_t missing_param{"-missingparam", false};
  cmd_text_arg_t missing_return{"-missingreturn", false};
  cmd_text_arg_t missing_throws{"-missingthrows", false};
  cmd_text_arg_t missing_javadoc{"-missingjavadoc", false};
  cmd_text_arg_t fixme{"-fixme", false};
  cmd_flag_arg_t check_fixme{"-checkfixme", false};
  cmd_text_arg_t format{"-format", false};
  cmd_text_arg_t source{"-source", false};
  cmd_ordered_list_arg_t directories{"-dir", input_directory, &inputs};
  cmd_flag_arg_t diff{"-diff", false};
  cmd_flag_arg_t fail_on_findings{"-failonfindings", false};
  cmd_flag_arg_t keep_line_ends{"-keeplineends", false};
  cmd_text_arg_t jobs{"-j", false};
  cmd_text_arg_t scope{"-scope", false};
  cmd_text_arg_t disable{"-disable", false};
  cmd_text_arg_t layout{"-layout", false};
  cmd_text_arg_t baseline{"-baseline", false};
  cmd_text_arg_t write_baseline{"-writebaseline", false};
  cmd_text_arg_t changes{"-changes", false};

  program_options_t() = default;
  program_options_t(const program_options_t&) = delete;
  program_options_t& operator=(const program_options_t&) = delete;

  // Registers the options on `parser`, the one list that the command line
  // and the response files read: on the command line with the "@" option
  // `response_files` among them, in a response file (null), which cannot
  // name another one, without it.
  void register_on(cmd_parser_t* parser, cmd_response_file_arg_t* response_files);
};

#endif  // FERRULE_OPTIONS_PROGRAM_OPTIONS_H_
