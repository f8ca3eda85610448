// The diff of "-changes" read whole, from a file or standard input, then
// handed to changed_lines_t. Tested end to end
// (tests/e2e/cases/changes.case).

#include "driver/changes_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "driver/whole_file.h"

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
  whole_file_t file;
  const int error = file.read(fd);
  if (!standard_input)
    ::close(fd);
  if (error != 0)
    return fail(error);
  const size_t bad = changes->parse(file.text());
  if (bad != 0) {
    err << "bad diff line " << bad << " in \"" << name << "\"\n" << std::flush;
    return false;
  }
  return true;
}
