#include "options/response_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>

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
