#ifndef FERRULE_CHECK_FINDING_H_
#define FERRULE_CHECK_FINDING_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scan/source_position.h"

// What a finding is about; one kind per message of the report.
enum class finding_kind_t : uint8_t {
  missing_javadoc,        // the declaration has no comment
  param_not_documented,   // a parameter without @param
  param_not_in_code,      // a @param naming no parameter
  throws_not_documented,  // an exception of the throws clause without tag
  throws_not_in_code,     // a @throws or @exception naming no exception
  return_for_void,        // a void method with @return
  return_not_documented,  // a method with a result and no @return
  tag_not_standard,       // a tag that javadoc does not define
  tag_repeated,           // a @param, @throws or @exception key given twice
  tag_empty,              // a @param, @throws or @exception without text
  at_followed_by_space,   // an "@" and white space: the parse stopped
  fixme_count,            // the search text occurs in the comment
  comment_misplaced,      // the comment stands behind annotations or modifiers
};

constexpr int finding_kind_count = 13;

// The stable identifier of a kind, e.g. "param-not-documented".
std::string_view finding_id(finding_kind_t kind);

// One finding about one declaration. Its texts are views: of the loaded
// text, the declaration, its parsed comment or the settings, valid while
// the finding sink has the finding in hand (a sink that keeps findings
// copies their texts).
struct finding_t {
  finding_kind_t kind = finding_kind_t::missing_javadoc;
  uint32_t count = 0;             // occurrences, for fixme_count
  source_position_t position;     // of the name, the tag's "@" or the comment's "/"
  std::string_view declaration;   // the declaration's name; a field's names joined by ", "
  std::string_view tag;           // the tag's name, for tag findings
  std::string_view detail;        // the parameter, exception or key; the search text
  // The declaration's path for the finding's key (check/finding_key.h);
  // empty unless the settings ask for keys.
  std::string_view path;
};

// Appends the finding's line of the classic report to *out, without its
// line end: "\tcount: parameter not defined in javadoc", "empty tag: param".
void append_classic_message(const finding_t& finding, std::string* out);

// The same as a string.
std::string classic_message(const finding_t& finding);

// One change of a proposed edit: the bytes from..to (both included)
// replaced when `replaces`, else `text` inserted in front of the byte at
// `from`.
struct edit_part_t {
  uint32_t from = 0;
  uint32_t to = 0;
  bool replaces = false;
  std::string_view text;
};

// The comment a check hands on for its declaration, as the edit sink
// receives it: one part in the fixed layout (the comment written anew, or
// the new one), one per edited stretch in the keep layout.
struct proposed_edit_t {
  std::span<const edit_part_t> parts;  // in file order, not overlapping
  bool replaces = false;        // the comment is edited; false: a new one is added
  // False when the text written anew equals the comment as loaded (without
  // carriage returns): the rewrite leaves that comment as it is.
  bool changes_text = true;
  source_position_t position;   // of the comment's "/" or, for an insertion, of the name
};

// Receives, declaration by declaration in source order, what each check
// produced: its findings, if any, and the comment it hands on, if any.
class finding_sink_t {
 public:
  virtual ~finding_sink_t() = default;
  // Called for each checked declaration with findings or an edit.
  // `findings` are those of the declaration, in report order; the block
  // they make is complete. `edit` is null when the check hands on nothing.
  virtual void declaration_checked(std::string_view declaration,
                                   std::span<const finding_t> findings,
                                   const proposed_edit_t* edit) = 0;
};

using finding_list_t = std::vector<finding_t>;

#endif  // FERRULE_CHECK_FINDING_H_
