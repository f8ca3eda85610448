#ifndef FERRULE_PARSE_GRAMMAR_H_
#define FERRULE_PARSE_GRAMMAR_H_

#include <cstdint>
#include <span>

#include "parse/rule_parser.h"
#include "parse/rule_table.h"
#include "scan/token.h"

// The Java declaration grammar: its symbols, and the rule table that the
// engine (rule_parser.h) runs, declared in grammar.cc as groups of rows
// (rule_table.h) from which every row number is derived.
//
// Adding a row: write it in its group in grammar.cc, nowhere else. Within
// a group the first row whose pattern matches the top of the stack wins,
// so a new row goes above any shorter pattern it overlaps (a row that an
// earlier one always pre-empts does not compile). A new state is a new
// group; rows lead to it by its name. A new nonterminal needs its code
// below and its name in symbol_names; a new keyword needs its token code
// (scan/token.h), its word (scan/reserved_words.h) and its name.

// Nonterminals of the Java declaration grammar; terminals are the token
// codes of scan/token.h. The numbers appear in "Parse error before N"
// messages: do not renumber.
enum nonterminal_code : int32_t {
  nt_unit = 21,
  nt_package_decl = 22,
  nt_import_decl = 23,
  nt_type_decl = 24,
  nt_name = 25,
  nt_interface_decl = 26,
  nt_class_decl = 27,
  nt_interface_body = 28,
  nt_interface_body_start = 29,
  nt_field_names = 30,
  nt_bodiless_method = 31,
  nt_interface_head = 32,
  nt_field_name = 33,
  nt_method_head = 34,
  nt_throws_list = 35,
  nt_param_list = 36,
  nt_class_body = 37,
  nt_class_body_start = 38,
  nt_method_decl = 39,
  nt_ctor_decl = 40,
  nt_class_head = 41,
  nt_implements_list = 42,
  nt_ctor_head = 43,
};

// Symbols 0 to 20 are the tokens, 21 to 43 the nonterminals.
constexpr int32_t grammar_symbol_count = 44;

// The name of every symbol, indexed by its code; for tests and dumps.
// Order must match token_code and nonterminal_code.
inline constexpr const char* symbol_names[grammar_symbol_count] = {
    "tok_eof", "any_symbol", "tok_dot", "tok_comma", "tok_star",
    "tok_semicolon", "tok_body_open", "tok_rbrace", "tok_lparen",
    "tok_rparen", "tok_bad_char", "tok_ident", "tok_package", "tok_import",
    "tok_class", "tok_interface", "tok_extends", "tok_implements",
    "tok_throws", "tok_initializer", "tok_block", "nt_unit",
    "nt_package_decl", "nt_import_decl", "nt_type_decl", "nt_name",
    "nt_interface_decl", "nt_class_decl", "nt_interface_body",
    "nt_interface_body_start", "nt_field_names", "nt_bodiless_method",
    "nt_interface_head", "nt_field_name", "nt_method_head",
    "nt_throws_list", "nt_param_list", "nt_class_body",
    "nt_class_body_start", "nt_method_decl", "nt_ctor_decl",
    "nt_class_head", "nt_implements_list", "nt_ctor_head",
};


// The declaration of grammar.cc, for tests and dumps: a group's name is
// its state, the row at which it begins (rule_state_row).
extern const std::span<const grammar_line_t> grammar_lines;

// The rule table derived from that declaration, constant data: the rows in
// declaration order and their pattern cells, one row's after another's.
extern const int32_t grammar_row_count;
extern const int32_t grammar_cell_count;
extern const grammar_rule_t* const grammar_rules;  // grammar_row_count rows
extern const int32_t* const grammar_cells;         // grammar_cell_count cells
extern const int32_t* const grammar_tops;          // grammar_row_count top cells
// The rows from which the search goes on for each top symbol
// (build_row_candidates).
extern const int16_t* const grammar_candidates;

#endif  // FERRULE_PARSE_GRAMMAR_H_
