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

#include "output/edit_queue.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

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

// A parser over a reader and an edit queue, with the default texts and the
// search for the fix-me text on; the declaration records are freed when it
// ends. Tests may change the settings before calling the checks.
struct checker_t {
  checker_t() = default;
  // Loads `text` as the file "A.java".
  explicit checker_t(const std::string& text) { source.assign("A.java", text); }
  checker_t(const checker_t&) = delete;
  checker_t& operator=(const checker_t&) = delete;
  ~checker_t();

  lex_t source;
  edit_queue_t edits;
  std::string javadoc_text = "FIX ME: missing javadoc";
  std::string param_text = "FIX ME: param";
  std::string return_text = "FIX ME: return";
  std::string throws_text = "FIX ME: throws";
  std::string fixme_text = "FIX ME";
  java_parser_t parser{&source, &edits, &javadoc_text, &param_text,
                       &return_text, &throws_text, &fixme_text,
                       /*check_fixme=*/true};
};

#endif  // FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
