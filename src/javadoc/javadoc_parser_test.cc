#include "javadoc/javadoc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const stop_line = "Space after @ in javadoc. Javadoc parsing stoped\n";

struct parsed_t {
  std::string model;     // dump_javadoc of the result
  std::string messages;  // the problems in the report's words
  int32_t result;
  bool stopped_early;
};

// The problems in the words of the classic report, one line each.
std::string words_of(const std::vector<javadoc_problem_t>& problems) {
  std::string s;
  for (const javadoc_problem_t& p : problems) {
    switch (p.kind) {
      case javadoc_problem_kind_t::space_after_at:
        s += stop_line;
        break;
      case javadoc_problem_kind_t::tag_not_standard:
        s += std::string(p.tag) + ": is not a standard JavaDoc tag\n";
        break;
      case javadoc_problem_kind_t::tag_empty:
        s += "empty tag: " + std::string(p.tag) + "\n";
        break;
      case javadoc_problem_kind_t::tag_repeated:
        s += "repeatly defined tag: " + std::string(p.tag) + " " + std::string(p.key) + "\n";
        break;
    }
  }
  return s;
}

// Every problem is placed at its tag's "@", the stop at the "@" followed by
// white space; false with a note otherwise.
bool problems_placed_at_signs(const std::string& comment,
                              const std::vector<javadoc_problem_t>& problems) {
  for (const javadoc_problem_t& p : problems) {
    if (p.at >= comment.size() || comment[p.at] != '@') {
      ADD_FAILURE() << "problem at " << p.at << " of " << comment;
      return false;
    }
    if (p.kind != javadoc_problem_kind_t::space_after_at &&
        comment.compare(p.at + 1, p.tag.size(), p.tag) != 0) {
      ADD_FAILURE() << "problem at " << p.at << " is not at @" << p.tag << " in " << comment;
      return false;
    }
  }
  return true;
}

parsed_t parse_comment(const std::string& comment) {
  javadoc_t doc;
  std::vector<javadoc_problem_t> problems;
  int32_t result = doc.parse(comment, &problems);
  EXPECT_EQ(static_cast<size_t>(result), problems.size()) << comment;
  EXPECT_TRUE(problems_placed_at_signs(comment, problems));
  return {dump_javadoc(doc), words_of(problems), result, doc.stopped_early()};
}

TEST(JavadocParser, WorkedExample) {
  const std::string comment =
      "/**\n"
      " * Reads a block.\n"
      " *\n"
      " * @param in the stream\n"
      " * @param in again\n"
      " * @Return nothing\n"
      " * @throws IOException when\n"
      " *         the stream fails\n"
      " * @param\n"
      " */";
  javadoc_t doc;
  std::vector<javadoc_problem_t> problems;
  EXPECT_EQ(doc.parse(comment, &problems), 3);
  EXPECT_EQ(dump_javadoc(doc),
            "desc{Reads a block.} tags[Return{nothing}]"
            " params[param in{the stream\nagain}]"
            " throws[throws IOException{when\nthe stream fails}]");
  EXPECT_EQ(words_of(problems),
            "repeatly defined tag: param in\n"
            "Return: is not a standard JavaDoc tag\n"
            "empty tag: param\n");
  EXPECT_TRUE(doc.return_tag().name().empty());
  EXPECT_TRUE(doc.return_tag().text().empty());
  ASSERT_EQ(doc.param_tags().size(), 1u);
  EXPECT_EQ(doc.param_tags().begin()->name(), "param");
  ASSERT_EQ(doc.throws_tags().size(), 1u);
  EXPECT_EQ(doc.throws_tags().begin()->key(), "IOException");
  EXPECT_FALSE(doc.stopped_early());
}

struct parse_case_t {
  const char* comment;
  const char* model;
  const char* messages;
  int32_t result;
};

#define EMPTY_MODEL "desc{} tags[] params[] throws[]"

