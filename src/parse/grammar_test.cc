#include "parse/grammar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/check_settings.h"
#include "output/classic_report.h"
#include "output/edit_queue.h"
#include "parse/decl.h"
#include "parse/grammar_actions.h"
#include "parse/java_parser.h"
#include "scan/lex.h"
#include "support/rule_table_dump.h"

namespace {

// The rule table as it was written by hand before it was derived from the
// declaration, row numbers, next, pattern_index and all: the reference
// that the derived table must equal, cell for cell. Each row reads, in the
// field order of grammar_rule_t,
//
//   {action, next, length, pattern_index, result, mode, read_next, is_error}
//
// and its comment gives the row number and the rule.
const grammar_rule_t reference_rules[] = {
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
const int32_t reference_cells[] = {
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

const named_action_t action_names[] = {
    {on_class_head, "on_class_head"},
    {on_interface_head, "on_interface_head"},
    {on_simple_name, "on_simple_name"},
    {on_qualified_name, "on_qualified_name"},
    {on_field_name, "on_field_name"},
    {on_first_field_name, "on_first_field_name"},
    {on_next_list_item, "on_next_list_item"},
    {on_field_decl, "on_field_decl"},
    {on_first_param, "on_first_param"},
    {on_next_param, "on_next_param"},
    {on_method_head, "on_method_head"},
    {on_method_head_no_params, "on_method_head_no_params"},
    {on_ctor_head, "on_ctor_head"},
    {on_ctor_head_no_params, "on_ctor_head_no_params"},
    {on_first_throws, "on_first_throws"},
    {on_method_decl, "on_method_decl"},
    {on_method_throws_decl, "on_method_throws_decl"},
    {on_ctor_decl, "on_ctor_decl"},
    {on_ctor_throws_decl, "on_ctor_throws_decl"},
    {on_body_open, "on_body_open"},
    {on_body_close, "on_body_close"},
    {on_init_block, "on_init_block"},
    {on_package_or_import, "on_package_or_import"},
};

const rule_dump_names_t dump_names{symbol_names, action_names};

std::span<const grammar_rule_t> derived_rows() {
  return {grammar_rules, static_cast<size_t>(grammar_row_count)};
}

std::span<const int32_t> derived_cells() {
  return {grammar_cells, static_cast<size_t>(grammar_cell_count)};
}

bool is_error_row(const grammar_rule_t& row) { return row.is_error != 0; }

// The states: row 0 and every row that follows an error row.
std::set<int32_t> group_starts() {
  std::set<int32_t> starts{0};
  for (int32_t i = 0; i + 1 < grammar_row_count; ++i) {
    if (is_error_row(grammar_rules[i]))
      starts.insert(i + 1);
  }
  return starts;
}

// The rule of a row, as "R -> P" (mode 1), "R -> P, keep X" (mode 2) or
// "match P" (mode 0).
std::string rule_text(const grammar_rule_t& row) {
  std::string pattern;
  const int32_t reduced = row.mode == 2 ? row.length - 1 : row.length;
  for (int32_t k = 0; k < reduced; ++k)
    pattern += std::string(k != 0 ? " " : "") + symbol_names[grammar_cells[row.pattern_index + k]];
  if (row.mode == 0)
    return "match " + pattern;
  std::string text = std::string(symbol_names[row.result]) + " -> " + pattern;
  if (row.mode == 2)
    text += std::string(", keep ") + symbol_names[grammar_cells[row.pattern_index + reduced]];
  return text;
}

}  // namespace

// The one comparison of the derived table with the hand-numbered one; the
// other tests state properties that hold for any table of this grammar.
TEST(Grammar, DerivedTableEqualsTheHandNumberedOne) {
  EXPECT_EQ(grammar_row_count, static_cast<int32_t>(std::size(reference_rules)));
  EXPECT_EQ(grammar_cell_count, static_cast<int32_t>(std::size(reference_cells)));
  const std::string derived = dump_rule_table(derived_rows(), derived_cells(), dump_names);
  EXPECT_EQ(derived, dump_rule_table(reference_rules, reference_cells, dump_names));
  EXPECT_EQ(derived.find("unnamed"), std::string::npos) << "every action has a name";
  EXPECT_TRUE(std::equal(derived_cells().begin(), derived_cells().end(),
                         std::begin(reference_cells), std::end(reference_cells)));
}

TEST(Grammar, CellsFollowEachOtherInRowOrder) {
  int32_t cells = 0;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    EXPECT_EQ(grammar_rules[i].pattern_index, cells) << "row " << i;
    EXPECT_GE(grammar_rules[i].length, 1) << "row " << i;
    cells += grammar_rules[i].length;
  }
  EXPECT_EQ(cells, grammar_cell_count);
}

TEST(Grammar, RowFieldsAreConsistent) {
  int error_rows = 0;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    const int32_t* cells = grammar_cells + row.pattern_index;
    for (int32_t k = 0; k < row.length; ++k) {
      EXPECT_GE(cells[k], tok_eof) << "row " << i;
      EXPECT_LT(cells[k], grammar_symbol_count) << "row " << i;
      EXPECT_NE(cells[k], tok_bad_char) << "row " << i;  // named in no pattern
      // The wildcard is only the kept look-ahead of a mode 2 row, or the
      // cell of an error row.
      if (cells[k] == any_symbol) {
        EXPECT_TRUE(is_error_row(row) || (row.mode == 2 && k == row.length - 1)) << "row " << i;
      }
    }
    if (is_error_row(row)) {
      ++error_rows;
      EXPECT_EQ(row.action, nullptr) << "row " << i;
      EXPECT_EQ(row.next, 0) << "row " << i;
      EXPECT_EQ(row.length, 1) << "row " << i;
      EXPECT_EQ(cells[0], any_symbol) << "row " << i;
      EXPECT_EQ(row.result, 0) << "row " << i;
      EXPECT_EQ(row.mode, 0) << "row " << i;
      EXPECT_EQ(row.read_next, 0) << "row " << i;
      continue;
    }
    EXPECT_GE(row.mode, 0) << "row " << i;
    EXPECT_LE(row.mode, 2) << "row " << i;
    if (row.mode == 0) {
      EXPECT_EQ(row.result, 0) << "row " << i;
      EXPECT_EQ(row.action, nullptr) << "row " << i;
    } else {
      EXPECT_GE(row.result, nt_unit) << "row " << i;
      EXPECT_LT(row.result, grammar_symbol_count) << "row " << i;
    }
    if (row.mode == 2) {
      EXPECT_GE(row.length, 2) << "row " << i;
      EXPECT_EQ(cells[row.length - 1], any_symbol) << "row " << i;
    }
  }
  // One error row closes each group of the declaration.
  int groups = 0;
  for (const grammar_line_t& line : grammar_lines)
    groups += line.kind == grammar_line_t::group_line ? 1 : 0;
  EXPECT_EQ(error_rows, groups);
  EXPECT_TRUE(is_error_row(grammar_rules[grammar_row_count - 1]));
}

