// Placeholder: the writer is built in its own change.
#include "output/edit_queue.h"

void write_edited_text(std::ostream&, const lex_t&, edit_queue_t*) {}