// Comment texts as the scanner hands them over: "/**" through "*/", with the
// file's carriage returns gone.
const parse_case_t parse_cases[] = {
    // Nothing, or nothing but white space and stars, between the delimiters;
    // texts too short to have a body.
    {"/***/", EMPTY_MODEL, "", 0},
    {"/** */", EMPTY_MODEL, "", 0},
    {"/**  \t\v\f */", EMPTY_MODEL, "", 0},
    {"/**\n */", EMPTY_MODEL, "", 0},
    {"/**\n *\n *   \n **  *\n */", EMPTY_MODEL, "", 0},
    {"", EMPTY_MODEL, "", 0},
    {"/", EMPTY_MODEL, "", 0},
    {"/**/", EMPTY_MODEL, "", 0},

    // Descriptions.
    {"/** A sentence. */", "desc{A sentence.} tags[] params[] throws[]", "", 0},
    {"/**\n * First line.\n *\n * Second line.\n */",
     "desc{First line.\nSecond line.} tags[] params[] throws[]", "", 0},
    {"/**\n * x\n */", "desc{x} tags[] params[] throws[]", "", 0},
    {"/** x*/", "desc{x} tags[] params[] throws[]", "", 0},
    {"/**   *** Lead. */", "desc{Lead.} tags[] params[] throws[]", "", 0},
    {"/**\n ** * x\n\t*\t* y */", "desc{x\ny} tags[] params[] throws[]", "", 0},
    {"/** a * b * */", "desc{a * b *} tags[] params[] throws[]", "", 0},
    {"/** text \t\n *  \n */", "desc{text} tags[] params[] throws[]", "", 0},
    {"/** one  \n * two */", "desc{one  \ntwo} tags[] params[] throws[]", "", 0},
    // Bytes from 0x80 up are ordinary characters, at a line start too.
    {"/**\n \xc2\xa0x\xc2\xa0 */", "desc{\xc2\xa0x\xc2\xa0} tags[] params[] throws[]", "", 0},

    // @param.
    {"/**\n * @param a\n */", "desc{} tags[] params[param a{}] throws[]", "", 0},
    {"/** @param */", EMPTY_MODEL, "empty tag: param\n", 1},
    {"/**\n * @param\n */", EMPTY_MODEL, "empty tag: param\n", 1},
    {"/** @param \t  */", EMPTY_MODEL, "empty tag: param\n", 1},
    {"/**\n * @param a one\n * @param a two\n */",
     "desc{} tags[] params[param a{one\ntwo}] throws[]", "repeatly defined tag: param a\n", 1},
    {"/**\n * @param a first line\n *        second line\n */",
     "desc{} tags[] params[param a{first line\nsecond line}] throws[]", "", 0},
    {"/** @param \t a \t  the a  */", "desc{} tags[] params[param a{the a}] throws[]", "", 0},
    {"/**\n * @param a\n *   the a\n */", "desc{} tags[] params[param a{the a}] throws[]", "", 0},
    {"/** @param\va\fb */", "desc{} tags[] params[param a{b}] throws[]", "", 0},
    {"/** caf\xc3\xa9\n@param \xc3\xa9t\xc3\xa9\x85x y */",
     "desc{caf\xc3\xa9} tags[] params[param \xc3\xa9t\xc3\xa9\x85x{y}] throws[]", "", 0},
    {"/**\n * @param b B\n * @param B b\n * @param a a\n */",
     "desc{} tags[] params[param B{b} param a{a} param b{B}] throws[]", "", 0},
    // A repeat with an empty part: the merged text is the other part alone,
    // in either order. A later part that would begin a line with a star or
    // an "@" follows the earlier one after a blank.
    {"/**\n * @param a\n * @param a x\n */", "desc{} tags[] params[param a{x}] throws[]",
     "repeatly defined tag: param a\n", 1},
    {"/**\n * @param a x\n * @param a\n */", "desc{} tags[] params[param a{x}] throws[]",
     "repeatly defined tag: param a\n", 1},
    {"/**\n * @param a\n * @param a\n */", "desc{} tags[] params[param a{}] throws[]",
     "repeatly defined tag: param a\n", 1},
    {"/**\n * @param a x\n * @param a *y\n * @param a @z\n */",
     "desc{} tags[] params[param a{x *y @z}] throws[]",
     "repeatly defined tag: param a\nrepeatly defined tag: param a\n", 2},

    // Repeats are merged however far apart and out of key order they are;
    // every problem stands in the order of the text.
    {"/**\n * @param b one\n * @throws E e\n * @foo x\n * @param a\n * @exception E f\n"
     " * @param\n * @param b two\n * @param a\n */",
     "desc{} tags[foo{x}] params[param a{} param b{one\ntwo}] throws[exception E{e\nf}]",
     "foo: is not a standard JavaDoc tag\nrepeatly defined tag: exception E\nempty tag: param\n"
     "repeatly defined tag: param b\nrepeatly defined tag: param a\n",
     5},

    // @throws and @exception share one set; the later name wins.
    {"/**\n * @throws E one\n * @exception E two\n */",
     "desc{} tags[] params[] throws[exception E{one\ntwo}]",
     "repeatly defined tag: exception E\n", 1},
    {"/**\n * @exception E one\n * @throws E two\n * @throws D\n */",
     "desc{} tags[] params[] throws[throws D{} throws E{one\ntwo}]",
     "repeatly defined tag: throws E\n", 1},
    {"/** @throws\n * @exception */", EMPTY_MODEL, "empty tag: throws\nempty tag: exception\n", 2},

    // @return.
    {"/** @Return nothing */", "desc{} tags[Return{nothing}] params[] throws[]",
     "Return: is not a standard JavaDoc tag\n", 1},
    {"/**\n * @return first\n * @return second\n */",
     "desc{} tags[] return{first\nsecond} params[] throws[]", "", 0},
    {"/**\n * @return\n * @return second\n * @return @third\n */",
     "desc{} tags[] return{second @third} params[] throws[]", "", 0},
    {"/**\n * Gets.\n * @return\n *         the value\n */",
     "desc{Gets.} tags[] return{the value} params[] throws[]", "", 0},
    {"/** @return\tvalue */", "desc{} tags[] return{value} params[] throws[]", "", 0},
    {"/** @return */", "desc{} tags[] return{} params[] throws[]", "", 0},

    // "@" followed by white space stops the parse; the tags read before it
    // are still sorted, and their messages follow the stop message.
    {"/**\n * Text\n * @foo x\n * @ rest @param a b\n */",
     "desc{Text} tags[foo{x}] params[] throws[]",
     "Space after @ in javadoc. Javadoc parsing stoped\nfoo: is not a standard JavaDoc tag\n", 2},
    {"/**\n * @param a x\n * @param a y\n * @ z\n */",
     "desc{} tags[] params[param a{x\ny}] throws[]",
     "Space after @ in javadoc. Javadoc parsing stoped\nrepeatly defined tag: param a\n", 2},
    {"/** Text\n * @\n */", "desc{Text} tags[] params[] throws[]", stop_line, 1},
    {"/** @ @param a */", EMPTY_MODEL, stop_line, 1},
    {"/** @param a x\n *@\tb */", "desc{} tags[] params[param a{x}] throws[]", stop_line, 1},
    // Inside a line, "@" and a blank are text.
    {"/** Text @ */", "desc{Text @} tags[] params[] throws[]", "", 0},
    {"/** @param a x @\tb */", "desc{} tags[] params[param a{x @\tb}] throws[]", "", 0},

    // Where tag names end.
    {"/**\n * Text\n * @*/", "desc{Text} tags[] params[] throws[]", "", 0},
    {"/** @since*/", "desc{} tags[since{}] params[] throws[]", "", 0},
    {"/**@since 1*/", "desc{} tags[since{1}] params[] throws[]", "", 0},
    {"/**\n * @since 1.2\n *** @deprecated*/",
     "desc{} tags[since{1.2} deprecated{}] params[] throws[]", "", 0},
    {"/** @@foo bar */", "desc{} tags[@foo{bar}] params[] throws[]",
     "@foo: is not a standard JavaDoc tag\n", 1},
    {"/** @see   Foo */", "desc{} tags[see{  Foo}] params[] throws[]", "", 0},
    {"/** @see  \n * Foo */", "desc{} tags[see{ \nFoo}] params[] throws[]", "", 0},
    {"/** @a*b c */", "desc{} tags[a*b{c}] params[] throws[]",
     "a*b: is not a standard JavaDoc tag\n", 1},

    // General tags keep their order, repeats included; messages come in the
    // order of the tags.
    {"/**\n * @see A\n * @author me\n * @see B\n */",
     "desc{} tags[see{A} author{me} see{B}] params[] throws[]", "", 0},
    {"/**\n * @Foo x\n * @param\n * @param a 1\n * @param a 2\n * @throws\n * @bar\n */",
     "desc{} tags[Foo{x} bar{}] params[param a{1\n2}] throws[]",
     "Foo: is not a standard JavaDoc tag\n"
     "empty tag: param\n"
     "repeatly defined tag: param a\n"
     "empty tag: throws\n"
     "bar: is not a standard JavaDoc tag\n",
     5},
    {"/**\n * @docRoot\n * @serialData\n * @serialField\n * @serial\n * @version\n * @link */",
     "desc{} tags[docRoot{} serialData{} serialField{} serial{} version{} link{}] params[] "
     "throws[]",
     "", 0},

    // A tag begins only with an "@" that is the first character of its
    // line; every other "@" is text, and no message is written for it.
    {"/** Text @*/", "desc{Text @} tags[] params[] throws[]", "", 0},
    {"/** Text @\n * more */", "desc{Text @\nmore} tags[] params[] throws[]", "", 0},
    {"/** Mail joe@example.com today. */",
     "desc{Mail joe@example.com today.} tags[] params[] throws[]", "", 0},
    {"/** Selects /doc/@last. */", "desc{Selects /doc/@last.} tags[] params[] throws[]", "", 0},
    {"/** See {@link Foo} for more. */",
     "desc{See {@link Foo} for more.} tags[] params[] throws[]", "", 0},
    {"/**\n * Text\n * {@link Foo} first.\n */",
     "desc{Text\n{@link Foo} first.} tags[] params[] throws[]", "", 0},
    {"/** Use {@code {a}} and {@inheritDoc}. */",
     "desc{Use {@code {a}} and {@inheritDoc}.} tags[] params[] throws[]", "", 0},
    {"/** See {@linkplain Foo\n * the foo} now. */",
     "desc{See {@linkplain Foo\nthe foo} now.} tags[] params[] throws[]", "", 0},
    {"/** @author Joe <joe@example.org> */",
     "desc{} tags[author{Joe <joe@example.org>}] params[] throws[]", "", 0},
    {"/**\n * @param a the {@code b}, @see c\n */",
     "desc{} tags[] params[param a{the {@code b}, @see c}] throws[]", "", 0},
    // An inline tag left open: an "@" at the next line start still begins
    // a tag.
    // Other inline tags are not followed: an "@" at a line start begins a
    // tag, whose key ends where the name does.
    {"/** See {@link\n * @param a} x */", "desc{See {@link} tags[] params[param a{} x}] throws[]",
     "", 0},
    // Inside {@code} and {@literal}, up to the brace that balances the
    // opening one, an "@" at a line start is text; an unclosed one runs to
    // the end.
    {"/**\n * <pre>{@code\n * @Override\n * void f() { g(); }\n * }</pre>\n * @param a x\n */",
     "desc{<pre>{@code\n@Override\nvoid f() { g(); }\n}</pre>} tags[] params[param a{x}] throws[]",
     "", 0},
    {"/** {@literal\n * @x {a}}\n * @since 1 */",
     "desc{{@literal\n@x {a}}} tags[since{1}] params[] throws[]", "", 0},
    {"/** A {@code}\n * @since 1 */", "desc{A {@code}} tags[since{1}] params[] throws[]", "", 0},
    {"/** {@codex\n * @since 1 */", "desc{{@codex} tags[since{1}] params[] throws[]", "", 0},
    {"/**\n * Open {@code x\n * @param a the a\n * @return r\n */",
     "desc{Open {@code x\n@param a the a\n@return r} tags[] params[] throws[]", "", 0},

    // A key ends where a name ends; what follows it directly begins the
    // text.
    {"/**\n * @param first: the first\n * @param second\xc2\xa0the second\n"
     " * @param <T>, a type\n * @throws java.io.IOException.\n * @param [x] y\n */",
     "desc{} tags[] params[param <T>{, a type} param [x]{y} param first{: the first} "
     "param second{the second}] throws[throws java.io.IOException{.}]",
     "", 0},
    {"/** @param caf\xc3\xa9 the caf\xc3\xa9 */",
     "desc{} tags[] params[param caf\xc3\xa9{the caf\xc3\xa9}] throws[]", "", 0},
    // A Unicode escape of a name character is part of the key, as written;
    // one of a digit cannot begin it, one of a no-break space ends it.
    {"/**\n * @param caf\\u00e9: the caf\\u00e9\n * @param \\uu0061b x\n"
     " * @throws a.\\u0042 b\n * @param \\u0031a y\n * @param c\\u00a0z */",
     "desc{} tags[] params[param \\u0031a{y} param \\uu0061b{x} param c{\\u00a0z} "
     "param caf\\u00e9{: the caf\\u00e9}] throws[throws a.\\u0042{b}]",
     "", 0},
    // In <pre> the blank after the stars is a space only.
    {"/**\n * <pre>\n *\tx = 1;\n *  y = 2;\n * </pre>\n */",
     "desc{<pre>\n\tx = 1;\n y = 2;\n</pre>} tags[] params[] throws[]", "", 0},

    // <pre> keeps the indentation after the star and its blank, and its
    // empty lines, up to </pre> (letters in any case) or the next tag.
    {"/**\n * Example:\n * <pre>\n *   if (a) {\n *\n *     b();\n *   }\n * </pre>\n"
     " *   After.\n *\n * @return r\n */",
     "desc{Example:\n<pre>\n  if (a) {\n\n    b();\n  }\n</pre>\nAfter.} tags[] return{r} "
     "params[] throws[]",
     "", 0},
    {"/**\n * <PRE class=\"x\">\n **  \tx\n\t   *\n * </Pre> y\n *   z\n */",
     "desc{<PRE class=\"x\">\n \tx\n\n</Pre> y\nz} tags[] params[] throws[]", "", 0},
    {"/**\n * <pre>\n *   a\n *\n *   b\n *\n */",
     "desc{<pre>\n  a\n\n  b} tags[] params[] throws[]", "", 0},
    {"/**\n * <pre>\n *   a\n * @param p <pre>\n *   b\n * @see x\n *   c\n */",
     "desc{<pre>\n  a} tags[see{x\nc}] params[param p{<pre>\n  b}] throws[]", "", 0},
    {"/**\n * <prefix>\n *   a\n */", "desc{<prefix>\na} tags[] params[] throws[]", "", 0},
    {"/**\n<pre>\n    a\n</pre>\n*/", "desc{<pre>\na\n</pre>} tags[] params[] throws[]", "", 0},
    {"/**\n * <pre>\n *  @Override\n * @Deprecated\n */",
     "desc{<pre>\n @Override} tags[Deprecated{}] params[] throws[]",
     "Deprecated: is not a standard JavaDoc tag\n", 1},

    // The stars right before "*/" belong to the closer.
    {"/** Gets it. **/", "desc{Gets it.} tags[] params[] throws[]", "", 0},
    {"/** Gets it.***/", "desc{Gets it.} tags[] params[] throws[]", "", 0},
    {"/** @return r **/", "desc{} tags[] return{r} params[] throws[]", "", 0},
    {"/****/", EMPTY_MODEL, "", 0},
    {"/** a*b */", "desc{a*b} tags[] params[] throws[]", "", 0},
};

