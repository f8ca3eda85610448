#ifndef FERRULE_DRIVER_FILE_PASS_H_
#define FERRULE_DRIVER_FILE_PASS_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "check/check_settings.h"
#include "output/classic_report.h"
#include "output/edit_queue.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

// Everything one file's pass needs, wired together: the reader, the queue
// of edits, the report and the parser over them. Nothing is shared with
// another pass but the settings, which it only reads; what it prints goes
// to the two streams it is given. The driver, the tests and the fuzz
// targets all build their passes here.
class file_pass_t {
 public:
  // `settings`, `out` and `err` are not owned and must outlive the pass.
  file_pass_t(const check_settings_t& settings, std::ostream& out, std::ostream& err);
  file_pass_t(const file_pass_t&) = delete;
  file_pass_t& operator=(const file_pass_t&) = delete;

  // Loads the file `name` and parses it, running the checks on the way:
  // 0, -1 after a parse error, -2 when it cannot be opened or scanned.
  int parse_file(const std::string& name);
  // The same with `bytes` as the loaded text of a file called `name`.
  int parse_text(const std::string& name, std::string_view bytes);

  // Rewrites the file `name` with the queued edits (see rewrite_file).
  bool rewrite(const std::string& name);
  // The loaded text with the queued edits applied, as rewrite would write it.
  std::string edited_text();

  const lex_t& source() const { return source_; }
  const edit_queue_t& edits() const { return edits_; }
  java_parser_t& parser() { return parser_; }

 private:
  std::ostream& err_;
  lex_t source_;
  edit_queue_t edits_;
  classic_report_t report_;
  java_parser_t parser_;
};

// One file's pass as the program runs it: the name line, the parse with
// the checks, and the rewrite unless the settings say check-only. True
// when the file passed.
bool process_file(const std::string& name, const check_settings_t& settings, std::ostream& out,
                  std::ostream& err);

#endif  // FERRULE_DRIVER_FILE_PASS_H_
