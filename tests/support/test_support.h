#ifndef FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
#define FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_

// Helpers shared by the unit tests.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <sstream>
#include <string>
#include <system_error>


// Sends what is written to `stream` into a string while it lives.
class stream_capture_t {
 public:
  explicit stream_capture_t(std::ostream& stream);
  stream_capture_t(const stream_capture_t&) = delete;
  stream_capture_t& operator=(const stream_capture_t&) = delete;
  ~stream_capture_t();

  // What was written so far.
  std::string text() const { return text_.str(); }
  // What was written so far; the capture starts again empty.
  std::string take();

 private:
  std::ostream& stream_;
  std::ostringstream text_;
  std::streambuf* saved_;
};

// A fresh directory under /tmp for the files of one test, removed with
// them when it ends. The path is empty when the directory could not be made.
// (Kept inline: moving it out of line changes GCC 12's inlining in the tests
// that use it enough to set off a false -Wrestrict on string concatenation.)
class temp_dir_t {
 public:
  temp_dir_t() {
    char pattern[] = "/tmp/ferrule_test_XXXXXX";
    if (mkdtemp(pattern) != nullptr)
      path_ = pattern;
  }
  temp_dir_t(const temp_dir_t&) = delete;
  temp_dir_t& operator=(const temp_dir_t&) = delete;
  ~temp_dir_t() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }

  // Writes `bytes` to the file `name` in the directory; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string file = path_ + "/" + name;
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return file;
  }

 private:
  std::string path_;
};

#endif  // FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
