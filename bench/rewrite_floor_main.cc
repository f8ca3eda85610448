// ferrule_rewrite_floor: the least a program can do to rewrite files the
// way ferrule does, as a reference for the benchmark.
//
//   ferrule_rewrite_floor FILE...
//
// For every file: read it whole, write the same bytes to FILE.new and
// rename FILE.new over FILE. No parsing, no report. What this costs beyond
// cat is the price of a new file and a rename per file, which the
// filesystem charges to every program that replaces files safely.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool read_all(const char* name, std::vector<char>* bytes) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  bytes->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes->size()) {
    ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes->resize(got);
  return true;
}

bool write_all(const std::string& name, const std::vector<char>& bytes) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char> bytes;
  std::string new_name;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    new_name = argv[i];
    new_name += ".new";
    if (!read_all(argv[i], &bytes) || !write_all(new_name, bytes) ||
        rename(new_name.c_str(), argv[i]) != 0) {
      std::fprintf(stderr, "%s: %s\n", argv[i], std::strerror(errno));
      failed = 1;
    }
  }
  return failed;
}
