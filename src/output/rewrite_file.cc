// rewrite_file never leaves the source's name without a complete file. The
// edited text goes to NAME.new, created exclusively (after any leftover of
// that name, a plain file or a symbolic link, has been removed, so nothing
// is ever written through a planted link) with the source's permission bits,
// through a buffer of fixed size whose every write is checked, as is the
// close. Only a complete new file replaces the source, and it does so with
// one rename, which swaps the name from the old content to the new in a
// single step. A read-only source is refused as if its erase had failed: it
// keeps its content and the new file stays beside it. Every other failure
// removes the new file. All file calls go through a file_ops_t, so the tests
// in output/rewrite_file_test.cc can make each one fail.

#include "output/rewrite_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>

#include "output/edit_queue.h"
#include "scan/lex.h"

namespace {

int posix_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t posix_write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int posix_fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int posix_close(int fd) { return ::close(fd); }
int posix_unlink(const char* path) { return ::unlink(path); }
int posix_rename(const char* from, const char* to) { return ::rename(from, to); }
int posix_stat(const char* path, struct stat* st) { return ::stat(path, st); }

const file_ops_t posix_ops = {posix_open,   posix_write,  posix_fchmod, posix_close,
                              posix_unlink, posix_rename, posix_stat};

// Prints what, ": " and the system's text for `error` on standard error,
// flushed. Returns false, the result of a failed rewrite.
bool rewrite_error(const std::string& what, int error) {
  std::cerr << what << ": " << std::strerror(error) << std::endl;
  return false;
}

// A stream buffer over an open file descriptor with a buffer of fixed size.
// The first failed write is remembered in error() and every later write
// is refused, so the stream goes bad and stays bad.
class fd_writer_t : public std::streambuf {
 public:
  fd_writer_t(int fd, const file_ops_t& ops) : fd_(fd), ops_(ops), buffer_(new char[capacity]) {
    setp(buffer_.get(), buffer_.get() + capacity);
  }
  fd_writer_t(const fd_writer_t&) = delete;
  fd_writer_t& operator=(const fd_writer_t&) = delete;

  // 0, or the error number of the first write that failed.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain())
      return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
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

  int sync() override { return drain() ? 0 : -1; }

 private:
  static constexpr std::streamsize capacity = 1 << 16;

  // Writes out what the buffer holds and empties it.
  bool drain() {
    if (error_ != 0)
      return false;
    bool ok = write_all(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer_.get(), buffer_.get() + capacity);
    return ok;
  }

  // Writes all n bytes at p, going on after short writes.
  bool write_all(const char* p, size_t n) {
    while (n > 0) {
      ssize_t written = ops_.write(fd_, p, n);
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

  int fd_;                          // the new file, open for writing
  const file_ops_t& ops_;           // how to write to it
  std::unique_ptr<char[]> buffer_;  // capacity bytes
  int error_ = 0;                   // first failed write's error number
};

}  // namespace

const file_ops_t& posix_file_ops() { return posix_ops; }

bool rewrite_file(const std::string& name, const lex_t& source, edit_queue_t* edits) {
  return rewrite_file(name, source, edits, posix_ops);
}

bool rewrite_file(const std::string& name, const lex_t& source, edit_queue_t* edits,
                  const file_ops_t& ops) {
  if (edits->empty())
    return true;  // nothing to write: the file is not touched
  const std::string new_name = name + ".new";

  // The new file gets the source's permission bits. A source that cannot be
  // examined is not replaced; the new file is then kept beside it.
  struct stat source_stat;
  int stat_error = 0;
  if (ops.stat(name.c_str(), &source_stat) != 0)
    stat_error = errno;

  // A leftover of an earlier run goes first, whatever it is: removing a
  // symbolic link leaves its target alone. A directory cannot be removed.
  if (ops.unlink(new_name.c_str()) != 0 && errno != ENOENT)
    return rewrite_error(new_name, errno);
  int fd = ops.open(new_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
  if (fd < 0)
    return rewrite_error(new_name, errno);

  int error = 0;
  if (stat_error == 0 && ops.fchmod(fd, source_stat.st_mode & 0777) != 0)
    error = errno;
  if (error == 0) {
    fd_writer_t writer(fd, ops);
    std::ostream out(&writer);
    write_edited_text(out, source, edits);
    out.flush();
    error = writer.error();
    if (error == 0 && !out)
      error = EIO;
  }
  if (ops.close(fd) != 0 && error == 0)
    error = errno;
  if (error != 0) {
    ops.unlink(new_name.c_str());
    return rewrite_error(new_name, error);
  }

  if (stat_error != 0)
    return rewrite_error("cannot erase " + name, stat_error);
  if ((source_stat.st_mode & 0222) == 0)
    return rewrite_error("cannot erase " + name, EACCES);

  if (ops.rename(new_name.c_str(), name.c_str()) != 0) {
    int rename_error = errno;
    ops.unlink(new_name.c_str());
    return rewrite_error("cannot rename " + new_name + " to " + name, rename_error);
  }
  return true;
}
