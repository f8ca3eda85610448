#ifndef FERRULE_SCAN_LEX_H_
#define FERRULE_SCAN_LEX_H_

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How lex_t::open reads an opened file, like POSIX read: the number of
// bytes read, 0 at the end of the file, or -1 with errno set. A seam for
// tests, which substitute short or failing reads.
struct lex_read_t {
  long (*read)(void* context, int fd, char* buffer, uint32_t count);
  void* context;
};

// A set of bytes for the run-skipping operations of lex_t, with the line
// feed marked when it is no member, so that a run is passed over and its
// lines counted in one loop. A carriage return is never a member: get
// never delivers one.
struct lex_byte_set_t {
  enum : uint8_t { other = 0, member = 1, line_feed = 2 };
  uint8_t kind[256] = {};  // member, or line_feed for "\n" when no member
  int16_t single = -1;     // the one member of a set of one, else -1
  // A set of one to eight members, or of all bytes but two to eight, is
  // also held as those probe bytes, each repeated over 16 bytes, for a
  // search of 16 bytes at a time.
  uint8_t probe_count = 0;        // 0: no probes
  bool probes_are_members = true; // false: the probes are the non-members
  alignas(16) uint8_t probes[8][16] = {};

  bool has(char c) const {
    return kind[static_cast<unsigned char>(c)] == member;
  }
};

namespace lex_detail {

constexpr lex_byte_set_t finish(lex_byte_set_t set) {
  set.kind[static_cast<unsigned char>('\r')] = lex_byte_set_t::other;
  uint8_t& feed = set.kind[static_cast<unsigned char>('\n')];
  if (feed != lex_byte_set_t::member)
    feed = lex_byte_set_t::line_feed;
  int members = 0;
  for (int c = 0; c < 256; ++c) {
    if (set.kind[c] == lex_byte_set_t::member) {
      ++members;
      set.single = static_cast<int16_t>(c);
    }
  }
  if (members != 1)
    set.single = -1;
  // The probes: the members when there are one to eight of them, or else
  // the non-members (the carriage return among them) when there are two
  // to eight.
  bool as_members = members >= 1 && members <= 8;
  int non_members = 256 - members;
  if (as_members || (non_members >= 2 && non_members <= 8)) {
    int n = 0;
    for (int c = 0; c < 256; ++c) {
      if ((set.kind[c] == lex_byte_set_t::member) == as_members) {
        for (uint8_t& byte : set.probes[n])
          byte = static_cast<uint8_t>(c);
        ++n;
      }
    }
    set.probe_count = static_cast<uint8_t>(n);
    set.probes_are_members = as_members;
  }
  return set;
}

}  // namespace lex_detail

// The set of the bytes in `members`.
constexpr lex_byte_set_t lex_byte_set(std::string_view members) {
  lex_byte_set_t set;
  for (char c : members)
    set.kind[static_cast<unsigned char>(c)] = lex_byte_set_t::member;
  return lex_detail::finish(set);
}

// The set of every byte but those in `non_members` (and the carriage
// return).
constexpr lex_byte_set_t lex_byte_set_except(std::string_view non_members) {
  lex_byte_set_t set;
  for (uint8_t& kind : set.kind)
    kind = lex_byte_set_t::member;
  for (char c : non_members)
    set.kind[static_cast<unsigned char>(c)] = lex_byte_set_t::other;
  return lex_detail::finish(set);
}

// One Java source file held in memory for one file's pass. Offsets into the
// text are the coordinates of the whole program: byte offsets counted from
// 0, carriage returns included. Besides get and unget, which take one
// character at a time, get_next_of, get_next_of_nested and take_run pass
// over whole runs of characters in one loop over the buffer and leave the
// reader exactly as the same characters taken one at a time would.
class lex_t {
 public:
  lex_t() = default;
  lex_t(const lex_t&) = delete;
  lex_t& operator=(const lex_t&) = delete;

  // Loads the whole file. Returns 0, or -2 after writing the reason to
  // `err`; the reader then stays empty. Only regular files below 4 GiB are
  // loaded. When the file ends before its reported length, the bytes read
  // are the text; a failing read refuses the file.
  int open(const std::string& name, std::ostream& err);
  int open(const std::string& name, const lex_read_t& how, std::ostream& err);

  // Takes `bytes` as the loaded text of a file called `name`, as open would
  // after reading it. For tests and fuzzing.
  void assign(const std::string& name, std::string_view bytes);

  // Delivers the next character, skipping carriage returns. Returns 0, or
  // -1 at the end of the text (*c is then not set).
  int get(char* c) {
    for (;;) {
      if (pos_ == size_)
        return -1;
      char ch = text_[pos_++];
      if (ch == '\n')
        ++line_;
      if (ch == '\r')
        continue;
      last_ = pos_ - 1;
      *c = ch;
      return 0;
    }
  }

  // Steps back one byte; the scanner never calls it twice in a row.
  void unget() {
    if (pos_ > 0) {
      --pos_;
      if (text_[pos_] == '\n')
        --line_;
    }
  }

