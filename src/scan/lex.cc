// lex_t: the whole file is read into one buffer with open/fstat/read, and
// characters are then taken from memory. get and unget are inline in
// lex.h; the run-skipping operations are here. Where the processor has
// AVX2 (asked at run time) they classify 32 bytes at a time through the
// set's two nibble tables: two byte shuffles give every byte's member and
// line-feed bits, the first member is the lowest bit of one mask and the
// line feeds before it are the population count of the other. The last
// stretch of a text, shorter than 32 bytes, is the text's last 32 bytes
// with those already passed dropped from the masks, so that nothing is
// read beyond the text. Without AVX2 they search 16 bytes at a time with
// SSE2 where the target has it, comparing with the set's probes, and
// through the set's byte table otherwise (and in texts shorter than 32
// bytes). A search only counts the line feeds it passes over; where it
// stops, passed_over and deliver leave the reader as one get per byte
// would have.
// Only regular files are loaded; anything else is reported as a file that
// cannot be opened, before any length is trusted. Offsets are 32 bits, so a
// file of 4 GiB or more is refused before loading. A file that ends early
// keeps the bytes read; a read that fails refuses the file, which would
// otherwise be rewritten from a truncated text. Tested by scan/lex_test.cc.

#include "scan/lex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The 32-byte search is built for x86-64 with GCC or Clang, which compile
// single functions for AVX2 (target attribute) and say at run time
// whether the processor has it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FERRULE_LEX_AVX2 1
#include <immintrin.h>
#define FERRULE_AVX2_FUNCTION __attribute__((target("avx2,bmi,bmi2,popcnt")))
#else
#define FERRULE_LEX_AVX2 0
#endif

#include <bit>

#include "scan/test_step.h"

namespace {

int cannot_open(const std::string& name, std::ostream& err) {
  err << "lex_t: cannot open file \"" << name << "\"" << std::endl;
  return -2;
}

long system_read(void*, int fd, char* buffer, uint32_t count) {
  return static_cast<long>(::read(fd, buffer, count));
}

const lex_read_t system_reader = {system_read, nullptr};

}  // namespace

namespace {

#if FERRULE_LEX_AVX2
// The offset of the first carriage return from `p` on that is followed
// by neither a line feed nor a carriage return (or by the end of the
// text), or `size`: 32 bytes at a time, each compared with the byte
// after it, then byte by byte in the last 32.
FERRULE_AVX2_FUNCTION uint32_t first_bare_cr_wide(const char* text, uint32_t p, uint32_t size) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  for (; size - p > 32; p += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + p));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + p + 1));
    const uint32_t crs = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, cr)));
    if (crs == 0)
      continue;
    const uint32_t line_ends = static_cast<uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(next, cr), _mm256_cmpeq_epi8(next, lf))));
    const uint32_t bare = crs & ~line_ends;
    if (bare != 0)
      return p + static_cast<uint32_t>(__builtin_ctz(bare));
  }
  for (; p < size; ++p) {
    if (text[p] == '\r' && (p + 1 == size || (text[p + 1] != '\n' && text[p + 1] != '\r')))
      return p;
  }
  return size;
}
#endif