TEST(Grammar, EveryNextStartsAGroupThatEndsInAnErrorRow) {
  const std::set<int32_t> starts = group_starts();
  std::set<int32_t> targets{0};  // the parse starts in state 0
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    if (is_error_row(row))
      continue;
    EXPECT_TRUE(starts.count(row.next)) << "row " << i << " leads to " << row.next;
    targets.insert(row.next);
  }
  for (int32_t state : targets) {
    int32_t i = state;
    while (i < grammar_row_count && !is_error_row(grammar_rules[i]))
      ++i;
    EXPECT_LT(i, grammar_row_count) << "group " << state;
  }
  // The groups of the declaration begin where the derived table's do, and
  // the rows lead to every one of them but these, which are dead.
  std::set<int32_t> declared;
  std::set<std::string> unreached;
  for (const grammar_line_t& line : grammar_lines) {
    if (line.kind != grammar_line_t::group_line)
      continue;
    const int32_t state = rule_state_row(grammar_lines, line.name);
    declared.insert(state);
    if (targets.count(state) == 0)
      unreached.insert(std::string(line.name));
  }
  EXPECT_EQ(declared, starts);
  const std::set<std::string> dead{"unused_after_class_head", "unused_after_nested_interface",
                                   "unused_after_interface_member"};
  EXPECT_EQ(unreached, dead);
}

