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
#include <string>
#include <string_view>
#include <utility>

#include "check/check_scope.h"
#include "parse/grammar.h"
#include "parse/grammar_actions.h"
#include "parse/modern_grammar.h"
#include "scan/lex.h"

java_parser_t::java_parser_t(lex_t* reader, const check_settings_t& settings,
                             const parser_outputs_t& outputs)
    : scanner(reader, outputs.err, settings.modern_java), settings(settings), outputs(outputs) {
  rows_ = settings.modern_java ? modern_rules : grammar_rules;
  row_count_ = settings.modern_java ? modern_row_count : grammar_row_count;
  cells_ = settings.modern_java ? modern_cells : grammar_cells;
  cell_count_ = settings.modern_java ? modern_cell_count : grammar_cell_count;
  // The rows and cells that rule and pattern serve, read directly.
  use_table(rows_, row_count_, cells_, cell_count_,
            settings.modern_java ? modern_tops : grammar_tops,
            settings.modern_java ? modern_candidates : grammar_candidates,
            settings.modern_java ? modern_symbol_count : grammar_symbol_count,
            /*within_cells=*/true);
  scanner.read_markdown_comments(settings.markdown_comments);
}

java_parser_t::~java_parser_t() = default;

int java_parser_t::next_token(decl_t** value) {
  // A token without a record of its own holds none, so that no stack entry
  // names a record an action took apart.
  *value = nullptr;
  int code = scanner.next_token();
  if (code == scan_end)
    return tok_eof;
  if (code < 0)
    return -2;  // the scanner has written its message
  set_position(scanner.file_name().c_str(), scanner.line());
  if (code == tok_ident) {
    // A view of the loaded text where it spells the word as it is.
    const std::string_view text = scanner.text();
    const std::string_view word = scanner.word();
    const uint32_t offset = scanner.word_offset();
    const bool in_text = offset <= text.size() && text.size() - offset >= word.size();
    const std::string_view name =
        in_text && (word.data() == text.data() + offset ||
                    text.compare(offset, word.size(), word) == 0)
            ? text.substr(offset, word.size())
            : decls.keep(word);
    *value = decls.make<name_t>(name, offset, scanner.word_line());
  }
  if (code == tok_type_params) {
    // The names, each followed by a blank, become "<T>" names.
    auto* names = decls.make<name_list_t>();
    const std::string_view text = scanner.type_params();
    for (size_t from = 0; from < text.size();) {
      const size_t end = text.find(' ', from);
      names->add(decls.make<name_t>(decls.keep("<", text.substr(from, end - from), ">")));
      from = end + 1;
    }
    *value = names;
  }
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
  if (index < 0 || index >= row_count_)
    return nullptr;
  return &rows_[index];
}

