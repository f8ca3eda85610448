/*
 * Runs the layout functions on small source texts and compares the results byte for byte. The
 * editing tests locate a comment or a declaration, let a function make byte edits against the
 * unchanged text, apply them to the whole file and compare. For edits inside an existing comment,
 * one helper for block comments and one for three-slash lines also strip carriage returns, parse
 * the comment and turn one short word per tag into a plan. The two tests without edits check what
 * is read from a whole file: its prevailing style and its prevailing kind of comment.
 */
#include "javadoc/keep_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "javadoc/javadoc.h"

namespace {

using group_t = javadoc_group_t;

// The plan of one tag block, written as a word: its group (p, r, t, o), its
// key (a digit) or "-" for none, and "x" when it goes: "p0", "t-", "rx".
block_plan_t plan_of(std::string_view word) {
  // The word is read by position: "p2" has key 2 and stays, while "px" goes without a key, since
  // 'x' is no digit and the key keeps its -1; "p-x" gives the same plan. A key is one digit, 0 to
  // 9. The word must not be empty; the callers extract words from a stream, which yields no empty
  // ones.
  block_plan_t plan;
  switch (word[0]) {
    case 'p': plan.group = group_t::param; break;
    case 'r': plan.group = group_t::return_value; break;
    case 't': plan.group = group_t::throws; break;
    default: plan.group = group_t::other; break;
  }
  if (word.size() > 1 && word[1] >= '0' && word[1] <= '9')
    plan.key = word[1] - '0';
  plan.drop = word.back() == 'x';
  return plan;
}

// Applies the edits of the first doc comment of `file`.
std::string edited(const std::string& file, std::string_view plan_words,
                   const std::vector<new_tag_t>& added, const comment_style_t& style = {}) {
  // Both offsets are inclusive: begin is the comment's first byte and end its last, so a comment
  // of 16 bytes at offset 0 has end 15. The search for the closer starts three bytes on, so that
  // the opening's second star cannot be taken for part of it. The file must hold a closed comment.
  const uint32_t begin = static_cast<uint32_t>(file.find("/**"));
  const uint32_t end = static_cast<uint32_t>(file.find("*/", begin + 3) + 1);
  // The parser gets the text without carriage returns, while edits use offsets of the file, which
  // keeps them. With CR LF lines an offset in one is therefore not an offset in the other.
  std::string clean;
  for (char c : file.substr(begin, end + 1 - begin)) {
    if (c != '\r')
      clean.push_back(c);
  }
  javadoc_t doc;
  doc.parse(clean, nullptr);
  // This first entry stands for the description's block, so the words describe the blocks from the
  // second on: "p0 p2" makes three plans.
  std::vector<block_plan_t> plans(1);
  std::istringstream words{std::string(plan_words)};
  for (std::string word; words >> word;)
    plans.push_back(plan_of(word));
  // A wrong number of words would pair plans with the wrong tags. A comment without any text is
  // still expected to have its description block.
  EXPECT_EQ(plans.size(), doc.blocks().size()) << file;
  std::vector<byte_edit_t> edits;
  // Passing a vector of tags selects the inline overload, which wraps it in a new_tag_list_t. The
  // site holds views of file and clean, so both must live until the call returns.
  keep_comment_edits(comment_site_t{file, begin, end, clean}, doc.blocks(), plans, added, style,
                     &edits);
  // Neighbouring edits may touch, one ending where the next begins, but may not overlap or run
  // backwards.
  for (size_t i = 1; i < edits.size(); ++i)
    EXPECT_LE(edits[i - 1].to, edits[i].from) << "edits out of order or overlapping: " << file;
  return apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits);
}

// The keys give the order within a group: param_b, with key 1, lands behind a tag planned as "p0"
// and in front of one planned as "p2".
const new_tag_t param_a{group_t::param, 0, "param", "a", "A"};
const new_tag_t param_b{group_t::param, 1, "param", "b", "B"};
// Type parameters count before parameters, so this has key 0 and a case that uses it plans the
// parameter a as "p1".
const new_tag_t type_t{group_t::param, 0, "param", "<T>", "T"};
const new_tag_t return_r{group_t::return_value, -1, "return", "", "R"};
const new_tag_t throws_e{group_t::throws, 0, "throws", "E", "X"};