// Carriage returns that end a line on their own (a run of them not
// followed by a line feed) become line feeds in the loaded text, at the
// same offsets: every later step drops carriage returns, which would
// otherwise join such lines, run a line comment over the code after it
// and write the file back as one line. A run of carriage returns before a
// line feed is an ordinary line end and stays as it is. With `wide` (the
// processor has AVX2) the runs to mark are found by their last carriage
// return, the one that no line feed or carriage return follows, without
// stopping at the others. Returns whether it marked any.
bool mark_lone_carriage_returns(char* text, uint32_t size, bool wide) {
#if FERRULE_LEX_AVX2
  if (wide) {
    // The library's search finds the first carriage return, so that a
    // text without any is passed over at its speed.
    const void* first_cr = std::memchr(text, '\r', size);
    if (first_cr == nullptr)
      return false;
    bool marked = false;
    for (uint32_t p = static_cast<uint32_t>(static_cast<const char*>(first_cr) - text);;) {
      const uint32_t last = first_bare_cr_wide(text, p, size);
      if (last == size)
        return marked;
      // The run it ends, which began at p or after it (p is the first
      // carriage return, or no carriage return is right before it).
      uint32_t first = last;
      while (first > p && text[first - 1] == '\r')
        --first;
      std::memset(text + first, '\n', last + 1 - first);
      marked = true;
      p = last + 1;
    }
  }
#else
  (void)wide;
#endif
  char* p = text;
  char* end = text + size;
  bool marked = false;
  while (p < end) {
    char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    if (cr == nullptr)
      return marked;
    char* run_end = cr;
    while (run_end < end && *run_end == '\r')
      ++run_end;
    if (run_end == end || *run_end != '\n') {
      std::memset(cr, '\n', static_cast<size_t>(run_end - cr));
      marked = true;
    }
    p = run_end;
  }
  return marked;
}

// How long a lock is waited for, in milliseconds: 30 seconds, or what
// FERRULE_TEST_LOCK_WAIT_MS says.
long lock_wait_ms() {
  const char* text = std::getenv("FERRULE_TEST_LOCK_WAIT_MS");
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end == '\0' && ms >= 0)
      return ms;
  }
  return 30000;
}

long elapsed_ms(const struct timespec& since) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Locks `fd` with `how` (LOCK_EX or LOCK_SH), waiting at most `wait_ms` for
// a holder of a lock that excludes it: 0 when locked, 1 when the wait ran
// out, -1 when the file cannot be locked at all. *waited tells whether the
// lock was held by another when first tried.
int lock_within(int fd, int how, long wait_ms, bool* waited) {
  *waited = false;
  if (flock(fd, how | LOCK_NB) == 0)
    return 0;  // at once, the common case
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  long pause_us = 1000;
  for (;;) {
    if (errno == EINTR) {
      if (flock(fd, how | LOCK_NB) == 0)
        return 0;
      continue;
    }
    if (errno != EWOULDBLOCK)
      return -1;
    *waited = true;
    const long left_ms = wait_ms - elapsed_ms(start);
    if (left_ms <= 0)
      return 1;
    if (pause_us > left_ms * 1000)
      pause_us = left_ms * 1000;
    struct timespec pause = {pause_us / 1000000, (pause_us % 1000000) * 1000};
    nanosleep(&pause, nullptr);
    pause_us = pause_us < 50000 ? pause_us * 2 : 50000;
    if (flock(fd, how | LOCK_NB) == 0)
      return 0;
  }
}

}  // namespace

int lex_t::open(const std::string& name, std::ostream& err, lex_lock_t lock) {
  return open(name, system_reader, err, lock);
}

lex_t::~lex_t() {
  if (held_fd_ >= 0)
    ::close(held_fd_);
}

lex_opened_t& lex_opened_t::operator=(lex_opened_t&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    lock_ = other.lock_;
    status_ = other.status_;
    through_link_ = std::exchange(other.through_link_, false);
  }
  return *this;
}

lex_opened_t::~lex_opened_t() {
  if (fd_ >= 0)
    ::close(fd_);
}

int lex_t::open(const std::string& name, const lex_read_t& how, std::ostream& err,
                lex_lock_t lock) {
  // The file held until now is let go first: it may be this one.
  forget_file();
  lex_opened_t opened;
  if (open_file(name, lock, &err, &opened) != 0)
    return -2;
  return read(name, how, std::move(opened), err);
}

lex_opened_t lex_t::open_ahead(const std::string& name, lex_lock_t lock) {
  lex_opened_t opened;  // left not opened when open_file gives up
  open_file(name, lock, nullptr, &opened);
  return opened;
}

int lex_t::open(const std::string& name, lex_opened_t&& opened, std::ostream& err) {
  forget_file();
  return read(name, system_reader, std::move(opened), err);
}

void lex_t::forget_file() {
  if (held_fd_ >= 0) {
    ::close(held_fd_);
    held_fd_ = -1;
  }
  identity_ = file_identity_t{};
  through_link_ = false;
}

