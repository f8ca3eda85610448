#ifndef FERRULE_OUTPUT_SARIF_REPORT_H_
#define FERRULE_OUTPUT_SARIF_REPORT_H_

#include <array>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/report.h"

// A growable run of bytes for a writer that appends many small pieces:
// room is made once for what follows, and the pieces go in without the
// calls and checks of a std::string. Its bytes stay where they are until
// it grows or clear_and_trim() frees a large buffer.
class byte_buffer_t {
 public:
  byte_buffer_t() = default;
  byte_buffer_t(const byte_buffer_t&) = delete;
  byte_buffer_t& operator=(const byte_buffer_t&) = delete;

  const char* data() const { return data_.get(); }
  char* data() { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_.get(), size_}; }

  // Makes room for `n` more bytes and returns where they go; commit()
  // then says how far they went.
  [[gnu::always_inline]] char* room(size_t n) {
    if (capacity_ - size_ < n)
      grow(n);
    return data_.get() + size_;
  }
  void commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
  // The end of the room made.
  const char* room_end() const { return data_.get() + capacity_; }

  [[gnu::always_inline]] void append(std::string_view bytes) {
    char* at = room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  [[gnu::always_inline]] void push_back(char c) {
    *room(1) = c;
    ++size_;
  }
  [[gnu::always_inline]] byte_buffer_t& operator+=(std::string_view bytes) {
    append(bytes);
    return *this;
  }
  [[gnu::always_inline]] byte_buffer_t& operator+=(char c) {
    push_back(c);
    return *this;
  }
  void clear() { size_ = 0; }
  // Keeps the first `n` bytes.
  void truncate(size_t n) { size_ = n < size_ ? n : size_; }
  // Empties it; a buffer grown large is freed.
  void clear_and_trim();

 private:
  void grow(size_t n);

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// One SARIF 2.1.0 log of the whole run. Each finding is a result with its
// rule, its message and its place (columns in Unicode code points); when
// the rewrite would change the declaration's comment, the declaration's
// first result carries that change as a fix: the old comment's bytes
// replaced, or the new one inserted, with exactly the text the rewrite
// writes. Each later result of that declaration names the first one's
// place as a related location instead of repeating the fix. Each result
// carries a partial fingerprint, "ferruleKeyHash/v1", a hash of the
// finding's stable key (check/finding_key.h) without the file's name and
// the number of equal keys before it in the file, so that it stays the
// same when lines move. A comment that the rewrite lays out anew without
// any finding is a result of its own, of the rule "comment-layout" at
// level "note", with its fix. A failed file is a tool execution
// notification, and the invocation then did not succeed.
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
  // The slot of key_counts_ for `hash`: its own, or a free one, then
  // counted as used.
  std::pair<uint64_t, uint32_t>& key_slot(uint64_t hash);
  // Appends the fix of `edit` to file_, as the value of "fixes".
  void write_fix(std::string_view declaration, const proposed_edit_t& edit);
  // Appends the physical location of `position` in the current file to
  // file_.
  void write_physical_location(source_position_t position);
  // Appends the rest of a result of the current file to file_, from
  // "level" on, with its closing "}". `holder_rule` is the rule of the
  // declaration's earlier result that holds its fix, if any: this result
  // then points to that one's place. When `holds_fix`, this result holds
  // it, and its place is kept for the results that follow.
  void write_result_rest(int rule_index, std::string_view level, std::string_view message,
                         source_position_t position, std::string_view declaration,
                         std::string_view holder_rule, bool holds_fix);

  std::ostream& out_;
  std::string version_;
  std::string information_uri_;
  std::string working_directory_;
  bool begun_ = false;
  bool any_result_ = false;
  bool all_passed_ = true;
  std::string notifications_;  // the JSON objects, joined by ","
  // The file of the current pass.
  byte_buffer_t uri_json_;  // its location as a JSON string
  std::string_view text_;
  // Its lines that hold a byte from 0x80 up, in order.
  struct multibyte_line_t {
    uint32_t line;
    uint32_t start;  // the offset of its first byte
  };
  std::vector<multibyte_line_t> multibyte_lines_;
  // Its results as JSON, each after ",\n", written out when the pass ends.
  byte_buffer_t file_;
  // The stretches of file_ that only a rewrite has, left out when the
  // file did not parse: the fixes, the related locations pointing to
  // them, the layout notes. In order, not overlapping.
  std::vector<std::pair<size_t, size_t>> rewrite_only_;
  std::string holder_location_;  // the physical location of the result with the fix
  std::string message_;          // kept from one result to the next
  std::string related_message_;  // likewise
  std::string key_;              // likewise
  // That of the result being written: 16 hex digits, ":" and a count.
  std::array<char, 32> fingerprint_{};
  size_t fingerprint_size_ = 0;
  // Results per key hash in the file: an open-addressing table, of a
  // power of two slots, a slot with a count of 0 being free.
  std::vector<std::pair<uint64_t, uint32_t>> key_counts_;
  size_t keys_ = 0;  // the slots in use
};

// Appends `text` to *out as a JSON string, quoted, as nlohmann::json's
// dump with error_handler_t::replace writes it: '"', '\\' and the
// control characters escaped ("\b", "\t", "\n", "\f", "\r", else
// "\u00XX"), everything else as it is, except that each malformed UTF-8
// sequence (its longest start that some well-formed sequence begins with,
// or a single byte) becomes U+FFFD. Returns whether `text` was well-formed
// UTF-8, that is, nothing was replaced.
bool append_json_string(std::string_view text, std::string* out);
bool append_json_string(std::string_view text, byte_buffer_t* out);

#endif  // FERRULE_OUTPUT_SARIF_REPORT_H_