const int32_t* java_parser_t::pattern(int32_t index) const {
  if (index < 0 || index >= cell_count_)
    return nullptr;
  return &cells_[index];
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

std::string_view java_parser_t::written_type(const name_t* type, const name_t* name) const {
  // From the type's first word to the parameter's name, as the text has
  // it: array brackets, "..." and type arguments included.
  const uint32_t from = type->offset();
  const uint32_t to = name->offset();
  if (to <= from || to > scanner.text().size())
    return type->text();
  std::string_view text = scanner.text().substr(from, to - from);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\f'))
    text.remove_suffix(1);
  return text;
}

void java_parser_t::add_type_params(const name_list_t* type_params) {
  if (type_params == nullptr)
    return;
  for (const name_t* n : type_params->items())
    check_params_.push_back({std::string_view(), n->text()});
}

declaration_t java_parser_t::type_decl(const name_t* name, declaration_kind_t kind,
                                       const name_list_t* type_params,
                                       const param_list_t* components) {
  declaration_t d;
  d.kind = kind;
  // The identifier as it stands in the text, which outlives the records:
  // the type keeps it while its body is open.
  d.name = scanner.text().substr(name->offset(), name->text().size());
  d.name_position = position_of(name->offset(), name->line());
  check_params_.clear();
  add_type_params(type_params);
  pending_components_.clear();
  if (components != nullptr) {
    for (const parameter_t& p : components->items()) {
      // Its type as written, also for a compact constructor's key.
      check_params_.push_back(p);
      pending_components_.emplace_back(p.type);
      pending_components_.emplace_back(p.name);
    }
  }
  d.params = check_params_;
  return d;
}

declaration_t java_parser_t::enum_constant_decl(const name_t* name) {
  declaration_t d;
  d.kind = declaration_kind_t::enum_constant;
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
  if (pending_type_params == nullptr) {
    d->params = params->items();  // the list outlives the check
  } else {
    check_params_.clear();
    add_type_params(pending_type_params);
    check_params_.insert(check_params_.end(), params->items().begin(), params->items().end());
    d->params = check_params_;
  }
  check_throws_.clear();
  if (throws_list != nullptr) {
    for (const name_t* n : throws_list->items())
      check_throws_.push_back(n->text());
  }
  d->has_throws = throws_list != nullptr;
  d->throws = check_throws_;
}

declaration_t java_parser_t::method_decl(const method_t* method) {
  declaration_t d;
  d.kind = declaration_kind_t::method;
  d.name = method->name()->text();
  d.name_position = position_of(method->name()->offset(), method->name()->line());
  d.return_type = method->return_type()->text();
  d.inherits_doc = scanner.override_seen();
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

declaration_t java_parser_t::compact_ctor_decl(const name_t* name) {
  declaration_t d;
  d.kind = declaration_kind_t::constructor;
  d.name = name->text();
  d.name_position = position_of(name->offset(), name->line());
  check_params_.clear();
  if (!open_component_counts_.empty()) {
    const size_t count = open_component_counts_.back();
    for (size_t i = open_components_.size() - count; i < open_components_.size(); i += 2)
      check_params_.push_back({open_components_[i], open_components_[i + 1]});
  }
  check_throws_.clear();
  d.params = check_params_;
  d.throws = check_throws_;
  return d;
}

void java_parser_t::enter_body() {
  ++nesting_depth;
  open_components_.insert(open_components_.end(), pending_components_.begin(),
                          pending_components_.end());
  open_component_counts_.push_back(pending_components_.size());
  pending_components_.clear();
  // The annotations move when the insertion outgrows the capacity: every
  // open type then views them anew.
  const bool moves =
      open_annotations_.size() + pending_annotations_.size() > open_annotations_.capacity();
  open_annotations_.insert(open_annotations_.end(), pending_annotations_.begin(),
                           pending_annotations_.end());
  enclosing_type_t type = pending_type_;
  type.annotations = {open_annotations_.data() + open_annotations_.size() -
                          pending_annotations_.size(),
                      pending_annotations_.size()};
  if (moves) {
    size_t from = 0;
    for (enclosing_type_t& open : open_types_) {
      open.annotations = {open_annotations_.data() + from, open.annotations.size()};
      from += open.annotations.size();
    }
  }
  open_types_.push_back(type);
}

void java_parser_t::leave_body() {
  if (nesting_depth > 0)
    --nesting_depth;
  if (!open_component_counts_.empty()) {
    open_components_.resize(open_components_.size() - open_component_counts_.back());
    open_component_counts_.pop_back();
  }
  if (open_types_.empty())
    return;
  open_annotations_.resize(open_annotations_.size() - open_types_.back().annotations.size());
  open_types_.pop_back();
}

void java_parser_t::run_check(declaration_t declaration) {
  declaration.modifiers = scanner.modifiers();
  declaration.annotations = scanner.annotations();
  declaration.enclosing_types = open_types_;
  switch (declaration.kind) {
    case declaration_kind_t::class_type:
    case declaration_kind_t::interface_type:
    case declaration_kind_t::enum_type:
    case declaration_kind_t::record_type:
    case declaration_kind_t::annotation_type:
      pending_type_.kind = declaration.kind;
      pending_type_.name = declaration.name;
      pending_type_.modifiers = declaration.modifiers;
      pending_annotations_.assign(declaration.annotations.begin(), declaration.annotations.end());
      break;
    default:
      break;
  }
  check_context_t context;
  context.settings = &settings;
  const comment_range_t& range = scanner.comment_range();
  check_comment_.clear();
  if (range.has_comment()) {
    // From "/**" through "*/", carriage returns left out: the loaded text
    // itself where it holds none, so that a long comment is not held twice.
    const std::string_view text = scanner.text();
    const std::string_view whole =
        range.begin <= range.end && range.end < text.size()
            ? text.substr(range.begin, range.end + 1 - range.begin)
            : std::string_view();
    if (!whole.empty() && whole.find('\r') == std::string_view::npos) {
      context.comment = whole;
    } else {
      check_comment_.reserve(whole.size());
      scanner.copy_range(range.begin, range.end, &check_comment_);
      context.comment = check_comment_;
      if (!whole.empty())
        context.comment_copy = &check_comment_;  // of whole, its carriage returns left out
    }
    context.comment_begin = range.begin;
    context.comment_end = range.end;
    context.comment_position = position_of(range.begin, range.begin_line);
    context.comment_markdown = range.markdown;
    context.comment_after_start = range.after_start && scanner.has_decl_start() &&
                                  scanner.decl_start() < range.begin;
  }
  context.has_decl_start = scanner.has_decl_start();
  context.decl_start = scanner.decl_start();
  context.nesting_depth = nesting_depth;
  context.file_text = scanner.text();
  context.edits_read = edits_read;
  context.file_style = &file_style_;
  context.edits = outputs.edits;
  context.findings = outputs.findings;
  context.scratch_findings = &check_findings_;
  context.scratch_path = &check_path_;
  context.filter = filter;
  if (check_hook != nullptr)
    check_hook->on_check(context, declaration);
  switch (check_scope_of(declaration, settings)) {
    case check_scope_t::checked:
      check_declaration(context, declaration);
      break;
    case check_scope_t::without_missing:
      // Checked as a declaration that inherits its documentation is.
      declaration.inherits_doc = true;
      check_declaration(context, declaration);
      break;
    case check_scope_t::not_checked:
      break;
  }
  // What the stack no longer reaches belongs to declarations already
  // checked.
  decls.keep_reachable({values, stack_size});
  // The room of a declaration's many findings is not kept for the rest of
  // the file (the rewrite or the diff after it needs the memory more).
  constexpr size_t kept_findings = 1024;
  if (check_findings_.capacity() > kept_findings)
    finding_list_t().swap(check_findings_);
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

// The modern grammar: a parameter named "this" (the scanner hands on
// "Outer.this" so) is the receiver, which is no parameter.
bool is_receiver(rule_parser_t* parser, const name_t* name) {
  return java(parser)->settings.modern_java && name->text() == "this";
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

// Forgets the comment, the start and the type parameters of a declaration
// whose check has run.
void end_declaration(java_parser_t* p) {
  p->clear_comment();
  p->scanner.reset_decl_start();
  p->pending_type_params = nullptr;
}

// The type head of the modern grammar: announced and checked with its type
// parameters (may be null) and components (may be null).
decl_t* modern_type_head(java_parser_t* p, name_t* name, const char* announce,
                         declaration_kind_t kind, const name_list_t* type_params,
                         const param_list_t* components) {
  *p->outputs.out << announce << name->text() << "...\n" << std::flush;
  p->check_type(name, kind, type_params, components);
  end_declaration(p);
  return name;
}

// Item k when it is a tok_type_params, else null.
const name_list_t* type_params_at(rule_parser_t* parser, uint32_t base, uint32_t k) {
  if (parser->symbols[base + k] != tok_type_params)
    return nullptr;
  return item<name_list_t>(parser, base, k);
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
  java_parser_t* p = java(parser);
  name_t* name = item<name_t>(parser, base, 0);
  name_t* last = item<name_t>(parser, base, 2);
  const std::string_view text = p->scanner.text();
  const std::string_view a = name->text();
  const std::string_view b = last->text();
  const auto in_text = [&](std::string_view part) {
    return part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size();
  };
  // Written without a blank or comment around the dot, the dotted name is
  // a view of the text too.
  if (in_text(a) && in_text(b) && a.data() + a.size() + 1 == b.data() && a.data()[a.size()] == '.')
    name->set_text({a.data(), a.size() + 1 + b.size()});
  else
    name->set_text(p->decls.keep(a, ".", b));
  p->decls.release(last);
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
  name_t* type = item<name_t>(parser, base, 1);
  name_t* name = item<name_t>(parser, base, 2);
  auto* params = decls.make<param_list_t>();
  if (!is_receiver(parser, name))
    params->add({java(parser)->written_type(type, name), name->text()});
  return params;
}

// nt_param_list -> nt_param_list tok_comma nt_name tok_ident
decl_t* on_next_param(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  param_list_t* params = item<param_list_t>(parser, base, 0);
  name_t* type = item<name_t>(parser, base, 2);
  name_t* name = item<name_t>(parser, base, 3);
  if (!is_receiver(parser, name))
    params->add({p->written_type(type, name), name->text()});
  // Taken apart: their texts live on in the list.
  p->decls.release(name);
  p->decls.release(type);
  return params;
}

// nt_method_head -> nt_name tok_ident nt_param_list tok_rparen
decl_t* on_method_head(rule_parser_t* parser, uint32_t base) {
  item<param_list_t>(parser, base, 2)->end_list();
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
  item<param_list_t>(parser, base, 1)->end_list();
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

// nt_class_head -> tok_class tok_ident [tok_type_params]
decl_t* on_generic_class_head(rule_parser_t* parser, uint32_t base) {
  return modern_type_head(java(parser), item<name_t>(parser, base, 1), "process class ",
                          declaration_kind_t::class_type, type_params_at(parser, base, 2),
                          nullptr);
}

// nt_interface_head -> tok_interface tok_ident [tok_type_params]
decl_t* on_generic_interface_head(rule_parser_t* parser, uint32_t base) {
  return modern_type_head(java(parser), item<name_t>(parser, base, 1), "process interface ",
                          declaration_kind_t::interface_type, type_params_at(parser, base, 2),
                          nullptr);
}

// nt_enum_head -> tok_enum tok_ident
decl_t* on_enum_head(rule_parser_t* parser, uint32_t base) {
  return modern_type_head(java(parser), item<name_t>(parser, base, 1), "process enum ",
                          declaration_kind_t::enum_type, nullptr, nullptr);
}

// nt_annotation_head -> tok_at_interface tok_ident
decl_t* on_annotation_head(rule_parser_t* parser, uint32_t base) {
  return modern_type_head(java(parser), item<name_t>(parser, base, 1), "process annotation ",
                          declaration_kind_t::annotation_type, nullptr, nullptr);
}

// nt_record_name -> tok_record tok_ident [tok_type_params]
decl_t* on_record_name(rule_parser_t* parser, uint32_t base) {
  java(parser)->pending_type_params = type_params_at(parser, base, 2);
  return item<name_t>(parser, base, 1);
}

// nt_record_head -> nt_record_name nt_param_list tok_rparen
// nt_record_head -> nt_record_name tok_lparen tok_rparen
decl_t* on_record_head(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  const param_list_t* components = nullptr;
  if (parser->symbols[base + 1] == nt_param_list)
    components = item<param_list_t>(parser, base, 1);
  return modern_type_head(p, item<name_t>(parser, base, 0), "process record ",
                          declaration_kind_t::record_type, p->pending_type_params, components);
}

// body -> body tok_type_params
decl_t* on_member_type_params(rule_parser_t* parser, uint32_t base) {
  java(parser)->pending_type_params = item<name_list_t>(parser, base, 1);
  return nullptr;
}

// nt_enum_constants -> nt_enum_body_start tok_ident [tok_block]
decl_t* on_enum_constant(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  p->check_enum_constant(item<name_t>(parser, base, 1));
  end_declaration(p);
  return nullptr;
}

// body -> body tok_ident, keep tok_block
decl_t* on_compact_ctor(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  p->check_compact_constructor(item<name_t>(parser, base, 1));
  end_declaration(p);
  return nullptr;
}

// nt_class_body -> nt_field_names tok_semicolon
decl_t* on_first_field_decl(rule_parser_t* parser, uint32_t base) {
  java_parser_t* p = java(parser);
  p->check_field(item<name_list_t>(parser, base, 0));
  end_declaration(p);
  return nullptr;
}
