#ifndef FERRULE_OPTIONS_CMD_SOURCE_H_
#define FERRULE_OPTIONS_CMD_SOURCE_H_

#include <cstddef>
#include <cstdio>

// A source of command-line tokens with a one-token push-back. The base
// next_token is the tokenizer of response files, which builds words from
// read_char; the base read_char has no characters.
class cmd_source_t {
 public:
  cmd_source_t();
  cmd_source_t(const cmd_source_t&) = delete;
  cmd_source_t& operator=(const cmd_source_t&) = delete;
  virtual ~cmd_source_t();

  // Returns the next token, NUL-terminated and valid until the next call,
  // or null with *status saying why (501 at the end of input, or an error
  // status whose message was printed when `report` is true).
  virtual const char* next_token(int* status, bool report);

  // Delivers the next raw character: 0, or 501 at the end, or an error.
  virtual int read_char(char* c);

  // The next next_token returns the last token again.
  void push_back() { pushed_back_ = true; }

 protected:
  void append_char(char c);
  int error(int status, const char* message);

  char* buf_;              // the current token, NUL-terminated (owned)
  size_t capacity_;        // bytes allocated for buf_
  size_t len_ = 0;         // the token's length
  bool report_ = false;    // from the last next_token call
  bool pushed_back_ = false;
};

// The program's argument vector; arguments are tokens exactly as given.
class cmd_argv_source_t : public cmd_source_t {
 public:
  // `vector` is not owned; element 0 (the program name) is never a token.
  cmd_argv_source_t(int count, const char* const* vector);
  const char* next_token(int* status, bool report) override;

 private:
  int count_;
  const char* const* vector_;
  int index_ = 1;
};

// The characters of a NUL-terminated text that it does not own.
class cmd_string_source_t : public cmd_source_t {
 public:
  explicit cmd_string_source_t(const char* text);
  int read_char(char* c) override;

 private:
  const char* cursor_;  // the next character
};

// The characters of a file, read through a 2048-byte buffer.
class cmd_file_source_t : public cmd_source_t {
 public:
  // Opens `path` (not owned); on failure error_number() tells why.
  explicit cmd_file_source_t(const char* path);
  ~cmd_file_source_t() override;
  int read_char(char* c) override;
  int error_number() const { return error_number_; }

 private:
  const char* path_;
  FILE* file_ = nullptr;
  char* buffer_ = nullptr;  // owned, 2048 bytes
  size_t buffer_len_ = 0;
  size_t buffer_pos_ = 0;
  int error_number_ = 0;
};

#endif  // FERRULE_OPTIONS_CMD_SOURCE_H_
