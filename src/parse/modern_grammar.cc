// The declaration grammar of Java 5 and later, declared as groups of rows
// (rule_table.h) in the way of grammar.cc, whose header comment says how
// a row reads. The scanner's modern mode (scan/java_scanner.cc) has done
// much of the work: annotations, type arguments, "...", enum constants'
// arguments, annotation elements' default values and "permits" clauses
// never reach the grammar, and a declaration's type parameters come as
// one tok_type_params. What is left differs from the classic grammar in
// these ways: the head of a class, interface or record is reduced with
// the token after its name in view, so that its type parameters join its
// check; a type head takes any number of "extends" and "implements"
// clauses of one or more names (nt_type_clause); every type body is a
// class body, so that interfaces hold methods with bodies and any nested
// type; enums begin with their constants; records have components and
// compact constructors; a member's type parameters are kept by the parser
// for the method or constructor that follows; a module declaration, which
// the scanner hands on whole, joins the compilation unit unchecked; and a
// compact source file (Java 25) declares fields and methods at the top
// level, which make the rest of the file the body of its implicit class,
// checked at depth 0. The
// static_asserts at the end are those of grammar.cc, over this
// declaration and the scanner's modern words. Tested by
// parse/modern_grammar_test.cc.

#include "parse/modern_grammar.h"

#include <cstddef>
#include <string_view>

#include "parse/grammar_actions.h"
#include "scan/reserved_words.h"

static_assert(modern_symbol_names[modern_symbol_count - 1] != nullptr,
              "modern_symbol_names names every symbol");
static_assert(nt_ctor_head == 43 && tok_enum == 44 && tok_module == 48 && nt_enum_head == 49 &&
                  nt_type_clause == 55,
              "modern_symbol_names follows the codes 0 to 55");

