// The rule table of the Java declaration grammar, constant data served to
// the engine by java_parser_t. The arrays are defined without a size so
// that a row or cell too many or too few does not compile against the
// sizes declared in grammar.h. Each row reads, in the field order of
// grammar_rule_t:
//
//   {action, next, length, pattern_index, result, mode, read_next, is_error}
//
// and its comment gives the row number and the rule: "R -> P" for a row
// that reduces the pattern P to R (mode 1), "R -> P, keep X" for one that
// reduces P and keeps the look-ahead X above R (mode 2), "match P" for a
// row that only moves to its next state (mode 0), and "error" for the row
// that closes a group and reports a parse error. The pattern cells of all
// rows follow each other in row order in grammar_cells, one row a line, so
// a row's pattern_index is the number of cells of the rows before it.
// A state is the first row of a group; the comment above each group says
// where in a Java file the parse is when it starts there.
// Tested by parse/grammar_test.cc.

#include "parse/grammar.h"

#include "parse/java_parser.h"

// Order must match token_code (scan/token.h) and nonterminal_code.
const char* const symbol_names[] = {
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
static_assert(tok_block == 20 && nt_unit == 21 && nt_ctor_head == 43,
              "symbol_names follows the codes 0 to 43");

const grammar_rule_t grammar_rules[] = {
    // State 0: first token of the file: end of input, "package", "import",
    // "class" or "interface".
    {nullptr,                   12,   1,  0,    nt_unit,                  1,  1,  0},  // 0: nt_unit -> tok_eof
    {nullptr,                   25,   1,  1,    0,                        0,  1,  0},  // 1: match tok_package
    {nullptr,                   6,    1,  2,    0,                        0,  1,  0},  // 2: match tok_import
    {nullptr,                   8,    1,  3,    0,                        0,  1,  0},  // 3: match tok_class
    {nullptr,                   10,   1,  4,    0,                        0,  1,  0},  // 4: match tok_interface
    {nullptr,                   0,    1,  5,    0,                        0,  0,  1},  // 5: error

    // State 6: after "import" and an identifier: go on as after any identifier
    // of a name.
    {nullptr,                   25,   2,  6,    0,                        0,  0,  0},  // 6: match tok_import tok_ident
    {nullptr,                   0,    1,  8,    0,                        0,  0,  1},  // 7: error

    // State 8: after "class": the class name; builds nt_class_head.
    {on_class_head,             43,   2,  9,    nt_class_head,            1,  1,  0},  // 8: nt_class_head -> tok_class tok_ident
    {nullptr,                   0,    1,  11,   0,                        0,  0,  1},  // 9: error

    // State 10: after "interface": the interface name; builds nt_interface_head.
    {on_interface_head,         40,   2,  12,   nt_interface_head,        1,  1,  0},  // 10: nt_interface_head -> tok_interface tok_ident
    {nullptr,                   0,    1,  14,   0,                        0,  0,  1},  // 11: error

    // State 12: nt_unit below the new token: dispatch on it (interface, class,
    // import, package, end of input).
    {nullptr,                   22,   2,  15,   0,                        0,  0,  0},  // 12: match nt_unit tok_interface
    {nullptr,                   22,   2,  17,   0,                        0,  0,  0},  // 13: match nt_unit tok_class
    {nullptr,                   20,   2,  19,   0,                        0,  0,  0},  // 14: match nt_unit tok_import
    {nullptr,                   18,   2,  21,   0,                        0,  0,  0},  // 15: match nt_unit tok_package
    {nullptr,                   12,   2,  23,   nt_unit,                  1,  1,  0},  // 16: nt_unit -> nt_unit tok_eof
    {nullptr,                   0,    1,  25,   0,                        0,  0,  1},  // 17: error

    // State 18: "package" after earlier declarations.
    {nullptr,                   25,   1,  26,   0,                        0,  1,  0},  // 18: match tok_package
    {nullptr,                   0,    1,  27,   0,                        0,  0,  1},  // 19: error

    // State 20: "import" after earlier declarations.
    {nullptr,                   6,    1,  28,   0,                        0,  1,  0},  // 20: match tok_import
    {nullptr,                   0,    1,  29,   0,                        0,  0,  1},  // 21: error

    // State 22: "class" or "interface" after earlier declarations or inside a
    // class body.
    {nullptr,                   8,    1,  30,   0,                        0,  1,  0},  // 22: match tok_class
    {nullptr,                   10,   1,  31,   0,                        0,  1,  0},  // 23: match tok_interface
    {nullptr,                   0,    1,  32,   0,                        0,  0,  1},  // 24: error

    // State 25: a name must begin: takes an identifier.
    {nullptr,                   27,   1,  33,   0,                        0,  1,  0},  // 25: match tok_ident
    {nullptr,                   0,    1,  34,   0,                        0,  0,  1},  // 26: error

    // State 27: after an identifier: the token behind it decides whether it ends
    // a field name (with or without initializer), starts a parameter list, joins
    // a dotted name, completes a parameter, or becomes a name.
    {on_next_list_item,         75,   4,  35,   nt_field_names,           1,  1,  0},  // 27: nt_field_names -> nt_field_names tok_comma tok_ident tok_initializer
    {on_field_name,             81,   3,  39,   nt_field_name,            1,  1,  0},  // 28: nt_field_name -> nt_name tok_ident tok_initializer
    {nullptr,                   51,   3,  42,   0,                        0,  1,  0},  // 29: match nt_name tok_ident tok_lparen
    {nullptr,                   51,   2,  45,   0,                        0,  1,  0},  // 30: match tok_ident tok_lparen
    {on_next_param,             83,   5,  47,   nt_param_list,            2,  0,  0},  // 31: nt_param_list -> nt_param_list tok_comma nt_name tok_ident, keep any_symbol
    {on_next_list_item,         75,   4,  52,   nt_field_names,           2,  0,  0},  // 32: nt_field_names -> nt_field_names tok_comma tok_ident, keep any_symbol
    {on_qualified_name,         55,   4,  56,   nt_name,                  2,  0,  0},  // 33: nt_name -> nt_name tok_dot tok_ident, keep any_symbol
    {on_first_param,            83,   4,  60,   nt_param_list,            2,  0,  0},  // 34: nt_param_list -> tok_lparen nt_name tok_ident, keep any_symbol
    {on_field_name,             81,   3,  64,   nt_field_name,            2,  0,  0},  // 35: nt_field_name -> nt_name tok_ident, keep any_symbol
    {on_interface_head,         40,   3,  67,   nt_interface_head,        2,  0,  0},  // 36: nt_interface_head -> tok_interface tok_ident, keep any_symbol
    {on_class_head,             43,   3,  70,   nt_class_head,            2,  0,  0},  // 37: nt_class_head -> tok_class tok_ident, keep any_symbol
    {on_simple_name,            55,   2,  73,   nt_name,                  2,  0,  0},  // 38: nt_name -> tok_ident, keep any_symbol
    {nullptr,                   0,    1,  75,   0,                        0,  0,  1},  // 39: error

    // State 40: after an interface head: "extends" or the body.
    {nullptr,                   25,   2,  76,   0,                        0,  1,  0},  // 40: match nt_interface_head tok_extends
    {on_body_open,              70,   2,  78,   nt_interface_body_start,  1,  1,  0},  // 41: nt_interface_body_start -> nt_interface_head tok_body_open
    {nullptr,                   0,    1,  80,   0,                        0,  0,  1},  // 42: error

    // State 43: after a class head: "implements", "extends" or the body.
    {nullptr,                   49,   2,  81,   0,                        0,  0,  0},  // 43: match nt_class_head tok_implements
    {nullptr,                   25,   2,  83,   0,                        0,  1,  0},  // 44: match nt_class_head tok_extends
    {on_body_open,              87,   2,  85,   nt_class_body_start,      1,  1,  0},  // 45: nt_class_body_start -> nt_class_head tok_body_open
    {nullptr,                   0,    1,  87,   0,                        0,  0,  1},  // 46: error
    {nullptr,                   25,   1,  88,   0,                        0,  1,  0},  // 47: match tok_lparen
    {nullptr,                   0,    1,  89,   0,                        0,  0,  1},  // 48: error

    // State 49: "implements" taken: a name must follow.
    {nullptr,                   25,   1,  90,   0,                        0,  1,  0},  // 49: match tok_implements
    {nullptr,                   0,    1,  91,   0,                        0,  0,  1},  // 50: error

    // State 51: after "(": ")" at once (no parameters) or the first parameter's
    // type.
    {on_method_head_no_params,  131,  4,  92,   nt_method_head,           1,  1,  0},  // 51: nt_method_head -> nt_name tok_ident tok_lparen tok_rparen
    {on_ctor_head_no_params,    151,  3,  96,   nt_ctor_head,             1,  1,  0},  // 52: nt_ctor_head -> tok_ident tok_lparen tok_rparen
    {nullptr,                   25,   2,  99,   0,                        0,  0,  0},  // 53: match tok_lparen tok_ident
    {nullptr,                   0,    1,  101,  0,                        0,  0,  1},  // 54: error

    // State 55: after a name: the context decides what the name is (superclass,
    // package or import name, parameter or field type, throws or implements
    // entry).
    {nullptr,                   49,   4,  102,  0,                        0,  0,  0},  // 55: match nt_class_head tok_extends nt_name tok_implements
    {on_body_open,              70,   4,  106,  nt_interface_body_start,  1,  1,  0},  // 56: nt_interface_body_start -> nt_interface_head tok_extends nt_name tok_body_open
    {on_next_param,             83,   4,  110,  nt_param_list,            1,  1,  0},  // 57: nt_param_list -> nt_param_list tok_comma nt_name tok_ident
    {on_body_open,              87,   4,  114,  nt_class_body_start,      1,  1,  0},  // 58: nt_class_body_start -> nt_class_head tok_extends nt_name tok_body_open
    {on_package_or_import,      115,  3,  118,  nt_import_decl,           1,  1,  0},  // 59: nt_import_decl -> tok_import nt_name tok_semicolon
    {on_package_or_import,      112,  3,  121,  nt_package_decl,          1,  1,  0},  // 60: nt_package_decl -> tok_package nt_name tok_semicolon
    {nullptr,                   104,  3,  124,  0,                        0,  1,  0},  // 61: match tok_import nt_name tok_dot
    {on_first_param,            83,   3,  127,  nt_param_list,            1,  1,  0},  // 62: nt_param_list -> tok_lparen nt_name tok_ident
    {nullptr,                   27,   2,  130,  0,                        0,  1,  0},  // 63: match nt_name tok_ident
    {nullptr,                   104,  2,  132,  0,                        0,  1,  0},  // 64: match nt_name tok_dot
    {nullptr,                   147,  4,  134,  nt_implements_list,       2,  0,  0},  // 65: nt_implements_list -> nt_implements_list tok_comma nt_name, keep any_symbol
    {on_next_list_item,         135,  4,  138,  nt_throws_list,           2,  0,  0},  // 66: nt_throws_list -> nt_throws_list tok_comma nt_name, keep any_symbol
    {on_first_throws,           135,  3,  142,  nt_throws_list,           2,  0,  0},  // 67: nt_throws_list -> tok_throws nt_name, keep any_symbol
    {nullptr,                   147,  3,  145,  nt_implements_list,       2,  0,  0},  // 68: nt_implements_list -> tok_implements nt_name, keep any_symbol
    {nullptr,                   0,    1,  148,  0,                        0,  0,  1},  // 69: error

    // State 70: first member of an interface body.
    {nullptr,                   94,   2,  149,  0,                        0,  0,  0},  // 70: match nt_interface_body_start tok_interface
    {nullptr,                   98,   2,  151,  0,                        0,  0,  0},  // 71: match nt_interface_body_start tok_ident
    {nullptr,                   118,  2,  153,  nt_interface_decl,        1,  1,  0},  // 72: nt_interface_decl -> nt_interface_body_start tok_rbrace
    {nullptr,                   126,  2,  155,  nt_interface_body,        1,  1,  0},  // 73: nt_interface_body -> nt_interface_body_start tok_semicolon
    {nullptr,                   0,    1,  157,  0,                        0,  0,  1},  // 74: error

    // State 75: after field names: ";" ends the field declaration, "," continues
    // it.
    {on_field_decl,             140,  3,  158,  nt_class_body,            1,  1,  0},  // 75: nt_class_body -> nt_class_body_start nt_field_names tok_semicolon
    {on_field_decl,             140,  3,  161,  nt_class_body,            1,  1,  0},  // 76: nt_class_body -> nt_class_body nt_field_names tok_semicolon
    {on_field_decl,             126,  3,  164,  nt_interface_body,        1,  1,  0},  // 77: nt_interface_body -> nt_interface_body_start nt_field_names tok_semicolon
    {on_field_decl,             126,  3,  167,  nt_interface_body,        1,  1,  0},  // 78: nt_interface_body -> nt_interface_body nt_field_names tok_semicolon
    {nullptr,                   107,  2,  170,  0,                        0,  1,  0},  // 79: match nt_field_names tok_comma
    {nullptr,                   0,    1,  172,  0,                        0,  0,  1},  // 80: error

    // State 81: after the first field name: starts the list of names.
    {on_first_field_name,       75,   2,  173,  nt_field_names,           2,  0,  0},  // 81: nt_field_names -> nt_field_name, keep any_symbol
    {nullptr,                   0,    1,  175,  0,                        0,  0,  1},  // 82: error

    // State 83: after parameters: ")" ends the method or constructor head, ","
    // continues.
    {on_method_head,            131,  4,  176,  nt_method_head,           1,  1,  0},  // 83: nt_method_head -> nt_name tok_ident nt_param_list tok_rparen
    {on_ctor_head,              151,  3,  180,  nt_ctor_head,             1,  1,  0},  // 84: nt_ctor_head -> tok_ident nt_param_list tok_rparen
    {nullptr,                   25,   2,  183,  0,                        0,  1,  0},  // 85: match nt_param_list tok_comma
    {nullptr,                   0,    1,  185,  0,                        0,  0,  1},  // 86: error

    // State 87: first member of a class body.
    {on_init_block,             140,  2,  186,  nt_class_body,            1,  1,  0},  // 87: nt_class_body -> nt_class_body_start tok_block
    {nullptr,                   22,   2,  188,  0,                        0,  0,  0},  // 88: match nt_class_body_start tok_interface
    {nullptr,                   22,   2,  190,  0,                        0,  0,  0},  // 89: match nt_class_body_start tok_class
    {nullptr,                   102,  2,  192,  0,                        0,  0,  0},  // 90: match nt_class_body_start tok_ident
    {nullptr,                   123,  2,  194,  nt_class_decl,            1,  1,  0},  // 91: nt_class_decl -> nt_class_body_start tok_rbrace
    {nullptr,                   140,  2,  196,  nt_class_body,            1,  1,  0},  // 92: nt_class_body -> nt_class_body_start tok_semicolon
    {nullptr,                   0,    1,  198,  0,                        0,  0,  1},  // 93: error

    // State 94: "interface" inside an interface body.
    {nullptr,                   10,   1,  199,  0,                        0,  1,  0},  // 94: match tok_interface
    {nullptr,                   0,    1,  200,  0,                        0,  0,  1},  // 95: error
    {nullptr,                   27,   1,  201,  0,                        0,  1,  0},  // 96: match tok_ident
    {nullptr,                   0,    1,  202,  0,                        0,  0,  1},  // 97: error

    // State 98: an identifier inside an interface body.
    {nullptr,                   27,   1,  203,  0,                        0,  1,  0},  // 98: match tok_ident
    {nullptr,                   0,    1,  204,  0,                        0,  0,  1},  // 99: error
    {nullptr,                   27,   1,  205,  0,                        0,  1,  0},  // 100: match tok_ident
    {nullptr,                   0,    1,  206,  0,                        0,  0,  1},  // 101: error

    // State 102: an identifier inside a class body.
    {nullptr,                   27,   1,  207,  0,                        0,  1,  0},  // 102: match tok_ident
    {nullptr,                   0,    1,  208,  0,                        0,  0,  1},  // 103: error

    // State 104: after a name and ".": "*" (import on demand) or the next
    // identifier.
    {nullptr,                   156,  4,  209,  0,                        0,  1,  0},  // 104: match tok_import nt_name tok_dot tok_star
    {on_qualified_name,         55,   3,  213,  nt_name,                  1,  1,  0},  // 105: nt_name -> nt_name tok_dot tok_ident
    {nullptr,                   0,    1,  216,  0,                        0,  0,  1},  // 106: error

    // State 107: after a list and ",": which list continues.
    {nullptr,                   25,   3,  217,  0,                        0,  0,  0},  // 107: match nt_implements_list tok_comma tok_ident
    {nullptr,                   25,   3,  220,  0,                        0,  0,  0},  // 108: match nt_param_list tok_comma tok_ident
    {nullptr,                   25,   3,  223,  0,                        0,  0,  0},  // 109: match nt_throws_list tok_comma tok_ident
    {nullptr,                   27,   3,  226,  0,                        0,  1,  0},  // 110: match nt_field_names tok_comma tok_ident
    {nullptr,                   0,    1,  229,  0,                        0,  0,  1},  // 111: error

    // State 112: after a package declaration: join it to the compilation unit.
    {nullptr,                   12,   3,  230,  nt_unit,                  2,  0,  0},  // 112: nt_unit -> nt_unit nt_package_decl, keep any_symbol
    {nullptr,                   12,   2,  233,  nt_unit,                  2,  0,  0},  // 113: nt_unit -> nt_package_decl, keep any_symbol
    {nullptr,                   0,    1,  235,  0,                        0,  0,  1},  // 114: error

    // State 115: after an import declaration: likewise.
    {nullptr,                   12,   3,  236,  nt_unit,                  2,  0,  0},  // 115: nt_unit -> nt_unit nt_import_decl, keep any_symbol
    {nullptr,                   12,   2,  239,  nt_unit,                  2,  0,  0},  // 116: nt_unit -> nt_import_decl, keep any_symbol
    {nullptr,                   0,    1,  241,  0,                        0,  0,  1},  // 117: error

    // State 118: after a closed interface body: optional ";", nested in an
    // interface body, or a type declaration.
    {on_body_close,             158,  2,  242,  nt_type_decl,             1,  1,  0},  // 118: nt_type_decl -> nt_interface_decl tok_semicolon
    {on_body_close,             126,  3,  244,  nt_interface_body,        2,  0,  0},  // 119: nt_interface_body -> nt_interface_body_start nt_interface_decl, keep any_symbol
    {on_body_close,             126,  3,  247,  nt_interface_body,        2,  0,  0},  // 120: nt_interface_body -> nt_interface_body nt_interface_decl, keep any_symbol
    {on_body_close,             158,  2,  250,  nt_type_decl,             2,  0,  0},  // 121: nt_type_decl -> nt_interface_decl, keep any_symbol
    {nullptr,                   0,    1,  252,  0,                        0,  0,  1},  // 122: error

    // State 123: after a closed class body: optional ";", then a type
    // declaration.
    {on_body_close,             158,  2,  253,  nt_type_decl,             1,  1,  0},  // 123: nt_type_decl -> nt_class_decl tok_semicolon
    {on_body_close,             158,  2,  255,  nt_type_decl,             2,  0,  0},  // 124: nt_type_decl -> nt_class_decl, keep any_symbol
    {nullptr,                   0,    1,  257,  0,                        0,  0,  1},  // 125: error

    // State 126: further members of an interface body.
    {nullptr,                   94,   2,  258,  0,                        0,  0,  0},  // 126: match nt_interface_body tok_interface
    {nullptr,                   98,   2,  260,  0,                        0,  0,  0},  // 127: match nt_interface_body tok_ident
    {nullptr,                   118,  2,  262,  nt_interface_decl,        1,  1,  0},  // 128: nt_interface_decl -> nt_interface_body tok_rbrace
    {nullptr,                   126,  2,  264,  nt_interface_body,        1,  1,  0},  // 129: nt_interface_body -> nt_interface_body tok_semicolon
    {nullptr,                   0,    1,  266,  0,                        0,  0,  1},  // 130: error

    // State 131: after a method head: body, "throws" or ";".
    {on_method_decl,            168,  2,  267,  nt_method_decl,           1,  1,  0},  // 131: nt_method_decl -> nt_method_head tok_block
    {nullptr,                   154,  2,  269,  0,                        0,  0,  0},  // 132: match nt_method_head tok_throws
    {on_method_decl,            163,  2,  271,  nt_bodiless_method,       1,  1,  0},  // 133: nt_bodiless_method -> nt_method_head tok_semicolon
    {nullptr,                   0,    1,  273,  0,                        0,  0,  1},  // 134: error

    // State 135: after a throws list: body, ";" or ",".
    {on_ctor_throws_decl,       171,  3,  274,  nt_ctor_decl,             1,  1,  0},  // 135: nt_ctor_decl -> nt_ctor_head nt_throws_list tok_block
    {on_method_throws_decl,     168,  3,  277,  nt_method_decl,           1,  1,  0},  // 136: nt_method_decl -> nt_method_head nt_throws_list tok_block
    {on_method_throws_decl,     163,  3,  280,  nt_bodiless_method,       1,  1,  0},  // 137: nt_bodiless_method -> nt_method_head nt_throws_list tok_semicolon
    {nullptr,                   25,   2,  283,  0,                        0,  1,  0},  // 138: match nt_throws_list tok_comma
    {nullptr,                   0,    1,  285,  0,                        0,  0,  1},  // 139: error

    // State 140: further members of a class body.
    {on_init_block,             140,  2,  286,  nt_class_body,            1,  1,  0},  // 140: nt_class_body -> nt_class_body tok_block
    {nullptr,                   22,   2,  288,  0,                        0,  0,  0},  // 141: match nt_class_body tok_interface
    {nullptr,                   22,   2,  290,  0,                        0,  0,  0},  // 142: match nt_class_body tok_class
    {nullptr,                   102,  2,  292,  0,                        0,  0,  0},  // 143: match nt_class_body tok_ident
    {nullptr,                   123,  2,  294,  nt_class_decl,            1,  1,  0},  // 144: nt_class_decl -> nt_class_body tok_rbrace
    {nullptr,                   140,  2,  296,  nt_class_body,            1,  1,  0},  // 145: nt_class_body -> nt_class_body tok_semicolon
    {nullptr,                   0,    1,  298,  0,                        0,  0,  1},  // 146: error

    // State 147: after an implements list: the body or ",".
    {on_body_open,              87,   5,  299,  nt_class_body_start,      1,  1,  0},  // 147: nt_class_body_start -> nt_class_head tok_extends nt_name nt_implements_list tok_body_open
    {on_body_open,              87,   3,  304,  nt_class_body_start,      1,  1,  0},  // 148: nt_class_body_start -> nt_class_head nt_implements_list tok_body_open
    {nullptr,                   25,   2,  307,  0,                        0,  1,  0},  // 149: match nt_implements_list tok_comma
    {nullptr,                   0,    1,  309,  0,                        0,  0,  1},  // 150: error

    // State 151: after a constructor head: body or "throws".
    {on_ctor_decl,              171,  2,  310,  nt_ctor_decl,             1,  1,  0},  // 151: nt_ctor_decl -> nt_ctor_head tok_block
    {nullptr,                   154,  2,  312,  0,                        0,  0,  0},  // 152: match nt_ctor_head tok_throws
    {nullptr,                   0,    1,  314,  0,                        0,  0,  1},  // 153: error

    // State 154: "throws" taken: a name must follow.
    {nullptr,                   25,   1,  315,  0,                        0,  1,  0},  // 154: match tok_throws
    {nullptr,                   0,    1,  316,  0,                        0,  0,  1},  // 155: error

    // State 156: after "import", a name, "." and "*": ";".
    {on_package_or_import,      115,  5,  317,  nt_import_decl,           1,  1,  0},  // 156: nt_import_decl -> tok_import nt_name tok_dot tok_star tok_semicolon
    {nullptr,                   0,    1,  322,  0,                        0,  0,  1},  // 157: error

    // State 158: after a type declaration: join the enclosing class body or the
    // compilation unit.
    {nullptr,                   140,  3,  323,  nt_class_body,            2,  0,  0},  // 158: nt_class_body -> nt_class_body_start nt_type_decl, keep any_symbol
    {nullptr,                   140,  3,  326,  nt_class_body,            2,  0,  0},  // 159: nt_class_body -> nt_class_body nt_type_decl, keep any_symbol
    {nullptr,                   12,   3,  329,  nt_unit,                  2,  0,  0},  // 160: nt_unit -> nt_unit nt_type_decl, keep any_symbol
    {nullptr,                   12,   2,  332,  nt_unit,                  2,  0,  0},  // 161: nt_unit -> nt_type_decl, keep any_symbol
    {nullptr,                   0,    1,  334,  0,                        0,  0,  1},  // 162: error

    // State 163: after a method without body: join the enclosing class or
    // interface body.
    {nullptr,                   140,  3,  335,  nt_class_body,            2,  0,  0},  // 163: nt_class_body -> nt_class_body_start nt_bodiless_method, keep any_symbol
    {nullptr,                   140,  3,  338,  nt_class_body,            2,  0,  0},  // 164: nt_class_body -> nt_class_body nt_bodiless_method, keep any_symbol
    {nullptr,                   126,  3,  341,  nt_interface_body,        2,  0,  0},  // 165: nt_interface_body -> nt_interface_body_start nt_bodiless_method, keep any_symbol
    {nullptr,                   126,  3,  344,  nt_interface_body,        2,  0,  0},  // 166: nt_interface_body -> nt_interface_body nt_bodiless_method, keep any_symbol
    {nullptr,                   0,    1,  347,  0,                        0,  0,  1},  // 167: error

    // State 168: after a method with body: join the class body.
    {nullptr,                   140,  3,  348,  nt_class_body,            2,  0,  0},  // 168: nt_class_body -> nt_class_body_start nt_method_decl, keep any_symbol
    {nullptr,                   140,  3,  351,  nt_class_body,            2,  0,  0},  // 169: nt_class_body -> nt_class_body nt_method_decl, keep any_symbol
    {nullptr,                   0,    1,  354,  0,                        0,  0,  1},  // 170: error

    // State 171: after a constructor: join the class body.
    {nullptr,                   140,  3,  355,  nt_class_body,            2,  0,  0},  // 171: nt_class_body -> nt_class_body_start nt_ctor_decl, keep any_symbol
    {nullptr,                   140,  3,  358,  nt_class_body,            2,  0,  0},  // 172: nt_class_body -> nt_class_body nt_ctor_decl, keep any_symbol
    {nullptr,                   0,    1,  361,  0,                        0,  0,  1},  // 173: error
};

// The pattern of each row, bottom of the stack first; the comment gives
// the row.
const int32_t grammar_cells[] = {
    tok_eof,                                                              // 0
    tok_package,                                                          // 1
    tok_import,                                                           // 2
    tok_class,                                                            // 3
    tok_interface,                                                        // 4
    any_symbol,                                                           // 5
    tok_import, tok_ident,                                                // 6
    any_symbol,                                                           // 7
    tok_class, tok_ident,                                                 // 8
    any_symbol,                                                           // 9
    tok_interface, tok_ident,                                             // 10
    any_symbol,                                                           // 11
    nt_unit, tok_interface,                                               // 12
    nt_unit, tok_class,                                                   // 13
    nt_unit, tok_import,                                                  // 14
    nt_unit, tok_package,                                                 // 15
    nt_unit, tok_eof,                                                     // 16
    any_symbol,                                                           // 17
    tok_package,                                                          // 18
    any_symbol,                                                           // 19
    tok_import,                                                           // 20
    any_symbol,                                                           // 21
    tok_class,                                                            // 22
    tok_interface,                                                        // 23
    any_symbol,                                                           // 24
    tok_ident,                                                            // 25
    any_symbol,                                                           // 26
    nt_field_names, tok_comma, tok_ident, tok_initializer,                // 27
    nt_name, tok_ident, tok_initializer,                                  // 28
    nt_name, tok_ident, tok_lparen,                                       // 29
    tok_ident, tok_lparen,                                                // 30
    nt_param_list, tok_comma, nt_name, tok_ident, any_symbol,             // 31
    nt_field_names, tok_comma, tok_ident, any_symbol,                     // 32
    nt_name, tok_dot, tok_ident, any_symbol,                              // 33
    tok_lparen, nt_name, tok_ident, any_symbol,                           // 34
    nt_name, tok_ident, any_symbol,                                       // 35
    tok_interface, tok_ident, any_symbol,                                 // 36
    tok_class, tok_ident, any_symbol,                                     // 37
    tok_ident, any_symbol,                                                // 38
    any_symbol,                                                           // 39
    nt_interface_head, tok_extends,                                       // 40
    nt_interface_head, tok_body_open,                                     // 41
    any_symbol,                                                           // 42
    nt_class_head, tok_implements,                                        // 43
    nt_class_head, tok_extends,                                           // 44
    nt_class_head, tok_body_open,                                         // 45
    any_symbol,                                                           // 46
    tok_lparen,                                                           // 47
    any_symbol,                                                           // 48
    tok_implements,                                                       // 49
    any_symbol,                                                           // 50
    nt_name, tok_ident, tok_lparen, tok_rparen,                           // 51
    tok_ident, tok_lparen, tok_rparen,                                    // 52
    tok_lparen, tok_ident,                                                // 53
    any_symbol,                                                           // 54
    nt_class_head, tok_extends, nt_name, tok_implements,                  // 55
    nt_interface_head, tok_extends, nt_name, tok_body_open,               // 56
    nt_param_list, tok_comma, nt_name, tok_ident,                         // 57
    nt_class_head, tok_extends, nt_name, tok_body_open,                   // 58
    tok_import, nt_name, tok_semicolon,                                   // 59
    tok_package, nt_name, tok_semicolon,                                  // 60
    tok_import, nt_name, tok_dot,                                         // 61
    tok_lparen, nt_name, tok_ident,                                       // 62
    nt_name, tok_ident,                                                   // 63
    nt_name, tok_dot,                                                     // 64
    nt_implements_list, tok_comma, nt_name, any_symbol,                   // 65
    nt_throws_list, tok_comma, nt_name, any_symbol,                       // 66
    tok_throws, nt_name, any_symbol,                                      // 67
    tok_implements, nt_name, any_symbol,                                  // 68
    any_symbol,                                                           // 69
    nt_interface_body_start, tok_interface,                               // 70
    nt_interface_body_start, tok_ident,                                   // 71
    nt_interface_body_start, tok_rbrace,                                  // 72
    nt_interface_body_start, tok_semicolon,                               // 73
    any_symbol,                                                           // 74
    nt_class_body_start, nt_field_names, tok_semicolon,                   // 75
    nt_class_body, nt_field_names, tok_semicolon,                         // 76
    nt_interface_body_start, nt_field_names, tok_semicolon,               // 77
    nt_interface_body, nt_field_names, tok_semicolon,                     // 78
    nt_field_names, tok_comma,                                            // 79
    any_symbol,                                                           // 80
    nt_field_name, any_symbol,                                            // 81
    any_symbol,                                                           // 82
    nt_name, tok_ident, nt_param_list, tok_rparen,                        // 83
    tok_ident, nt_param_list, tok_rparen,                                 // 84
    nt_param_list, tok_comma,                                             // 85
    any_symbol,                                                           // 86
    nt_class_body_start, tok_block,                                       // 87
    nt_class_body_start, tok_interface,                                   // 88
    nt_class_body_start, tok_class,                                       // 89
    nt_class_body_start, tok_ident,                                       // 90
    nt_class_body_start, tok_rbrace,                                      // 91
    nt_class_body_start, tok_semicolon,                                   // 92
    any_symbol,                                                           // 93
    tok_interface,                                                        // 94
    any_symbol,                                                           // 95
    tok_ident,                                                            // 96
    any_symbol,                                                           // 97
    tok_ident,                                                            // 98
    any_symbol,                                                           // 99
    tok_ident,                                                            // 100
    any_symbol,                                                           // 101
    tok_ident,                                                            // 102
    any_symbol,                                                           // 103
    tok_import, nt_name, tok_dot, tok_star,                               // 104
    nt_name, tok_dot, tok_ident,                                          // 105
    any_symbol,                                                           // 106
    nt_implements_list, tok_comma, tok_ident,                             // 107
    nt_param_list, tok_comma, tok_ident,                                  // 108
    nt_throws_list, tok_comma, tok_ident,                                 // 109
    nt_field_names, tok_comma, tok_ident,                                 // 110
    any_symbol,                                                           // 111
    nt_unit, nt_package_decl, any_symbol,                                 // 112
    nt_package_decl, any_symbol,                                          // 113
    any_symbol,                                                           // 114
    nt_unit, nt_import_decl, any_symbol,                                  // 115
    nt_import_decl, any_symbol,                                           // 116
    any_symbol,                                                           // 117
    nt_interface_decl, tok_semicolon,                                     // 118
    nt_interface_body_start, nt_interface_decl, any_symbol,               // 119
    nt_interface_body, nt_interface_decl, any_symbol,                     // 120
    nt_interface_decl, any_symbol,                                        // 121
    any_symbol,                                                           // 122
    nt_class_decl, tok_semicolon,                                         // 123
    nt_class_decl, any_symbol,                                            // 124
    any_symbol,                                                           // 125
    nt_interface_body, tok_interface,                                     // 126
    nt_interface_body, tok_ident,                                         // 127
    nt_interface_body, tok_rbrace,                                        // 128
    nt_interface_body, tok_semicolon,                                     // 129
    any_symbol,                                                           // 130
    nt_method_head, tok_block,                                            // 131
    nt_method_head, tok_throws,                                           // 132
    nt_method_head, tok_semicolon,                                        // 133
    any_symbol,                                                           // 134
    nt_ctor_head, nt_throws_list, tok_block,                              // 135
    nt_method_head, nt_throws_list, tok_block,                            // 136
    nt_method_head, nt_throws_list, tok_semicolon,                        // 137
    nt_throws_list, tok_comma,                                            // 138
    any_symbol,                                                           // 139
    nt_class_body, tok_block,                                             // 140
    nt_class_body, tok_interface,                                         // 141
    nt_class_body, tok_class,                                             // 142
    nt_class_body, tok_ident,                                             // 143
    nt_class_body, tok_rbrace,                                            // 144
    nt_class_body, tok_semicolon,                                         // 145
    any_symbol,                                                           // 146
    nt_class_head, tok_extends, nt_name, nt_implements_list, tok_body_open,// 147
    nt_class_head, nt_implements_list, tok_body_open,                     // 148
    nt_implements_list, tok_comma,                                        // 149
    any_symbol,                                                           // 150
    nt_ctor_head, tok_block,                                              // 151
    nt_ctor_head, tok_throws,                                             // 152
    any_symbol,                                                           // 153
    tok_throws,                                                           // 154
    any_symbol,                                                           // 155
    tok_import, nt_name, tok_dot, tok_star, tok_semicolon,                // 156
    any_symbol,                                                           // 157
    nt_class_body_start, nt_type_decl, any_symbol,                        // 158
    nt_class_body, nt_type_decl, any_symbol,                              // 159
    nt_unit, nt_type_decl, any_symbol,                                    // 160
    nt_type_decl, any_symbol,                                             // 161
    any_symbol,                                                           // 162
    nt_class_body_start, nt_bodiless_method, any_symbol,                  // 163
    nt_class_body, nt_bodiless_method, any_symbol,                        // 164
    nt_interface_body_start, nt_bodiless_method, any_symbol,              // 165
    nt_interface_body, nt_bodiless_method, any_symbol,                    // 166
    any_symbol,                                                           // 167
    nt_class_body_start, nt_method_decl, any_symbol,                      // 168
    nt_class_body, nt_method_decl, any_symbol,                            // 169
    any_symbol,                                                           // 170
    nt_class_body_start, nt_ctor_decl, any_symbol,                        // 171
    nt_class_body, nt_ctor_decl, any_symbol,                              // 172
    any_symbol,                                                           // 173
};