int lex_t::open_file(const std::string& name, lex_lock_t lock, std::ostream* err,
                     lex_opened_t* opened) {
  int fd = -1;
  struct stat st;
  bool through_link = false;
  // A file replaced while the lock was awaited is opened again; a name
  // that keeps changing is read as it stands after a few rounds. One look
  // at the file's status, once it is locked, is all a file takes that is
  // not replaced meanwhile.
  for (int round = 0;; ++round) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    // O_NOFOLLOW first tells whether the name is a symbolic link.
    through_link = false;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
      through_link = true;
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0)
      return err != nullptr ? cannot_open(name, *err) : -1;
    bool waited = false;
    const int locked =
        lock == lex_lock_t::none
            ? -1
            : lock_within(fd, lock == lex_lock_t::shared ? LOCK_SH : LOCK_EX,
                          err != nullptr ? lock_wait_ms() : 0, &waited);
    // What the file holds now that no other pass writes it.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return err != nullptr ? cannot_open(name, *err) : -1;
    }
    if (locked == 1) {
      ::close(fd);
      if (err == nullptr)
        return -1;
      *err << name << " is locked by another process" << std::endl;
      return -2;
    }
    if (locked == 0 && round < 16) {
      // Removed or renamed over before the lock was taken: the name is
      // another file's now. After a wait, the name is looked at too, for
      // a file that was moved away and replaced.
      bool replaced = st.st_nlink == 0;
      struct stat now;
      if (!replaced && waited && ::stat(name.c_str(), &now) == 0)
        replaced = now.st_dev != st.st_dev || now.st_ino != st.st_ino;
      if (replaced) {
        ::close(fd);
        if (err == nullptr)
          return -1;
        continue;
      }
    }
    break;
  }
  *opened = lex_opened_t{};
  opened->fd_ = fd;
  opened->lock_ = lock;
  opened->status_ = st;
  opened->through_link_ = through_link;
  return 0;
}

int lex_t::read(const std::string& name, const lex_read_t& how, lex_opened_t&& opened,
                std::ostream& err) {
  lex_opened_t file = std::move(opened);
  // Tests may change the file here, between the look at it and the read.
  wait_at_test_step("FERRULE_TEST_LOAD_STEP_DIR", "load");
  const struct stat& st = file.status_;
  if (static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
    err << "lex_t: file \"" << name << "\" is too large (4 GiB or more)" << std::endl;
    return -2;
  }
  uint32_t length = static_cast<uint32_t>(st.st_size);
  std::unique_ptr<char[]> text(new (std::nothrow) char[length == 0 ? 1 : length]);
  if (!text) {
    err << "lex_t: not enough memory to load file \"" << name << "\"" << std::endl;
    return -2;
  }
  uint32_t got = 0;
  while (got < length) {
    long n = how.read(how.context, file.fd_, text.get() + got, length - got);
    if (n == 0)
      break;  // the file ended early: the bytes read are the text
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 || static_cast<unsigned long>(n) > length - got) {
      int error = n < 0 ? errno : EIO;
      err << "lex_t: cannot read file \"" << name << "\": " << std::strerror(error)
          << std::endl;
      return -2;
    }
    got += static_cast<uint32_t>(n);
  }
  if (file.lock_ != lex_lock_t::none)
    held_fd_ = std::exchange(file.fd_, -1);
  identity_ = file_identity_of(st);
  status_ = st;
  through_link_ = file.through_link_;
  stored_ = !mark_lone_carriage_returns(text.get(), got, wide_);
  text_ = std::move(text);
  file_name_ = name;
  size_ = got;
  pos_ = 0;
  line_ = 1;
  last_ = 0;
  return 0;
}

void lex_t::assign(const std::string& name, std::string_view bytes) {
  if (held_fd_ >= 0) {
    ::close(held_fd_);
    held_fd_ = -1;
  }
  identity_ = file_identity_t{};
  through_link_ = false;
  text_.reset(new char[bytes.empty() ? 1 : bytes.size()]);
  if (!bytes.empty())
    std::memcpy(text_.get(), bytes.data(), bytes.size());
  stored_ = !mark_lone_carriage_returns(text_.get(), static_cast<uint32_t>(bytes.size()), wide_);
  file_name_ = name;
  size_ = static_cast<uint32_t>(bytes.size());
  pos_ = 0;
  line_ = 1;
  last_ = 0;
}

