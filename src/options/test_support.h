#ifndef FERRULE_OPTIONS_TEST_SUPPORT_H_
#define FERRULE_OPTIONS_TEST_SUPPORT_H_

// Helpers for the unit tests of the option framework (header only, used by
// the *_test.cc files beside it).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

// Collects what is written to std::cerr while it lives.
class stderr_capture_t {
 public:
  stderr_capture_t() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
  stderr_capture_t(const stderr_capture_t&) = delete;
  stderr_capture_t& operator=(const stderr_capture_t&) = delete;
  ~stderr_capture_t() { std::cerr.rdbuf(saved_); }

  // What was written so far; the capture starts again empty.
  std::string take() {
    std::string s = text_.str();
    text_.str("");
    return s;
  }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

// A fresh temporary directory, removed with its files when it ends.
class temp_dir_t {
 public:
  temp_dir_t() {
    char templ[] = "/tmp/ferrule-options-XXXXXX";
    if (mkdtemp(templ) != nullptr)
      path_ = templ;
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

#endif  // FERRULE_OPTIONS_TEST_SUPPORT_H_
