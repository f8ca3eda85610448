// name_guard_t: the program writes one record per event into a pipe, each
// in one write of at most PIPE_BUF bytes, which the kernel keeps whole even
// when threads write at once; a name too long for that is not guarded. The
// helper is a fork of the program made before any thread: it reads the
// records until the pipe ends, keeps the names not yet gone, then removes
// those that are still the files it was told of. Tested by
// output/name_guard_test.cc and by tests/reliability/kill_check.sh.

#include "output/name_guard.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace {

// One record: a kind ('+' named, '-' gone), the file, then the name's
// bytes.
struct record_t {
  char kind;
  uint64_t device;
  uint64_t inode;
  uint32_t length;
};

void send(int fd, char kind, const std::string& name, uint64_t device, uint64_t inode) {
  if (fd < 0 || name.size() + sizeof(record_t) > PIPE_BUF)
    return;
  char buffer[PIPE_BUF];
  record_t record;
  std::memset(&record, 0, sizeof record);  // no byte of padding goes out unset
  record.kind = kind;
  record.device = device;
  record.inode = inode;
  record.length = static_cast<uint32_t>(name.size());
  std::memcpy(buffer, &record, sizeof record);
  std::memcpy(buffer + sizeof record, name.data(), name.size());
  const size_t size = sizeof record + name.size();
  while (::write(fd, buffer, size) < 0 && errno == EINTR) {
  }
}

// Reads exactly `size` bytes; false at the end of the pipe.
bool read_all(int fd, char* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The helper's whole life.
[[noreturn]] void guard(int fd) {
  std::map<std::string, std::pair<uint64_t, uint64_t>> named;
  record_t record;
  char name[PIPE_BUF];
  while (read_all(fd, reinterpret_cast<char*>(&record), sizeof record) &&
         record.length < sizeof name && read_all(fd, name, record.length)) {
    const std::string key(name, record.length);
    if (record.kind == '+')
      named[key] = {record.device, record.inode};
    else
      named.erase(key);
  }
  for (const auto& [path, file] : named) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == file.first &&
        static_cast<uint64_t>(st.st_ino) == file.second)
      unlink(path.c_str());
  }
  _exit(0);
}

}  // namespace

name_guard_t::~name_guard_t() {
  if (pipe_ < 0)
    return;
  ::close(pipe_);
  // The helper ends at once; waiting for it leaves no process behind.
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool name_guard_t::start() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return false;
  const pid_t pid = fork();
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  if (pid == 0) {
    // The helper: no terminal signal ends it, and it holds no file of the
    // program's but standard error and its end of the pipe.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
      std::signal(sig, SIG_IGN);
    ::close(ends[1]);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
    }
    const int kept = STDERR_FILENO + 1;
    if (ends[0] != kept)
      dup2(ends[0], kept);
    if (close_range(kept + 1, ~0U, 0) != 0) {
      for (int fd = kept + 1; fd < 1024; ++fd)
        ::close(fd);
    }
    guard(kept);
  }
  ::close(ends[0]);
  pipe_ = ends[1];
  pid_ = pid;
  return true;
}

void name_guard_t::naming(const std::string& name, dev_t device, ino_t inode) const {
  send(pipe_, '+', name, static_cast<uint64_t>(device), static_cast<uint64_t>(inode));
}

void name_guard_t::gone(const std::string& name) const { send(pipe_, '-', name, 0, 0); }