namespace {

// The number of line feeds in [first, stop).
uint32_t count_feeds(const char* first, const char* stop) {
  uint32_t feeds = 0;
  for (;;) {
    const void* feed = std::memchr(first, '\n', static_cast<size_t>(stop - first));
    if (feed == nullptr)
      return feeds;
    ++feeds;
    first = static_cast<const char*>(feed) + 1;
  }
}

// Passes over the bytes from `p` up to `to` that are no member of `set`,
// adding the line feeds among them to *feeds. Returns the offset of the
// first member, with *found set, or `to`.
uint32_t search_table(const lex_byte_set_t& set, const char* text, uint32_t p, uint32_t to,
                      uint32_t* feeds, bool* found) {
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
uint32_t bit_count(unsigned bits) { return static_cast<uint32_t>(std::popcount(bits)); }

// Bit i set: byte i of `bytes` is a line feed.
unsigned feed_bits_of(__m128i bytes) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
}

// The `n` probes of a set, loaded once before a search. The searches are
// instantiated for each probe count, so that the comparisons of a step are
// unrolled and the probes stay in registers: a set is read through byte
// lvalues, which the compiler would otherwise reload after every store.
template <int probe_count>
struct probe_regs_t {
  static constexpr int count = probe_count;
  __m128i probe[count];  // the probe bytes, each repeated over 16 bytes

  explicit probe_regs_t(const lex_byte_set_t& set) {
    for (int i = 0; i < count; ++i)
      probe[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(set.probes[i]));
  }

  // Bit i set: byte i of `bytes` is one of the probes.
  unsigned equal_bits(__m128i bytes) const {
    __m128i equal = _mm_cmpeq_epi8(bytes, probe[0]);
    for (int i = 1; i < count; ++i)
      equal = _mm_or_si128(equal, _mm_cmpeq_epi8(bytes, probe[i]));
    return static_cast<unsigned>(_mm_movemask_epi8(equal));
  }
};

// Calls run(std::integral_constant<int, count>()) for a probe count of 1
// to 8 and returns its result.
template <typename run_t>
uint32_t with_probe_count(int count, const run_t& run) {
  switch (count) {
    case 1:
      return run(std::integral_constant<int, 1>());
    case 2:
      return run(std::integral_constant<int, 2>());
    case 3:
      return run(std::integral_constant<int, 3>());
    case 4:
      return run(std::integral_constant<int, 4>());
    case 5:
      return run(std::integral_constant<int, 5>());
    case 6:
      return run(std::integral_constant<int, 6>());
    case 7:
      return run(std::integral_constant<int, 7>());
    default:
      return run(std::integral_constant<int, 8>());
  }
}

// Passes over the bytes from `p` that are no member of `set`, whose `n`
// probes are its members or (`probes_are_members` false) its non-members,
// 16 at a time while 16 are left, adding the line feeds among them to
// *feeds. Returns the offset of the first member, or of the first byte of
// the last, shorter stretch, which the caller searches byte by byte.
template <int n, bool probes_are_members>
uint32_t search_probes(const lex_byte_set_t& set, const char* text, uint32_t p, uint32_t size,
                       uint32_t* feeds) {
  const probe_regs_t<n> probes(set);
  const bool count = !set.has('\n');
  while (size - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
    const unsigned equal = probes.equal_bits(bytes);
    const unsigned hits = probes_are_members ? equal : ~equal & 0xffffu;
    const unsigned feed_bits = count ? feed_bits_of(bytes) : 0u;
    if (hits != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(hits));
      *feeds += bit_count(feed_bits & ((1u << at) - 1u));
      return p + at;
    }
    *feeds += bit_count(feed_bits);
    p += 16;
  }
  return p;
}