TEST(Grammar, ActionsSitOnTheirRows) {
  const std::map<std::string, std::set<std::string>> rules_of = {
      {"on_class_head",
       {"nt_class_head -> tok_class tok_ident",
        "nt_class_head -> tok_class tok_ident, keep any_symbol"}},
      {"on_interface_head",
       {"nt_interface_head -> tok_interface tok_ident",
        "nt_interface_head -> tok_interface tok_ident, keep any_symbol"}},
      {"on_simple_name", {"nt_name -> tok_ident, keep any_symbol"}},
      {"on_qualified_name",
       {"nt_name -> nt_name tok_dot tok_ident",
        "nt_name -> nt_name tok_dot tok_ident, keep any_symbol"}},
      {"on_field_name",
       {"nt_field_name -> nt_name tok_ident tok_initializer",
        "nt_field_name -> nt_name tok_ident, keep any_symbol"}},
      {"on_first_field_name", {"nt_field_names -> nt_field_name, keep any_symbol"}},
      {"on_next_list_item",
       {"nt_field_names -> nt_field_names tok_comma tok_ident tok_initializer",
        "nt_field_names -> nt_field_names tok_comma tok_ident, keep any_symbol",
        "nt_throws_list -> nt_throws_list tok_comma nt_name, keep any_symbol"}},
      {"on_field_decl",
       {"nt_class_body -> nt_class_body_start nt_field_names tok_semicolon",
        "nt_class_body -> nt_class_body nt_field_names tok_semicolon",
        "nt_interface_body -> nt_interface_body_start nt_field_names tok_semicolon",
        "nt_interface_body -> nt_interface_body nt_field_names tok_semicolon"}},
      {"on_first_param",
       {"nt_param_list -> tok_lparen nt_name tok_ident",
        "nt_param_list -> tok_lparen nt_name tok_ident, keep any_symbol"}},
      {"on_next_param",
       {"nt_param_list -> nt_param_list tok_comma nt_name tok_ident",
        "nt_param_list -> nt_param_list tok_comma nt_name tok_ident, keep any_symbol"}},
      {"on_method_head", {"nt_method_head -> nt_name tok_ident nt_param_list tok_rparen"}},
      {"on_method_head_no_params",
       {"nt_method_head -> nt_name tok_ident tok_lparen tok_rparen"}},
      {"on_ctor_head", {"nt_ctor_head -> tok_ident nt_param_list tok_rparen"}},
      {"on_ctor_head_no_params", {"nt_ctor_head -> tok_ident tok_lparen tok_rparen"}},
      {"on_first_throws", {"nt_throws_list -> tok_throws nt_name, keep any_symbol"}},
      {"on_method_decl",
       {"nt_method_decl -> nt_method_head tok_block",
        "nt_bodiless_method -> nt_method_head tok_semicolon"}},
      {"on_method_throws_decl",
       {"nt_method_decl -> nt_method_head nt_throws_list tok_block",
        "nt_bodiless_method -> nt_method_head nt_throws_list tok_semicolon"}},
      {"on_ctor_decl", {"nt_ctor_decl -> nt_ctor_head tok_block"}},
      {"on_ctor_throws_decl", {"nt_ctor_decl -> nt_ctor_head nt_throws_list tok_block"}},
      {"on_body_open",
       {"nt_interface_body_start -> nt_interface_head tok_body_open",
        "nt_class_body_start -> nt_class_head tok_body_open",
        "nt_interface_body_start -> nt_interface_head tok_extends nt_name tok_body_open",
        "nt_class_body_start -> nt_class_head tok_extends nt_name tok_body_open",
        "nt_class_body_start -> nt_class_head tok_extends nt_name nt_implements_list tok_body_open",
        "nt_class_body_start -> nt_class_head nt_implements_list tok_body_open"}},
      {"on_body_close",
       {"nt_type_decl -> nt_interface_decl tok_semicolon",
        "nt_interface_body -> nt_interface_body_start nt_interface_decl, keep any_symbol",
        "nt_interface_body -> nt_interface_body nt_interface_decl, keep any_symbol",
        "nt_type_decl -> nt_interface_decl, keep any_symbol",
        "nt_type_decl -> nt_class_decl tok_semicolon",
        "nt_type_decl -> nt_class_decl, keep any_symbol"}},
      {"on_init_block",
       {"nt_class_body -> nt_class_body_start tok_block",
        "nt_class_body -> nt_class_body tok_block"}},
      {"on_package_or_import",
       {"nt_import_decl -> tok_import nt_name tok_semicolon",
        "nt_package_decl -> tok_package nt_name tok_semicolon",
        "nt_import_decl -> tok_import nt_name tok_dot tok_star tok_semicolon"}},
  };
  std::map<std::string, std::set<std::string>> found;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    if (row.action == nullptr)
      continue;
    std::string name = "unnamed";
    for (const named_action_t& named : action_names) {
      if (named.action == row.action)
        name = named.name;
    }
    EXPECT_TRUE(found[name].insert(rule_text(row)).second) << "two rows of " << rule_text(row);
  }
  EXPECT_EQ(found, rules_of);
}

