// Placeholder: the parser and its actions are built in their own change.
#include "parse/java_parser.h"

java_parser_t::java_parser_t(lex_t* reader, edit_queue_t* edits_,
                             const std::string* javadoc_text,
                             const std::string* param_text,
                             const std::string* return_text,
                             const std::string* throws_text,
                             const std::string* search_text, bool fixme)
    : scanner(reader), edits(edits_), missing_javadoc_text(javadoc_text),
      missing_param_text(param_text), missing_return_text(return_text),
      missing_throws_text(throws_text), fixme_text(search_text),
      check_fixme(fixme) {}
java_parser_t::~java_parser_t() = default;
int java_parser_t::next_token(decl_t**) { return 0; }
void java_parser_t::report_error() {}
const grammar_rule_t* java_parser_t::rule(int32_t) const { return nullptr; }
const int32_t* java_parser_t::pattern(int32_t) const { return nullptr; }
int32_t java_parser_t::end_symbol() const { return 21; }
int java_parser_t::parse_file(const std::string& name) { return scanner.open(name); }
