// The unified diff of one file's rewrite, built from its edits: no diff
// algorithm runs. The edits are gathered into changes, each a run of whole
// lines of the loaded text that some edit touches (edits that share a line
// share a change); each change's new lines are written by
// write_edited_range exactly as the rewrite writes them, and the lines at
// its start and end that come out as they were are handed back to the
// context. The lines no edit touches are written unchanged by the rewrite
// as long as it changes no line end; when it does (a carriage return
// dropped, or one added for CR LF), every line may change and the whole
// file is one change, taken from the bytes as stored: then the stored and
// the loaded text may differ (lex_t turns lone carriage returns into line
// feeds), and the old side must be the stored one. Changes closer than
// twice the context share a hunk. Tested by output/unified_diff_test.cc,
// and against git apply and patch by tests/diff.

#include "output/unified_diff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t context_lines = 3;

// The lines of a text: line i runs from its start to the start of line
// i + 1, its line feed included; a text has as many lines as line starts,
// and none when it is empty. Nothing is held per line: a line's start is
// found from the line looked at last, so that lines looked at in order,
// forwards or backwards, pass over each byte about once (a diff of a file
// of many lines holds no array of them).
struct lines_t {
  std::string_view text;

  lines_t() = default;
  explicit lines_t(std::string_view t)
      : lines_t(t, static_cast<uint32_t>(std::count(t.begin(), t.end(), '\n')) +
                       (!t.empty() && t.back() != '\n' ? 1 : 0)) {}
  // A text of `count` lines.
  lines_t(std::string_view t, uint32_t count) : text(t), lines_(count) {}

  uint32_t count() const { return lines_; }
  std::string_view line(uint32_t i) const {
    const uint32_t begin = start(i);
    return text.substr(begin, end_of_line(begin) - begin);
  }
  // The start of line i (i <= count(); the end of the text for count()).
  uint32_t start(uint32_t i) const {
    while (at_line_ < i) {
      at_start_ = end_of_line(at_start_);
      ++at_line_;
    }
    while (at_line_ > i) {
      // The byte before is the line feed that ends line at_line_ - 1, or
      // its last byte.
      at_start_ = start_of_line_at(at_start_ - 1);
      --at_line_;
    }
    return at_start_;
  }
  // The line that holds the byte at `offset` (< the text's length). Ahead
  // of the last line looked at, the line feeds on the way are counted; an
  // offset before it is counted from the start.
  uint32_t line_of(uint32_t offset) const {
    if (offset < at_start_) {
      at_line_ = 0;
      at_start_ = 0;
    }
    const char* data = text.data();
    const auto feeds = std::count(data + at_start_, data + offset, '\n');
    if (feeds != 0) {
      at_line_ += static_cast<uint32_t>(feeds);
      at_start_ = start_of_line_at(offset);
    }
    return at_line_;
  }

 private:
  // The end of the line that begins at `from`: after its line feed, or the
  // end of the text.
  uint32_t end_of_line(uint32_t from) const {
    const void* feed = std::memchr(text.data() + from, '\n', text.size() - from);
    return feed != nullptr
               ? static_cast<uint32_t>(static_cast<const char*>(feed) - text.data()) + 1
               : static_cast<uint32_t>(text.size());
  }
  // The start of the line that holds the byte at `offset` (or, at the end
  // of the text, of the line that ends there without a line feed).
  uint32_t start_of_line_at(uint32_t offset) const {
    const void* feed = memrchr(text.data(), '\n', offset);
    return feed != nullptr
               ? static_cast<uint32_t>(static_cast<const char*>(feed) - text.data()) + 1
               : 0;
  }

  uint32_t lines_ = 0;
  // A line and its start, for the next look-up to go on from.
  mutable uint32_t at_line_ = 0;
  mutable uint32_t at_start_ = 0;
};

// Lines old_first..old_first+old_count-1 of the old text replaced by
// `new_lines`, of a text that outlives the change.
struct change_t {
  uint32_t old_first = 0;
  uint32_t old_count = 0;
  lines_t new_lines;
};

// True when the rewrite writes every line end of `stored` as it is.
bool keeps_line_ends(std::string_view stored, line_ends_t line_ends) {
  if (line_ends == line_ends_t::as_loaded)
    return true;
  if (line_ends == line_ends_t::line_feed)
    return stored.find('\r') == std::string_view::npos;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r' && (i + 1 == stored.size() || stored[i + 1] != '\n'))
      return false;
    if (stored[i] == '\n' && (i == 0 || stored[i - 1] != '\r'))
      return false;
  }
  return true;
}