TEST(Grammar, SymbolNamesFollowTheCodes) {
  EXPECT_STREQ(symbol_names[tok_eof], "tok_eof");
  EXPECT_STREQ(symbol_names[tok_block], "tok_block");
  EXPECT_STREQ(symbol_names[nt_unit], "nt_unit");
  EXPECT_STREQ(symbol_names[nt_name], "nt_name");
  EXPECT_STREQ(symbol_names[nt_ctor_head], "nt_ctor_head");
}

namespace {

// What the parser below points at; a base of it, so that it is built
// before the parser.
struct feed_parts_t {
  check_settings_t feed_settings;
  lex_t source;
  edit_queue_t queue;
  std::ostringstream out;
  std::ostringstream err;
  classic_report_t report{out};
};

// A java_parser_t fed from a list of tokens instead of its scanner, over
// the real table and actions. It serves the engine copies of the rows
// whose action records the row applied before it runs the row's own
// action; after each token the parser notes the stack and the rows
// applied for it.
class token_feed_parser_t : private feed_parts_t, public java_parser_t {
 public:
  struct token_t {
    int code;
    const char* text;  // for tok_ident
  };
  struct step_t {
    std::vector<int32_t> rows;
    std::string stack;
    int32_t state;
  };

  token_feed_parser_t()
      : java_parser_t(&source, feed_settings, parser_outputs_t{&queue, &report, &out, &err}) {
    source.assign("T.java", "");
    rows_.assign(grammar_rules, grammar_rules + grammar_row_count);
    for (grammar_rule_t& row : rows_)
      row.action = traced;
    // Handed no table, the engine asks rule() for each row it tries, in
    // order, and runs the action of the first that matches: the row that
    // rule() served last.
    use_table(nullptr, 0, nullptr, 0);
  }

  int run(std::vector<token_t> tokens) {
    tokens_ = std::move(tokens);
    next_ = 0;
    steps.clear();
    applied.clear();
    int r = parse();
    note_step();
    return r;
  }

  int next_token(decl_t** value) override {
    if (next_ > 0)
      note_step();
    if (next_ == tokens_.size())
      return tok_eof;
    const token_t& t = tokens_[next_++];
    set_position("T.java", static_cast<int32_t>(next_));
    if (t.code == tok_ident)
      *value = decls.make<name_t>(t.text);
    return t.code;
  }
  void report_error() override { ++errors; }
  const grammar_rule_t* rule(int32_t index) const override {
    if (index < 0 || index >= grammar_row_count)
      return nullptr;
    served_ = index;
    return &rows_[static_cast<size_t>(index)];
  }

  std::string output() const { return out.str(); }

  std::vector<step_t> steps;
  std::vector<int32_t> applied;  // rows applied since the last token
  int32_t last_next = 0;
  int errors = 0;

