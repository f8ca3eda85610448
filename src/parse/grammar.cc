// The Java declaration grammar, declared as groups of rows (rule_table.h)
// from which the rule table that java_parser_t hands the engine is derived
// at compile time. A group is a state: the parse starts in the first one,
// and each row names the state at which the search goes on after it. The
// comment above each group says where in a Java file the parse is when it
// starts there. A row reads as its rule: reduce_row(R, {P}, ...) reduces
// the pattern P to R and reads the next token, reduce_keep_row(R, {P X},
// ...) reduces P to R and keeps the look-ahead X above it, read_row and
// match_row only move to their state (reading a token, or not), and
// error_row closes a group with a parse error. Patterns list the stack
// from the bottom up. The static_asserts at the end reject a declaration
// that would derive a broken table, and check the scanner's reserved words
// against the tokens the grammar expects. Tested by parse/grammar_test.cc,
// which also compares the derived table with the hand-numbered one it
// replaced, cell for cell.

#include "parse/grammar.h"

#include <cstddef>
#include <string_view>

#include "parse/grammar_actions.h"
#include "scan/reserved_words.h"

static_assert(tok_block == 20 && nt_unit == 21 && nt_ctor_head == 43,
              "symbol_names follows the codes 0 to 43");
static_assert(any_symbol == rule_parser_t::any_symbol_cell, "any_symbol is the wildcard cell");