namespace {

constexpr grammar_line_t declaration[] = {
    // First token of the file.
    group("unit_start"),
    reduce_row(nt_unit, {tok_eof}, "unit"),
    read_row({tok_package}, "name_start"),
    read_row({tok_import}, "import_ident"),
    read_row({tok_class}, "class_keyword"),
    read_row({tok_interface}, "interface_keyword"),
    read_row({tok_enum}, "enum_keyword"),
    read_row({tok_record}, "record_keyword"),
    read_row({tok_at_interface}, "annotation_keyword"),
    reduce_row(nt_unit, {tok_module}, "unit", on_package_or_import),
    reduce_row(nt_unit, {tok_semicolon}, "unit"),
    match_row({tok_ident}, "class_member"),
    error_row(),

    // After "import" and an identifier: go on as after any identifier of a
    // name.
    group("import_ident"),
    match_row({tok_import, tok_ident}, "name_start"),
    error_row(),

    // After "class" and its name: the head is built with the token after
    // the name in view, which may be its type parameters.
    group("class_keyword"),
    read_row({tok_class, tok_ident}, "class_name"),
    error_row(),

    group("class_name"),
    reduce_row(nt_class_head, {tok_class, tok_ident, tok_type_params}, "type_head",
               on_generic_class_head),
    reduce_keep_row(nt_class_head, {tok_class, tok_ident, any_symbol}, "type_head",
                    on_generic_class_head),
    error_row(),

    // After "interface" and its name: as after a class's.
    group("interface_keyword"),
    read_row({tok_interface, tok_ident}, "interface_name"),
    error_row(),

    group("interface_name"),
    reduce_row(nt_interface_head, {tok_interface, tok_ident, tok_type_params}, "type_head",
               on_generic_interface_head),
    reduce_keep_row(nt_interface_head, {tok_interface, tok_ident, any_symbol}, "type_head",
                    on_generic_interface_head),
    error_row(),

    // After "enum": the enum's name; builds nt_enum_head.
    group("enum_keyword"),
    reduce_row(nt_enum_head, {tok_enum, tok_ident}, "type_head", on_enum_head),
    error_row(),

    // After "@interface": the annotation type's name.
    group("annotation_keyword"),
    reduce_row(nt_annotation_head, {tok_at_interface, tok_ident}, "type_head",
               on_annotation_head),
    error_row(),

    // After "record" and its name: type parameters, then the components.
    group("record_keyword"),
    read_row({tok_record, tok_ident}, "record_name"),
    error_row(),

    group("record_name"),
    reduce_row(nt_record_name, {tok_record, tok_ident, tok_type_params}, "record_header",
               on_record_name),
    reduce_keep_row(nt_record_name, {tok_record, tok_ident, any_symbol}, "record_header",
                    on_record_name),
    error_row(),

    group("record_header"),
    read_row({nt_record_name, tok_lparen}, "lparen"),
    error_row(),

    // After a type head, or a clause joined to it: another clause, or the
    // body.
    group("type_head"),
    read_row({tok_extends}, "name_start"),
    read_row({tok_implements}, "name_start"),
    reduce_row(nt_enum_body_start, {nt_enum_head, tok_body_open}, "enum_body", on_body_open),
    reduce_row(nt_class_body_start, {any_symbol, tok_body_open}, "class_body_start",
               on_body_open),
    error_row(),

    // A class extends one class only: a parse error at the comma.
    group("second_superclass"),
    error_row(),

    // After a clause of supertypes: "," continues it, anything else joins it
    // to its head.
    group("type_clause"),
    read_row({nt_type_clause, tok_comma}, "name_start"),
    reduce_keep_row(nt_class_head, {nt_class_head, nt_type_clause, any_symbol}, "type_head"),
    reduce_keep_row(nt_interface_head, {nt_interface_head, nt_type_clause, any_symbol},
                    "type_head"),
    reduce_keep_row(nt_enum_head, {nt_enum_head, nt_type_clause, any_symbol}, "type_head"),
    reduce_keep_row(nt_record_head, {nt_record_head, nt_type_clause, any_symbol}, "type_head"),
    error_row(),

    // nt_unit below the new token: dispatch on it.
    group("unit"),
    match_row({nt_unit, tok_interface}, "type_keyword"),
    match_row({nt_unit, tok_class}, "type_keyword"),
    match_row({nt_unit, tok_enum}, "type_keyword"),
    match_row({nt_unit, tok_record}, "type_keyword"),
    match_row({nt_unit, tok_at_interface}, "type_keyword"),
    match_row({nt_unit, tok_import}, "later_import"),
    match_row({nt_unit, tok_package}, "later_package"),
    reduce_row(nt_unit, {nt_unit, tok_module}, "unit", on_package_or_import),
    reduce_row(nt_unit, {nt_unit, tok_semicolon}, "unit"),
    reduce_row(nt_unit, {nt_unit, tok_eof}, "unit"),
    match_row({nt_unit, tok_ident}, "class_member"),
    error_row(),

    // "package" after earlier declarations.
    group("later_package"),
    read_row({tok_package}, "name_start"),
    error_row(),

    // "import" after earlier declarations.
    group("later_import"),
    read_row({tok_import}, "import_ident"),
    error_row(),

    // A type keyword after earlier declarations or inside a body.
    group("type_keyword"),
    read_row({tok_class}, "class_keyword"),
    read_row({tok_interface}, "interface_keyword"),
    read_row({tok_enum}, "enum_keyword"),
    read_row({tok_record}, "record_keyword"),
    read_row({tok_at_interface}, "annotation_keyword"),
    error_row(),

    // A name must begin: takes an identifier.
    group("name_start"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // After an identifier: as in the classic grammar, and a name followed by
    // a block right inside a body is a compact canonical constructor; its
    // block stays above the body, to be dropped as an initializer block is.
    group("ident"),
    reduce_keep_row(nt_class_body_start, {nt_class_body_start, tok_ident, tok_block},
                    "class_body_start", on_compact_ctor),
    reduce_keep_row(nt_class_body, {nt_class_body, tok_ident, tok_block}, "class_body",
                    on_compact_ctor),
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
    reduce_keep_row(nt_name, {tok_ident, any_symbol}, "name", on_simple_name),
    error_row(),

    // After "(": ")" at once (no parameters or components) or the first
    // one's type.
    group("lparen"),
    reduce_row(nt_record_head, {nt_record_name, tok_lparen, tok_rparen}, "type_head",
               on_record_head),
    reduce_row(nt_method_head, {nt_name, tok_ident, tok_lparen, tok_rparen},
               "method_head", on_method_head_no_params),
    reduce_row(nt_ctor_head, {tok_ident, tok_lparen, tok_rparen},
               "ctor_head", on_ctor_head_no_params),
    match_row({tok_lparen, tok_ident}, "name_start"),
    error_row(),

    // After a name: the context decides what the name is.
    group("name"),
    reduce_row(nt_param_list, {nt_param_list, tok_comma, nt_name, tok_ident},
               "param_list", on_next_param),
    reduce_row(nt_import_decl, {tok_import, nt_name, tok_semicolon},
               "import_decl", on_package_or_import),
    reduce_row(nt_package_decl, {tok_package, nt_name, tok_semicolon},
               "package_decl", on_package_or_import),
    read_row({tok_import, nt_name, tok_dot}, "name_dot"),
    reduce_row(nt_param_list, {tok_lparen, nt_name, tok_ident}, "param_list", on_first_param),
    read_row({nt_name, tok_ident}, "ident"),
    read_row({nt_name, tok_dot}, "name_dot"),
    match_row({nt_class_head, tok_extends, nt_name, tok_comma}, "second_superclass"),
    reduce_keep_row(nt_type_clause, {nt_type_clause, tok_comma, nt_name, any_symbol},
                    "type_clause"),
    reduce_keep_row(nt_throws_list, {nt_throws_list, tok_comma, nt_name, any_symbol},
                    "throws_list", on_next_list_item),
    reduce_keep_row(nt_throws_list, {tok_throws, nt_name, any_symbol},
                    "throws_list", on_first_throws),
    reduce_keep_row(nt_type_clause, {tok_extends, nt_name, any_symbol}, "type_clause"),
    reduce_keep_row(nt_type_clause, {tok_implements, nt_name, any_symbol}, "type_clause"),
    error_row(),

    // After field names: ";" ends the field declaration, "," continues it.
    group("field_names"),
    reduce_row(nt_class_body, {nt_class_body_start, nt_field_names, tok_semicolon},
               "class_body", on_field_decl),
    reduce_row(nt_class_body, {nt_class_body, nt_field_names, tok_semicolon},
               "class_body", on_field_decl),
    reduce_row(nt_class_body, {nt_unit, nt_field_names, tok_semicolon}, "class_body",
               on_field_decl),
    reduce_row(nt_class_body, {nt_field_names, tok_semicolon}, "class_body",
               on_first_field_decl),
    read_row({nt_field_names, tok_comma}, "list_comma"),
    error_row(),

    // After the first field name: starts the list of names.
    group("field_name"),
    reduce_keep_row(nt_field_names, {nt_field_name, any_symbol},
                    "field_names", on_first_field_name),
    error_row(),

    // After parameters or components: ")" ends the head, "," continues.
    group("param_list"),
    reduce_row(nt_record_head, {nt_record_name, nt_param_list, tok_rparen}, "type_head",
               on_record_head),
    reduce_row(nt_method_head, {nt_name, tok_ident, nt_param_list, tok_rparen},
               "method_head", on_method_head),
    reduce_row(nt_ctor_head, {tok_ident, nt_param_list, tok_rparen}, "ctor_head", on_ctor_head),
    read_row({nt_param_list, tok_comma}, "name_start"),
    error_row(),

    // First member of a body. A member's type parameters are kept for the
    // method or constructor that they begin.
    group("class_body_start"),
    reduce_row(nt_class_body_start, {nt_class_body_start, tok_type_params}, "class_body_start",
               on_member_type_params),
    reduce_row(nt_class_body, {nt_class_body_start, tok_block}, "class_body", on_init_block),
    match_row({nt_class_body_start, tok_interface}, "type_keyword"),
    match_row({nt_class_body_start, tok_class}, "type_keyword"),
    match_row({nt_class_body_start, tok_enum}, "type_keyword"),
    match_row({nt_class_body_start, tok_record}, "type_keyword"),
    match_row({nt_class_body_start, tok_at_interface}, "type_keyword"),
    match_row({nt_class_body_start, tok_ident}, "class_member"),
    reduce_row(nt_class_decl, {nt_class_body_start, tok_rbrace}, "class_decl"),
    reduce_row(nt_class_body, {nt_class_body_start, tok_semicolon}, "class_body"),
    error_row(),

    // Further members of a body.
    group("class_body"),
    reduce_row(nt_class_body, {nt_class_body, tok_type_params}, "class_body",
               on_member_type_params),
    reduce_row(nt_class_body, {nt_class_body, tok_block}, "class_body", on_init_block),
    match_row({nt_class_body, tok_interface}, "type_keyword"),
    match_row({nt_class_body, tok_class}, "type_keyword"),
    match_row({nt_class_body, tok_enum}, "type_keyword"),
    match_row({nt_class_body, tok_record}, "type_keyword"),
    match_row({nt_class_body, tok_at_interface}, "type_keyword"),
    match_row({nt_class_body, tok_ident}, "class_member"),
    reduce_row(nt_class_decl, {nt_class_body, tok_rbrace}, "class_decl"),
    reduce_row(nt_class_body, {nt_class_body, tok_semicolon}, "class_body"),
    reduce_row(nt_unit, {nt_class_body, tok_eof}, "unit"),
    error_row(),

    // An identifier inside a body.
    group("class_member"),
    read_row({tok_ident}, "ident"),
    error_row(),

    // An enum's body: a constant, a "," (a trailing one too), ";" before the
    // other members, or the end.
    group("enum_body"),
    read_row({nt_enum_body_start, tok_ident}, "enum_constant"),
    reduce_row(nt_enum_body_start, {nt_enum_body_start, tok_comma}, "enum_body"),
    reduce_row(nt_class_body, {nt_enum_body_start, tok_semicolon}, "class_body"),
    reduce_row(nt_class_decl, {nt_enum_body_start, tok_rbrace}, "class_decl"),
    error_row(),

    // After a constant's name: its body, or the token after it.
    group("enum_constant"),
    reduce_row(nt_enum_constants, {nt_enum_body_start, tok_ident, tok_block}, "enum_constants",
               on_enum_constant),
    reduce_keep_row(nt_enum_constants, {nt_enum_body_start, tok_ident, any_symbol},
                    "enum_constants", on_enum_constant),
    error_row(),

    // After a constant: "," for the next, ";" before the members, or the end.
    group("enum_constants"),
    reduce_row(nt_enum_body_start, {nt_enum_constants, tok_comma}, "enum_body"),
    reduce_row(nt_class_body, {nt_enum_constants, tok_semicolon}, "class_body"),
    reduce_row(nt_class_decl, {nt_enum_constants, tok_rbrace}, "class_decl"),
    error_row(),

    // After a name and ".": "*" (import on demand) or the next identifier.
    group("name_dot"),
    read_row({tok_import, nt_name, tok_dot, tok_star}, "import_star"),
    reduce_row(nt_name, {nt_name, tok_dot, tok_ident}, "name", on_qualified_name),
    error_row(),

    // After field names and ",": the next name.
    group("list_comma"),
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

    // After a closed body: optional ";", then a type declaration.
    group("class_decl"),
    reduce_row(nt_type_decl, {nt_class_decl, tok_semicolon}, "type_decl", on_body_close),
    reduce_keep_row(nt_type_decl, {nt_class_decl, any_symbol}, "type_decl", on_body_close),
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

    // After a type declaration: join the enclosing body or the compilation
    // unit.
    group("type_decl"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_type_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_type_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_unit, {nt_unit, nt_type_decl, any_symbol}, "unit"),
    reduce_keep_row(nt_unit, {nt_type_decl, any_symbol}, "unit"),
    error_row(),

    // After a method without body: join the enclosing body.
    group("bodiless_method"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_bodiless_method, any_symbol},
                    "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_bodiless_method, any_symbol}, "class_body"),
    error_row(),

    // After a method with body: join the enclosing body.
    group("method_decl"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_method_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_method_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_unit, nt_method_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_method_decl, any_symbol}, "class_body"),
    error_row(),

    // After a constructor: join the enclosing body.
    group("ctor_decl"),
    reduce_keep_row(nt_class_body, {nt_class_body_start, nt_ctor_decl, any_symbol}, "class_body"),
    reduce_keep_row(nt_class_body, {nt_class_body, nt_ctor_decl, any_symbol}, "class_body"),
    error_row(),
};

}  // namespace

