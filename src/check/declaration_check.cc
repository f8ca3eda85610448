// The check of one declaration against the javadoc comment in front of it.
// One skeleton serves every kind: a present comment is parsed (its own
// problems are findings at their tags' "@"), compared (methods and
// constructors only: parameters, exceptions and, for methods, the return
// value), regenerated and handed on as a replacement from its opening "/"
// through its closing "/"; a missing one is one finding and, when the
// declaration start is known, a new comment is handed on for insertion
// there. The search text is counted in whatever is about to go into the
// file. The findings of the declaration reach the finding sink as one
// block, with the edit it proposes, before the edit reaches the edit sink.
//
// A comment whose parse stopped at an "@" followed by white space is
// reported but left in the file as it is: writing it back from the model
// would delete the text after that "@". Class, interface and field comments
// keep their @param, @throws and @exception tags, which are compared with
// nothing. Tested by check/declaration_check_test.cc and end to end by
// tests/e2e/cases/check_*.case.

#include "check/declaration_check.h"

#include <string>
#include <utility>
#include <vector>

#include "check/fixme_search.h"
#include "check/tag_checks.h"
#include "javadoc/javadoc.h"

namespace {

finding_kind_t kind_of(javadoc_problem_kind_t kind) {
  switch (kind) {
    case javadoc_problem_kind_t::space_after_at:
      return finding_kind_t::at_followed_by_space;
    case javadoc_problem_kind_t::tag_not_standard:
      return finding_kind_t::tag_not_standard;
    case javadoc_problem_kind_t::tag_empty:
      return finding_kind_t::tag_empty;
    case javadoc_problem_kind_t::tag_repeated:
      break;
  }
  return finding_kind_t::tag_repeated;
}

bool is_routine(declaration_kind_t kind) {
  return kind == declaration_kind_t::method || kind == declaration_kind_t::constructor;
}

// Declarations whose @param tags are compared with their parameters.
bool has_params(declaration_kind_t kind) {
  return kind != declaration_kind_t::field && kind != declaration_kind_t::enum_constant;
}

// What one check is about to write into the file.
struct pending_edit_t {
  bool made = false;  // false: nothing is handed on
  uint32_t from = 0;
  uint32_t to = 0;
  std::string text;
};

// The text of a present comment written anew, or nothing when its parse
// stopped early. Adds the comment's own problems and the comparisons'
// findings to *findings.
pending_edit_t rewrite_comment(const check_context_t& context, const declaration_t& decl,
                               finding_list_t* findings) {
  const check_settings_t& settings = *context.settings;
  javadoc_t doc;
  std::vector<javadoc_problem_t> problems;
  doc.parse(context.comment, &problems,
            settings.modern_java ? javadoc_tags_t::current : javadoc_tags_t::classic);
  for (const javadoc_problem_t& problem : problems) {
    finding_t& f = findings->emplace_back();
    f.kind = kind_of(problem.kind);
    f.tag = problem.tag;
    f.detail = problem.kind == javadoc_problem_kind_t::tag_repeated ? problem.key : problem.tag;
    f.position = comment_position_of(context, problem.at);
  }
  const size_t declaration_level = findings->size();
  param_write_map params;
  named_tag_set throws;
  javadoc_tag_t return_entry;
  const bool inherited =
      decl.inherits_doc || doc.description().find("{@inheritDoc}") != std::string::npos;
  const bool compared = is_routine(decl.kind) || (has_params(decl.kind) && !decl.params.empty());
  if (compared) {
    check_params(decl.params, doc.param_tags(), settings, &params, findings, inherited);
    if (is_routine(decl.kind)) {
      check_throws(decl.has_throws, decl.throws, doc.throws_tags(), settings, &throws, findings,
                   inherited);
    } else {
      throws = doc.throws_tags();  // a type has no throws clause: kept as written
    }
    if (decl.kind == declaration_kind_t::method)
      check_return(decl.return_type, doc.return_tag(), settings, &return_entry, findings,
                   inherited);
    else
      return_entry = doc.return_tag();  // a constructor's @return stays as written
  } else {
    // Compared with nothing: handed on as parsed, the parameter tags
    // numbered in key order, so that the rewrite keeps them.
    int32_t position = 0;
    for (const javadoc_named_tag_t& tag : doc.param_tags())
      params.insert_or_assign(position++, tag);
    throws = doc.throws_tags();
    return_entry = doc.return_tag();
  }
  for (size_t i = declaration_level; i < findings->size(); ++i)
    (*findings)[i].position = decl.name_position;
  pending_edit_t pending;
  if (doc.stopped_early())
    return pending;
  pending.made = true;
  pending.from = context.comment_begin;
  pending.to = context.comment_end;
  doc.generate(context.nesting_depth, &pending.text, params, return_entry, throws,
               /*is_new=*/false);
  return pending;
}

// A new comment for a declaration without one, to be inserted at its
// start; nothing when the start is not known.
pending_edit_t new_comment(const check_context_t& context, const declaration_t& decl) {
  pending_edit_t pending;
  if (!context.has_decl_start)
    return pending;
  const check_settings_t& settings = *context.settings;
  pending.made = true;
  pending.from = context.decl_start;
  pending.to = context.decl_start;
  if (!is_routine(decl.kind) && (!has_params(decl.kind) || decl.params.empty())) {
    generate_simple_comment(context.nesting_depth, settings.missing_javadoc_text, &pending.text);
    return pending;
  }
  javadoc_t doc(settings.missing_javadoc_text);
  param_write_map params;
  named_tag_set throws;
  javadoc_tag_t return_entry;
  fill_params(decl.params, settings, &params);
  if (decl.has_throws)
    fill_throws(decl.throws, settings, &throws);
  if (decl.kind == declaration_kind_t::method)
    fill_return(decl.return_type, settings, &return_entry);
  doc.generate(context.nesting_depth, &pending.text, params, return_entry, throws,
               /*is_new=*/true);
  return pending;
}

}  // namespace

