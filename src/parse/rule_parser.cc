// Placeholder: the engine is built in its own change.
#include "parse/rule_parser.h"

rule_parser_t::rule_parser_t() = default;
rule_parser_t::~rule_parser_t() = default;
int rule_parser_t::next_token(decl_t**) { return 0; }
void rule_parser_t::report_error() {}
const grammar_rule_t* rule_parser_t::rule(int32_t) const { return nullptr; }
const int32_t* rule_parser_t::pattern(int32_t) const { return nullptr; }
int32_t rule_parser_t::end_symbol() const { return 0; }
int rule_parser_t::parse() { return 0; }