constexpr std::span<const grammar_line_t> modern_grammar_lines{declaration};

constexpr int32_t modern_row_count = rule_row_count(declaration);
constexpr int32_t modern_cell_count = rule_cell_count(declaration);

namespace {

constexpr auto table = build_rule_table<modern_row_count, modern_cell_count>(declaration);
constexpr auto candidates = build_row_candidates<modern_row_count, modern_symbol_count>(table.tops);

}  // namespace

constexpr const grammar_rule_t* modern_rules = table.rows;
constexpr const int32_t* modern_cells = table.cells;
constexpr const int32_t* modern_tops = table.tops;
constexpr const int16_t* modern_candidates = candidates.next;

// The checks of the declaration, as in grammar.cc: for each, the line of
// this file at fault, or -1.
constexpr rule_declaration_faults_t fault_line =
    rule_declaration_faults(declaration, modern_symbol_count);

static_assert(fault_line.outside_group < 0,
              "a row outside every group, or after its group's error row");
static_assert(fault_line.open_group < 0, "a group that does not end in an error row");
static_assert(fault_line.repeated_state < 0,
              "a group without a name, or with the name of an earlier group");
static_assert(fault_line.unknown_state < 0, "a row leads to a state that no group begins");
static_assert(fault_line.bad_pattern < 0, "a row with an empty, overlong or unknown pattern");
static_assert(rule_parser_t::patterns_within_cells(table.rows, modern_row_count, modern_cell_count),
              "a row's pattern outside the cells (the parser reads them unchecked)");
