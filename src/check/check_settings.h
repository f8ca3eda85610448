#ifndef FERRULE_CHECK_CHECK_SETTINGS_H_
#define FERRULE_CHECK_CHECK_SETTINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "check/finding.h"

// The five default texts, in this order: missing javadoc, parameter,
// return, throws, search text.
extern const char* const default_texts[5];

// The visibility of a declaration, lowest first, as javadoc's and
// doclint's access levels order it. The values are those of "-scope".
enum class visibility_t : uint8_t {
  private_access = 0,
  package_access = 1,
  protected_access = 2,
  public_access = 3,
};

// The names of "-scope" ("private", ...); the order must match
// visibility_t.
extern const char* const visibility_names[4];

// The visibility that `name` names; false, with *out left as it was, when
// it names none (the match is exact and case-sensitive).
bool visibility_named(std::string_view name, visibility_t* out);

// How a rewrite writes the comments it changes.
enum class comment_layout_t : uint8_t {
  fixed,  // every checked comment written anew in one fixed layout
  keep,   // only what a finding asks for changes, in the comment's own style
};

// What the checks of every file read. The driver builds it once after all
// options are read; the passes only read it.
struct check_settings_t {
  std::string missing_javadoc_text = default_texts[0];  // "-missingjavadoc"
  std::string missing_param_text = default_texts[1];    // "-missingparam"
  std::string missing_return_text = default_texts[2];   // "-missingreturn"
  std::string missing_throws_text = default_texts[3];   // "-missingthrows"
  std::string fixme_text = default_texts[4];            // "-fixme"
  bool check_fixme = false;                             // "-checkfixme"
  bool check_only = false;                              // "-checkonly"
  // Java 5 and later ("-source 5" and up): today's javadoc tags are standard.
  bool modern_java = false;
  // Java 23 and later ("-source 23" and up): a run of "///" lines in front
  // of a declaration is its doc comment.
  bool markdown_comments = false;
  // "-scope": declarations whose effective visibility is lower are not
  // checked (check/check_scope.h).
  visibility_t scope = visibility_t::private_access;
  // "-disable": the kinds of finding, bit (1 << kind) each, that are
  // neither reported nor acted on by the rewrite.
  uint32_t disabled_kinds = 0;
  comment_layout_t layout = comment_layout_t::fixed;   // "-layout"
  bool finding_paths = false;  // findings carry their path (check/finding_key.h)
};

// Whether "-disable" named `kind`.
inline bool is_disabled(const check_settings_t& settings, finding_kind_t kind) {
  return (settings.disabled_kinds & (1u << static_cast<unsigned>(kind))) != 0;
}

// The kinds that `list`, the value of "-disable", names: identifiers of
// finding_id separated by "," (a kind may come twice). False, with *out
// left as it was and *unknown the first item that names no kind (empty
// when the list or an item is), when there is one.
bool disabled_kinds_named(std::string_view list, uint32_t* out, std::string_view* unknown);

// The identifiers of every kind, in the order of finding_kind_t, as the
// message of an unknown one lists them: "missing-javadoc, ... or
// fixme-count".
std::string finding_id_choices();

#endif  // FERRULE_CHECK_CHECK_SETTINGS_H_