// The group decides before the place in the file: with the plans "t0 p0" an added return goes
// below the parameter, the nearest earlier group, although a throws tag stands further up. Line
// ends come from the neighbour too, so two tags added below a line that ends in LF both end in LF,
// even if other lines have CR LF.
TEST(KeepLayout, PlacesEachAddedTagWhereItBelongs) {
  static const struct {
    const char* what;
    const char* file;
    const char* plans;
    // Must be in the usual order, by group and then key, as keep_comment_edits takes them.
    std::vector<new_tag_t> added;
    const char* expected;
  } cases[] = {
      {"no tags yet: after the description",
       "  /**\n   * Desc.\n   */\n", "", {param_a, return_r},
       "  /**\n   * Desc.\n   * @param a A\n   * @return R\n   */\n"},
      {"only later tags: before the first of them",
       "/**\n * Desc.\n *\n * @see X\n */", "o", {param_a},
       "/**\n * Desc.\n *\n * @param a A\n * @see X\n */"},
      {"between two parameters",
       "/**\n * D.\n * @param a x\n * @param c z\n */", "p0 p2", {param_b},
       "/**\n * D.\n * @param a x\n * @param b B\n * @param c z\n */"},
      {"after a tag text of several lines, before the blank line",
       "/**\n * D.\n * @param a one\n *        two\n *\n * @since 1\n */", "p0 o", {param_b},
       "/**\n * D.\n * @param a one\n *        two\n * @param b B\n *\n * @since 1\n */"},
      {"return and throws after the parameters, before @see",
       "/**\n * D.\n * @param a x\n * @see Y\n */", "p0 o", {return_r, throws_e},
       "/**\n * D.\n * @param a x\n * @return R\n * @throws E X\n * @see Y\n */"},
      {"a type parameter in front of the first parameter",
       "/**\n * D.\n * @param a x\n */", "p1", {type_t},
       "/**\n * D.\n * @param <T> T\n * @param a x\n */"},
      {"return after the parameters, though written after @throws",
       "/**\n * @throws E x\n * @param a y\n */", "t0 p0", {return_r},
       "/**\n * @throws E x\n * @param a y\n * @return R\n */"},
      {"no description and no tags: after the opening line",
       "\t/**\n\t */", "", {return_r}, "\t/**\n\t * @return R\n\t */"},
      {"the prefix of the line it follows, byte for byte",
       "/**\n *Desc.\n *@param a x\n */", "p0", {param_b},
       "/**\n *Desc.\n *@param a x\n *@param b B\n */"},
      {"a comment without stars",
       "/**\n    Desc.\n    @param a x\n */", "p0", {param_b},
       "/**\n    Desc.\n    @param a x\n    @param b B\n */"},
      {"after a <pre> block",
       "/**\n * D.\n * <pre>\n *   x = 1;\n * </pre>\n */", "", {return_r},
       "/**\n * D.\n * <pre>\n *   x = 1;\n * </pre>\n * @return R\n */"},
      {"a description on the opening line",
       "/** Desc.\n */", "", {return_r}, "/** Desc.\n * @return R\n */"},
      {"text on the closer's line: the closer moves to a line of its own",
       "    /**\n     * Desc. */", "", {return_r},
       "    /**\n     * Desc.\n     * @return R\n     */"},
      {"CR LF lines: the line end of the line it follows",
       "/**\r\n * Desc.\r\n */\r\n", "", {return_r}, "/**\r\n * Desc.\r\n * @return R\r\n */\r\n"},
      {"mixed line ends: each added line takes its neighbour's",
       "/**\n * D.\r\n * @param a x\n */\r\n", "p0", {param_b, return_r},
       "/**\n * D.\r\n * @param a x\n * @param b B\n * @return R\n */\r\n"},
      {"the one-line comment grows into a block at its indentation",
       "\t\t/** Gets it. */\n", "", {return_r},
       "\t\t/**\n\t\t * Gets it.\n\t\t * @return R\n\t\t */\n"},
      {"a one-line tag keeps its place among the added ones",
       "  /** @return it */\n", "r", {param_a}, "  /**\n   * @param a A\n   * @return it\n   */\n"},
      {"a multi-line placeholder keeps the prefix on every line",
       "/**\n * D.\n */", "", {new_tag_t{group_t::return_value, -1, "return", "", "one\ntwo"}},
       "/**\n * D.\n * @return one\n * two\n */"},
  };
  // The default style applies where a comment has no inner line to copy: the one-line comment
  // behind two tabs grows into four lines, each behind the same two tabs.
  for (const auto& c : cases)
    EXPECT_EQ(edited(c.file, c.plans, c.added), c.expected) << c.what;

  // A style whose prefix ends in a star: a text line beginning with "/"
  // gets a blank in front, or the star and it would close the comment.
  EXPECT_EQ(edited("/**  / */\n", "", {return_r}, comment_style_t{"*", "*/"}),
            "/**\n* /\n*@return R\n*/\n");
}

