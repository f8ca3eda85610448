// The diff of "-changes" read whole, from a file or standard input, then
// handed to changed_lines_t. Tested end to end
// (tests/e2e/cases/changes.case).

#include "driver/changes_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

bool read_changes(const std::string& name, changed_lines_t* changes, std::ostream& err) {
  auto fail = [&](int error) {
    err << "cannot read changes \"" << name << "\": " << std::strerror(error) << '\n'
        << std::flush;
    return false;
  };
  const bool standard_input = name == "-";
  const int fd = standard_input ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(errno);
  std::string text;
  char buffer[65536];
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0)
      break;
    text.append(buffer, static_cast<size_t>(n));
  }
  if (!standard_input)
    ::close(fd);
  if (error != 0)
    return fail(error);
  const size_t bad = changes->parse(text);
  if (bad != 0) {
    err << "bad diff line " << bad << " in \"" << name << "\"\n" << std::flush;
    return false;
  }
  return true;
}
