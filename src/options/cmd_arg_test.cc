/*
 * Drives single option objects directly, with no parser in between. A typical test builds a token
 * source from an argument array or a string, calls handle() or read_value(), and compares the
 * status, the stored value and the text captured from std::cerr. The source keeps its position
 * from call to call, and take() empties the captured text, so the order of the checks matters.
 */
#include "options/cmd_arg.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "options/cmd_source.h"
#include "options/cmd_status.h"
#include "support/test_support.h"

namespace {

TEST(CmdArg, MatchesItsNameExactly) {
  cmd_arg_t option("-checkonly");
  EXPECT_TRUE(option.matches("-checkonly"));
  EXPECT_FALSE(option.matches("-CheckOnly"));
  EXPECT_FALSE(option.matches("-check"));
  EXPECT_FALSE(option.matches("-checkonlyx"));
  EXPECT_FALSE(option.matches(""));
  EXPECT_FALSE(option.matches(nullptr));
  EXPECT_STREQ(option.name(), "-checkonly");
}

TEST(CmdArg, OptionWithoutNameMatchesNothing) {
  cmd_arg_t option;
  // An unnamed option stores an empty name too, so an empty token would compare equal if has_name_
  // were not tested first. The placeholder serves messages and takes no part in matching.
  EXPECT_FALSE(option.matches(""));
  EXPECT_FALSE(option.matches("<no_name>"));
  EXPECT_STREQ(option.name(), "<no_name>");
  EXPECT_TRUE(option.is_defined());
  EXPECT_FALSE(option.is_mandatory());
  cmd_arg_t unnamed(nullptr);
  EXPECT_STREQ(unnamed.name(), "<no_name>");
}

TEST(CmdArg, ReadValueTakesTheNextTokenWhateverItIs) {
  const char* argv[] = {"ferrule", "-checkonly", "@r", ""};
  cmd_argv_source_t source(4, argv);
  cmd_arg_t option("-fixme");
  // Starts away from cmd_ok, so the check below proves that read_value() writes the status on
  // success as well.
  int status = -1;
  EXPECT_STREQ(option.read_value(&source, true, &status), "-checkonly");
  EXPECT_EQ(status, cmd_ok);
  EXPECT_STREQ(option.read_value(&source, true, &status), "@r");
  EXPECT_STREQ(option.read_value(&source, true, &status), "");
  stream_capture_t err(std::cerr);
  // The arguments are used up here: read_value() turns the source's cmd_end_of_input into
  // cmd_missed_value and names the option in the message.
  EXPECT_EQ(option.read_value(&source, true, &status), nullptr);
  EXPECT_EQ(status, cmd_missed_value);
  EXPECT_EQ(err.take(), "missed value for \"-fixme\"\n");
  EXPECT_EQ(option.read_value(&source, false, &status), nullptr);
  EXPECT_EQ(status, cmd_missed_value);
  EXPECT_EQ(err.take(), "");
}

TEST(CmdArg, ReadValueKeepsTheSourceError) {
  stream_capture_t err(std::cerr);
  // Quotes with nothing between them are a tokenizer error, not the end of input. read_value()
  // translates only cmd_end_of_input, so this status passes through and no second message follows.
  cmd_string_source_t source("\"\"");
  cmd_arg_t option("-fixme");
  int status;
  EXPECT_EQ(option.read_value(&source, true, &status), nullptr);
  EXPECT_EQ(status, cmd_string_empty);
  EXPECT_EQ(err.take(), "string cannot be empty\n");
}

TEST(CmdTextArg, TakesOneValueOnce) {
  const char* argv[] = {"ferrule", "first", "second"};
  cmd_argv_source_t source(3, argv);
  cmd_text_arg_t option("-missingthrows", false);
  EXPECT_FALSE(option.is_defined());
  EXPECT_EQ(option.handle(&source, true), cmd_ok);
  EXPECT_TRUE(option.is_defined());
  EXPECT_EQ(option.value(), "first");
  stream_capture_t err(std::cerr);
  EXPECT_EQ(option.handle(&source, true), cmd_already_defined);
  EXPECT_EQ(err.take(), "\"-missingthrows\" is already defined\n");
  EXPECT_EQ(option.value(), "first");
  // The second occurrence takes no token.
  int status;
  EXPECT_STREQ(source.next_token(&status, true), "second");
}

// Whether the option is defined is kept in a flag of its own, not derived from the text, so an
// empty argument counts as given.
TEST(CmdTextArg, EmptyValueIsAValue) {
  const char* argv[] = {"ferrule", ""};
  cmd_argv_source_t source(2, argv);
  cmd_text_arg_t option("-fixme", false);
  EXPECT_EQ(option.handle(&source, true), cmd_ok);
  EXPECT_TRUE(option.is_defined());
  EXPECT_EQ(option.value(), "");
}

TEST(CmdTextArg, MissedValueLeavesItUndefined) {
  stream_capture_t err(std::cerr);
  cmd_string_source_t source("");
  cmd_text_arg_t option("-missingparam", true);
  EXPECT_EQ(option.handle(&source, true), cmd_missed_value);
  EXPECT_EQ(err.take(), "missed value for \"-missingparam\"\n");
  EXPECT_FALSE(option.is_defined());
  EXPECT_TRUE(option.is_mandatory());
}

TEST(CmdFlagArg, IsDefinedOnce) {
  // Holds one token so that the last check can show it was left unread.
  cmd_string_source_t source("next");
  cmd_flag_arg_t option("-checkonly", false);
  EXPECT_FALSE(option.is_defined());
  EXPECT_FALSE(option.is_mandatory());
  EXPECT_EQ(option.handle(&source, true), cmd_ok);
  EXPECT_TRUE(option.is_defined());
  stream_capture_t err(std::cerr);
  EXPECT_EQ(option.handle(&source, true), cmd_already_defined);
  EXPECT_EQ(err.take(), "\"-checkonly\" is already defined\n");
  EXPECT_TRUE(option.is_defined());
  EXPECT_EQ(option.handle(&source, false), cmd_already_defined);
  EXPECT_EQ(err.take(), "");
  int status;
  EXPECT_STREQ(source.next_token(&status, true), "next");  // took nothing
}

TEST(CmdTextListArg, CollectsEveryOccurrenceInOrder) {
  // Gives three tokens: the quotes join B C.java into one and are dropped, and -f becomes a value
  // because handle() does not compare tokens with the option's own name.
  cmd_string_source_t source("A.java \"B C.java\" -f");
  cmd_text_list_arg_t option("-f", false);
  EXPECT_FALSE(option.is_defined());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(option.handle(&source, true), cmd_ok);
  EXPECT_TRUE(option.is_defined());
  ASSERT_EQ(option.count(), 3u);
  EXPECT_EQ(option.item(0), "A.java");
  EXPECT_EQ(option.item(1), "B C.java");
  EXPECT_EQ(option.item(2), "-f");
  stream_capture_t err(std::cerr);
  EXPECT_EQ(option.handle(&source, true), cmd_missed_value);
  EXPECT_EQ(err.take(), "missed value for \"-f\"\n");
  EXPECT_EQ(option.count(), 3u);
}

// One hundred values exceed the eight places the constructor reserves, so the list must grow
// without losing items or their order.
TEST(CmdTextListArg, ManyValues) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text += 'f';
    text += std::to_string(i);
    text += ' ';
  }
  cmd_string_source_t source(text.c_str());
  cmd_text_list_arg_t option("-f", false);
  // Ends when the source runs out and handle() returns cmd_missed_value; with reporting off, this
  // expected end prints nothing. The blank after f99 yields no extra value.
  while (option.handle(&source, /*report=*/false) == cmd_ok) {
  }
  ASSERT_EQ(option.count(), 100u);
  EXPECT_EQ(option.item(0), "f0");
  EXPECT_EQ(option.item(99), "f99");
}

