#ifndef FERRULE_OUTPUT_UNIFIED_DIFF_H_
#define FERRULE_OUTPUT_UNIFIED_DIFF_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "output/edit_queue.h"

// Writes to `out` the unified diff of the file `name` as stored (`stored`,
// its bytes as read) against the text that write_edited_text writes from
// `loaded` (the text lex_t loaded from those bytes) with `edits` and
// `line_ends`: a "--- NAME" and a "+++ NAME" line (see append_diff_name), then hunks
// "@@ -a,b +c,d @@" with 3 lines of context, and "\ No newline at end of
// file" after a last line without one. The hunks come from the edits: the
// lines they touch, less the lines at their start and end that the edit
// leaves as they were. When the rewrite would change any line end (a
// carriage return dropped, or added with CR LF line ends) the whole file
// is one hunk. Writes nothing and returns false when the new text equals
// the stored one; true when it wrote a diff. `edits` is not changed.
bool write_unified_diff(std::ostream& out, std::string_view name, std::string_view stored,
                        std::string_view loaded, const edit_queue_t& edits,
                        line_ends_t line_ends);

// The path of the file `name` in the "---" and "+++" lines: a relative
// name with "./" in front and without "." or empty parts, so that
// "git apply" (which drops the first part of each path) and "patch -p0"
// both find the file from the current directory; an absolute name, or one
// with a ".." part, as it is.
std::string diff_path(std::string_view name);

// Appends the name as the "---" and "+++" lines carry it: its diff_path,
// with a tab after it when it holds a blank (so that patch finds its end),
// or between double quotes with C escapes when it holds a double quote, a
// backslash or a control character, as git writes such names.
void append_diff_name(std::string_view name, std::string* out);

#endif  // FERRULE_OUTPUT_UNIFIED_DIFF_H_