TEST(JavadocParser, CommentTable) {
  for (const parse_case_t& c : parse_cases) {
    parsed_t parsed = parse_comment(c.comment);
    EXPECT_EQ(parsed.model, c.model) << c.comment;
    EXPECT_EQ(parsed.messages, c.messages) << c.comment;
    EXPECT_EQ(parsed.result, c.result) << c.comment;
    bool stopped = std::string(c.messages).find(stop_line) != std::string::npos;
    EXPECT_EQ(parsed.stopped_early, stopped) << c.comment;
    // Without the blocks, the same model and problems.
    javadoc_t without;
    without.leave_blocks_out();
    std::vector<javadoc_problem_t> problems;
    EXPECT_EQ(without.parse(c.comment, &problems), c.result) << c.comment;
    EXPECT_EQ(dump_javadoc(without), c.model) << c.comment;
    EXPECT_EQ(words_of(problems), c.messages) << c.comment;
    EXPECT_LE(without.blocks().size(), 1u) << c.comment;
    // The blocks alone: the same blocks, keys included, the stop, whether
    // code was left open, and no other problem.
    javadoc_t full;
    full.parse(c.comment, nullptr);
    javadoc_t structure;
    structure.leave_tags_out();
    problems.clear();
    structure.parse(c.comment, &problems);
    EXPECT_EQ(structure.stopped_early(), stopped) << c.comment;
    EXPECT_EQ(structure.code_left_open(), full.code_left_open()) << c.comment;
    EXPECT_EQ(problems.size(), stopped ? 1u : 0u) << c.comment;
    ASSERT_EQ(structure.blocks().size(), full.blocks().size()) << c.comment;
    for (size_t i = 0; i < full.blocks().size(); ++i) {
      EXPECT_EQ(structure.blocks()[i].name, full.blocks()[i].name) << c.comment;
      EXPECT_EQ(structure.blocks()[i].key, full.blocks()[i].key) << c.comment;
      EXPECT_EQ(structure.blocks()[i].at, full.blocks()[i].at) << c.comment;
      EXPECT_EQ(structure.blocks()[i].content_end, full.blocks()[i].content_end) << c.comment;
      EXPECT_EQ(structure.blocks()[i].end, full.blocks()[i].end) << c.comment;
    }
    EXPECT_TRUE(structure.param_tags().empty() && structure.description().empty()) << c.comment;
    // The names alone, handed over in the order of the text.
    std::vector<std::string> names;
    javadoc_t visited;
    visited.visit_block_names(
        [](std::string_view name, void* context) {
          static_cast<std::vector<std::string>*>(context)->emplace_back(name);
        },
        &names);
    problems.clear();
    visited.parse(c.comment, &problems);
    EXPECT_EQ(visited.stopped_early(), stopped) << c.comment;
    EXPECT_EQ(problems.size(), stopped ? 1u : 0u) << c.comment;
    EXPECT_EQ(visited.blocks().size(), 1u) << c.comment;
    ASSERT_EQ(names.size() + 1, full.blocks().size()) << c.comment;
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(names[i], full.blocks()[i + 1].name) << c.comment;
    // Its model given back, the views of its problems and blocks stay good.
    javadoc_t released;
    problems.clear();
    released.parse(c.comment, &problems);
    released.release_model();
    EXPECT_TRUE(released.param_tags().empty() && released.throws_tags().empty() &&
                released.return_tag().name().empty() && released.description().empty())
        << c.comment;
    EXPECT_EQ(words_of(problems), c.messages) << c.comment;
    ASSERT_EQ(released.blocks().size(), full.blocks().size()) << c.comment;
    for (size_t i = 0; i < full.blocks().size(); ++i)
      EXPECT_EQ(released.blocks()[i].key, full.blocks()[i].key) << c.comment;
  }
}

