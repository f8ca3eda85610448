#ifndef FERRULE_SCAN_LEX_H_
#define FERRULE_SCAN_LEX_H_

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "scan/file_identity.h"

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
  // The set as two tables of 16 entries, one for each half of a byte, for
  // a search of 32 bytes at a time with two table lookups: byte b is a
  // member when nibble_low[b & 15] & nibble_high[b >> 4] has one of the
  // bits 0 to 6 set, and a line feed to count (no member) when it has bit
  // 7. Each bit from 0 to 6 stands for the members of some high halves
  // that share their low halves; a set whose members need more than seven
  // such bits has no tables (has_nibbles false).
  enum : uint8_t { nibble_members = 0x7f, nibble_line_feed = 0x80 };
  bool has_nibbles = false;
  alignas(16) uint8_t nibble_low[16] = {};
  alignas(16) uint8_t nibble_high[16] = {};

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
  // The nibble tables: the members of each high half as a mask of low
  // halves, one bit for each distinct mask.
  uint16_t rows[16] = {};
  for (int c = 0; c < 256; ++c) {
    if (set.kind[c] == lex_byte_set_t::member)
      rows[c >> 4] = static_cast<uint16_t>(rows[c >> 4] | (1u << (c & 15)));
  }
  uint16_t classes[7] = {};
  int class_count = 0;
  set.has_nibbles = true;
  for (int high = 0; high < 16 && set.has_nibbles; ++high) {
    if (rows[high] == 0)
      continue;
    int k = 0;
    while (k < class_count && classes[k] != rows[high])
      ++k;
    if (k == class_count) {
      if (class_count == 7) {
        set.has_nibbles = false;
        break;
      }
      classes[class_count++] = rows[high];
    }
    set.nibble_high[high] = static_cast<uint8_t>(set.nibble_high[high] | (1u << k));
  }
  for (int k = 0; k < class_count && set.has_nibbles; ++k) {
    for (int low = 0; low < 16; ++low) {
      if ((classes[k] >> low) & 1u)
        set.nibble_low[low] = static_cast<uint8_t>(set.nibble_low[low] | (1u << k));
    }
  }
  if (!set.has_nibbles) {
    for (int i = 0; i < 16; ++i)
      set.nibble_low[i] = set.nibble_high[i] = 0;
  } else if (feed != lex_byte_set_t::member) {
    set.nibble_low['\n' & 15] |= lex_byte_set_t::nibble_line_feed;
    set.nibble_high['\n' >> 4] |= lex_byte_set_t::nibble_line_feed;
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

// The set of the bytes c for which is_member(c) holds (the carriage return
// never), for sets given as a byte class (scan/char_class.h).
template <typename predicate_t>
constexpr lex_byte_set_t lex_byte_set_if(predicate_t is_member) {
  lex_byte_set_t set;
  for (int c = 0; c < 256; ++c) {
    if (is_member(static_cast<char>(c)))
      set.kind[c] = lex_byte_set_t::member;
  }
  return lex_detail::finish(set);
}

// One Java source file held in memory for one file's pass. Offsets into the
// text are the coordinates of the whole program: byte offsets counted from
// 0, carriage returns included. Besides get and unget, which take one
// character at a time, get_next_of, get_next_of_nested and take_run pass
// over whole runs of characters in one loop over the buffer and leave the
// reader exactly as the same characters taken one at a time would.
// Whether lex_t::open holds the file locked while the reader lives: not
// at all, alone (for a pass that may replace it) or shared with other
// readers (for a pass that only reads it).
enum class lex_lock_t : uint8_t { none, exclusive, shared };

// A file opened ahead of the reader that will read it (lex_t::open_ahead):
// its descriptor, locked as asked, and its status once locked; closed with
// the object unless a reader took it.
class lex_opened_t {
 public:
  lex_opened_t() = default;
  lex_opened_t(lex_opened_t&& other) noexcept { *this = std::move(other); }
  lex_opened_t& operator=(lex_opened_t&& other) noexcept;
  ~lex_opened_t();

  // Whether the file was opened; if not, the reader's open does it all.
  bool opened() const { return fd_ >= 0; }

 private:
  friend class lex_t;

  int fd_ = -1;
  lex_lock_t lock_ = lex_lock_t::none;
  struct stat status_ {};
  bool through_link_ = false;
};

class lex_t {
 public:
  lex_t() = default;
  lex_t(const lex_t&) = delete;
  lex_t& operator=(const lex_t&) = delete;
  ~lex_t();

  // Loads the whole file. Returns 0, or -2 after writing the reason to
  // `err`; the reader then stays empty. Only regular files below 4 GiB are
  // loaded. When the file ends before its reported length, the bytes read
  // are the text; a failing read refuses the file. With lex_lock_t::exclusive
  // or shared the file is locked so (flock, waiting for a holder of a lock
  // that excludes it for at most 30 seconds, else "NAME is locked by
  // another process" and -2) before it is read, and stays locked until the
  // reader is destroyed or opens another file; when the file was replaced
  // meanwhile (once the lock is taken it has no name left, or, after a wait
  // for the lock, the name refers to another file), the file the name now
  // refers to is opened and locked instead. Where the file system cannot lock, the file is read
  // unlocked. FERRULE_TEST_LOCK_WAIT_MS in the environment sets another
  // limit, for tests.
  int open(const std::string& name, std::ostream& err, lex_lock_t lock = lex_lock_t::none);
  int open(const std::string& name, const lex_read_t& how, std::ostream& err,
           lex_lock_t lock = lex_lock_t::none);

  // Opens and locks the file as open would before reading it, for a
  // reader to read later (on another thread, for example), but writes
  // nothing and never waits: where open would write a reason, wait for a
  // lock or open the file again, the result is not opened, and the
  // reader's own open then does all that in its turn.
  static lex_opened_t open_ahead(const std::string& name, lex_lock_t lock);
  // Reads a file that open_ahead opened (under this name) as open would
  // read it after opening it; `opened` must be opened.
  int open(const std::string& name, lex_opened_t&& opened, std::ostream& err);

  // The loaded file as it was when it was read; not known after assign.
  const file_identity_t& identity() const { return identity_; }
  // The loaded file's whole status as it was read (its mode and owner for
  // a rewrite); only while identity() is known.
  const struct stat& status() const { return status_; }
  // Whether the name given to open is a symbolic link (the file read is
  // the one at the end of its chain).
  bool opened_through_link() const { return through_link_; }
  // The descriptor of the locked file while it is held, else -1; owned by
  // the reader.
  int held_fd() const { return held_fd_; }
  // Hands the descriptor of the locked file (or -1) to the caller, who
  // closes it, which ends the lock; the reader forgets it.
  int release_held_fd() { return std::exchange(held_fd_, -1); }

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
    if (pos_ < size_) {
      const char ch = text_[pos_];
      if (stops.kind[static_cast<unsigned char>(ch)] == lex_byte_set_t::member) {
        last_ = pos_++;
        if (ch == '\n')
          ++line_;
        *c = ch;
        return 0;
      }
    }
    return get_next_of_loop(stops, c);
  }

  // As repeated calls of get_next_of with `stops` would, except that a
  // member is delivered only when the byte right after it is `follower`,
  // a carriage return or the end of the text; the other members are
  // passed over. (The "*" that may close a block comment.)
  int get_next_of_before(const lex_byte_set_t& stops, char follower, char* c);

  // As repeated calls of get_next_of with `stops` would, except that the
  // members of `openers` and `closers` (which must be members of `stops`)
  // are counted on *level and passed over: an opener adds 1, a closer
  // takes 1 away, and a closer that takes *level to 0 is delivered. Every
  // other member of `stops` is delivered as get_next_of delivers it.
  int get_next_of_nested(const lex_byte_set_t& stops, const lex_byte_set_t& openers,
                         const lex_byte_set_t& closers, int* level, char* c);

  // Appends to *out every character that get would deliver from here on
  // while it belongs to `members` (carriage returns are passed over and
  // not appended). The first character that does not belong is left to be
  // read next, as get followed by unget would leave it; line and
  // last_offset are what those calls would have left.
  void take_run(const lex_byte_set_t& members, std::string* out);
  // take_run for `members` that hold neither line feed nor carriage
  // return, when no carriage return ends the run: passes over the run and
  // sets *run to it, a view of the text. False, with nothing passed over,
  // when a carriage return ends it (take_run would pass over that and go
  // on).
  bool take_plain_run(const lex_byte_set_t& members, std::string_view* run);

  int32_t line() const { return static_cast<int32_t>(line_); }
  uint32_t last_offset() const { return last_; }
  // The offset of the next byte to read (size at the end).
  uint32_t position() const { return pos_; }
  const std::string& file_name() const { return file_name_; }
  uint32_t size() const { return size_; }
  const char* data() const { return text_.get(); }
  std::string_view text() const { return {text_.get(), size_}; }
  // Whether text() is the file's bytes as stored: false when a carriage
  // return that ends a line on its own became a line feed.
  bool text_is_stored() const { return stored_; }

  // Whether the run-skipping operations search 32 bytes at a time with
  // AVX2, which a new reader does where the processor has it; otherwise
  // they search 16 bytes at a time with SSE2, or byte by byte. Either way
  // they leave the reader exactly alike; tests turn the wide search off to
  // cover the other ways.
  static bool wide_search_available();
  void use_wide_search(bool on) { wide_ = on && wide_search_available(); }
  bool wide_search() const { return wide_; }

  // Writes "NAME, LINE : " and flushes.
  void print_position(std::ostream& out) const;

  // Appends the bytes from..to (both included) to *out, dropping carriage
  // returns and keeping every other byte. Nothing when from > to. Both
  // offsets should lie inside the text; the range is cut at its end.
  void copy_range(uint32_t from, uint32_t to, std::string* out) const;

 private:
  // get_next_of beyond its first byte.
  int get_next_of_loop(const lex_byte_set_t& stops, char* c);

  // Opens, locks and looks at the file for open and open_ahead: with
  // `err`, as open does; without, as open_ahead, which gives up (returns
  // -1) where open would write or wait. 0 when opened.
  static int open_file(const std::string& name, lex_lock_t lock, std::ostream* err,
                       lex_opened_t* opened);
  // Reads an opened file as open does; the file is taken. Its callers let
  // the held file go first.
  int read(const std::string& name, const lex_read_t& how, lex_opened_t&& opened,
           std::ostream& err);
  // Closes the held file and forgets the loaded one's identity.
  void forget_file();

  // The bytes from..p-1, holding `feeds` line feeds, have been passed over;
  // delivers the byte at p as get does, or returns -1 when p is the end.
  int deliver(uint32_t from, uint32_t p, uint32_t feeds, char* c);

  // The bytes from..to-1, holding `feeds` line feeds, have been passed
  // over as by get: the reading position moves to `to`, the lines are
  // counted, and the last of those bytes that is no carriage return
  // becomes the last delivered character.
  void passed_over(uint32_t from, uint32_t to, uint32_t feeds);

  std::unique_ptr<char[]> text_;  // every byte of the file as stored
  std::string file_name_;         // empty until open succeeds
  int held_fd_ = -1;              // the locked file, or -1
  file_identity_t identity_;
  struct stat status_ {};         // with identity_, as loaded
  bool through_link_ = false;     // the name opened is a symbolic link
  uint32_t size_ = 0;             // bytes in text_
  bool stored_ = true;            // text_ holds the bytes as stored
  uint32_t pos_ = 0;              // offset of the next byte to read
  // 1 + line feeds consumed. Unsigned, so that a file of more than 2^31
  // line feeds wraps instead of overflowing.
  uint32_t line_ = 1;
  uint32_t last_ = 0;             // offset of the last delivered character
  bool wide_ = wide_search_available();  // search 32 bytes at a time
};

#endif  // FERRULE_SCAN_LEX_H_
