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
  // status whose message was printed when `report` is true). The base
  // version cuts words out of read_char's characters: white space
  // separates them, double quotes hold white space, and a backslash escapes
  // "\", '"' and a line end. A partly built token is dropped on an error.
  virtual const char* next_token(int* status, bool report);

  // Delivers the next raw character: 0, or 501 at the end, or an error.
  virtual int read_char(char* c);

  // The next next_token returns the last token again, with status 0.
  void push_back() { pushed_back_ = true; }

 protected:
  // Appends `c` to buf_, keeping it NUL-terminated; doubles buf_ when the
  // character and its terminator would not fit.
  void append_char(char c);
  // Prints `message` to standard error when report_ is set; returns
  // `status`.
  int error(int status, const char* message) const;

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
  // Returns vector[index] unchanged (an empty argument is a token); after
  // push_back the previous argument again.
  const char* next_token(int* status, bool report) override;

 private:
  int count_;
  const char* const* vector_;
  int index_ = 1;  // the next argument to return
};

// The characters of a NUL-terminated text that it does not own; carriage
// returns are skipped, the terminator is the end of input.
class cmd_string_source_t : public cmd_source_t {
 public:
  explicit cmd_string_source_t(const char* text);
  int read_char(char* c) override;

 private:
  const char* cursor_;  // the next character
};

// The characters of a file, read through a 2048-byte buffer; carriage
// returns and NUL bytes are skipped.
class cmd_file_source_t : public cmd_source_t {
 public:
  static constexpr size_t buffer_size = 2048;

  // Opens `path` (not owned, must outlive the source); on failure every
  // read_char returns 512 and error_number() tells why.
  explicit cmd_file_source_t(const char* path);
  ~cmd_file_source_t() override;
  // 0 with a character, 501 at the end of the file, 512 when the file
  // could not be opened or reading it failed (error_number() holds the
  // system's error number then).
  int read_char(char* c) override;
  int error_number() const { return error_number_; }

 private:
  // Takes the next byte, refilling the buffer when it is used up.
  int next_byte(char* c);

  const char* path_;        // not owned
  FILE* file_ = nullptr;    // null when the file could not be opened
  char* buffer_ = nullptr;  // owned, buffer_size bytes
  size_t buffer_len_ = 0;   // bytes in buffer_
  size_t buffer_pos_ = 0;   // the next byte to deliver
  int error_number_ = 0;    // errno saved at a failure
};

#endif  // FERRULE_OPTIONS_CMD_SOURCE_H_