// Names and keys longer than the model's first blocks of kept text, one
// after another.
TEST(JavadocParser, LongNamesAndKeysAreKept) {
  for (size_t length : {200u, 300u, 5000u}) {
    const std::string name(length, 'n');
    const std::string key(length + 1, 'k');
    javadoc_t doc;
    std::vector<javadoc_problem_t> problems;
    std::string comment = "/**\n * @";
    comment.append(name).append(" x\n * @param ").append(key).append(" y\n * @");
    comment.append(name).append("\n */");
    doc.parse(comment, &problems);
    std::string expected = "desc{} tags[";
    expected.append(name).append("{x} ").append(name).append("{}] params[param ");
    expected.append(key).append("{y}] throws[]");
    EXPECT_EQ(dump_javadoc(doc), expected);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].tag, name);
    ASSERT_EQ(doc.blocks().size(), 4u);
    EXPECT_EQ(doc.blocks()[2].key, key);
  }
}

// Writes the model back the way the checks do for a comment they leave as
// it is: its own entries, the parameters in the order of their keys.
std::string rewrite(javadoc_t& doc, int indent) {
  param_write_map params;
  int32_t position = 0;
  for (const javadoc_named_tag_t& entry : doc.param_tags())
    params.push_back(param_entry(position++, entry));
  std::string out;
  doc.generate(indent, &out, params, doc.return_tag(), doc.throws_tags(), /*is_new=*/false);
  return out;
}

