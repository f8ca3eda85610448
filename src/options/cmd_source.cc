// Token sources. The argument vector hands out its elements as they are;
// the other sources deliver raw characters through read_char, and the base
// next_token cuts them into words:
//
//   - white space separates words and is dropped at the start of a token,
//     also right after an opening double quote;
//   - a double quote opens a quoted string only at the start of a token; the
//     closing quote ends the token, and a quoted string can neither be empty
//     nor run over a line end;
//   - a backslash before "\" or '"' gives that character alone, before a
//     line end joins the next line, and before anything else stays with it;
//   - the end of input ends the last word, even inside a quoted string.
//
// Tested by options/cmd_source_test.cc.

#include "options/cmd_source.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>

#include "options/cmd_status.h"
#include "scan/char_class.h"

namespace {

const size_t first_capacity = 32;

}  // namespace

cmd_source_t::cmd_source_t()
    : buf_(new char[first_capacity]), capacity_(first_capacity) {
  buf_[0] = '\0';
}

cmd_source_t::~cmd_source_t() { delete[] buf_; }

void cmd_source_t::append_char(char c) {
  if (len_ + 2 > capacity_) {
    size_t capacity = capacity_ * 2;
    char* grown = new char[capacity];
    std::memcpy(grown, buf_, len_);
    delete[] buf_;
    buf_ = grown;
    capacity_ = capacity;
  }
  buf_[len_++] = c;
  buf_[len_] = '\0';
}

int cmd_source_t::error(int status, const char* message) const {
  if (report_)
    std::cerr << message << std::flush;
  return status;
}

const char* cmd_source_t::next_token(int* status, bool report) {
  if (pushed_back_) {
    pushed_back_ = false;
    *status = cmd_ok;
    return buf_;
  }
  report_ = report;
  len_ = 0;
  buf_[0] = '\0';
  bool in_quotes = false;
  for (;;) {
    char c;
    int st = read_char(&c);
    *status = st;
    if (st != cmd_ok) {
      if (st == cmd_end_of_input && len_ > 0) {
        *status = cmd_ok;
        return buf_;
      }
      return nullptr;
    }
    if (is_space(c)) {
      if (len_ == 0)
        continue;
      if (!in_quotes)
        return buf_;
      if (c == '\n') {
        *status = error(cmd_string_continued,
                        "string cannot be continued on next line\n");
        return nullptr;
      }
      append_char(c);
    } else if (c == '"') {
      if (in_quotes) {
        if (len_ > 0)
          return buf_;
        *status = error(cmd_string_empty, "string cannot be empty\n");
        return nullptr;
      }
      if (len_ > 0) {
        *status = error(cmd_quote_in_word,
                        "symbol '\"' cannot appears in word\n");
        return nullptr;
      }
      in_quotes = true;
    } else if (c == '\\') {
      char d;
      st = read_char(&d);
      *status = st;
      if (st != cmd_ok) {
        if (st == cmd_end_of_input)
          *status = error(cmd_backslash_at_end,
                          "there isn't any symbol after back slash ('\\')\n");
        return nullptr;
      }
      if (d == '\\' || d == '"') {
        append_char(d);
      } else if (d != '\n') {  // a line end after it joins the lines
        append_char('\\');
        append_char(d);
      }
    } else {
      append_char(c);
    }
  }
}

int cmd_source_t::read_char(char*) { return cmd_end_of_input; }

cmd_argv_source_t::cmd_argv_source_t(int count, const char* const* vector)
    : count_(count), vector_(vector) {}

const char* cmd_argv_source_t::next_token(int* status, bool report) {
  report_ = report;
  if (pushed_back_) {
    pushed_back_ = false;
    --index_;
  }
  if (index_ >= count_) {
    *status = cmd_end_of_input;
    return nullptr;
  }
  *status = cmd_ok;
  return vector_[index_++];
}

cmd_string_source_t::cmd_string_source_t(const char* text) : cursor_(text) {}

int cmd_string_source_t::read_char(char* c) {
  while (*cursor_ == '\r')
    ++cursor_;
  if (*cursor_ == '\0')
    return cmd_end_of_input;  // and again at every later call
  *c = *cursor_++;
  return cmd_ok;
}

cmd_file_source_t::cmd_file_source_t(const char* path) : path_(path) {
  file_ = std::fopen(path_, "r");
  if (file_ == nullptr) {
    error_number_ = errno;
    return;
  }
  buffer_ = new (std::nothrow) char[buffer_size];
  if (buffer_ == nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    error_number_ = ENOMEM;
  }
}

cmd_file_source_t::~cmd_file_source_t() {
  delete[] buffer_;
  if (file_ != nullptr)
    std::fclose(file_);
}

int cmd_file_source_t::next_byte(char* c) {
  if (buffer_pos_ == buffer_len_) {
    buffer_pos_ = 0;
    buffer_len_ = 0;
    if (file_ == nullptr || std::ferror(file_))
      return cmd_read_error;
    if (std::feof(file_))
      return cmd_end_of_input;
    errno = 0;
    buffer_len_ = std::fread(buffer_, 1, buffer_size, file_);
    // A failed read sets the stream's error indicator; it is reported now
    // when nothing came (a directory opens but cannot be read), else at the
    // next refill, after the bytes that did come.
    if (std::ferror(file_))
      error_number_ = errno != 0 ? errno : EIO;
    if (buffer_len_ == 0)
      return std::ferror(file_) ? cmd_read_error : cmd_end_of_input;
  }
  *c = buffer_[buffer_pos_++];
  return cmd_ok;
}

int cmd_file_source_t::read_char(char* c) {
  for (;;) {
    int st = next_byte(c);
    if (st != cmd_ok)
      return st;
    if (*c != '\r' && *c != '\0')
      return cmd_ok;
  }
}
