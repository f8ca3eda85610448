#include "options/cmd_source.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "options/cmd_status.h"
#include "support/test_support.h"

namespace {

// Reads every token of `source`: "[tok][tok]", and the status of the call
// that returned none.
std::string dump_tokens(cmd_source_t* source, int* final_status,
                        bool report = true) {
  std::string out;
  int status = -1;
  while (const char* token = source->next_token(&status, report)) {
    EXPECT_EQ(status, cmd_ok);
    out += "[";
    out += token;
    out += "]";
  }
  *final_status = status;
  return out;
}

const char* const no_backslash = "there isn't any symbol after back slash ('\\')\n";

// The tokenizer's rules; the same table runs over a text and over a file.
const struct {
  const char* input;
  const char* tokens;
  int status;           // of the call that returned no token
  const char* message;  // on standard error
} tokenizer_cases[] = {
    {"", "", cmd_end_of_input, ""},
    {" \t\n\v\f\r  ", "", cmd_end_of_input, ""},
    {"-f A.java\n-f\tB.java\n", "[-f][A.java][-f][B.java]", cmd_end_of_input, ""},
    {"  lead  and\n\ntrail  ", "[lead][and][trail]", cmd_end_of_input, ""},
    {"last", "[last]", cmd_end_of_input, ""},  // no final line end
    {"a\r\nb\r\n", "[a][b]", cmd_end_of_input, ""},
    {"x\xe9y \xa0z", "[x\xe9y][\xa0z]", cmd_end_of_input, ""},  // 0x80 up
    // Double quotes.
    {"-f \"my file.java\" x", "[-f][my file.java][x]", cmd_end_of_input, ""},
    {"\"   inside  and end \"", "[inside  and end ]", cmd_end_of_input, ""},
    {"\"\n\t x\"", "[x]", cmd_end_of_input, ""},  // dropped after the quote
    {"\"a\tb\"", "[a\tb]", cmd_end_of_input, ""},
    {"\"abc\"def", "[abc][def]", cmd_end_of_input, ""},
    {"\"abc\"\"def\"", "[abc][def]", cmd_end_of_input, ""},
    {"\"unterminated", "[unterminated]", cmd_end_of_input, ""},
    {"\"", "", cmd_end_of_input, ""},
    {"\"  \n", "", cmd_end_of_input, ""},
    {"a \"\" b", "[a]", cmd_string_empty, "string cannot be empty\n"},
    {"\"   \"", "", cmd_string_empty, "string cannot be empty\n"},
    {"\"ab\ncd\"", "", cmd_string_continued,
     "string cannot be continued on next line\n"},
    {"\"ab\r\ncd\"", "", cmd_string_continued,
     "string cannot be continued on next line\n"},
    {"ab\"cd\"", "", cmd_quote_in_word, "symbol '\"' cannot appears in word\n"},
    {"ok ab\"", "[ok]", cmd_quote_in_word, "symbol '\"' cannot appears in word\n"},
    // Backslashes.
    {"C:\\src\\A.java", "[C:\\src\\A.java]", cmd_end_of_input, ""},
    {"a\\\\b", "[a\\b]", cmd_end_of_input, ""},
    {"a\\\"b", "[a\"b]", cmd_end_of_input, ""},
    {"\\\"q\\\"", "[\"q\"]", cmd_end_of_input, ""},
    {"a\\ b c", "[a\\ b][c]", cmd_end_of_input, ""},
    {"a\\\tb", "[a\\\tb]", cmd_end_of_input, ""},
    {"a\\\nb c", "[ab][c]", cmd_end_of_input, ""},
    {"a\\\r\nb", "[ab]", cmd_end_of_input, ""},
    {"\\\n \\\n", "", cmd_end_of_input, ""},
    {"\\\nx", "[x]", cmd_end_of_input, ""},
    {"\"a\\\"b\"", "[a\"b]", cmd_end_of_input, ""},
    {"\"a\\\nb\"", "[ab]", cmd_end_of_input, ""},
    {"\"a\\\\\"", "[a\\]", cmd_end_of_input, ""},
    {"\\\\", "[\\]", cmd_end_of_input, ""},
    {"\\", "", cmd_backslash_at_end, no_backslash},
    {"ok partial\\", "[ok]", cmd_backslash_at_end, no_backslash},
    {"\"quoted\\", "", cmd_backslash_at_end, no_backslash},
};

TEST(CmdSource, TokenizesText) {
  for (const auto& c : tokenizer_cases) {
    stream_capture_t err(std::cerr);
    cmd_string_source_t source(c.input);
    int status;
    EXPECT_EQ(dump_tokens(&source, &status), c.tokens) << c.input;
    EXPECT_EQ(status, c.status) << c.input;
    EXPECT_EQ(err.take(), c.message) << c.input;
  }
}

TEST(CmdSource, TokenizesFile) {
  temp_dir_t dir;
  for (const auto& c : tokenizer_cases) {
    std::string path = dir.write("r.rsp", c.input);
    stream_capture_t err(std::cerr);
    cmd_file_source_t source(path.c_str());
    int status;
    EXPECT_EQ(dump_tokens(&source, &status), c.tokens) << c.input;
    EXPECT_EQ(status, c.status) << c.input;
    EXPECT_EQ(err.take(), c.message) << c.input;
    EXPECT_EQ(source.error_number(), 0) << c.input;
  }
}

TEST(CmdSource, ErrorsAreSilentWithoutReport) {
  for (const auto& c : tokenizer_cases) {
    stream_capture_t err(std::cerr);
    cmd_string_source_t source(c.input);
    int status;
    EXPECT_EQ(dump_tokens(&source, &status, /*report=*/false), c.tokens) << c.input;
    EXPECT_EQ(status, c.status) << c.input;
    EXPECT_EQ(err.take(), "") << c.input;
  }
}

TEST(CmdSource, EndOfInputRepeats) {
  cmd_string_source_t source("a");
  int status;
  EXPECT_STREQ(source.next_token(&status, true), "a");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(source.next_token(&status, true), nullptr);
    EXPECT_EQ(status, cmd_end_of_input);
  }
}