// Parses `comment`, writes it, parses the written text and writes it again:
// the two written texts must be the same.
void check_fixed_point(const std::string& comment, int indent) {
  javadoc_t first;
  first.parse(comment, nullptr);
  if (first.stopped_early())
    return;  // the checks leave such a comment as it is
  std::string written = rewrite(first, indent);
  javadoc_t second;
  std::vector<javadoc_problem_t> problems;
  second.parse(written, &problems);
  EXPECT_FALSE(second.stopped_early()) << comment;
  const std::string messages = words_of(problems);
  EXPECT_EQ(messages.find("repeatly defined tag: "), std::string::npos) << comment;
  EXPECT_EQ(messages.find("empty tag: "), std::string::npos) << comment;
  EXPECT_EQ(rewrite(second, indent), written) << comment;
}

TEST(JavadocParser, WrittenLayoutIsAFixedPointOverTheTable) {
  for (const parse_case_t& c : parse_cases) {
    for (int indent = 0; indent < 3; ++indent)
      check_fixed_point(c.comment, indent);
  }
}

TEST(JavadocParser, WrittenLayoutIsAFixedPointOverGeneratedComments) {
  static const char* const pieces[] = {
      "word", "Word.", "f(x)", "List<T>", "a,", "why?", "so:", "\xc3\xa9",
      " ", "  ", "\t", "\n * ", "\n", "\n   *   ", "\n**", "*", " * ", "**",
      "@param", "@param a", "@param b", "@param B", "@throws E", "@exception E",
      "@throws IOException", "@return", "@Return", "@see", "@since", "@foo",
      "@", "@@", "{@link X}", "{@code", "x@y", "}", "<pre>", "</pre>", "<PRE ", "<pre",
  };
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(0, 14);
  for (int i = 0; i < 3000; ++i) {
    std::string comment = "/**";
    for (int n = count(random); n > 0; --n)
      comment += pieces[pick(random)];
    comment += "*/";
    check_fixed_point(comment, i % 3);
  }
}

