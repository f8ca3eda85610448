#ifndef FERRULE_OUTPUT_EDIT_QUEUE_H_
#define FERRULE_OUTPUT_EDIT_QUEUE_H_

#include <cstddef>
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
  // Removes the first `count` edits (those already written out).
  void drop_front(size_t count) {
    edits_.erase(edits_.begin(), edits_.begin() + static_cast<std::ptrdiff_t>(count));
  }
  const_iterator begin() const { return edits_.begin(); }
  const_iterator end() const { return edits_.end(); }

 private:
  std::deque<text_edit_t> edits_;
};

// How the edited text ends its lines.
enum class line_ends_t : uint8_t {
  line_feed,  // the text's carriage returns are dropped; edit texts as they are
  crlf,       // every line feed written as CR LF, edit texts included; no other CR
  as_loaded,  // every byte as loaded, carriage returns included; edit texts as they are
};

// The line ends that "-keeplineends" keeps for the loaded text: crlf when
// its first line feed comes right after a carriage return, else line_feed
// (also for a text without any line feed).
line_ends_t kept_line_ends(std::string_view loaded);

// Writes the loaded text with the edits applied to `out`: unchanged
// stretches lose their carriage returns, edit texts are written as they
// are, and edits at or beyond the end of the text write nothing. Appends
// the end edit to `edits`.
void write_edited_text(std::ostream& out, std::string_view loaded, edit_queue_t* edits);

// The same with `line_ends`; line_feed is the function above.
void write_edited_text(std::ostream& out, std::string_view loaded, edit_queue_t* edits,
                       line_ends_t line_ends);

// Writes the bytes begin..end-1 of the loaded text with the edits
// first..last applied, exactly as write_edited_text writes that stretch
// when the queue's edits before `first` all lie before `begin` and those
// from `last` on at or after `end`: the edits must lie in begin..end-1
// (an insertion at `end` belongs to the next stretch), `begin` and `end`
// must not fall inside a replaced range. `end` is cut at the text's length.
void write_edited_range(std::ostream& out, std::string_view loaded, uint32_t begin,
                        uint32_t end, const edit_queue_t::const_iterator& first,
                        const edit_queue_t::const_iterator& last, line_ends_t line_ends);

#endif  // FERRULE_OUTPUT_EDIT_QUEUE_H_
