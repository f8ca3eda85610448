// The baseline on disk: read whole, written whole beside it and renamed
// into place, so that a reader never sees half a baseline. Tested by
// driver/baseline_file_test.cc and end to end
// (tests/e2e/cases/baseline.case).

#include "driver/baseline_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>


bool read_baseline(const std::string& name, whole_file_t* file, baseline_t* baseline,
                   std::ostream& err) {
  auto fail = [&](int error) {
    err << "cannot read baseline \"" << name << "\": " << std::strerror(error) << '\n'
        << std::flush;
    return false;
  };
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(errno);
  const int error = file->read(fd);
  ::close(fd);
  if (error != 0)
    return fail(error);
  const size_t bad = baseline->parse(file->text());
  if (bad != 0) {
    err << "bad baseline line " << bad << " in \"" << name << "\"\n" << std::flush;
    return false;
  }
  return true;
}

bool write_baseline(const std::string& name, std::vector<std::string> keys, std::ostream& err,
                    const file_ops_t& ops) {
  std::sort(keys.begin(), keys.end());
  std::string text;
  for (const std::string& key : keys) {
    text += key;
    text += '\n';
  }
  const std::string new_name = name + ".new";
  auto fail = [&](int error, bool remove) {
    if (remove)
      ops.unlink(new_name.c_str());
    err << "cannot write baseline \"" << name << "\": " << std::strerror(error) << '\n'
        << std::flush;
    return false;
  };
  const int fd = ops.open(new_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    return fail(errno, /*remove=*/false);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ops.write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ops.close(fd);
      return fail(error, /*remove=*/true);
    }
    done += static_cast<size_t>(n);
  }
  if (ops.close(fd) != 0)
    return fail(errno, /*remove=*/true);
  if (ops.rename(new_name.c_str(), name.c_str()) != 0)
    return fail(errno, /*remove=*/true);
  return true;
}
