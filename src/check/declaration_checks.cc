// Placeholder: the checks are built in their own change.
#include "parse/java_parser.h"

void java_parser_t::check_type(const name_t*) {}
void java_parser_t::check_field(const name_list_t*) {}
void java_parser_t::check_method(const method_t*) {}
void java_parser_t::check_constructor(const constructor_t*) {}
