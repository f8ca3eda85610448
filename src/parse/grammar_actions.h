#ifndef FERRULE_PARSE_GRAMMAR_ACTIONS_H_
#define FERRULE_PARSE_GRAMMAR_ACTIONS_H_

#include <cstdint>

class decl_t;
class rule_parser_t;

// The grammar actions, named by the rows of the grammar (parse/grammar.cc)
// and defined with the parser (parse/java_parser.cc), so that the grammar
// needs no more of the parser than these declarations. Each takes the
// parser, which is a java_parser_t, and the stack index of the first
// matched entry; item k below is values[base + k]. Each returns the value
// of the row's result entry. A name_t keeps the offset and line of its
// first identifier, and the checks report a declaration at its name's.

// nt_class_head -> tok_class tok_ident: the next "{" opens a body,
// "process class NAME...", the check of the class, then a fresh comment
// range and declaration start. Item 1.
decl_t* on_class_head(rule_parser_t* parser, uint32_t base);
// nt_interface_head -> tok_interface tok_ident: as on_class_head.
decl_t* on_interface_head(rule_parser_t* parser, uint32_t base);
// nt_name -> tok_ident. Item 0.
decl_t* on_simple_name(rule_parser_t* parser, uint32_t base);
// nt_name -> nt_name tok_dot tok_ident: extends item 0 in place, which
// keeps its position. Item 0.
decl_t* on_qualified_name(rule_parser_t* parser, uint32_t base);
// nt_field_name -> nt_name tok_ident [tok_initializer]: drops the type.
// Item 1.
decl_t* on_field_name(rule_parser_t* parser, uint32_t base);
// nt_field_names -> nt_field_name: a new name_list_t.
decl_t* on_first_field_name(rule_parser_t* parser, uint32_t base);
// nt_field_names -> nt_field_names tok_comma tok_ident [tok_initializer], and
// nt_throws_list -> nt_throws_list tok_comma nt_name: adds item 2 to the
// list item 0. Item 0.
decl_t* on_next_list_item(rule_parser_t* parser, uint32_t base);
// nt_class_body / nt_interface_body -> body nt_field_names tok_semicolon:
// the check of the field declaration. Null.
decl_t* on_field_decl(rule_parser_t* parser, uint32_t base);
// nt_param_list -> tok_lparen nt_name tok_ident: a new param_list_t.
decl_t* on_first_param(rule_parser_t* parser, uint32_t base);
// nt_param_list -> nt_param_list tok_comma nt_name tok_ident. Item 0.
decl_t* on_next_param(rule_parser_t* parser, uint32_t base);
// nt_method_head -> nt_name tok_ident nt_param_list tok_rparen.
decl_t* on_method_head(rule_parser_t* parser, uint32_t base);
// nt_method_head -> nt_name tok_ident tok_lparen tok_rparen.
decl_t* on_method_head_no_params(rule_parser_t* parser, uint32_t base);
// nt_ctor_head -> tok_ident nt_param_list tok_rparen.
decl_t* on_ctor_head(rule_parser_t* parser, uint32_t base);
// nt_ctor_head -> tok_ident tok_lparen tok_rparen.
decl_t* on_ctor_head_no_params(rule_parser_t* parser, uint32_t base);
// nt_throws_list -> tok_throws nt_name: a new name_list_t.
decl_t* on_first_throws(rule_parser_t* parser, uint32_t base);
// nt_method_decl / nt_bodiless_method -> nt_method_head (tok_block |
// tok_semicolon): the check of the method. Item 0.
decl_t* on_method_decl(rule_parser_t* parser, uint32_t base);
// As on_method_decl, with the throws list item 1 set on the method first.
decl_t* on_method_throws_decl(rule_parser_t* parser, uint32_t base);
// nt_ctor_decl -> nt_ctor_head tok_block: the check of the constructor.
decl_t* on_ctor_decl(rule_parser_t* parser, uint32_t base);
// nt_ctor_decl -> nt_ctor_head nt_throws_list tok_block.
decl_t* on_ctor_throws_decl(rule_parser_t* parser, uint32_t base);
// A class or interface body "{": one level deeper, and a fresh
// declaration start. Null.
decl_t* on_body_open(rule_parser_t* parser, uint32_t base);
// A closed class or interface body has been reduced: one level up. Null.
decl_t* on_body_close(rule_parser_t* parser, uint32_t base);
// nt_class_body -> body tok_block: an initializer block documents nothing;
// its comment stays in the file as written, and the next member is checked
// on its own. Null.
decl_t* on_init_block(rule_parser_t* parser, uint32_t base);
// A package or import declaration: its comment serves nothing, and the
// declaration start is reset. Null.
decl_t* on_package_or_import(rule_parser_t* parser, uint32_t base);


// The actions of the modern grammar only (parse/modern_grammar.cc). There a
// type head is reduced with the token after its name in view (item 2),
// which holds its type parameters when it is a tok_type_params; the
// scanner has announced the body itself.

// nt_class_head -> tok_class tok_ident [tok_type_params]: "process class
// NAME...", the check of the class with its type parameters, then a fresh
// comment range and declaration start. Item 1.
decl_t* on_generic_class_head(rule_parser_t* parser, uint32_t base);
// nt_interface_head -> tok_interface tok_ident [tok_type_params]: likewise.
decl_t* on_generic_interface_head(rule_parser_t* parser, uint32_t base);
// nt_enum_head -> tok_enum tok_ident: "process enum NAME...", likewise.
decl_t* on_enum_head(rule_parser_t* parser, uint32_t base);
// nt_annotation_head -> tok_at_interface tok_ident: "process annotation
// NAME...", likewise.
decl_t* on_annotation_head(rule_parser_t* parser, uint32_t base);
// nt_record_name -> tok_record tok_ident [tok_type_params]: keeps the type
// parameters for the record's check. Item 1.
decl_t* on_record_name(rule_parser_t* parser, uint32_t base);
// nt_record_head -> nt_record_name (nt_param_list | tok_lparen) tok_rparen:
// "process record NAME...", the check of the record with its type
// parameters and components, then a fresh comment range and declaration
// start. Item 0.
decl_t* on_record_head(rule_parser_t* parser, uint32_t base);
// body -> body tok_type_params: keeps the type parameters (item 1) for the
// method or constructor that follows. Null.
decl_t* on_member_type_params(rule_parser_t* parser, uint32_t base);
// nt_enum_constants -> nt_enum_body_start tok_ident [tok_block]: the check
// of the constant (item 1), like a field's. Null.
decl_t* on_enum_constant(rule_parser_t* parser, uint32_t base);
// nt_class_body -> nt_field_names tok_semicolon, a compact source file's
// first member: the check of the field declaration (item 0). Null.
decl_t* on_first_field_decl(rule_parser_t* parser, uint32_t base);
// body -> body tok_ident, keep tok_block: the check of a compact canonical
// constructor (item 1), without parameters. Null.
decl_t* on_compact_ctor(rule_parser_t* parser, uint32_t base);

#endif  // FERRULE_PARSE_GRAMMAR_ACTIONS_H_