TEST(JavadocParser, MergedTextsAreWrittenSoThatTheNextRewriteKeepsThem) {
  static const struct {
    const char* comment;
    const char* written;
  } cases[] = {
      {"/**\n * @param a\n * @param a x\n */", "/**\n* \n* @param a x.\n*/"},
      {"/**\n * @throws E x\n * @throws E\n */", "/**\n* \n* @throws E x.\n*/"},
      {"/**\n * @param a x\n * @param a y\n */", "/**\n* \n* @param a x\n* y.\n*/"},
      {"/**\n * @param a x\n * @param a *y\n */", "/**\n* \n* @param a x *y.\n*/"},
      {"/**\n * @param a x\n * @param a @y\n */", "/**\n* \n* @param a x @y.\n*/"},
  };
  for (const auto& c : cases) {
    javadoc_t first;
    EXPECT_EQ(first.parse(c.comment, nullptr), 1) << c.comment;
    std::string written = rewrite(first, 0);
    EXPECT_EQ(written, c.written) << c.comment;
    javadoc_t second;
    EXPECT_EQ(second.parse(written, nullptr), 0) << c.comment;
    EXPECT_EQ(rewrite(second, 0), written) << c.comment;
  }
}

}  // namespace

namespace {

TEST(JavadocParser, TodaysTagsAreStandardOnlyWhenAsked) {
  const std::string comment =
      "/**\n * @apiNote a\n * @implSpec b\n * @implNote c\n * @hidden\n * @spec d\n"
      " * @provides e\n * @uses f\n * @inheritDoc\n */";
  std::vector<javadoc_problem_t> classic, current;
  javadoc_t a, b;
  EXPECT_EQ(a.parse(comment, &classic), 8);
  EXPECT_EQ(b.parse(comment, &current, javadoc_tags_t::current), 1);
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current[0].tag, "inheritDoc");  // an inline tag, not a block tag
}

}  // namespace