source_position_t comment_position_of(const check_context_t& context, uint32_t index) {
  const std::string_view text = context.comment.substr(0, index);
  source_position_t at = context.comment_position;
  const size_t last_feed = text.rfind('\n');
  if (last_feed == std::string_view::npos) {
    at.column += static_cast<uint32_t>(text.size());
    return at;
  }
  uint32_t feeds = 0;
  for (char c : text)
    feeds += c == '\n';
  at.line += feeds;
  at.column = static_cast<uint32_t>(text.size() - last_feed);
  return at;
}

void check_declaration(const check_context_t& context, const declaration_t& decl) {
  finding_list_t local;
  finding_list_t& findings = context.scratch_findings != nullptr ? *context.scratch_findings : local;
  findings.clear();
  pending_edit_t pending;
  source_position_t comment_or_name = decl.name_position;
  if (!context.comment.empty()) {
    pending = rewrite_comment(context, decl, &findings);
    comment_or_name = context.comment_position;
  } else if (decl.inherits_doc) {
    return;  // documented where it is inherited from: nothing to report or insert
  } else {
    finding_t& f = findings.emplace_back();
    f.kind = finding_kind_t::missing_javadoc;
    f.position = decl.name_position;
    pending = new_comment(context, decl);
  }
  const check_settings_t& settings = *context.settings;
  if (settings.check_fixme) {
    // The text about to go into the file, or nothing when no edit is made.
    const uint32_t count =
        count_occurrences(pending.made ? std::string_view(pending.text) : std::string_view(),
                          settings.fixme_text);
    if (count != 0) {
      finding_t& f = findings.emplace_back();
      f.kind = finding_kind_t::fixme_count;
      f.detail = settings.fixme_text;
      f.count = count;
      f.position = comment_or_name;
    }
  }
  for (finding_t& f : findings)
    f.declaration = decl.name;
  if (pending.made) {
    proposed_edit_t edit;
    edit.from = pending.from;
    edit.to = pending.to;
    edit.replaces = pending.to > pending.from;
    edit.text = pending.text;
    edit.changes_text = !edit.replaces || pending.text != context.comment;
    edit.position = edit.replaces ? context.comment_position : decl.name_position;
    context.findings->declaration_checked(decl.name, findings, &edit);
    context.edits->add_edit(pending.from, pending.to, std::move(pending.text));
  } else if (!findings.empty()) {
    context.findings->declaration_checked(decl.name, findings, nullptr);
  }
}
