// A file read whole for the baseline and the changes: a regular file is
// mapped, so that even a diff of a whole code base costs no copy; a pipe
// is read in chunks. Tested end to end (tests/e2e/cases/baseline.case,
// tests/e2e/cases/changes.case; standard input in tests/hooks).

#include "driver/whole_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

whole_file_t::~whole_file_t() {
  if (map_ != nullptr)
    ::munmap(map_, map_size_);
}

int whole_file_t::read(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      ::lseek(fd, 0, SEEK_CUR) == 0) {
    const size_t size = static_cast<size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      map_ = map;
      map_size_ = size;
      text_ = std::string_view(static_cast<const char*>(map), size);
      return 0;
    }
  }
  size_t done = 0;
  for (;;) {
    if (done == buffer_.size())
      buffer_.resize(buffer_.size() < 65536 ? 65536 : buffer_.size() * 2);
    const ssize_t n = ::read(fd, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int error = errno;
      buffer_.clear();
      return error;
    }
    if (n == 0)
      break;
    done += static_cast<size_t>(n);
  }
  buffer_.resize(done);
  text_ = buffer_;
  return 0;
}
