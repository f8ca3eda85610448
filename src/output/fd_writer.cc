// fd_writer_t: writes through a buffer of fixed size; a long text goes out
// directly. Short writes are continued, an interrupted one is retried, and
// a write that makes no progress counts as an I/O error. With write-behind
// there are two buffers: the thread writes one while the caller fills the
// other, and a long text goes through them in pieces. One block at a time
// is handed over, under one mutex; the thread's failure waits there until
// the caller's next handoff or finish takes it. Tested by
// output/fd_writer_test.cc and through rewrite_file.

#include "output/fd_writer.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

fd_writer_t::fd_writer_t(int fd, fd_write_t write, start_t start)
    : fd_(fd), write_(write), start_(std::move(start)), buffer_(new char[capacity]) {
  setp(buffer_.get(), buffer_.get() + capacity);
}

fd_writer_t::~fd_writer_t() {
  if (!thread_.joinable())
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  handed_.notify_one();
  thread_.join();  // after the block handed over, if any, is written
}

void fd_writer_t::set_write_behind(bool behind) {
  // Without memory for the second buffer the caller writes, as it would
  // without a thread.
  if (behind && spare_ == nullptr)
    spare_.reset(new (std::nothrow) char[capacity]);
  write_behind_ = behind;
}

fd_writer_t::int_type fd_writer_t::overflow(int_type c) {
  if (!(behind() ? hand_off() : drain()))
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
  // With write-behind, a text that does not fit goes through the buffers
  // piece by piece, so that the thread writes one while the caller copies
  // the next.
  std::streamsize left = n;
  while (left > epptr() - pptr() && behind()) {
    const std::streamsize piece = epptr() - pptr();
    std::memcpy(pptr(), s, static_cast<size_t>(piece));
    pbump(static_cast<int>(piece));
    s += piece;
    left -= piece;
    if (!hand_off())
      return 0;
  }
  if (left <= epptr() - pptr()) {
    std::memcpy(pptr(), s, static_cast<size_t>(left));
    pbump(static_cast<int>(left));
    return n;
  }
  if (!drain())
    return 0;
  if (left < capacity) {
    std::memcpy(pptr(), s, static_cast<size_t>(left));
    pbump(static_cast<int>(left));
    return n;
  }
  // A long text goes out directly rather than through the buffer.
  error_ = write_all(s, static_cast<size_t>(left));
  return error_ == 0 ? n : 0;
}

int fd_writer_t::sync() {
  if (!write_on_flush_)
    return error_ == 0 ? 0 : -1;
  return drain() ? 0 : -1;
}

bool fd_writer_t::drain() {
  if (!settle())
    return false;
  error_ = write_all(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(buffer_.get(), buffer_.get() + capacity);
  return error_ == 0;
}

bool fd_writer_t::hand_off() {
  if (!thread_runs())
    return drain();
  if (!settle())
    return false;
  const size_t size = static_cast<size_t>(pptr() - pbase());
  if (size == 0)
    return true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    block_ = buffer_.get();
    block_size_ = size;
  }
  handed_.notify_one();
  std::swap(buffer_, spare_);
  setp(buffer_.get(), buffer_.get() + capacity);
  return true;
}

bool fd_writer_t::settle() {
  if (error_ != 0)
    return false;
  if (!running_)
    return true;
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return block_ == nullptr; });
  error_ = thread_error_;
  return error_ == 0;
}

bool fd_writer_t::thread_runs() {
  if (!started_) {
    started_ = true;
    try {
      auto work = [this] { this->work(); };
      thread_ = start_ ? start_(work) : std::thread(work);
      running_ = true;
    } catch (const std::system_error&) {
      // Written by the caller, then, as without write-behind.
    } catch (const std::bad_alloc&) {
      // The same: a stream would swallow it and go bad without an error.
    }
  }
  return running_;
}

void fd_writer_t::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return ending_ || block_ != nullptr; });
    if (block_ == nullptr)
      return;  // ending, and nothing handed over
    const char* block = block_;
    const size_t size = block_size_;
    lock.unlock();
    const int error = write_all(block, size);
    lock.lock();
    thread_error_ = error;
    block_ = nullptr;
    written_.notify_one();
  }
}

int fd_writer_t::write_all(const char* p, size_t n) const {
  while (n > 0) {
    ssize_t written = write_(fd_, p, n);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return errno;
    if (written == 0)
      return EIO;  // a write that makes no progress would loop forever
    p += written;
    n -= static_cast<size_t>(written);
  }
  return 0;
}
