// write_edited_text walks the queue once from the front, after appending an
// end edit at the text's length. Before each edit the untouched stretch
// since the previous one is copied straight out of the loaded buffer, one
// write per run of bytes between carriage returns (which are dropped),
// for CR LF line ends between carriage returns and line feeds (each line
// feed written as CR LF), or as loaded in one write; then the edit's text is written in one piece (or
// with its line feeds as CR LF), and a replacement skips the bytes it
// replaces. `next`, the first byte not yet handled, never moves back and
// never goes past the end of the text, so a misplaced or oversized edit can
// neither repeat text nor read beyond it. Every byte of a stretch is
// written on its own terms, whatever comes before it, so a stretch can be
// written in pieces: write_edited_range writes one piece of the whole, as
// the diff needs it. Tested by output/edit_queue_test.cc.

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

// Writes the n bytes at p to out, leaving out every carriage return and
// writing every line feed as CR LF.
void write_as_crlf(std::ostream& out, const char* p, size_t n) {
  const char* end = p + n;
  while (p < end) {
    const char* stop = p;
    while (stop < end && *stop != '\r' && *stop != '\n')
      ++stop;
    if (stop > p)
      out.write(p, stop - p);
    if (stop == end)
      return;
    if (*stop == '\n')
      out.write("\r\n", 2);
    p = stop + 1;
  }
}

void write_stretch(std::ostream& out, const char* p, size_t n, line_ends_t line_ends) {
  if (line_ends == line_ends_t::crlf)
    write_as_crlf(out, p, n);
  else if (line_ends == line_ends_t::as_loaded)
    out.write(p, static_cast<std::streamsize>(n));
  else
    write_without_cr(out, p, n);
}

}  // namespace

line_ends_t kept_line_ends(std::string_view loaded) {
  const size_t feed = loaded.find('\n');
  if (feed != std::string_view::npos && feed > 0 && loaded[feed - 1] == '\r')
    return line_ends_t::crlf;
  return line_ends_t::line_feed;
}

void write_edited_text(std::ostream& out, std::string_view loaded, edit_queue_t* edits) {
  write_edited_text(out, loaded, edits, line_ends_t::line_feed);
}

void write_edited_text(std::ostream& out, std::string_view loaded, edit_queue_t* edits,
                       line_ends_t line_ends) {
  const uint32_t size = static_cast<uint32_t>(loaded.size());
  edits->append(text_edit_t{size, size, std::string()});
  write_edited_range(out, loaded, 0, size, edits->begin(), edits->end(), line_ends);
}

void write_edited_range(std::ostream& out, std::string_view loaded, uint32_t begin,
                        uint32_t end, const edit_queue_t::const_iterator& first,
                        const edit_queue_t::const_iterator& last, line_ends_t line_ends) {
  const uint32_t size = std::min(end, static_cast<uint32_t>(loaded.size()));
  const char* text = loaded.data();
  uint32_t next = std::min(begin, size);  // first byte of the text not yet handled
  for (auto it = first; it != last; ++it) {
    const text_edit_t& e = *it;
    uint32_t from = std::min(e.from, size);
    if (next < from) {
      write_stretch(out, text + next, from - next, line_ends);
      next = from;
    }
    if (e.from >= size)
      continue;  // at or beyond the end: nothing is written
    if (line_ends == line_ends_t::crlf)
      write_as_crlf(out, e.text.data(), e.text.size());
    else if (!e.text.empty())
      out.write(e.text.data(), static_cast<std::streamsize>(e.text.size()));
    if (e.from < e.to) {
      // The bytes from..to are replaced; the byte after `to` comes next.
      uint32_t after = e.to >= size ? size : e.to + 1;
      next = std::max(next, after);
    }
  }
  if (next < size)
    write_stretch(out, text + next, size - next, line_ends);
}