TEST(CmdSource, PushBackReturnsTheLastTokenAgain) {
  cmd_string_source_t source("\"a b\" c");
  int status = -1;
  EXPECT_STREQ(source.next_token(&status, true), "a b");
  source.push_back();
  status = -1;
  EXPECT_STREQ(source.next_token(&status, true), "a b");
  EXPECT_EQ(status, cmd_ok);
  EXPECT_STREQ(source.next_token(&status, true), "c");
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_end_of_input);
}

TEST(CmdSource, LongTokensGrowTheBuffer) {
  std::string word(1000, 'w');
  std::string quoted(100, 'q');
  std::string text = word + " \"" + quoted + " " + quoted + "\"";
  cmd_string_source_t source(text.c_str());
  int status;
  EXPECT_EQ(source.next_token(&status, true), word);
  EXPECT_EQ(source.next_token(&status, true), quoted + " " + quoted);
}

TEST(CmdSource, BaseSourceHasNoCharacters) {
  cmd_source_t source;
  int status;
  char c;
  EXPECT_EQ(source.read_char(&c), cmd_end_of_input);
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_end_of_input);
}

TEST(CmdArgvSource, ReturnsArgumentsUnchanged) {
  const char* argv[] = {"ferrule", "-f", "", "\"a b\"", "x\\", "@r"};
  cmd_argv_source_t source(6, argv);
  int status;
  EXPECT_EQ(dump_tokens(&source, &status), "[-f][][\"a b\"][x\\][@r]");
  EXPECT_EQ(status, cmd_end_of_input);
}

TEST(CmdArgvSource, PushBackStepsBack) {
  const char* argv[] = {"ferrule", "one", "two"};
  cmd_argv_source_t source(3, argv);
  int status;
  EXPECT_STREQ(source.next_token(&status, true), "one");
  source.push_back();
  EXPECT_STREQ(source.next_token(&status, true), "one");
  EXPECT_STREQ(source.next_token(&status, true), "two");
  source.push_back();
  EXPECT_STREQ(source.next_token(&status, true), "two");
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_end_of_input);
}

TEST(CmdFileSource, SkipsNulBytes) {
  temp_dir_t dir;
  std::string path = dir.write("r.rsp", std::string("a\0b \0 c\0", 8));
  cmd_file_source_t source(path.c_str());
  int status;
  EXPECT_EQ(dump_tokens(&source, &status), "[ab][c]");
  EXPECT_EQ(status, cmd_end_of_input);
}

TEST(CmdFileSource, TokensCrossTheBufferBoundary) {
  const size_t n = cmd_file_source_t::buffer_size;
  struct {
    std::string text;
    std::string tokens;
    int status;
  } cases[] = {
      {std::string(n - 3, ' ') + "abcdef", "[abcdef]", cmd_end_of_input},
      {std::string(n - 1, ' ') + "\\\"x", "[\"x]", cmd_end_of_input},
      {std::string(n - 1, ' ') + "\\", "", cmd_backslash_at_end},
      {std::string(n - 1, ' ') + "\"\n", "", cmd_end_of_input},
      {std::string(n, ' ') + "after", "[after]", cmd_end_of_input},
      {std::string(3 * n, 'z'), "[" + std::string(3 * n, 'z') + "]",
       cmd_end_of_input},
  };
  temp_dir_t dir;
  for (const auto& c : cases) {
    std::string path = dir.write("r.rsp", c.text);
    stream_capture_t err(std::cerr);
    cmd_file_source_t source(path.c_str());
    int status;
    EXPECT_EQ(dump_tokens(&source, &status), c.tokens) << c.text.size();
    EXPECT_EQ(status, c.status) << c.text.size();
  }
}

TEST(CmdFileSource, MissingFileIsAReadError) {
  temp_dir_t dir;
  std::string path = dir.path() + "/missing.rsp";
  stream_capture_t err(std::cerr);
  cmd_file_source_t source(path.c_str());
  int status;
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_read_error);
  EXPECT_EQ(source.error_number(), ENOENT);
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_read_error);
  EXPECT_EQ(err.take(), "");  // the reader of the response file reports it
}

// A directory opens as a stream but cannot be read: that is a read error,
// not an empty file.
TEST(CmdFileSource, DirectoryIsAReadError) {
  temp_dir_t dir;
  std::string path = dir.path() + "/sub";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  cmd_file_source_t source(path.c_str());
  int status;
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_read_error);
  EXPECT_EQ(source.error_number(), EISDIR);
  EXPECT_EQ(source.next_token(&status, true), nullptr);
  EXPECT_EQ(status, cmd_read_error);
}

}  // namespace