  // Consumes characters as repeated calls of get would until one of `stops`
  // comes, and delivers that one as get does. Returns 0 with *c set, or -1
  // at the end of the text (*c is then not set). Either way line and
  // last_offset are what those get calls would have left.
  int get_next_of(const lex_byte_set_t& stops, char* c) {
    const char* text = text_.get();
    const uint32_t size = size_;
    const uint32_t from = pos_;
    uint32_t feeds = 0;
    const uint32_t p = find_member(stops, text, from, size, &feeds);
    return deliver(from, p, feeds, c);
  }

  // As repeated calls of get_next_of with `stops` would, except that the
  // members of `openers` and `closers` (which must be members of `stops`)
  // are counted on *level and passed over: an opener adds 1, a closer
  // takes 1 away, and a closer that takes *level to 0 is delivered. Every
  // other member of `stops` is delivered as get_next_of delivers it.
  int get_next_of_nested(const lex_byte_set_t& stops, const lex_byte_set_t& openers,
                         const lex_byte_set_t& closers, int* level, char* c) {
    const char* text = text_.get();
    const uint32_t size = size_;
    const uint32_t from = pos_;
    uint32_t feeds = 0;
    uint32_t p = from;
#if defined(__SSE2__)
    if (stops.probe_count != 0 && stops.probes_are_members) {
      // 16 bytes at a time; every member in a step is looked at from the
      // step's mask, without searching again.
      const __m128i line_feed = _mm_set1_epi8('\n');
      const bool count = !stops.has('\n');
      while (size - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        unsigned hits = probe_hits(stops, bytes);
        const unsigned feed_bits =
            count ? static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed))) : 0u;
        for (; hits != 0; hits &= hits - 1) {
          const unsigned at = static_cast<unsigned>(__builtin_ctz(hits));
          const char ch = text[p + at];
          if (openers.has(ch))
            ++*level;
          else if (!closers.has(ch) || --*level == 0)
            return deliver(from, p + at, feeds + bit_count(feed_bits & ((1u << at) - 1u)), c);
        }
        feeds += bit_count(feed_bits);
        p += 16;
      }
    }
#endif
    for (;;) {
      p = find_member(stops, text, p, size, &feeds);
      if (p == size)
        break;
      const char ch = text[p];
      if (openers.has(ch)) {
        ++*level;
      } else if (closers.has(ch)) {
        if (--*level == 0)
          break;
      } else {
        break;
      }
      ++p;  // an opener or closer passed over
    }
    return deliver(from, p, feeds, c);
  }

  // Appends to *out every character that get would deliver from here on
  // while it belongs to `members` (carriage returns are passed over and
  // not appended). The first character that does not belong is left to be
  // read next, as get followed by unget would leave it; line and
  // last_offset are what those calls would have left.
  void take_run(const lex_byte_set_t& members, std::string* out) {
    const char* text = text_.get();
    const uint32_t size = size_;
    const uint32_t from = pos_;
    uint32_t p = from;
    uint32_t feeds = 0;
    const bool feeds_belong = members.has('\n');
    for (;;) {
      uint32_t start = p;
      while (p < size && members.has(text[p]))
        ++p;
      if (feeds_belong)
        feeds += count_feeds(text + start, text + p);
      out->append(text + start, p - start);
      if (p < size && text[p] == '\r') {
        ++p;  // passed over, never appended
        continue;
      }
      break;
    }
    passed_over(from, p, feeds);
    // The character after the run is read and put back: it becomes the
    // last delivered one and the reading position stays on it (a line
    // feed counted by get is uncounted by unget).
    if (p < size)
      last_ = p;
  }

  int32_t line() const { return static_cast<int32_t>(line_); }
  uint32_t last_offset() const { return last_; }
  const std::string& file_name() const { return file_name_; }
  uint32_t size() const { return size_; }
  const char* data() const { return text_.get(); }
  std::string_view text() const { return {text_.get(), size_}; }

  // Writes "NAME, LINE : " and flushes.
  void print_position(std::ostream& out) const;

  // Appends the bytes from..to (both included) to *out, dropping carriage
  // returns and keeping every other byte. Nothing when from > to. Both
  // offsets should lie inside the text; the range is cut at its end.
  void copy_range(uint32_t from, uint32_t to, std::string* out) const;

 private:
  // The offset of the first member of `stops` from `p` on, or `size`,
  // adding the line feeds passed over to *feeds.
  static uint32_t find_member(const lex_byte_set_t& stops, const char* text, uint32_t p,
                              uint32_t size, uint32_t* feeds) {
#if defined(__SSE2__)
    // A line feed alone is found by the library's search; any other set
    // with probes is searched with them, which counts the line feeds on
    // the way.
    const bool by_memchr = stops.single == '\n' || (stops.single >= 0 && stops.probe_count == 0);
#else
    const bool by_memchr = stops.single >= 0;
#endif
    if (by_memchr) {
      // One byte to find: the library's search, then the line feeds
      // before it.
      const void* hit = std::memchr(text + p, stops.single, size - p);
      uint32_t at = hit != nullptr ? static_cast<uint32_t>(static_cast<const char*>(hit) - text) : size;
      if (stops.single != '\n')
        *feeds += count_feeds(text + p, text + at);
      return at;
    }
    // With probes 16 bytes at a time, then byte by byte through the table.
    // A set named by its non-members stops at most bytes, so its runs are
    // short: the first few bytes go through the table first.
    bool found = false;
    if (!stops.probes_are_members) {
      uint32_t first_few = size - p < 8 ? size : p + 8;
      p = search_table(stops, text, p, first_few, feeds, &found);
    }
#if defined(__SSE2__)
    if (!found && stops.probe_count != 0)
      p = search_probes(stops, text, p, size, feeds);
#endif
    if (!found)
      p = search_table(stops, text, p, size, feeds, &found);
    return p;
  }

  // The bytes from..p-1, holding `feeds` line feeds, have been passed over;
  // delivers the byte at p as get does, or returns -1 when p is the end.
  int deliver(uint32_t from, uint32_t p, uint32_t feeds, char* c) {
    passed_over(from, p, feeds);
    if (p == size_)
      return -1;
    const char ch = text_[p];
    pos_ = p + 1;
    last_ = p;
    if (ch == '\n')
      ++line_;
    *c = ch;
    return 0;
  }

  // Passes over the bytes from `p` up to `to` that are no member of `set`,
  // adding the line feeds among them to *feeds. Returns the offset of the
  // first member, with *found set, or `to`.
  static uint32_t search_table(const lex_byte_set_t& set, const char* text, uint32_t p,
                               uint32_t to, uint32_t* feeds, bool* found) {
    for (; p < to; ++p) {
      uint8_t kind = set.kind[static_cast<unsigned char>(text[p])];
      if (kind == lex_byte_set_t::other)
        continue;
      if (kind == lex_byte_set_t::member) {
        *found = true;
        return p;
      }
      ++*feeds;  // a line feed passed over
    }
    return p;
  }

