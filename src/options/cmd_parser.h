#ifndef FERRULE_OPTIONS_CMD_PARSER_H_
#define FERRULE_OPTIONS_CMD_PARSER_H_

#include <initializer_list>
#include <vector>

class cmd_arg_t;
class cmd_source_t;

// Feeds every token of a source to the first registered option that
// recognises it, and reports errors.
class cmd_parser_t {
 public:
  explicit cmd_parser_t(bool ignore_unknown);

  // Registers options in order; the first registered wins a token.
  void add_args(std::initializer_list<cmd_arg_t*> options);

  // Reads `source` to its end. Returns 0 or the first non-zero status.
  int parse(cmd_source_t* source, bool report);

  cmd_arg_t* find_arg(const char* token) const;
  int handle_token(const char* token, cmd_source_t* source);
  int check_mandatory() const;

 private:
  std::vector<cmd_arg_t*> args_;  // not owned, in registration order
  bool ignore_unknown_;
  bool report_ = false;
};

#endif  // FERRULE_OPTIONS_CMD_PARSER_H_