static_assert(fault_line.shadowed_row < 0,
              "a row that an earlier row of its group always pre-empts: put it above that row");
static_assert(rule_state_row(declaration, "unit_start") == 0, "the parse starts at row 0");

namespace {

// True when `word` has the code of the token named after it ("enum" and
// tok_enum) and some pattern expects that token.
constexpr bool is_grammar_keyword(const reserved_word_t& word) {
  if (word.code <= tok_ident || word.code >= modern_symbol_count)
    return false;
  const std::string_view name = modern_symbol_names[word.code];
  if (name.substr(0, 4) != "tok_" || name.substr(4) != word.text)
    return false;
  return rule_pattern_holds(declaration, word.code);
}

// The index in the modern words (the classic ones, then the extra ones)
// of the first that is neither a modifier, a contextual word nor a
// keyword of this grammar; -1 when there is none.
constexpr int32_t first_foreign_word() {
  int32_t index = 0;
  for (std::span<const reserved_word_t> words : {std::span<const reserved_word_t>(reserved_words),
                                                std::span<const reserved_word_t>(
                                                    modern_extra_words)}) {
    for (const reserved_word_t& word : words) {
      if (word.code != scan_skip_word && word.code != scan_contextual &&
          !is_grammar_keyword(word))
        return index;
      ++index;
    }
  }
  return -1;
}

}  // namespace

static_assert(first_foreign_word() < 0,
              "a modern reserved word (scan/reserved_words.h) that is no keyword of this grammar");