TEST(CmdResponseFileArg, MatchesWordsBeginningWithAt) {
  cmd_response_file_arg_t option;
  EXPECT_STREQ(option.name(), "<response file>");
  EXPECT_FALSE(option.is_mandatory());
  EXPECT_FALSE(option.is_defined());
  EXPECT_TRUE(option.matches("@list"));
  EXPECT_TRUE(option.matches("@"));
  EXPECT_TRUE(option.matches("@@"));
  EXPECT_FALSE(option.matches(""));
  EXPECT_FALSE(option.matches("list@"));
  EXPECT_FALSE(option.matches("<response file>"));
  EXPECT_FALSE(option.matches(nullptr));
}

// The "@" argument is read again and its rest tokenized: the first word is
// the name, the rest of the argument is ignored.
TEST(CmdResponseFileArg, TakesTheFirstWordAfterTheAt) {
  // In the second case the text after the @ is "my list" ignored, and its first token is my list.
  // The path case keeps its single backslashes, while a doubled backslash gives one and a
  // backslash before a quote gives the quote.
  const struct {
    const char* argument;
    int status;
    const char* name;  // collected, or null
    const char* message;
  } cases[] = {
      {"@list.rsp", cmd_ok, "list.rsp", ""},
      {"@\"my list\" ignored", cmd_ok, "my list", ""},
      {"@  spaced  out", cmd_ok, "spaced", ""},
      {"@C:\\lists\\a.rsp", cmd_ok, "C:\\lists\\a.rsp", ""},
      {"@a\\\\b\\\"c", cmd_ok, "a\\b\"c", ""},
      {"@@twice", cmd_ok, "@twice", ""},
      {"@", cmd_missed_value, nullptr, "missed value for \"<response file>\"\n"},
      {"@   ", cmd_missed_value, nullptr, "missed value for \"<response file>\"\n"},
      {"@\"\"", cmd_string_empty, nullptr, "string cannot be empty\n"},
      {"@a\"b", cmd_quote_in_word, nullptr, "symbol '\"' cannot appears in word\n"},
      {"@a\\", cmd_backslash_at_end, nullptr,
       "there isn't any symbol after back slash ('\\')\n"},
  };
  for (const auto& c : cases) {
    const char* argv[] = {"ferrule", c.argument};
    cmd_argv_source_t source(2, argv);
    cmd_response_file_arg_t option;
    int status;
    // The argument has to be read once before handle() runs, because handle() pushes it back and
    // reads it again.
    const char* token = source.next_token(&status, true);
    ASSERT_TRUE(option.matches(token)) << c.argument;
    stream_capture_t err(std::cerr);
    EXPECT_EQ(option.handle(&source, true), c.status) << c.argument;
    EXPECT_EQ(err.take(), c.message) << c.argument;
    if (c.name != nullptr) {
      ASSERT_EQ(option.count(), 1u) << c.argument;
      EXPECT_EQ(option.item(0), c.name) << c.argument;
    } else {
      EXPECT_EQ(option.count(), 0u) << c.argument;
    }
    // The ignored words went to the temporary tokenizer, so the argument source is at its end
    // after failures too.
    EXPECT_EQ(source.next_token(&status, true), nullptr) << c.argument;
  }
}

}  // namespace