// A dropped tag takes its continuation lines along but leaves the opening and the closer, even
// when it shares a line with them. With "p0 px p1" the second tag goes with the line below it. If
// it was the only text, a blank still follows the opening, even where the tag had touched it.
TEST(KeepLayout, DropsTagsThatNameNothing) {
  static const struct {
    const char* what;
    const char* file;
    const char* plans;
    const char* expected;
  } cases[] = {
      {"in the middle, with its continuation lines",
       "/**\n * D.\n * @param a x\n * @param zz y\n *    more\n * @param c z\n */", "p0 px p1",
       "/**\n * D.\n * @param a x\n * @param c z\n */"},
      {"the last tag: the closer stays",
       "/**\n * D.\n * @return x\n */", "rx", "/**\n * D.\n */"},
      {"first on the opening line: the opening stays with its line end",
       "/** @param zz x\n * @param a y\n */", "px p0", "/**\n * @param a y\n */"},
      {"last before the closer on its line",
       "   /**\n    * D.\n    * @return x */", "rx", "   /**\n    * D.\n    */"},
      {"the only text of a one-line comment: what is left is still a doc comment",
       "/** @return x */", "rx", "/**  */"},
      {"the same before a longer closer", "/** @return x **/", "rx", "/** **/"},
      {"the only tag on the opening line, the closer on the next line",
       "/**@param a: xy\n*/", "px", "/** \n*/"},
      {"two in a row become one edit",
       "/**\r\n * D.\r\n * @param y a\r\n * @param z b\r\n */", "px px", "/**\r\n * D.\r\n */"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edited(c.file, c.plans, {}), c.expected) << c.what;
}

// The dropped tag is the only parameter, so the added ones have no kept tag of their own or an
// earlier group to follow; they go between the description and the kept tag.
TEST(KeepLayout, DropsAndAddsInOneComment) {
  // The added parameter goes where the dropped one was: one edit.
  EXPECT_EQ(edited("/**\n * D.\n * @param zz y\n * @see X\n */", "px o", {param_a, return_r}),
            "/**\n * D.\n * @param a A\n * @return R\n * @see X\n */");
  // Nothing to do: no edit at all.
  const std::string same = "/**  Odd\tlayout\n*    kept\n */";
  // The tab, the double blank and the unequal prefixes would show in the comparison if any line
  // were laid out anew.
  EXPECT_EQ(edited(same, "", {}), same);
}

// Above a declaration that begins its line, each new line copies that line's white space, tabs
// included. In front of a declaration further along its line, a comment without tags stays on one
// line; with tags it takes several, indented like the line it interrupts, and the declaration
// follows the closer after a blank.
TEST(KeepLayout, NewComments) {
  static const struct {
    const char* what;
    const char* file;
    // The text must not occur earlier in the file, which is why "int b" and not "int" picks the
    // second declaration on a line.
    const char* declaration;  // where it begins: the first match
    std::vector<std::string> tags;
    const char* expected;
  } cases[] = {
      {"top level", "class A {}\n", "class", {}, "/**\n * NEW\n */\nclass A {}\n"},
      {"spaces", "class A {\n    int f(int x) {}\n}\n", "int", {"@param x P"},
       "class A {\n    /**\n     * NEW\n     * @param x P\n     */\n    int f(int x) {}\n}\n"},
      {"tabs and mixed indentation, copied as they are", "\t  @Deprecated\n\t  void f() {}\n",
       "@Deprecated", {}, "\t  /**\n\t   * NEW\n\t   */\n\t  @Deprecated\n\t  void f() {}\n"},
      {"two declarations on one line", "    int a; int b;\n", "int b", {},
       "    int a; /** NEW */ int b;\n"},
      {"a routine that does not begin its line", "  int a; void f(int x) {}\n", "void",
       {"@param x P"}, "  int a; /**\n   * NEW\n   * @param x P\n   */ void f(int x) {}\n"},
      {"CR LF", "class A {\r\n  int a;\r\n}\r\n", "int", {}, "class A {\r\n  /**\r\n   * NEW\r\n   */\r\n  int a;\r\n}\r\n"},
      {"no final line end: the line end of the line before", "x\r\nint a;", "int", {},
       "x\r\n/**\r\n * NEW\r\n */\r\nint a;"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    std::vector<byte_edit_t> edits;
    keep_new_comment(file, static_cast<uint32_t>(file.find(c.declaration)), "NEW", c.tags, {},
                     &edits);
    EXPECT_EQ(apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits), c.expected)
        << c.what;
  }
}

// A move is an insertion and a removal, computed separately. What surrounds the comment decides
// which white space goes with it: in the first case there is a blank on both sides, the one in
// front stays and the one behind goes, so a single blank is left between the annotation and the
// code.
TEST(KeepLayout, MovesACommentInFrontOfTheDeclaration) {
  // The comment is the first "/**" through its "*/"; the declaration
  // begins at the first "@".
  static const struct {
    const char* what;
    const char* file;
    const char* expected;
  } cases[] = {
      {"on the declaration's line, blanks after it", "  @A /** C. */ int f;\n",
       "  /** C. */\n  @A int f;\n"},
      {"at the end of the line", "  @A /** C. */\n  int f;\n", "  /** C. */\n  @A\n  int f;\n"},
      {"on lines of its own", "  @A\n  /**\n   * C.\n   */\n  int f;\n",
       "  /**\n   * C.\n   */\n  @A\n  int f;\n"},
      {"in front of text on its line", "@A\n/** C. */ int f;\n", "/** C. */\n@A\nint f;\n"},
      {"blanks in front only", "@A\t/** C. */int f;\n", "/** C. */\n@A\tint f;\n"},
      {"blanks after only", "@A/** C. */  int f;\n", "/** C. */\n@A  int f;\n"},
      {"at the start of a line, text after it", "@A\n  /** C. */int f;\n",
       "/** C. */\n@A\n  int f;\n"},
      {"touching text on both sides: a blank stays", "@A/** C. */int f;\n",
       "/** C. */\n@A int f;\n"},
      {"CR LF, the lines it had go with their line ends",
       "\t@A\r\n\t/** C. */ \r\n\tint f;\r\n", "\t/** C. */\r\n\t@A\r\n\tint f;\r\n"},
      {"the declaration does not begin its line", "int a; @A /** C. */ int b;\n",
       "int a; /** C. */ @A int b;\n"},
      {"at the very end", "@A /** C. */", "/** C. */\n@A"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const uint32_t begin = static_cast<uint32_t>(file.find("/**"));
    // Here end is one past the closer, as comment_removal takes it, unlike the inclusive end of
    // comment_site_t. In the first case begin is 5 and end 14, so nine bytes move.
    const uint32_t end = static_cast<uint32_t>(file.find("*/", begin) + 2);
    const uint32_t start = static_cast<uint32_t>(file.find('@'));
    std::vector<byte_edit_t> edits;
    // The annotation stands before the comment in each case, so this order is file order. The
    // string from substr lasts only for this statement, but the edit holds its text in a string of
    // its own.
    edits.push_back(moved_comment_insertion(file, start, file.substr(begin, end - begin)));
    edits.push_back(comment_removal(file, begin, end));
    EXPECT_EQ(apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits), c.expected)
        << c.what;
  }
}

// Prefix and closer are measured from the indentation of the opening's line, so in the second case
// the comment behind a tab has the same style as the one at the margin, and together they outvote
// the first. Extra stars of a closer are not kept: in the tie, the winner closes with two stars
// and a slash, but one star and a slash is reported.
TEST(KeepLayout, NewCommentsFollowTheFilesPrevailingStyle) {
  static const struct {
    const char* what;
    const char* file;
    const char* prefix;
    const char* closer;
  } cases[] = {
      {"none: the usual style", "class A { /** one line */ int a; }", " * ", " */"},
      {"most comments win over the first",
       "/**\n * a\n */\n\t/**\n\t* b\n\t*/\n/**\n* c\n*/\n/**\n* d */\n", "* ", "*/"},
      {"a tie goes to the first", "  /**\n  ** a\n  **/\n/**\n * b\n */\n", "** ", "*/"},
      {"no stars", "/**\n   text\n*/\n", "   ", "*/"},
      {"line comments and strings that only look like doc comments are passed over",
       "// /**\n//* x\n//*/\nString s = \"/**\\n* y\\n*/\";\nint a; /**\n* z\n*/\n/**\n *  w\n */\n",
       " *  ", " */"},
  };
  for (const auto& c : cases) {
    const comment_style_t style = prevailing_comment_style(c.file);
    EXPECT_EQ(style.prefix, c.prefix) << c.what;
    EXPECT_EQ(style.closer, c.closer) << c.what;
  }
}

// Applies the edits of the first run of "///" lines of `file`.
std::string edited_markdown(const std::string& file, std::string_view plan_words,
                            const std::vector<new_tag_t>& added) {
  const uint32_t begin = static_cast<uint32_t>(file.find("///"));
  // The run: the lines whose first bytes after blanks are "///".
  uint32_t end = begin;
  // Moves end on while the run lasts. The first round starts at the slashes, which may follow code
  // on their line; later rounds start at a line's beginning and skip its blanks. Line ends are not
  // skipped, so an empty line stops the run just as code does.
  for (size_t ls = begin; ls < file.size();) {
    const size_t p = ls == begin ? ls : file.find_first_not_of(" \t\f", ls);
    if (p == std::string::npos || file.compare(p, 3, "///") != 0)
      break;
    size_t feed = file.find('\n', p);
    if (feed == std::string::npos)
      feed = file.size();
    // The last byte in front of the line end: for three slashes, a blank and "D." at offset 0, CR
    // LF puts feed at 7 and LF alone at 6, and end is 5 both times.
    end = static_cast<uint32_t>(feed > 0 && file[feed - 1] == '\r' ? feed - 2 : feed - 1);
    ls = feed + 1;
  }
  std::string clean;
  for (char c : file.substr(begin, end + 1 - begin)) {
    if (c != '\r')
      clean.push_back(c);
  }
  javadoc_t doc;
  doc.parse_markdown(clean, nullptr);
  std::vector<block_plan_t> plans(1);
  std::istringstream words{std::string(plan_words)};
  for (std::string word; words >> word;)
    plans.push_back(plan_of(word));
  EXPECT_EQ(plans.size(), doc.blocks().size()) << file;
  std::vector<byte_edit_t> edits;
  comment_site_t site{file, begin, end, clean};
  // The flag is false by default, which would make the site a block comment whose end is the slash
  // of a closer.
  site.markdown = true;
  keep_comment_edits(site, doc.blocks(), plans, added, {}, &edits);
  for (size_t i = 1; i < edits.size(); ++i)
    EXPECT_LE(edits[i - 1].to, edits[i].from) << "edits out of order or overlapping: " << file;
  // An edit may reach one past the last byte at most, so the line end behind the run stays. When
  // the last line is dropped, the line end that goes is the one in front of it.
  for (const byte_edit_t& e : edits)
    EXPECT_LE(e.to, end + 1) << "an edit beyond the comment: " << file;
  return apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits);
}