#if defined(__SSE2__)
  // Passes over the bytes from `p` that are no member of `set`, 16 at a
  // time while 16 are left, adding the line feeds among them to *feeds.
  // Returns the offset of the first member, or of the first byte of the
  // last, shorter stretch, which the caller searches byte by byte.
  static uint32_t search_probes(const lex_byte_set_t& set, const char* text,
                                uint32_t p, uint32_t size, uint32_t* feeds) {
    const __m128i line_feed = _mm_set1_epi8('\n');
    const bool count_feeds = !set.has('\n');
    while (size - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
      const unsigned hits = probe_hits(set, bytes);
      unsigned feed_bits =
          count_feeds ? static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed)))
                      : 0u;
      if (hits != 0) {
        unsigned at = static_cast<unsigned>(__builtin_ctz(hits));
        *feeds += bit_count(feed_bits & ((1u << at) - 1u));
        return p + at;
      }
      *feeds += bit_count(feed_bits);
      p += 16;
    }
    return p;
  }

  // Bit i set: byte i of `bytes` is a member of `set`.
  static unsigned probe_hits(const lex_byte_set_t& set, __m128i bytes) {
    __m128i equal = _mm_setzero_si128();
    for (int i = 0; i < set.probe_count; ++i) {
      const __m128i probe = _mm_load_si128(reinterpret_cast<const __m128i*>(set.probes[i]));
      equal = _mm_or_si128(equal, _mm_cmpeq_epi8(bytes, probe));
    }
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(equal));
    return set.probes_are_members ? hits : ~hits & 0xffffu;
  }

  static uint32_t bit_count(unsigned bits) {
    uint32_t n = 0;
    for (; bits != 0; bits &= bits - 1)
      ++n;
    return n;
  }
#endif

  // The number of line feeds in [first, stop).
  static uint32_t count_feeds(const char* first, const char* stop) {
    uint32_t feeds = 0;
    for (;;) {
      const void* feed = std::memchr(first, '\n', static_cast<size_t>(stop - first));
      if (feed == nullptr)
        return feeds;
      ++feeds;
      first = static_cast<const char*>(feed) + 1;
    }
  }

  // The bytes from..to-1, holding `feeds` line feeds, have been passed
  // over as by get: the reading position moves to `to`, the lines are
  // counted, and the last of those bytes that is no carriage return
  // becomes the last delivered character.
  void passed_over(uint32_t from, uint32_t to, uint32_t feeds) {
    line_ += feeds;
    pos_ = to;
    if (to == from)
      return;
    const char* text = text_.get();
    if (text[to - 1] != '\r') {
      last_ = to - 1;  // the usual case: the run does not end in a CR
      return;
    }
    for (uint32_t i = to - 1; i > from; --i) {
      if (text[i - 1] != '\r') {
        last_ = i - 1;
        return;
      }
    }
  }

  std::unique_ptr<char[]> text_;  // every byte of the file as stored
  std::string file_name_;         // empty until open succeeds
  uint32_t size_ = 0;             // bytes in text_
  uint32_t pos_ = 0;              // offset of the next byte to read
  // 1 + line feeds consumed. Unsigned, so that a file of more than 2^31
  // line feeds wraps instead of overflowing.
  uint32_t line_ = 1;
  uint32_t last_ = 0;             // offset of the last delivered character
};

#endif  // FERRULE_SCAN_LEX_H_
