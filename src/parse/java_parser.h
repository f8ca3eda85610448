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

// Observes the checks as the parser calls them, with what each receives:
// every declaration, whether check/check_scope.h then lets it be checked
// or not. A seam for tests; production code sets none.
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
// engine (the modern grammar's when settings.modern_java holds, over the
// scanner's modern mode), turns scanner codes into tokens, runs the
// grammar actions and hands each completed declaration to its check
// (check/declaration_check.h).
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
  // `type_params` may be null.
  void check_type(const name_t* name, declaration_kind_t kind,
                  const name_list_t* type_params = nullptr,
                  const param_list_t* components = nullptr) {
    run_check(type_decl(name, kind, type_params, components));
  }
  void check_enum_constant(const name_t* name) { run_check(enum_constant_decl(name)); }
  void check_field(const name_list_t* names) { run_check(field_decl(names)); }
  void check_method(const method_t* method) { run_check(method_decl(method)); }
  void check_constructor(const constructor_t* ctor) { run_check(ctor_decl(ctor)); }
  // A compact canonical constructor: its parameters are the components of
  // the record whose body is open.
  void check_compact_constructor(const name_t* name) {
    run_check(compact_ctor_decl(name));
  }

  void clear_comment() { scanner.comment_range().clear(); }
  // A type body opens: the type checked last encloses what follows, up to
  // the matching leave_body.
  void enter_body();
  void leave_body();

  java_scanner_t scanner;                    // over the file's lex_t
  decl_arena_t decls;                        // the records of this file
  const check_settings_t& settings;
  parser_outputs_t outputs;
  int32_t nesting_depth = 0;                 // open class/interface bodies
  // The modern grammar: the type parameters ("<T>" names) of the method,
  // constructor or record under way; null when it has none.
  const name_list_t* pending_type_params = nullptr;
  check_hook_t* check_hook = nullptr;        // tests only
  finding_filter_t* filter = nullptr;        // not owned; see check_context_t
  // False when no one reads the checks' edits (a check-only pass whose
  // report makes no fixes): the checks then write none.
  bool edits_read = true;

  // A parameter's type as the text writes it, up to its name; the type
  // record's text when the offsets do not span it.
  std::string_view written_type(const name_t* type, const name_t* name) const;

 private:
  declaration_t type_decl(const name_t* name, declaration_kind_t kind,
                          const name_list_t* type_params, const param_list_t* components);
  declaration_t enum_constant_decl(const name_t* name);
  // Appends the "<T>" entries of `type_params` (may be null) to
  // check_params_.
  void add_type_params(const name_list_t* type_params);
  declaration_t field_decl(const name_list_t* names);
  declaration_t method_decl(const method_t* method);
  declaration_t ctor_decl(const constructor_t* ctor);
  declaration_t compact_ctor_decl(const name_t* name);
  // Fills the parameters and the throws clause of a routine.
  void describe_routine(const param_list_t* params, const name_list_t* throws_list,
                        declaration_t* declaration);
  // The check of `declaration` against the captured comment, unless
  // check/check_scope.h leaves it unchecked; the scanner's modifiers and
  // annotations and the open types are added to it first. A type is kept
  // as the one that the next enter_body opens.
  void run_check(declaration_t declaration);
  source_position_t position_of(uint32_t offset, uint32_t line);

  // Working objects of the checks, kept from one to the next so that their
  // storage is reused.
  std::string check_comment_;                // the comment's text
  std::string field_names_;                  // a field's names joined
  std::vector<parameter_t> check_params_;
  std::vector<std::string_view> check_throws_;
  finding_list_t check_findings_;
  std::string check_path_;                   // a declaration's path, reused
  // The types whose bodies are open, the outermost first, one for each
  // level of nesting_depth; their annotations, in the same order, are in
  // open_annotations_, which their spans view.
  std::vector<enclosing_type_t> open_types_;
  std::vector<annotation_t> open_annotations_;
  // The type checked last, with a copy of its annotations: it is pushed
  // onto open_types_ when its body opens.
  enclosing_type_t pending_type_;
  std::vector<annotation_t> pending_annotations_;
  // The components of the record checked last (none for another type),
  // each as its type and its name; and those of the open types, in the
  // order of open_types_, with each type's count in open_component_counts_.
  // A compact canonical constructor documents those of the innermost.
  std::vector<std::string> pending_components_;
  std::vector<std::string> open_components_;
  std::vector<size_t> open_component_counts_;
  file_style_t file_style_;                  // the keep layout's style of the file
  column_finder_t columns_;
  // The rule table served: the classic grammar's or the modern one's.
  const grammar_rule_t* rows_;
  int32_t row_count_;
  const int32_t* cells_;
  int32_t cell_count_;
};

#endif  // FERRULE_PARSE_JAVA_PARSER_H_
