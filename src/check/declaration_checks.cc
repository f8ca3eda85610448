// The checks of one declaration against the javadoc comment captured in
// front of it. Every check follows the same steps: an in-memory report and
// a finding count; a present comment is copied out of the reader, parsed
// (its problems are findings), compared, regenerated and queued as a
// replacement from its opening "/" through its closing "/"; a missing one
// is one finding and, when the declaration start is known, a new comment
// is queued for insertion there. The search text is counted in whatever is
// about to go into the file, and the block (the name, ":", the lines and
// an empty line) reaches standard output only when there is a finding.
//
// A comment whose parse stopped at an "@" followed by white space is
// reported but left in the file as it is: writing it back from the model
// would delete the text after that "@". Class, interface and field comments
// keep their @param, @throws and @exception tags, which are compared with
// nothing. Covered end to end by tests/e2e/cases/check_*.case and
// job_*.case, and by check/declaration_checks_test.cc.

#include "parse/java_parser.h"

#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "output/edit_queue.h"

namespace {

// What one check is about to write into the file.
struct pending_edit_t {
  bool made = false;    // false: nothing is queued
  text_edit_t edit;     // valid when made
};

// Prints the block of a declaration with findings and flushes.
void print_block(const std::string& header, const std::ostringstream& report) {
  std::cout << header << ":\n" << report.str() << "\n" << std::flush;
}

// The comment from "/**" through "*/", carriage returns left out.
std::string comment_text(const java_parser_t& parser) {
  const comment_range_t& range = parser.scanner.comment_range();
  std::string text;
  parser.scanner.copy_range(range.begin, range.end, &text);
  return text;
}

// The replacement of the captured comment by `text`.
pending_edit_t replace_comment(const java_parser_t& parser, std::string text) {
  const comment_range_t& range = parser.scanner.comment_range();
  pending_edit_t pending;
  pending.made = true;
  pending.edit.from = range.begin;
  pending.edit.to = range.end;
  pending.edit.text = std::move(text);
  return pending;
}

// The insertion of `text` at the declaration start.
pending_edit_t insert_comment(const java_parser_t& parser, std::string text) {
  pending_edit_t pending;
  pending.made = true;
  pending.edit.from = parser.scanner.decl_start();
  pending.edit.to = pending.edit.from;
  pending.edit.text = std::move(text);
  return pending;
}

// What the search runs over: the text about to go into the file, or
// nothing when no edit is made.
const std::string& searched_text(const pending_edit_t& pending) {
  static const std::string nothing;
  return pending.made ? pending.edit.text : nothing;
}

// The comparisons of a method (return_type set) or a constructor (null).
struct routine_t {
  const name_t* name;
  const param_list_t* params;
  const name_list_t* throws_list;
  const name_t* return_type;  // null for a constructor
};

void check_routine(java_parser_t* parser, const routine_t& routine) {
  std::ostringstream report;
  param_write_map params;
  named_tag_set throws;
  javadoc_tag_t return_entry;
  pending_edit_t pending;
  int findings = 0;
  const int indent = parser->nesting_depth;

  if (parser->scanner.comment_range().has_comment()) {
    javadoc_t doc;
    findings += doc.parse(comment_text(*parser), report);
    findings += parser->check_params(routine.params, doc.param_tags(), &params, report);
    findings += parser->check_throws(routine.throws_list, doc.throws_tags(), &throws, report);
    if (routine.return_type != nullptr)
      findings += parser->check_return(routine.return_type, doc.return_tag(), &return_entry, report);
    else
      return_entry = doc.return_tag();  // a constructor's @return stays as written
    if (!doc.stopped_early()) {
      std::string text;
      doc.generate(indent, &text, params, return_entry, throws, /*is_new=*/false);
      pending = replace_comment(*parser, std::move(text));
    }
  } else {
    report << "\tno javadoc\n";
    findings = 1;
    if (parser->scanner.has_decl_start()) {
      javadoc_t doc(*parser->missing_javadoc_text);
      parser->fill_params(routine.params, &params);
      parser->fill_throws(routine.throws_list, &throws);
      if (routine.return_type != nullptr)
        parser->fill_return(routine.return_type, &return_entry);
      std::string text;
      doc.generate(indent, &text, params, return_entry, throws, /*is_new=*/true);
      pending = insert_comment(*parser, std::move(text));
    }
  }
  findings += parser->report_fixme(searched_text(pending), report);
  if (findings > 0)
    print_block(routine.name->text(), report);
  if (pending.made)
    parser->edits->append(std::move(pending.edit));
}

// The check of a class, interface or field; `header` names the block.
void check_simple(java_parser_t* parser, const std::string& header) {
  std::ostringstream report;
  pending_edit_t pending;
  int findings = 0;
  const int indent = parser->nesting_depth;

  if (parser->scanner.comment_range().has_comment()) {
    javadoc_t doc;
    findings += doc.parse(comment_text(*parser), report);
    if (!doc.stopped_early()) {
      // The named tags are compared with nothing here; they are handed on
      // as parsed, the parameter tags numbered in key order, so that the
      // rewrite keeps them.
      param_write_map params;
      int32_t position = 0;
      for (const javadoc_named_tag_t& tag : doc.param_tags())
        params.insert_or_assign(position++, tag);
      std::string text;
      doc.generate(indent, &text, params, doc.return_tag(), doc.throws_tags(),
                   /*is_new=*/false);
      pending = replace_comment(*parser, std::move(text));
    }
  } else {
    report << "\tno javadoc\n";
    findings = 1;
    if (parser->scanner.has_decl_start()) {
      std::string text;
      generate_simple_comment(indent, *parser->missing_javadoc_text, &text);
      pending = insert_comment(*parser, std::move(text));
    }
  }
  findings += parser->report_fixme(searched_text(pending), report);
  if (findings > 0)
    print_block(header, report);
  if (pending.made)
    parser->edits->append(std::move(pending.edit));
}

}  // namespace

void java_parser_t::check_type(const name_t* name) {
  check_simple(this, name->text());
}

void java_parser_t::check_field(const name_list_t* names) {
  std::string header;
  for (size_t i = 0; i < names->size(); ++i) {
    if (i != 0)
      header += ", ";
    header += names->at(i)->text();
  }
  check_simple(this, header);
}

void java_parser_t::check_method(const method_t* method) {
  check_routine(this, {method->name(), method->params(), method->throws_list(),
                       method->return_type()});
}

void java_parser_t::check_constructor(const constructor_t* ctor) {
  check_routine(this, {ctor->name(), ctor->params(), ctor->throws_list(),
                       /*return_type=*/nullptr});
}