namespace {

constexpr grammar_line_t declaration[] = {
    // First token of the file: end of input, "package", "import", "class" or
    // "interface".
    group("unit_start"),
    reduce_row(nt_unit, {tok_eof}, "unit"),
    read_row({tok_package}, "name_start"),
    read_row({tok_import}, "import_ident"),
    read_row({tok_class}, "class_keyword"),
    read_row({tok_interface}, "interface_keyword"),
    error_row(),

    // After "import" and an identifier: go on as after any identifier of a
    // name.
    group("import_ident"),
    match_row({tok_import, tok_ident}, "name_start"),
    error_row(),

    // After "class": the class name; builds nt_class_head.
    group("class_keyword"),
    reduce_row(nt_class_head, {tok_class, tok_ident}, "class_head", on_class_head),
    error_row(),

    // After "interface": the interface name; builds nt_interface_head.
    group("interface_keyword"),
    reduce_row(nt_interface_head, {tok_interface, tok_ident}, "interface_head", on_interface_head),
    error_row(),

    // nt_unit below the new token: dispatch on it (interface, class, import,
    // package, end of input).
    group("unit"),
    match_row({nt_unit, tok_interface}, "type_keyword"),
    match_row({nt_unit, tok_class}, "type_keyword"),
    match_row({nt_unit, tok_import}, "later_import"),
    match_row({nt_unit, tok_package}, "later_package"),
    reduce_row(nt_unit, {nt_unit, tok_eof}, "unit"),
    error_row(),

    // "package" after earlier declarations.
    group("later_package"),
    read_row({tok_package}, "name_start"),
    error_row(),

    // "import" after earlier declarations.
    group("later_import"),
    read_row({tok_import}, "import_ident"),
    error_row(),

    // "class" or "interface" after earlier declarations or inside a class body.
    group("type_keyword"),
    read_row({tok_class}, "class_keyword"),
    read_row({tok_interface}, "interface_keyword"),
    error_row(),

    // A name must begin: takes an identifier.
    group("name_start"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // After an identifier: the token behind it decides whether it ends a field
    // name (with or without initializer), starts a parameter list, joins a
    // dotted name, completes a parameter, or becomes a name.
    group("ident"),
    reduce_row(nt_field_names, {nt_field_names, tok_comma, tok_ident, tok_initializer},
               "field_names", on_next_list_item),
    reduce_row(nt_field_name, {nt_name, tok_ident, tok_initializer}, "field_name", on_field_name),
    read_row({nt_name, tok_ident, tok_lparen}, "lparen"),
    read_row({tok_ident, tok_lparen}, "lparen"),
    reduce_keep_row(nt_param_list, {nt_param_list, tok_comma, nt_name, tok_ident, any_symbol},
                    "param_list", on_next_param),
    reduce_keep_row(nt_field_names, {nt_field_names, tok_comma, tok_ident, any_symbol},
                    "field_names", on_next_list_item),
    reduce_keep_row(nt_name, {nt_name, tok_dot, tok_ident, any_symbol}, "name", on_qualified_name),
    reduce_keep_row(nt_param_list, {tok_lparen, nt_name, tok_ident, any_symbol},
                    "param_list", on_first_param),
    reduce_keep_row(nt_field_name, {nt_name, tok_ident, any_symbol}, "field_name", on_field_name),
    reduce_keep_row(nt_interface_head, {tok_interface, tok_ident, any_symbol},
                    "interface_head", on_interface_head),
    reduce_keep_row(nt_class_head, {tok_class, tok_ident, any_symbol}, "class_head", on_class_head),
    reduce_keep_row(nt_name, {tok_ident, any_symbol}, "name", on_simple_name),
    error_row(),

    // After an interface head: "extends" or the body.
    group("interface_head"),
    read_row({nt_interface_head, tok_extends}, "name_start"),
    reduce_row(nt_interface_body_start, {nt_interface_head, tok_body_open},
               "interface_body_start", on_body_open),
    error_row(),

    // After a class head: "implements", "extends" or the body.
    group("class_head"),
    match_row({nt_class_head, tok_implements}, "implements"),
    read_row({nt_class_head, tok_extends}, "name_start"),
    reduce_row(nt_class_body_start, {nt_class_head, tok_body_open},
               "class_body_start", on_body_open),
    error_row(),

    // No row leads here: a dead group, listed as such by grammar_test.cc.
    group("unused_after_class_head"),
    read_row({tok_lparen}, "name_start"),
    error_row(),

    // "implements" taken: a name must follow.
    group("implements"),
    read_row({tok_implements}, "name_start"),
    error_row(),

    // After "(": ")" at once (no parameters) or the first parameter's type.
    group("lparen"),
    reduce_row(nt_method_head, {nt_name, tok_ident, tok_lparen, tok_rparen},
               "method_head", on_method_head_no_params),
    reduce_row(nt_ctor_head, {tok_ident, tok_lparen, tok_rparen},
               "ctor_head", on_ctor_head_no_params),
    match_row({tok_lparen, tok_ident}, "name_start"),
    error_row(),

    // After a name: the context decides what the name is (superclass, package
    // or import name, parameter or field type, throws or implements entry).
    group("name"),
    match_row({nt_class_head, tok_extends, nt_name, tok_implements}, "implements"),
    reduce_row(nt_interface_body_start, {nt_interface_head, tok_extends, nt_name, tok_body_open},
               "interface_body_start", on_body_open),
    reduce_row(nt_param_list, {nt_param_list, tok_comma, nt_name, tok_ident},
               "param_list", on_next_param),
    reduce_row(nt_class_body_start, {nt_class_head, tok_extends, nt_name, tok_body_open},
               "class_body_start", on_body_open),
    reduce_row(nt_import_decl, {tok_import, nt_name, tok_semicolon},
               "import_decl", on_package_or_import),
    reduce_row(nt_package_decl, {tok_package, nt_name, tok_semicolon},
               "package_decl", on_package_or_import),
    read_row({tok_import, nt_name, tok_dot}, "name_dot"),
    // A class extends one class; an interface may extend several.
    match_row({nt_class_head, tok_extends, nt_name, tok_comma}, "class_extends_comma"),
    match_row({nt_interface_head, tok_extends, nt_name, tok_comma}, "interface_extends_comma"),
    reduce_row(nt_param_list, {tok_lparen, nt_name, tok_ident}, "param_list", on_first_param),
    read_row({nt_name, tok_ident}, "ident"),
    read_row({nt_name, tok_dot}, "name_dot"),
    reduce_keep_row(nt_implements_list, {nt_implements_list, tok_comma, nt_name, any_symbol},
                    "implements_list"),
    reduce_keep_row(nt_throws_list, {nt_throws_list, tok_comma, nt_name, any_symbol},
                    "throws_list", on_next_list_item),
    reduce_keep_row(nt_throws_list, {tok_throws, nt_name, any_symbol},
                    "throws_list", on_first_throws),
    reduce_keep_row(nt_implements_list, {tok_implements, nt_name, any_symbol}, "implements_list"),
    error_row(),

    // A "," after the superclass of a class: a parse error.
    group("class_extends_comma"),
    error_row(),

    // A "," after the first interface an interface extends: the names
    // become a list, as after "implements".
    group("interface_extends_comma"),
    reduce_keep_row(nt_implements_list, {tok_extends, nt_name, any_symbol}, "implements_list"),
    error_row(),

    // First member of an interface body.
    group("interface_body_start"),
    match_row({nt_interface_body_start, tok_interface}, "nested_interface"),
    match_row({nt_interface_body_start, tok_class}, "type_keyword"),
    match_row({nt_interface_body_start, tok_ident}, "interface_member"),
    reduce_row(nt_interface_decl, {nt_interface_body_start, tok_rbrace}, "interface_decl"),
    reduce_row(nt_interface_body, {nt_interface_body_start, tok_semicolon}, "interface_body"),
    error_row(),

    // After field names: ";" ends the field declaration, "," continues it.
    group("field_names"),
    reduce_row(nt_class_body, {nt_class_body_start, nt_field_names, tok_semicolon},
               "class_body", on_field_decl),
    reduce_row(nt_class_body, {nt_class_body, nt_field_names, tok_semicolon},
               "class_body", on_field_decl),
    reduce_row(nt_interface_body, {nt_interface_body_start, nt_field_names, tok_semicolon},
               "interface_body", on_field_decl),
    reduce_row(nt_interface_body, {nt_interface_body, nt_field_names, tok_semicolon},
               "interface_body", on_field_decl),
    read_row({nt_field_names, tok_comma}, "list_comma"),
    error_row(),

    // After the first field name: starts the list of names.
    group("field_name"),
    reduce_keep_row(nt_field_names, {nt_field_name, any_symbol},
                    "field_names", on_first_field_name),
    error_row(),

    // After parameters: ")" ends the method or constructor head, "," continues.
    group("param_list"),
    reduce_row(nt_method_head, {nt_name, tok_ident, nt_param_list, tok_rparen},
               "method_head", on_method_head),
    reduce_row(nt_ctor_head, {tok_ident, nt_param_list, tok_rparen}, "ctor_head", on_ctor_head),
    read_row({nt_param_list, tok_comma}, "name_start"),
    error_row(),

    // First member of a class body.
    group("class_body_start"),
    reduce_row(nt_class_body, {nt_class_body_start, tok_block}, "class_body", on_init_block),
    match_row({nt_class_body_start, tok_interface}, "type_keyword"),
    match_row({nt_class_body_start, tok_class}, "type_keyword"),
    match_row({nt_class_body_start, tok_ident}, "class_member"),
    reduce_row(nt_class_decl, {nt_class_body_start, tok_rbrace}, "class_decl"),
    reduce_row(nt_class_body, {nt_class_body_start, tok_semicolon}, "class_body"),
    error_row(),

    // "interface" inside an interface body.
    group("nested_interface"),
    read_row({tok_interface}, "interface_keyword"),
    error_row(),

    // No row leads here: a dead group, listed as such by grammar_test.cc.
    group("unused_after_nested_interface"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // An identifier inside an interface body.
    group("interface_member"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // No row leads here: a dead group, listed as such by grammar_test.cc.
    group("unused_after_interface_member"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // An identifier inside a class body.
    group("class_member"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // After a name and ".": "*" (import on demand) or the next identifier.
    group("name_dot"),
    read_row({tok_import, nt_name, tok_dot, tok_star}, "import_star"),
    reduce_row(nt_name, {nt_name, tok_dot, tok_ident}, "name", on_qualified_name),
    error_row(),

    // After a list and ",": which list continues.
    group("list_comma"),
    match_row({nt_implements_list, tok_comma, tok_ident}, "name_start"),
    match_row({nt_param_list, tok_comma, tok_ident}, "name_start"),
    match_row({nt_throws_list, tok_comma, tok_ident}, "name_start"),
    read_row({nt_field_names, tok_comma, tok_ident}, "ident"),
    error_row(),

    // After a package declaration: join it to the compilation unit.
    group("package_decl"),
    reduce_keep_row(nt_unit, {nt_unit, nt_package_decl, any_symbol}, "unit"),
    reduce_keep_row(nt_unit, {nt_package_decl, any_symbol}, "unit"),
    error_row(),

    // After an import declaration: likewise.
    group("import_decl"),
    reduce_keep_row(nt_unit, {nt_unit, nt_import_decl, any_symbol}, "unit"),
    reduce_keep_row(nt_unit, {nt_import_decl, any_symbol}, "unit"),
    error_row(),

    // After a closed interface body: optional ";", nested in an interface body,
    // or a type declaration.
    group("interface_decl"),
    reduce_row(nt_type_decl, {nt_interface_decl, tok_semicolon}, "type_decl", on_body_close),
    reduce_keep_row(nt_interface_body, {nt_interface_body_start, nt_interface_decl, any_symbol},
                    "interface_body", on_body_close),
    reduce_keep_row(nt_interface_body, {nt_interface_body, nt_interface_decl, any_symbol},
                    "interface_body", on_body_close),
    reduce_keep_row(nt_type_decl, {nt_interface_decl, any_symbol}, "type_decl", on_body_close),
    error_row(),

    // After a closed class body: nested in an interface body (where a ";"
    // after it is an empty member), or an optional ";", then a type
    // declaration.
    group("class_decl"),
    reduce_keep_row(nt_interface_body, {nt_interface_body_start, nt_class_decl, any_symbol},
                    "interface_body", on_body_close),
    reduce_keep_row(nt_interface_body, {nt_interface_body, nt_class_decl, any_symbol},
                    "interface_body", on_body_close),
    reduce_row(nt_type_decl, {nt_class_decl, tok_semicolon}, "type_decl", on_body_close),
    reduce_keep_row(nt_type_decl, {nt_class_decl, any_symbol}, "type_decl", on_body_close),
    error_row(),

    // Further members of an interface body.
    group("interface_body"),
    match_row({nt_interface_body, tok_interface}, "nested_interface"),
    match_row({nt_interface_body, tok_class}, "type_keyword"),
    match_row({nt_interface_body, tok_ident}, "interface_member"),
    reduce_row(nt_interface_decl, {nt_interface_body, tok_rbrace}, "interface_decl"),
    reduce_row(nt_interface_body, {nt_interface_body, tok_semicolon}, "interface_body"),
    error_row(),

    // After a method head: body, "throws" or ";".
    group("method_head"),
    reduce_row(nt_method_decl, {nt_method_head, tok_block}, "method_decl", on_method_decl),
    match_row({nt_method_head, tok_throws}, "throws"),
    reduce_row(nt_bodiless_method, {nt_method_head, tok_semicolon},
               "bodiless_method", on_method_decl),
    error_row(),

    // After a throws list: body, ";" or ",".
    group("throws_list"),
    reduce_row(nt_ctor_decl, {nt_ctor_head, nt_throws_list, tok_block},
               "ctor_decl", on_ctor_throws_decl),
    reduce_row(nt_method_decl, {nt_method_head, nt_throws_list, tok_block},
               "method_decl", on_method_throws_decl),
    reduce_row(nt_bodiless_method, {nt_method_head, nt_throws_list, tok_semicolon},
               "bodiless_method", on_method_throws_decl),
    read_row({nt_throws_list, tok_comma}, "name_start"),
    error_row(),

    // Further members of a class body.
    group("class_body"),
    reduce_row(nt_class_body, {nt_class_body, tok_block}, "class_body", on_init_block),
    match_row({nt_class_body, tok_interface}, "type_keyword"),
    match_row({nt_class_body, tok_class}, "type_keyword"),
    match_row({nt_class_body, tok_ident}, "class_member"),
    reduce_row(nt_class_decl, {nt_class_body, tok_rbrace}, "class_decl"),
    reduce_row(nt_class_body, {nt_class_body, tok_semicolon}, "class_body"),
    error_row(),

    // After an implements list: the body or ",".
    group("implements_list"),
    reduce_row(nt_class_body_start,
        {nt_class_head, tok_extends, nt_name, nt_implements_list, tok_body_open},
        "class_body_start", on_body_open),
    reduce_row(nt_class_body_start, {nt_class_head, nt_implements_list, tok_body_open},
               "class_body_start", on_body_open),
    reduce_row(nt_interface_body_start, {nt_interface_head, nt_implements_list, tok_body_open},
               "interface_body_start", on_body_open),
    read_row({nt_implements_list, tok_comma}, "name_start"),
    error_row(),

    // After a constructor head: body or "throws".
    group("ctor_head"),
    reduce_row(nt_ctor_decl, {nt_ctor_head, tok_block}, "ctor_decl", on_ctor_decl),
    match_row({nt_ctor_head, tok_throws}, "throws"),
    error_row(),

    // "throws" taken: a name must follow.
    group("throws"),
    read_row({tok_throws}, "name_start"),
    error_row(),

    // After "import", a name, "." and "*": ";".
    group("import_star"),
    reduce_row(nt_import_decl, {tok_import, nt_name, tok_dot, tok_star, tok_semicolon},
               "import_decl", on_package_or_import),
    error_row(),

    // After a type declaration: join the enclosing class body or the
    // compilation unit.
    group("type_decl"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_type_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_type_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_unit, {nt_unit, nt_type_decl, any_symbol}, "unit"),
    reduce_keep_row(nt_unit, {nt_type_decl, any_symbol}, "unit"),
    error_row(),

    // After a method without body: join the enclosing class or interface body.
    group("bodiless_method"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_bodiless_method, any_symbol},
                    "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_bodiless_method, any_symbol}, "class_body"),
    reduce_keep_row(nt_interface_body, {nt_interface_body_start, nt_bodiless_method, any_symbol},
                    "interface_body"),
    reduce_keep_row(nt_interface_body, {nt_interface_body, nt_bodiless_method, any_symbol},
                    "interface_body"),
    error_row(),

    // After a method with body: join the class body.
    group("method_decl"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_method_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_method_decl, any_symbol}, "class_body"),
    error_row(),

    // After a constructor: join the class body.
    group("ctor_decl"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_ctor_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_ctor_decl, any_symbol}, "class_body"),
    error_row(),
};

}  // namespace

constexpr std::span<const grammar_line_t> grammar_lines{declaration};

constexpr int32_t grammar_row_count = rule_row_count(declaration);
constexpr int32_t grammar_cell_count = rule_cell_count(declaration);

namespace {

constexpr auto table = build_rule_table<grammar_row_count, grammar_cell_count>(declaration);
constexpr auto candidates = build_row_candidates<grammar_row_count, grammar_symbol_count>(table.tops);

}  // namespace

constexpr const grammar_rule_t* grammar_rules = table.rows;
constexpr const int32_t* grammar_cells = table.cells;
constexpr const int32_t* grammar_tops = table.tops;
constexpr const int16_t* grammar_candidates = candidates.next;

// The checks of the declaration: for each, the line of this file at fault,
// or -1. When an assertion fails, GCC's note "the comparison reduces to
// (N < 0)" gives that line N.
constexpr rule_declaration_faults_t fault_line =
    rule_declaration_faults(declaration, grammar_symbol_count);

static_assert(fault_line.outside_group < 0,
              "a row outside every group, or after its group's error row");
static_assert(fault_line.open_group < 0, "a group that does not end in an error row");
static_assert(fault_line.repeated_state < 0,
              "a group without a name, or with the name of an earlier group");
static_assert(fault_line.unknown_state < 0, "a row leads to a state that no group begins");
static_assert(fault_line.bad_pattern < 0, "a row with an empty, overlong or unknown pattern");
static_assert(rule_parser_t::patterns_within_cells(table.rows, grammar_row_count, grammar_cell_count),
              "a row's pattern outside the cells (the parser reads them unchecked)");
static_assert(fault_line.shadowed_row < 0,
              "a row that an earlier row of its group always pre-empts: put it above that row");
static_assert(rule_state_row(declaration, "unit_start") == 0, "the parse starts at row 0");

namespace {

// True when `word` has the code of the token named after it ("class" and
// tok_class) and some pattern expects that token.
constexpr bool is_grammar_keyword(const reserved_word_t& word) {
  if (word.code <= tok_ident || word.code >= grammar_symbol_count)
    return false;
  const std::string_view name = symbol_names[word.code];
  if (name.substr(0, 4) != "tok_" || name.substr(4) != word.text)
    return false;
  return rule_pattern_holds(declaration, word.code);
}

// The index of the first reserved word that is neither a modifier
// (scan_skip_word) nor a keyword of this grammar; -1 when there is none.
constexpr int32_t first_foreign_word() {
  int32_t index = 0;
  for (const reserved_word_t& word : reserved_words) {
    if (word.code != scan_skip_word && !is_grammar_keyword(word))
      return index;
    ++index;
  }
  return -1;
}

}  // namespace

static_assert(first_foreign_word() < 0,
              "a reserved word (scan/reserved_words.h) that is no keyword of this grammar");
