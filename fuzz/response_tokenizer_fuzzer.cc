// Fuzz target: the response-file tokenizer (cmd_source_t::next_token) over
// arbitrary bytes. The bytes are read three ways: as the NUL-terminated
// text of a cmd_string_source_t, as raw characters (NUL bytes and carriage
// returns included) from memory, and from memory with a read error half
// way. Properties: every token is the source's buffer, non-empty and
// NUL-terminated; a pushed-back token comes back unchanged; every failure
// status is one the tokenizer documents; the number of tokens is bounded by
// the input, so the tokenizer always ends. Finally the option parser reads
// the text as a response file would be read, into the eight options.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "options/cmd_arg.h"
#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/cmd_status.h"
#include "options/program_options.h"

namespace {

constexpr size_t max_input = 1 << 16;

// Lets the checks see the token buffer of a source.
template <typename base_t>
class inspected_t : public base_t {
 public:
  using base_t::base_t;
  bool holds(const char* token) const {
    return token != nullptr && token == this->buf_ && this->len_ < this->capacity_ &&
           this->buf_[this->len_] == '\0';
  }
  size_t length() const { return this->len_; }
};

// Raw characters from memory: every byte is delivered (NUL and carriage
// return included), then 501 for ever; with `fail_at`, the read at that
// index and every later one gives 512, as a failing file read does.
class memory_source_t : public cmd_source_t {
 public:
  memory_source_t(std::string_view bytes, size_t fail_at)
      : bytes_(bytes), fail_at_(fail_at) {}
  int read_char(char* c) override {
    if (pos_ >= fail_at_)
      return cmd_read_error;
    if (pos_ >= bytes_.size())
      return cmd_end_of_input;
    *c = bytes_[pos_++];
    return cmd_ok;
  }

 private:
  std::string_view bytes_;
  size_t fail_at_;
  size_t pos_ = 0;
};

bool is_failure_status(int status) {
  switch (status) {
    case cmd_end_of_input:
    case cmd_string_continued:
    case cmd_string_empty:
    case cmd_quote_in_word:
    case cmd_backslash_at_end:
    case cmd_read_error:
      return true;
    default:
      return false;
  }
}

// Reads tokens until the source returns none, then keeps reading past
// tokenizer errors (as nothing in the program does, but the tokenizer must
// stay sound) until the end of the input.
template <typename source_t>
void drain(source_t* source, size_t input_size, bool can_fail_reading) {
  size_t tokens = 0;
  size_t calls = 0;
  for (;;) {
    fuzz_require(++calls <= 2 * input_size + 4, "the tokenizer does not reach the end");
    int status = -1;
    const char* token = source->next_token(&status, /*report=*/true);
    if (token == nullptr) {
      fuzz_require(is_failure_status(status), "next_token failed with an unknown status");
      fuzz_require(can_fail_reading || status != cmd_read_error,
                   "next_token reported a read error that did not happen");
      if (status == cmd_end_of_input || status == cmd_read_error)
        return;
      continue;
    }
    fuzz_require(status == cmd_ok, "next_token returned a token with a failure status");
    fuzz_require(source->holds(token), "a token is not the NUL-terminated buffer");
    fuzz_require(source->length() > 0, "an empty token");
    fuzz_require(++tokens <= input_size, "more tokens than input bytes");
    if (tokens % 3 == 1) {
      std::string copy(token, source->length());
      source->push_back();
      int again_status = -1;
      const char* again = source->next_token(&again_status, /*report=*/true);
      fuzz_require(again != nullptr && again_status == cmd_ok,
                   "a pushed-back token does not come back");
      fuzz_require(source->holds(again) && copy == std::string(again, source->length()),
                   "a pushed-back token comes back changed");
    }
  }
}

// The option parser over the text, with the options of a response file.
void parse_as_response_file(const char* text) {
  program_options_t options;
  cmd_parser_t parser(/*ignore_unknown=*/false);
  options.register_on(&parser, /*response_files=*/nullptr);
  cmd_string_source_t source(text);
  int status = parser.parse(&source, /*report=*/true);
  fuzz_require(status == cmd_ok || status == cmd_unknown_arg || status == cmd_already_defined ||
                   status == cmd_missed_value || is_failure_status(status),
               "the option parser failed with an unknown status");
  fuzz_require(status != cmd_end_of_input && status != cmd_read_error,
               "the option parser passed on an end-of-input or read status");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > max_input)
    return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text(bytes.substr(0, bytes.find('\0')));

  inspected_t<cmd_string_source_t> string_source(text.c_str());
  drain(&string_source, text.size(), /*can_fail_reading=*/false);

  inspected_t<memory_source_t> raw(bytes, SIZE_MAX);
  drain(&raw, size, /*can_fail_reading=*/false);

  inspected_t<memory_source_t> failing(bytes, size / 2);
  drain(&failing, size, /*can_fail_reading=*/true);

  parse_as_response_file(text.c_str());
  return 0;
}
