// The option parser: every token of a source goes to the first registered
// option that recognises it, which may take further tokens as its value.
// The first non-zero status ends the parse (later tokens are not read);
// at the end of input the mandatory options are checked. Tested by
// options/cmd_parser_test.cc.

#include "options/cmd_parser.h"

#include <iostream>

#include "options/cmd_arg.h"
#include "options/cmd_source.h"
#include "options/cmd_status.h"

cmd_parser_t::cmd_parser_t(bool ignore_unknown)
    : ignore_unknown_(ignore_unknown) {
  args_.reserve(8);
}

void cmd_parser_t::add_args(std::initializer_list<cmd_arg_t*> options) {
  args_.insert(args_.end(), options.begin(), options.end());
}

int cmd_parser_t::parse(cmd_source_t* source, bool report) {
  report_ = report;
  int status;
  while (const char* token = source->next_token(&status, report)) {
    int s = handle_token(token, source);
    if (s != cmd_ok)
      return s;
  }
  if (status == cmd_end_of_input)
    return check_mandatory();
  return status;  // an error of the source, already reported
}

cmd_arg_t* cmd_parser_t::find_arg(const char* token) const {
  for (cmd_arg_t* option : args_) {
    if (option->matches(token))
      return option;
  }
  return nullptr;
}

int cmd_parser_t::handle_token(const char* token, cmd_source_t* source) {
  cmd_arg_t* option = find_arg(token);
  if (option != nullptr)
    return option->handle(source, report_);
  if (ignore_unknown_) {
    source->push_back();  // the caller can read the token again
    return cmd_unknown_arg;
  }
  if (report_)
    std::cerr << "unknown cmd \"" << token << "\"\n" << std::flush;
  return cmd_unknown_arg;
}

int cmd_parser_t::check_mandatory() const {
  bool missing = false;
  for (const cmd_arg_t* option : args_) {
    if (!option->is_mandatory() || option->is_defined())
      continue;
    if (report_) {
      if (!missing)
        std::cerr << "\tfollowing mandatory argument(s) is not present:\n";
      std::cerr << "\t\t" << option->name() << '\n' << std::flush;
    }
    missing = true;
  }
  return missing ? cmd_mandatory_missing : cmd_ok;
}