// Moves the lines that a change leaves as they were at its start and its
// end out of it. False when nothing is left.
bool trim_change(const lines_t& old_lines, change_t* c) {
  lines_t& added = c->new_lines;
  const uint32_t added_count = added.count();
  uint32_t head = 0;
  while (head < c->old_count && head < added_count &&
         old_lines.line(c->old_first + head) == added.line(head))
    ++head;
  uint32_t tail = 0;
  while (tail < c->old_count - head && tail < added_count - head &&
         old_lines.line(c->old_first + c->old_count - 1 - tail) ==
             added.line(added_count - 1 - tail))
    ++tail;
  c->old_first += head;
  c->old_count -= head + tail;
  if (head + tail != 0) {
    const uint32_t from = added.start(head);
    const uint32_t to = added.start(added_count - tail);
    added = lines_t(added.text.substr(from, to - from), added_count - head - tail);
  }
  return c->old_count > 0 || added.count() != 0;
}

// An empty string with room for every byte that write_edited_range can
// write from `loaded` and `edits`, for a stream to write into without
// copying a long text as it grows (the part of the room never written is
// never touched).
std::string room_for_edited_text(std::string_view loaded, const edit_queue_t& edits,
                                 line_ends_t line_ends) {
  size_t room = loaded.size();
  for (const text_edit_t& e : edits)
    room += e.text.size();
  if (line_ends == line_ends_t::crlf)
    room *= 2;  // a carriage return before every line feed
  std::string text;
  text.reserve(room);
  return text;
}

// The changes of the edits, on the lines of the loaded text; their new
// lines view *new_texts.
std::vector<change_t> edit_changes(const lines_t& old_lines, const edit_queue_t& edits,
                                   line_ends_t line_ends, std::string* new_texts) {
  struct span_t {
    uint32_t first_line, last_line;
    size_t text_begin, text_end;  // in *new_texts
  };
  std::vector<span_t> spans;
  std::ostringstream text(room_for_edited_text(old_lines.text, edits, line_ends));
  const uint32_t size = static_cast<uint32_t>(old_lines.text.size());
  auto it = edits.begin();
  while (it != edits.end() && it->from < size) {
    // The lines of this edit and of every later one that begins on them.
    auto first = it;
    const uint32_t first_line = old_lines.line_of(it->from);
    uint32_t last_line = first_line;
    for (; it != edits.end() && it->from < size; ++it) {
      const uint32_t from_line = old_lines.line_of(it->from);
      if (from_line > last_line)
        break;
      const uint32_t to_line =
          it->to > it->from ? old_lines.line_of(std::min(it->to, size - 1)) : from_line;
      last_line = std::max(last_line, to_line);
    }
    const size_t text_begin = static_cast<size_t>(text.tellp());
    const uint32_t range_begin = old_lines.start(first_line);
    write_edited_range(text, old_lines.text, range_begin, old_lines.start(last_line + 1), first,
                       it, line_ends);
    spans.push_back(span_t{first_line, last_line, text_begin, static_cast<size_t>(text.tellp())});
  }
  *new_texts = std::move(text).str();
  std::vector<change_t> changes;
  for (const span_t& span : spans) {
    change_t c;
    c.old_first = span.first_line;
    c.old_count = span.last_line - span.first_line + 1;
    c.new_lines = lines_t(
        std::string_view(*new_texts).substr(span.text_begin, span.text_end - span.text_begin));
    if (trim_change(old_lines, &c))
      changes.push_back(c);
  }
  return changes;
}

// Appends one line of a hunk with its mark, and the note after a last
// line without a line feed.
void append_line(char mark, std::string_view line, std::string* out) {
  out->push_back(mark);
  out->append(line);
  if (line.empty() || line.back() != '\n')
    out->append("\n\\ No newline at end of file\n");
}

// "@@ -a,b +c,d @@": an empty range is numbered by the line before it.
void append_range(char mark, uint32_t first, uint32_t count, std::string* out) {
  out->push_back(mark);
  out->append(std::to_string(count == 0 ? first : first + 1));
  out->push_back(',');
  out->append(std::to_string(count));
}

// Writes *out to `to` and empties it once it holds a part's worth, so that
// a long diff is never held whole.
void write_part(std::ostream& to, std::string* out) {
  constexpr size_t part_size = size_t{64} * 1024;
  if (out->size() < part_size)
    return;
  to.write(out->data(), static_cast<std::streamsize>(out->size()));
  out->clear();
}

