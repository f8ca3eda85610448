// name_guard_t: the program writes one record per event into a pipe, each
// in one write of at most PIPE_BUF bytes, which the kernel keeps whole even
// when threads write at once; a name too long for that is not guarded. The
// helper is a fork of the program made before any thread: it reads the
// records until the pipe ends, taking what piled up in the pipe every few
// milliseconds rather than waking for each, keeps the names not yet gone,
// then removes those that are still the files it was told of. Tested by
// output/name_guard_test.cc and by tests/reliability/kill_check.sh.

#include "output/name_guard.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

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

// How long the helper sleeps between two reads of the pipe: records pile
// up in the pipe meanwhile instead of waking it one by one, which cost the
// rewrite a switch to the helper and back for every record.
constexpr long nap_nanoseconds = 10'000'000;

// The signal with which the program cuts the helper's nap short once it has
// closed the pipe, so that its end is not held up by the nap.
constexpr int wake_signal = SIGUSR1;

void on_wake(int) {}

// Takes the whole records at the front of `bytes` into `named`; returns
// the bytes used, or SIZE_MAX when a record cannot be one (the pipe is not
// read further).
size_t take_records(const char* bytes, size_t size,
                    std::map<std::string, std::pair<uint64_t, uint64_t>>& named) {
  size_t used = 0;
  while (size - used >= sizeof(record_t)) {
    record_t record;
    std::memcpy(&record, bytes + used, sizeof record);
    if (record.length >= PIPE_BUF)
      return SIZE_MAX;
    if (size - used - sizeof record < record.length)
      break;
    std::string key(bytes + used + sizeof record, record.length);
    if (record.kind == '+')
      named[std::move(key)] = {record.device, record.inode};
    else
      named.erase(key);
    used += sizeof record + record.length;
  }
  return used;
}

// The helper's whole life: it reads what the pipe holds, naps, and again,
// until the pipe ends.
[[noreturn]] void guard(int fd) {
  // The signal is blocked since the fork: pending until a nap takes it.
  sigset_t during_nap;
  sigprocmask(SIG_BLOCK, nullptr, &during_nap);
  sigdelset(&during_nap, wake_signal);
  struct sigaction action {};
  action.sa_handler = on_wake;
  sigemptyset(&action.sa_mask);
  sigaction(wake_signal, &action, nullptr);

  std::map<std::string, std::pair<uint64_t, uint64_t>> named;
  std::vector<char> pending;  // the bytes of a record not read whole yet
  char buffer[1 << 16];
  bool woken = false;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    pending.insert(pending.end(), buffer, buffer + n);
    const size_t used = take_records(pending.data(), pending.size(), named);
    if (used == SIZE_MAX)
      break;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    if (!woken) {
      // The nap ends early, at once if the signal came before it.
      const struct timespec nap = {0, nap_nanoseconds};
      if (ppoll(nullptr, 0, &nap, &during_nap) < 0 && errno == EINTR)
        woken = true;
    }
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
  // The helper ends at once, its nap cut short; waiting for it leaves no
  // process behind. It is not waited for yet, so the number is still its.
  ::kill(pid_, wake_signal);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool name_guard_t::start() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return false;
  // Blocked across the fork, so that the helper cannot be ended by it
  // before its handler is in place.
  sigset_t wake;
  sigset_t before;
  sigemptyset(&wake);
  sigaddset(&wake, wake_signal);
  sigprocmask(SIG_BLOCK, &wake, &before);
  const pid_t pid = fork();
  if (pid != 0)
    sigprocmask(SIG_SETMASK, &before, nullptr);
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
