#ifndef FERRULE_OUTPUT_EDIT_QUEUE_H_
#define FERRULE_OUTPUT_EDIT_QUEUE_H_

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>

#include "check/declaration_check.h"

// One pending change of the loaded text: an insertion in front of the byte
// at `from` when `to` <= `from`, else a replacement of the bytes
// from..to (both included).
struct text_edit_t {
  uint32_t from = 0;  // byte offset into the text as loaded
  uint32_t to = 0;    // last replaced byte, when greater than from
  std::string text;   // written unchanged at that place
};

// A file's edits in the order of appending, which is the order of
// application; `from` never decreases from one edit to the next. The
// checks append to it through add_edit.
class edit_queue_t : public edit_sink_t {
 public:
  using const_iterator = std::deque<text_edit_t>::const_iterator;

  void append(text_edit_t edit) { edits_.push_back(std::move(edit)); }
  void add_edit(uint32_t from, uint32_t to, std::string text) override {
    edits_.push_back(text_edit_t{from, to, std::move(text)});
  }
  size_t size() const { return edits_.size(); }
  bool empty() const { return edits_.empty(); }
  void clear() { edits_.clear(); }
  const_iterator begin() const { return edits_.begin(); }
  const_iterator end() const { return edits_.end(); }

 private:
  std::deque<text_edit_t> edits_;
};

// Writes the loaded text with the edits applied to `out`: unchanged
// stretches lose their carriage returns, edit texts are written as they
// are, and edits at or beyond the end of the text write nothing. Appends
// the end edit to `edits`.
void write_edited_text(std::ostream& out, std::string_view loaded, edit_queue_t* edits);

#endif  // FERRULE_OUTPUT_EDIT_QUEUE_H_
