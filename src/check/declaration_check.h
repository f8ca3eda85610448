#ifndef FERRULE_CHECK_DECLARATION_CHECK_H_
#define FERRULE_CHECK_DECLARATION_CHECK_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_settings.h"
#include "check/finding.h"
#include "scan/declaration_attributes.h"
#include "javadoc/keep_layout.h"

// Receives the edits of the checks: the replacement of the bytes from..to
// (both included) when to > from, else an insertion in front of the byte
// at `from`. The checks of a file come in source order, so `from` never
// decreases.
class edit_sink_t {
 public:
  virtual ~edit_sink_t() = default;
  virtual void add_edit(uint32_t from, uint32_t to, std::string text) = 0;
};

struct check_context_t;
struct declaration_t;

// Decides which declarations a run checks ("-changes") and which findings
// it reports ("-baseline"). A declaration for which `checks` is false gets
// no finding and no edit. Every finding of a checked declaration, its path
// set, passes through `reports` before the layouts act on it; one that
// does not pass is neither reported nor acted on.
class finding_filter_t {
 public:
  virtual ~finding_filter_t() = default;
  virtual bool checks(const check_context_t&, const declaration_t&) { return true; }
  // False when `reports` passes every finding and needs no path.
  virtual bool reads_findings() const { return true; }
  virtual bool reports(const finding_t& finding) = 0;
};

enum class declaration_kind_t : uint8_t {
  class_type,
  interface_type,
  field,
  method,        // annotation type elements too
  constructor,   // a compact canonical constructor has no parameters
  enum_type,
  record_type,   // its components are its parameters
  annotation_type,
  enum_constant,  // checked like a field
};

// Whether `kind` declares a type (class, interface, enum, record or
// annotation type).
constexpr bool is_type(declaration_kind_t kind) {
  switch (kind) {
    case declaration_kind_t::class_type:
    case declaration_kind_t::interface_type:
    case declaration_kind_t::enum_type:
    case declaration_kind_t::record_type:
    case declaration_kind_t::annotation_type:
      return true;
    default:
      return false;
  }
}

struct parameter_t {
  std::string_view type;  // as written, up to the name: "int[]", "List<T>", "String..."
  std::string_view name;  // without array brackets; a type parameter as "<T>"
};

// A type that a declaration is declared in, as its own declaration read it.
struct enclosing_type_t {
  declaration_kind_t kind = declaration_kind_t::class_type;
  std::string_view name;
  modifier_set_t modifiers = 0;            // modifier_t bits
  std::span<const annotation_t> annotations;  // in source order; modern grammar only
};

// The declaration a check compares with its comment.
struct declaration_t {
  declaration_kind_t kind = declaration_kind_t::class_type;
  std::string_view name;                // a field's names joined by ", "
  source_position_t name_position;      // of its name (a field: the first)
  // Methods, constructors and records, type parameters first; classes and
  // interfaces, their type parameters.
  std::span<const parameter_t> params;
  bool has_throws = false;              // a throws clause, possibly repeating names
  std::span<const std::string_view> throws;
  std::string_view return_type;         // methods: qualified names joined by "."
  // Annotated @Override: the documentation is inherited, so a missing
  // comment is not reported, and missing tags are neither reported nor
  // added. A comment whose description holds {@inheritDoc} is read the same.
  bool inherits_doc = false;
  // What stands in front of it: its modifiers (modifier_t bits) and, in the
  // modern grammar, its annotations in source order; those of its
  // parameters and type parameters are not among them.
  modifier_set_t modifiers = 0;
  std::span<const annotation_t> annotations;
  // The types it is declared in, the outermost first; empty at the top
  // level (and for the members of a compact source file).
  std::span<const enclosing_type_t> enclosing_types;
};

// What the keep layout learns of a file once, when a check first needs it.
struct file_style_t {
  std::string_view text;  // the text it was found in; empty: not yet
  comment_style_t style;  // the prevailing style of that text's comments
  std::vector<std::string> lines;  // a new comment's tag lines, reused
  // Whether new comments are "///" lines (most doc comments of the text
  // are); -1: not yet known.
  int8_t markdown_new = -1;
};

// Where in the file a check stands, and where its results go.
struct check_context_t {
  const check_settings_t* settings = nullptr;
  // The comment in front of the declaration, from "/**" through "*/"
  // without carriage returns; empty when there is none.
  std::string_view comment;
  // When `comment` views a copy (the loaded text holds carriage returns
  // there), the copy: a check that needs the text no more once it has
  // parsed it (the fixed layout) empties it, so that a long comment is
  // not held once more while its new text is written. Null otherwise.
  std::string* comment_copy = nullptr;
  uint32_t comment_begin = 0;           // offset of its opening "/"
  uint32_t comment_end = 0;             // offset of its closing "/"
  source_position_t comment_position;   // of its opening "/"
  // The comment is a run of "///" lines: comment_end is the last byte of
  // the last line before its line end.
  bool comment_markdown = false;
  // The comment stands behind the declaration's first annotation or
  // modifier (modern grammar): it is reported and moved in front of them.
  bool comment_after_start = false;
  bool has_decl_start = false;          // the declaration's first word is known
  uint32_t decl_start = 0;              // its offset
  int32_t nesting_depth = 0;            // enclosing bodies: tabs of the comment written
  // The whole loaded text, which the offsets index, and the file's style,
  // which a check finds in it when it first needs it: for the keep layout.
  std::string_view file_text;
  file_style_t* file_style = nullptr;
  // False when no one reads the edits (neither a rewrite nor the report):
  // unless the search text is counted, none is written.
  bool edits_read = true;
  edit_sink_t* edits = nullptr;
  finding_sink_t* findings = nullptr;
  // Kept from one check to the next so that their storage is reused.
  finding_list_t* scratch_findings = nullptr;
  std::string* scratch_path = nullptr;
  // Null: every finding is reported. With it, or with the settings'
  // finding_paths, findings carry their path.
  finding_filter_t* filter = nullptr;
};

// Compares the declaration with its comment. Hands the findings, if any,
// to the context's finding sink, as one block, and the regenerated or new
// comment to its edit sink. In the fixed layout a present comment is
// replaced whole; in the keep layout only the stretches that the findings
// ask to change are, and a comment they do not change gets no edit. In
// both, a comment whose parse stopped at an "@" followed by white space
// stays as it is, and a missing one is inserted at the declaration start
// when that is known. A Markdown comment is edited as the keep layout does
// in either layout; a new comment is "///" lines when the settings read
// Markdown comments and most doc comments of the file are such (and the
// declaration begins its line).
void check_declaration(const check_context_t& context, const declaration_t& declaration);

// The position of the byte at `index` of the context's comment text.
source_position_t comment_position_of(const check_context_t& context, uint32_t index);

#endif  // FERRULE_CHECK_DECLARATION_CHECK_H_
