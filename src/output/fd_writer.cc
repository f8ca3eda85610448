// fd_writer_t: writes through a buffer of fixed size; a long text goes out
// directly. Short writes are continued, an interrupted one is retried, and
// a write that makes no progress counts as an I/O error. Tested by
// output/fd_writer_test.cc and through rewrite_file.

#include "output/fd_writer.h"

#include <cerrno>
#include <cstring>

fd_writer_t::fd_writer_t(int fd, fd_write_t write)
    : fd_(fd), write_(write), buffer_(new char[capacity]) {
  setp(buffer_.get(), buffer_.get() + capacity);
}

fd_writer_t::~fd_writer_t() = default;

fd_writer_t::int_type fd_writer_t::overflow(int_type c) {
  if (!drain())
    return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize fd_writer_t::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0)
    return 0;
  if (n <= epptr() - pptr()) {
    std::memcpy(pptr(), s, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  if (!drain())
    return 0;
  if (n < capacity) {
    std::memcpy(pptr(), s, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  // A long text goes out directly rather than through the buffer.
  return write_all(s, static_cast<size_t>(n)) ? n : 0;
}

int fd_writer_t::sync() {
  if (!write_on_flush_)
    return error_ == 0 ? 0 : -1;
  return drain() ? 0 : -1;
}

bool fd_writer_t::drain() {
  if (error_ != 0)
    return false;
  bool ok = write_all(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(buffer_.get(), buffer_.get() + capacity);
  return ok;
}

bool fd_writer_t::write_all(const char* p, size_t n) {
  while (n > 0) {
    ssize_t written = write_(fd_, p, n);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0) {
      error_ = errno;
      return false;
    }
    if (written == 0) {
      error_ = EIO;  // a write that makes no progress would loop forever
      return false;
    }
    p += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}
