// lex_t: the whole file is read into one buffer with open/fstat/read, and
// characters are then taken from memory (get/unget and the run-skipping
// operations are inline in lex.h; the latter search 16 bytes at a time
// with SSE2 where the target has it, and the byte table otherwise).
// Only regular files are loaded; anything else is reported as a file that
// cannot be opened, before any length is trusted. Offsets are 32 bits, so a
// file of 4 GiB or more is refused before loading. A file that ends early
// keeps the bytes read; a read that fails refuses the file, which would
// otherwise be rewritten from a truncated text. Tested by scan/lex_test.cc.

#include "scan/lex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <new>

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

// Carriage returns that end a line on their own (a run of them not
// followed by a line feed) become line feeds in the loaded text, at the
// same offsets: every later step drops carriage returns, which would
// otherwise join such lines, run a line comment over the code after it
// and write the file back as one line. A run of carriage returns before a
// line feed is an ordinary line end and stays as it is.
void mark_lone_carriage_returns(char* text, uint32_t size) {
  char* p = text;
  char* end = text + size;
  while (p < end) {
    char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    if (cr == nullptr)
      return;
    char* run_end = cr;
    while (run_end < end && *run_end == '\r')
      ++run_end;
    if (run_end == end || *run_end != '\n')
      std::memset(cr, '\n', static_cast<size_t>(run_end - cr));
    p = run_end;
  }
}

}  // namespace

int lex_t::open(const std::string& name, std::ostream& err) {
  return open(name, system_reader, err);
}

int lex_t::open(const std::string& name, const lex_read_t& how, std::ostream& err) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return cannot_open(name, err);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return cannot_open(name, err);
  }
  if (static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
    ::close(fd);
    err << "lex_t: file \"" << name << "\" is too large (4 GiB or more)" << std::endl;
    return -2;
  }
  uint32_t length = static_cast<uint32_t>(st.st_size);
  std::unique_ptr<char[]> text(new (std::nothrow) char[length == 0 ? 1 : length]);
  if (!text) {
    ::close(fd);
    err << "lex_t: not enough memory to load file \"" << name << "\"" << std::endl;
    return -2;
  }
  uint32_t got = 0;
  while (got < length) {
    long n = how.read(how.context, fd, text.get() + got, length - got);
    if (n == 0)
      break;  // the file ended early: the bytes read are the text
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 || static_cast<unsigned long>(n) > length - got) {
      int error = n < 0 ? errno : EIO;
      ::close(fd);
      err << "lex_t: cannot read file \"" << name << "\": " << std::strerror(error)
          << std::endl;
      return -2;
    }
    got += static_cast<uint32_t>(n);
  }
  ::close(fd);
  mark_lone_carriage_returns(text.get(), got);
  text_ = std::move(text);
  file_name_ = name;
  size_ = got;
  pos_ = 0;
  line_ = 1;
  last_ = 0;
  return 0;
}

void lex_t::assign(const std::string& name, std::string_view bytes) {
  text_.reset(new char[bytes.empty() ? 1 : bytes.size()]);
  if (!bytes.empty())
    std::memcpy(text_.get(), bytes.data(), bytes.size());
  mark_lone_carriage_returns(text_.get(), static_cast<uint32_t>(bytes.size()));
  file_name_ = name;
  size_ = static_cast<uint32_t>(bytes.size());
  pos_ = 0;
  line_ = 1;
  last_ = 0;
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