// The 16-byte steps of get_next_of_nested over a set of `n` members, all
// probes: every member in a step is looked at from the step's mask,
// without searching again. Returns true with *p at the member to deliver,
// or false with *p at the first byte of the last, shorter stretch; either
// way the line feeds passed over are added to *feeds.
template <int n>
bool search_nested(const lex_byte_set_t& stops, const lex_byte_set_t& openers,
                   const lex_byte_set_t& closers, const char* text, uint32_t size, uint32_t* p,
                   uint32_t* feeds, int* level) {
  const probe_regs_t<n> probes(stops);
  const bool count = !stops.has('\n');
  uint32_t at_step = *p;
  int depth = *level;
  bool found = false;
  while (!found && size - at_step >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at_step));
    unsigned hits = probes.equal_bits(bytes);
    const unsigned feed_bits = count ? feed_bits_of(bytes) : 0u;
    for (; hits != 0; hits &= hits - 1) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(hits));
      const char ch = text[at_step + at];
      if (openers.has(ch)) {
        ++depth;
      } else if (!closers.has(ch) || --depth == 0) {
        *feeds += bit_count(feed_bits & ((1u << at) - 1u));
        at_step += at;
        found = true;
        break;
      }
    }
    if (!found) {
      *feeds += bit_count(feed_bits);
      at_step += 16;
    }
  }
  *p = at_step;
  *level = depth;
  return found;
}
#endif

#if FERRULE_LEX_AVX2
// A nibble table of a set, repeated in both halves of a register.
FERRULE_AVX2_FUNCTION inline __m256i nibble_table(const uint8_t (&table)[16]) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

// The 32-byte steps of a wide search. A step reads the 32 bytes from the
// reading position on, or, less than 32 bytes before the end, the text's
// last 32 with those before the position dropped; the text must hold at
// least 32 bytes.
struct wide_step_t {
  uint32_t members;  // bit i: byte i from the position on is a member
  uint32_t feeds;    // bit i: it is a line feed to count
  uint32_t length;   // the bytes the step covers, 1 to 32
};

// With a `follower` from 0 to 255, only the members followed directly by
// it, by a carriage return or by the end of the text count as members.
FERRULE_AVX2_FUNCTION inline wide_step_t wide_step(const char* text, uint32_t p, uint32_t size,
                                                   __m256i low, __m256i high, int follower = -1) {
  const uint32_t base = size - p >= 32 ? p : size - 32;
  const uint32_t drop = p - base;
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + base));
  uint32_t followed = ~0u;  // bit i: byte i + 1 is a follower
  if (follower >= 0) {
    const __m256i ends = _mm256_or_si256(
        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(follower))),
        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')));
    const uint32_t next = base + 32;
    const bool last_followed = next == size || text[next] == static_cast<char>(follower) ||
                               text[next] == '\r';
    followed = static_cast<uint32_t>(_mm256_movemask_epi8(ends)) >> 1 |
               (last_followed ? 1u << 31 : 0u);
  }
  const __m256i nibble = _mm256_set1_epi8(0x0f);
  const __m256i classes =
      _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(bytes, nibble)),
                       _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble)));
  const __m256i no_member = _mm256_cmpeq_epi8(
      _mm256_and_si256(classes, _mm256_set1_epi8(lex_byte_set_t::nibble_members)),
      _mm256_setzero_si256());
  const uint32_t members = ~static_cast<uint32_t>(_mm256_movemask_epi8(no_member)) & followed;
  const uint32_t feeds = static_cast<uint32_t>(_mm256_movemask_epi8(classes));
  return {members >> drop, feeds >> drop, 32 - drop};
}

// The line feeds of a step before its byte `at` (0 to 31).
FERRULE_AVX2_FUNCTION inline uint32_t feeds_before(const wide_step_t& step, uint32_t at) {
  return static_cast<uint32_t>(__builtin_popcount(_bzhi_u32(step.feeds, at)));
}

