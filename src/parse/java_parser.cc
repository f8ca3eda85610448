// The Java declaration parser: the engine of rule_parser.cc run over the
// table of grammar.cc, with the scanner as its token source. Every
// identifier token becomes a name_t; the actions below build the
// declaration records from the stack entries they are given, announce
// classes and interfaces, and hand each completed declaration to its check
// (check/declaration_checks.cc). After a declaration's check the captured
// javadoc comment and the declaration start are reset, so each comment
// serves one declaration; nesting_depth follows the class and interface
// bodies. Tested by parse/java_parser_test.cc and parse/grammar_test.cc.

#include "parse/java_parser.h"

#include <iostream>

#include "parse/grammar.h"

java_parser_t::java_parser_t(lex_t* reader, edit_queue_t* edits,
                             const std::string* missing_javadoc_text,
                             const std::string* missing_param_text,
                             const std::string* missing_return_text,
                             const std::string* missing_throws_text,
                             const std::string* fixme_text, bool check_fixme)
    : scanner(reader), edits(edits), missing_javadoc_text(missing_javadoc_text),
      missing_param_text(missing_param_text),
      missing_return_text(missing_return_text),
      missing_throws_text(missing_throws_text), fixme_text(fixme_text),
      check_fixme(check_fixme) {
  // The rows and cells that rule and pattern serve, read directly.
  use_table(grammar_rules, grammar_row_count, grammar_cells, grammar_cell_count);
}

java_parser_t::~java_parser_t() = default;

int java_parser_t::next_token(decl_t** value) {
  int code = scanner.next_token();
  if (code == scan_end)
    return tok_eof;
  if (code < 0)
    return -2;  // the scanner has written its message
  set_position(scanner.file_name().c_str(), scanner.line());
  if (code == tok_ident)
    *value = new name_t(scanner.word());
  return code;
}

void java_parser_t::report_error() {
  // The reader counts lines unsigned; printed so, a file of more than 2^31
  // lines still shows its true line number.
  std::cerr << scanner.file_name() << ":"
            << static_cast<uint32_t>(scanner.line()) << ": " << std::flush;
  if (stack_size != 0)
    std::cerr << "Parse error before " << symbols[stack_size - 1];
  else
    std::cerr << "Parse error";
  std::cerr << "\n" << std::flush;
}

const grammar_rule_t* java_parser_t::rule(int32_t index) const {
  if (index < 0 || index >= grammar_row_count)
    return nullptr;
  return &grammar_rules[index];
}

const int32_t* java_parser_t::pattern(int32_t index) const {
  if (index < 0 || index >= grammar_cell_count)
    return nullptr;
  return &grammar_cells[index];
}

int32_t java_parser_t::end_symbol() const { return nt_unit; }

int java_parser_t::parse_file(const std::string& name) {
  int r = scanner.open(name);
  if (r != 0)
    return -2;
  return parse();
}

namespace {

java_parser_t* java(rule_parser_t* parser) {
  return static_cast<java_parser_t*>(parser);
}

// The record of matched entry k. The grammar guarantees its kind: every
// entry of the symbols an action reads holds the record that its Value
// column names.
template <typename T>
T* item(rule_parser_t* parser, uint32_t base, uint32_t k) {
  return static_cast<T*>(parser->values[base + k]);
}

// The steps shared by the class and interface heads.
decl_t* type_head(rule_parser_t* parser, uint32_t base, const char* kind) {
  java_parser_t* p = java(parser);
  name_t* name = item<name_t>(parser, base, 1);
  p->scanner.expect_body();
  std::cout << kind << name->text() << "...\n" << std::flush;
  if (p->check_hook != nullptr)
    p->check_hook->on_check_type(*p, name);
  p->check_type(name);
  p->scanner.reset_decl_start();
  p->clear_comment();
  return name;
}

// Forgets the comment and the start of a declaration whose check has run.
void end_declaration(java_parser_t* p) {
  p->clear_comment();
  p->scanner.reset_decl_start();
}

decl_t* method_decl(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  method_t* method = item<method_t>(parser, base, 0);
  if (p->check_hook != nullptr)
    p->check_hook->on_check_method(*p, method);
  p->check_method(method);
  end_declaration(p);
  return method;
}

decl_t* ctor_decl(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  constructor_t* ctor = item<constructor_t>(parser, base, 0);
  if (p->check_hook != nullptr)
    p->check_hook->on_check_constructor(*p, ctor);
  p->check_constructor(ctor);
  end_declaration(p);
  return ctor;
}

}  // namespace

// nt_class_head -> tok_class tok_ident
decl_t* on_class_head(rule_parser_t* parser, uint32_t base) {
  return type_head(parser, base, "process class ");
}

// nt_interface_head -> tok_interface tok_ident
decl_t* on_interface_head(rule_parser_t* parser, uint32_t base) {
  return type_head(parser, base, "process interface ");
}

// nt_name -> tok_ident
decl_t* on_simple_name(rule_parser_t* parser, uint32_t base) {
  return item<name_t>(parser, base, 0);
}

// nt_name -> nt_name tok_dot tok_ident
decl_t* on_qualified_name(rule_parser_t* parser, uint32_t base) {
  name_t* name = item<name_t>(parser, base, 0);
  name->append(".");
  name->append(*item<name_t>(parser, base, 2));
  return name;
}