// Appends the hunks to *out, writing what it holds to `to` in parts on the
// way; what is left of the last part stays in *out.
void append_hunks(const lines_t& old_lines, const std::vector<change_t>& changes,
                  std::ostream& to, std::string* out) {
  int64_t delta = 0;  // new line numbers less old ones, before the hunk
  size_t i = 0;
  while (i < changes.size()) {
    size_t last = i;
    while (last + 1 < changes.size() &&
           changes[last + 1].old_first - (changes[last].old_first + changes[last].old_count) <=
               2 * context_lines)
      ++last;
    const uint32_t begin = changes[i].old_first - std::min(changes[i].old_first, context_lines);
    const uint32_t end = std::min(
        old_lines.count(), changes[last].old_first + changes[last].old_count + context_lines);
    int64_t hunk_delta = 0;
    for (size_t k = i; k <= last; ++k)
      hunk_delta += static_cast<int64_t>(changes[k].new_lines.count()) - changes[k].old_count;
    const uint32_t old_count = end - begin;
    const uint32_t new_count = static_cast<uint32_t>(old_count + hunk_delta);
    out->append("@@ ");
    append_range('-', begin, old_count, out);
    out->push_back(' ');
    append_range('+', static_cast<uint32_t>(begin + delta), new_count, out);
    out->append(" @@\n");
    uint32_t line = begin;
    for (size_t k = i; k <= last; ++k) {
      const change_t& c = changes[k];
      for (; line < c.old_first; ++line) {
        append_line(' ', old_lines.line(line), out);
        write_part(to, out);
      }
      for (; line < c.old_first + c.old_count; ++line) {
        append_line('-', old_lines.line(line), out);
        write_part(to, out);
      }
      for (uint32_t n = 0; n < c.new_lines.count(); ++n) {
        append_line('+', c.new_lines.line(n), out);
        write_part(to, out);
      }
    }
    for (; line < end; ++line) {
      append_line(' ', old_lines.line(line), out);
      write_part(to, out);
    }
    delta += hunk_delta;
    i = last + 1;
  }
}

}  // namespace

std::string diff_path(std::string_view name) {
  if (name.empty() || name.front() == '/')
    return std::string(name);
  std::string path = ".";
  size_t p = 0;
  while (p <= name.size()) {
    size_t slash = name.find('/', p);
    if (slash == std::string_view::npos)
      slash = name.size();
    const std::string_view part = name.substr(p, slash - p);
    if (part == "..")
      return std::string(name);
    if (!part.empty() && part != ".") {
      path += '/';
      path += part;
    }
    p = slash + 1;
  }
  return path == "." ? std::string(name) : path;
}

void append_diff_name(std::string_view name, std::string* out) {
  const std::string path = diff_path(name);
  bool quoted = false;
  for (char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
      quoted = true;
  }
  if (!quoted) {
    out->append(path);
    if (path.find(' ') != std::string::npos)
      out->push_back('\t');
    return;
  }
  static const char escapes[] = "abtnvfr";  // the C escapes of 7 to 13
  out->push_back('"');
  for (char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(ch);
    } else if (c >= 7 && c <= 13) {
      out->push_back('\\');
      out->push_back(escapes[c - 7]);
    } else if (c < 0x20 || c == 0x7f) {
      out->push_back('\\');
      out->push_back(static_cast<char>('0' + (c >> 6)));
      out->push_back(static_cast<char>('0' + ((c >> 3) & 7)));
      out->push_back(static_cast<char>('0' + (c & 7)));
    } else {
      out->push_back(ch);
    }
  }
  out->push_back('"');
}

bool write_unified_diff(std::ostream& out, std::string_view name, std::string_view stored,
                        std::string_view loaded, const edit_queue_t& edits,
                        line_ends_t line_ends) {
  if (edits.empty())
    return false;
  std::string new_text;  // what the changes' new lines view
  std::vector<change_t> changes;
  const lines_t stored_lines(stored);
  if (stored == loaded && keeps_line_ends(stored, line_ends)) {
    changes = edit_changes(stored_lines, edits, line_ends, &new_text);
    if (changes.empty())
      return false;
  } else {
    std::ostringstream text(room_for_edited_text(loaded, edits, line_ends));
    write_edited_range(text, loaded, 0, static_cast<uint32_t>(loaded.size()), edits.begin(),
                       edits.end(), line_ends);
    new_text = std::move(text).str();
    if (new_text == stored)
      return false;
    change_t whole;
    whole.old_count = stored_lines.count();
    whole.new_lines = lines_t(new_text);
    changes.push_back(whole);
  }
  std::string diff = "--- ";
  append_diff_name(name, &diff);
  diff.append("\n+++ ");
  append_diff_name(name, &diff);
  diff.push_back('\n');
  append_hunks(stored_lines, changes, out, &diff);
  out.write(diff.data(), static_cast<std::streamsize>(diff.size()));
  return true;
}