// White space that all lines with content share is not part of what they read as, so a drop can
// alter the lines that stay. In the case where the tag stays, the description has two blanks after
// its slashes and the tag none, so nothing is shared; without the tag and its continuation, the
// two blanks would be shared and vanish from the description. An added line without a blank keeps
// the shared part empty, so there the tag can go.
TEST(KeepLayout, EditsMarkdownCommentsInTheirOwnLines) {
  static const struct {
    const char* what;
    const char* file;
    const char* plans;
    std::vector<new_tag_t> added;
    const char* expected;
  } cases[] = {
      {"after the description, the prefix of its line",
       "/// Adds one.\nint inc(int a) {}\n", "", {param_a, return_r},
       "/// Adds one.\n/// @param a A\n/// @return R\nint inc(int a) {}\n"},
      {"indented, the common indentation copied, a blank line kept",
       "  ///  Adds one.\n  ///\n  ///  @param a x\n  int f(int a, int b);\n", "p0", {param_b},
       "  ///  Adds one.\n  ///\n  ///  @param a x\n  ///  @param b B\n  int f(int a, int b);\n"},
      {"after a tag's continuation lines, with the prefix of its first line",
       "\t/// D.\n\t/// @param a one\n\t///     two\n\tvoid f(int a, int b);", "p0", {param_b},
       "\t/// D.\n\t/// @param a one\n\t///     two\n\t/// @param b B\n\tvoid f(int a, int b);"},
      {"before the first later tag", "/// D.\n///\n/// @see X\nint f(int a);", "o", {param_a},
       "/// D.\n///\n/// @param a A\n/// @see X\nint f(int a);"},
      {"before a tag on the first line", "    /// @return r\n    int f(int a);", "r", {param_a},
       "    /// @param a A\n    /// @return r\n    int f(int a);"},
      {"no blank after ///: none added", "///D.\n///@param a x\nint f(int a, int b);", "p0",
       {param_b, return_r}, "///D.\n///@param a x\n///@param b B\n///@return R\nint f(int a, int b);"},
      {"an empty comment: after its first line",
       "///\nint f(int a);", "", {param_a}, "///\n/// @param a A\nint f(int a);"},
      {"a description after an empty first line",
       "  ///\n  ///   D.\n  int f();", "", {return_r}, "  ///\n  ///   D.\n  ///   @return R\n  int f();"},
      {"after a fenced block", "/// D.\n/// ```\n/// @x\n/// ```\nint f();", "", {return_r},
       "/// D.\n/// ```\n/// @x\n/// ```\n/// @return R\nint f();"},
      {"CR LF", "/// D.\r\n/// @param a x\r\nint f(int a, int b);\r\n", "p0", {param_b},
       "/// D.\r\n/// @param a x\r\n/// @param b B\r\nint f(int a, int b);\r\n"},
      {"a comment after code on its line: the line's indentation",
       "  int a; /// D.\n  /// E.\n  int f();", "", {return_r},
       "  int a; /// D.\n  /// E.\n  /// @return R\n  int f();"},
      {"a multi-line placeholder", "/// D.\nint f();", "",
       {new_tag_t{group_t::return_value, -1, "return", "", "one\ntwo"}},
       "/// D.\n/// @return one\n/// two\nint f();"},
      {"the last tag dropped with its line",
       "/// D.\n/// @return x\nvoid f();", "rx", {}, "/// D.\nvoid f();"},
      {"a tag in the middle dropped with its continuation",
       "/// D.\n/// @param z q\n///    r\n/// @return r\nint f();", "p-x r", {},
       "/// D.\n/// @return r\nint f();"},
      {"a tag on the first line dropped: the next line's takes its place",
       "  /// @param z q\n  /// @return r\n  int f();", "p-x r", {}, "  /// @return r\n  int f();"},
      {"the only tag dropped: /// stays", "\t/// @return x\n\tvoid f();", "rx", {},
       "\t///\n\tvoid f();"},
      {"two last tags dropped: one edit, no blank line left",
       "/// D.\r\n/// @param z q\r\n/// @return r\r\nvoid f();", "p-x rx", {}, "/// D.\r\nvoid f();"},
      {"the first two of three dropped from the first line",
       "/// @param y a\n/// @param z b\n/// @see c\nvoid f();", "p-x p-x o", {}, "/// @see c\nvoid f();"},
      {"a dropped tag replaced by an added one", "/// D.\n/// @param z q\nvoid f(int a);", "p-x",
       {param_a}, "/// D.\n/// @param a A\nvoid f(int a);"},
      {"a drop that would shift what the other lines read as: the tag stays",
       "///  D.\n///@param z q\n///      code, not a tag\nvoid f();", "p-x", {},
       "///  D.\n///@param z q\n///      code, not a tag\nvoid f();"},
      {"the same with a line added, which keeps the common white space: it goes",
       "///  D.\n///@param z q\n///      code, not a tag\nvoid f(int a);", "p-x", {param_a},
       "///  D.\n///@param a A\nvoid f(int a);"},
      {"all dropped from the first line, one added",
       "/// @param z q\nvoid f(int a);", "p-x", {param_a}, "/// @param a A\nvoid f(int a);"},
  };
  // If nothing else is left, the slashes of the first line stay; if a kept or added line remains,
  // it takes the place of the dropped first line and no empty line is left.
  for (const auto& c : cases)
    EXPECT_EQ(edited_markdown(c.file, c.plans, c.added), c.expected) << c.what;
}

