#ifndef FERRULE_OUTPUT_REWRITE_FILE_H_
#define FERRULE_OUTPUT_REWRITE_FILE_H_

#include <string>

class edit_queue_t;
class lex_t;

// Writes the text of `source` with `edits` applied to NAME.new and puts it
// in the place of NAME. Returns true when the file was rewritten or needed
// no rewriting (empty queue: nothing is touched), false after printing the
// reason on standard error; the source is then unchanged.
bool rewrite_file(const std::string& name, const lex_t& source, edit_queue_t* edits);

#endif  // FERRULE_OUTPUT_REWRITE_FILE_H_
