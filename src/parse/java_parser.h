#ifndef FERRULE_PARSE_JAVA_PARSER_H_
#define FERRULE_PARSE_JAVA_PARSER_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_settings.h"
#include "check/declaration_check.h"
#include "check/finding.h"
#include "parse/decl.h"
#include "parse/rule_parser.h"
#include "scan/java_scanner.h"
#include "scan/source_position.h"

class lex_t;

// Observes the checks as the parser calls them, with what each receives.
// A seam for tests; production code sets none.
struct check_hook_t {
  virtual ~check_hook_t() = default;
  virtual void on_check(const check_context_t& context, const declaration_t& declaration) = 0;
};

// Where the parser of one file sends what it produces. None is owned; all
// must outlive the parser.
struct parser_outputs_t {
  edit_sink_t* edits;        // the regenerated and new comments
  finding_sink_t* findings;  // the findings of the checks
  std::ostream* out;         // "process class NAME..." lines
  std::ostream* err;         // scanner and parse-error messages
};

// The Java declaration parser of one file: serves the grammar table to the
// engine, turns scanner codes into tokens, runs the grammar actions and
// hands each completed declaration to its check (check/declaration_check.h).
class java_parser_t : public rule_parser_t {
 public:
  // `reader` and `settings` are not owned and must outlive the parser.
  java_parser_t(lex_t* reader, const check_settings_t& settings, const parser_outputs_t& outputs);
  ~java_parser_t() override;

  int next_token(decl_t** value) override;
  void report_error() override;
  const grammar_rule_t* rule(int32_t index) const override;
  const int32_t* pattern(int32_t index) const override;
  int32_t end_symbol() const override;

  // Opens, scans and parses the file, running the checks on the way.
  // Returns 0 on success, -1 after a parse error, -2 when the file cannot
  // be opened or the scanner reported an error.
  int parse_file(const std::string& name);

  // The declaration checks, one for each kind of declaration.
  void check_type(const name_t* name, declaration_kind_t kind) { run_check(type_decl(name, kind)); }
  void check_field(const name_list_t* names) { run_check(field_decl(names)); }
  void check_method(const method_t* method) { run_check(method_decl(method)); }
  void check_constructor(const constructor_t* ctor) { run_check(ctor_decl(ctor)); }

  void clear_comment() { scanner.comment_range().clear(); }
  void enter_body() { ++nesting_depth; }
  void leave_body() {
    if (nesting_depth > 0)
      --nesting_depth;
  }

  java_scanner_t scanner;                    // over the file's lex_t
  decl_arena_t decls;                        // the records of this file
  const check_settings_t& settings;
  parser_outputs_t outputs;
  int32_t nesting_depth = 0;                 // open class/interface bodies
  check_hook_t* check_hook = nullptr;        // tests only

 private:
  declaration_t type_decl(const name_t* name, declaration_kind_t kind);
  declaration_t field_decl(const name_list_t* names);
  declaration_t method_decl(const method_t* method);
  declaration_t ctor_decl(const constructor_t* ctor);
  // Fills the parameters and the throws clause of a routine.
  void describe_routine(const param_list_t* params, const name_list_t* throws_list,
                        declaration_t* declaration);
  // The check of `declaration` against the captured comment.
  void run_check(const declaration_t& declaration);
  source_position_t position_of(uint32_t offset, uint32_t line);

  // Working objects of the checks, kept from one to the next so that their
  // storage is reused.
  std::string check_comment_;                // the comment's text
  std::string field_names_;                  // a field's names joined
  std::vector<parameter_t> check_params_;
  std::vector<std::string_view> check_throws_;
  finding_list_t check_findings_;
  column_finder_t columns_;
};

// The grammar actions, called by the rows of the rule table (grammar.cc).
// Each takes the parser, which is a java_parser_t, and the stack index of
// the first matched entry; item k below is values[base + k]. Each returns
// the value of the row's result entry.

// nt_class_head -> tok_class tok_ident: "process class NAME...", the check
// of the class, then a fresh comment range and declaration start. Item 1.
decl_t* on_class_head(rule_parser_t* parser, uint32_t base);
// nt_interface_head -> tok_interface tok_ident: as on_class_head.
decl_t* on_interface_head(rule_parser_t* parser, uint32_t base);
// nt_name -> tok_ident. Item 0.
decl_t* on_simple_name(rule_parser_t* parser, uint32_t base);
// nt_name -> nt_name tok_dot tok_ident: extends item 0 in place. Item 0.
decl_t* on_qualified_name(rule_parser_t* parser, uint32_t base);
// nt_field_name -> nt_name tok_ident: drops the type. Item 1.
decl_t* on_field_name(rule_parser_t* parser, uint32_t base);
// nt_field_names -> nt_field_name: a new name_list_t.
decl_t* on_first_field_name(rule_parser_t* parser, uint32_t base);
// nt_field_names -> nt_field_names tok_comma tok_ident, and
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
// A class or interface body "{": one level deeper. Null.
decl_t* on_body_open(rule_parser_t* parser, uint32_t base);
// A closed class or interface body has been reduced: one level up. Null.
decl_t* on_body_close(rule_parser_t* parser, uint32_t base);
// nt_class_body -> body tok_block: an initializer block documents nothing;
// its comment stays in the file as written, and the next member is checked
// on its own. Null.
decl_t* on_init_block(rule_parser_t* parser, uint32_t base);
// A package or import declaration: its comment serves nothing. Null.
decl_t* on_package_or_import(rule_parser_t* parser, uint32_t base);

#endif  // FERRULE_PARSE_JAVA_PARSER_H_
