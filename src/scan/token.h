#ifndef FERRULE_SCAN_TOKEN_H_
#define FERRULE_SCAN_TOKEN_H_

#include <cstdint>

// Token codes. The parser's symbol numbering uses the same numbers; codes 0
// and 1 belong to the parser and the scanner never returns them. The
// numbers appear in "Parse error before N" messages: do not renumber.
enum token_code : int32_t {
  tok_eof = 0,          // end of input (the scanner's -1, turned into 0)
  any_symbol = 1,       // pattern wildcard, never on the stack
  tok_dot = 2,          // "."
  tok_comma = 3,        // ","
  tok_star = 4,         // "*"
  tok_semicolon = 5,    // ";"
  tok_body_open = 6,    // "{" opening a class or interface body
  tok_rbrace = 7,       // "}"
  tok_lparen = 8,       // "("
  tok_rparen = 9,       // ")"
  tok_bad_char = 10,    // a character that starts no token
  tok_ident = 11,       // a word that is neither keyword nor modifier
  tok_package = 12,     // "package"
  tok_import = 13,      // "import"
  tok_class = 14,       // "class"
  tok_interface = 15,   // "interface"
  tok_extends = 16,     // "extends"
  tok_implements = 17,  // "implements"
  tok_throws = 18,      // "throws"
  tok_initializer = 19, // "=" and everything up to the next top-level "," or ";"
  tok_block = 20,       // a skipped "{...}" block
  // Tokens of the modern grammar only (java_scanner_t in modern mode). They
  // come after the classic grammar's nonterminals (21 to 43), whose numbers
  // stay as they are.
  tok_enum = 44,          // "enum"
  tok_record = 45,        // "record" starting a record declaration
  tok_at_interface = 46,  // "@interface"
  tok_type_params = 47,   // the "<...>" type parameters of a declaration
  tok_module = 48,        // a whole module declaration, "module" through "}"
};

// Results of the scanner besides token codes. scan_comment, scan_skip_word
// and scan_contextual never leave java_scanner_t::next_token.
enum scan_result : int32_t {
  scan_end = -1,
  scan_error = -6,
  scan_comment = -8,
  scan_skip_word = -9,
  scan_contextual = -10,  // a word whose meaning depends on what follows it
};

#endif  // FERRULE_SCAN_TOKEN_H_
