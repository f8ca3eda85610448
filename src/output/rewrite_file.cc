// Placeholder: rewriting is built in its own change.
#include "output/rewrite_file.h"

bool rewrite_file(const std::string&, const lex_t&, edit_queue_t*) { return true; }