// nt_field_name -> nt_name tok_ident [tok_initializer]
decl_t* on_field_name(rule_parser_t* parser, uint32_t base) {
  return item<name_t>(parser, base, 1);
}

// nt_field_names -> nt_field_name
decl_t* on_first_field_name(rule_parser_t* parser, uint32_t base) {
  auto* names = new name_list_t;
  names->add(item<name_t>(parser, base, 0));
  return names;
}

// nt_field_names -> nt_field_names tok_comma tok_ident [tok_initializer]
// nt_throws_list -> nt_throws_list tok_comma nt_name
decl_t* on_next_list_item(rule_parser_t* parser, uint32_t base) {
  name_list_t* list = item<name_list_t>(parser, base, 0);
  list->add(item<name_t>(parser, base, 2));
  return list;
}

// body -> body nt_field_names tok_semicolon
decl_t* on_field_decl(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  name_list_t* names = item<name_list_t>(parser, base, 1);
  if (p->check_hook != nullptr)
    p->check_hook->on_check_field(*p, names);
  p->check_field(names);
  end_declaration(p);
  return nullptr;
}

// nt_param_list -> tok_lparen nt_name tok_ident
decl_t* on_first_param(rule_parser_t* parser, uint32_t base) {
  auto* params = new param_list_t;
  params->add(new param_t(item<name_t>(parser, base, 1),
                          item<name_t>(parser, base, 2)));
  return params;
}

// nt_param_list -> nt_param_list tok_comma nt_name tok_ident
decl_t* on_next_param(rule_parser_t* parser, uint32_t base) {
  param_list_t* params = item<param_list_t>(parser, base, 0);
  params->add(new param_t(item<name_t>(parser, base, 2),
                          item<name_t>(parser, base, 3)));
  return params;
}

// nt_method_head -> nt_name tok_ident nt_param_list tok_rparen
decl_t* on_method_head(rule_parser_t* parser, uint32_t base) {
  return new method_t(item<name_t>(parser, base, 0),
                      item<name_t>(parser, base, 1),
                      item<param_list_t>(parser, base, 2));
}

// nt_method_head -> nt_name tok_ident tok_lparen tok_rparen
decl_t* on_method_head_no_params(rule_parser_t* parser, uint32_t base) {
  return new method_t(item<name_t>(parser, base, 0),
                      item<name_t>(parser, base, 1), new param_list_t);
}

// nt_ctor_head -> tok_ident nt_param_list tok_rparen
decl_t* on_ctor_head(rule_parser_t* parser, uint32_t base) {
  return new constructor_t(item<name_t>(parser, base, 0),
                           item<param_list_t>(parser, base, 1));
}

// nt_ctor_head -> tok_ident tok_lparen tok_rparen
decl_t* on_ctor_head_no_params(rule_parser_t* parser, uint32_t base) {
  return new constructor_t(item<name_t>(parser, base, 0), new param_list_t);
}

// nt_throws_list -> tok_throws nt_name
decl_t* on_first_throws(rule_parser_t* parser, uint32_t base) {
  auto* list = new name_list_t;
  list->add(item<name_t>(parser, base, 1));
  return list;
}

// nt_method_decl -> nt_method_head tok_block
// nt_bodiless_method -> nt_method_head tok_semicolon
decl_t* on_method_decl(rule_parser_t* parser, uint32_t base) {
  return method_decl(parser, base);
}

// nt_method_decl -> nt_method_head nt_throws_list tok_block
// nt_bodiless_method -> nt_method_head nt_throws_list tok_semicolon
decl_t* on_method_throws_decl(rule_parser_t* parser, uint32_t base) {
  item<method_t>(parser, base, 0)->set_throws(item<name_list_t>(parser, base, 1));
  return method_decl(parser, base);
}

// nt_ctor_decl -> nt_ctor_head tok_block
decl_t* on_ctor_decl(rule_parser_t* parser, uint32_t base) {
  return ctor_decl(parser, base);
}

// nt_ctor_decl -> nt_ctor_head nt_throws_list tok_block
decl_t* on_ctor_throws_decl(rule_parser_t* parser, uint32_t base) {
  item<constructor_t>(parser, base, 0)->set_throws(item<name_list_t>(parser, base, 1));
  return ctor_decl(parser, base);
}

// body_start -> head ... tok_body_open
decl_t* on_body_open(rule_parser_t* parser, uint32_t) {
  java_parser_t* p = java(parser);
  p->enter_body();
  p->scanner.reset_decl_start();
  return nullptr;
}

// After nt_interface_decl or nt_class_decl: the body it closed is reduced.
decl_t* on_body_close(rule_parser_t* parser, uint32_t) {
  java(parser)->leave_body();
  return nullptr;
}

// nt_class_body -> body tok_block
decl_t* on_init_block(rule_parser_t* parser, uint32_t) {
  java_parser_t* p = java(parser);
  p->clear_comment();
  p->scanner.reset_decl_start();
  return nullptr;
}

// nt_package_decl -> tok_package nt_name tok_semicolon
// nt_import_decl -> tok_import nt_name [tok_dot tok_star] tok_semicolon
decl_t* on_package_or_import(rule_parser_t* parser, uint32_t) {
  java_parser_t* p = java(parser);
  p->clear_comment();
  p->scanner.reset_decl_start();
  return nullptr;
}
