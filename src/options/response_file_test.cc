#include "options/response_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "options/cmd_arg.h"
#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/program_options.h"
#include "support/test_support.h"

namespace {

// Response files fill the same option objects as the command line.
TEST(ResponseFile, FillsTheSameOptions) {
  temp_dir_t dir;
  std::string one = dir.write("one.rsp", "-f B.java\n-f \"C D.java\"\n-missingthrows \"on error\"\n");
  std::string two = dir.write("two.rsp", "-checkfixme -fixme TODO -f E.java");
  program_options_t options;
  stream_capture_t err(std::cerr);
  ASSERT_TRUE(process_response_file(one.c_str(), &options));
  ASSERT_TRUE(process_response_file(two.c_str(), &options));
  EXPECT_EQ(err.take(), "");
  ASSERT_EQ(options.files.count(), 3u);
  EXPECT_EQ(options.files.item(0), "B.java");
  EXPECT_EQ(options.files.item(1), "C D.java");
  EXPECT_EQ(options.files.item(2), "E.java");
  EXPECT_EQ(options.missing_throws.value(), "on error");
  EXPECT_EQ(options.fixme.value(), "TODO");
  EXPECT_TRUE(options.check_fixme.is_defined());
  EXPECT_FALSE(options.check_only.is_defined());
}

// "-f" and "-dir" share one list in the order given: the command line
// first, then each response file; a missing value adds nothing.
TEST(ResponseFile, InputsKeepTheirOrderAfterTheCommandLine) {
  temp_dir_t dir;
  std::string one = dir.write("one.rsp", "-dir \"my src\" -f C.java\n-diff -dir lib");
  program_options_t options;
  cmd_response_file_arg_t responses;
  cmd_parser_t parser(/*ignore_unknown=*/false);
  options.register_on(&parser, &responses);
  const char* const argv[] = {"ferrule", "-f", "A.java", "-dir", "src", "-f", "B.java"};
  cmd_argv_source_t source(7, argv);
  stream_capture_t err(std::cerr);
  ASSERT_EQ(parser.parse(&source, /*report=*/true), 0);
  ASSERT_TRUE(process_response_file(one.c_str(), &options));
  EXPECT_FALSE(process_response_file(dir.write("two.rsp", "-f D.java -dir").c_str(), &options));
  EXPECT_EQ(err.take().substr(0, 24), "missed value for \"-dir\"\n");
  std::string order;
  for (const cmd_tagged_value_t& input : options.inputs)
    order += (input.tag == input_file ? "f:" : "dir:") + input.value + " ";
  EXPECT_EQ(order, "f:A.java dir:src f:B.java dir:my src f:C.java dir:lib f:D.java ");
  EXPECT_EQ(options.files.count(), 4u);
  EXPECT_EQ(options.directories.count(), 3u);
  EXPECT_TRUE(options.diff.is_defined());
  EXPECT_FALSE(options.keep_line_ends.is_defined());
}

TEST(ResponseFile, OptionGivenInTwoFiles) {
  temp_dir_t dir;
  std::string one = dir.write("one.rsp", "-fixme first");
  std::string two = dir.write("two.rsp", "-f A.java -fixme second -f B.java");
  program_options_t options;
  stream_capture_t err(std::cerr);
  ASSERT_TRUE(process_response_file(one.c_str(), &options));
  EXPECT_FALSE(process_response_file(two.c_str(), &options));
  EXPECT_EQ(err.take(), "\"-fixme\" is already defined\n"
                        "error in response file: " + two + "\n");
  EXPECT_EQ(options.fixme.value(), "first");
  ASSERT_EQ(options.files.count(), 1u);  // taken before the error
}

TEST(ResponseFile, UnreadableFiles) {
  temp_dir_t dir;
  std::string missing = dir.path() + "/missing.rsp";
  std::string sub = dir.path() + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  const struct {
    std::string path;
    int error_number;
  } cases[] = {{missing, ENOENT}, {sub, EISDIR}};
  for (const auto& c : cases) {
    program_options_t options;
    stream_capture_t err(std::cerr);
    EXPECT_FALSE(process_response_file(c.path.c_str(), &options)) << c.path;
    EXPECT_EQ(err.take(), c.path + ": " + std::strerror(c.error_number) +
                              "\nerror in response file: " + c.path + "\n");
  }
}

}  // namespace
