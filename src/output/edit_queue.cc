// write_edited_text walks the queue once from the front, after appending an
// end edit at the text's length. Before each edit the untouched stretch
// since the previous one is copied straight out of the loaded buffer, one
// write per run of bytes between carriage returns (which are dropped); then
// the edit's text is written in one piece, and a replacement skips the bytes
// it replaces. `next`, the first byte not yet handled, never moves back and
// never goes past the end of the text, so a misplaced or oversized edit can
// neither repeat text nor read beyond it. Tested by output/edit_queue_test.cc.

#include "output/edit_queue.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

// Writes the n bytes at p to out, leaving out every carriage return.
void write_without_cr(std::ostream& out, const char* p, size_t n) {
  while (n > 0) {
    const void* cr = std::memchr(p, '\r', n);
    size_t run = cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : n;
    if (run > 0)
      out.write(p, static_cast<std::streamsize>(run));
    if (!cr)
      return;
    p += run + 1;  // the carriage return
    n -= run + 1;
  }
}

}  // namespace

void write_edited_text(std::ostream& out, std::string_view loaded, edit_queue_t* edits) {
  const uint32_t size = static_cast<uint32_t>(loaded.size());
  edits->append(text_edit_t{size, size, std::string()});
  const char* text = loaded.data();
  uint32_t next = 0;  // first byte of the text not yet handled
  for (const text_edit_t& e : *edits) {
    uint32_t from = std::min(e.from, size);
    if (next < from) {
      write_without_cr(out, text + next, from - next);
      next = from;
    }
    if (e.from >= size)
      continue;  // at or beyond the end: nothing is written
    if (!e.text.empty())
      out.write(e.text.data(), static_cast<std::streamsize>(e.text.size()));
    if (e.from < e.to) {
      // The bytes from..to are replaced; the byte after `to` comes next.
      uint32_t after = e.to >= size ? size : e.to + 1;
      next = std::max(next, after);
    }
  }
}