 private:
  static decl_t* traced(rule_parser_t* parser, uint32_t base) {
    auto* self = static_cast<token_feed_parser_t*>(parser);
    const int32_t row = self->served_;
    self->applied.push_back(row);
    self->last_next = grammar_rules[row].next;
    rule_action_t action = grammar_rules[row].action;
    return action != nullptr ? action(parser, base) : nullptr;
  }

  void note_step() {
    std::string stack;
    for (uint32_t i = 0; i < stack_size; ++i)
      stack += std::string(i ? " " : "") + symbol_names[symbols[i]];
    steps.push_back({applied, stack, last_next});
    applied.clear();
  }

  std::vector<grammar_rule_t> rows_;
  mutable int32_t served_ = -1;  // the row rule() served last
  std::vector<token_t> tokens_;
  size_t next_ = 0;
};

}  // namespace

TEST(Grammar, WorkedTraceOfClassWithOneField) {
  token_feed_parser_t p;
  // class A { int f; }
  int r = p.run({{tok_class, nullptr},
                 {tok_ident, "A"},
                 {tok_body_open, nullptr},
                 {tok_ident, "int"},
                 {tok_ident, "f"},
                 {tok_semicolon, nullptr},
                 {tok_rbrace, nullptr}});
  const std::string out = p.output();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(p.errors, 0);
  EXPECT_EQ(out.rfind("process class A...\n", 0), 0u) << out;
  static const struct {
    const char* token;
    std::vector<int32_t> rows;
    const char* stack;
    int32_t state;
  } trace[] = {
      {"tok_class", {3}, "tok_class", 8},
      {"tok_ident A", {8}, "nt_class_head", 43},
      {"tok_body_open", {45}, "nt_class_body_start", 87},
      {"tok_ident int", {90, 102}, "nt_class_body_start tok_ident", 27},
      {"tok_ident f", {38, 63}, "nt_class_body_start nt_name tok_ident", 27},
      {"tok_semicolon", {35, 81, 75}, "nt_class_body", 140},
      {"tok_rbrace", {144}, "nt_class_decl", 123},
      {"tok_eof", {124, 161, 16}, "nt_unit", 12},
  };
  ASSERT_EQ(p.steps.size(), std::size(trace));
  for (size_t i = 0; i < std::size(trace); ++i) {
    EXPECT_EQ(p.steps[i].rows, trace[i].rows) << trace[i].token;
    EXPECT_EQ(p.steps[i].stack, trace[i].stack) << trace[i].token;
    EXPECT_EQ(p.steps[i].state, trace[i].state) << trace[i].token;
  }
  EXPECT_EQ(p.nesting_depth, 0);
}

// Random token streams, most of them inside a class body, never get the
// engine stuck, never leave it with two reports, and keep the nesting
// depth in range. Under the sanitizers this also checks that every action
// finds the kinds of records it expects on the stack.
TEST(Grammar, RandomTokenStreamsEndInAcceptOrOneError) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> code(tok_dot, tok_block);
  std::uniform_int_distribution<int> length(0, 24);
  const char* const words[] = {"a", "b", "java", "C"};
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<token_feed_parser_t::token_t> tokens;
    if (round % 4 != 0) {
      tokens.push_back({round % 8 == 1 ? tok_interface : tok_class, nullptr});
      tokens.push_back({tok_ident, "X"});
      tokens.push_back({tok_body_open, nullptr});
    }
    int n = length(random);
    for (int k = 0; k < n; ++k) {
      int c = code(random);
      if (c == tok_bad_char && k % 3 != 0)
        c = tok_ident;  // identifiers often, bad characters rarely
      tokens.push_back({c, words[k % 4]});
    }
    token_feed_parser_t p;
    int r = p.run(tokens);
    ASSERT_TRUE(r == 0 || r == -1) << "round " << round;
    ASSERT_EQ(p.errors, r == 0 ? 0 : 1) << "round " << round;
    ASSERT_GE(p.nesting_depth, 0);
    if (r == 0)
      ++accepted;
  }
  EXPECT_GT(accepted, 0);
}