// Passes over the bytes from `p` that are no member of `set`, adding the
// line feeds among them to *feeds. Returns the offset of the first
// member, or `size`. With a `follower` (0 to 255) a member counts only
// where wide_step says. The set must have nibble tables and the text at
// least 32 bytes.
FERRULE_AVX2_FUNCTION uint32_t search_wide(const lex_byte_set_t& set, const char* text,
                                           uint32_t p, uint32_t size, uint32_t* feeds,
                                           int follower = -1) {
  const __m256i low = nibble_table(set.nibble_low);
  const __m256i high = nibble_table(set.nibble_high);
  uint32_t passed = 0;
  while (p < size) {
    const wide_step_t step = wide_step(text, p, size, low, high, follower);
    if (step.members != 0) {
      const uint32_t at = static_cast<uint32_t>(__builtin_ctz(step.members));
      *feeds += passed + feeds_before(step, at);
      return p + at;
    }
    passed += static_cast<uint32_t>(__builtin_popcount(step.feeds));
    p += step.length;
  }
  *feeds += passed;
  return size;
}

// get_next_of_nested's wide search: every member in a step is looked at
// from the step's mask, openers and closers counted on *level. Returns
// the offset of the member to deliver, or `size`, with the line feeds
// passed over added to *feeds. As search_wide for the set and the text.
FERRULE_AVX2_FUNCTION uint32_t search_nested_wide(const lex_byte_set_t& stops,
                                                  const lex_byte_set_t& openers,
                                                  const lex_byte_set_t& closers, const char* text,
                                                  uint32_t p, uint32_t size, uint32_t* feeds,
                                                  int* level) {
  const __m256i low = nibble_table(stops.nibble_low);
  const __m256i high = nibble_table(stops.nibble_high);
  int depth = *level;
  uint32_t passed = 0;
  while (p < size) {
    const wide_step_t step = wide_step(text, p, size, low, high);
    for (uint32_t hits = step.members; hits != 0; hits &= hits - 1) {
      const uint32_t at = static_cast<uint32_t>(__builtin_ctz(hits));
      const char ch = text[p + at];
      if (openers.has(ch)) {
        ++depth;
      } else if (!closers.has(ch) || --depth == 0) {
        *feeds += passed + feeds_before(step, at);
        *level = depth;
        return p + at;
      }
    }
    passed += static_cast<uint32_t>(__builtin_popcount(step.feeds));
    p += step.length;
  }
  *feeds += passed;
  *level = depth;
  return size;
}
#endif

// Whether a wide search can take this set over this text.
bool wide_fits(bool wide, const lex_byte_set_t& set, uint32_t size) {
  return FERRULE_LEX_AVX2 && wide && set.has_nibbles && size >= 32;
}

// The offset of the first member of `stops` from `p` on, or `size`,
// adding the line feeds passed over to *feeds, without the wide search.
// Kept out of line, so that the callers' wide path stays short.
__attribute__((noinline)) uint32_t find_member(const lex_byte_set_t& stops, const char* text,
                                               uint32_t p, uint32_t size, uint32_t* feeds) {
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
  if (!found && stops.probe_count != 0) {
    p = with_probe_count(stops.probe_count, [&](auto n) {
      constexpr int count = decltype(n)::value;
      return stops.probes_are_members ? search_probes<count, true>(stops, text, p, size, feeds)
                                      : search_probes<count, false>(stops, text, p, size, feeds);
    });
  }
#endif
  if (!found)
    p = search_table(stops, text, p, size, feeds, &found);
  return p;
}

}  // namespace

int lex_t::get_next_of_loop(const lex_byte_set_t& stops, char* c) {
  const uint32_t from = pos_;
  uint32_t feeds = 0;
  uint32_t p = from;
  // A line feed alone is found by the library's search. A set named by
  // its non-members stops at most bytes, so its runs are short: the first
  // few bytes go through the table first.
  if (stops.single != '\n' && wide_fits(wide_, stops, size_)) {
#if FERRULE_LEX_AVX2
    bool found = false;
    if (!stops.probes_are_members)
      p = search_table(stops, text_.get(), p, size_ - p < 8 ? size_ : p + 8, &feeds, &found);
    if (!found)
      p = search_wide(stops, text_.get(), p, size_, &feeds);
    return deliver(from, p, feeds, c);
#endif
  }
  p = find_member(stops, text_.get(), from, size_, &feeds);
  return deliver(from, p, feeds, c);
}

