#ifndef FERRULE_SCAN_LEX_H_
#define FERRULE_SCAN_LEX_H_

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// How lex_t::open reads an opened file, like POSIX read: the number of
// bytes read, 0 at the end of the file, or -1 with errno set. A seam for
// tests, which substitute short or failing reads.
struct lex_read_t {
  long (*read)(void* context, int fd, char* buffer, uint32_t count);
  void* context;
};

// One Java source file held in memory for one file's pass. Offsets into the
// text are the coordinates of the whole program: byte offsets counted from
// 0, carriage returns included.
class lex_t {
 public:
  lex_t() = default;
  lex_t(const lex_t&) = delete;
  lex_t& operator=(const lex_t&) = delete;

  // Loads the whole file. Returns 0, or -2 after writing the reason to
  // standard error; the reader then stays empty. Only regular files below
  // 4 GiB are loaded. When the file ends before its reported length, the
  // bytes read are the text; a failing read refuses the file.
  int open(const std::string& name);
  int open(const std::string& name, const lex_read_t& how);

  // Takes `bytes` as the loaded text of a file called `name`, as open would
  // after reading it. For tests and fuzzing.
  void assign(const std::string& name, std::string_view bytes);

  // Delivers the next character, skipping carriage returns. Returns 0, or
  // -1 at the end of the text (*c is then not set).
  int get(char* c) {
    for (;;) {
      if (pos_ == size_)
        return -1;
      char ch = text_[pos_++];
      if (ch == '\n')
        ++line_;
      if (ch == '\r')
        continue;
      last_ = pos_ - 1;
      *c = ch;
      return 0;
    }
  }

  // Steps back one byte; the scanner never calls it twice in a row.
  void unget() {
    if (pos_ > 0) {
      --pos_;
      if (text_[pos_] == '\n')
        --line_;
    }
  }

  int32_t line() const { return static_cast<int32_t>(line_); }
  uint32_t last_offset() const { return last_; }
  const std::string& file_name() const { return file_name_; }
  uint32_t size() const { return size_; }
  const char* data() const { return text_.get(); }

  // Writes "NAME, LINE : " and flushes.
  void print_position(std::ostream& out) const;

  // Appends the bytes from..to (both included) to *out, dropping carriage
  // returns and keeping every other byte. Nothing when from > to. Both
  // offsets should lie inside the text; the range is cut at its end.
  void copy_range(uint32_t from, uint32_t to, std::string* out) const;

 private:
  std::unique_ptr<char[]> text_;  // every byte of the file as stored
  std::string file_name_;         // empty until open succeeds
  uint32_t size_ = 0;             // bytes in text_
  uint32_t pos_ = 0;              // offset of the next byte to read
  // 1 + line feeds consumed. Unsigned, so that a file of more than 2^31
  // line feeds wraps instead of overflowing.
  uint32_t line_ = 1;
  uint32_t last_ = 0;             // offset of the last delivered character
};

#endif  // FERRULE_SCAN_LEX_H_
