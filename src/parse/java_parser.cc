// The Java declaration parser: the engine of rule_parser.cc run over the
// table of grammar.cc, with the scanner as its token source. Every
// identifier token becomes a name_t; the actions below build the
// declaration records from the stack entries they are given, announce
// classes and interfaces, and hand each completed declaration to its check
// (check/declaration_check.h). After a declaration's check the captured
// javadoc comment and the declaration start are reset, so each comment
// serves one declaration; nesting_depth follows the class and interface
// bodies. Tested by parse/java_parser_test.cc and parse/grammar_test.cc.

#include "parse/java_parser.h"

#include <ostream>

#include "parse/grammar.h"
#include "parse/grammar_actions.h"
#include "scan/lex.h"

java_parser_t::java_parser_t(lex_t* reader, const check_settings_t& settings,
                             const parser_outputs_t& outputs)
    : scanner(reader, outputs.err), settings(settings), outputs(outputs) {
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
    *value = decls.make<name_t>(scanner.word(), scanner.word_offset(), scanner.word_line());
  return code;
}

void java_parser_t::report_error() {
  // The reader counts lines unsigned; printed so, a file of more than 2^31
  // lines still shows its true line number.
  std::ostream& err = *outputs.err;
  err << scanner.file_name() << ":" << static_cast<uint32_t>(scanner.line()) << ": "
      << std::flush;
  if (stack_size != 0)
    err << "Parse error before " << symbols[stack_size - 1];
  else
    err << "Parse error";
  err << "\n" << std::flush;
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

source_position_t java_parser_t::position_of(uint32_t offset, uint32_t line) {
  return {line, columns_.column_of(scanner.text(), offset, line)};
}

declaration_t java_parser_t::type_decl(const name_t* name, declaration_kind_t kind) {
  declaration_t d;
  d.kind = kind;
  d.name = name->text();
  d.name_position = position_of(name->offset(), name->line());
  return d;
}

declaration_t java_parser_t::field_decl(const name_list_t* names) {
  field_names_.clear();
  for (size_t i = 0; i < names->size(); ++i) {
    if (i != 0)
      field_names_ += ", ";
    field_names_ += names->at(i)->text();
  }
  declaration_t d;
  d.kind = declaration_kind_t::field;
  d.name = field_names_;
  if (names->size() != 0)
    d.name_position = position_of(names->at(0)->offset(), names->at(0)->line());
  return d;
}

void java_parser_t::describe_routine(const param_list_t* params, const name_list_t* throws_list,
                                     declaration_t* d) {
  check_params_.clear();
  for (const param_t* p : params->items())
    check_params_.push_back({p->type()->text(), p->name()->text()});
  check_throws_.clear();
  if (throws_list != nullptr) {
    for (const name_t* n : throws_list->items())
      check_throws_.push_back(n->text());
  }
  d->params = check_params_;
  d->has_throws = throws_list != nullptr;
  d->throws = check_throws_;
}

declaration_t java_parser_t::method_decl(const method_t* method) {
  declaration_t d;
  d.kind = declaration_kind_t::method;
  d.name = method->name()->text();
  d.name_position = position_of(method->name()->offset(), method->name()->line());
  d.return_type = method->return_type()->text();
  describe_routine(method->params(), method->throws_list(), &d);
  return d;
}

declaration_t java_parser_t::ctor_decl(const constructor_t* ctor) {
  declaration_t d;
  d.kind = declaration_kind_t::constructor;
  d.name = ctor->name()->text();
  d.name_position = position_of(ctor->name()->offset(), ctor->name()->line());
  describe_routine(ctor->params(), ctor->throws_list(), &d);
  return d;
}

void java_parser_t::run_check(const declaration_t& declaration) {
  check_context_t context;
  context.settings = &settings;
  const comment_range_t& range = scanner.comment_range();
  check_comment_.clear();
  if (range.has_comment()) {
    // From "/**" through "*/", carriage returns left out.
    scanner.copy_range(range.begin, range.end, &check_comment_);
    context.comment = check_comment_;
    context.comment_begin = range.begin;
    context.comment_end = range.end;
    context.comment_position = position_of(range.begin, range.begin_line);
  }
  context.has_decl_start = scanner.has_decl_start();
  context.decl_start = scanner.decl_start();
  context.nesting_depth = nesting_depth;
  context.edits = outputs.edits;
  context.findings = outputs.findings;
  context.scratch_findings = &check_findings_;
  if (check_hook != nullptr)
    check_hook->on_check(context, declaration);
  check_declaration(context, declaration);
  // What the stack no longer reaches belongs to declarations already
  // checked.
  decls.keep_reachable({values, stack_size});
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
decl_t* type_head(rule_parser_t* parser, uint32_t base, const char* announce,
                  declaration_kind_t kind) {
  java_parser_t* p = java(parser);
  name_t* name = item<name_t>(parser, base, 1);
  p->scanner.expect_body();
  *p->outputs.out << announce << name->text() << "...\n" << std::flush;
  p->check_type(name, kind);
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
  p->check_method(method);
  end_declaration(p);
  return method;
}

decl_t* ctor_decl(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  constructor_t* ctor = item<constructor_t>(parser, base, 0);
  p->check_constructor(ctor);
  end_declaration(p);
  return ctor;
}

}  // namespace

// nt_class_head -> tok_class tok_ident
decl_t* on_class_head(rule_parser_t* parser, uint32_t base) {
  return type_head(parser, base, "process class ", declaration_kind_t::class_type);
}

// nt_interface_head -> tok_interface tok_ident
decl_t* on_interface_head(rule_parser_t* parser, uint32_t base) {
  return type_head(parser, base, "process interface ", declaration_kind_t::interface_type);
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
  auto* names = java(parser)->decls.make<name_list_t>();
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
  p->check_field(names);
  end_declaration(p);
  return nullptr;
}

// nt_param_list -> tok_lparen nt_name tok_ident
decl_t* on_first_param(rule_parser_t* parser, uint32_t base) {
  decl_arena_t& decls = java(parser)->decls;
  auto* params = decls.make<param_list_t>();
  params->add(decls.make<param_t>(item<name_t>(parser, base, 1), item<name_t>(parser, base, 2)));
  return params;
}

// nt_param_list -> nt_param_list tok_comma nt_name tok_ident
decl_t* on_next_param(rule_parser_t* parser, uint32_t base) {
  param_list_t* params = item<param_list_t>(parser, base, 0);
  params->add(java(parser)->decls.make<param_t>(item<name_t>(parser, base, 2),
                                                item<name_t>(parser, base, 3)));
  return params;
}

// nt_method_head -> nt_name tok_ident nt_param_list tok_rparen
decl_t* on_method_head(rule_parser_t* parser, uint32_t base) {
  return java(parser)->decls.make<method_t>(item<name_t>(parser, base, 0),
                                            item<name_t>(parser, base, 1),
                                            item<param_list_t>(parser, base, 2));
}

// nt_method_head -> nt_name tok_ident tok_lparen tok_rparen
decl_t* on_method_head_no_params(rule_parser_t* parser, uint32_t base) {
  decl_arena_t& decls = java(parser)->decls;
  return decls.make<method_t>(item<name_t>(parser, base, 0), item<name_t>(parser, base, 1),
                              decls.make<param_list_t>());
}

// nt_ctor_head -> tok_ident nt_param_list tok_rparen
decl_t* on_ctor_head(rule_parser_t* parser, uint32_t base) {
  return java(parser)->decls.make<constructor_t>(item<name_t>(parser, base, 0),
                                                 item<param_list_t>(parser, base, 1));
}

// nt_ctor_head -> tok_ident tok_lparen tok_rparen
decl_t* on_ctor_head_no_params(rule_parser_t* parser, uint32_t base) {
  decl_arena_t& decls = java(parser)->decls;
  return decls.make<constructor_t>(item<name_t>(parser, base, 0), decls.make<param_list_t>());
}

// nt_throws_list -> tok_throws nt_name
decl_t* on_first_throws(rule_parser_t* parser, uint32_t base) {
  auto* list = java(parser)->decls.make<name_list_t>();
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
