#ifndef FERRULE_TESTS_SUPPORT_RULE_TABLE_DUMP_H_
#define FERRULE_TESTS_SUPPORT_RULE_TABLE_DUMP_H_

// A rule table as text, for tests that compare tables: one line per row,
//
//   8: reduce nt_class_head <- [tok_class tok_ident] at 9 next 43 action on_class_head
//   9: error at 11
//
// in which "reduce", "keep" or "match" gives the mode (an unknown one
// shows as "mode N"), the result follows when it is nonzero, "<-" marks a
// row that reads the next token and "<=" one that goes on with the same
// token, the brackets hold the row's cells (or say "[cells N+L outside]"
// when pattern_index N and length L leave the cells), "at" gives its
// pattern_index, "next" its next and "action" its action, if any. "error"
// stands for a whole error row as the engine expects it (no action, next
// 0, the one wildcard cell, no result, mode 0, same token); any other row
// with is_error set begins with "error row". Symbols and actions show by
// name when `names` has one, otherwise as numbers and "unnamed".

#include <cstdint>
#include <span>
#include <string>

#include "parse/rule_parser.h"

struct named_action_t {
  rule_action_t action;
  const char* name;
};

struct rule_dump_names_t {
  std::span<const char* const> symbols;   // indexed by code
  std::span<const named_action_t> actions;
};

std::string dump_rule_table(std::span<const grammar_rule_t> rows, std::span<const int32_t> cells,
                            const rule_dump_names_t& names);

#endif  // FERRULE_TESTS_SUPPORT_RULE_TABLE_DUMP_H_
