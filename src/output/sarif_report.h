#ifndef FERRULE_OUTPUT_SARIF_REPORT_H_
#define FERRULE_OUTPUT_SARIF_REPORT_H_

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "output/report.h"

// One SARIF 2.1.0 log of the whole run. Each finding is a result with its
// rule, its message and its place (columns in Unicode code points); when
// the rewrite would change the declaration's comment, the result carries
// that change as a fix: the old comment's bytes replaced, or the new one
// inserted, with exactly the text the rewrite writes. Each result carries a
// partial fingerprint, "ferruleKeyHash/v1", a hash of the finding's stable
// key (check/finding_key.h) without the file's name and the number of
// equal keys before it in the file, so that it stays the same when lines
// move. A comment that the
// rewrite lays out anew without any finding is a result of its own, of the
// rule "comment-layout" at level "note", with its fix. A failed file is a
// tool execution notification, and the invocation then did not succeed.
// The results of a file are written when its pass ends (a file that did
// not parse is not rewritten: its results carry no fixes then); the
// invocation follows them at the end.
class sarif_report_t : public report_t {
 public:
  // `out` is not owned and must outlive the report.
  sarif_report_t(std::ostream& out, const report_context_t& context);
  ~sarif_report_t() override;

  bool shows_progress() const override { return false; }
  bool reads_edits() const override { return true; }
  void begin_file(const std::string& name) override;
  void file_text(std::string_view text) override;
  void end_file(bool parsed, bool passed, std::string_view errors) override;
  void end_run() override;
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override;

  // The location of the file `name` as SARIF names it: relative to
  // `working_directory` when below it, else a "file:" URI; both
  // percent-encoded.
  static std::string artifact_uri(std::string_view name, std::string_view working_directory);

 private:
  void begin_document();
  // The column, in code points, of the byte column `column` on `line`.
  uint32_t code_point_column(uint32_t line, uint32_t column);
  // Sets fingerprint_ for the next result, from `key`.
  void fingerprint(std::string_view key);
  // Adds a result of the current file; `fix` indexes file_fixes_, or -1.
  void write_result(int rule_index, std::string_view level, const std::string& message,
                    source_position_t position, int fix);

  // A result of the current pass, written as JSON without its closing "}".
  struct file_result_t {
    std::string text;
    int fix = -1;         // its fix in file_fixes_, or -1
    bool layout = false;  // a layout note, which only a rewrite has
  };

  std::ostream& out_;
  std::string version_;
  std::string information_uri_;
  std::string working_directory_;
  bool begun_ = false;
  bool any_result_ = false;
  bool all_passed_ = true;
  std::string notifications_;  // the JSON objects, joined by ","
  // The file of the current pass.
  std::string uri_json_;  // its location as a JSON string
  std::string_view text_;
  std::vector<uint32_t> line_starts_;  // offsets of lines 1.., as far as needed
  std::vector<file_result_t> file_results_;
  std::vector<std::string> file_fixes_;  // JSON arrays, one per changed comment
  std::string message_;                  // kept from one result to the next
  std::string block_;                    // likewise
  std::string key_;                      // likewise
  std::string fingerprint_;              // of the result being written
  std::unordered_map<uint64_t, uint32_t> key_counts_;  // results per key hash, in the file
};

#endif  // FERRULE_OUTPUT_SARIF_REPORT_H_
