// ferrule_measure: runs one command and reports what it cost.
//
//   ferrule_measure DIR STDOUT STDERR COMMAND [ARG...]
//
// Runs COMMAND in DIR with its standard output and standard error sent to
// the two files, waits for it and prints one line:
//   SECONDS MAX_RSS_KB USER_SECONDS SYSTEM_SECONDS EXIT_CODE
// The wall time runs from just before the fork to the reaping of the child
// on the monotonic clock. Peak resident memory and CPU times come from
// wait4; the kernel counts the memory of the process image replaced by
// exec as well, which is why this runs from a small program and not from
// the Python driver (whose own 20 MB would show up in every figure).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double seconds_of(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

// In the child: redirect, change directory and exec. Never returns.
[[noreturn]] void run_child(const char* dir, const char* out, const char* err,
                            char** argv) {
  int out_fd = open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err_fd = open(err, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 ||
      chdir(dir) != 0)
    _exit(126);
  execvp(argv[0], argv);
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: ferrule_measure DIR STDOUT STDERR COMMAND [ARG...]\n");
    return 2;
  }
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "ferrule_measure: fork: %s\n", std::strerror(errno));
    return 1;
  }
  if (pid == 0)
    run_child(argv[1], argv[2], argv[3], argv + 4);
  int status = 0;
  rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "ferrule_measure: wait4: %s\n", std::strerror(errno));
      return 1;
    }
  }
  timespec stop;
  clock_gettime(CLOCK_MONOTONIC, &stop);
  double wall = static_cast<double>(stop.tv_sec - start.tv_sec) +
                static_cast<double>(stop.tv_nsec - start.tv_nsec) / 1e9;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %ld %.6f %.6f %d\n", wall, usage.ru_maxrss, seconds_of(usage.ru_utime),
              seconds_of(usage.ru_stime), code);
  return 0;
}
