/*
 * Runs whole token sequences through the parser and checks the status it returns, the state left
 * in the options and the text on std::cerr. The first tests parse argument arrays into the
 * program's real option set through one helper; the later ones register a few options of their own
 * and mostly read from a string. Results are looked up in the option objects, since the parser
 * holds only pointers to them and they keep their state from one parse to the next.
 */
#include "options/cmd_parser.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "options/cmd_arg.h"
#include "options/cmd_source.h"
#include "options/cmd_status.h"
#include "options/program_options.h"
#include "support/test_support.h"

namespace {

// Parses `argv` (after the program name) into the program's options the way
// the command line is parsed.
int parse_command_line(std::initializer_list<const char*> args,
                       program_options_t* options,
                       cmd_response_file_arg_t* response_files) {
  std::vector<const char*> argv = {"ferrule"};
  argv.insert(argv.end(), args.begin(), args.end());
  cmd_parser_t parser(/*ignore_unknown=*/false);
  options->register_on(&parser, response_files);
  // The source skips the first element, which is why the program name is put in front of the
  // arguments.
  cmd_argv_source_t source(static_cast<int>(argv.size()), argv.data());
  return parser.parse(&source, /*report=*/true);
}

TEST(CmdParser, FillsTheProgramOptions) {
  program_options_t options;
  cmd_response_file_arg_t responses;
  stream_capture_t err(std::cerr);
  EXPECT_EQ(parse_command_line({"-f", "A.java", "-missingjavadoc", "doc",
                                "@one", "-missingparam", "", "-f", "B.java",
                                "-checkfixme", "-missingreturn", "ret",
                                "-missingthrows", "thr", "@two", "-fixme",
                                "TODO", "-checkonly"},
                               &options, &responses),
            cmd_ok);
  EXPECT_EQ(err.take(), "");
  ASSERT_EQ(options.files.count(), 2u);
  EXPECT_EQ(options.files.item(0), "A.java");
  EXPECT_EQ(options.files.item(1), "B.java");
  EXPECT_TRUE(options.check_only.is_defined());
  EXPECT_TRUE(options.check_fixme.is_defined());
  EXPECT_EQ(options.missing_javadoc.value(), "doc");
  EXPECT_TRUE(options.missing_param.is_defined());
  EXPECT_EQ(options.missing_param.value(), "");
  EXPECT_EQ(options.missing_return.value(), "ret");
  EXPECT_EQ(options.missing_throws.value(), "thr");
  EXPECT_EQ(options.fixme.value(), "TODO");
  // Parsing only records the names, without their @ and apart from the files given with -f;
  // nothing is opened, so one and two need not exist.
  ASSERT_EQ(responses.count(), 2u);
  EXPECT_EQ(responses.item(0), "one");
  EXPECT_EQ(responses.item(1), "two");
}

TEST(CmdParser, NothingGivenLeavesEverythingUndefined) {
  program_options_t options;
  cmd_response_file_arg_t responses;
  // The mandatory check runs at the end of input, so cmd_ok here also shows that no registered
  // option is mandatory.
  EXPECT_EQ(parse_command_line({}, &options, &responses), cmd_ok);
  EXPECT_FALSE(options.files.is_defined());
  EXPECT_FALSE(options.check_only.is_defined());
  EXPECT_FALSE(options.fixme.is_defined());
  EXPECT_FALSE(responses.is_defined());
}

TEST(CmdParser, EmptySearchTextIsAccepted) {
  program_options_t options;
  cmd_response_file_arg_t responses;
  EXPECT_EQ(parse_command_line({"-fixme", "", "-checkfixme"}, &options, &responses),
            cmd_ok);
  EXPECT_TRUE(options.fixme.is_defined());
  EXPECT_EQ(options.fixme.value(), "");
  EXPECT_TRUE(options.check_fixme.is_defined());
}

TEST(CmdParser, ValueThatLooksLikeAnOption) {
  program_options_t options;
  cmd_response_file_arg_t responses;
  EXPECT_EQ(parse_command_line({"-fixme", "-checkonly", "-missingthrows", "@x"},
                               &options, &responses),
            cmd_ok);
  EXPECT_EQ(options.fixme.value(), "-checkonly");
  EXPECT_FALSE(options.check_only.is_defined());
  EXPECT_EQ(options.missing_throws.value(), "@x");
  EXPECT_FALSE(responses.is_defined());
}

// Each error ends the parse at once; what was handled before it stays.
TEST(CmdParser, StopsAtTheFirstError) {
  // Each row begins with -f A.java and ends with -checkonly. One collected file proves that the
  // work before the error is kept, and the undefined flag proves that nothing after it is read.
  // The lone @ fails although a token follows, because the name must come from the same argument.
  const struct {
    std::initializer_list<const char*> args;
    int status;
    const char* message;
  } cases[] = {
      {{"-f", "A.java", "-CheckOnly", "-checkonly"}, cmd_unknown_arg,
       "unknown cmd \"-CheckOnly\"\n"},
      {{"-f", "A.java", "-check", "-checkonly"}, cmd_unknown_arg,
       "unknown cmd \"-check\"\n"},
      {{"-f", "A.java", "", "-checkonly"}, cmd_unknown_arg, "unknown cmd \"\"\n"},
      {{"-f", "A.java", "A.java", "-checkonly"}, cmd_unknown_arg,
       "unknown cmd \"A.java\"\n"},
      {{"-f", "A.java", "-fixme", "x", "-fixme", "y", "-checkonly"},
       cmd_already_defined, "\"-fixme\" is already defined\n"},
      {{"-f", "A.java", "@", "-checkonly"}, cmd_missed_value,
       "missed value for \"<response file>\"\n"},
      {{"-f", "A.java", "@a\"b", "-checkonly"}, cmd_quote_in_word,
       "symbol '\"' cannot appears in word\n"},
  };
  for (const auto& c : cases) {
    // Labels a failure with the third argument; every row has at least four, so the index is
    // valid.
    std::string what = std::string(*(c.args.begin() + 2));
    program_options_t options;
    cmd_response_file_arg_t responses;
    stream_capture_t err(std::cerr);
    EXPECT_EQ(parse_command_line(c.args, &options, &responses), c.status) << what;
    EXPECT_EQ(err.take(), c.message) << what;
    ASSERT_EQ(options.files.count(), 1u) << what;
    EXPECT_FALSE(options.check_only.is_defined()) << what;
  }
}

TEST(CmdParser, FlagGivenTwice) {
  program_options_t options;
  cmd_response_file_arg_t responses;
  stream_capture_t err(std::cerr);
  EXPECT_EQ(parse_command_line({"-checkonly", "-checkonly", "-f", "A.java"},
                               &options, &responses),
            cmd_already_defined);
  EXPECT_EQ(err.take(), "\"-checkonly\" is already defined\n");
  EXPECT_TRUE(options.check_only.is_defined());
  EXPECT_FALSE(options.files.is_defined());
}

TEST(CmdParser, MissedValueOfTheLastOption) {
  program_options_t options;
  cmd_response_file_arg_t responses;
  stream_capture_t err(std::cerr);
  // Running out of input between options ends the parse normally, but inside handle() it is an
  // error. The value taken by the first -f stays.
  EXPECT_EQ(parse_command_line({"-f", "A.java", "-f"}, &options, &responses),
            cmd_missed_value);
  EXPECT_EQ(err.take(), "missed value for \"-f\"\n");
  EXPECT_EQ(options.files.count(), 1u);
}

TEST(CmdParser, FirstRegisteredOptionWins) {
  cmd_text_list_arg_t first("-x", false);
  cmd_text_list_arg_t second("-x", false);
  cmd_parser_t parser(false);
  parser.add_args({&first, &second});
  // The search goes through the options in registration order and stops at the first match, so the
  // second -x can receive nothing.
  EXPECT_EQ(parser.find_arg("-x"), &first);
  EXPECT_EQ(parser.find_arg("-y"), nullptr);
  cmd_string_source_t source("-x 1 -x 2");
  EXPECT_EQ(parser.parse(&source, true), cmd_ok);
  EXPECT_EQ(first.count(), 2u);
  EXPECT_EQ(second.count(), 0u);
}

TEST(CmdParser, IgnoredUnknownTokenIsPushedBack) {
  cmd_flag_arg_t flag("-a", false);
  cmd_parser_t parser(/*ignore_unknown=*/true);
  parser.add_args({&flag});
  cmd_string_source_t source("-a other");
  stream_capture_t err(std::cerr);
  // An ignored unknown token still stops the parse with cmd_unknown_arg. What changes is that no
  // message is written, even with reporting on, and that the token goes back to the source for the
  // caller.
  EXPECT_EQ(parser.parse(&source, true), cmd_unknown_arg);
  EXPECT_EQ(err.take(), "");
  EXPECT_TRUE(flag.is_defined());
  int status;
  EXPECT_STREQ(source.next_token(&status, true), "other");
  EXPECT_EQ(status, cmd_ok);
}

TEST(CmdParser, UnknownTokenIsSilentWithoutReport) {
  cmd_parser_t parser(false);
  cmd_string_source_t source("what");
  stream_capture_t err(std::cerr);
  EXPECT_EQ(parser.parse(&source, false), cmd_unknown_arg);
  EXPECT_EQ(err.take(), "");
}

TEST(CmdParser, ReturnsTheSourceError) {
  cmd_flag_arg_t flag("-a", false);
  cmd_parser_t parser(false);
  parser.add_args({&flag});
  // The null token ends the loop just as the end of input does; only the status tells them apart.
  // The unregistered -b is not reached, or the result would be cmd_unknown_arg.
  cmd_string_source_t source("-a \"\" -b");
  stream_capture_t err(std::cerr);
  EXPECT_EQ(parser.parse(&source, true), cmd_string_empty);
  EXPECT_EQ(err.take(), "string cannot be empty\n");
  EXPECT_TRUE(flag.is_defined());
}

TEST(CmdParser, ReportsMissingMandatoryOptions) {
  cmd_text_arg_t name("-name", true);
  cmd_flag_arg_t verbose("-v", false);
  cmd_text_list_arg_t inputs("-in", true);
  cmd_flag_arg_t force("-force", true);
  cmd_parser_t parser(false);
  parser.add_args({&name, &verbose, &inputs, &force});
  cmd_string_source_t source("-force -v");
  stream_capture_t err(std::cerr);
  // The heading is written once, followed by the undefined mandatory options in registration
  // order: -force was given and -v is optional, so neither is listed.
  EXPECT_EQ(parser.parse(&source, true), cmd_mandatory_missing);
  EXPECT_EQ(err.take(),
            "\tfollowing mandatory argument(s) is not present:\n"
            "\t\t-name\n"
            "\t\t-in\n");
  // Uses the report setting stored by the last parse(), so it prints the same list again.
  EXPECT_EQ(parser.check_mandatory(), cmd_mandatory_missing);
  EXPECT_EQ(err.take(), "\tfollowing mandatory argument(s) is not present:\n"
                        "\t\t-name\n"
                        "\t\t-in\n");

  cmd_string_source_t silent("");
  EXPECT_EQ(parser.parse(&silent, false), cmd_mandatory_missing);
  EXPECT_EQ(err.take(), "");

  cmd_string_source_t rest("-name n -in a");
  // Passes without -force because that flag is still defined from the first parse; giving it again
  // would return cmd_already_defined.
  EXPECT_EQ(parser.parse(&rest, true), cmd_ok);
  EXPECT_EQ(err.take(), "");
}

TEST(CmdParser, NoOptionsNoMandatoryError) {
  cmd_parser_t parser(false);
  cmd_string_source_t source("");
  EXPECT_EQ(parser.parse(&source, true), cmd_ok);
  EXPECT_EQ(parser.check_mandatory(), cmd_ok);
}

}  // namespace
