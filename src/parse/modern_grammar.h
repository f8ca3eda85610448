#ifndef FERRULE_PARSE_MODERN_GRAMMAR_H_
#define FERRULE_PARSE_MODERN_GRAMMAR_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "parse/grammar.h"
#include "parse/rule_parser.h"
#include "parse/rule_table.h"
#include "scan/token.h"

// The declaration grammar of Java 5 and later (the modern grammar, chosen
// by check_settings_t::modern_java), declared in modern_grammar.cc as
// groups of rows (rule_table.h) and run by the same engine over the
// scanner's modern mode. It shares the classic grammar's symbols where
// they mean the same (tokens 0 to 20, nonterminals 21 to 43, of which it
// leaves nt_interface_decl, nt_interface_body, nt_interface_body_start
// and nt_implements_list unused: every type body is a class body here),
// and adds the modern tokens (44 to 48, scan/token.h) and the
// nonterminals below. Adding a row or a state works as in grammar.h.

// Nonterminals of the modern grammar only. The numbers appear in "Parse
// error before N" messages: do not renumber.
enum modern_nonterminal_code : int32_t {
  nt_enum_head = 49,         // "enum NAME"
  nt_record_name = 50,       // "record NAME" and its type parameters
  nt_record_head = 51,       // a record's name and components
  nt_annotation_head = 52,   // "@interface NAME"
  nt_enum_body_start = 53,   // an enum's "{", or its constants before a ","
  nt_enum_constants = 54,    // an enum's constants up to the last one
  nt_type_clause = 55,       // "extends" or "implements" and its names
};

// Symbols 0 to 55: the classic grammar's, the modern tokens, then the
// nonterminals above.
constexpr int32_t modern_symbol_count = 56;

// The name of every symbol, indexed by its code; for tests and dumps: the
// classic grammar's names, then those of the modern tokens and
// nonterminals. Order must match token_code and modern_nonterminal_code.
constexpr std::array<const char*, modern_symbol_count> make_modern_symbol_names() {
  std::array<const char*, modern_symbol_count> names{};
  for (int32_t i = 0; i < grammar_symbol_count; ++i)
    names[static_cast<size_t>(i)] = symbol_names[i];
  constexpr const char* modern_names[] = {
      "tok_enum",           "tok_record",         "tok_at_interface",  "tok_type_params",
      "tok_module",         "nt_enum_head",       "nt_record_name",    "nt_record_head",
      "nt_annotation_head", "nt_enum_body_start", "nt_enum_constants", "nt_type_clause",
  };
  for (size_t i = 0; i < std::size(modern_names); ++i)
    names[static_cast<size_t>(grammar_symbol_count) + i] = modern_names[i];
  return names;
}
inline constexpr std::array<const char*, modern_symbol_count> modern_symbol_names =
    make_modern_symbol_names();

// The declaration of modern_grammar.cc, for tests and dumps.
extern const std::span<const grammar_line_t> modern_grammar_lines;

// The rule table derived from that declaration, constant data.
extern const int32_t modern_row_count;
extern const int32_t modern_cell_count;
extern const grammar_rule_t* const modern_rules;  // modern_row_count rows
extern const int32_t* const modern_cells;         // modern_cell_count cells
extern const int32_t* const modern_tops;          // modern_row_count top cells
// The rows from which the search goes on for each top symbol
// (build_row_candidates).
extern const int16_t* const modern_candidates;

#endif  // FERRULE_PARSE_MODERN_GRAMMAR_H_