namespace {

// A comment the model does not hold whole is left as written by the check.
TEST(JavadocParser, CodeLeftOpenOrOpenedInAKey) {
  static const struct {
    const char* comment;
    bool left_open;
  } cases[] = {
      {"/** A {@code x} b\n * @param a {@code y} */", false},
      {"/** Open {@code x\n * @param a the a */", true},
      {"/**\n * @param a {@literal {b}\n * @return r */", true},
      // A key that is no name runs to white space, an opener with it.
      {"/**\n * @param -{@code }\n * @param -{@code x\n * @param b\n * } */", true},
      {"/** @throws [{@literal] x */", true},
  };
  for (const auto& c : cases) {
    javadoc_t doc;
    std::vector<javadoc_problem_t> problems;
    doc.parse(c.comment, &problems);
    EXPECT_EQ(doc.code_left_open(), c.left_open) << c.comment;
  }
}

}  // namespace

namespace {

// Markdown comments: the content of each line is what follows its "///"
// and the white space common to the lines with content; tags begin
// content lines outside code spans and fences.
TEST(JavadocParser, MarkdownComments) {
  static const struct {
    const char* comment;
    const char* model;
    const char* messages;
  } cases[] = {
      // The issue's example.
      {"/// Adds one.\n///\n/// @param x the value\n/// @return x plus one",
       "desc{Adds one.} tags[] return{x plus one} params[param x{the value}] throws[]", ""},
      // The JEP's example: the lines keep their indentation beyond the
      // common one, and a tag at the start of a line begins a block.
      {"/// Returns a hash code value for the object. This method is\n"
       "/// supported for the benefit of hash tables such as those provided by\n"
       "/// [java.util.HashMap].\n"
       "///\n"
       "/// The general contract of `hashCode` is:\n"
       "///\n"
       "///   - Whenever it is invoked on the same object more than once during\n"
       "///     an execution of a Java application, ...\n"
       "///\n"
       "/// @return  a hash code value for this object.\n"
       "/// @see     java.lang.Object#equals(java.lang.Object)\n"
       "/// @see     java.lang.System#identityHashCode",
       "desc{Returns a hash code value for the object. This method is\n"
       "supported for the benefit of hash tables such as those provided by\n"
       "[java.util.HashMap].\n\n"
       "The general contract of `hashCode` is:\n\n"
       "  - Whenever it is invoked on the same object more than once during\n"
       "    an execution of a Java application, ...} "
       "tags[see{    java.lang.Object#equals(java.lang.Object)} see{    java.lang.System#identityHashCode}] "
       "return{ a hash code value for this object.} params[] throws[]",
       ""},
      // The common indentation goes, further blanks stay; no blank at all.
      {"///   Two.\n///     more\n///  @param a x",
       "desc{ Two.\n   more} tags[] params[param a{x}] throws[]", ""},
      {"///@param a x\n///@return r", "desc{} tags[] return{r} params[param a{x}] throws[]", ""},
      // Indented lines, the common part counted after "///".
      {"/// A.\n\t  /// @param a x", "desc{A.} tags[] params[param a{x}] throws[]", ""},
      // Up to three blanks before a tag; four make a code block.
      {"/// A.\n///     @param a x", "desc{A.\n    @param a x} tags[] params[] throws[]", ""},
      {"/// A.\n///   @param a x", "desc{A.} tags[] params[param a{x}] throws[]", ""},
      // A fenced block keeps its lines, "@" in it is text; so is one in a
      // code span, on the line where the span began or a later one.
      {"/// A.\n/// ```\n/// @param a x\n/// ```\n/// @param b y",
       "desc{A.\n```\n@param a x\n```} tags[] params[param b{y}] throws[]", ""},
      {"/// A.\n/// ~~~~ java\n/// @param a x\n/// ~~~\n/// @see z\n/// ~~~~\n/// @param b y",
       "desc{A.\n~~~~ java\n@param a x\n~~~\n@see z\n~~~~} tags[] params[param b{y}] throws[]", ""},
      {"/// A `@param a` x.\n/// @param b y",
       "desc{A `@param a` x.} tags[] params[param b{y}] throws[]", ""},
      {"/// A ``span\n/// @param a x`` y.\n/// @param b y",
       "desc{A ``span\n@param a x`` y.} tags[] params[param b{y}] throws[]", ""},
      // A backtick without its partner is text; a blank line ends a span.
      {"/// A `x\n/// @param a x", "desc{A `x} tags[] params[param a{x}] throws[]", ""},
      {"/// A `x\n///\n/// @param a x`", "desc{A `x} tags[] params[param a{x`}] throws[]", ""},
      // An unclosed fence runs to the end.
      {"/// A.\n/// ```\n/// @param a x", "desc{A.\n```\n@param a x} tags[] params[] throws[]", ""},
      // An inline tag is text; the problems are those of other comments.
      {"/// {@code\n/// @param a} x\n/// @param", "desc{{@code\n@param a} x} tags[] params[] throws[]",
       "empty tag: param\n"},
      {"/// @foo\n/// @param a x\n/// @param a y",
       "desc{} tags[foo{}] params[param a{x\ny}] throws[]",
       "foo: is not a standard JavaDoc tag\nrepeatly defined tag: param a\n"},
      {"///", "desc{} tags[] params[] throws[]", ""},
      {"/// @see\n/// @", "desc{} tags[see{}] params[] throws[]", ""},
  };
  for (const auto& c : cases) {
    javadoc_t doc;
    std::vector<javadoc_problem_t> problems;
    const std::string comment = c.comment;
    doc.parse_markdown(comment, &problems);
    EXPECT_EQ(dump_javadoc(doc), c.model) << c.comment;
    EXPECT_EQ(words_of(problems), c.messages) << c.comment;
    EXPECT_TRUE(problems_placed_at_signs(comment, problems));
    for (size_t i = 1; i < doc.blocks().size(); ++i)
      EXPECT_EQ(comment[doc.blocks()[i].at], '@') << c.comment;
    // Only a fence left open leaves the comment to stand as written.
    EXPECT_EQ(doc.code_left_open(), std::string_view(c.comment).ends_with("```\n/// @param a x"))
        << c.comment;
  }
}

}  // namespace
