#ifndef FERRULE_FUZZ_FUZZ_SUPPORT_H_
#define FERRULE_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct check_hook_t;

// Helpers shared by the fuzz targets. A target reports a broken property
// with fuzz_require, which prints what failed and aborts, so that libFuzzer
// (or the regression runner) stops on that input.

// Sends everything the library writes to std::cout, std::cerr and
// std::clog into a buffer that discards it. Idempotent.
void silence_standard_streams();

// Aborts with `what` on the real standard error when `ok` is false.
void fuzz_require(bool ok, const char* what);

// `bytes` without its carriage returns.
std::string drop_carriage_returns(std::string_view bytes);

// `bytes` as the reader holds them once loaded: each carriage return of a
// run that no line feed follows becomes a line feed.
std::string as_loaded(std::string_view bytes);

// Runs the pass over `bytes` three ways, as the driver runs it: with its
// edits queued, with them dropped (a check-only pass) and with them
// written out in batches as the parse goes (a rewrite; the batches here of
// 1 to 4 edits, chosen from the input, into memory). All three must return
// the same parse result and print the same report, the check-only pass
// must queue no edit, and the batches together must be the text that the
// queued edits give. Returns the parse result.
int check_dropped_and_streamed(std::string_view bytes, bool modern_java = false);

// One file pass over `bytes` held in memory, built as the driver builds
// it, with the default texts and the search enabled and both of its
// streams discarded: parsed and checked with the edits queued, and, when
// the parse succeeds, the edited text is written to *edited. `hook`, when
// not null, observes every check. Checks on the way that free_all_decls
// empties the pass's records, and, after a successful parse, that the
// edited text keeps every byte of the source (see check_edited_text).
// Returns the parse result (0 when the file was accepted). With
// `modern_java` the pass runs the modern grammar (-source 5 and up).
// With `markdown` too (-source 23 and up) runs of "///" lines are doc
// comments: an edit of the fixed layout may then also be one inside such a
// comment, or insert one made of "///" lines, and no inserted "/**"
// comment may follow a "///" line directly (it would bury that comment).
int run_file_pass(std::string_view bytes, check_hook_t* hook, std::string* edited,
                  bool modern_java = false, bool markdown = false);

// Runs run_file_pass over `bytes` and, when the parse succeeds, over the
// edited text again, which must parse too. When every method and
// constructor of the first pass had distinct parameter names and no
// comment that a check read repeated a @param, @throws or @exception key
// (seen through the check hook), and no name held a no-break space (where
// a comment's key ends), the second edited text must equal the first:
// rewriting is stable. Returns the first parse result. Both passes
// run the modern grammar when `modern_java` holds.
int check_rewrite_twice(std::string_view bytes, bool modern_java = false,
                        bool markdown = false);

// Runs the pass over `bytes` in the fixed and in the keep layout and
// checks the keep layout's promises: the two reports are byte for byte
// the same; every edit of the keep layout lies inside a comment that a
// check read, or inserts one whole new comment, so that every other byte
// (line ends included) stays as it was; a second keep rewrite changes
// nothing (unless a name holds a no-break space, where a comment's key
// ends); and every comment reads back to the same tags as the fixed
// layout writes them (names, keys and texts up to white space, full stops,
// the order of the tags and the spelling of @exception and of exception
// names), except where a comment repeats a key, which only the fixed
// layout merges. Returns the parse result.
// With `markdown` runs of "///" lines are doc comments too (see
// run_file_pass).
int check_keep_layout(std::string_view bytes, bool modern_java = false, bool markdown = false);

#endif  // FERRULE_FUZZ_FUZZ_SUPPORT_H_
