// wait_at_test_step: a file to say the step is reached, then a wait in
// steps of a millisecond for the file that lets it go on. Used by
// scan/lex.cc (the load step) and output/rewrite_file.cc (the write and
// rename steps); tested end to end (tests/e2e, tests/reliability).

#include "scan/test_step.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

void wait_at_test_step(const char* variable, const char* step) {
  const char* dir = std::getenv(variable);
  if (dir == nullptr || *dir == '\0')
    return;
  const std::string base = std::string(dir) + "/" + step;
  const int fd = ::open((base + ".reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0)
    ::close(fd);
  const std::string go = base + ".go";
  struct timespec tick = {0, 1000000L};
  for (int waited = 0; waited < 60000 && ::access(go.c_str(), F_OK) != 0; ++waited)
    nanosleep(&tick, nullptr);
}
