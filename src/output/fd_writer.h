#ifndef FERRULE_OUTPUT_FD_WRITER_H_
#define FERRULE_OUTPUT_FD_WRITER_H_

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <streambuf>

// How fd_writer_t writes, like POSIX write: the bytes written, or -1 with
// errno set. A seam for tests.
using fd_write_t = ssize_t (*)(int fd, const void* data, size_t size);

// A stream buffer over an open file descriptor with a buffer of fixed size.
// The first failed write is remembered in error() and every later write
// is refused, so the stream goes bad and stays bad. The descriptor is not
// owned.
class fd_writer_t : public std::streambuf {
 public:
  fd_writer_t(int fd, fd_write_t write);
  fd_writer_t(const fd_writer_t&) = delete;
  fd_writer_t& operator=(const fd_writer_t&) = delete;
  ~fd_writer_t() override;

  // 0, or the error number of the first write that failed.
  int error() const { return error_; }

  // Whether a flush of the stream writes out what the buffer holds (the
  // default). When not, the buffer goes out only when it is full and at
  // finish: for a stream whose order against another one nobody sees.
  void set_write_on_flush(bool write) { write_on_flush_ = write; }
  // Writes out what the buffer holds, whatever the above says; false when
  // a write failed (now or before).
  bool finish() { return drain(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  static constexpr std::streamsize capacity = 1 << 16;

  // Writes out what the buffer holds and empties it.
  bool drain();
  // Writes all n bytes at p, going on after short writes.
  bool write_all(const char* p, size_t n);

  int fd_;                          // open for writing
  fd_write_t write_;                // how to write to it
  std::unique_ptr<char[]> buffer_;  // capacity bytes
  int error_ = 0;                   // first failed write's error number
  bool write_on_flush_ = true;
};

#endif  // FERRULE_OUTPUT_FD_WRITER_H_