TEST(KeepLayout, NewMarkdownComments) {
  const std::string file = "class A {\r\n\t  int f(int x);\r\n  int a; int b;\r\n}\r\n";
  std::vector<byte_edit_t> edits;
  const std::vector<std::string> tags = {"@param x P", "@return R"};
  // The new lines copy the tab and two blanks of the declaration's line, and its CR LF.
  EXPECT_TRUE(keep_new_markdown_comment(file, static_cast<uint32_t>(file.find("int f")), "NEW",
                                        tags, &edits));
  EXPECT_EQ(apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits),
            "class A {\r\n\t  /// NEW\r\n\t  /// @param x P\r\n\t  /// @return R\r\n"
            "\t  int f(int x);\r\n  int a; int b;\r\n}\r\n");
  // Not in front of code on the same line: that would comment it out.
  edits.clear();
  EXPECT_FALSE(keep_new_markdown_comment(file, static_cast<uint32_t>(file.find("int b")), "NEW",
                                         {}, &edits));
  EXPECT_TRUE(edits.empty());
}

// The three-slash runs must outnumber the block comments, so a tie gives false. A run counts once
// however many lines it has: in the second case a and b are one run and d another, two against
// one. In the next to last case the block comment is followed by another comment and drops out,
// which leaves one against none.
TEST(KeepLayout, MarkdownPrevailsWhenMostDocCommentsUseIt) {
  static const struct {
    const char* file;
    bool expected;
  } cases[] = {
      {"class A {}", false},
      {"/// a\n/// b\nclass A {\n  /** c */\n  int x;\n  /// d\n  int y;\n}", true},
      {"/// a\nclass A {\n  /**\n   * c\n   */\n  int x;\n}", false},  // a tie
      {"//// a\n  /// b\nint x;\n  /// c\nint y;\n/**/ /** d */ int z;", true},  // "/**/" is none
      {"int a; /// a\n/** b */\nint c;\n", false},  // counted where it begins its line only
      // A licence header documents nothing, nor does a comment that
      // another comment follows.
      {"/**\n * Licence.\n */\npackage p;\n/// A.\nclass A {}\n", true},
      {"/** Licence. */ import x.Y;\n/// A.\nclass A {}\n", true},
      {"/** Farther. */\n/// A.\nclass A {}\n", true},
      {"/// Farther.\n\n/** A. */\nclass A {}\n", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(markdown_prevails(c.file), c.expected) << c.file;
}

}  // namespace
