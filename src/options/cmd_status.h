#ifndef FERRULE_OPTIONS_CMD_STATUS_H_
#define FERRULE_OPTIONS_CMD_STATUS_H_

// Statuses of the option framework; 0 is success. Scripts may see the
// numbers in tests: do not renumber.
enum cmd_status : int {
  cmd_ok = 0,
  cmd_end_of_input = 501,       // the source has no more tokens
  cmd_unknown_arg = 502,        // no registered option recognises a token
  cmd_mandatory_missing = 503,  // a mandatory option was not given
  cmd_string_continued = 504,   // line end inside a quoted string
  cmd_string_empty = 505,       // empty quoted string
  cmd_quote_in_word = 506,      // a double quote inside a word
  cmd_backslash_at_end = 507,   // the input ends right after a backslash
  cmd_already_defined = 508,    // a flag or text option given twice
  cmd_missed_value = 509,       // an option that needs a value is last
  cmd_read_error = 512,         // a response file cannot be opened or read
};

#endif  // FERRULE_OPTIONS_CMD_STATUS_H_