int lex_t::get_next_of_before(const lex_byte_set_t& stops, char follower, char* c) {
  const char* text = text_.get();
  const uint32_t size = size_;
  const uint32_t from = pos_;
  uint32_t feeds = 0;
  uint32_t p = from;
  if (!stops.has('\n') && wide_fits(wide_, stops, size)) {
#if FERRULE_LEX_AVX2
    p = search_wide(stops, text, p, size, &feeds, static_cast<uint8_t>(follower));
    return deliver(from, p, feeds, c);
#endif
  }
  for (;;) {
    p = find_member(stops, text, p, size, &feeds);
    if (p == size || p + 1 == size || text[p + 1] == follower || text[p + 1] == '\r')
      break;
    if (text[p] == '\n')
      ++feeds;  // a member passed over
    ++p;
  }
  return deliver(from, p, feeds, c);
}

int lex_t::get_next_of_nested(const lex_byte_set_t& stops, const lex_byte_set_t& openers,
                              const lex_byte_set_t& closers, int* level, char* c) {
  const char* text = text_.get();
  const uint32_t size = size_;
  const uint32_t from = pos_;
  uint32_t feeds = 0;
  uint32_t p = from;
  if (wide_fits(wide_, stops, size)) {
#if FERRULE_LEX_AVX2
    p = search_nested_wide(stops, openers, closers, text, p, size, &feeds, level);
    return deliver(from, p, feeds, c);
#endif
  }
#if defined(__SSE2__)
  if (stops.probe_count != 0 && stops.probes_are_members) {
    const bool found = with_probe_count(stops.probe_count, [&](auto n) {
      return search_nested<decltype(n)::value>(stops, openers, closers, text, size, &p, &feeds,
                                               level);
    });
    if (found)
      return deliver(from, p, feeds, c);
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

void lex_t::take_run(const lex_byte_set_t& members, std::string* out) {
  const char* text = text_.get();
  const uint32_t size = size_;
  const uint32_t from = pos_;
  uint32_t p = from;
  uint32_t feeds = 0;
  const bool feeds_belong = members.has('\n');
  for (;;) {
    // Runs are words, shorter than what a wide search would win: byte by
    // byte through the table.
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

bool lex_t::take_plain_run(const lex_byte_set_t& members, std::string_view* run) {
  const char* text = text_.get();
  const uint32_t size = size_;
  const uint32_t from = pos_;
  uint32_t p = from;
  while (p < size && members.has(text[p]))
    ++p;
  if (p < size && text[p] == '\r')
    return false;
  passed_over(from, p, 0);
  if (p < size)
    last_ = p;  // read and put back, as take_run leaves it
  *run = std::string_view(text + from, p - from);
  return true;
}

int lex_t::deliver(uint32_t from, uint32_t p, uint32_t feeds, char* c) {
  if (p == size_) {
    passed_over(from, p, feeds);
    return -1;
  }
  // The byte delivered becomes the last one, whatever was passed over.
  const char ch = text_[p];
  pos_ = p + 1;
  last_ = p;
  line_ += feeds + (ch == '\n' ? 1u : 0u);
  *c = ch;
  return 0;
}

void lex_t::passed_over(uint32_t from, uint32_t to, uint32_t feeds) {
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

bool lex_t::wide_search_available() {
#if FERRULE_LEX_AVX2
  return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi2") != 0;
#else
  return false;
#endif
}

void lex_t::print_position(std::ostream& out) const {
  out << file_name_ << ", " << line_ << " : " << std::flush;
}

void lex_t::copy_range(uint32_t from, uint32_t to, std::string* out) const {
  if (from > to || from >= size_)
    return;
  if (to >= size_)
    to = size_ - 1;
  const char* p = text_.get() + from;
  const char* end = text_.get() + to + 1;
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
    const char* stop = cr ? cr : end;
    out->append(p, stop - p);
    p = cr ? cr + 1 : end;
  }
}
